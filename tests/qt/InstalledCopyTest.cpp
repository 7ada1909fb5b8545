// An installed copy: a program folder that its user cannot write. Runs as an unprivileged user
// (tests/harness/run-unprivileged.sh), since root may write any folder.
#include "common/Cp1250Literal.h"
#include "qt/MessageBox.h"
#include "support/LocalHttpServer.h"
#include "support/MessageBoxScript.h"
#include "support/OfflineUpdateServices.h"
#include "support/ProcessRun.h"
#include "support/TempDir.h"
#include "support/qt/MainWindow.h"
#include "support/qt/ShellOpenRecorder.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace norvane::test {
namespace {

namespace fs = std::filesystem;

// Every file under `folder`, as paths relative to it.
std::set<std::string> FilesUnder(const fs::path& folder) {
    std::set<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_directory()) {
            files.insert(fs::relative(entry.path(), folder).string());
        }
    }
    return files;
}

// A file the test reads: the copy that tests/harness/run-unprivileged.sh made where this user can read
// it, or the original when the test runs as it is.
fs::path Provided(const fs::path& original) {
    const char* copies = std::getenv("NORVANE_TEST_FILES");
    return copies != nullptr ? fs::path(copies) / original.filename() : original;
}

class InstalledCopyTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(::geteuid(), 0U) << "run through tests/harness/run-unprivileged.sh: root may write any folder";
        fs::create_directories(m_program);
        fs::copy_file(Provided(Fixture("pe/version-1.0.0.31.exe")), m_program / "Norvane");
        fs::copy_file(Provided(fs::path(NORVANE_BINARY_DIR) / "norvane-wake"), m_program / "norvane-wake");
        fs::permissions(m_program, fs::perms::owner_read | fs::perms::owner_exec);
        // As /usr/bin/norvane-wake is: a link in a folder that can be written.
        fs::create_directories(m_root / "bin");
        fs::create_symlink(m_program / "norvane-wake", m_root / "bin" / "norvane-wake");
        fs::create_directories(m_home);
        m_previousHome = std::getenv("HOME");
        setenv("HOME", m_home.c_str(), 1);
        unsetenv("XDG_DATA_HOME");
    }

    void TearDown() override {
        m_window.reset();
        EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty());
        EXPECT_EQ(FilesUnder(m_program), (std::set<std::string>{"Norvane", "norvane-wake"}))
            << "nothing is written beside the executable";
        setenv("HOME", m_previousHome.c_str(), 1);
    }

    TForm1& Start(UpdateServices updates = OfflineUpdateServices()) {
        m_window = std::make_unique<MainWindow>(m_program / "Norvane", std::move(updates));
        m_window->form.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&m_window->form));
        return m_window->form;
    }

    [[nodiscard]] fs::path UserData() const { return m_home / ".local" / "share" / "Norvane" / "Data"; }

    TempDir m_root;
    // Not ASCII, as a folder name may well be.
    fs::path m_program = m_root / "Stiahnut\xC3\xA9";
    fs::path m_home = m_root / "home";
    std::string m_previousHome;
    std::unique_ptr<MainWindow> m_window;
};

TEST_F(InstalledCopyTest, TheWindowAndNorvaneWakeShareOneListInTheUsersDataFolder) {
    TForm1& form = Start();
    EXPECT_TRUE(form.Form().Identity().Data.perUser);
    NameField(form)->setText(QStringLiteral("office pc"));
    MacField(form)->setText(QStringLiteral("0A-1B-2C-3D-4E-5F"));
    BroadcastField(form)->setText(QStringLiteral("192.168.1.255"));
    Click(AddButton(form));
    form.close();

    EXPECT_EQ(FilesUnder(m_home / ".local"),
              (std::set<std::string>{"share/Norvane/Data/items.vns", "share/Norvane/Data/settings.vns"}));
    EXPECT_EQ(ReadFileBytes(UserData() / "items.vns"),
              "[office pc]\r\nchecked=1\r\nmac=0A-1B-2C-3D-4E-5F\r\nbroadcast=192.168.1.255\r\n\r\n");
    // Created for the user alone, each level that was missing.
    for (const fs::path& folder :
         {m_home / ".local", m_home / ".local" / "share", UserData().parent_path(), UserData()}) {
        EXPECT_EQ(fs::status(folder).permissions(), fs::perms::owner_all) << folder;
    }

    // Started through a link in a folder it could write, norvane-wake still finds its own.
    const fs::path link = m_root / "bin" / "norvane-wake";
    const ProcessResult list = RunProcess(link, {"--list"});
    EXPECT_EQ(list.exitCode, 0) << list.err;
    EXPECT_NE(list.out.find("\noffice pc  0A-1B-2C-3D-4E-5F  192.168.1.255  yes"), std::string::npos) << list.out;
    const ProcessResult help = RunProcess(link, {"--help"});
    EXPECT_NE(help.out.find("In use: " + (UserData() / "items.vns").string() + "\n"), std::string::npos) << help.out;
    EXPECT_FALSE(fs::exists(m_root / "bin" / "Data"));
    setenv("XDG_DATA_HOME", (m_root / "xdg").c_str(), 1);
    const ProcessResult xdg = RunProcess(link, {"--help"});
    unsetenv("XDG_DATA_HOME");
    EXPECT_NE(xdg.out.find("In use: " + (m_root / "xdg" / "Norvane" / "Data" / "items.vns").string() + "\n"),
              std::string::npos)
        << xdg.out;
}

TEST_F(InstalledCopyTest, AnAcceptedOfferIsLeftToThePackageManagerAndWritesNoHandOverFile) {
    LocalHttpServer server;
    const fs::path site = m_root / "site" / "download" / "norvane";
    fs::create_directories(site);
    WriteFileBytes(site / "index.inst", "run01 1.00 (build 31)\r\nver01 1.01 (build 1)\r\n");
    WriteFileBytes(site / "ver01.inst", "x\r\nVersion 1\r\n1. 1. 2026\r\n" + server.Url("/count.php?f=http://x/a.exe") +
                                            "\r\nhttp://127.0.0.1:1/setup.exe\r\nNote 1\r\n");
    server.ServeFolder(m_root / "site");
    bool online = false;
    UpdateServices updates = SystemUpdateServices();
    updates.maker.updateBaseUrl = server.Url("/");
    updates.isConnected = [&online] { return online; };
    const ShellOpenRecorder shell;
    MessageBoxScript boxes;
    boxes.Answer(mb::IdYes); // the offer
    boxes.Answer(mb::IdOk);  // the package manager's word
    boxes.Answer(mb::IdYes); // the manual-install question

    Start(updates); // offline: the start-up check ends at once
    online = true;
    Click(CheckForUpdatesButton(m_window->form));
    online = false;
    const std::vector<std::string>& opened = shell.Opened();

    ASSERT_EQ(boxes.Shown().size(), 3U);
    EXPECT_EQ(boxes.Shown()[0].flags, mb::IconInformation | mb::YesNo);
    EXPECT_EQ(boxes.Shown()[1].message,
              std::string("Túto inštaláciu programu \"Norvane\" aktualizuje správca balíkov vášho systému."_cp));
    EXPECT_EQ(boxes.Shown()[1].caption, "Norvane");
    EXPECT_EQ(boxes.Shown()[1].flags, mb::IconInformation);
    EXPECT_EQ(boxes.Shown()[2].message,
              std::string("Prajete si stiahnuť inštalačný súbor, z ktorého program nainštalujete manuálne neskôr?"_cp));
    EXPECT_EQ(boxes.Shown()[2].flags, mb::IconQuestion | mb::YesNo);
    EXPECT_EQ(opened, (std::vector<std::string>{"http://127.0.0.1:1/setup.exe"}));
    // The check's own files went to the user's folder and are gone; no updater, no hand-over.
    EXPECT_EQ(server.Hits("/download/norvane/ver01.inst"), 1);
    EXPECT_EQ(server.Hits("/download/velnorupd/index.inst"), 0);
    EXPECT_EQ(server.Hits("/count.php"), 0);
    EXPECT_TRUE(fs::is_directory(UserData()));
    EXPECT_TRUE(FilesUnder(UserData()).empty());
    const std::set<std::string> handOver{"inst.inst", "updating.temp", "VelnorUPD.exe", "err.err"};
    for (const std::string& file : FilesUnder(m_root.Path())) {
        EXPECT_FALSE(handOver.contains(fs::path(file).filename().string())) << file;
    }
}

} // namespace
} // namespace norvane::test
