#include "update/CheckForUpdates.h"

#include "common/Cp1250Literal.h"
#include "support/UpdateServerTest.h"
#include "update/UpdateBusy.h"
#include "update/UpdaterNotVerified.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <set>
#include <string>
#include <vector>

namespace norvane::test {
namespace {

namespace fs = std::filesystem;

// Makes an owning string of a `_cp` literal, so that + can join it with file names and the support
// address.
std::string Cp(std::string_view text) {
    return std::string(text);
}

using CheckForUpdatesTest = UpdateServerTest;

TEST_F(CheckForUpdatesTest, NoNewerVersionReportsOnlyWhenInteractive) {
    const std::string upToDate =
        Cp("Žiadne nové verzie programu \"Norvane\" nie su k dispozícii. Vaša verzia je aktuálna."_cp);
    const std::string newer =
        Cp("Máte novšiu verziu programu \"Norvane\" ako je oficiálne uvedené na stránke.\rAktuálna verzia uvedená na "
           "stránke je \"[v 0.90 (build 1)]\" a vaša verzia je \"[v 1.00 (build 31)]\" . Prosím informujte sa u nás "
           "cez e-mail (\""_cp) +
        m_services.maker.supportEmail +
        Cp("\"), či nebola novšia verzia kôli chybám dočasne stiahnutá z ponuky.\rOdporúča "
           "sa stiahnuť verziu uvedenú na stránke ( "_cp) +
        m_services.maker.webSite + " ).";
    // The last entry counts as the newest. In the fourth case the running version is listed, yet
    // the 0.90 after it decides, and the user is told that the running version is the newer one.
    // The first case also shows that blank lines between entries are skipped.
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
            m_ui.Clear();
            Run(interactive);
            // An assertion that ends the test, because the next check reads the first box.
            ASSERT_EQ(m_ui.Shown().size(), interactive ? 1U : 0U) << c.catalogue;
            if (interactive) {
                EXPECT_EQ(m_ui.Shown()[0], Told(c.message, MessageKind::Information));
            }
            EXPECT_TRUE(FilesLeft().empty());
            // The flag must be released on every way out; while it is set, a further check returns
            // without doing anything.
            EXPECT_FALSE(UpdateBusy);
        }
    }
    // With nothing to offer, the check ends before it asks for the updater's catalogue.
    EXPECT_EQ(Server().Hits("/download/velnorupd/index.inst"), 0);
}

// No answers are scripted, and both questions count as answered No.
TEST_F(CheckForUpdatesTest, OffersTheFourNewestOfSevenAndNoAndNoLeaveNothing) {
    PublishNewer(7);
    fs::create_directories(Updater().parent_path());
    // An installed updater that is current keeps the extra line about a new updater out of the
    // offer, which is compared whole below.
    fs::copy_file(Fixture("authenticode/signed.exe"), Updater());
    PublishUpdaterCatalogue("\r\n2.00 (build 5)\r\n_2_0\r\n");

    Run(false); // the offer comes in the quiet check too
    ASSERT_EQ(m_ui.Shown().size(), 2U);
    std::string offer =
        Cp("Vyšla nová verzia programu \"Norvane\". Nová verzia je \"[v 1.07 (build 1)]\" a vaša verzia je \"[v 1.00 "
           "(build 31)]\". Prajete si automaticky stiahnuť a nainštalovať novú verziu programu?\r\n"_cp);
    // The notes are listed from the newest down: 7, 6, 5, 4. The heading names only the newest
    // version, 1.07.
    for (int i = 7; i >= 4; --i) {
        const std::string n = std::to_string(i);
        offer += "\r\n\r\n[Version " + n + "]\r\n" + Cp("(dátum vydania: "_cp) + n + ". 1. 2026)\r\n-----\r\nNote " +
                 n + "\r\n";
    }
    EXPECT_EQ(m_ui.Shown()[0], Asked(offer, MessageKind::Information));
    // Asked only after No to the automatic installation; it offers the installer for use by hand.
    EXPECT_EQ(m_ui.Shown()[1],
              Asked(Cp("Prajete si stiahnuť inštalačný súbor, z ktorého program nainštalujete manuálne neskôr?"_cp),
                    MessageKind::Question));
    // Versions 1 to 3 must not even be requested: the limit of four applies before the fetch, not
    // just to the text.
    for (int i = 1; i <= 7; ++i) {
        EXPECT_EQ(Server().Hits("/download/norvane/ver0" + std::to_string(i) + ".inst"), i >= 4 ? 1 : 0) << i;
    }
    EXPECT_TRUE(m_ui.Opened().empty());
    EXPECT_EQ(m_ui.EndRequests(), 0);
    EXPECT_TRUE(FilesLeft().empty());
}

// The installer's address comes from the server and is handed to the shell, so anything that is
// not a web address must be dropped. A local path or a file address would otherwise be opened as a
// program or document.
TEST_F(CheckForUpdatesTest, ManualInstallOpensOnlyAWebInstallerAddress) {
    const struct {
        const char* installer;
        bool opened;
    } cases[] = {{"https://127.0.0.1:1/setup.exe", true}, {"file:///etc/passwd", false}, {"/bin/sh", false}};
    PublishUpdaterCatalogue("2.00 (build 5)\r\n_2_0\r\n");
    PublishCatalogue("run01 1.00 (build 31)\r\nver01 1.01 (build 1)\r\n");
    for (const auto& c : cases) {
        // A version file has five lines; the fourth is the notification address and the fifth the
        // installer's address.
        PublishVersion("ver01", std::string("x\r\nh\r\nd\r\nn\r\n") + c.installer + "\r\n");
        m_ui.Clear();
        // No to the automatic installation, then Yes to the manual one.
        m_ui.Answers({false, true});
        Run(true);
        EXPECT_EQ(m_ui.Opened(), c.opened ? std::vector<std::string>{c.installer} : std::vector<std::string>{});
        // The manual way leaves the program running, since no updater takes over.
        EXPECT_EQ(m_ui.EndRequests(), 0);
        EXPECT_TRUE(FilesLeft().empty());
    }
}

TEST_F(CheckForUpdatesTest, HandsOverToAFetchedUpdater) {
    const struct {
        const char* name;
        const char* installedUpdater; // fixture under Data/VelnorUPD.exe, or none
    } cases[] = {{"missing", nullptr},
                 {"older than published", "pe/version-1.0.0.3.exe"},
                 // The published updater is the one to run, also when the installed one is newer.
                 {"newer than published", "pe/version-2.1.12.7.exe"}};
    PublishNewer(2);
    PublishUpdaterCatalogue("2.00 (build 5)\r\n_2_0\r\n");
    // The file name is made from the second line of the updater's catalogue: "_2_0" gives
    // VelnorUPD_2_0.exe.
    Publish("/download/velnorupd/VelnorUPD_2_0.exe", ReadFileBytes(Fixture("authenticode/signed.exe")));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts without an updater; the one fetched in the case before would otherwise
        // count as installed.
        fs::remove_all(Program() / "Data");
        if (c.installedUpdater != nullptr) {
            fs::create_directories(Updater().parent_path());
            fs::copy_file(Fixture(c.installedUpdater), Updater());
        }
        // The hand-over files of the case before are meant to stay on disk, so they are removed
        // here to prove that this case writes its own.
        fs::remove(Program() / "inst.inst");
        fs::remove(Program() / "updating.temp");
        m_ui.Clear();
        m_ui.Answers({true});
        // The server counts over all cases, so the check below compares with the count before this
        // run.
        const int notifications = Server().Hits("/count.php");

        Run(false);
        ASSERT_EQ(m_ui.Shown().size(), 1U);
        // Appended to the offer when the updater has to be fetched as well, so that one Yes covers
        // both downloads.
        const std::string updaterLine = Cp("\r\n\r\n+ Vyšla nová verzia aktualizačného programu \"VelnorUPD\".\r\n"_cp);
        EXPECT_TRUE(m_ui.Shown()[0].text.ends_with(updaterLine));
        EXPECT_EQ(Server().Hits("/count.php"), notifications + 1); // unanswered, which stops nothing
        EXPECT_EQ(ReadFileBytes(Updater()), ReadFileBytes(Fixture("authenticode/signed.exe")));
        // The hand-over file has four lines. The second is the name of the running executable, and
        // the last joins "norvane", the newest entry's key and ".inst": ver02 gives
        // norvanever02.inst.
        EXPECT_EQ(ReadFileBytes(Program() / "inst.inst"),
                  "norvane\r\nnorvane-run.exe\r\nNorvane.exe\r\nnorvanever02.inst\r\n");
        // Holds the text of the version being installed, here the second of the two published.
        EXPECT_EQ(ReadFileBytes(Program() / "updating.temp"), "1.02 (build 1)\r\n");
        EXPECT_EQ(m_ui.Opened(), std::vector<std::string>{Updater().string()});
        // The program asks for its own end once the updater has been opened.
        EXPECT_EQ(m_ui.EndRequests(), 1);
        EXPECT_EQ(FilesLeft(), (std::set<std::string>{"inst.inst", "updating.temp"}));
    }
}

TEST_F(CheckForUpdatesTest, RequestsAWebNotificationAddressAndDeletesTheAnswer) {
    PublishCatalogue("run01 1.00 (build 31)\r\nver01 1.01 (build 1)\r\n");
    PublishVersion("ver01", "x\r\nh\r\nd\r\n" + Server().Url("/count.php?f=http://elsewhere/dl/setup.exe") +
                                "\r\nhttp://127.0.0.1:1/setup.exe\r\n");
    Server().Reply("/count.php", 200, "counted");
    fs::create_directories(Updater().parent_path());
    fs::copy_file(Fixture("authenticode/signed.exe"), Updater());
    PublishUpdaterCatalogue("2.00 (build 5)\r\n_2_0\r\n");
    m_ui.Answers({true});
    Run(true);
    EXPECT_EQ(Server().Hits("/count.php"), 1);
    EXPECT_EQ(Server().Hits("/download/velnorupd/VelnorUPD_2_0.exe"), 0); // current updater: no download
    EXPECT_EQ(m_ui.EndRequests(), 1);
    // The two hand-over files are all that remains, so the body "counted" was not kept.
    EXPECT_EQ(FilesLeft(), (std::set<std::string>{"inst.inst", "updating.temp"}));
}

// Three ways to end up without an authentic updater: a damaged one already in place, a download
// signed by someone else, and no download at all. The user sees the same notice for each, and the
// program goes on running.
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
        // Takes away the updater served in the case before; without this the third case would
        // download it and its download would not fail.
        fs::remove(m_root / "site" / "download" / "velnorupd" / "VelnorUPD_2_0.exe");
        if (c.installed != nullptr) {
            fs::create_directories(Updater().parent_path());
            fs::copy_file(Fixture(c.installed), Updater());
        }
        if (c.served != nullptr) {
            Publish("/download/velnorupd/VelnorUPD_2_0.exe", ReadFileBytes(Fixture(c.served)));
        }
        m_ui.Clear();
        m_ui.Answers({true});
        Run(false);
        EXPECT_EQ(m_ui.Shown().size(), 2U); // the offer, then the notice that the updater is not verified
        EXPECT_EQ(m_ui.Shown().back(),
                  Told(UpdaterNotVerifiedText(m_services.maker.supportEmail), MessageKind::Information));
        EXPECT_TRUE(m_ui.Opened().empty());
        EXPECT_EQ(m_ui.EndRequests(), 0);
        // A refused updater must leave no hand-over file, as that would announce an installation
        // that never started.
        EXPECT_TRUE(FilesLeft().empty());
    }
}

TEST_F(CheckForUpdatesTest, OfflineAtAnyConnectionCheckEndsTheCheck) {
    const std::string warning = Cp("Pre zistenie novej verzie programu \"Norvane\" musíte byť pripojený na "
                                   "internet!\rPripojte sa na internet a pokus opakujte."_cp);
    // Two version files are needed to reach the third and fourth connection checks.
    PublishNewer(2);
    PublishUpdaterCatalogue("2.00 (build 5)\r\n_2_0\r\n");
    // The start, before the updater catalogue, before each of the two version files.
    for (int offlineAt = 1; offlineAt <= 4; ++offlineAt) {
        for (const bool interactive : {true, false}) {
            SCOPED_TRACE(offlineAt);
            // The count restarts for each run, because m_offlineAt is the number of the connection
            // check that finds the machine offline.
            m_connectivityChecks = 0;
            m_offlineAt = offlineAt;
            m_ui.Clear();
            Run(interactive);
            // Equal counts show that the check stopped right there and did not test the connection
            // again.
            EXPECT_EQ(m_connectivityChecks, offlineAt);
            ASSERT_EQ(m_ui.Shown().size(), interactive ? 1U : 0U);
            if (interactive) {
                EXPECT_EQ(m_ui.Shown()[0], Told(warning, MessageKind::Warning));
            }
            EXPECT_TRUE(FilesLeft().empty());
            EXPECT_FALSE(UpdateBusy);
        }
    }
    // Offline at the first check means that no catalogue is fetched. The other three positions
    // fetch it once in each of the two modes, so 6.
    EXPECT_EQ(Server().Hits("/download/norvane/index.inst"), 2 * 3);
}

// The quiet check holds the window back: a server that never answers ends it silently after its
// overall limit, at any of its fetches, while the button's check waits as long as its own limits say.
TEST_F(CheckForUpdatesTest, TheQuietCheckGivesUpSilentlyAfterItsLimitAndTheButtonsDoesNot) {
    // Ten minutes per fetch is far beyond the two minutes waited below, so only the overall limit
    // can end the check in time.
    m_services.timeouts = {std::chrono::minutes(10), std::chrono::minutes(10)};
    m_services.quietCheckLimit = std::chrono::milliseconds(300);
    PublishNewer(2);
    PublishUpdaterCatalogue("1.00 (build 1)\r\n_1_0\r\n");
    for (const char* silent :
         {"/download/norvane/index.inst", "/download/velnorupd/index.inst", "/download/norvane/ver01.inst"}) {
        SCOPED_TRACE(silent);
        // A fresh server forgets the silent path and the counts of the case before; the published
        // files are used again.
        NewServer();
        Server().Hang(silent);
        m_ui.Clear();
        // Runs on another thread, so that the test can stop waiting for a check that hangs.
        auto check = std::async(std::launch::async, [this] { Run(false); });
        const bool ended = check.wait_for(std::chrono::minutes(2)) == std::future_status::ready;
        // The future of std::async waits in its destructor. Leaving the test through the failed
        // assertion with the connection still open would block until the check ended by itself.
        if (!ended) {
            NewServer(); // closes the silent connection, so that the check can end
        }
        ASSERT_TRUE(ended);
        EXPECT_EQ(Server().Hits(silent), 1);
        EXPECT_TRUE(m_ui.Shown().empty());
        EXPECT_TRUE(FilesLeft().empty());
        EXPECT_FALSE(UpdateBusy);
    }

    // After Yes at start-up, before anything else is on screen: the notification request. The limit
    // leaves a slow machine time to reach the offer; the silent request must still end by it.
    m_services.quietCheckLimit = std::chrono::seconds(5);
    NewServer();
    PublishNewer(2);
    PublishUpdaterCatalogue("2.00 (build 5)\r\n_2_0\r\n");
    fs::create_directories(Updater().parent_path());
    // The earlier cases never got as far as an updater; this one needs a current and authentic
    // one, so that the notification is the only request left after Yes.
    fs::copy_file(Fixture("authenticode/signed.exe"), Updater(), fs::copy_options::overwrite_existing);
    Server().Hang("/count.php");
    m_ui.Clear();
    m_ui.Answers({true});
    auto check = std::async(std::launch::async, [this] { Run(false); });
    const bool ended = check.wait_for(std::chrono::minutes(2)) == std::future_status::ready;
    if (!ended) {
        NewServer();
    }
    ASSERT_TRUE(ended);
    EXPECT_EQ(Server().Hits("/count.php"), 1);
    // Giving up on the notification must not cancel the update the user agreed to: the updater is
    // still started and the program still ends.
    EXPECT_EQ(m_ui.Opened(), std::vector<std::string>{Updater().string()});
    EXPECT_EQ(m_ui.EndRequests(), 1);
    // Cleared by hand, because the last part of the test expects an empty list of files.
    fs::remove(Program() / "inst.inst");
    fs::remove(Program() / "updating.temp");

    NewServer();
    PublishCatalogue("run01 1.00 (build 31)\r\n");
    BodyPlan slow{"run01 1.00 (build 31)\r\n"};
    slow.delay = std::chrono::milliseconds(900);
    Server().ServeBody("/download/norvane/index.inst", slow);
    m_ui.Clear();
    Run(true);
    ASSERT_EQ(m_ui.Shown().size(), 1U);
    EXPECT_EQ(m_ui.Shown()[0],
              Told(Cp("Žiadne nové verzie programu \"Norvane\" nie su k dispozícii. Vaša verzia je aktuálna."_cp),
                   MessageKind::Information));
    EXPECT_TRUE(FilesLeft().empty());
}

// One kind of wrong answer from the server. The members are functions because a case may publish
// only when its turn comes, after the site has been cleared; publishing while the table is built
// would mix the cases.
struct ServerFault {
    const char* name;
    std::function<void()> publish;
    std::function<ShownMessage()> shown; // what the interactive check shows
};

TEST_F(CheckForUpdatesTest, ServerFaultsEndTheCheckWithTheirReportAndLeaveNoFile) {
    // Returns a function that builds the expected report later. The inner capture is by value,
    // since the outer parameters are gone by the time it is called; the pointers themselves lead
    // to string literals, which last.
    const auto malformed = [](const char* code, const char* file) {
        return [=] {
            return Reported(code, Cp("Chyba po načítaní súboru \""_cp) + file + Cp("\". Prosím operáciu opakujte."_cp));
        };
    };
    const auto fetchFailed = [](const char* file) {
        return [=] {
            return Told(Cp("Nepodarilo sa stiahnuť informácie z internetu (\""_cp) + file +
                            Cp("\"). Operáciu prosím opakujte neskôr."_cp),
                        MessageKind::Information);
        };
    };
    const auto updaterCatalogue = [this] { PublishUpdaterCatalogue("2.00 (build 5)\r\n_2_0\r\n"); };
    // In these cases the code tells where the fault lies: #00001 the catalogue, #00002 the
    // updater's catalogue, #00003 the running version's missing entry, #00004 a version file. A
    // failed fetch has a plain message without a code.
    const ServerFault faults[] = {
        {"missing catalogue", [] {}, fetchFailed("index.inst")},
        {"empty catalogue", [this] { PublishCatalogue("\r\n\r\n\n"); }, malformed("#00001", "index.inst")},
        {"newest version no number", [this] { PublishCatalogue("run01 1.00 (build 31)\r\nver01 1.2.3\r\n"); },
         malformed("#00001", "index.inst")},
        {"missing updater catalogue", [this] { PublishNewer(1); }, fetchFailed("vnindex.inst")},
        {"empty updater catalogue",
         [this] {
             PublishNewer(1);
             PublishUpdaterCatalogue("\r\n");
         },
         malformed("#00002", "vnindex.inst")},
        {"updater catalogue without its name line while the updater is missing",
         [this] {
             PublishNewer(1);
             // The missing second line is needed to name the updater's download, and with no
             // updater installed that download cannot be skipped.
             PublishUpdaterCatalogue("2.00 (build 5)\r\n");
         },
         malformed("#00002", "vnindex.inst")},
        {"running version not listed",
         [=, this] {
             PublishCatalogue("ver01 1.01 (build 1)\r\n");
             // Published so that a missing updater catalogue cannot be the fault that is reported
             // first.
             updaterCatalogue();
         },
         [this] {
             return Reported("#00003",
                             Cp("Nepodarilo sa vyhľadať informácie o vašej verzii programu. Update nemôže pokračovať. "
                                "Vašu verziu nám oznámte cez e-mail (\""_cp) +
                                 m_services.maker.supportEmail + Cp("\"). Vaša verzia je \"[v 1.00 (build 31)]\"."_cp));
         }},
        {"running version listed last under a higher number",
         [=, this] {
             // "1.00 (build 31)" is also the tail of "11.00 (build 31)". The line can pass for the
             // running version's entry while its number is higher, and that contradiction is
             // reported as a malformed catalogue.
             PublishCatalogue("ver01 11.00 (build 31)\r\n");
             updaterCatalogue();
         },
         malformed("#00001", "index.inst")},
        {"missing version file",
         [=, this] {
             PublishCatalogue("run01 1.00 (build 31)\r\nver01 1.01 (build 1)\r\n");
             updaterCatalogue();
         },
         [] {
             return Told(Cp("Nepodarilo sa stiahnuť súbor s informáciami pre niektorú verziu (ver01.inst)."_cp),
                         MessageKind::Error);
         }},
        {"version file of four lines",
         [=, this] {
             PublishNewer(1);
             // Replaces the complete file that PublishNewer wrote, so it has to come second. The
             // line for the installer is missing.
             PublishVersion("ver01", "x\r\nh\r\nd\r\nn\r\n");
             updaterCatalogue();
         },
         malformed("#00004", "ver01.inst")},
        {"file key with a path",
         [=, this] {
             PublishCatalogue("run01 1.00 (build 31)\r\n../x1 1.01 (build 1)\r\n");
             // The file really is published, so the report must come from checking the key and not
             // from a failed fetch.
             Publish("/download/norvane/../x1.inst", "x\r\nh\r\nd\r\nn\r\ni\r\n");
             updaterCatalogue();
         },
         malformed("#00001", "index.inst")},
    };
    for (const auto& fault : faults) {
        SCOPED_TRACE(fault.name);
        // Removes all that the fault before published; a leftover catalogue would hide a case that
        // expects a missing one.
        fs::remove_all(m_root / "site");
        fault.publish();
        for (const bool interactive : {true, false}) {
            m_ui.Clear();
            Run(interactive);
            // The quiet check meets the same faults but shows none of them.
            ASSERT_EQ(m_ui.Shown().size(), interactive ? 1U : 0U);
            if (interactive) {
                EXPECT_EQ(m_ui.Shown()[0], fault.shown());
            }
            EXPECT_TRUE(FilesLeft().empty());
            // The key "../x1" used as a file name would write outside the program's folder, and
            // this is where the file would appear.
            EXPECT_FALSE(fs::exists(m_root / "x1.inst"));
            EXPECT_FALSE(UpdateBusy);
        }
    }
}

// Starts a second check from inside the first one's download, as a user can do by pressing the
// button while the progress panel is up.
TEST_F(CheckForUpdatesTest, ASecondCheckDuringTheUpdaterDownloadReturnsAtOnce) {
    PublishNewer(1);
    PublishUpdaterCatalogue("2.00 (build 5)\r\n_2_0\r\n");
    BodyPlan plan;
    plan.body = ReadFileBytes(Fixture("authenticode/signed.exe"));
    // Small delayed pieces keep the download going long enough for the callback to run in the
    // middle of it.
    plan.chunkSize = 512;
    plan.delay = std::chrono::milliseconds(20);
    Server().ServeBody("/download/velnorupd/VelnorUPD_2_0.exe", plan);

    bool secondRun = false;
    bool busyMeanwhile = false;
    std::size_t boxesMeanwhile = 0;
    m_ui.DuringDownload([&] {
        // The callback can come many times during one download; only its first call starts a
        // check. The flag is set before Run, so a nested call cannot start another.
        if (secondRun) {
            return;
        }
        secondRun = true;
        busyMeanwhile = UpdateBusy;
        boxesMeanwhile = m_ui.Shown().size();
        Run(true);
        // Boxes shown by the second check alone: the offer of the first was already counted before
        // Run.
        boxesMeanwhile = m_ui.Shown().size() - boxesMeanwhile;
    });
    m_ui.Answers({true, true, true});
    Run(true);
    EXPECT_TRUE(secondRun);
    EXPECT_TRUE(busyMeanwhile);
    EXPECT_EQ(boxesMeanwhile, 0U);
    // A single request for the catalogue shows that the second check returned before its first
    // fetch.
    EXPECT_EQ(Server().Hits("/download/norvane/index.inst"), 1);
    EXPECT_EQ(m_ui.EndRequests(), 1);
}

#if !defined(_WIN32) // a held updater cannot be swapped there (HeldFileTest)
// Swaps the updater between its verification and its start. The first case puts a different file
// under the same name; the second keeps the file and changes its contents, so comparing the file's
// identity alone would miss it.
TEST_F(CheckForUpdatesTest, OnlyTheUpdaterThatWasVerifiedIsStarted) {
    const struct {
        const char* name;
        std::function<void(const fs::path& updater)> swap;
    } cases[] = {
        {"another file renamed over it",
         [](const fs::path& updater) {
             // Copied into the same folder first, so that the rename replaces the updater in one
             // step.
             fs::copy_file(Fixture("authenticode/unsigned.exe"), updater.parent_path() / "swap.exe");
             fs::rename(updater.parent_path() / "swap.exe", updater);
         }},
        {"rewritten in place",
         [](const fs::path& updater) { WriteFileBytes(updater, ReadFileBytes(Fixture("authenticode/unsigned.exe"))); }},
    };
    PublishNewer(1);
    PublishUpdaterCatalogue("2.00 (build 5)\r\n_2_0\r\n");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::create_directories(Updater().parent_path());
        // The check before deleted the rejected updater, so each case installs a good one again.
        fs::copy_file(Fixture("authenticode/signed.exe"), Updater(), fs::copy_options::overwrite_existing);
        int swaps = 0;
        m_services.beforeUpdaterStart = [&](const fs::path& updater) {
            ++swaps;
            c.swap(updater);
        };
        m_ui.Clear();
        m_ui.Answers({true});
        Run(false);
        // Proves that the swap took place; without it the test could pass because the check
        // stopped earlier for some other reason.
        EXPECT_EQ(swaps, 1);
        EXPECT_TRUE(m_ui.Opened().empty());
        EXPECT_EQ(m_ui.EndRequests(), 0);
        EXPECT_EQ(m_ui.LastText(), UpdaterNotVerifiedText(m_services.maker.supportEmail));
        EXPECT_TRUE(FilesLeft().empty()); // no hand-over file either
        // The file that failed the second look is removed, not left for a later start.
        EXPECT_FALSE(fs::exists(Updater()));
    }
}
#endif

#if !defined(_WIN32) // the owner rule; on Windows the held handle stands in for it (HeldFileTest)
// The updater is authentic here; what stops it is the place where it lies.
TEST_F(CheckForUpdatesTest, AnUpdaterThatOthersCanReplaceIsNotStarted) {
    MoveProgram(m_root / "Stiahnuté" / "Norvane", "norvane-run.exe");
    // The open folder is the parent of the program's folder. Whoever can write there can rename
    // the program's folder and put another in its place, so the permissions of the whole path
    // count and not only those of the last folder.
    fs::permissions(m_root / "Stiahnuté", fs::perms(0777));
    PublishNewer(1);
    PublishUpdaterCatalogue("2.00 (build 5)\r\n_2_0\r\n");
    fs::create_directories(Updater().parent_path());
    fs::copy_file(Fixture("authenticode/signed.exe"), Updater());
    m_ui.Answers({true});
    Run(false);
    const std::string message = m_ui.LastText();
    EXPECT_EQ(m_ui.Shown().back(), Told(UpdaterUnprotectedText(m_root / "Stiahnuté"), MessageKind::Warning));
    // In Windows-1250 the last letter is the single byte E9; UTF-8 would have the two bytes C3 A9.
    EXPECT_NE(message.find("Stiahnut\xE9\""), std::string::npos); // the folder, readable in Windows-1250
    EXPECT_TRUE(m_ui.Opened().empty());
    EXPECT_EQ(m_ui.EndRequests(), 0);
    EXPECT_TRUE(FilesLeft().empty());
}
#endif

TEST_F(CheckForUpdatesTest, AnExecutableNameThatTheHandOverFileCannotHoldStopsTheHandOver) {
    const struct {
        const char* name;
        const char* shown; // the name as the message shows it
    } cases[] = {
        {"Norvane-ø.exe", "Norvane-?.exe"}, // no "ø" in Windows-1250
#if !defined(_WIN32)
        {"Nor\nvane\r\nevil.exe", "Nor?vane??evil.exe"}, // no Windows file name holds a line break
        {"Nor\rvane.exe", "Nor?vane.exe"},               // nor a carriage return alone
#endif
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path name(std::u8string(reinterpret_cast<const char8_t*>(c.name)));
        MoveProgram(Program(), name);
        NewServer();
        PublishNewer(1);
        PublishUpdaterCatalogue("2.00 (build 5)\r\n_2_0\r\n");
        m_ui.Clear();
        m_ui.Answers({true});
        Run(false);
        ASSERT_EQ(m_ui.Shown().size(), 2U);
        EXPECT_EQ(m_ui.Shown()[1], Told(ExeNameNotWritableText(name), MessageKind::Warning));
        EXPECT_NE(m_ui.Shown()[1].text.find(std::string("(\"") + c.shown + "\")"), std::string::npos)
            << m_ui.Shown()[1].text;
        EXPECT_EQ(Server().Hits("/count.php"), 0);
        EXPECT_EQ(Server().Hits("/download/velnorupd/VelnorUPD_2_0.exe"), 0);
        EXPECT_TRUE(m_ui.Opened().empty());
        EXPECT_EQ(m_ui.EndRequests(), 0);
        EXPECT_TRUE(FilesLeft().empty());
    }
}

TEST_F(CheckForUpdatesTest, UnusualFileKeysAreFetchedUnderTheirOwnNames) {
    // One key holds a dot, the other a blank. The line "nv 12 1.02 (build 1)" must be split into
    // the key "nv 12" and the version "1.02 (build 1)", so cutting at the first blank would be
    // wrong.
    PublishCatalogue("run01 1.00 (build 31)\r\nv1.02 1.01 (build 1)\r\nnv 12 1.02 (build 1)\r\n");
    const std::string versionFile = "x\r\nVersion\r\nd\r\nn\r\nhttp://127.0.0.1:1/setup.exe\r\n";
    PublishVersion("v1.02", versionFile);
    PublishVersion("nv 12", versionFile);
    PublishUpdaterCatalogue("2.00 (build 5)\r\n_2_0\r\n");
    fs::create_directories(Updater().parent_path());
    fs::copy_file(Fixture("authenticode/signed.exe"), Updater());
    std::set<std::string> atTheOffer;
    // Looks at the folder while the offer is on screen, because the fetched files are deleted
    // before Run returns.
    m_ui.OnShow([&](const ShownMessage&) { atTheOffer = FilesLeft(); });
    m_ui.Answers({true});
    Run(false);
    ASSERT_EQ(m_ui.Shown().size(), 1U);
    // Both catalogues are called index.inst on the server. The updater's one is stored as
    // vnindex.inst, so neither overwrites the other.
    EXPECT_EQ(atTheOffer, (std::set<std::string>{"index.inst", "vnindex.inst", "v1.02.inst", "nv 12.inst"}));
    EXPECT_EQ(Server().Hits("/download/norvane/v1.02.inst"), 1);
    EXPECT_EQ(Server().Hits("/download/norvane/nv 12.inst"), 1); // requested as nv%2012.inst
    // The last entry is the newest, so its key goes into the hand-over file with the blank kept.
    EXPECT_EQ(ReadFileBytes(Program() / "inst.inst"),
              "norvane\r\nnorvane-run.exe\r\nNorvane.exe\r\nnorvanenv 12.inst\r\n");
    EXPECT_EQ(m_ui.EndRequests(), 1);
    EXPECT_EQ(FilesLeft(), (std::set<std::string>{"inst.inst", "updating.temp"}));
}

} // namespace
} // namespace norvane::test
