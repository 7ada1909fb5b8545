/*
 * Drives CheckForUpdates from start to end against a local HTTP server, with the message boxes,
 * shell opens, connectivity answer and program end replaced by handlers that record what happened.
 * A test publishes catalogues and version files under the served folder, queues the answers for
 * the Yes/No questions, calls Run, then compares boxes, server hits, opened targets and the files
 * left in the program folder. The handlers and the maker settings outlive a single test, so the
 * fixture installs them in SetUp and puts them back in TearDown. The server's hit counts add up
 * over a whole test, which is why loops compare totals or differences.
 */
#include "update/ui/CheckForUpdates.h"

#include "app/TForm1.h"
#include "common/Cp1250Literal.h"
#include "common/MakerSettings.h"
#include "common/ui/MessageBox.h"
#include "platform/Connectivity.h"
#include "platform/HttpTransfer.h"
#include "platform/ui/ProgramEnd.h"
#include "platform/ui/ShellOpen.h"
#include "store/SettingsFile.h"
#include "support/LocalHttpServer.h"
#include "support/TempDir.h"
#include "support/ui/DesktopOpenRecorder.h"
#include "update/UpdateBusy.h"
#include "update/ui/ProgressPanel.h"
#include "update/ui/UpdaterNotVerified.h"

#include <QFile>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

using namespace norvane;
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kRunning = "1.00 (build 31)"; // tests/fixtures/pe/version-1.0.0.31.exe

// Takes off line breaks at the end only, so that a one-line fixture file can be used as a setting;
// "AB12\r\n" gives "AB12". A text of nothing but line breaks becomes empty, and the empty() test
// keeps back() from being called on it.
std::string Trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
        text.pop_back();
    }
    return text;
}

// Turns the view that a _cp literal is passed as into a std::string, so that expected messages can
// be joined with +.
std::string Cp(std::string_view text) {
    return std::string(text);
}

// Each test gets its own temporary root with a program folder and a "site" folder that the server
// serves. Paths are read through Program(), Exe() and Updater(), because MoveProgram can change
// them in the middle of a test.
class CheckForUpdatesTest : public testing::Test {
protected:
    void SetUp() override {
        // The updater is started only from folders that nobody else can write.
        m_umask = ::umask(022);
        // The folder has to exist before the copy, and both come after the umask call, so that the
        // folder is created without write permission for group and others.
        fs::create_directory(Program());
        fs::copy_file(test::Fixture("pe/version-1.0.0.31.exe"), Exe());
        m_server.ServeFolder(m_root / "site");
        // Starts from the current settings and changes two: the base address, which leads to the
        // local server, and the updater pin, which becomes the test signer's certificate hash.
        // With this pin signed.exe passes as a genuine updater, and tampered.exe and
        // other-signer.exe do not.
        MakerSettings maker = Maker();
        maker.updateBaseUrl = m_server.Url("/");
        maker.updaterCertSha256 = Trimmed(test::ReadFileBytes(test::Fixture("authenticode/test-signer.sha256")));
        SetMaker(maker);
        // Counts the connection checks and answers "offline" at exactly the check numbered
        // m_offlineAt. Counting starts at 1, so the default of 0 never matches and the program
        // stays online.
        SetConnectivityAnswer([this] {
            ++m_connectivityChecks;
            return m_connectivityChecks != m_offlineAt;
        });
        SetMessageBoxHandler([this](const MessageBoxRequest& box) {
            m_boxes.push_back(box);
            // The low four bits of the flags hold the button set, the higher ones the icon. A box
            // without Yes/No is only recorded and takes nothing from m_answers, so a test queues
            // answers for questions alone.
            if ((box.flags & 0x0F) != mb::YesNo) {
                return mb::IdOk;
            }
            // An empty queue answers No, so a test that queues nothing declines each question.
            // With {IdNo, IdYes} the first question is declined and the second accepted.
            const int answer = m_answers.empty() ? mb::IdNo : m_answers.front();
            if (!m_answers.empty()) {
                m_answers.pop_front();
            }
            return answer;
        });
        // Addresses and files go into the same list, so an empty m_opened shows that neither kind
        // was opened.
        SetShellOpenHandler([this](const std::string& target, QWidget*) { m_opened.push_back(target); });
        SetShellOpenFileHandler([this](const fs::path& file, QWidget*) { m_opened.push_back(file.native()); });
        SetProgramEndHandler([this] { ++m_endRequests; });
    }

    void TearDown() override {
        // A check must clear the busy flag however it ends. It is reset here as well, so that one
        // failing test does not make the checks of the next ones return at once.
        EXPECT_FALSE(UpdateBusy);
        UpdateBusy = false;
        // The handlers set in SetUp capture this fixture, and some tests set ones that capture
        // their own locals. They are replaced here, before the fixture is destroyed, so that no
        // later call reaches a dead object.
        SetConnectivityAnswer([] { return false; });
        SetMessageBoxHandler({});
        SetShellOpenHandler({});
        SetShellOpenFileHandler({});
        SetProgramEndHandler({});
        SetUpdaterStartHook({});
        SetDefaultTransferTimeouts({});
        SetMaker(m_previousMaker);
        ::umask(m_umask);
    }

    // The program, by default "program/norvane-run.exe"; a test may move it before it runs a check.
    void MoveProgram(const fs::path& folder, const std::string& exeName) {
        // Moves only the executable and then switches the stored paths. An updater already placed
        // under the old folder would stay behind, so tests call this before they copy one in.
        // Passing the present folder just renames the program.
        fs::create_directories(folder);
        fs::rename(Exe(), folder / fs::path(exeName));
        m_program = folder;
        m_exe = folder / fs::path(exeName);
    }

    [[nodiscard]] fs::path Program() const { return m_program; }
    [[nodiscard]] fs::path Exe() const { return m_exe; }
    // Built from Program() on each call, so it follows a move.
    [[nodiscard]] fs::path Updater() const { return Program() / "Data" / "VelnorUPD.exe"; }

    void Publish(const std::string& path, std::string_view content) {
        // relative_path() drops the leading "/". Without it, appending an absolute path would
        // replace the root and "site" altogether, and the file would land outside the temporary
        // folder.
        const fs::path file = m_root / "site" / fs::path(path).relative_path();
        fs::create_directories(file.parent_path());
        test::WriteFileBytes(file, content);
    }
    void PublishCatalogue(std::string_view content) { Publish("/download/norvane/index.inst", content); }
    void PublishVersion(const std::string& key, std::string_view content) {
        Publish("/download/norvane/" + key + ".inst", content);
    }
    void PublishUpdaterCatalogue(std::string_view content) { Publish("/download/velnorupd/index.inst", content); }

    // The running version, then newer versions v1 ... vN, each with its version file.
    void PublishNewer(int count) {
        // Entries run from oldest to newest, which matters because the check takes the last entry
        // as the newest. The two fixed entries give it an older version and the running one to
        // find.
        std::string catalogue = "old01 0.90 (build 1)\r\nrun01 1.00 (build 31)\r\n";
        for (int i = 1; i <= count; ++i) {
            const std::string key = "ver0" + std::to_string(i);
            catalogue += key + " 1.0" + std::to_string(i) + " (build 1)\r\n";
            // The lines of a version file are: one that the offer does not show, the title, the
            // release date, the notification address, the installer address, and then the note.
            // The index is put into each of them so that a test can tell which version a text came
            // from.
            PublishVersion(key, "x\r\nVersion " + std::to_string(i) + "\r\n" + std::to_string(i) + ". 1. 2026\r\n" +
                                    m_server.Url("/count.php?f=http://127.0.0.1/dl/setup") + std::to_string(i) +
                                    ".exe\r\nhttp://127.0.0.1:1/setup.exe\r\nNote " + std::to_string(i) + "\r\n\r\n");
        }
        PublishCatalogue(catalogue);
    }

    void Run(bool interactive) { CheckForUpdates(interactive, Exe(), "Norvane.exe", "norvane", "Norvane", &m_owner); }

    // Files the check may have left in the program folder.
    [[nodiscard]] std::set<std::string> FilesLeft() const {
        // The program and the "Data" folder are left out, so an empty set means that the
        // downloaded catalogues, version files and hand-over files are gone. What happens inside
        // "Data" does not show here and needs its own expectation.
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(Program())) {
            names.insert(entry.path().filename().string());
        }
        names.erase(Exe().filename().string());
        names.erase("Data");
        return names;
    }

    [[nodiscard]] std::string LastBox() const { return m_boxes.empty() ? std::string() : m_boxes.back().message; }

    // Initialised when the fixture is constructed, before SetUp changes the settings, so it holds
    // the values that TearDown must restore.
    const MakerSettings m_previousMaker = Maker();
    mode_t m_umask = 0;
    test::TempDir m_root;
    // The three paths are initialised from one another in declaration order: m_root, m_program,
    // m_exe. Reordering them would read a member before it is constructed.
    fs::path m_program = m_root / "program";
    fs::path m_exe = m_program / "norvane-run.exe";
    test::LocalHttpServer m_server;
    QWidget m_owner;
    int m_connectivityChecks = 0;
    int m_offlineAt = 0;
    std::deque<int> m_answers;
    std::vector<MessageBoxRequest> m_boxes;
    std::vector<std::string> m_opened;
    int m_endRequests = 0;
};

TEST_F(CheckForUpdatesTest, NoNewerVersionReportsOnlyWhenInteractive) {
    const std::string upToDate =
        Cp("Žiadne nové verzie programu \"Norvane\" nie su k dispozícii. Vaša verzia je aktuálna."_cp);
    const std::string newer =
        Cp("Máte novšiu verziu programu \"Norvane\" ako je oficiálne uvedené na stránke.\rAktuálna verzia uvedená na "
           "stránke je \"[v 0.90 (build 1)]\" a vaša verzia je \"[v 1.00 (build 31)]\" . Prosím informujte sa u nás "
           "cez e-mail (\""_cp) +
        Maker().supportEmail +
        Cp("\"), či nebola novšia verzia kôli chybám dočasne stiahnutá z ponuky.\rOdporúča "
           "sa stiahnuť verziu uvedenú na stránke ( "_cp) +
        Maker().webSite + " ).";
    // The last entry decides, not the highest. In the fourth case the running 1.00 (build 31) is
    // listed but 0.90 (build 1) follows it, so the message calls the user's version the newer one.
    // Versions compare as numbers: "1.0031" equals "1.00 (build 31)", since the build fills the
    // third and fourth decimals.
    const struct {
        const char* catalogue;
        std::string message;
    } cases[] = {
        {"\r\nold01 0.90 (build 1)\r\n\r\nrun01 1.00 (build 31)\r\n\r\n", upToDate},
        {"run01 1.0031\r\n", upToDate},      // another text with the same number
        {"old01 0.90 (build 1)\r\n", newer}, // running version not listed, and no error for that
        {"old01 0.90 (build 1)\r\nrun01 1.00 (build 31)\r\nold02 0.90 (build 1)\r\n", newer},
    };
    for (const auto& c : cases) {
        PublishCatalogue(c.catalogue);
        for (const bool interactive : {true, false}) {
            m_boxes.clear();
            Run(interactive);
            ASSERT_EQ(m_boxes.size(), interactive ? 1U : 0U) << c.catalogue;
            if (interactive) {
                EXPECT_EQ(m_boxes[0].message, c.message);
                EXPECT_EQ(m_boxes[0].caption, "Norvane");
                EXPECT_EQ(m_boxes[0].flags, mb::IconInformation);
            }
            EXPECT_TRUE(FilesLeft().empty());
            EXPECT_FALSE(UpdateBusy);
        }
    }
    // The updater's catalogue is asked for only once a newer version has been found, so none of
    // these eight runs may touch it.
    EXPECT_EQ(m_server.Hits("/download/velnorupd/index.inst"), 0);
}

TEST_F(CheckForUpdatesTest, OffersTheFourNewestOfSevenAndNoAndNoLeaveNothing) {
    PublishNewer(7);
    // An updater that is already current keeps the extra line about a new updater out of the
    // offer, so the text below can be compared whole.
    fs::create_directories(Updater().parent_path());
    fs::copy_file(test::Fixture("authenticode/signed.exe"), Updater());
    PublishUpdaterCatalogue("\r\n2.00 (build 5)\r\n_2_0\r\n");

    Run(false); // the offer comes in the quiet check too
    ASSERT_EQ(m_boxes.size(), 2U);
    std::string offer =
        Cp("Vyšla nová verzia programu \"Norvane\". Nová verzia je \"[v 1.07 (build 1)]\" a vaša verzia je \"[v 1.00 "
           "(build 31)]\". Prajete si automaticky stiahnuť a nainštalovať novú verziu programu?\r\n"_cp);
    // The offer lists the versions newest first and stops after four: 7, 6, 5, 4. The hit counts
    // further down show that the files of versions 1 to 3 are not even requested.
    for (int i = 7; i >= 4; --i) {
        const std::string n = std::to_string(i);
        offer += "\r\n\r\n[Version " + n + "]\r\n" + Cp("(dátum vydania: "_cp) + n + ". 1. 2026)\r\n-----\r\nNote " +
                 n + "\r\n";
    }
    EXPECT_EQ(m_boxes[0].message, offer);
    EXPECT_EQ(m_boxes[0].flags, mb::IconInformation | mb::YesNo);
    EXPECT_EQ(m_boxes[1].message,
              Cp("Prajete si stiahnuť inštalačný súbor, z ktorého program nainštalujete manuálne neskôr?"_cp));
    EXPECT_EQ(m_boxes[1].flags, mb::IconQuestion | mb::YesNo);
    for (int i = 1; i <= 7; ++i) {
        EXPECT_EQ(m_server.Hits("/download/norvane/ver0" + std::to_string(i) + ".inst"), i >= 4 ? 1 : 0) << i;
    }
    EXPECT_TRUE(m_opened.empty());
    EXPECT_EQ(m_endRequests, 0);
    EXPECT_TRUE(FilesLeft().empty());
}

TEST_F(CheckForUpdatesTest, ManualInstallOpensOnlyAWebInstallerAddress) {
    const struct {
        const char* installer;
        bool opened;
    } cases[] = {{"https://127.0.0.1:1/setup.exe", true}, {"file:///etc/passwd", false}, {"/bin/sh", false}};
    PublishUpdaterCatalogue("2.00 (build 5)\r\n_2_0\r\n");
    PublishCatalogue("run01 1.00 (build 31)\r\nver01 1.01 (build 1)\r\n");
    for (const auto& c : cases) {
        // The installer address is the fifth line. It comes from the server, so it may be opened
        // only when it is a web address; a file address or a bare path must be dropped without
        // opening anything.
        PublishVersion("ver01", std::string("x\r\nh\r\nd\r\nn\r\n") + c.installer + "\r\n");
        m_opened.clear();
        // Declines the automatic update, then accepts downloading the installer by hand. This way
        // leaves the program running, hence no end request.
        m_answers = {mb::IdNo, mb::IdYes};
        Run(true);
        EXPECT_EQ(m_opened, c.opened ? std::vector<std::string>{c.installer} : std::vector<std::string>{});
        EXPECT_EQ(m_endRequests, 0);
        EXPECT_TRUE(FilesLeft().empty());
    }
}

TEST_F(CheckForUpdatesTest, HandsOverToAFetchedUpdater) {
    const struct {
        const char* name;
        const char* installedUpdater; // fixture under Data/VelnorUPD.exe, or none
    } cases[] = {{"missing", nullptr}, {"outdated", "pe/version-1.0.0.3.exe"}};
    PublishNewer(2);
    PublishUpdaterCatalogue("2.00 (build 5)\r\n_2_0\r\n");
    // The served name is made of the updater's name, the second line of its catalogue ("_2_0") and
    // ".exe".
    Publish("/download/velnorupd/VelnorUPD_2_0.exe", test::ReadFileBytes(test::Fixture("authenticode/signed.exe")));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one program folder. The updater and the hand-over files of the case
        // before are removed, so that what is found afterwards was written by this run.
        fs::remove_all(Program() / "Data");
        if (c.installedUpdater != nullptr) {
            fs::create_directories(Updater().parent_path());
            fs::copy_file(test::Fixture(c.installedUpdater), Updater());
        }
        fs::remove(Program() / "inst.inst");
        fs::remove(Program() / "updating.temp");
        m_boxes.clear();
        m_opened.clear();
        m_endRequests = 0;
        m_answers = {mb::IdYes};
        // Hits add up over the cases, so the count before the run is kept and one more is
        // expected.
        const int notifications = m_server.Hits("/count.php");

        Run(false);
        ASSERT_EQ(m_boxes.size(), 1U);
        const std::string updaterLine = Cp("\r\n\r\n+ Vyšla nová verzia aktualizačného programu \"VelnorUPD\".\r\n"_cp);
        EXPECT_TRUE(m_boxes[0].message.ends_with(updaterLine));
        EXPECT_EQ(m_server.Hits("/count.php"), notifications + 1); // unanswered, which stops nothing
        EXPECT_EQ(test::ReadFileBytes(Updater()), test::ReadFileBytes(test::Fixture("authenticode/signed.exe")));
        // The hand-over file has four lines: the product key, the running executable's name, the
        // executable name given to Run, and the product key joined with the newest version's key,
        // here ver02. The second file holds that version's text, 1.02 (build 1).
        EXPECT_EQ(test::ReadFileBytes(Program() / "inst.inst"),
                  "norvane\r\nnorvane-run.exe\r\nNorvane.exe\r\nnorvanever02.inst\r\n");
        EXPECT_EQ(test::ReadFileBytes(Program() / "updating.temp"), "1.02 (build 1)\r\n");
        EXPECT_EQ(m_opened, std::vector<std::string>{Updater().string()});
        EXPECT_EQ(m_endRequests, 1);
        EXPECT_EQ(FilesLeft(), (std::set<std::string>{"inst.inst", "updating.temp"}));
    }
}

TEST_F(CheckForUpdatesTest, RequestsAWebNotificationAddressAndDeletesTheAnswer) {
    PublishCatalogue("run01 1.00 (build 31)\r\nver01 1.01 (build 1)\r\n");
    PublishVersion("ver01", "x\r\nh\r\nd\r\n" + m_server.Url("/count.php?f=http://elsewhere/dl/setup.exe") +
                                "\r\nhttp://127.0.0.1:1/setup.exe\r\n");
    // Gives the notification address a real answer, so there is a body that could be left on disk.
    // The final file set shows that only the two hand-over files remain.
    m_server.Reply("/count.php", 200, "counted");
    fs::create_directories(Updater().parent_path());
    fs::copy_file(test::Fixture("authenticode/signed.exe"), Updater());
    PublishUpdaterCatalogue("2.00 (build 5)\r\n_2_0\r\n");
    m_answers = {mb::IdYes};
    Run(true);
    EXPECT_EQ(m_server.Hits("/count.php"), 1);
    EXPECT_EQ(m_server.Hits("/download/velnorupd/VelnorUPD_2_0.exe"), 0); // current updater: no download
    EXPECT_EQ(m_endRequests, 1);
    EXPECT_EQ(FilesLeft(), (std::set<std::string>{"inst.inst", "updating.temp"}));
}

TEST_F(CheckForUpdatesTest, AnUpdaterThatIsNotAuthenticIsNotStarted) {
    const struct {
        const char* name;
        const char* installed; // in Data/VelnorUPD.exe before the check
        const char* served;    // the updater download
    } cases[] = {{"tampered, current", "authenticode/tampered.exe", nullptr},
                 {"other signer, downloaded", nullptr, "authenticode/other-signer.exe"},
                 {"download failed", nullptr, nullptr}};
    PublishNewer(1);
    PublishUpdaterCatalogue("2.00 (build 5)\r\n_2_0\r\n");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(Program() / "Data");
        // Withdraws the download served by the case before. Otherwise "download failed" would
        // still get the file of the other signer and test the same thing twice.
        fs::remove(m_root / "site" / "download" / "velnorupd" / "VelnorUPD_2_0.exe");
        if (c.installed != nullptr) {
            fs::create_directories(Updater().parent_path());
            fs::copy_file(test::Fixture(c.installed), Updater());
        }
        if (c.served != nullptr) {
            Publish("/download/velnorupd/VelnorUPD_2_0.exe", test::ReadFileBytes(test::Fixture(c.served)));
        }
        m_boxes.clear();
        m_answers = {mb::IdYes};
        Run(false);
        EXPECT_EQ(m_boxes.size(), 2U); // the offer, then the notice that the updater is not verified
        EXPECT_EQ(m_boxes.back().message, UpdaterNotVerifiedText());
        EXPECT_EQ(m_boxes.back().caption, "Norvane");
        EXPECT_TRUE(m_opened.empty());
        EXPECT_EQ(m_endRequests, 0);
        EXPECT_TRUE(FilesLeft().empty());
    }
}

TEST_F(CheckForUpdatesTest, OfflineAtAnyConnectionCheckEndsTheCheck) {
    const std::string warning = Cp("Pre zistenie novej verzie programu \"Norvane\" musíte byť pripojený na "
                                   "internet!\rPripojte sa na internet a pokus opakujte."_cp);
    PublishNewer(2);
    PublishUpdaterCatalogue("2.00 (build 5)\r\n_2_0\r\n");
    // The start, before the updater catalogue, before each of the two version files.
    for (int offlineAt = 1; offlineAt <= 4; ++offlineAt) {
        for (const bool interactive : {true, false}) {
            SCOPED_TRACE(offlineAt);
            m_connectivityChecks = 0;
            m_offlineAt = offlineAt;
            m_boxes.clear();
            Run(interactive);
            // The check must stop at the first "offline" answer, so the number of connection
            // checks equals the position of that answer. One more would mean that it went on.
            EXPECT_EQ(m_connectivityChecks, offlineAt);
            ASSERT_EQ(m_boxes.size(), interactive ? 1U : 0U);
            if (interactive) {
                EXPECT_EQ(m_boxes[0].message, warning);
                EXPECT_EQ(m_boxes[0].flags, mb::IconWarning);
            }
            EXPECT_TRUE(FilesLeft().empty());
            EXPECT_FALSE(UpdateBusy);
        }
    }
    // Offline at the first check, neither run gets as far as the catalogue. At positions 2, 3 and
    // 4 both the interactive and the quiet run fetch it once, which gives 6.
    EXPECT_EQ(m_server.Hits("/download/norvane/index.inst"), 2 * 3);
}

// One way for the server's data to be wrong, with the report expected for it. publish is a
// function because it has to run inside the loop, after the site has been cleared.
struct ServerFault {
    const char* name;
    std::function<void()> publish;
    std::function<std::string()> message; // what the interactive check shows
    unsigned flags;
};

TEST_F(CheckForUpdatesTest, ServerFaultsEndTheCheckWithTheirReportAndLeaveNoFile) {
    // Returns a function that builds the report later. The inner lambda copies the two pointers,
    // since it outlives this call; they point to string literals, which stay valid.
    const auto malformed = [](const char* code, const char* file) {
        return [=] {
            return ErrorReportText(code, Cp("Chyba po načítaní súboru \""_cp) + file +
                                             Cp("\". Prosím operáciu opakujte."_cp));
        };
    };
    const auto fetchFailed = [](const char* file) {
        return [=] {
            return Cp("Nepodarilo sa stiahnuť informácie z internetu (\""_cp) + file +
                   Cp("\"). Operáciu prosím opakujte neskôr."_cp);
        };
    };
    const auto updaterCatalogue = [this] { PublishUpdaterCatalogue("2.00 (build 5)\r\n_2_0\r\n"); };
    // The updater's catalogue is also called index.inst on the server but is reported as
    // vnindex.inst, its local name. The codes tell the stages apart: #00001 for the program's
    // catalogue, #00002 for the updater's, #00003 for a running version that is not listed, #00004
    // for a version file.
    const ServerFault faults[] = {
        {"missing catalogue", [] {}, fetchFailed("index.inst"), mb::IconInformation},
        {"empty catalogue", [this] { PublishCatalogue("\r\n\r\n\n"); }, malformed("#00001", "index.inst"),
         mb::IconError},
        {"newest version no number", [this] { PublishCatalogue("run01 1.00 (build 31)\r\nver01 1.2.3\r\n"); },
         malformed("#00001", "index.inst"), mb::IconError},
        {"missing updater catalogue", [this] { PublishNewer(1); }, fetchFailed("vnindex.inst"), mb::IconInformation},
        {"empty updater catalogue",
         [this] {
             PublishNewer(1);
             PublishUpdaterCatalogue("\r\n");
         },
         malformed("#00002", "vnindex.inst"), mb::IconError},
        {"updater catalogue without its name line while the updater is missing",
         [this] {
             PublishNewer(1);
             PublishUpdaterCatalogue("2.00 (build 5)\r\n");
         },
         malformed("#00002", "vnindex.inst"), mb::IconError},
        {"running version not listed",
         [=, this] {
             PublishCatalogue("ver01 1.01 (build 1)\r\n");
             updaterCatalogue();
         },
         [] {
             return ErrorReportText(
                 "#00003", Cp("Nepodarilo sa vyhľadať informácie o vašej verzii programu. Update nemôže pokračovať. "
                              "Vašu verziu nám oznámte cez e-mail (\""_cp) +
                               Maker().supportEmail + Cp("\"). Vaša verzia je \"[v 1.00 (build 31)]\"."_cp));
         },
         mb::IconError},
        {"running version listed last under a higher number",
         [=, this] {
             // The text "11.00 (build 31)" ends with the running "1.00 (build 31)", yet its number
             // is higher. The expected report is #00001, a malformed catalogue, and not the #00003
             // of an unlisted version.
             PublishCatalogue("ver01 11.00 (build 31)\r\n");
             updaterCatalogue();
         },
         malformed("#00001", "index.inst"), mb::IconError},
        {"missing version file",
         [=, this] {
             PublishCatalogue("run01 1.00 (build 31)\r\nver01 1.01 (build 1)\r\n");
             updaterCatalogue();
         },
         [] { return Cp("Nepodarilo sa stiahnuť súbor s informáciami pre niektorú verziu (ver01.inst)."_cp); },
         mb::IconError},
        {"version file of four lines",
         [=, this] {
             PublishNewer(1);
             // Overwrites the complete file that PublishNewer has just written, so this has to
             // come second. Four lines stop short of the installer address.
             PublishVersion("ver01", "x\r\nh\r\nd\r\nn\r\n");
             updaterCatalogue();
         },
         malformed("#00004", "ver01.inst"), mb::IconError},
        {"file key with a path",
         [=, this] {
             PublishCatalogue("run01 1.00 (build 31)\r\n../x1 1.01 (build 1)\r\n");
             // The file really exists at the place the key leads to, so the key must be refused
             // for its form and not because a download failed. Taken as a local name, it would end
             // up one level above the program folder, which the x1.inst expectation in the loop
             // looks for.
             Publish("/download/norvane/../x1.inst", "x\r\nh\r\nd\r\nn\r\ni\r\n");
             updaterCatalogue();
         },
         malformed("#00001", "index.inst"), mb::IconError},
    };
    for (const auto& fault : faults) {
        SCOPED_TRACE(fault.name);
        // Clears everything published before, so that each case shows its own error and not one
        // left over from the case above.
        fs::remove_all(m_root / "site");
        fault.publish();
        for (const bool interactive : {true, false}) {
            m_boxes.clear();
            Run(interactive);
            ASSERT_EQ(m_boxes.size(), interactive ? 1U : 0U);
            if (interactive) {
                EXPECT_EQ(m_boxes[0].message, fault.message());
                EXPECT_EQ(m_boxes[0].flags, fault.flags);
            }
            EXPECT_TRUE(FilesLeft().empty());
            EXPECT_FALSE(fs::exists(m_root / "x1.inst"));
            EXPECT_FALSE(UpdateBusy);
        }
    }
}

TEST_F(CheckForUpdatesTest, ASecondCheckDuringTheUpdaterDownloadReturnsAtOnce) {
    PublishNewer(1);
    PublishUpdaterCatalogue("2.00 (build 5)\r\n_2_0\r\n");
    test::BodyPlan plan;
    plan.body = test::ReadFileBytes(test::Fixture("authenticode/signed.exe"));
    // Small pieces with a pause between them make the download last long enough for the timer to
    // fire while it is running.
    plan.chunkSize = 512;
    plan.delay = std::chrono::milliseconds(20);
    m_server.ServeBody("/download/velnorupd/VelnorUPD_2_0.exe", plan);

    bool busyMeanwhile = false;
    std::size_t boxesMeanwhile = 0;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        busyMeanwhile = UpdateBusy;
        boxesMeanwhile = m_boxes.size();
        // Starts a second check from inside the first one's download. It is interactive, so any
        // report would add a box; the difference in box counts taken around it must be 0.
        Run(true);
        boxesMeanwhile = m_boxes.size() - boxesMeanwhile;
    });
    m_answers = {mb::IdYes};
    // Replaces the fixture's handler because the timer has to start at the offer, the last point
    // the test controls before the download.
    SetMessageBoxHandler([&](const MessageBoxRequest& box) {
        m_boxes.push_back(box);
        if (m_boxes.size() == 1) {
            timer.start(0); // fires once the download lets events run
        }
        return mb::IdYes;
    });
    Run(true);
    EXPECT_TRUE(busyMeanwhile);
    EXPECT_EQ(boxesMeanwhile, 0U);
    // One request belongs to the outer check; the nested one returned before it asked for
    // anything.
    EXPECT_EQ(m_server.Hits("/download/norvane/index.inst"), 1);
    EXPECT_EQ(m_endRequests, 1);
}

TEST_F(CheckForUpdatesTest, MainWindowChecksQuietlyAtStartOnlyWhenAskedAndLoudlyOnTheButton) {
    PublishCatalogue("run01 1.00 (build 31)\r\n");
    const std::string catalogue = "/download/norvane/index.inst";
    {
        // The constructor itself runs the quiet check, so the request is already counted on the
        // next line. The block destroys this window before the settings are written and the second
        // one is created.
        TForm1 form(Exe()); // no settings file: "CheckUpdOnRun" reads true
        EXPECT_EQ(m_server.Hits(catalogue), 1);
        EXPECT_TRUE(m_boxes.empty());
        form.BitBtn8->click();
        EXPECT_EQ(m_server.Hits(catalogue), 2);
        ASSERT_EQ(m_boxes.size(), 1U);
        EXPECT_EQ(m_boxes[0].message,
                  Cp("Žiadne nové verzie programu \"Norvane\" nie su k dispozícii. Vaša verzia je aktuálna."_cp));
    }
    // Written before the second window exists, because the option is read while it is constructed.
    // With the check at start turned off, the count stays at 2.
    SettingsFile(SettingsFilePath(Program())).WriteOptions(false, true);
    TForm1 form(Exe());
    EXPECT_EQ(m_server.Hits(catalogue), 2);
}

} // namespace

namespace {

// The hook runs after the updater has been verified and before it is started, and each case
// changes the file at that moment. A rename puts a different file under the same name, while a
// rewrite changes the contents of the same file, so noticing one does not imply noticing the
// other.
TEST_F(CheckForUpdatesTest, OnlyTheUpdaterThatWasVerifiedIsStarted) {
    const struct {
        const char* name;
        std::function<void(const fs::path& updater)> swap;
    } cases[] = {
        {"another file renamed over it",
         [](const fs::path& updater) {
             fs::copy_file(test::Fixture("authenticode/unsigned.exe"), updater.parent_path() / "swap.exe");
             fs::rename(updater.parent_path() / "swap.exe", updater);
         }},
        {"rewritten in place",
         [](const fs::path& updater) {
             test::WriteFileBytes(updater, test::ReadFileBytes(test::Fixture("authenticode/unsigned.exe")));
         }},
    };
    PublishNewer(1);
    PublishUpdaterCatalogue("2.00 (build 5)\r\n_2_0\r\n");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::create_directories(Updater().parent_path());
        fs::copy_file(test::Fixture("authenticode/signed.exe"), Updater(), fs::copy_options::overwrite_existing);
        int swaps = 0;
        SetUpdaterStartHook([&](const fs::path& updater) {
            ++swaps;
            c.swap(updater);
        });
        m_boxes.clear();
        m_answers = {mb::IdYes};
        Run(false);
        // Shows that the hook really ran; without it the other expectations could hold for a check
        // that stopped earlier.
        EXPECT_EQ(swaps, 1);
        EXPECT_TRUE(m_opened.empty());
        EXPECT_EQ(m_endRequests, 0);
        EXPECT_EQ(LastBox(), UpdaterNotVerifiedText());
        EXPECT_TRUE(FilesLeft().empty()); // no hand-over file either
        // The replaced updater must be deleted too. FilesLeft() leaves out the "Data" folder, so
        // this is asked separately.
        EXPECT_FALSE(fs::exists(Updater()));
    }
}

TEST_F(CheckForUpdatesTest, ClosingTheMainWindowDuringTheUpdaterDownloadEndsItAndTheProgram) {
    fs::create_directory(Program() / "Data");
    // Turns off the check at start before the window is created, so the click below starts the
    // only check.
    SettingsFile(SettingsFilePath(Program())).WriteOptions(false, true);
    TForm1 form(Exe());
    form.show();
    PublishNewer(1);
    PublishUpdaterCatalogue("2.00 (build 5)\r\n_2_0\r\n");
    // A genuine updater at 640 bytes a second: it would arrive whole in about ten seconds.
    m_server.ServeBody("/download/velnorupd/VelnorUPD_2_0.exe",
                       {.body = test::ReadFileBytes(test::Fixture("authenticode/signed.exe")),
                        .chunkSize = 64,
                        .delay = std::chrono::milliseconds(100)});
    bool closed = false;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        // Polls until the progress panel exists, which shows that the download is under way, and
        // then closes the window once. If close() were refused, closed would stay false and the
        // next tick would try again.
        if (!closed && form.findChild<ProgressPanel*>("Panel") != nullptr) {
            closed = form.close();
        }
    });
    closer.start(20);
    m_answers = {mb::IdYes};
    // Returns only when the check has ended, so the expectations can follow directly. The timer
    // above fires from the events handled during the download.
    form.BitBtn8->click();

    EXPECT_TRUE(closed);
    EXPECT_EQ(m_boxes.size(), 1U); // the offer, and nothing after the window closed
    EXPECT_EQ(m_endRequests, 1);
    EXPECT_TRUE(m_opened.empty());
    EXPECT_TRUE(FilesLeft().empty());
    for (const std::string& name : test::FolderNames(Program() / "Data")) {
        EXPECT_FALSE(name.starts_with("VelnorUPD")) << name; // neither the updater nor its partial download
    }
}

TEST_F(CheckForUpdatesTest, HandsOverFromANonAsciiFolderToTheDesktopWhateverTheModeBits) {
    MoveProgram(m_root / "Stiahnuté" / "Norvane", "Norvane-kópia.exe");
    PublishNewer(1);
    PublishUpdaterCatalogue("2.00 (build 5)\r\n_2_0\r\n");
    fs::create_directories(Updater().parent_path());
    fs::copy_file(test::Fixture("authenticode/signed.exe"), Updater());
    fs::permissions(Updater(), fs::perms(0755)); // executable, as on a FAT or NTFS mount
    // Removes the fixture's recording handler so that the file takes the real way to the desktop,
    // where the recorder catches it as a file address.
    SetShellOpenFileHandler({});
    const test::DesktopOpenRecorder desktop("file");
    m_answers = {mb::IdYes};
    Run(false);
    ASSERT_EQ(desktop.Opened().size(), 1U);
    // Compares the bytes of the path as the file system holds them, so a wrongly converted "é" in
    // the folder name would show.
    EXPECT_EQ(QFile::encodeName(desktop.Opened()[0].toLocalFile()).toStdString(), Updater().native());
    // The hand-over file is in Windows-1250, where "ó" is the single byte F3; in UTF-8 it would be
    // two bytes.
    EXPECT_EQ(test::ReadFileBytes(Program() / "inst.inst"),
              "norvane\r\nNorvane-k\xF3pia.exe\r\nNorvane.exe\r\nnorvanever01.inst\r\n");
    EXPECT_EQ(m_endRequests, 1);
}

TEST_F(CheckForUpdatesTest, AnUpdaterThatOthersCanReplaceIsNotStarted) {
    MoveProgram(m_root / "Stiahnuté" / "Norvane", "norvane-run.exe");
    // Only the folder above the program folder is opened to everyone. Others could then rename the
    // whole program folder and put their own in its place, so the check has to look at parent
    // folders too, and the message names the one at issue.
    fs::permissions(m_root / "Stiahnuté", fs::perms(0777));
    PublishNewer(1);
    PublishUpdaterCatalogue("2.00 (build 5)\r\n_2_0\r\n");
    fs::create_directories(Updater().parent_path());
    fs::copy_file(test::Fixture("authenticode/signed.exe"), Updater());
    m_answers = {mb::IdYes};
    Run(false);
    const std::string message = LastBox();
    EXPECT_EQ(message, UpdaterUnprotectedText(m_root / "Stiahnuté"));
    EXPECT_NE(message.find("Stiahnut\xE9\""), std::string::npos); // the folder, readable in Windows-1250
    EXPECT_TRUE(m_opened.empty());
    EXPECT_EQ(m_endRequests, 0);
    EXPECT_TRUE(FilesLeft().empty());
}

TEST_F(CheckForUpdatesTest, AnExecutableNameThatWindows1250CannotHoldStopsTheHandOver) {
    MoveProgram(Program(), "Norvane-ø.exe"); // no "ø" in Windows-1250
    PublishNewer(1);
    PublishUpdaterCatalogue("2.00 (build 5)\r\n_2_0\r\n");
    m_answers = {mb::IdYes};
    Run(false);
    ASSERT_EQ(m_boxes.size(), 2U);
    // The second box follows the accepted offer. The name is tested before the notification
    // address and the updater are requested, as the zero hits below show, so nothing has to be
    // undone.
    EXPECT_EQ(m_boxes[1].message, ExeNameNotWritableText("Norvane-ø.exe"));
    EXPECT_NE(m_boxes[1].message.find("Norvane-?.exe"), std::string::npos);
    EXPECT_EQ(m_server.Hits("/count.php"), 0);
    EXPECT_EQ(m_server.Hits("/download/velnorupd/VelnorUPD_2_0.exe"), 0);
    EXPECT_TRUE(m_opened.empty());
    EXPECT_EQ(m_endRequests, 0);
    EXPECT_TRUE(FilesLeft().empty());
}

TEST_F(CheckForUpdatesTest, UnusualFileKeysAreFetchedUnderTheirOwnNames) {
    // One key has a dot and the other a space, and both are five characters long like ver01. Split
    // at its first space, the last entry would give the key "nv" and the version "12 1.02 (build
    // 1)".
    PublishCatalogue("run01 1.00 (build 31)\r\nv1.02 1.01 (build 1)\r\nnv 12 1.02 (build 1)\r\n");
    const std::string versionFile = "x\r\nVersion\r\nd\r\nn\r\nhttp://127.0.0.1:1/setup.exe\r\n";
    PublishVersion("v1.02", versionFile);
    PublishVersion("nv 12", versionFile);
    PublishUpdaterCatalogue("2.00 (build 5)\r\n_2_0\r\n");
    fs::create_directories(Updater().parent_path());
    fs::copy_file(test::Fixture("authenticode/signed.exe"), Updater());
    std::set<std::string> atTheOffer;
    // Notes the files present while the offer is shown, because they are deleted later. The
    // updater's catalogue is stored as vnindex.inst, so it does not overwrite the program's
    // index.inst.
    SetMessageBoxHandler([&](const MessageBoxRequest& box) {
        m_boxes.push_back(box);
        atTheOffer = FilesLeft();
        return mb::IdYes;
    });
    Run(false);
    ASSERT_EQ(m_boxes.size(), 1U);
    EXPECT_EQ(atTheOffer, (std::set<std::string>{"index.inst", "vnindex.inst", "v1.02.inst", "nv 12.inst"}));
    EXPECT_EQ(m_server.Hits("/download/norvane/v1.02.inst"), 1);
    EXPECT_EQ(m_server.Hits("/download/norvane/nv 12.inst"), 1); // requested as nv%2012.inst
    EXPECT_EQ(test::ReadFileBytes(Program() / "inst.inst"),
              "norvane\r\nnorvane-run.exe\r\nNorvane.exe\r\nnorvanenv 12.inst\r\n");
    EXPECT_EQ(m_endRequests, 1);
    EXPECT_EQ(FilesLeft(), (std::set<std::string>{"inst.inst", "updating.temp"}));
}

} // namespace
