// The main window's behaviour against a scripted window: start-up and close, the target list, the
// item fields and the calculator. Which field holds the focus after each refusal is the window's.
#include "forms/MainForm.h"

#include "common/Cp1250Literal.h"
#include "common/Error.h"
#include "store/SettingsFile.h"
#include "support/OfflineUpdateServices.h"
#include "support/ProgramFolder.h"
#include "support/ScriptedViews.h"
#include "support/UpdateServerTest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace norvane::test {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// Where the design size of 486 x 496 lands centred on the scripted screen of 1024 x 768.
constexpr WindowRect kCentred{269, 136, 486, 496};

// The [Form] section as a close is expected to write it. Tests compare the settings file whole, so
// the key order, the CRLF line ends and the closing blank line all count. A WindowRect lists left,
// top, width, height, but the file has top and height first: {30, 40, 500, 450} becomes top=40,
// left=30, height=450, width=500.
std::string FormSection(const WindowRect& r, int state) {
    return "[Form]\r\ntop=" + std::to_string(r.top) + "\r\nleft=" + std::to_string(r.left) +
           "\r\nheight=" + std::to_string(r.height) + "\r\nwidth=" + std::to_string(r.width) +
           "\r\nstate=" + std::to_string(state) + "\r\n\r\n";
}

// Holds a program folder, a scripted window and the form that works on both. The form stays empty
// until Start, so a test can first put a store or settings file in place for the start-up to read.
// Start, SelectLine and ToggleTick stand in for the window: they change the scripted controls and
// then call the form's handler by hand.
class MainFormTest : public testing::Test {
protected:
    // The start-up steps of a program run from the test's folder, offline.
    MainForm& Start() {
        m_form.emplace(m_view, m_folder.Exe(), OfflineUpdateServices());
        m_form->FormCreate();
        return *m_form;
    }

    void Type(MainField field, std::string_view text) { m_view.TheField(field).Type(text); }
    [[nodiscard]] std::string Text(MainField field) { return m_view.Text(field); }
    [[nodiscard]] const std::vector<ScriptedLine>& Lines() const { return m_view.list.Lines(); }

    // A click on a line, as the list reports it.
    void SelectLine(int row) {
        // Selecting in the scripted list does not reach the form by itself; without the handler
        // call the fields would keep their old text.
        m_view.list.Select(row);
        m_form->CheckListBox1Click();
    }
    // A click on a line's tick box: the line is selected, then its tick toggles.
    void ToggleTick(int row) {
        if (m_view.list.SelectedRow() != row) {
            SelectLine(row);
        }
        // The tick changes before the handler runs, because the handler gets no argument and has
        // to find the new state in the list.
        m_view.list.SetChecked(row, !m_view.list.Checked(row));
        m_form->CheckListBox1ClickCheck();
    }

    // The form is declared last so that it is destroyed first, while the window it was given still
    // exists.
    ProgramFolder m_folder;
    ScriptedMainWindow m_view;
    std::optional<MainForm> m_form;
};

TEST_F(MainFormTest, FirstStartMakesDataNamesTheProgramAndCentresTheWindow) {
    const MainForm& form = Start();
    EXPECT_TRUE(fs::is_directory(m_folder.Folder() / "Data"));
    EXPECT_EQ(m_view.title, "Norvane [v 1.00 (build 31)]");
    EXPECT_EQ(form.Identity().ProgramVersionText, "v 1.00 (build 31)");
    EXPECT_EQ(form.Identity().ProgramName, "Norvane");
    EXPECT_EQ(form.Identity().ProgramExeName, "Norvane.exe");
    EXPECT_EQ(form.Identity().ProgramUpdateKey, "norvane");
    // Joining an empty name adds a trailing separator, and path comparison tells the two forms
    // apart: ProgramFolder has to end in one.
    EXPECT_EQ(form.Identity().ProgramFolder, m_folder.Folder() / "");
    EXPECT_TRUE(Lines().empty());
    EXPECT_EQ(m_view.normal, kCentred);
    EXPECT_EQ(m_view.state, WindowState::Normal);
    EXPECT_TRUE(m_view.Boxes().empty());
    EXPECT_TRUE(m_view.updates.Shown().empty()) << "offline, the start-up check says nothing";
    // A default directory_iterator is the end iterator, so equality means that the new folder is
    // empty.
    EXPECT_EQ(fs::directory_iterator(m_folder.Folder() / "Data"), fs::directory_iterator()) << "nothing written";

    // A program file without a version still has to start; the version part of the caption is then
    // just empty.
    const ProgramFolder unversioned("pe/no-version.exe");
    ScriptedMainWindow view;
    MainForm(view, unversioned.Exe(), OfflineUpdateServices()).FormCreate();
    EXPECT_EQ(view.title, "Norvane [v ]");
}

TEST_F(MainFormTest, APendingUpdateIsReportedBeforeTheRestOfTheStart) {
    // The file carries the same version text that the running program shows in its caption, and
    // the start reports the update as successful.
    WriteFileBytes(m_folder.Folder() / "updating.temp", "1.00 (build 31)\r\n");
    std::string captionMeanwhile;
    // Runs while the message is on show, so it catches the caption of that moment. It has to be
    // set before Start, which shows the message.
    m_view.updates.OnShow([this, &captionMeanwhile](const ShownMessage&) { captionMeanwhile = m_view.title; });
    Start();
    EXPECT_EQ(m_view.updates.Shown(),
              std::vector{Told(std::string("Aktualizácia prebehla úspešne."_cp), MessageKind::Information)});
    EXPECT_EQ(captionMeanwhile, "Norvane") << "shown before the caption is set";
    // With the file gone, the next start has no update left to report.
    EXPECT_FALSE(fs::exists(m_folder.Folder() / "updating.temp"));
}

TEST_F(MainFormTest, RestoresStateAndGeometryFromTheSettingsFile) {
    struct Case {
        const char* name;
        std::string settings;
        WindowState state;
        WindowRect normal;
    };
    const std::string stored = "[Form]\r\ntop=10\r\nleft=20\r\nheight=300\r\nwidth=400\r\n";
    // The stored rectangle reads as left 20, top 10, 400 wide and 300 high. It is used for the
    // normal and minimized states and when no state is stored, but not for maximized or for the
    // unknown state 5. Values fall back one by one: in the fifth row the top "abc" becomes the
    // centred 136 and the missing height the design's 496, while left 20 and the width 0x200 = 512
    // are kept.
    const Case cases[] = {
        {"normal", stored + "state=1\r\n", WindowState::Normal, {20, 10, 400, 300}},
        {"minimized", stored + "state=0\r\n", WindowState::Minimized, {20, 10, 400, 300}},
        {"maximized: the normal rectangle stays centred", stored + "state=2\r\n", WindowState::Maximized, kCentred},
        {"unknown state", stored + "state=5\r\n", WindowState::Normal, kCentred},
        {"no state, a top that is no number, a hexadecimal width",
         "[Form]\r\ntop=abc\r\nleft=20\r\nwidth=0x200\r\n",
         WindowState::Normal,
         {20, kCentred.top, 512, 496}},
        {"off the screen, as stored",
         "[Form]\r\ntop=-3000\r\nleft=5000\r\nheight=10\r\nwidth=20\r\n",
         WindowState::Normal,
         {5000, -3000, 20, 10}},
        {"option off", stored + "state=2\r\n[Main]\r\nRememberPosSize=0\r\n", WindowState::Normal, kCentred},
    };
    for (const Case& c : cases) {
        // A fresh folder and window for each case, so that a rectangle restored in one cannot pass
        // for the result of the next.
        const ProgramFolder folder;
        folder.WriteData("settings.vns", c.settings);
        ScriptedMainWindow view;
        MainForm(view, folder.Exe(), OfflineUpdateServices()).FormCreate();
        EXPECT_EQ(view.state, c.state) << c.name;
        EXPECT_EQ(view.normal, c.normal) << c.name;
        // Starting only reads the settings: even values it could not use stay in the file as they
        // were.
        EXPECT_EQ(folder.ReadData("settings.vns"), c.settings) << c.name;
    }
}

TEST_F(MainFormTest, TheCloseWritesTheRectangleTheWindowRestoresToAndItsState) {
    const struct {
        WindowState state;
        int stored;
    } cases[] = {{WindowState::Minimized, 0}, {WindowState::Normal, 1}, {WindowState::Maximized, 2}};
    // With the option off the start ignores a stored rectangle, yet each close below still has to
    // write one.
    m_folder.WriteData("settings.vns", "[Main]\r\nRememberPosSize=0\r\n");
    MainForm& form = Start();
    // Set after Start, which would otherwise replace it with the centred rectangle.
    m_view.normal = {30, 40, 500, 450};
    for (const auto& c : cases) {
        m_view.state = c.state;
        m_view.restoresMaximized = false;
        form.FormClose();
        // The file is compared whole after each close, so the [Main] section must survive and the
        // [Form] section must be replaced, not added a second time.
        EXPECT_EQ(m_folder.ReadData("settings.vns"),
                  "[Main]\r\nRememberPosSize=0\r\n\r\n" + FormSection(m_view.RestoredRect(), c.stored))
            << "written whatever the option says, state " << c.stored;
    }
    // A minimized window that would come back maximized stores its maximized rectangle, but its
    // state is still written as 0 for minimized.
    m_view.state = WindowState::Minimized;
    m_view.restoresMaximized = true;
    form.FormClose();
    EXPECT_EQ(m_folder.ReadData("settings.vns"),
              "[Main]\r\nRememberPosSize=0\r\n\r\n" + FormSection(m_view.maximized, 0));

    form.BitBtn9Click();
    EXPECT_EQ(m_view.closeRequests, 1) << "Exit closes the window as its close box does";
}

TEST_F(MainFormTest, AnUnreadableStoreAtStartEndsTheStartUpAfterTheCaption) {
    // A folder under the store's name makes the store present but unreadable. A missing file would
    // not do, since that counts as an empty store.
    fs::create_directories(m_folder.Data("items.vns"));
    m_folder.WriteData("settings.vns", "[Form]\r\ntop=10\r\nleft=20\r\nstate=1\r\n");
    // Start is not used here, because FormCreate has to run inside EXPECT_THROW.
    m_form.emplace(m_view, m_folder.Exe(), OfflineUpdateServices());
    EXPECT_THROW(m_form->FormCreate(), Error);
    EXPECT_EQ(m_view.title, "Norvane [v 1.00 (build 31)]");
    // The settings hold left 20 and top 10, so a restore would show. The untouched rectangle
    // proves that the store is read after the caption is set and before the window is placed.
    EXPECT_EQ(m_view.normal, (WindowRect{0, 0, 486, 496})) << "neither centred nor restored";
}

TEST_F(MainFormTest, AddChecksBroadcastThenNameThenMacAndStoresWhatWasTyped) {
    Start();
    struct Case {
        const char* name;
        const char* mac;
        const char* broadcast;
        std::string_view message;
        MainField focus;
    };
    const Case refused[] = {
        {"", "", "", "Zadaná Broadcast IP nie je korektná."_cp, MainField::Ebroadcast},
        {"PC", "00", "192.168.1", "Zadaná Broadcast IP nie je korektná."_cp, MainField::Ebroadcast},
        {"", "", "255.255.255.255", "Zadajte prosím názov položky."_cp, MainField::Eitem},
        {"", "00", " 10.0.0.255", "Zadajte prosím názov položky."_cp, MainField::Eitem},
        {" ", "", "255.255.255.255", "Zadajte prosím MAC adresu."_cp, MainField::Emac},
    };
    for (const Case& c : refused) {
        // Boxes and focus are cleared for each case; otherwise those of the case before would be
        // counted again.
        m_view.ClearBoxes();
        m_view.focus.reset();
        Type(MainField::Eitem, c.name);
        Type(MainField::Emac, c.mac);
        Type(MainField::Ebroadcast, c.broadcast);
        m_form->BitBtn2Click();
        EXPECT_EQ(m_view.Boxes(), (std::vector{ShownBox{std::string(c.message), "Norvane", mb::IconError}}));
        EXPECT_EQ(m_view.focus, c.focus) << c.message;
        EXPECT_EQ(Text(MainField::Eitem), c.name) << "the fields keep what was typed";
        EXPECT_EQ(Text(MainField::Ebroadcast), c.broadcast);
        // A refused add must not even create the store file.
        EXPECT_FALSE(fs::exists(m_folder.Data("items.vns")));
    }

    m_view.ClearBoxes();
    m_view.list.Select(-1);
    Type(MainField::Eitem, " Žilina PC "_cp);
    Type(MainField::Emac, "00-11-22-33-44-55");
    Type(MainField::Ebroadcast, "10.0.0.255");
    m_form->BitBtn2Click();
    EXPECT_TRUE(m_view.Boxes().empty());
    // The blanks around the name go into the file as typed, and a new item is stored as ticked.
    EXPECT_EQ(m_folder.ReadData("items.vns"),
              "[ Žilina PC ]\r\nchecked=1\r\nmac=00-11-22-33-44-55\r\nbroadcast=10.0.0.255\r\n\r\n"_cp);
    EXPECT_EQ(Lines(), std::vector<ScriptedLine>{{std::string("Žilina PC"_cp)}}) << "the store trims names as it reads";
    EXPECT_EQ(Text(MainField::Eitem), "");
    EXPECT_EQ(Text(MainField::Emac), "");
    EXPECT_EQ(Text(MainField::Ebroadcast), "255.255.255.255");
    EXPECT_EQ(m_view.list.SelectedRow(), -1);
    EXPECT_EQ(m_view.focus, MainField::Eitem);
}

TEST_F(MainFormTest, AddingANameInOtherLetterCaseOverwritesThatItemAndTicksIt) {
    // Stored unticked, so that the tick seen after the add can only come from the add.
    m_folder.WriteData("items.vns", "[PC1]\r\nchecked=0\r\nmac=AA\r\nbroadcast=1.1.1.1\r\n\r\n");
    Start();
    SelectLine(0);
    Type(MainField::Eitem, "pc1");
    Type(MainField::Emac, "00:11:22:33:44:55");
    Type(MainField::Ebroadcast, "10.0.0.255");
    m_form->BitBtn2Click();
    // One line is left, and it keeps the stored spelling "PC1" although "pc1" was typed.
    EXPECT_EQ(Lines(), (std::vector<ScriptedLine>{{"PC1", true}}));
    EXPECT_EQ(m_view.list.SelectedRow(), -1);
    EXPECT_EQ(m_folder.ReadData("items.vns"),
              "[PC1]\r\nchecked=1\r\nmac=00:11:22:33:44:55\r\nbroadcast=10.0.0.255\r\n\r\n");

    // A changed name is a new item; the old one stays.
    SelectLine(0);
    // Only the name is typed; the MAC and broadcast addresses are those the selection put into the
    // fields, so the add passes its checks.
    Type(MainField::Eitem, "PC2");
    m_form->BitBtn2Click();
    EXPECT_EQ(Lines(), (std::vector<ScriptedLine>{{"PC1", true}, {"PC2", true}}));
}

// Stored values may hold what a field cannot show: a byte Windows-1250 leaves undefined, a tab.
TEST_F(MainFormTest, AnItemIsShownAndStoredAgainByteForByte) {
    const std::string addresses = "mac=00\x90:11\r\nbroadcast=10.0.0.255\r\n\r\n";
    const std::string other = "[Other]\r\nchecked=1\r\nmac=0B\r\nbroadcast=10.0.0.1\r\n\r\n";
    // The store lists this item first, but the list is sorted, so "Other" is row 0 and this item
    // is row 1.
    m_folder.WriteData("items.vns", "[PC\x81\tA]\r\nchecked=0\r\n" + addresses + other);
    Start();
    ASSERT_EQ(Lines(), (std::vector<ScriptedLine>{{"Other", true}, {"PC\x81\tA", false}}));
    SelectLine(1);
    EXPECT_EQ(Text(MainField::Eitem), "PC\x81\tA");
    EXPECT_EQ(Text(MainField::Emac), "00\x90:11");
    // The fields were not edited, so the add must get back the stored bytes. If the byte 0x81 came
    // back as a substitute, the name would match no stored item and a second one would appear.
    m_form->BitBtn2Click();
    EXPECT_TRUE(m_view.Boxes().empty());
    EXPECT_EQ(m_folder.ReadData("items.vns"), "[PC\x81\tA]\r\nchecked=1\r\n" + addresses + other)
        << "the selected item is overwritten, not stored a second time";
}

TEST_F(MainFormTest, ListIsSortedWithoutRegardToCaseAndTakesTicksFromTheStore) {
    // Alpha and Žilina have no "checked" key, and a missing key counts as ticked. The names are
    // stored out of order, so the order seen on screen is the list's own.
    m_folder.WriteData("items.vns", "[beta]\r\nchecked=0\r\n\r\n[Alpha]\r\n\r\n[gamma]\r\nchecked=1\r\n\r\n"
                                    "[Žilina]\r\n\r\n[zebra]\r\nchecked=0\r\n\r\n"_cp);
    Start();
    EXPECT_EQ(
        Lines(),
        (std::vector<ScriptedLine>{
            {"Alpha", true}, {"beta", false}, {"gamma", true}, {"zebra", false}, {std::string("Žilina"_cp), true}}));
    EXPECT_EQ(m_view.list.SelectedRow(), -1);
}

TEST_F(MainFormTest, SelectingShowsTheItemAndEveryTickIsWrittenAtOnce) {
    m_folder.WriteData("items.vns", "[A]\r\nmac=0A\r\nbroadcast=10.0.0.1\r\n\r\n[B]\r\nmac=0B\r\n\r\n");
    Start();
    // Both handlers can be called with no line selected and must then leave the fields and the
    // store alone.
    m_form->CheckListBox1Click();
    m_form->CheckListBox1ClickCheck();
    EXPECT_EQ(Text(MainField::Eitem), "") << "no line selected, nothing shown";

    SelectLine(0);
    EXPECT_EQ(Text(MainField::Eitem), "A");
    EXPECT_EQ(Text(MainField::Emac), "0A");
    EXPECT_EQ(Text(MainField::Ebroadcast), "10.0.0.1");
    EXPECT_EQ(m_folder.ReadData("items.vns"), "[A]\r\nmac=0A\r\nbroadcast=10.0.0.1\r\n\r\n[B]\r\nmac=0B\r\n\r\n")
        << "a selection writes nothing";

    // Item B has no "checked" key and so starts ticked; the first toggle unticks it and adds
    // checked=0 at the end of its section. Item A, which was not toggled, gets no key.
    ToggleTick(1);
    EXPECT_EQ(Text(MainField::Eitem), "B");
    EXPECT_EQ(Text(MainField::Ebroadcast), "") << "missing in the store";
    EXPECT_EQ(m_folder.ReadData("items.vns"),
              "[A]\r\nmac=0A\r\nbroadcast=10.0.0.1\r\n\r\n[B]\r\nmac=0B\r\nchecked=0\r\n\r\n");
    // The second toggle changes the value where it stands and adds no second key.
    ToggleTick(1);
    EXPECT_EQ(m_folder.ReadData("items.vns"),
              "[A]\r\nmac=0A\r\nbroadcast=10.0.0.1\r\n\r\n[B]\r\nmac=0B\r\nchecked=1\r\n\r\n");
    EXPECT_TRUE(m_view.Boxes().empty());
}

TEST_F(MainFormTest, DeleteAsksAndDeletesOnlyOnYes) {
    const std::string stored = "[A]\r\nchecked=1\r\nmac=0A\r\nbroadcast=10.0.0.1\r\n\r\n[B]\r\nchecked=1\r\n\r\n";
    m_folder.WriteData("items.vns", stored);
    Start();
    m_form->BitBtn3Click();
    EXPECT_TRUE(m_view.Boxes().empty()) << "nothing selected, nothing asked";

    SelectLine(0);
    // The answer is set before the click, because the box is shown and answered inside the
    // handler.
    m_view.Answer(mb::IdNo);
    m_form->BitBtn3Click();
    const ShownBox question{std::string("Nazoaj chcete označenú položku zmazať?"_cp), "Norvane",
                            mb::IconQuestion | mb::YesNo};
    EXPECT_EQ(m_view.Boxes(), std::vector{question});
    // After a No the file is unchanged byte for byte and the line stays selected, so the next
    // click can ask about the same item.
    EXPECT_EQ(m_folder.ReadData("items.vns"), stored);
    EXPECT_EQ(m_view.list.SelectedRow(), 0);

    m_view.Answer(mb::IdYes);
    m_form->BitBtn3Click();
    EXPECT_EQ(m_folder.ReadData("items.vns"), "[B]\r\nchecked=1\r\n\r\n");
    EXPECT_EQ(Lines(), (std::vector<ScriptedLine>{{"B", true}}));
    EXPECT_EQ(m_view.list.SelectedRow(), -1);
    EXPECT_EQ(Text(MainField::Eitem), "A") << "the fields keep the deleted item";
    EXPECT_EQ(Text(MainField::Emac), "0A");
    m_form->BitBtn3Click();
    // The boxes were not cleared, so two means one for the No and one for the Yes; the last click
    // added none.
    EXPECT_EQ(m_view.Boxes().size(), 2U) << "no line selected after a delete";
}

TEST_F(MainFormTest, WakeWithNothingTickedOnScreenSendsNothingAndSaysNothing) {
    m_folder.WriteData("items.vns", "[A]\r\nchecked=1\r\nmac=001122334455\r\nbroadcast=10.0.0.255\r\n\r\n");
    Start();
    // The tick is changed in the list without calling the handler, so the store still says
    // checked=1. A wake that went by the store instead of the screen would have an item to send
    // to.
    m_view.list.SetChecked(0, false);
    m_form->BitBtn1Click();
    EXPECT_TRUE(m_view.Boxes().empty());
}

TEST_F(MainFormTest, CalculatorChecksAddressThenMaskAndFillsTheBroadcastField) {
    Start();
    struct Case {
        const char* ip;
        const char* mask;
        std::string_view message; // empty: calculated
        const char* result;       // the broadcast field afterwards
        MainField focus;          // the field at fault
    };
    const Case cases[] = {
        {"192.168.1.10", "255.255.255.0", "", "192.168.1.255", {}},
        {"10.1.2.3", "255.0.0.0", "", "10.255.255.255", {}},
        {"172.16.5.4", "255.255.240.0", "", "172.16.15.255", {}},
        {"192.168.1.200", "255.255.255.128", "", "192.168.1.255", {}},
        {"192.168.1.10", "0.0.0.0", "", "255.255.255.255", {}},
        {"192.168.1.10", "255.255.255.255", "", "192.168.1.10", {}},
        {"10.20.30.40", "255.0.255.0", "", "10.255.30.255", {}},
        {" 192.168.001.010", "255.255.255.000", "", "192.168.1.255", {}},
        {"192.168.1", "255.255.255.0", "Zadaná IP adresa nie je korektná."_cp, nullptr, MainField::Eip},
        {"192.168.1.1", "255.255.256.0", "Zadaná maska podsiete nie je korektná."_cp, nullptr, MainField::Esubnet},
        {"x", "y", "Zadaná IP adresa nie je korektná."_cp, nullptr, MainField::Eip},
    };
    for (const Case& c : cases) {
        m_view.ClearBoxes();
        m_view.focus.reset();
        Type(MainField::Eip, c.ip);
        Type(MainField::Esubnet, c.mask);
        // A known value in the result field tells the outcomes apart: a calculation has to replace
        // it, and a refusal has to leave it.
        Type(MainField::Ebroadcast, "1.2.3.4");
        m_form->BitBtn4Click();
        if (c.message.empty()) {
            EXPECT_TRUE(m_view.Boxes().empty()) << c.ip;
            EXPECT_EQ(Text(MainField::Eip), "");
            EXPECT_EQ(Text(MainField::Esubnet), "255.255.255.0");
            EXPECT_EQ(Text(MainField::Ebroadcast), c.result) << c.ip << " " << c.mask;
            EXPECT_FALSE(m_view.focus.has_value()) << "the focus stays";
        } else {
            EXPECT_EQ(m_view.Boxes(), (std::vector{ShownBox{std::string(c.message), "Norvane", mb::IconError}}));
            EXPECT_EQ(m_view.focus, c.focus) << c.ip;
            EXPECT_EQ(Text(MainField::Eip), c.ip);
            EXPECT_EQ(Text(MainField::Esubnet), c.mask);
            EXPECT_EQ(Text(MainField::Ebroadcast), "1.2.3.4");
        }
    }
}

TEST_F(MainFormTest, AStoreThatCannotBeWrittenEndsTheAddAndLeavesTheFields) {
    // A file where the "Data" folder was at the start: the store cannot be written.
    Start();
    EXPECT_TRUE(Lines().empty()) << "a missing store is an empty one";
    // This has to come after Start, which creates the "Data" folder. The file then holds the
    // folder's name, so the store's path can no longer be created.
    std::filesystem::remove_all(m_folder.Folder() / "Data");
    WriteFileBytes(m_folder.Folder() / "Data", "not a folder");
    Type(MainField::Eitem, "PC1");
    Type(MainField::Emac, "001122334455");
    Type(MainField::Ebroadcast, "10.0.0.255");
    // A try block instead of EXPECT_THROW, because the text of the error is checked too: it has to
    // name the store file.
    try {
        m_form->BitBtn2Click();
        ADD_FAILURE() << "no error";
    } catch (const Error& error) {
        EXPECT_NE(std::string(error.what()).find("items.vns"), std::string::npos) << error.what();
    }
    // The fields may be emptied only once the store is written; otherwise a failed add would lose
    // what was typed.
    EXPECT_EQ(Text(MainField::Eitem), "PC1");
    EXPECT_EQ(Text(MainField::Emac), "001122334455");
    EXPECT_EQ(Text(MainField::Ebroadcast), "10.0.0.255");
    EXPECT_TRUE(m_view.Boxes().empty()) << "the general error handler reports it";
}

// The update check against a local server: quiet at start-up when the settings ask for it, with
// its messages from the button.
class MainFormUpdateTest : public UpdateServerTest {
protected:
    ScriptedMainWindow m_view;
};

TEST_F(MainFormUpdateTest, ChecksQuietlyAtStartOnlyWhenAskedAndLoudlyOnTheButton) {
    // The catalogue offers the version that is already running, so a check finds nothing new.
    PublishCatalogue("run01 1.00 (build 31)\r\n");
    const std::string catalogue = "/download/norvane/index.inst";
    MainForm form(m_view, Exe(), m_services);
    form.FormCreate(); // no settings file: "CheckUpdOnRun" reads true
    // The hit count is the only trace of a quiet check: the server was asked once, though the
    // window showed nothing.
    EXPECT_EQ(Server().Hits(catalogue), 1);
    EXPECT_TRUE(m_view.updates.Shown().empty());
    form.BitBtn8Click(true);
    EXPECT_EQ(Server().Hits(catalogue), 2);
    EXPECT_EQ(
        m_view.updates.Shown(),
        std::vector{Told(std::string("Žiadne nové verzie programu \"Norvane\" nie su k dispozícii. Vaša verzia je "
                                     "aktuálna."_cp),
                         MessageKind::Information)});

    // Written before the second form is created, since its start-up reads the options. The count
    // staying at 2 shows that this start did not ask the server.
    SettingsFile(SettingsFilePath(Program())).WriteOptions(false, true);
    MainForm(m_view, Exe(), m_services).FormCreate();
    EXPECT_EQ(Server().Hits(catalogue), 2);
}

} // namespace
} // namespace norvane::test
