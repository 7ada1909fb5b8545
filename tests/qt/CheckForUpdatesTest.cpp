// The update check end to end on the desktop: the main window's button, real message boxes through
// the test's handler, the real progress panel and the shell's hand-over. The protocol's cases are
// core tests (tests/core/CheckForUpdatesTest.cpp), when the window checks is a forms test
// (tests/forms/MainFormTest.cpp).
#include "update/CheckForUpdates.h"
#include "qt/MessageBox.h"
#include "qt/ProgressPanel.h"
#include "qt/TForm1.h"
#include "qt/UpdatePresenter.h"
#include "store/SettingsFile.h"
#include "support/CraftedUpdaters.h"
#include "support/MessageBoxScript.h"
#include "support/UpdateServerTest.h"
#include "support/qt/DesktopOpenRecorder.h"
#include "support/qt/ProgramEndRecorder.h"
#include "support/qt/ShellOpenRecorder.h"
#include "update/UpdateServices.h"
#include "update/UpdaterNotVerified.h"

#include <QFile>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

namespace norvane::test {
namespace {

namespace fs = std::filesystem;

class CheckForUpdatesWindowTest : public UpdateServerTest {
protected:
    // The test CA pinned, the quiet check off, one newer version and the updater 2.00 on offer.
    void OfferTheUpdaterUnderTheTestCa() {
        PinTestCa(m_services.maker);
        fs::create_directory(Program() / "Data");
        SettingsFile(SettingsFilePath(Program())).WriteOptions(false, true);
        PublishNewer(1);
        PublishUpdaterCatalogue("2.00 (build 5)\r\n_2_0\r\n");
    }

    MessageBoxScript m_boxes;
    ProgramEndRecorder m_end;
};

TEST_F(CheckForUpdatesWindowTest, ThePresenterShowsEachMessageAsItsMessageBox) {
    QWidget owner;
    UpdatePresenter presenter(&owner);
    const struct {
        const char* name;
        std::function<void()> show;
        unsigned flags;
        std::string message;
    } cases[] = {
        {"information", [&] { presenter.Tell("i", "Norvane", MessageKind::Information); }, mb::IconInformation, "i"},
        {"warning", [&] { presenter.Tell("w", "Norvane", MessageKind::Warning); }, mb::IconWarning, "w"},
        {"error", [&] { presenter.Tell("e", "Norvane", MessageKind::Error); }, mb::IconError, "e"},
        {"offer", [&] { EXPECT_TRUE(presenter.Ask("o", "Norvane", MessageKind::Information)); },
         mb::IconInformation | mb::YesNo, "o"},
        {"question", [&] { EXPECT_FALSE(presenter.Ask("q", "Norvane", MessageKind::Question)); },
         mb::IconQuestion | mb::YesNo, "q"},
        {"report", [&] { presenter.Report("#00002", "d", "Norvane"); }, mb::IconError, ErrorReportText("#00002", "d")},
    };
    m_boxes.Answer(mb::IdOk);
    m_boxes.Answer(mb::IdOk);
    m_boxes.Answer(mb::IdOk);
    m_boxes.Answer(mb::IdYes);
    m_boxes.Answer(mb::IdNo);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_boxes.Clear();
        c.show();
        ASSERT_EQ(m_boxes.Shown().size(), 1U);
        EXPECT_EQ(m_boxes.Shown()[0].message, c.message);
        EXPECT_EQ(m_boxes.Shown()[0].caption, "Norvane");
        EXPECT_EQ(m_boxes.Shown()[0].flags, c.flags);
    }
}

TEST_F(CheckForUpdatesWindowTest, ClosingTheMainWindowDuringTheUpdaterDownloadEndsItAndTheProgram) {
    const ShellOpenRecorder shell;
    const DesktopOpenRecorder desktop("file");
    OfferTheUpdaterUnderTheTestCa();
    TForm1 form(Exe(), m_services);
    form.show();
    // A genuine updater at 640 bytes a second: it would arrive whole in about ten seconds.
    Server().ServeBody("/download/velnorupd/VelnorUPD_2_0.exe",
                       {.body = ReadFileBytes(Fixture("authenticode/signed.exe")),
                        .chunkSize = 64,
                        .delay = std::chrono::milliseconds(100)});
    bool closed = false;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (!closed && form.findChild<ProgressPanel*>("Panel") != nullptr) {
            closed = form.close();
        }
    });
    closer.start(20);
    m_boxes.Answer(mb::IdYes);
    form.BitBtn8->click();

    EXPECT_TRUE(closed);
    EXPECT_EQ(m_boxes.Shown().size(), 1U); // the offer, and nothing after the window closed
    EXPECT_EQ(m_end.Requests(), 1);
    EXPECT_TRUE(shell.Opened().empty());
    EXPECT_TRUE(desktop.Opened().empty());
    EXPECT_TRUE(FilesLeft().empty());
    for (const std::string& name : FolderNames(Program() / "Data")) {
        EXPECT_FALSE(name.starts_with("VelnorUPD")) << name; // neither the updater nor its partial download
    }
}

// Each crafted updater, served after Yes to the offer: the notice, nothing started, and the window
// goes on to the next check.
TEST_F(CheckForUpdatesWindowTest, EachCraftedUpdaterIsRefusedWithItsNoticeAndTheWindowGoesOn) {
    const ShellOpenRecorder shell;
    const DesktopOpenRecorder desktop("file");
    OfferTheUpdaterUnderTheTestCa();
    TForm1 form(Exe(), m_services);
    form.show();
    for (const CraftedUpdater& c : CraftedUpdaters()) {
        SCOPED_TRACE(c.name);
        Server().ServeBody("/download/velnorupd/VelnorUPD_2_0.exe", {.body = c.bytes});
        m_boxes.Clear();
        m_boxes.Answer(mb::IdYes);
        form.BitBtn8->click();
        ASSERT_EQ(m_boxes.Shown().size(), 2U) << "the offer, then the notice";
        EXPECT_EQ(m_boxes.Shown()[1].message, UpdaterNotVerifiedText(m_services.maker.supportEmail));
        EXPECT_TRUE(shell.Opened().empty());
        EXPECT_TRUE(desktop.Opened().empty());
        EXPECT_EQ(m_end.Requests(), 0);
        EXPECT_FALSE(fs::exists(Updater()));
        EXPECT_TRUE(FilesLeft().empty());
    }
    // The window still answers a command: a check that finds nothing newer says so.
    PublishNewer(0);
    m_boxes.Clear();
    form.BitBtn8->click();
    EXPECT_EQ(m_boxes.Shown().size(), 1U);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(m_end.Requests(), 0);
}

TEST_F(CheckForUpdatesWindowTest, HandsOverFromANonAsciiFolderToTheDesktopWhateverTheModeBits) {
    MoveProgram(m_root / "Stiahnuté" / "Norvane", "Norvane-kópia.exe");
    PublishNewer(1);
    PublishUpdaterCatalogue("2.00 (build 5)\r\n_2_0\r\n");
    fs::create_directories(Updater().parent_path());
    fs::copy_file(Fixture("authenticode/signed.exe"), Updater());
    fs::permissions(Updater(), fs::perms(0755)); // executable, as on a FAT or NTFS mount
    const DesktopOpenRecorder desktop("file");
    m_boxes.Answer(mb::IdYes);
    QWidget owner;
    UpdatePresenter presenter(&owner);
    CheckForUpdates(false, Running(), m_services, presenter);
    ASSERT_EQ(desktop.Opened().size(), 1U);
    EXPECT_EQ(QFile::encodeName(desktop.Opened()[0].toLocalFile()).toStdString(), Updater().native());
    EXPECT_EQ(ReadFileBytes(Program() / "inst.inst"),
              "norvane\r\nNorvane-k\xF3pia.exe\r\nNorvane.exe\r\nnorvanever01.inst\r\n");
    EXPECT_EQ(m_end.Requests(), 1);
}

} // namespace
} // namespace norvane::test
