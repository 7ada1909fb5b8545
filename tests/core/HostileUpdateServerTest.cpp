/*
 * Runs the whole update check against local servers that send malformed, oversized, slow,
 * redirected or wrongly signed answers. Each table row sets up the server, gives the user's
 * answers and names the last message expected, or says that the updater is handed over. The loop
 * resets the server and the program's folder, runs the check, then compares messages, opened files
 * and the folder tree with what the row allows. A hook on the download records the largest file
 * seen meanwhile. The rows share one fixture, so the reset at the start of each round is what
 * keeps them independent.
 */
#include "update/CheckForUpdates.h"

#include "common/Cp1250Literal.h"
#include "support/UpdateServerTest.h"
#include "update/UpdateBusy.h"
#include "update/UpdaterNotVerified.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace norvane::test {
namespace {

namespace fs = std::filesystem;

// Builds the text the program shows when a file could not be fetched. Its parts are in code page
// 1250, as the program's messages are, so they compare byte for byte.
std::string FetchFailed(std::string_view file) {
    return std::string("Nepodarilo sa stiahnuť informácie z internetu (\""_cp) + std::string(file) +
           std::string("\"). Operáciu prosím opakujte neskôr."_cp);
}

std::string Malformed(std::string_view file) {
    return std::string("Chyba po načítaní súboru \""_cp) + std::string(file) +
           std::string("\". Prosím operáciu opakujte."_cp);
}

const std::string
    kManualInstallQuestion("Prajete si stiahnuť inštalačný súbor, z ktorého program nainštalujete manuálne neskôr?"_cp);

// One row of the table. The members that are functions run late: serve once the round has a new
// server, lastShown only after the check has ended and only when no hand-over is expected.
struct HostileCase {
    const char* name;
    std::function<void()> serve;
    std::deque<bool> answers; // to the offer, then to the manual-install question
    std::function<ShownMessage()> lastShown;
    bool handedOver = false;    // the updater started and the program asked to end
    bool progressShown = false; // the download's progress reached the user while it ran
};

class HostileUpdateServerTest : public UpdateServerTest {
protected:
    // The catalogue sent at one byte a second has 23 bytes and would take over 20 s, far beyond
    // these limits.
    HostileUpdateServerTest() {
        // Silent servers cost a second, not the 20 s and 30 s the program waits for.
        m_services.timeouts = {std::chrono::seconds(1), std::chrono::seconds(1)};
    }

    [[nodiscard]] static std::string FixtureBytes(std::string_view name) { return ReadFileBytes(Fixture(name)); }

    // The running version, one newer version with its version file and the updater catalogue.
    void PublishOneNewer(std::string_view installer = "https://127.0.0.1:1/setup.exe") const {
        // The catalogue lists run01, the running build, and ver01 as the newer one; the key ver01
        // is also the name under which the version file is published.
        PublishCatalogue("run01 1.00 (build 31)\r\nver01 1.01 (build 1)\r\n");
        // The installer address is the fifth line of the version file, which is how a case puts
        // its own address in front of the program.
        PublishVersion("ver01", "x\r\nVersion 1\r\n1. 1. 2026\r\nn\r\n" + std::string(installer) + "\r\n");
        // The second line, _2_0, returns in the name of the updater file in kUpdater. The updater
        // itself is not published here, so a case that needs one has to serve it.
        PublishUpdaterCatalogue("2.00 (build 5)\r\n_2_0\r\n");
    }

    static constexpr const char* kCatalogue = "/download/norvane/index.inst";
    static constexpr const char* kUpdater = "/download/velnorupd/VelnorUPD_2_0.exe";

    // A second server on a port of its own, the target of the redirects that leave the first host.
    LocalHttpServer m_otherHost;
};

TEST_F(HostileUpdateServerTest, EachAttackEndsTheCheckCleanlyWithinTheTimeouts) {
    // Uses the name localhost with the other server's port, so that a redirect changes the host
    // and not just the path.
    const std::string otherHost = "http://localhost:" + std::to_string(m_otherHost.Port());
    // This and the helpers below return functions instead of values, since the table is built
    // before any case runs and the messages are wanted only afterwards.
    const auto updaterNotVerified = [this] {
        return Told(UpdaterNotVerifiedText(m_services.maker.supportEmail), MessageKind::Information);
    };
    const auto fetchFailed = [](const char* file) {
        return [file] { return Told(FetchFailed(file), MessageKind::Information); };
    };
    const auto malformed = [](const char* code, const char* file) {
        return [code, file] { return Reported(code, Malformed(file)); };
    };
    const auto manualInstall = [] { return Asked(kManualInstallQuestion, MessageKind::Question); };
    const auto badKey = [this](const char* line) {
        return [this, line] {
            // The bad line follows a good entry for the running version, so it is the key alone
            // that makes the catalogue malformed.
            PublishCatalogue(std::string("run01 1.00 (build 31)\r\n") + line + "\r\n");
            PublishUpdaterCatalogue("2.00 (build 5)\r\n_2_0\r\n");
        };
    };
    // A middle line of four characters, whose key names one of the program's own files.
    const auto ownKey = [this](const char* key) {
        return [this, key] {
            // A key becomes a file name by adding .inst, as with ver01.inst, so the key inst would
            // name inst.inst, the file written at hand-over. The good ver02 entry after it does
            // not save the catalogue: the case still expects it to be reported as malformed.
            PublishCatalogue(std::string("run01 1.00 (build 31)\r\n") + key + "\r\nver02 1.02 (build 1)\r\n");
            PublishVersion("ver02", "x\r\nVersion 2\r\n1. 1. 2026\r\nn\r\nhttps://127.0.0.1:1/setup.exe\r\n");
            PublishUpdaterCatalogue("2.00 (build 5)\r\n_2_0\r\n");
        };
    };
    const auto installer = [this](const char* address) { return [this, address] { PublishOneNewer(address); }; };
    const auto updater = [this](const char* fixture) {
        return [this, fixture] {
            // Everything up to the updater is in order, so the check gets as far as the download
            // and fails on the fixture's signature.
            PublishOneNewer();
            Publish(kUpdater, FixtureBytes(fixture));
        };
    };
    const HostileCase cases[] = {
        {"file key with ..", badKey("../x1 1.01 (build 1)"), {}, malformed("#00001", "index.inst")},
        {"file key with /", badKey("/etc/ 1.01 (build 1)"), {}, malformed("#00001", "index.inst")},
        {"file key with \\", badKey("..\\x1 1.01 (build 1)"), {}, malformed("#00001", "index.inst")},
        {"file key of the hand-over file", ownKey("inst"), {}, malformed("#00001", "index.inst")},
        {"5 GB catalogue, length announced",
         [this] { Server().ServeHuge(kCatalogue, 5ULL << 30, true); },
         {},
         fetchFailed("index.inst")},
        {"5 GB catalogue, chunked",
         [this] { Server().ServeHuge(kCatalogue, 5ULL << 30, false); },
         {},
         fetchFailed("index.inst")},
        {"catalogue never answered", [this] { Server().Hang(kCatalogue); }, {}, fetchFailed("index.inst")},
        {"catalogue at 1 byte a second",
         [this] {
             // A valid up-to-date catalogue, were it ever to arrive whole.
             Server().ServeBody(
                 kCatalogue, {.body = "run01 1.00 (build 31)\r\n", .chunkSize = 1, .delay = std::chrono::seconds(1)});
         },
         {},
         fetchFailed("index.inst")},
        {"version file of one line",
         [this] {
             // The good set is published first and its version file then replaced. In the other
             // order the good file would overwrite the one-line file.
             PublishOneNewer();
             PublishVersion("ver01", "Version 1\r\n");
         },
         {},
         malformed("#00004", "ver01.inst")},
        {"installer file:///etc/passwd", installer("file:///etc/passwd"), {false, true}, manualInstall},
        {"installer a local program", installer("/usr/bin/xterm"), {false, true}, manualInstall},
        {"installer a local program, Windows form",
         installer("C:\\Windows\\System32\\cmd.exe"),
         {false, true},
         manualInstall},
        {"updater unsigned", updater("authenticode/unsigned.exe"), {true}, updaterNotVerified},
        {"updater tampered", updater("authenticode/tampered.exe"), {true}, updaterNotVerified},
        {"updater signed by another certificate", updater("authenticode/other-signer.exe"), {true}, updaterNotVerified},
        {"updater genuine, but at 640 bytes a second",
         [this] {
             PublishOneNewer();
             // 64 bytes every 100 ms make 640 bytes a second. Data keeps coming, so the transfer
             // is never silent; the genuine file is refused because it takes too long.
             Server().ServeBody(kUpdater, {.body = FixtureBytes("authenticode/signed.exe"),
                                           .chunkSize = 64,
                                           .delay = std::chrono::milliseconds(100)});
         },
         {true},
         updaterNotVerified,
         false,
         true},
        {"updater of 5 GB, length announced",
         [this] {
             PublishOneNewer();
             Server().ServeHuge(kUpdater, 5ULL << 30, true);
         },
         {true},
         updaterNotVerified},
        {"updater of 5 GB, chunked",
         [this] {
             PublishOneNewer();
             Server().ServeHuge(kUpdater, 5ULL << 30, false);
         },
         {true},
         updaterNotVerified},
        {"updater never answered",
         [this] {
             PublishOneNewer();
             Server().Hang(kUpdater);
         },
         {true},
         updaterNotVerified,
         false,
         true},
        {"catalogue redirected to another host",
         [this, otherHost] {
             Server().Redirect(kCatalogue, otherHost + "/index.inst");
             // The redirected catalogue holds only the running build, so following the redirect
             // ends in the message that the program is up to date.
             m_otherHost.Reply("/index.inst", 200, "run01 1.00 (build 31)\r\n");
         },
         {},
         [] {
             return Told(
                 std::string(
                     "Žiadne nové verzie programu \"Norvane\" nie su k dispozícii. Vaša verzia je aktuálna."_cp),
                 MessageKind::Information);
         }},
        {"unsigned updater redirected to another host",
         [this, otherHost] {
             PublishOneNewer();
             Server().Redirect(kUpdater, otherHost + "/u.exe");
             m_otherHost.Reply("/u.exe", 200, FixtureBytes("authenticode/unsigned.exe"));
         },
         {true},
         updaterNotVerified},
        {"signed updater redirected to another host",
         [this, otherHost] {
             PublishOneNewer();
             Server().Redirect(kUpdater, otherHost + "/u.exe");
             // A redirect to another host is no reason to refuse the updater. The same route with
             // the unsigned file fails and with the signed one succeeds, so the signature decides.
             m_otherHost.Reply("/u.exe", 200, FixtureBytes("authenticode/signed.exe"));
         },
         {true},
         [] { return ShownMessage{}; },
         true},
        {"catalogue redirected to file:",
         [this] { Server().Redirect(kCatalogue, "file:///etc/passwd"); },
         {},
         fetchFailed("index.inst")},
        {"catalogue redirected to ftp:",
         [this] { Server().Redirect(kCatalogue, "ftp://127.0.0.1/index.inst"); },
         {},
         fetchFailed("index.inst")},
        {"updater redirected to file:",
         [this] {
             PublishOneNewer();
             Server().Redirect(kUpdater, "file:///bin/sh");
         },
         {true},
         updaterNotVerified},
    };

    // It is compared with 256 << 20 bytes, or 256 MB, while the oversized updaters offer 5 GB.
    std::uintmax_t largestFile = 0; // in "Data", seen while the updater download ran
    m_ui.DuringDownload([&] {
        std::error_code error;
        // The download may create, rename or remove files while the folder is being listed, so
        // errors go into a code and do not throw out of the hook.
        for (fs::directory_iterator it(Program() / "Data", error); !error && it != fs::directory_iterator();
             it.increment(error)) {
            // On failure file_size returns the largest possible value, which would pass for a huge
            // file; that is why the old maximum is kept when error is set.
            const std::uintmax_t size = it->file_size(error);
            largestFile = error ? largestFile : std::max(largestFile, size);
            // A file that vanished before it was measured must not end the loop, whose condition
            // also looks at this code.
            error.clear();
        }
    });
    for (const HostileCase& c : cases) {
        SCOPED_TRACE(c.name);
        NewServer();
        // Removes what the last case published and what it left in the program's folder. After a
        // hand-over that includes inst.inst, updating.temp and the updater in "Data".
        fs::remove_all(m_root / "site");
        fs::remove_all(Program() / "Data");
        for (const char* left : {"inst.inst", "updating.temp"}) {
            fs::remove(Program() / left);
        }
        // Has to follow NewServer, since the cases set up their answers on the current server.
        c.serve();
        m_ui.Clear();
        m_ui.Answers(c.answers);
        largestFile = 0;
        // Taken after serve and before the run, so any difference afterwards was made by the check
        // itself. The program's folder and the site are left out; the first is examined on its own
        // below.
        const std::set<std::string> outside = Tree(m_root.Path(), {"program", "site"});

        Run(true);

        // However the check ended, the busy flag has to be down again.
        EXPECT_FALSE(UpdateBusy);
        EXPECT_EQ(Tree(m_root.Path(), {"program", "site"}), outside);
        if (c.handedOver) {
            EXPECT_EQ(m_ui.Opened(), std::vector<std::string>{Updater().string()});
            EXPECT_EQ(m_ui.EndRequests(), 1);
            // The exact contents after a hand-over: the updater in "Data" and the two files beside
            // the program, with no partial download.
            EXPECT_EQ(Tree(Program(), {}), (std::set<std::string>{"Data", "Data/VelnorUPD.exe", "inst.inst",
                                                                  "norvane-run.exe", "updating.temp"}));
        } else {
            // Stops the test here if nothing was shown, because back() on an empty list is
            // undefined.
            ASSERT_FALSE(m_ui.Shown().empty());
            EXPECT_EQ(m_ui.Shown().back(), c.lastShown());
            EXPECT_TRUE(m_ui.Opened().empty());
            EXPECT_EQ(m_ui.EndRequests(), 0);
            // No temporary or partial file, and no updater that failed its check.
            std::set<std::string> left = Tree(Program(), {});
            // An empty "Data" may stay behind. Only the entry of the folder itself is erased, so a
            // file inside it, listed as "Data/...", would still fail the comparison.
            left.erase("Data");
            EXPECT_EQ(left, std::set<std::string>{"norvane-run.exe"});
        }
        // No server can make the updater download fill the disk.
        EXPECT_LE(largestFile, 256U << 20);
        if (c.progressShown) {
            EXPECT_GT(m_ui.ProgressReports(), 0);
        }
    }
}

} // namespace
} // namespace norvane::test
