/*
 * Presses the window's wake button inside the test namespace and catches the datagrams on UDP port
 * 9. The store is written first, the window reads it, and one click sends to the lines ticked on
 * screen. The datagrams wait in the receiver and are compared after the window is gone. The
 * message box is counted as well, since it has to come once per click and not once per packet.
 */
#include "app/CheckListBox.h"
#include "common/Cp1250Literal.h"
#include "support/TestNamespace.h"
#include "support/UdpReceiver.h"
#include "support/ui/MainWindow.h"
#include "support/ui/MessageBoxScript.h"
#include "support/ui/ProgramFolder.h"
#include "wol/MagicPacket.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <optional>
#include <string>
#include <vector>

namespace norvane::test {
namespace {

using namespace std::chrono_literals;

// The parsed MAC is dereferenced without a check, so callers must pass a text that MacTextToBytes
// accepts.
std::vector<std::uint8_t> Payload(const char* mac) {
    const MagicPacket packet = MagicPacketPayload(*MacTextToBytes(mac));
    return {packet.begin(), packet.end()};
}

class WakeSelectedTest : public InTestNamespace {
protected:
    void SetUp() override {
        InTestNamespace::SetUp();
        // A failed ASSERT in the base SetUp() only leaves that function. Without this test the
        // receiver would be opened although the namespace was not entered.
        if (!HasFatalFailure()) {
            m_receiver.emplace(9);
        }
    }
    void TearDown() override { EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty()); }

    ProgramFolder m_folder;
    MessageBoxScript m_boxes;
    // Optional because members are constructed before SetUp() enters the namespace, and the socket
    // has to be opened after that.
    std::optional<UdpReceiver> m_receiver;
};

TEST_F(WakeSelectedTest, SendsToTheTickedLinesTopToBottomThenSaysSoOnce) {
    // Listed as a1..a5; a4 is ticked in the file but unticked on screen before the press.
    const std::string stored = "[a5]\r\nchecked=1\r\nmac=00:00:00:00:00:05\r\nbroadcast=\r\n\r\n"
                               "[a3]\r\nchecked=1\r\nmac=000000000003\r\nbroadcast=127.0.0.1\r\n\r\n"
                               "[a1]\r\nchecked=1\r\nmac=00-00-00-00-00-01\r\nbroadcast=10.99.0.255\r\n\r\n"
                               "[a2]\r\nchecked=0\r\nmac=000000000002\r\nbroadcast=127.0.0.1\r\n\r\n"
                               "[a4]\r\nchecked=1\r\nmac=000000000004\r\nbroadcast=127.0.0.1\r\n\r\n";
    m_folder.WriteData("items.vns", stored);
    {
        MainWindow window(m_folder.Exe());
        CheckListBox* list = ItemList(window.form);
        ASSERT_EQ(list->LineText(3), "a4");
        // Changes the tick on screen only; the file still says checked=1, as the last comparison
        // confirms. The wake must therefore go by the list and not by the store.
        list->SetChecked(3, false);

        Click(WakeButton(window.form));
    }

    const std::vector<Datagram> received = m_receiver->WaitFor(3);
    ASSERT_EQ(received.size(), 3u);
    // The file order is a5, a3, a1, a2, a4 and the list order a1 to a5. With a2 and a4 unticked,
    // the packets have to come as 1, 3, 5.
    EXPECT_EQ(received[0].bytes, Payload("000000000001"));
    EXPECT_EQ(received[0].sourceAddress, "10.99.0.1");
    EXPECT_EQ(received[1].bytes, Payload("000000000003"));
    EXPECT_EQ(received[1].sourceAddress, "127.0.0.1");
    EXPECT_EQ(received[2].bytes, Payload("000000000005")) << "an empty broadcast text goes to 255.255.255.255";
    // A packet for a2 or a4 would turn up here as a surplus one.
    EXPECT_TRUE(m_receiver->Drain(200ms).empty());

    ASSERT_EQ(m_boxes.Shown().size(), 1u);
    EXPECT_EQ(m_boxes.Shown()[0].message, "Magický paket bol zaslaný."_cp);
    EXPECT_EQ(m_boxes.Shown()[0].caption, "Norvane");
    EXPECT_EQ(m_boxes.Shown()[0].flags, mb::Ok);
    EXPECT_EQ(m_folder.ReadData("items.vns"), stored);
}

TEST_F(WakeSelectedTest, AnItemWithoutAUsableMacIsSkippedAndTheMessageStillComes) {
    // The first MAC has 11 digits, one short of the 12 needed. It stands above the good one, so
    // the run has to go on past it.
    m_folder.WriteData("items.vns", "[a]\r\nchecked=1\r\nmac=00000000001\r\nbroadcast=127.0.0.1\r\n\r\n"
                                    "[b]\r\nchecked=1\r\nmac=000000000002\r\nbroadcast=127.0.0.1\r\n\r\n");
    {
        MainWindow window(m_folder.Exe());
        Click(WakeButton(window.form));
    }
    const std::vector<Datagram> received = m_receiver->WaitFor(1);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].bytes, Payload("000000000002"));
    EXPECT_TRUE(m_receiver->Drain(200ms).empty());
    EXPECT_EQ(m_boxes.Shown().size(), 1u);
}

} // namespace
} // namespace norvane::test
