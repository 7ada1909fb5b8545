/*
 * Runs the command-line wake program as a child process in a test network and checks its exit
 * status, its two output streams and the datagrams or raw frames that really arrive. The fixture
 * writes a store into a temporary folder, starts the program through one helper that an
 * environment variable can redirect, and then reads what a receiver on port 9 has collected. That
 * receiver is shared by the runs of a test, so the packets of one run must be collected before the
 * next one starts. For store edits, a scripted main window makes the same edit and the two files
 * must match byte for byte. For neighbour lookups and raw Ethernet, a packet socket plays the
 * machine at the other end of the veth pair.
 */
#include "common/DataFile.h"
#include "common/MessageBoxFlags.h"
#include "forms/MainForm.h"
#include "support/ExpectedMagicPacket.h"
#include "support/OddFile.h"
#include "support/OfflineUpdateServices.h"
#include "support/ProcessRun.h"
#include "support/ProgramFolder.h"
#include "support/ScriptedViews.h"
#include "support/TempDir.h"
#include "support/TestNamespace.h"
#include "support/UdpReceiver.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <linux/if_packet.h>
#include <net/ethernet.h>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <future>
#include <optional>
#include <sstream>
#include <thread>

using namespace norvane;
using namespace std::chrono_literals;

namespace {

// Dashes, colons and bare digits cover the three spellings of a MAC, and each constant has bytes
// of its own, so a received packet shows which target it was meant for.
constexpr const char* kMacA = "0A-0A-0A-0A-0A-01";
constexpr const char* kMacB = "0B:0B:0B:0B:0B:02";
constexpr const char* kMacC = "0C0C0C0C0C03";
constexpr const char* kMacD = "0D-0D-0D-0D-0D-04";

// Builds one store entry. A null `checked` leaves the line out altogether, which is a case of its
// own beside "0" and "1". The name is written as given, so letters outside ASCII must already be
// Windows-1250 bytes, such as \x9A for š.
std::string Section(const std::string& name, const char* checked, const std::string& mac,
                    const std::string& broadcast) {
    std::string text = "[" + name + "]\r\n";
    if (checked != nullptr) {
        text += std::string("checked=") + checked + "\r\n";
    }
    return text + "mac=" + mac + "\r\nbroadcast=" + broadcast + "\r\n\r\n";
}

// What each of the MACs above must arrive as.
constexpr std::array<std::uint8_t, 6> kBytesA = {0x0A, 0x0A, 0x0A, 0x0A, 0x0A, 0x01};
constexpr std::array<std::uint8_t, 6> kBytesB = {0x0B, 0x0B, 0x0B, 0x0B, 0x0B, 0x02};
constexpr std::array<std::uint8_t, 6> kBytesC = {0x0C, 0x0C, 0x0C, 0x0C, 0x0C, 0x03};
constexpr std::array<std::uint8_t, 6> kBytesD = {0x0D, 0x0D, 0x0D, 0x0D, 0x0D, 0x04};

// A port on 127.0.0.1 that nothing in the test namespace listens on until a test opens it.
constexpr std::uint16_t kWaitPort = 22022;

// Accepts TCP connections on 127.0.0.1:kWaitPort while it lives (the backlog answers; no accept needed).
class Listener final {
public:
    Listener() {
        m_fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // Allows the bind even while closed connections of an earlier test still linger on the
        // port.
        const int on = 1;
        (void)setsockopt(m_fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(kWaitPort);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // The constructor reports no failure by itself: a failed socket call leaves -1, bind then
        // fails too, and the result shows only in Listening, which a test has to check.
        m_listening =
            bind(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 && listen(m_fd, 8) == 0;
    }
    ~Listener() { close(m_fd); }
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;
    [[nodiscard]] bool Listening() const { return m_listening; }

private:
    int m_fd = -1;
    bool m_listening = false;
};

// The real norvane-wake against a store in a temporary folder, with a receiver on port 9.
class NorvaneWakeTest : public test::InTestNamespace {
protected:
    void SetUp() override {
        InTestNamespace::SetUp();
        // A fatal assertion in the base's SetUp only leaves that function, so the failure is asked
        // for here. A socket stays in the network namespace where it was opened, which is why the
        // receiver is an optional filled after the base's set-up and not built with the fixture.
        if (!HasFatalFailure()) {
            m_receiver.emplace(9);
        }
    }

    void WriteStore(const std::string& bytes) { test::WriteFileBytes(Store(), bytes); }
    // Gives the path only; the file exists once WriteStore or the program has written it.
    [[nodiscard]] std::string Store() const { return (m_dir / "items.vns").string(); }

    // NORVANE_WAKE_RUNNER, when set, runs another build of the program: "RUNNER PROGRAM ARGS..." (the
    // Windows one under tests/harness/wine-run.sh PREFIX), and the tests of what only Linux does are skipped.
    static test::ProcessResult Wake(std::vector<std::string> args) {
        std::vector<std::string> command = Command();
        // The first word is what gets started, and the remaining words go ahead of the arguments.
        // The runner "run.sh PREFIX prog" with "--list" starts run.sh with PREFIX, prog and
        // --list; without a runner there is one word and nothing is put in front.
        args.insert(args.begin(), command.begin() + 1, command.end());
        return test::RunProcess(command.front(), args);
    }
    // The same, with standard input read from `input`.
    static test::ProcessResult WakeReading(const std::string& input, std::vector<std::string> args) {
        std::vector<std::string> command = Command();
        // Here the whole command is inserted, its first word included, because the shell and not
        // RunProcess starts it.
        args.insert(args.begin(), command.begin(), command.end());
        // After -c and the script, "sh" becomes $0 and the input path $1; the shift leaves just
        // the command in "$@". Because of exec the program takes the place of the shell, so the
        // exit status seen is the program's own.
        args.insert(args.begin(), {"-c", "f=$1; shift; exec \"$@\" <\"$f\"", "sh", input});
        return test::RunProcess("/bin/sh", args);
    }
    static std::vector<std::string> Command() {
        const char* runner = std::getenv("NORVANE_WAKE_RUNNER");
        // Set but empty counts as not set, as it does in UnderAnotherSystem; the two tests have to
        // stay alike, or the expectations would be for the wrong system.
        if (runner == nullptr || *runner == '\0') {
            return {NORVANE_WAKE_EXE};
        }
        std::vector<std::string> command;
        std::istringstream words(runner);
        // Splits at white space with no quoting, so no path in the variable may contain a blank.
        for (std::string word; words >> word;) {
            command.push_back(word);
        }
        return command;
    }
    [[nodiscard]] static bool UnderAnotherSystem() {
        const char* runner = std::getenv("NORVANE_WAKE_RUNNER");
        return runner != nullptr && *runner != '\0';
    }

    // Exactly `count` datagrams, and no more within a short while after them.
    std::vector<test::Datagram> Received(std::size_t count) {
        // Datagrams beyond `count` are appended rather than dropped, so the caller's size check
        // fails on them. When none are expected there is no arrival to measure from, hence the
        // longer quiet time of 300 ms.
        auto received = m_receiver->WaitFor(count);
        const auto extra = m_receiver->Drain(count == 0 ? 300ms : 100ms);
        received.insert(received.end(), extra.begin(), extra.end());
        return received;
    }

    test::TempDir m_dir;
    std::optional<test::UdpReceiver> m_receiver;
};

} // namespace

TEST_F(NorvaneWakeTest, WakesNamedTargetsInTheOrderGivenWithNamesComparedWithoutCase) {
    // The file order is Alpha, Beta, Gamma and the command asks for the reverse. Beta is not
    // ticked, which does not matter for a target asked for by name, and Gamma's missing
    // destination becomes 255.255.255.255.
    WriteStore(Section("Alpha", "1", kMacA, "127.0.0.1") + Section("Beta \x9A", "0", kMacB, "10.99.0.255") +
               Section("Gamma", "1", kMacC, ""));
    // The argument is UTF-8 with a capital Š while the store holds the single byte \x9A, so the
    // match needs both a conversion and a case comparison beyond ASCII. The reports repeat the
    // names as typed, not as stored.
    const auto run = Wake({"--store", Store(), "gamma", "BETA Š", "alpha"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, "gamma: sent to 255.255.255.255 port 9 (MAC 0C:0C:0C:0C:0C:03)\n"
                       "BETA Š: sent to 10.99.0.255 port 9 (MAC 0B:0B:0B:0B:0B:02)\n"
                       "alpha: sent to 127.0.0.1 port 9 (MAC 0A:0A:0A:0A:0A:01)\n");
    const auto received = Received(3);
    ASSERT_EQ(received.size(), 3u);
    EXPECT_EQ(received[0].bytes, test::ExpectedMagicPacket(kBytesC));
    EXPECT_EQ(received[1].bytes, test::ExpectedMagicPacket(kBytesB));
    EXPECT_EQ(received[2].bytes, test::ExpectedMagicPacket(kBytesA));
}

TEST_F(NorvaneWakeTest, TickedWakesEveryTickedTargetInFileOrder) {
    // "1", "0x1" and a missing line all count as ticked and only "0" does not, so the packets of
    // A, C and D are expected and B's is absent.
    WriteStore(Section("A", "1", kMacA, "127.0.0.1") + Section("B", "0", kMacB, "127.0.0.1") +
               Section("C", "0x1", kMacC, "10.99.0.255") + Section("D", nullptr, kMacD, ""));
    const auto run = Wake({"--ticked", "--store", Store()});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const auto received = Received(3);
    ASSERT_EQ(received.size(), 3u);
    EXPECT_EQ(received[0].bytes, test::ExpectedMagicPacket(kBytesA));
    EXPECT_EQ(received[1].bytes, test::ExpectedMagicPacket(kBytesC));
    EXPECT_EQ(received[2].bytes, test::ExpectedMagicPacket(kBytesD));
}

TEST_F(NorvaneWakeTest, MacSendsOnePacketWithoutAStore) {
    const struct {
        std::vector<std::string> args;
        const char* source;
    } cases[] = {
        {{"--mac", kMacA, "--to", "::1"}, "::1"},
        {{"--mac=" + std::string(kMacB), "--to=localhost"}, "127.0.0.1"},
        {{"--mac", kMacC}, "10.99.0.1"}, // 255.255.255.255
    };
    for (const auto& c : cases) {
        const auto run = Wake(c.args);
        EXPECT_EQ(run.exitCode, 0) << c.args[0] << ": " << run.err;
        const auto received = Received(1);
        ASSERT_EQ(received.size(), 1u) << c.args[0];
        EXPECT_EQ(received[0].sourceAddress, c.source);
        // Port 9 is the destination only; the sending end must use another port.
        EXPECT_NE(received[0].sourcePort, 9);
    }
}

TEST_F(NorvaneWakeTest, ReportsEveryTargetThatCannotBeWokenAndWakesTheRest) {
    // Four entries fail, each for a different reason: a MAC too short, no MAC, a name that does
    // not resolve and an address without a route. The good one stands last, so it is woken only if
    // the earlier failures do not stop the run.
    WriteStore(Section("Short", "1", "0A1B", "127.0.0.1") + Section("Empty", "1", "", "127.0.0.1") +
               Section("Nowhere", "1", kMacB, "no-such-host.invalid") + Section("Unroutable", "1", kMacC, "192.0.2.1") +
               Section("Good", "1", kMacA, "127.0.0.1"));
    const std::vector<std::string> reports = {
        "norvane-wake: Short: unusable MAC \"0A1B\": 4 characters left after removing \"-\" and \":\", 12 needed\n",
        "norvane-wake: Empty: unusable MAC: the MAC text is empty\n",
        "norvane-wake: Nowhere: destination \"no-such-host.invalid\" does not resolve: ",
        "norvane-wake: Unroutable: the system refused the packet to 192.0.2.1 port 9: Network is unreachable\n",
    };
    // The same failures must be reported whether the targets are named or chosen by their ticks.
    // Only the named form can also ask for an entry that the store does not have.
    const struct {
        std::vector<std::string> args;
        std::string notInStore;
    } cases[] = {
        {{"--store", Store(), "Short", "Empty", "Missing", "Nowhere", "Unroutable", "Good"},
         "norvane-wake: Missing: not in the store " + Store() + "\n"},
        {{"--store", Store(), "--ticked"}, ""},
    };
    for (const auto& c : cases) {
        const auto run = Wake(c.args);
        // One failed target is enough for status 1, although the packet for Good does go out.
        EXPECT_EQ(run.exitCode, 1) << c.args.back();
        for (const std::string& report : reports) {
            EXPECT_NE(run.err.find(report), std::string::npos) << report << "\nnot in:\n" << run.err;
        }
        // The word must appear exactly in the case that asked for it by name.
        EXPECT_EQ(run.err.find("Missing") != std::string::npos, !c.notInStore.empty()) << run.err;
        EXPECT_NE(run.err.find(c.notInStore), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "Good: sent to 127.0.0.1 port 9 (MAC 0A:0A:0A:0A:0A:01)\n");
        const auto received = Received(1);
        ASSERT_EQ(received.size(), 1u);
        EXPECT_EQ(received[0].bytes, test::ExpectedMagicPacket(kBytesA));
    }
}

// Whatever stands under the store's name, norvane-wake ends at once with status 3, the file and the reason.
TEST_F(NorvaneWakeTest, UnreadableStoreIsReportedWithTheFileAndTheReason) {
    // A plain read would not end on /dev/zero, and opening a pipe that has no writer would block,
    // so these cases also show that the kind of file is looked at before its content is read. The
    // reasons are expected in Slovak.
    const struct {
        std::string store;
        std::optional<test::OddFile> odd; // made at `store`; none: a name the system already has
        const char* reason;               // UTF-8, as the terminal gets it
    } cases[] = {
        {"/dev/zero", std::nullopt, "nie je to obyčajný súbor"},
        {(m_dir / "pipe").string(), test::OddFile::Pipe, "nie je to obyčajný súbor"},
        {(m_dir / "folder").string(), test::OddFile::Folder, "je to priečinok"},
        {(m_dir / "sparse").string(), test::OddFile::Sparse, "súbor je väčší ako 64 MiB"},
    };
    for (const auto& c : cases) {
        if (c.odd) {
            // The size limit is the program's own constant, so the file made here follows it if
            // the limit changes; the 64 MiB in the expected text would then have to be changed by
            // hand.
            test::MakeOddFile(*c.odd, c.store, kLargestTargetStoreBytes);
        }
        // The three modes reach the store by ticks, by listing and by a name, and each has to stop
        // at the same error with nothing on standard output.
        for (const char* mode : {"--ticked", "--list", "Alpha"}) {
            const auto run = Wake({"--store", c.store, mode});
            EXPECT_EQ(run.exitCode, 3) << c.store << " " << mode << ": " << run.err;
            EXPECT_NE(run.err.find(c.store), std::string::npos) << run.err;
            EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
            EXPECT_EQ(run.out, "");
        }
    }
    EXPECT_TRUE(Received(0).empty());
}

TEST_F(NorvaneWakeTest, ListsTargetsAsColumnsOrJsonWithControlCharactersDefused) {
    // The third name contains a closing bracket, an escape character and a bell. It is expected
    // back whole, so the section header must not be taken to end at its first bracket.
    WriteStore(Section("Beta \x9A", "0", kMacB, "") + Section("Alpha", "1", kMacA, "192.168.1.255") +
               Section("Evil\x1B]0;x\x07\"", "1", "\\", "::1"));
    const auto columns = Wake({"--list", "--store", Store()});
    EXPECT_EQ(columns.exitCode, 0) << columns.err;
    // Columns are as wide as their longest entry plus two blanks: the longest name has 11
    // characters, so the MAC starts after 13. The width counts characters and not bytes, otherwise
    // the two-byte š would shift its row. Control characters are shown as question marks.
    EXPECT_EQ(columns.out, "NAME         MAC                BROADCAST      TICKED\n"
                           "Beta š       0B:0B:0B:0B:0B:02                 no\n"
                           "Alpha        0A-0A-0A-0A-0A-01  192.168.1.255  yes\n"
                           "Evil?]0;x?\"  \\                  ::1            yes\n");
    const auto json = Wake({"--list", "--json", "--store", Store()});
    EXPECT_EQ(json.exitCode, 0) << json.err;
    EXPECT_EQ(
        json.out,
        "[\n"
        "  {\"name\": \"Beta š\", \"mac\": \"0B:0B:0B:0B:0B:02\", \"broadcast\": \"\", \"ticked\": false},\n"
        "  {\"name\": \"Alpha\", \"mac\": \"0A-0A-0A-0A-0A-01\", \"broadcast\": \"192.168.1.255\", \"ticked\": true},\n"
        "  {\"name\": \"Evil\\u001b]0;x\\u0007\\\"\", \"mac\": \"\\\\\", \"broadcast\": \"::1\", \"ticked\": true}\n"
        "]\n");
    // With no entries the array is expected on one line, without the line break that otherwise
    // follows the opening bracket.
    WriteStore("");
    EXPECT_EQ(Wake({"--list", "--json", "--store", Store()}).out, "[]\n");
}

TEST_F(NorvaneWakeTest, DryRunSaysWhatWouldBeSentAndSendsNothing) {
    WriteStore(Section("A", "1", kMacA, "127.0.0.1") + Section("B", "1", "0A1B", ""));
    const auto ticked = Wake({"--dry-run", "--ticked", "--store", Store()});
    // A dry run judges targets as a real run does, so the unusable MAC of B still leads to status
    // 1.
    EXPECT_EQ(ticked.exitCode, 1);
    EXPECT_EQ(ticked.out, "A: would send to 127.0.0.1 port 9 (MAC 0A:0A:0A:0A:0A:01)\n");
    EXPECT_NE(ticked.err.find("B: unusable MAC"), std::string::npos) << ticked.err;
    const auto mac = Wake({"--dry-run", "--mac", kMacD, "--to", "localhost"});
    EXPECT_EQ(mac.exitCode, 0) << mac.err;
    // A dry run repeats the name localhost, whereas a real send reports the numeric address it
    // went to.
    EXPECT_EQ(mac.out, std::string(kMacD) + ": would send to localhost port 9 (MAC 0D:0D:0D:0D:0D:04)\n");
    EXPECT_TRUE(Received(0).empty());
}

TEST_F(NorvaneWakeTest, AWrongCommandLineEndsWithStatus2AndAHint) {
    // What the parser refuses is tested in process (WakeArgumentsTest); here, what the program does with it.
    const auto run = Wake({"--ticked", "--list"});
    // Status 2 stands for the command line, as against 1 for a target or an edit that failed and 3
    // for a file that cannot be read.
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err, "norvane-wake: target names, --ticked, --list, --mac, --host and --file exclude one another\n"
                       "Try 'norvane-wake --help'.\n");
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(Received(0).empty());
}

TEST_F(NorvaneWakeTest, HelpAndVersion) {
    const auto help = Wake({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    // Searching backwards from position 0 can match only at the very start, so this is a test for
    // the prefix.
    EXPECT_EQ(help.out.rfind("Usage: norvane-wake", 0), 0u) << help.out;
    // Each system's own names for an interface and for the per-user folder.
    const std::vector<std::string> named =
        UnderAnotherSystem()
            ? std::vector<std::string>{"network adapter only, named as Windows\n", "%LOCALAPPDATA%\\Norvane\\Data",
                                       "Linux only: Windows sends no raw frames.", "Store: Data\\items.vns beside"}
            : std::vector<std::string>{"(SO_BINDTODEVICE)", "$XDG_DATA_HOME/Norvane/Data", "CAP_NET_RAW",
                                       "Store: Data/items.vns beside"};
    // The help is checked in both directions: the terms of the system under test must be there,
    // and those of the other system must not. On Linux this means that the word "Windows" may not
    // occur in the help at all.
    for (const std::string& text : named) {
        EXPECT_NE(help.out.find(text), std::string::npos) << text << "\nnot in:\n" << help.out;
    }
    for (const char* other : {UnderAnotherSystem() ? "SO_BINDTODEVICE" : "LOCALAPPDATA",
                              UnderAnotherSystem() ? "XDG_DATA_HOME" : "Windows"}) {
        EXPECT_EQ(help.out.find(other), std::string::npos) << other << " in:\n" << help.out;
    }
    const auto version = Wake({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, "norvane-wake v 1.00 (build 31)\n");
}

TEST_F(NorvaneWakeTest, DottedIPv4DestinationsAreDecimalWhetherStoredOrTyped) {
    // The C library's classic parsers take a leading zero as octal: 010 would become 8, 09 would
    // be refused and 0127 would become 87. The expected addresses hold only if each part is read
    // as decimal.
    const struct {
        const char* address;
        const char* destination; // where the datagram arrives
    } cases[] = {
        {"127.000.000.010", "127.0.0.10"},
        {"127.0.0.09", "127.0.0.9"},
        {"0127.0.0.1", "127.0.0.1"},
        {"127.0.0.1", "127.0.0.1"},
        {"localhost", "127.0.0.1"},
        {"::1", "::1"}, // last: the receiver may read its IPv4 datagrams before its IPv6 ones
    };
    std::string store;
    // The names T0, T1 and so on follow the table, and ticked targets are woken in file order, so
    // datagram i belongs to case i.
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        store += Section("T" + std::to_string(i), "1", kMacA, cases[i].address);
    }
    WriteStore(store);
    const auto stored = Wake({"--ticked", "--store", Store()});
    EXPECT_EQ(stored.exitCode, 0) << stored.err;
    const auto received = Received(std::size(cases));
    ASSERT_EQ(received.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(received[i].destinationAddress, cases[i].destination) << "stored " << cases[i].address;
        const std::string line = "T" + std::to_string(i) + ": sent to " + cases[i].destination + " port 9";
        EXPECT_NE(stored.out.find(line), std::string::npos) << line << "\nnot in:\n" << stored.out;
    }
    // The same table again through --to, one run for each address, so that a stored and a typed
    // destination cannot come to be read differently.
    for (const auto& c : cases) {
        const auto typed = Wake({"--mac", kMacA, "--to", c.address});
        EXPECT_EQ(typed.exitCode, 0) << typed.err;
        const auto one = Received(1);
        ASSERT_EQ(one.size(), 1u) << "--to " << c.address;
        EXPECT_EQ(one[0].destinationAddress, c.destination) << "--to " << c.address;
    }
}

TEST_F(NorvaneWakeTest, RepeatSendsEveryTargetOncePerRoundInTheOrderGiven) {
    WriteStore(Section("A", "1", kMacA, "127.0.0.1") + Section("B", "1", kMacB, "10.99.0.1"));
    const auto run = Wake({"--store", Store(), "--repeat", "3", "--interval", "50", "A", "B"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "A: sent 3 times, 50 ms apart, to 127.0.0.1 port 9 (MAC 0A:0A:0A:0A:0A:01)\n"
                       "B: sent 3 times, 50 ms apart, to 10.99.0.1 port 9 (MAC 0B:0B:0B:0B:0B:02)\n");
    const auto received = Received(6);
    ASSERT_EQ(received.size(), 6u);
    for (std::size_t i = 0; i < received.size(); ++i) {
        // The expected order is A, B, A, B, A, B: a round covers all targets before the next
        // begins. Sending A three times and then B three times would fail at datagram 1.
        EXPECT_EQ(received[i].bytes, test::ExpectedMagicPacket(i % 2 == 0 ? kBytesA : kBytesB)) << "datagram " << i;
    }
    // Printed, not asserted: a busy machine may stretch them.
    for (std::size_t i = 2; i < received.size(); ++i) {
        // Two places back is the same target one round earlier. For i = 5 the line reads B, round
        // 3 after round 2, and the gap should be near 50 ms.
        const auto gap = std::chrono::duration<double, std::milli>(received[i].arrival - received[i - 2].arrival);
        std::printf("%s, round %zu after round %zu: %.1f ms\n", i % 2 == 0 ? "A" : "B", i / 2 + 1, i / 2, gap.count());
    }
}

TEST_F(NorvaneWakeTest, PortInterfaceAndFromChooseWhereThePacketGoesAndLeaves) {
    // A second receiver, because the fixture's own listens on port 9 only.
    test::UdpReceiver port7(7);
    const struct {
        std::vector<std::string> options;
        const char* to;
        const char* said; // the end of the report line
        std::uint16_t port;
        const char* source;
        const char* arrivesOn; // the interface the datagram comes in on
    } cases[] = {
        {{"--port", "7"}, "127.0.0.1", "", 7, "127.0.0.1", "lo"},
        {{"--port=7"}, "::1", "", 7, "::1", "lo"},
        // The limited broadcast leaves through v0 by the namespace's route, unless told otherwise.
        {{}, "", "", 9, "10.99.0.1", "v0"},
        {{"--interface", "v1"}, "", " via v1", 9, "10.99.0.1", "v1"},
        {{"--interface", "lo"}, "", " via lo", 9, "10.99.0.1", "lo"},
        {{"--from", "10.99.0.1"}, "127.0.0.1", " from 10.99.0.1", 9, "10.99.0.1", "lo"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"--mac", kMacA, "--to", c.to};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const auto run = Wake(args);
        // The destination left blank stands for the limited broadcast, and the report names the
        // address actually used.
        const std::string shown = *c.to == '\0' ? "255.255.255.255" : c.to;
        EXPECT_EQ(run.exitCode, 0) << args.back() << ": " << run.err;
        EXPECT_EQ(run.out, std::string(kMacA) + ": sent to " + shown + " port " + std::to_string(c.port) +
                               " (MAC 0A:0A:0A:0A:0A:01)" + c.said + "\n");
        test::UdpReceiver& receiver = c.port == 7 ? port7 : *m_receiver;
        auto received = receiver.WaitFor(1);
        // Done by hand instead of through Received, which knows only the receiver on port 9. The
        // short drain catches a packet sent twice.
        const auto extra = receiver.Drain(100ms);
        received.insert(received.end(), extra.begin(), extra.end());
        ASSERT_EQ(received.size(), 1u) << args.back();
        EXPECT_EQ(received[0].sourceAddress, c.source) << args.back();
        EXPECT_EQ(received[0].interfaceName, c.arrivesOn) << args.back();
    }
    // Each case looked at one receiver only, so a packet that went to the other port as well would
    // show up here.
    EXPECT_TRUE(port7.Drain(100ms).empty());
    EXPECT_TRUE(Received(0).empty());
}

TEST_F(NorvaneWakeTest, WaitReportsTheHostUpOnceItAcceptsAConnection) {
    // Wake blocks until the program ends, so it runs on a thread of its own while this one opens
    // the port. On Linux a new thread starts in the network namespace of the thread that creates
    // it, so the program stays inside the test's one.
    auto running = std::async(std::launch::async, [] {
        return Wake({"--mac", kMacA, "--to", "127.0.0.1", "--wait", "127.0.0.1:" + std::to_string(kWaitPort),
                     "--timeout", "60"});
    });
    // Gives the program time to find the port closed, so that success later needs a repeated
    // attempt and not just the first one.
    std::this_thread::sleep_for(2s);
    const Listener listener;
    ASSERT_TRUE(listener.Listening());
    // norvane-wake gives up by itself after its 60 s; this deadline only keeps a fault from hanging here.
    ASSERT_EQ(running.wait_for(90s), std::future_status::ready);
    const auto run = running.get();
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const std::string sent = "0A-0A-0A-0A-0A-01: sent to 127.0.0.1 port 9 (MAC 0A:0A:0A:0A:0A:01)\n"
                             "127.0.0.1:22022: up after ";
    ASSERT_EQ(run.out.substr(0, sent.size()), sent) << run.out;
    const std::string seconds = run.out.substr(sent.size());
    // The shortest valid rest is one digit and " s" with a line break, 4 characters; the check
    // also keeps the positions counted from the end within the string.
    ASSERT_GE(seconds.size(), 4u) << run.out;
    // The first character that is not a digit must be the blank of the unit. For "12 s" and its
    // line break the size is 5 and that position is 2.
    EXPECT_EQ(seconds.find_first_not_of("0123456789"), seconds.size() - 3) << run.out;
    EXPECT_EQ(seconds.substr(seconds.size() - 3), " s\n") << run.out;
    // Leaves out the final line break so that the sentence can go on after the time.
    std::printf("up after %s with the listener opened after 2 s\n", seconds.substr(0, seconds.size() - 1).c_str());
    EXPECT_EQ(Received(1).size(), 1u);
}

TEST_F(NorvaneWakeTest, WaitWithoutAnAnswerEndsWithStatus4AfterTheTimeout) {
    const std::string wait = "127.0.0.1:" + std::to_string(kWaitPort);
    // Nothing listens on the port in this test, so no attempt can succeed and the 2 s have to run
    // out.
    const auto run = Wake({"--mac", kMacA, "--to", "127.0.0.1", "--wait", wait, "--timeout", "2"});
    EXPECT_EQ(run.exitCode, 4);
    // The last attempt may still be under way at the deadline on a busy machine: its reason is printed.
    const std::string said = "norvane-wake: " + wait + ": no TCP connection within 2 s (last attempt: ";
    EXPECT_EQ(run.err.substr(0, said.size()), said) << run.err;
    EXPECT_TRUE(run.err.ends_with(")\n")) << run.err;
    std::printf("%s", run.err.c_str());
    // The packet has gone out before the wait, so it is there in spite of status 4.
    EXPECT_EQ(Received(1).size(), 1u);
    // Nothing was sent, so nothing is waited for: this would otherwise take its 60 s and end with 4.
    WriteStore(Section("A", "1", "0A1B", "127.0.0.1"));
    // One target has an unusable MAC and the other is not in the store, so the expected status is
    // the 1 for failed targets.
    const auto none = Wake({"--store", Store(), "A", "Missing", "--wait", wait, "--timeout", "60"});
    EXPECT_EQ(none.exitCode, 1) << none.err;
    EXPECT_TRUE(Received(0).empty());
}

TEST_F(NorvaneWakeTest, DryRunSaysWhatEveryOptionWouldDo) {
    test::UdpReceiver port7(7);
    WriteStore(Section("A", "1", kMacA, "127.000.000.010") + Section("B", "1", kMacB, "localhost"));
    const auto run =
        Wake({"--dry-run", "--ticked", "--store", Store(), "--repeat", "3", "--interval", "50", "--port", "7",
              "--interface", "lo", "--from", "127.0.0.1", "--wait", "127.0.0.1:22022", "--timeout", "5"});
    // Nothing listens on the port given to --wait, so a dry run that really waited would end with
    // 4 after 5 s.
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "A: would send 3 times, 50 ms apart, to 127.0.0.10 port 7 (MAC 0A:0A:0A:0A:0A:01) via lo "
                       "from 127.0.0.1\n"
                       "B: would send 3 times, 50 ms apart, to localhost port 7 (MAC 0B:0B:0B:0B:0B:02) via lo "
                       "from 127.0.0.1\n"
                       "would wait up to 5 s for a TCP connection to 127.0.0.1:22022\n");
    EXPECT_TRUE(port7.Drain(100ms).empty());
    EXPECT_TRUE(Received(0).empty());
}

TEST_F(NorvaneWakeTest, InterfacesAndAddressesThatDoNotExistAreUsageErrors) {
    // Takes the options by value and puts the valid part of the command line in front, so that the
    // option under test is the only thing wrong with it.
    const auto mac = [](std::vector<std::string> options) {
        options.insert(options.begin(), {"--mac", kMacA, "--to", "127.0.0.1"});
        return options;
    };
    // Linux keeps an interface name in 16 bytes with its terminator. The second name has 31
    // characters and must be refused rather than cut to fit. The last case shows that --from takes
    // a numeric address and does not look up names.
    const struct {
        std::vector<std::string> args;
        const char* said;
    } cases[] = {
        // Names and addresses that do not exist are found before anything is sent, in a dry run too.
        {mac({"--interface", "nosuch0"}), "--interface nosuch0: no such network interface"},
        {mac({"--interface", "a-name-longer-than-linux-allows"}), "no such network interface"},
        {mac({"--dry-run", "--interface", "nosuch0"}), "--interface nosuch0: no such network interface"},
        {mac({"--from", "10.99.0.2"}), "--from 10.99.0.2: cannot send from this address: Cannot assign requested"},
        {mac({"--from", "nas"}), "--from \"nas\" is not an IPv4 or IPv6 address"},
    };
    for (const auto& c : cases) {
        const auto run = Wake(c.args);
        EXPECT_EQ(run.exitCode, 2) << c.said;
        EXPECT_NE(run.err.find(c.said), std::string::npos) << c.said << "\nnot in:\n" << run.err;
        EXPECT_EQ(run.out, "") << c.said;
    }
    EXPECT_TRUE(Received(0).empty());
}

TEST_F(NorvaneWakeTest, BashCompletionOffersOptionsAndStoredNamesWithBlanksWhole) {
    if (UnderAnotherSystem()) {
        GTEST_SKIP() << "bash completion is the Linux program's";
    }
    // The third name would run as a command if the completion script evaluated the names it reads;
    // the checks at the end look for the file it would leave behind.
    WriteStore(Section("office pc", "1", kMacA, "") + Section("Office-2 \x9A", "0", kMacB, "") +
               Section("$(touch pwned)", "1", kMacC, ""));
    // Sets up what bash hands to a completion function: the words of the line, the index of the
    // last one and an empty reply. Each candidate is printed with a bar after it. printf applies
    // its format once even without arguments, so a lone bar means that nothing was offered.
    const std::string script = R"(
        source "$1"
        complete_line() {
            COMP_WORDS=("$@"); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); COMPREPLY=()
            _norvane_wake 2>/dev/null
            printf '%s|' "${COMPREPLY[@]}"; echo
        }
        complete_line "$2" --store "$3" ""
        complete_line "$2" --store "$3" 'office\ '
        complete_line "$2" "--store" "=" "$3" '"OFF'
        complete_line "$2" --store "$3" --ticked ""
        complete_line "$2" --rep
        complete_line "$2" --store "$3" --untick 'Off'
        complete_line "$2" --store "$3" --add ""
        complete_line "$2" --eth
    )";
    // The word after the script becomes $0, so $1 is the completion file, $2 the program and $3
    // the store.
    const auto run = test::RunProcess("/bin/bash", {"-c", script, "bash",
                                                    NORVANE_FIXTURES_DIR "/../../data/norvane-wake.bash-completion",
                                                    NORVANE_WAKE_EXE, Store()});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // One line for each call, in the same order. An opening quote or an escaped blank in the typed
    // word must not hinder the match, and letter case is ignored. After --ticked no name fits, and
    // --add wants a new name, so neither offers any.
    EXPECT_EQ(run.out, "office pc|Office-2 š|$(touch pwned)|\n"
                       "office pc|\n"
                       "office pc|Office-2 š|\n"
                       "|\n"
                       "--repeat|\n"
                       "office pc|Office-2 š|\n"
                       "|\n"
                       "--ethernet|\n");
    // Both the test's working directory and the store's folder are looked at.
    EXPECT_FALSE(std::filesystem::exists("pwned"));
    EXPECT_FALSE(std::filesystem::exists(m_dir / "pwned"));
}

TEST_F(NorvaneWakeTest, PasswordFollowsThePacketInEitherForm) {
    WriteStore(Section("A", "1", kMacA, "127.0.0.1"));
    // A password is 6 bytes in hexadecimal or 4 in dotted decimal. In the last form leading zeros
    // do not mean octal: 001.010 gives the bytes 1 and 10.
    const struct {
        const char* password;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"01-23-45-67-89-AB", {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB}},
        {"fe:dc:ba:98:76:54", {0xFE, 0xDC, 0xBA, 0x98, 0x76, 0x54}},
        {"000000FFFFFF", {0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF}},
        {"192.168.001.010", {192, 168, 1, 10}},
    };
    for (const auto& c : cases) {
        // Each password is tried with a MAC from the command line and with a stored target, since
        // it has to reach the packet from both.
        for (const std::vector<std::string>& args : {std::vector<std::string>{"--mac", kMacA, "--to", "127.0.0.1"},
                                                     std::vector<std::string>{"--store", Store(), "A"}}) {
            std::vector<std::string> line = args;
            line.insert(line.end(), {"--password", c.password});
            const auto run = Wake(line);
            EXPECT_EQ(run.exitCode, 0) << c.password << ": " << run.err;
            EXPECT_NE(run.out.find("(MAC 0A:0A:0A:0A:0A:01) with password\n"), std::string::npos) << run.out;
            const auto received = Received(1);
            ASSERT_EQ(received.size(), 1u) << c.password;
            // A packet without a password has 102 bytes: 6 of 0xFF and 16 repetitions of the
            // 6-byte MAC. The password makes that 108 or 106.
            EXPECT_EQ(received[0].bytes.size(), 102 + c.bytes.size()) << c.password;
            EXPECT_EQ(received[0].bytes, test::ExpectedMagicPacket(kBytesA, c.bytes)) << c.password;
        }
    }
    // A malformed password is a wrong command line: nothing goes out.
    for (const char* bad : {"01-23-45-67-89", "01-23:45-67-89-AB", "0123456789AG", "1.2.3", "256.1.1.1", ""}) {
        // Among these are a byte too few, two separators mixed, a digit that is not hexadecimal, a
        // dotted form with three parts and a part above 255.
        const auto run = Wake({"--mac", kMacA, "--to", "127.0.0.1", "--password", bad});
        EXPECT_EQ(run.exitCode, 2) << bad;
        EXPECT_NE(run.err.find("--password takes 6 bytes"), std::string::npos) << run.err;
    }
    EXPECT_TRUE(Received(0).empty());
}

TEST_F(NorvaneWakeTest, FileWakesEveryGoodLineAndNamesEachBadOneByItsNumber) {
    const std::string list = (m_dir / "list.txt").string();
    // The good lines vary in what surrounds them: leading blanks, a tab, a CR LF ending, no
    // destination and no line break at the end of the file. Blank lines and comments are skipped
    // but counted, so the two bad lines are numbers 5 and 6.
    test::WriteFileBytes(list, "# the office\n"
                               "0A-0A-0A-0A-0A-01 127.0.0.1\n"
                               "\n"
                               "  0A:0A:0A:0A:0A:02\t127.0.0.1\r\n"
                               "0A1B 127.0.0.1\n"
                               "0A0A0A0A0A03 127.0.0.1 extra\n"
                               "   # an indented comment\n"
                               "0A0A0A0A0A04\n"
                               "0A0A0A0A0A05 ::1");
    const std::string reports = "0A-0A-0A-0A-0A-01: sent to 127.0.0.1 port 9 (MAC 0A:0A:0A:0A:0A:01)\n"
                                "0A:0A:0A:0A:0A:02: sent to 127.0.0.1 port 9 (MAC 0A:0A:0A:0A:0A:02)\n"
                                "0A0A0A0A0A04: sent to 255.255.255.255 port 9 (MAC 0A:0A:0A:0A:0A:04)\n"
                                "0A0A0A0A0A05: sent to ::1 port 9 (MAC 0A:0A:0A:0A:0A:05)\n";
    const struct {
        const char* shown;
        bool fromInput;
    } cases[] = {{"", false}, {"standard input", true}};
    for (const auto& c : cases) {
        // A single dash stands for standard input. Both ways must give the same packets and
        // reports; only the name in front of the line number differs.
        const auto run = c.fromInput ? WakeReading(list, {"--file", "-"}) : Wake({"--file", list});
        const std::string shown = c.fromInput ? c.shown : list;
        EXPECT_EQ(run.exitCode, 1) << run.err;
        EXPECT_EQ(run.err, "norvane-wake: " + shown +
                               " line 5: unusable MAC \"0A1B\": 4 characters left after removing \"-\" and \":\", "
                               "12 needed\n"
                               "norvane-wake: " +
                               shown + " line 6: more than a MAC and its destination\n");
        EXPECT_EQ(run.out, reports);
        const auto received = Received(4);
        ASSERT_EQ(received.size(), 4u);
        // Four of the nine lines are good. The MAC ending in 03 is missing because its line has a
        // third word, so the whole line is refused instead of the extra word being ignored.
        const std::array<std::uint8_t, 6> sent[] = {{0x0A, 0x0A, 0x0A, 0x0A, 0x0A, 0x01},
                                                    {0x0A, 0x0A, 0x0A, 0x0A, 0x0A, 0x02},
                                                    {0x0A, 0x0A, 0x0A, 0x0A, 0x0A, 0x04},
                                                    {0x0A, 0x0A, 0x0A, 0x0A, 0x0A, 0x05}};
        for (std::size_t i = 0; i < received.size(); ++i) {
            EXPECT_EQ(received[i].bytes, test::ExpectedMagicPacket(sent[i])) << "datagram " << i;
        }
    }
    const auto missing = Wake({"--file", (m_dir / "none.txt").string()});
    // A list that cannot be read is status 3, like a store, whereas bad lines in a readable list
    // give 1.
    EXPECT_EQ(missing.exitCode, 3);
    EXPECT_NE(missing.err.find("cannot read " + (m_dir / "none.txt").string() + ": "), std::string::npos)
        << missing.err;
    EXPECT_TRUE(Received(0).empty());
}

namespace {

// A store with what a hand or another program may leave: a tick missing, a duplicate, no final line break.
const std::string kEditedStore = "[Alpha]\r\nchecked=1\r\nmac=0A-0A-0A-0A-0A-01\r\nbroadcast=10.99.0.255\r\n\r\n"
                                 "[Beta \x9A]\r\nmac=0B-0B-0B-0B-0B-02\r\nbroadcast=255.255.255.255\r\n\r\n"
                                 "[Gamma]\r\nchecked=0\r\nmac=0C\r\nbroadcast=1.2.3.4\r\n\r\n"
                                 "[alpha]\r\nmac=dup";

// What the window's commands write, from a program folder whose store holds `bytes`.
class WindowEdits {
public:
    explicit WindowEdits(const std::string& bytes) : m_form(m_view, m_folder.Exe(), test::OfflineUpdateServices()) {
        // The store has to be in place before FormCreate, because the edits look for their entries
        // in the list that the form shows after it.
        m_folder.WriteData("items.vns", bytes);
        m_form.FormCreate();
    }
    void Add(const std::string& name, const std::string& mac, const std::optional<std::string>& broadcast) {
        m_view.TheField(MainField::Eitem).Type(name);
        m_view.TheField(MainField::Emac).Type(mac);
        // Without a value the field is left as the window has filled it, which is how the default
        // broadcast address gets tested.
        if (broadcast) {
            m_view.TheField(MainField::Ebroadcast).Type(*broadcast);
        }
        m_form.BitBtn2Click();
    }
    void Delete(const std::string& name) {
        Select(name);
        // The answer is laid ready first, because the question comes up during the click itself.
        m_view.Answer(mb::IdYes);
        m_form.BitBtn3Click();
    }
    void SetTick(const std::string& name, bool checked) {
        const int row = Select(name);
        // The tick changes first and the handler runs after it, the order in which a real click on
        // the box arrives.
        m_view.list.SetChecked(row, checked);
        m_form.CheckListBox1ClickCheck();
    }
    [[nodiscard]] std::string Stored() const { return m_folder.ReadData("items.vns"); }

private:
    // Finds the first line whose text equals `name` byte for byte, so the name must be in the
    // encoding of the list and present in it. The handler is called as well as the selection set,
    // as for a click by the user.
    int Select(const std::string& name) {
        const auto& lines = m_view.list.Lines();
        const auto row = static_cast<int>(
            std::find_if(lines.begin(), lines.end(), [&](const auto& line) { return line.text == name; }) -
            lines.begin());
        m_view.list.Select(row);
        m_form.CheckListBox1Click();
        return row;
    }

    // The order of these members matters: the form is built from the view and the folder, so it
    // must be constructed after them and destroyed before them.
    test::ProgramFolder m_folder;
    test::ScriptedMainWindow m_view;
    MainForm m_form;
};

} // namespace

TEST_F(NorvaneWakeTest, StoreEditsWriteWhatTheWindowWritesForTheSameEdit) {
    // Each case states one edit twice, as UTF-8 arguments and as steps in the window with
    // Windows-1250 bytes, where \xFD is ý and \x8A is Š. Adding reports the name as typed, while
    // removing and ticking report it as stored: "beta š" is answered with "Beta š".
    const struct {
        const char* what;
        std::vector<std::string> args; // UTF-8, after --store
        std::function<void(WindowEdits&)> inWindow;
        const char* said;
    } cases[] = {
        {"a new item",
         {"--add", "Nový š", "--mac", "0D:0D:0D:0D:0D:04", "--to", "010.99.0.255"},
         [](WindowEdits& w) { w.Add("Nov\xFD \x9A", "0D:0D:0D:0D:0D:04", "010.99.0.255"); },
         "Nový š: stored, ticked, with MAC 0D:0D:0D:0D:0D:04 and broadcast 010.99.0.255\n"},
        {"the default broadcast, blanks kept",
         {"--add", " Delta ", "--mac", "x"},
         [](WindowEdits& w) { w.Add(" Delta ", "x", std::nullopt); },
         " Delta : stored, ticked, with MAC x and broadcast 255.255.255.255\n"},
        {"another letter case overwrites",
         {"--add", "BETA Š", "--mac", "0E", "--to", "10.0.0.255"},
         [](WindowEdits& w) { w.Add("BETA \x8A", "0E", "10.0.0.255"); },
         "BETA Š: stored, ticked, with MAC 0E and broadcast 10.0.0.255\n"},
        {"remove", {"--remove", "beta š"}, [](WindowEdits& w) { w.Delete("Beta \x9A"); }, "Beta š: removed\n"},
        {"remove the duplicated", {"--remove", "ALPHA"}, [](WindowEdits& w) { w.Delete("Alpha"); }, "Alpha: removed\n"},
        {"tick",
         {"--tick", "gamma", "Beta š"},
         [](WindowEdits& w) {
             // The same order as in the arguments, since the two files are compared whole.
             w.SetTick("Gamma", true);
             // Beta has no checked line and so counts as ticked already; the comparison settles
             // what has to be written for it all the same.
             w.SetTick("Beta \x9A", true);
         },
         "Gamma: ticked\nBeta š: ticked\n"},
        {"untick", {"--untick", "Alpha"}, [](WindowEdits& w) { w.SetTick("Alpha", false); }, "Alpha: unticked\n"},
    };
    for (const auto& c : cases) {
        // The window works in a folder of its own and the program on the fixture's store. Both
        // start from the same bytes, and neither sees the other's edit.
        WindowEdits window(kEditedStore);
        c.inWindow(window);
        WriteStore(kEditedStore);
        std::vector<std::string> args = {"--store", Store()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const auto run = Wake(args);
        EXPECT_EQ(run.exitCode, 0) << c.what << ": " << run.err;
        EXPECT_EQ(run.out, c.said) << c.what;
        // Without this check the comparison below would also pass if neither of the two had
        // written anything.
        EXPECT_NE(window.Stored(), kEditedStore) << c.what;
        EXPECT_EQ(test::ReadFileBytes(Store()), window.Stored()) << c.what;
    }
    EXPECT_TRUE(Received(0).empty());
}

TEST_F(NorvaneWakeTest, ARefusedStoreEditChangesNothing) {
    // In the second case both the name and the address are wrong and only the address is reported,
    // which fixes the order of the checks. The last case has one name that exists and one that
    // does not: the edit is refused as a whole and Alpha is not touched.
    const struct {
        std::vector<std::string> args;
        int exitCode;
        const char* said;
    } cases[] = {
        {{"--add", "N", "--mac", "0A", "--to", "10.0.0"}, 1, "--to \"10.0.0\": the broadcast IP is not a correct"},
        {{"--add", "", "--mac", "0A", "--to", "bad"}, 1, "--to \"bad\": the broadcast IP"}, // the window's order
        {{"--add", "", "--mac", "0A"}, 1, "--add: the item name is empty"},
        {{"--add", "N", "--mac", ""}, 1, "--mac: the MAC is empty"},
        {{"--add", "a\tb", "--mac", "0A"}, 1, "the item name holds a control character"},
        {{"--add", "日本", "--mac", "0A"}, 1, "the item name holds a character that Windows-1250 cannot hold"},
        {{"--remove", "Missing"}, 1, "Missing: not in the store"},
        {{"--tick", "Alpha", "Missing"}, 1, "Missing: not in the store"},
    };
    for (const auto& c : cases) {
        // Written again for each case, so that one faulty edit cannot disturb the cases after it.
        WriteStore(kEditedStore);
        std::vector<std::string> args = {"--store", Store()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const auto run = Wake(args);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.said << ": " << run.err;
        EXPECT_NE(run.err.find(c.said), std::string::npos) << c.said << "\nnot in:\n" << run.err;
        EXPECT_EQ(run.out, "") << c.said;
        // Compares all the bytes, because a store merely read and written back could already
        // differ: this one has a duplicate and no final line break.
        EXPECT_EQ(test::ReadFileBytes(Store()), kEditedStore) << c.said;
    }
    // A store that cannot be read or written: status 3, with the file named.
    std::filesystem::create_directory(m_dir / "folder");
    // The first path is a folder and the second lies in a folder that does not exist.
    for (const std::string& store : {(m_dir / "folder").string(), (m_dir / "none" / "items.vns").string()}) {
        const auto run = Wake({"--store", store, "--add", "N", "--mac", "0A"});
        EXPECT_EQ(run.exitCode, 3) << store << ": " << run.err;
        EXPECT_NE(run.err.find(store), std::string::npos) << run.err;
    }
    // The program must not create folders for a store named with --store. For its default store it
    // does, as the last test shows.
    EXPECT_FALSE(std::filesystem::exists(m_dir / "none"));
}

namespace {

// A raw socket on one end of the namespace's veth pair, for frames of one EtherType.
class FrameSocket final {
public:
    FrameSocket(const char* interfaceName, std::uint16_t etherType) : m_etherType(etherType) {
        // Packet sockets take the protocol in network byte order. Opening one needs the right to
        // raw sockets; without it the call gives -1, and Open is false.
        m_fd = socket(AF_PACKET, SOCK_RAW | SOCK_CLOEXEC, htons(etherType));
        // Gives 0 when there is no interface of that name, which the condition below turns into a
        // socket that is not open.
        m_index = if_nametoindex(interfaceName);
        sockaddr_ll address{};
        address.sll_family = AF_PACKET;
        address.sll_protocol = htons(etherType);
        // Binding to the index limits the socket to this interface; with index 0 it would receive
        // from all of them.
        address.sll_ifindex = static_cast<int>(m_index);
        m_open =
            m_fd >= 0 && m_index != 0 && bind(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    }
    ~FrameSocket() { close(m_fd); }
    FrameSocket(const FrameSocket&) = delete;
    FrameSocket& operator=(const FrameSocket&) = delete;
    [[nodiscard]] bool Open() const { return m_open; }

    // The next whole frame (Ethernet header included), or nothing by the deadline.
    std::optional<std::vector<std::uint8_t>> Next(std::chrono::milliseconds timeout) {
        // The end is fixed once, so frames that are skipped below shorten the time left and cannot
        // prolong the wait.
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            pollfd ready{m_fd, POLLIN, 0};
            // Stops on a timeout and on a poll error alike. The test of `left` comes first because
            // poll takes a negative time as no limit at all.
            if (left.count() <= 0 || poll(&ready, 1, static_cast<int>(left.count())) <= 0) {
                return std::nullopt;
            }
            std::vector<std::uint8_t> frame(2048);
            sockaddr_ll from{};
            socklen_t length = sizeof from;
            const ssize_t got =
                recvfrom(m_fd, frame.data(), frame.size(), 0, reinterpret_cast<sockaddr*>(&from), &length);
            // A packet socket can also be handed the frames that its own machine sends out on the
            // interface. They are marked as outgoing and skipped, so only what comes from the
            // other end counts.
            if (got > 0 && from.sll_pkttype != PACKET_OUTGOING) {
                frame.resize(static_cast<std::size_t>(got));
                return frame;
            }
        }
    }
    void Send(const std::vector<std::uint8_t>& frame) {
        // The frame is sent as it stands, header included, so it must begin with the 6 bytes of
        // the destination MAC, which are copied into the address as well.
        sockaddr_ll to{};
        to.sll_family = AF_PACKET;
        to.sll_protocol = htons(m_etherType);
        to.sll_ifindex = static_cast<int>(m_index);
        to.sll_halen = 6;
        std::copy(frame.begin(), frame.begin() + 6, to.sll_addr);
        (void)sendto(m_fd, frame.data(), frame.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    }

private:
    int m_fd = -1;
    unsigned m_index = 0;
    std::uint16_t m_etherType;
    bool m_open = false;
};

constexpr std::uint16_t kArp = 0x0806;

// Answers, from v1, the first ARP request for `address` with `mac`, as a machine there would.
void AnswerArp(FrameSocket& v1, std::array<std::uint8_t, 4> address, std::array<std::uint8_t, 6> mac,
               std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        // Waits in slices of 100 ms so that the deadline is looked at again even when no frame
        // comes. Byte 21 is the low byte of the operation (14 + 7), where 1 means a request; the
        // wanted IPv4 address begins at 38 (14 + 24), and 42 bytes are the whole message.
        const auto request = v1.Next(std::chrono::milliseconds(100));
        // 14 header bytes; the ARP body: operation at 6, sender at 8 (MAC) and 14 (IPv4), target IPv4 at 24.
        if (!request || request->size() < 42 || (*request)[21] != 1 ||
            !std::equal(address.begin(), address.end(), request->begin() + 38)) {
            continue;
        }
        // Bytes 6 to 11 of the request are the sender's MAC, which becomes the destination of the
        // answer.
        std::vector<std::uint8_t> reply(request->begin() + 6, request->begin() + 12); // to the asker
        reply.insert(reply.end(), mac.begin(), mac.end());
        // The EtherType of ARP, then Ethernet and IPv4 as the address kinds with lengths 6 and 4,
        // then operation 2, a reply. With both address pairs after it the frame has 42 bytes.
        reply.insert(reply.end(), {0x08, 0x06, 0x00, 0x01, 0x08, 0x00, 6, 4, 0x00, 0x02});
        reply.insert(reply.end(), mac.begin(), mac.end());
        reply.insert(reply.end(), address.begin(), address.end());
        reply.insert(reply.end(), request->begin() + 22, request->begin() + 32); // the asker's MAC and IPv4
        v1.Send(reply);
        return;
    }
}

} // namespace

TEST_F(NorvaneWakeTest, HostWakesByTheMacOfTheNeighbourTable) {
    // A permanent entry does not age and needs no answer from the network, so this first lookup
    // depends on the table alone.
    const auto added = test::RunProcess(
        "/sbin/ip", {"neigh", "replace", "10.99.0.50", "lladdr", "02:00:5e:63:00:50", "dev", "v0", "nud", "permanent"});
    ASSERT_EQ(added.exitCode, 0) << added.err;
    const auto known = Wake({"--host", "10.99.0.50", "--to", "127.0.0.1", "--password", "1.2.3.4"});
    EXPECT_EQ(known.exitCode, 0) << known.err;
    EXPECT_EQ(known.out, "10.99.0.50: sent to 127.0.0.1 port 9 (MAC 02:00:5E:63:00:50) with password\n");
    auto received = Received(1);
    ASSERT_EQ(received.size(), 1u);
    // Built by hand from 6 bytes of 0xFF, 16 times the MAC and the 4 bytes of the dotted password,
    // 106 in all.
    std::vector<std::uint8_t> expected(6, 0xFF);
    for (int i = 0; i < 16; ++i) {
        expected.insert(expected.end(), {0x02, 0x00, 0x5E, 0x63, 0x00, 0x50});
    }
    expected.insert(expected.end(), {1, 2, 3, 4});
    EXPECT_EQ(received[0].bytes, expected);

    // Not in the table: the system is prompted to ask, and a machine on v1 answers.
    FrameSocket v1("v1", kArp);
    // The socket is open before the program starts, so the request cannot go out unheard.
    ASSERT_TRUE(v1.Open());
    // Runs beside the program, which cannot finish until the answer comes.
    auto answering = std::async(std::launch::async, [&v1] {
        AnswerArp(v1, {10, 99, 0, 60}, {0x02, 0x00, 0x5E, 0x63, 0x00, 0x60}, std::chrono::seconds(20));
    });
    const auto asked = Wake({"--host", "10.99.0.60"});
    // The thread uses v1 by reference, so its work is waited for before going on. It ends after
    // one answer or, at the latest, after about 20 s.
    answering.wait();
    EXPECT_EQ(asked.exitCode, 0) << asked.err;
    // --host only supplies the MAC. Without --to the packet goes to the limited broadcast and not
    // to the host's own address.
    EXPECT_EQ(asked.out, "10.99.0.60: sent to 255.255.255.255 port 9 (MAC 02:00:5E:63:00:60)\n");
    EXPECT_EQ(Received(1).size(), 1u);

    // Nobody answers: a bounded wait, then the host is named.
    const auto unknown = Wake({"--host", "10.99.0.77"});
    EXPECT_EQ(unknown.exitCode, 1);
    EXPECT_EQ(unknown.err, "norvane-wake: --host 10.99.0.77: the neighbour table holds no MAC for 10.99.0.77, not "
                           "even after asking the network for 2 s\n");
    EXPECT_EQ(unknown.out, "");

    // --add takes the MAC from the table too.
    WriteStore("");
    const auto add = Wake({"--store", Store(), "--add", "pc", "--host", "10.99.0.50", "--to", "10.99.0.255"});
    EXPECT_EQ(add.exitCode, 0) << add.err;
    // The looked-up MAC is stored with dashes, although the reports print MACs with colons.
    EXPECT_EQ(test::ReadFileBytes(Store()),
              "[pc]\r\nchecked=1\r\nmac=02-00-5E-63-00-50\r\nbroadcast=10.99.0.255\r\n\r\n");
    EXPECT_TRUE(Received(0).empty());
}

TEST_F(NorvaneWakeTest, EthernetSendsFramesOfEtherType0842ToTheBroadcastMac) {
    if (UnderAnotherSystem()) {
        const auto refused = Wake({"--ethernet", "--interface", "v0", "--mac", kMacA});
        EXPECT_EQ(refused.exitCode, 2);
        EXPECT_NE(refused.err.find("--ethernet: Windows sends no raw Ethernet frames"), std::string::npos)
            << refused.err;
        EXPECT_TRUE(Received(0).empty());
        return;
    }
    constexpr std::uint16_t kWakeEtherType = 0x0842;
    // v1 is the other end of the pair, so a frame that leaves through v0 is received here.
    FrameSocket v1("v1", kWakeEtherType);
    ASSERT_TRUE(v1.Open());
    // /sys shows the host's interfaces, not this namespace's: the kernel is asked instead.
    ifreq request{};
    // The structure is zeroed and one byte is left free, so the name stays terminated.
    std::strncpy(request.ifr_name, "v0", IFNAMSIZ - 1);
    const int probe = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    ASSERT_EQ(ioctl(probe, SIOCGIFHWADDR, &request), 0);
    close(probe);
    // The whole expected header: the broadcast MAC, the MAC of v0 as sender and the EtherType, 14
    // bytes together.
    std::vector<std::uint8_t> header = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    for (int i = 0; i < 6; ++i) {
        header.push_back(static_cast<std::uint8_t>(request.ifr_hwaddr.sa_data[i]));
    }
    header.insert(header.end(), {0x08, 0x42});
    // A's destination is the one that fails with "Network is unreachable" over UDP. Here it must
    // not matter, since frames do not use the stored address.
    WriteStore(Section("A", "1", kMacA, "192.0.2.1") + Section("B", "1", "0A0A0A0A0A02", ""));
    const struct {
        std::vector<std::string> args;
        const char* said;
        std::vector<std::vector<std::uint8_t>> payloads;
    } cases[] = {
        {{"--mac", kMacA},
         "0A-0A-0A-0A-0A-01: sent to FF:FF:FF:FF:FF:FF as EtherType 0x0842 (MAC 0A:0A:0A:0A:0A:01) via v0\n",
         {test::ExpectedMagicPacket(kBytesA)}},
        {{"--ticked", "--store", Store(), "--password", "01-02-03-04-05-06"},
         "A: sent to FF:FF:FF:FF:FF:FF as EtherType 0x0842 (MAC 0A:0A:0A:0A:0A:01) with password via v0\n"
         "B: sent to FF:FF:FF:FF:FF:FF as EtherType 0x0842 (MAC 0A:0A:0A:0A:0A:02) with password via v0\n",
         {test::ExpectedMagicPacket(kBytesA, {1, 2, 3, 4, 5, 6}),
          test::ExpectedMagicPacket({0x0A, 0x0A, 0x0A, 0x0A, 0x0A, 0x02}, {1, 2, 3, 4, 5, 6})}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"--ethernet", "--interface", "v0"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const auto run = Wake(args);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.out, c.said);
        // The payloads are listed in the order of sending, and the comparison covers the frame
        // from its first header byte to the end of the password.
        for (const auto& payload : c.payloads) {
            const auto frame = v1.Next(5s);
            ASSERT_TRUE(frame) << c.said;
            std::vector<std::uint8_t> expected = header;
            expected.insert(expected.end(), payload.begin(), payload.end());
            EXPECT_EQ(*frame, expected) << c.said;
        }
        // After the expected frames there must be silence, so a frame sent twice fails here and
        // does not slip into the next case.
        EXPECT_FALSE(v1.Next(100ms)) << c.said;
    }
    // Without the right to raw sockets: said, with the right's name, and nothing sent.
    const auto unprivileged =
        test::RunProcess("/usr/bin/setpriv", {"--bounding-set=-net_raw", "--inh-caps=-net_raw", "--", NORVANE_WAKE_EXE,
                                              "--ethernet", "--interface", "v0", "--mac", kMacA});
    // The run above gives up the right in the bounding set as well as the inheritable one, because
    // root would otherwise get it back when the program is executed. It bypasses Wake, as setpriv
    // has to be the process that starts the program.
    EXPECT_EQ(unprivileged.exitCode, 2) << unprivileged.err;
    EXPECT_NE(unprivileged.err.find("--ethernet: raw Ethernet frames need the right CAP_NET_RAW"), std::string::npos)
        << unprivileged.err;
    EXPECT_EQ(unprivileged.out, "");
    const auto nowhere = Wake({"--ethernet", "--interface", "nosuch0", "--mac", kMacA});
    // A missing interface is a usage error for frames as it is for datagrams.
    EXPECT_EQ(nowhere.exitCode, 2);
    EXPECT_NE(nowhere.err.find("--interface nosuch0: no such network interface"), std::string::npos) << nowhere.err;
    EXPECT_FALSE(v1.Next(100ms));
    EXPECT_TRUE(Received(0).empty());
}

TEST_F(NorvaneWakeTest, AnEditOfTheDefaultStoreMakesDataAsTheWindowDoesAtItsStart) {
    // A copy of the program in a folder of its own, which it may write: the portable layout.
    std::vector<std::string> command = Command();
    // The program is the last word of the command, with or without a runner. The copy keeps its
    // file name, so an extension that the system needs is not lost.
    const std::filesystem::path copy = m_dir.Path() / std::filesystem::path(command.back()).filename();
    std::filesystem::copy_file(command.back(), copy);
    command.back() = copy.string();
    std::vector<std::string> args(command.begin() + 1, command.end());
    // No --store is given, so the program itself has to settle on the Data folder beside the copy.
    args.insert(args.end(), {"--add", "nas", "--mac", kMacA});
    const auto run = test::RunProcess(command.front(), args);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // The test never created Data, so its presence shows that the program did. The new entry is
    // ticked, keeps the MAC as typed and gets the default broadcast address.
    EXPECT_EQ(test::ReadFileBytes(m_dir / "Data" / "items.vns"),
              "[nas]\r\nchecked=1\r\nmac=0A-0A-0A-0A-0A-01\r\nbroadcast=255.255.255.255\r\n\r\n");
}
