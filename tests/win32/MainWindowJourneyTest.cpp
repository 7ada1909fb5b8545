// The main window's journey under wine64 on a real display: items added, overwritten, selected and
// ticked through the real controls, woken with packets caught inside the test's own network
// namespace, deleted after the question, and the calculator.
#include "common/Cp1250Literal.h"
#include "support/ExpectedMagicPacket.h"
#include "support/OfflineUpdateServices.h"
#include "support/ProgramFolder.h"
#include "support/TestNamespace.h"
#include "support/UdpReceiver.h"
#include "win32/Application.h"
#include "win32/ControlIds.h"
#include "win32/MessageLoop.h"
#include "win32/TForm1.h"
#include "win32/WindowDriver.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <optional>
#include <string>
#include <vector>

namespace norvane::test {
namespace {

using namespace std::chrono_literals;

// The button kind is a number in the low style bits, not a flag, so it is masked out and compared
// whole; testing single bits would also match other kinds.
bool HasDefaultBorder(HWND button) {
    return (GetWindowLongPtrW(button, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
}

class MainWindowJourneyTest : public InTestNamespace {
protected:
    void SetUp() override {
        InTestNamespace::SetUp();
        // A failed ASSERT in the base SetUp only returns from that function, so without this check
        // the window would be built without its network namespace.
        if (HasFatalFailure()) {
            return;
        }
        InitializeWindowsApplication();
        // Has to be on disk before the form is constructed, because the constructor can already
        // run the update check.
        m_folder.WriteData("settings.vns", "[Main]\r\nCheckUpdOnRun=0\r\n\r\n");
        m_form.emplace(m_folder.Exe(), OfflineUpdateServices());
        m_form->Show();
        Pump();
    }
    void TearDown() override {
        // The form goes while its folder still exists, and the pump then clears messages left in
        // the thread's queue, which the next test would otherwise receive. After an early return
        // from SetUp the optional is empty and the reset does nothing.
        m_form.reset();
        Pump();
    }

    // Dereferences m_form, so it may be called only after SetUp has built the window.
    [[nodiscard]] HWND Control(int id) const { return ControlOf(m_form->Handle(), id); }
    // The click is sent, not posted, so the entry has been handled on return. Where a refusal is
    // expected, its box must be answered in the script beforehand.
    void Add(const std::wstring& name, const std::wstring& mac, const std::wstring& broadcast) {
        SetTextOf(Control(id::Eitem), name);
        SetTextOf(Control(id::Emac), mac);
        SetTextOf(Control(id::Ebroadcast), broadcast);
        Click(Control(id::BitBtn2));
    }

    ProgramFolder m_folder;
    // Optional because the settings file must be written first. Declared after m_folder so that it
    // is also destroyed before it.
    std::optional<TForm1> m_form;
};

TEST_F(MainWindowJourneyTest, AddOverwriteSelectTickWakeDeleteCalculate) {
    MessageBoxScript boxes(/*strict=*/true);
    const HWND list = Control(id::CheckListBox1);

    Add(L"Office PC", L"00-1A-2B-3C-4D-5E", L"10.99.0.255");
    Add(L"NAS", L"001A2B3C4D7A", L"127.0.0.1");
    EXPECT_EQ(TextOf(Control(id::Eitem)), L"");
    EXPECT_EQ(TextOf(Control(id::Emac)), L"");
    EXPECT_EQ(TextOf(Control(id::Ebroadcast)), L"255.255.255.255");
    EXPECT_EQ(GetFocus(), Control(id::Eitem));
    // Letter case aside, the same name overwrites its item.
    Add(L"nas", L"00:1A:2B:3C:4D:7B", L"127.0.0.1");
    ASSERT_EQ(LineCount(list), 2);
    // NAS was added second yet stands first, so rows do not follow the order of adding. The
    // overwrite with "nas" also kept the first spelling.
    EXPECT_EQ(LineText(list, 0), L"NAS");
    EXPECT_EQ(LineText(list, 1), L"Office PC");
    // With no line selected, Space selects nothing and unticks nothing.
    const std::string beforeSpace = m_folder.ReadData("items.vns");
    // PressKey only posts the key, so nothing has happened until Pump dispatches it.
    PressKey(list, VK_SPACE);
    Pump();
    EXPECT_EQ(SelectedLine(list), -1);
    EXPECT_TRUE(IsTicked(list, 0));
    EXPECT_EQ(TextOf(Control(id::Eitem)), L"");
    EXPECT_EQ(m_folder.ReadData("items.vns"), beforeSpace);

    SelectLine(list, 1);
    EXPECT_EQ(TextOf(Control(id::Eitem)), L"Office PC");
    EXPECT_EQ(TextOf(Control(id::Emac)), L"00-1A-2B-3C-4D-5E");
    EXPECT_EQ(TextOf(Control(id::Ebroadcast)), L"10.99.0.255");
    // New items come ticked. A tick toggled on a line that was not selected selects it first.
    EXPECT_TRUE(IsTicked(list, 0));
    EXPECT_TRUE(IsTicked(list, 1));
    ToggleTick(list, 0);
    EXPECT_FALSE(IsTicked(list, 0));
    EXPECT_EQ(SelectedLine(list), 0);
    EXPECT_EQ(TextOf(Control(id::Eitem)), L"NAS");
    const std::string stored = m_folder.ReadData("items.vns");
    // The header and the next line are matched as one string, so checked has to be the first key
    // of the section.
    EXPECT_NE(stored.find("[NAS]\r\nchecked=0\r\n"), std::string::npos) << stored;
    EXPECT_NE(stored.find("[Office PC]\r\nchecked=1\r\n"), std::string::npos) << stored;

    // The ticks on screen decide, top to bottom.
    UdpReceiver receiver(9);
    // Queued before the click, which does not return until the box has been answered.
    boxes.Answer(mb::IdOk);
    Click(Control(id::BitBtn1));
    std::vector<Datagram> received = receiver.WaitFor(1);
    // Fatal, because the lines below index into the vector.
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].bytes, ExpectedMagicPacket({0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E}));
    EXPECT_EQ(received[0].sourceAddress, "10.99.0.1");
    // Space toggles the selected line's tick.
    PressKey(list, VK_SPACE);
    Pump();
    EXPECT_TRUE(IsTicked(list, 0));
    EXPECT_NE(m_folder.ReadData("items.vns").find("[NAS]\r\nchecked=1\r\n"), std::string::npos);
    boxes.Answer(mb::IdOk);
    Click(Control(id::BitBtn1));
    received = receiver.WaitFor(2);
    ASSERT_EQ(received.size(), 2u);
    // The last byte is 7B, not the 7A first entered, so the overwrite replaced the address too.
    // NAS comes first because it is row 0.
    EXPECT_EQ(received[0].bytes, ExpectedMagicPacket({0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x7B}));
    EXPECT_EQ(received[0].destinationAddress, "127.0.0.1");
    EXPECT_EQ(received[1].bytes, ExpectedMagicPacket({0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E}));
    // Waits a little longer to show that two ticked items give two packets and no third.
    EXPECT_TRUE(receiver.Drain(200ms).empty());
    // One box for each press of the button: the second press sent two packets but reported once.
    ASSERT_EQ(boxes.Shown().size(), 2u);
    EXPECT_EQ(boxes.Shown()[0].message, "Magický paket bol zaslaný."_cp);
    EXPECT_EQ(boxes.Shown()[0].caption, "Norvane");
    EXPECT_EQ(boxes.Shown()[0].flags, mb::Ok);

    // No keeps the item; Yes deletes it.
    SelectLine(list, 0);
    boxes.Answer(mb::IdNo);
    Click(Control(id::BitBtn3));
    EXPECT_EQ(LineCount(list), 2);
    boxes.Answer(mb::IdYes);
    Click(Control(id::BitBtn3));
    // Shown() keeps adding up: two wake notices, the question answered No and the one answered Yes
    // make four, so index 3 is the last question.
    ASSERT_EQ(boxes.Shown().size(), 4u);
    EXPECT_EQ(boxes.Shown()[3].message, "Nazoaj chcete označenú položku zmazať?"_cp);
    EXPECT_EQ(boxes.Shown()[3].flags, mb::IconQuestion | mb::YesNo);
    ASSERT_EQ(LineCount(list), 1);
    EXPECT_EQ(LineText(list, 0), L"Office PC");
    EXPECT_EQ(m_folder.ReadData("items.vns").find("[NAS]"), std::string::npos);

    SetTextOf(Control(id::Eip), L"192.168.1.77");
    SetTextOf(Control(id::Esubnet), L"255.255.240.0");
    Click(Control(id::BitBtn4));
    // In the third octet the mask 240 leaves 15 host bits: 1 & 240 is 0, and 0 | 15 gives 15. The
    // last octet is all host bits, hence 255.
    EXPECT_EQ(TextOf(Control(id::Ebroadcast)), L"192.168.15.255");
    EXPECT_EQ(TextOf(Control(id::Eip)), L"");
    EXPECT_EQ(TextOf(Control(id::Esubnet)), L"255.255.255.0");
}

TEST_F(MainWindowJourneyTest, AWrongFieldIsRefusedAndGetsTheFocus) {
    MessageBoxScript boxes(/*strict=*/true);
    boxes.Answer(mb::IdOk);
    // Only the broadcast address is wrong, as 300 does not fit an octet, so the message and the
    // focus can come from no other field.
    Add(L"PC", L"001A2B3C4D5E", L"300.1.1.1");
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].message, "Zadaná Broadcast IP nie je korektná."_cp);
    EXPECT_EQ(boxes.Shown()[0].flags, mb::IconError);
    EXPECT_EQ(GetFocus(), Control(id::Ebroadcast));
    EXPECT_EQ(LineCount(Control(id::CheckListBox1)), 0);
}

TEST_F(MainWindowJourneyTest, AnItemFieldRefusesWhatTheStoreCannotHold) {
    const HWND name = Control(id::Eitem);
    SetTextOf(name, L"Kancelária €");
    EXPECT_EQ(TextOf(name), L"Kancelária €");
    SetTextOf(name, L"Kancelária € \u6F22");
    // The whole new text is refused and the old one stays. Had just the one character been
    // dropped, a trailing space would remain.
    EXPECT_EQ(TextOf(name), L"Kancelária €") << "a character outside Windows-1250 is refused";
    // The calculator's fields are never stored, and keep what they are given.
    SetTextOf(Control(id::Eip), L"\u6F22");
    EXPECT_EQ(TextOf(Control(id::Eip)), L"\u6F22");
}

TEST_F(MainWindowJourneyTest, TabGoesThroughTheWindowsButtonsThenEachGroupInItsOrder) {
    const int expected[] = {id::BitBtn8,       id::BitBtn13, id::BitBtn9, id::Eitem,   id::Emac,
                            id::Ebroadcast,    id::Eip,      id::Esubnet, id::BitBtn2, id::BitBtn4,
                            id::CheckListBox1, id::BitBtn1,  id::BitBtn3, id::BitBtn7};
    // Starts at the last control of the list, so the first step also checks that Tab wraps round
    // to BitBtn8.
    HWND at = Control(id::BitBtn7);
    for (const int next : expected) {
        at = GetNextDlgTabItem(m_form->Handle(), at, FALSE);
        // Fatal, because each step starts from the control just reached and one miss would shift
        // those after it.
        ASSERT_EQ(GetDlgCtrlID(at), next);
    }
}

TEST_F(MainWindowJourneyTest, EnterPressesTheFocusedButton) {
    MessageBoxScript boxes(/*strict=*/true);
    SetTextOf(Control(id::Eip), L"10.0.0.1");
    SetTextOf(Control(id::Esubnet), L"255.0.0.0");
    // The keys are handled by ProcessPendingMessages and not by Pump, which only translates and
    // dispatches and gives Enter and Tab no dialog meaning.
    PressKey(Control(id::BitBtn4), VK_RETURN);
    ProcessPendingMessages();
    EXPECT_EQ(TextOf(Control(id::Ebroadcast)), L"10.255.255.255");
    EXPECT_TRUE(HasDefaultBorder(Control(id::BitBtn4)));
    // PressKey first puts the focus on BitBtn3, so Tab lands on BitBtn7, its successor in the tab
    // order.
    PressKey(Control(id::BitBtn3), VK_TAB);
    ProcessPendingMessages();
    ASSERT_EQ(GetFocus(), Control(id::BitBtn7));
    EXPECT_TRUE(HasDefaultBorder(Control(id::BitBtn7)));
    EXPECT_FALSE(HasDefaultBorder(Control(id::BitBtn4)));

    // A click into a field takes the border away: there Enter presses nothing.
    const HWND name = Control(id::Eitem);
    // Posted, so that the click passes through the message loop like the keys above; a sent
    // message would bypass it.
    PostMessageW(name, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    PostMessageW(name, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
    ProcessPendingMessages();
    ASSERT_EQ(GetFocus(), name);
    for (const int button :
         {id::BitBtn1, id::BitBtn2, id::BitBtn3, id::BitBtn4, id::BitBtn7, id::BitBtn8, id::BitBtn9, id::BitBtn13}) {
        EXPECT_FALSE(HasDefaultBorder(Control(button))) << button;
    }
}

} // namespace
} // namespace norvane::test
