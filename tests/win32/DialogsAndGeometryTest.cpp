// Settings, About, a real MessageBoxW and the main window's geometry across a start, under wine64
// on a real display with a window manager.
#include "common/Cp1250Literal.h"
#include "forms/MainWindowDesign.h"
#include "support/OfflineUpdateServices.h"
#include "support/ProgramFolder.h"
#include "win32/Application.h"
#include "win32/ControlIds.h"
#include "win32/MessageBox.h"
#include "win32/MessageLoop.h"
#include "win32/TAbout.h"
#include "win32/TForm1.h"
#include "win32/TSettings.h"
#include "win32/WindowDriver.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

namespace norvane::test {
namespace {

using namespace std::chrono_literals;

// The program as main() puts it together, in a folder of its own.
class Program final {
public:
    explicit Program(const ProgramFolder& folder)
        : form(folder.Exe(), OfflineUpdateServices()), about(form.Handle()), settings(form.Handle()) {
        // The dialogs have to be attached before a test clicks a button that opens one.
        form.SetDialogs(&about, &settings);
        form.Show();
        Pump();
    }
    // Pump runs while the three windows still exist, since members are destroyed only after this
    // body.
    ~Program() { Pump(); }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    [[nodiscard]] HWND Control(int id) const { return ControlOf(form.Handle(), id); }

    // Declared before the dialogs, which are built from its handle; it is therefore also destroyed
    // after them.
    TForm1 form;
    TAbout about;
    TSettings settings;
};

// Gives each test its own program folder, whose settings file has the start-up update check off
// and no [Form] section, so a first start finds no saved geometry.
class WindowsTest : public testing::Test {
protected:
    void SetUp() override {
        InitializeWindowsApplication();
        m_folder.WriteData("settings.vns", "[Main]\r\nCheckUpdOnRun=0\r\n\r\n");
    }

    ProgramFolder m_folder;
};

TEST_F(WindowsTest, SettingsAreWrittenAtOnceAndTheCloseBoxWritesNothing) {
    // Replaces the fixture's settings with an empty file, so that the dialog shows both options at
    // their defaults, which are checked.
    m_folder.WriteData("settings.vns", "");
    Program program(m_folder);
    // Set only inside the callback, so the check after the click also proves that the callback
    // ran.
    bool sawDialog = false;
    // The steps inside the dialog are armed before the click that opens it, because that click
    // returns only once the modal dialog has closed.
    WhenModal([&] {
        const HWND dialog = program.settings.Handle();
        sawDialog = IsWindowVisible(dialog) != FALSE;
        EXPECT_EQ(TextOf(dialog), L"Norvane - Settings");
        EXPECT_FALSE(IsWindowEnabled(program.form.Handle())) << "modal";
        const HWND remember = ControlOf(dialog, id::ChBRememberPosSize);
        EXPECT_EQ(SendMessageW(ControlOf(dialog, id::ChBCheckUpdOnRup), BM_GETCHECK, 0, 0), BST_CHECKED);
        EXPECT_EQ(SendMessageW(remember, BM_GETCHECK, 0, 0), BST_CHECKED);
        // Only this option is toggled: it goes from checked to unchecked and is saved as
        // RememberPosSize=0, while the untouched one is saved as CheckUpdOnRun=1.
        Click(remember);
        Click(ControlOf(dialog, id::SettingsBitBtn1));
    });
    Click(program.Control(id::BitBtn13));
    EXPECT_TRUE(sawDialog);
    EXPECT_FALSE(IsWindowVisible(program.settings.Handle()));
    EXPECT_TRUE(IsWindowEnabled(program.form.Handle()));
    const std::string saved = m_folder.ReadData("settings.vns");
    EXPECT_EQ(saved, "[Main]\r\nCheckUpdOnRun=1\r\nRememberPosSize=0\r\n\r\n");

    // Escape, like the close box, closes the dialog and writes nothing.
    WhenModal([&] {
        const HWND dialog = program.settings.Handle();
        EXPECT_EQ(SendMessageW(ControlOf(dialog, id::ChBRememberPosSize), BM_GETCHECK, 0, 0), BST_UNCHECKED);
        // An option is changed before Escape, because with nothing changed an identical file would
        // not show that the change was dropped.
        Click(ControlOf(dialog, id::ChBCheckUpdOnRup));
        PressKey(ControlOf(dialog, id::ChBCheckUpdOnRup), VK_ESCAPE);
    });
    Click(program.Control(id::BitBtn13));
    EXPECT_FALSE(IsWindowVisible(program.settings.Handle()));
    EXPECT_EQ(m_folder.ReadData("settings.vns"), saved);
}

TEST_F(WindowsTest, AboutShowsTheCaptionAndOpensItsLinksThroughTheShell) {
    Program program(m_folder);
    // Collects the open requests, so the click on the mail label can be read back below as an
    // address and an owner window.
    RecordedShell shell;
    WhenModal([&] {
        const HWND dialog = program.about.Handle();
        EXPECT_EQ(TextOf(dialog), L"Norvane - About");
        EXPECT_EQ(TextOf(ControlOf(dialog, id::AboutLabel5)), TextOf(program.form.Handle()));
        EXPECT_EQ(TextOf(ControlOf(dialog, id::AboutLabel1)), L"Popisy zmien v jednotlivých verziách:");
        EXPECT_EQ(TextOf(ControlOf(dialog, id::Memo1)), L"[v 1.00 (build 31)]\r\n+ prvá oficiálne vydaná verzia");
        const HWND mail = ControlOf(dialog, id::AboutLabel3);
        // The press and the release together make the click, both at client point (2, 2), just
        // inside the label's corner.
        SendMessageW(mail, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
        SendMessageW(mail, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
        Click(ControlOf(dialog, id::Button1));
    });
    Click(program.Control(id::BitBtn7));
    EXPECT_TRUE(TextOf(program.form.Handle()).starts_with(L"Norvane [v 1.00 (build 31)]"));
    // Stops the test on a wrong count, because the lines below index the first request.
    ASSERT_EQ(shell.Requests().size(), 1u);
    EXPECT_TRUE(shell.Requests()[0].address.starts_with("mailto:"));
    EXPECT_TRUE(shell.Requests()[0].address.ends_with("?subject=Otazka k Norvane&body="));
    // The owner is the dialog, not the main window, which is disabled while the dialog is modal.
    EXPECT_EQ(shell.Requests()[0].owner, program.about.Handle());
    EXPECT_FALSE(IsWindowVisible(program.about.Handle()));
}

// A multi-line edit can take Tab and Enter as text. Here Tab has to move the focus on to the OK
// button, and Enter has to close the dialog.
TEST_F(WindowsTest, TabAndEnterLeaveAboutsMemo) {
    Program program(m_folder);
    WhenModal([&] {
        const HWND dialog = program.about.Handle();
        const HWND memo = ControlOf(dialog, id::Memo1);
        const HWND ok = ControlOf(dialog, id::Button1);
        EXPECT_EQ(GetFocus(), memo);
        PressKey(memo, VK_TAB);
        ProcessPendingMessages();
        EXPECT_EQ(GetFocus(), ok);
        // Enter in the memo presses the dialog's default button, "OK".
        PressKey(memo, VK_RETURN);
        ProcessPendingMessages();
        // If Enter did not close the dialog, the failure is recorded and OK closes it; otherwise
        // the click that opened it would never return and the test would hang.
        if (program.about.IsOpen()) {
            ADD_FAILURE() << "Enter in the memo left the dialog open";
            Click(ok);
        }
    });
    Click(program.Control(id::BitBtn7));
    EXPECT_FALSE(IsWindowVisible(program.about.Handle()));
}

TEST_F(WindowsTest, AnErrorACommandLeavesIsShownAndTheProgramGoesOn) {
    // A folder where the target store should be: it can be neither read nor written.
    std::filesystem::create_directories(m_folder.Data("items.vns"));
    // The script and its first answer must be in place before Program is built, because the
    // start-up already shows a box.
    MessageBoxScript boxes(/*strict=*/true);
    boxes.Answer(mb::IdOk);
    Program program(m_folder);
    ASSERT_EQ(boxes.Shown().size(), 1u) << "at start-up";
    EXPECT_EQ(boxes.Shown()[0].caption, "Norvane");
    EXPECT_EQ(boxes.Shown()[0].flags, mb::IconError);
    EXPECT_NE(boxes.Shown()[0].message.find("items.vns"), std::string::npos) << boxes.Shown()[0].message;
    EXPECT_TRUE(IsWindowVisible(program.form.Handle()));

    // Queued for the second box, which the command started by the click below brings up.
    boxes.Answer(mb::IdOk);
    SetTextOf(program.Control(id::Eitem), L"PC");
    SetTextOf(program.Control(id::Emac), L"001A2B3C4D5E");
    Click(program.Control(id::BitBtn2));
    ASSERT_EQ(boxes.Shown().size(), 2u) << "at the command";
    EXPECT_EQ(boxes.Shown()[1].flags, mb::IconError);
    EXPECT_EQ(TextOf(program.Control(id::Eitem)), L"PC") << "the command ended where the error came";
    EXPECT_TRUE(IsWindowVisible(program.form.Handle()));
}

// The one box not answered through the seam: the system's own, found and pressed as a user would.
TEST_F(WindowsTest, TheDeleteQuestionIsARealMessageBoxOwnedByTheWindow) {
    // One stored item gives the list exactly one line, so a confirmed deletion shows as a count
    // going from 1 to 0.
    m_folder.WriteData("items.vns", "[PC]\r\nmac=001A2B3C4D5E\r\nbroadcast=127.0.0.1\r\n\r\n");
    Program program(m_folder);
    const HWND list = program.Control(id::CheckListBox1);
    ASSERT_EQ(LineCount(list), 1);
    SelectLine(list, 0);
    // The helper thread compares this id with the owner thread of the box it finds, so it does not
    // press a box with the same caption that belongs to another thread or program.
    const DWORD thread = GetCurrentThreadId();
    // Both values are written by the helper thread and read by the test, hence the atomics.
    std::atomic<HWND> foundOwner{nullptr};
    std::atomic<bool> pressed{false};
    // The message box keeps the test's own thread inside Click until it is answered, so a second
    // thread has to find it and press Yes. It looks every 50 ms and gives up after 30 s.
    std::thread user([&] {
        const auto deadline = std::chrono::steady_clock::now() + 30s;
        while (std::chrono::steady_clock::now() < deadline) {
            // #32770 is the window class of the system's dialogs, message boxes among them.
            const HWND box = FindWindowW(L"#32770", L"Norvane");
            if (box != nullptr && GetWindowThreadProcessId(box, nullptr) == thread && IsWindowVisible(box)) {
                foundOwner = GetWindow(box, GW_OWNER);
                // Posted rather than sent, so the helper does not wait for the box to handle it.
                // The parameters are those of a real button press: the button's id with
                // BN_CLICKED, and the button's handle.
                PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDYES, BN_CLICKED),
                             reinterpret_cast<LPARAM>(GetDlgItem(box, IDYES)));
                pressed = true;
                return;
            }
            std::this_thread::sleep_for(50ms);
        }
    });
    Click(program.Control(id::BitBtn3));
    // Joined before the first ASSERT that follows, because returning from the test with a joinable
    // std::thread would terminate the process.
    user.join();
    ASSERT_TRUE(pressed) << "no message box within 30 s";
    EXPECT_EQ(foundOwner.load(), program.form.Handle());
    EXPECT_EQ(LineCount(list), 0);
}

TEST_F(WindowsTest, AMessageTallerThanTheScreenShowsInABoxThatFitsIt) {
    Program program(m_folder);
    std::string message;
    // At 13 pixels a line, for example, 400 lines need 5,200 pixels, more than a usual screen is
    // high.
    for (int line = 0; line < 400; ++line) {
        message += "Line " + std::to_string(line) + " of a long list of change notes\r";
    }
    const DWORD thread = GetCurrentThreadId();
    std::atomic<bool> pressed{false};
    // A plain RECT is enough here: the helper writes it before it ends, and the test reads it only
    // after the join.
    RECT box{};
    std::thread user([&] {
        const auto deadline = std::chrono::steady_clock::now() + 30s;
        while (std::chrono::steady_clock::now() < deadline) {
            const HWND found = FindWindowW(L"#32770", L"Norvane");
            if (found != nullptr && GetWindowThreadProcessId(found, nullptr) == thread && IsWindowVisible(found)) {
                // Measured before the button is pressed, because the box is gone afterwards.
                GetWindowRect(found, &box);
                PostMessageW(found, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                             reinterpret_cast<LPARAM>(GetDlgItem(found, IDOK)));
                pressed = true;
                return;
            }
            std::this_thread::sleep_for(50ms);
        }
    });
    ShowMessageBox(message, "Norvane", mb::IconInformation);
    user.join();
    ASSERT_TRUE(pressed) << "no message box within 30 s";
    RECT work{};
    // The work area leaves out the taskbar, so this limit is tighter than the full screen height.
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    EXPECT_LE(box.bottom - box.top, work.bottom - work.top);
    EXPECT_LE(box.right - box.left, work.right - work.left);
}

TEST_F(WindowsTest, GeometryIsRestoredAfterExitAndStart) {
    {
        // Each block is one program run; its windows are destroyed at the closing brace, before
        // the next run reads the settings.
        Program first(m_folder);
        const WindowRect centred = first.form.Window().NormalRect();
        // With no saved geometry the window starts centred: on a 1920 x 1080 screen, left is (1920
        // - 486) / 2 = 717 and top is (1080 - 496) / 2 = 292.
        EXPECT_EQ(centred, (WindowRect{(GetSystemMetrics(SM_CXSCREEN) - 486) / 2,
                                       (GetSystemMetrics(SM_CYSCREEN) - 496) / 2, 486, 496}));
        // Both position and size differ from the centred start, so the second run cannot pass by
        // falling back to the default.
        SetWindowPos(first.form.Handle(), nullptr, 100, 120, 520, 540, SWP_NOZORDER);
        Pump();
        Click(first.Control(id::BitBtn9));
        EXPECT_FALSE(IsWindowVisible(first.form.Handle()));
    }
    const std::string saved = m_folder.ReadData("settings.vns");
    EXPECT_NE(saved.find("[Form]"), std::string::npos) << saved;
    {
        Program second(m_folder);
        EXPECT_EQ(second.form.Window().State(), WindowState::Normal);
        EXPECT_EQ(second.form.Window().NormalRect(), (WindowRect{100, 120, 520, 540}));
        // Maximized: the normal rectangle is kept beside it.
        ShowWindow(second.form.Handle(), SW_MAXIMIZE);
        Pump();
        EXPECT_EQ(second.form.Window().NormalRect(), (WindowRect{100, 120, 520, 540}));
        // Closed while maximized, so that the third run has to restore the state and not just the
        // rectangle.
        SendMessageW(second.form.Handle(), WM_CLOSE, 0, 0);
    }
    {
        Program third(m_folder);
        EXPECT_EQ(third.form.Window().State(), WindowState::Maximized);
        EXPECT_TRUE(IsZoomed(third.form.Handle()));
        SendMessageW(third.form.Handle(), WM_CLOSE, 0, 0);
    }
}

TEST_F(WindowsTest, AGeometrySavedAt96DpiMeansTheSameWindowAt144Dpi) {
    {
        Program first(m_folder);
        // Sets a known position at the design size, which makes the scaled numbers below easy to
        // derive.
        SetWindowPos(first.form.Handle(), nullptr, 100, 120, 486, 496, SWP_NOZORDER);
        Pump();
        Click(first.Control(id::BitBtn9));
    }
    const std::string saved = m_folder.ReadData("settings.vns");
    // The program starts on a monitor at 150 %: its window, not yet shown, learns the DPI, and its
    // start-up runs again there before the first showing. (On a shown window the moves of the
    // start-up would race the window manager's answers to each other.)
    TForm1 second(m_folder.Exe(), OfflineUpdateServices());
    const HWND form = second.Handle();
    // The rectangle that goes with WM_DPICHANGED is in pixels of the new DPI. At 144 DPI the
    // factor is 144 / 96 = 1.5, so 486 x 496 becomes 729 x 744, with the top-left corner
    // unchanged.
    RECT suggested{100, 120, 100 + 729, 120 + 744};
    SendMessageW(form, WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
    second.Form().FormCreate();
    second.Show();
    Pump();
    // The size here is in 96 DPI units although the window stands at 144: the 729 x 744 pixels
    // measured below are reported as 486 x 496.
    EXPECT_EQ(second.Window().NormalRect(), (WindowRect{100, 120, 486, 496}));
    RECT outer{};
    GetWindowRect(form, &outer);
    EXPECT_EQ(outer.right - outer.left, 729);
    EXPECT_EQ(outer.bottom - outer.top, 744);
    RECT client{};
    GetClientRect(form, &client);
    // GetClientRect answers relative to the client area, starting at (0, 0), while GetWindowRect
    // answers in screen coordinates. Mapping the two corner points to the screen makes the
    // rectangles comparable.
    MapWindowPoints(form, nullptr, reinterpret_cast<POINT*>(&client), 2);
    for (const int id :
         {id::Esubnet, id::BitBtn4, id::CheckListBox1, id::BitBtn1, id::BitBtn3, id::BitBtn8, id::BitBtn9}) {
        RECT control{};
        GetWindowRect(ControlOf(form, id), &control);
        RECT inside{};
        // A control that lies wholly in the client area equals its intersection with it; any part
        // outside makes the two differ.
        IntersectRect(&inside, &control, &client);
        EXPECT_TRUE(EqualRect(&inside, &control)) << "control " << id << " is cut off";
    }
    // Closing writes the geometry again, so a size stored in 144 DPI pixels would show up as a
    // changed file.
    SendMessageW(form, WM_CLOSE, 0, 0);
    Pump();
    EXPECT_EQ(m_folder.ReadData("settings.vns"), saved) << "the same window, in the same units";
}

// Whether a label's text fits its control, in the control's own font.
::testing::AssertionResult TextFits(HWND label) {
    const std::wstring text = TextOf(label);
    const HDC dc = GetDC(label);
    // The text is measured with the font selected into the device context, so the label's own font
    // goes in first. The previous one is put back before the context is released.
    const HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(label, WM_GETFONT, 0, 0)));
    SIZE extent{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
    SelectObject(dc, old);
    ReleaseDC(label, dc);
    RECT client{};
    GetClientRect(label, &client);
    // A client rectangle starts at (0, 0), so its right and bottom are the width and height the
    // text may take; an exact fit passes.
    if (extent.cx <= client.right && extent.cy <= client.bottom) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "\"" << std::string(text.begin(), text.end()) << "\" needs " << extent.cx
                                         << " x " << extent.cy << ", has " << client.right << " x " << client.bottom;
}

TEST_F(WindowsTest, AtEachDpiTheDesignScalesAndNoTextIsClipped) {
    Program program(m_folder);
    const HWND form = program.form.Handle();
    // Puts text in the About labels without opening the dialog, so the fit checks below have
    // something to measure.
    program.about.Form().Fill("Norvane", "Norvane [v 1.00 (build 31)]", m_folder.Folder());
    // The same windows pass through the three values in turn, so 120 is reached from 96 and 144
    // from 120, and rounding left over from one step would show in the next.
    for (const int dpi : {96, 120, 144}) {
        SCOPED_TRACE(dpi);
        const int width = MulDiv(kMainWindowOuter.width, dpi, 96);
        const int height = MulDiv(kMainWindowOuter.height, dpi, 96);
        RECT suggested{50, 40, 50 + width, 40 + height};
        SendMessageW(form, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
        Pump();
        RECT outer{};
        GetWindowRect(form, &outer);
        EXPECT_EQ(outer.right - outer.left, width);
        EXPECT_EQ(outer.bottom - outer.top, height);
        for (const std::string_view name : {"Eitem", "BitBtn2", "CheckListBox1"}) {
            RECT control{};
            GetWindowRect(program.Control(id::MainWindow(name)), &control);
            // One pixel of tolerance leaves room for edges rounded separately. At 120 DPI a
            // control from 5 to 10 would get edges 6 and 13, a width of 7, while its width of 5
            // alone scales to 6.
            EXPECT_NEAR(control.right - control.left, MulDiv(DesignOf(kMainWindowControls, name).rect.width, dpi, 96),
                        1)
                << name;
        }
        // MulDiv rounds to the nearest whole number: a 13-pixel row gives 16 at 120 DPI (16.25)
        // and 20 at 144 DPI (19.5).
        EXPECT_EQ(SendMessageW(program.Control(id::CheckListBox1), LB_GETITEMHEIGHT, 0, 0), MulDiv(13, dpi, 96));
        for (const int id : {id::Label1, id::Label2, id::Label3, id::Label4, id::Label5}) {
            EXPECT_TRUE(TextFits(program.Control(id))) << id;
        }
        // Each dialog is a top-level window with a DPI change of its own, so it is sent the
        // message separately, without being opened. At 144 DPI, 435 x 203 becomes 653 x 305.
        RECT dialog{0, 0, MulDiv(435, dpi, 96), MulDiv(203, dpi, 96)};
        SendMessageW(program.settings.Handle(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&dialog));
        for (const int id : {id::ChBCheckUpdOnRup, id::ChBRememberPosSize}) {
            EXPECT_TRUE(TextFits(ControlOf(program.settings.Handle(), id))) << id;
        }
        // At 120 DPI the factor is 1.25, which turns 436 x 500 into 545 x 625.
        RECT about{0, 0, MulDiv(436, dpi, 96), MulDiv(500, dpi, 96)};
        SendMessageW(program.about.Handle(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&about));
        for (const int id : {id::AboutLabel5, id::AboutLabel2, id::AboutLabel3, id::AboutLabel7, id::AboutLabel4}) {
            EXPECT_TRUE(TextFits(ControlOf(program.about.Handle(), id))) << id;
        }
    }
}

} // namespace
} // namespace norvane::test
