#include "support/ProcessRun.h"
#include "support/TempDir.h"
#include "support/TestNamespace.h"
#include "support/UdpReceiver.h"
#include "wol/MagicPacket.h"

#include <gtest/gtest.h>

#include <optional>

using namespace norvane;
using namespace std::chrono_literals;

namespace {

constexpr const char* kMacA = "0A-0A-0A-0A-0A-01";
constexpr const char* kMacB = "0B:0B:0B:0B:0B:02";
constexpr const char* kMacC = "0C0C0C0C0C03";
constexpr const char* kMacD = "0D-0D-0D-0D-0D-04";

std::string Section(const std::string& name, const char* checked, const std::string& mac,
                    const std::string& broadcast) {
    std::string text = "[" + name + "]\r\n";
    if (checked != nullptr) {
        text += std::string("checked=") + checked + "\r\n";
    }
    return text + "mac=" + mac + "\r\nbroadcast=" + broadcast + "\r\n\r\n";
}

std::vector<std::uint8_t> Payload(const char* mac) {
    const MagicPacket packet = MagicPacketPayload(*MacTextToBytes(mac));
    return {packet.begin(), packet.end()};
}

// The real norvane-wake against a store in a temporary folder, with a receiver on port 9.
class NorvaneWakeTest : public test::InTestNamespace {
protected:
    void SetUp() override {
        InTestNamespace::SetUp();
        if (!HasFatalFailure()) {
            m_receiver.emplace(9);
        }
    }

    void WriteStore(const std::string& bytes) { test::WriteFileBytes(Store(), bytes); }
    [[nodiscard]] std::string Store() const { return (m_dir / "items.vns").string(); }

    static test::ProcessResult Wake(std::vector<std::string> args) { return test::RunProcess(NORVANE_WAKE_EXE, args); }

    // Exactly `count` datagrams, and no more within a short while after them.
    std::vector<test::Datagram> Received(std::size_t count) {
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
    WriteStore(Section("Alpha", "1", kMacA, "127.0.0.1") + Section("Beta \x9A", "0", kMacB, "10.99.0.255") +
               Section("Gamma", "1", kMacC, ""));
    const auto run = Wake({"--store", Store(), "gamma", "BETA Š", "alpha"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, "gamma: sent to 255.255.255.255 port 9 (MAC 0C:0C:0C:0C:0C:03)\n"
                       "BETA Š: sent to 10.99.0.255 port 9 (MAC 0B:0B:0B:0B:0B:02)\n"
                       "alpha: sent to 127.0.0.1 port 9 (MAC 0A:0A:0A:0A:0A:01)\n");
    const auto received = Received(3);
    ASSERT_EQ(received.size(), 3u);
    EXPECT_EQ(received[0].bytes, Payload(kMacC));
    EXPECT_EQ(received[1].bytes, Payload(kMacB));
    EXPECT_EQ(received[2].bytes, Payload(kMacA));
}

TEST_F(NorvaneWakeTest, TickedWakesEveryTickedTargetInFileOrder) {
    WriteStore(Section("A", "1", kMacA, "127.0.0.1") + Section("B", "0", kMacB, "127.0.0.1") +
               Section("C", "0x1", kMacC, "10.99.0.255") + Section("D", nullptr, kMacD, ""));
    const auto run = Wake({"--ticked", "--store", Store()});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const auto received = Received(3);
    ASSERT_EQ(received.size(), 3u);
    EXPECT_EQ(received[0].bytes, Payload(kMacA));
    EXPECT_EQ(received[1].bytes, Payload(kMacC));
    EXPECT_EQ(received[2].bytes, Payload(kMacD));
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
        EXPECT_NE(received[0].sourcePort, 9);
    }
}

TEST_F(NorvaneWakeTest, ReportsEveryTargetThatCannotBeWokenAndWakesTheRest) {
    WriteStore(Section("Short", "1", "0A1B", "127.0.0.1") + Section("Empty", "1", "", "127.0.0.1") +
               Section("Nowhere", "1", kMacB, "no-such-host.invalid") + Section("Unroutable", "1", kMacC, "192.0.2.1") +
               Section("Good", "1", kMacA, "127.0.0.1"));
    const std::vector<std::string> reports = {
        "norvane-wake: Short: unusable MAC \"0A1B\": 4 characters left after removing \"-\" and \":\", 12 needed\n",
        "norvane-wake: Empty: unusable MAC: the MAC text is empty\n",
        "norvane-wake: Nowhere: destination \"no-such-host.invalid\" does not resolve: ",
        "norvane-wake: Unroutable: the system refused the packet to 192.0.2.1 port 9: Network is unreachable\n",
    };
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
        EXPECT_EQ(run.exitCode, 1) << c.args.back();
        for (const std::string& report : reports) {
            EXPECT_NE(run.err.find(report), std::string::npos) << report << "\nnot in:\n" << run.err;
        }
        EXPECT_EQ(run.err.find("Missing") != std::string::npos, !c.notInStore.empty()) << run.err;
        EXPECT_NE(run.err.find(c.notInStore), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "Good: sent to 127.0.0.1 port 9 (MAC 0A:0A:0A:0A:0A:01)\n");
        const auto received = Received(1);
        ASSERT_EQ(received.size(), 1u);
        EXPECT_EQ(received[0].bytes, Payload(kMacA));
    }
}

TEST_F(NorvaneWakeTest, UnreadableStoreIsReportedWithTheFileAndTheReason) {
    const auto folder = m_dir / "folder";
    std::filesystem::create_directory(folder);
    for (const char* mode : {"--ticked", "--list", "Alpha"}) {
        const auto run = Wake({"--store", folder.string(), mode});
        EXPECT_EQ(run.exitCode, 3) << mode;
        EXPECT_NE(run.err.find(folder.string()), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("Is a directory"), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
    }
    EXPECT_TRUE(Received(0).empty());
}

TEST_F(NorvaneWakeTest, ListsTargetsAsColumnsOrJsonWithControlCharactersDefused) {
    WriteStore(Section("Beta \x9A", "0", kMacB, "") + Section("Alpha", "1", kMacA, "192.168.1.255") +
               Section("Evil\x1B]0;x\x07\"", "1", "\\", "::1"));
    const auto columns = Wake({"--list", "--store", Store()});
    EXPECT_EQ(columns.exitCode, 0) << columns.err;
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
    WriteStore("");
    EXPECT_EQ(Wake({"--list", "--json", "--store", Store()}).out, "[]\n");
}

TEST_F(NorvaneWakeTest, DryRunSaysWhatWouldBeSentAndSendsNothing) {
    WriteStore(Section("A", "1", kMacA, "127.0.0.1") + Section("B", "1", "0A1B", ""));
    const auto ticked = Wake({"--dry-run", "--ticked", "--store", Store()});
    EXPECT_EQ(ticked.exitCode, 1);
    EXPECT_EQ(ticked.out, "A: would send to 127.0.0.1 port 9 (MAC 0A:0A:0A:0A:0A:01)\n");
    EXPECT_NE(ticked.err.find("B: unusable MAC"), std::string::npos) << ticked.err;
    const auto mac = Wake({"--dry-run", "--mac", kMacD, "--to", "localhost"});
    EXPECT_EQ(mac.exitCode, 0) << mac.err;
    EXPECT_EQ(mac.out, std::string(kMacD) + ": would send to localhost port 9 (MAC 0D:0D:0D:0D:0D:04)\n");
    EXPECT_TRUE(Received(0).empty());
}

TEST_F(NorvaneWakeTest, WrongCommandLinesAreUsageErrors) {
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{{},
                                                                                      {"--ticked", "--list"},
                                                                                      {"--ticked", "Alpha"},
                                                                                      {"--json", "--ticked"},
                                                                                      {"--to", "::1", "Alpha"},
                                                                                      {"--mac"},
                                                                                      {"--mac", kMacA, "--store", "x"},
                                                                                      {"--list", "--dry-run"},
                                                                                      {"--bogus"},
                                                                                      {"--ticked=1"}}) {
        const auto run = Wake(args);
        EXPECT_EQ(run.exitCode, 2) << (args.empty() ? "(none)" : args[0]);
        EXPECT_NE(run.err.find("Try 'norvane-wake --help'."), std::string::npos);
    }
    EXPECT_TRUE(Received(0).empty());
}

TEST_F(NorvaneWakeTest, HelpAndVersion) {
    const auto help = Wake({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.out.rfind("Usage: norvane-wake", 0), 0u) << help.out;
    const auto version = Wake({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, "norvane-wake v 1.00 (build 31)\n");
}
