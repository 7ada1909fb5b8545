/*
 * Sends magic packets through SendMagicPacket and SendMagicPacketReporting inside a test network
 * namespace and compares what a UDP receiver on port 9 caught with tables of expected results. The
 * fixture opens the receiver before a test body runs, so nothing is sent before someone listens.
 * Successful sends are judged by payload, addresses and count, failing ones by silence on the
 * port. All cases of a test share one receiver, so datagrams left unread by one case would be
 * counted in a later one.
 */
#include "wol/SendMagicPacket.h"
#include "support/ExpectedMagicPacket.h"
#include "support/TestNamespace.h"
#include "support/UdpReceiver.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <vector>

using namespace norvane;
using namespace std::chrono_literals;

namespace {

constexpr const char* kMac = "0A-1B-2C-3D-4E-5F";

constexpr std::array<std::uint8_t, 6> kMacBytes = {0x0A, 0x1B, 0x2C, 0x3D, 0x4E, 0x5F};

class SendMagicPacketTest : public test::InTestNamespace {
protected:
    void SetUp() override {
        InTestNamespace::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so without this
        // check the receiver would be opened although the namespace setup had failed.
        if (!HasFatalFailure()) {
            m_receiver.emplace(9);
        }
    }

    std::optional<test::UdpReceiver> m_receiver;
};

} // namespace

TEST_F(SendMagicPacketTest, OneDatagramArrivesOnPort9ForEveryKindOfDestination) {
    const struct {
        const char* address;
        const char* destination; // where the datagram arrives
        const char* source;      // the address it comes from
    } cases[] = {
        {"127.0.0.1", "127.0.0.1", "127.0.0.1"},
        // Dotted IPv4 texts are decimal however many leading zeros they carry, never octal.
        {"127.000.000.010", "127.0.0.10", "127.0.0.1"},
        {"127.0.0.09", "127.0.0.9", "127.0.0.1"},
        {"0127.0.0.1", "127.0.0.1", "127.0.0.1"},
        {" 127.0.0.1 ", "127.0.0.1", "127.0.0.1"},
        {"10.99.0.1", "10.99.0.1", "10.99.0.1"},
        {"10.99.0.255", "10.99.0.255", "10.99.0.1"}, // directed broadcast: needs SO_BROADCAST
        {"", "255.255.255.255", "10.99.0.1"},
        {"::1", "::1", "::1"},
        {"localhost", "127.0.0.1", "127.0.0.1"},
    };
    for (const auto& c : cases) {
        SendMagicPacket(kMac, c.address);
        auto received = m_receiver->WaitFor(1);
        // Keeps listening after the first datagram, so a duplicate is counted against the address
        // that caused it and not against the next case.
        const auto extra = m_receiver->Drain(100ms);
        received.insert(received.end(), extra.begin(), extra.end());
        ASSERT_EQ(received.size(), 1u) << '"' << c.address << '"';
        EXPECT_EQ(received[0].bytes, test::ExpectedMagicPacket(kMacBytes)) << c.address;
        EXPECT_EQ(received[0].destinationAddress, c.destination) << c.address;
        EXPECT_EQ(received[0].sourceAddress, c.source) << c.address;
        EXPECT_NE(received[0].sourcePort, 9) << c.address;
    }
}

TEST_F(SendMagicPacketTest, UnusableMacOrUnresolvableNameSendsNothingAndReturns) {
    // Both malformed MACs hold eleven hex digits, one short of the twelve that six bytes need. The
    // last pair has a good MAC, so there only the name can stop the send.
    for (const auto& [mac, address] : {std::pair{"", "127.0.0.1"}, std::pair{"0A1B2C3D4E5", "127.0.0.1"},
                                       std::pair{"0A-1B-2C-3D-4E-5", ""}, std::pair{kMac, "no-such-host.invalid"}}) {
        SendMagicPacket(mac, address);
    }
    EXPECT_TRUE(m_receiver->Drain(300ms).empty());
}

TEST_F(SendMagicPacketTest, ReportingVariantSaysWhatHappened) {
    const struct {
        const char* mac;
        const char* address;
        SendOutcome outcome;
        const char* destination;
        bool hasDetail;
    } cases[] = {
        {kMac, "", SendOutcome::Sent, "255.255.255.255", false},
        {kMac, "localhost", SendOutcome::Sent, "127.0.0.1", false},
        {kMac, "::1", SendOutcome::Sent, "::1", false},
        {"", "127.0.0.1", SendOutcome::EmptyMac, "", false},
        {"0A:1B:2C:3D:4E:5", "127.0.0.1", SendOutcome::MacTooShort, "", false},
        {kMac, "no-such-host.invalid", SendOutcome::Unresolved, "", true},
        {kMac, "192.0.2.1", SendOutcome::SendFailed, "192.0.2.1", true}, // no route in the namespace
    };
    for (const auto& c : cases) {
        // The unroutable case still expects its destination in the report, while the unresolved
        // name expects an empty one.
        const SendReport report = SendMagicPacketReporting(c.mac, c.address);
        EXPECT_EQ(report.outcome, c.outcome) << c.mac << " to " << c.address << ": " << report.detail;
        EXPECT_EQ(report.destination, c.destination) << c.address;
        EXPECT_EQ(report.detail.empty(), !c.hasDetail) << c.address << ": " << report.detail;
    }
    // Three rows expect Sent, so exactly three datagrams may be waiting; the four other rows must
    // have added none.
    EXPECT_EQ(m_receiver->WaitFor(3).size(), 3u);
    EXPECT_TRUE(m_receiver->Drain(100ms).empty());
}
