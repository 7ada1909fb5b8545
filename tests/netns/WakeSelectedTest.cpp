// The wake command of the main window against a scripted window, its packets caught inside the
// test's own network namespace.
#include "common/Cp1250Literal.h"
#include "forms/MainForm.h"
#include "support/ExpectedMagicPacket.h"
#include "support/OfflineUpdateServices.h"
#include "support/ProgramFolder.h"
#include "support/ScriptedViews.h"
#include "support/TestNamespace.h"
#include "support/UdpReceiver.h"

#include <optional>
#include <string>
#include <vector>

namespace norvane::test {
namespace {

using namespace std::chrono_literals;

class WakeSelectedTest : public InTestNamespace {
protected:
    void SetUp() override {
        InTestNamespace::SetUp();
        if (!HasFatalFailure()) {
            m_receiver.emplace(9);
        }
    }

    // Call it after items.vns is written: the tests use the filled list as soon as this returns.
    MainForm& Start() {
        m_form.emplace(m_view, m_folder.Exe(), OfflineUpdateServices());
        m_form->FormCreate();
        return *m_form;
    }

    ProgramFolder m_folder;
    ScriptedMainWindow m_view;
    // Declared after the folder and the window, so the form is destroyed before both of them.
    std::optional<MainForm> m_form;
    std::optional<UdpReceiver> m_receiver;
};

// The file lists the items as a5, a3, a1, a2, a4 while the window shows them as a1 to a5, so the
// arrival order tells which of the two orders the sending follows.
TEST_F(WakeSelectedTest, SendsToTheTickedLinesTopToBottomThenSaysSoOnce) {
    // Listed as a1..a5; a4 is ticked in the file but unticked on screen before the press.
    const std::string stored = "[a5]\r\nchecked=1\r\nmac=00:00:00:00:00:05\r\nbroadcast=\r\n\r\n"
                               "[a3]\r\nchecked=1\r\nmac=000000000003\r\nbroadcast=127.0.0.1\r\n\r\n"
                               "[a1]\r\nchecked=1\r\nmac=00-00-00-00-00-01\r\nbroadcast=10.99.0.255\r\n\r\n"
                               "[a2]\r\nchecked=0\r\nmac=000000000002\r\nbroadcast=127.0.0.1\r\n\r\n"
                               "[a4]\r\nchecked=1\r\nmac=000000000004\r\nbroadcast=127.0.0.1\r\n\r\n";
    m_folder.WriteData("items.vns", stored);
    MainForm& form = Start();
    ASSERT_EQ(m_view.list.LineText(3), "a4");
    // Rows count from zero, so row 3 is a4. With a2 unticked in the file and a4 unticked here, a1,
    // a3 and a5 remain.
    m_view.list.SetChecked(3, false);
    form.BitBtn1Click();

    const std::vector<Datagram> received = m_receiver->WaitFor(3);
    ASSERT_EQ(received.size(), 3u);
    EXPECT_EQ(received[0].bytes, ExpectedMagicPacket({0x00, 0x00, 0x00, 0x00, 0x00, 0x01}));
    EXPECT_EQ(received[0].sourceAddress, "10.99.0.1");
    EXPECT_EQ(received[1].bytes, ExpectedMagicPacket({0x00, 0x00, 0x00, 0x00, 0x00, 0x03}));
    EXPECT_EQ(received[1].sourceAddress, "127.0.0.1");
    EXPECT_EQ(received[2].bytes, ExpectedMagicPacket({0x00, 0x00, 0x00, 0x00, 0x00, 0x05}))
        << "an empty broadcast text goes to 255.255.255.255";
    // Three datagrams were taken above, so one more here would come from a2, a4 or a repeated
    // send.
    EXPECT_TRUE(m_receiver->Drain(200ms).empty());

    EXPECT_EQ(m_view.Boxes(), (std::vector{ShownBox{std::string("Magický paket bol zaslaný."_cp), "Norvane", mb::Ok}}));
    // The file must still be byte for byte what was stored, with a4 ticked: neither the untick nor
    // the wake command writes it.
    EXPECT_EQ(m_folder.ReadData("items.vns"), stored);
}

TEST_F(WakeSelectedTest, AnItemWithoutAUsableMacIsSkippedAndTheMessageStillComes) {
    // Item a has eleven digits and comes first, so b's packet also shows that the loop goes on
    // after a skipped item.
    m_folder.WriteData("items.vns", "[a]\r\nchecked=1\r\nmac=00000000001\r\nbroadcast=127.0.0.1\r\n\r\n"
                                    "[b]\r\nchecked=1\r\nmac=000000000002\r\nbroadcast=127.0.0.1\r\n\r\n");
    Start().BitBtn1Click();
    const std::vector<Datagram> received = m_receiver->WaitFor(1);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].bytes, ExpectedMagicPacket({0x00, 0x00, 0x00, 0x00, 0x00, 0x02}));
    EXPECT_TRUE(m_receiver->Drain(200ms).empty());
    // One box for the whole press, although one of the two ticked items was skipped.
    EXPECT_EQ(m_view.Boxes().size(), 1u);
}

} // namespace
} // namespace norvane::test
