// The windows on a real X11 desktop (tests/harness/x11-run.sh): Xvfb with the openbox window manager,
// which tells a window's frame only once the window is mapped, and Xvfb alone. What the windows
// are is read from the X server itself, through a connection of the test's own, so that the
// program's view of its frames is checked, not trusted. Waits poll for the state they need and end
// at a deadline.
#include "qt/CheckListBox.h"
#include "qt/DesignFont.h"
#include "qt/MessageBox.h"
#include "qt/OuterGeometry.h"
#include "qt/ProgramIcon.h"
#include "qt/QtText.h"
#include "support/MessageBoxScript.h"
#include "support/ProgramFolder.h"
#include "support/qt/MainWindow.h"
#include "support/qt/ModalDialog.h"
#include "support/qt/X11Server.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace norvane::test {
namespace {

// An upper bound, not a delay: a wait returns as soon as its condition holds, so only a failing
// check takes the full minute.
constexpr int kDeadlineMs = 60'000;

bool Contains(const std::vector<std::string>& names, const char* name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

std::string Joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) {
        text += (text.empty() ? "" : " ") + name;
    }
    return text;
}

// Writes size before position, as X geometry strings do: a rectangle at (60, 50) of 500 by 400
// becomes "500x400+60+50".
std::string Text(const QRect& r) {
    return std::to_string(r.width()) + "x" + std::to_string(r.height()) + "+" + std::to_string(r.x()) + "+" +
           std::to_string(r.y());
}

// Closes a modal window when the check of it ends, also when an assertion ended it early.
struct ClosesAtEnd {
    // Not owned; the window must outlive this object, because the destructor still asks it whether
    // it is visible.
    QWidget* window;
    ~ClosesAtEnd() {
        // A check that ran to its end has closed the window already. After an early return from a
        // failed assertion it is still open, and the modal call would go on waiting.
        if (window->isVisible()) {
            window->close();
        }
    }
};

// Notes whether a window was ever minimized while it watched, however briefly.
class MinimizedSeen final : public QObject {
public:
    // The watched window must outlive the watcher, whose destructor removes the filter from it.
    explicit MinimizedSeen(QWidget& window) : m_window(window) { m_window.installEventFilter(this); }
    ~MinimizedSeen() override { m_window.removeEventFilter(this); }
    [[nodiscard]] bool Seen() const { return m_seen; }

protected:
    // Sets the flag and never clears it, so a minimize that is undone between two polls still
    // counts. Returning false lets the event go on to the window itself.
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (event->type() == QEvent::WindowStateChange && m_window.windowState().testFlag(Qt::WindowMinimized)) {
            m_seen = true;
        }
        return false;
    }

private:
    QWidget& m_window;
    bool m_seen = false;
};

// Runs the same tests with and without a window manager; m_wm picks the branch. Most checks
// compare rectangles read through m_x with those the program computes or saves.
class DesktopTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Checked first and fatally, because window ids and the X connection below mean something
        // only when Qt itself runs on X11.
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "run by tests/harness/x11-run.sh";
        ASSERT_TRUE(m_x.Connected());
        m_wm = m_x.HasWindowManager();
    }
    void TearDown() override {
        m_window.reset();
        // With the main window and its dialogs gone, a top-level widget that is still listed was
        // left behind by the test.
        EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty());
    }

    // winId() creates the native window if there is none yet, so this can be called before the
    // window is shown.
    static xcb_window_t Id(const QWidget& window) { return xcb_window_t(window.winId()); }

    // Polls until `done` holds; false at the deadline.
    static bool WaitFor(const std::function<bool()>& done) { return QTest::qWaitFor(done, kDeadlineMs); }

    // Until the window is on screen in a normal state, framed where a window manager frames it, the
    // program's idea of its outer rectangle is the X server's, and the program has fitted the window
    // to its frame. The frame is read live from the server, so the first three hold for a moment
    // after the window manager framed the window and before the program's fitting moved and resized
    // it: on a busy machine, long enough for a check to see the unfitted rectangle.
    bool Settled(const QWidget& window) {
        const xcb_window_t id = Id(window);
        // Null for a window that has no OuterGeometry; the last condition then passes and only the
        // first three count.
        const OuterGeometry* fitted = OuterGeometry::Of(window);
        // Normal() is compared only in the plain state, since a maximized or minimized window is
        // not expected to fill its normal rectangle.
        const bool normal = window.windowState() == Qt::WindowNoState;
        return Framed(window) && OuterRect(window) == m_x.Outer(id) && window.geometry() == m_x.Client(id) &&
               (fitted == nullptr || !normal || fitted->Normal() == m_x.Outer(id));
    }
    // Asks the window manager until it has done what was asked, again now and then: a window manager
    // busy with a window's arrival may drop a request.
    static bool AskUntil(const std::function<void()>& ask, const std::function<bool()>& done) {
        // Starts invalid, so the first poll asks at once; later polls ask again only after more
        // than 1000 ms. The request can therefore be sent many times before the deadline and must
        // be harmless when repeated.
        QElapsedTimer sinceAsked;
        return WaitFor([&] {
            if (!sinceAsked.isValid() || sinceAsked.elapsed() > 1000) {
                ask();
                sinceAsked.start();
            }
            return done();
        });
    }

    // Until the window is on screen in a normal state and framed where a window manager frames it.
    bool Framed(const QWidget& window) {
        // WM_STATE 1 is the normal state and 3 the iconic one. The frame extents are four numbers,
        // left, right, top and bottom, and are absent until the window manager has set them. With
        // no window manager, being viewable is enough.
        const xcb_window_t id = Id(window);
        return m_wm ? m_x.WmState(id) == 1 && m_x.FrameExtents(id).size() == 4 : m_x.Viewable(id);
    }
    // Gives a result with a message instead of a bool, so a timeout prints the server's rectangle
    // beside the program's and shows which condition did not hold.
    [[nodiscard]] ::testing::AssertionResult WaitSettled(const QWidget& window) {
        if (WaitFor([&] { return Settled(window); })) {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure()
               << window.objectName().toStdString() << " did not settle: X outer " << Text(m_x.Outer(Id(window)))
               << ", program's outer " << Text(OuterRect(window)) << ", fitted to "
               << (OuterGeometry::Of(window) != nullptr ? Text(OuterGeometry::Of(window)->Normal()) : "-")
               << ", WM_STATE " << m_x.WmState(Id(window));
    }

    // Close the earlier window before calling this again: the new MainWindow is built before the
    // assignment destroys the old one, so otherwise both would exist for a moment.
    TForm1& Start() {
        m_window = std::make_unique<MainWindow>(m_folder.Exe());
        m_window->form.show();
        return m_window->form;
    }
    // Destroys the main window as well, so references to the form or its controls must not be used
    // afterwards. The settings file is read after this call, once closing has written it.
    void CloseByExit() {
        Click(ExitButton(m_window->form));
        EXPECT_FALSE(m_window->form.isVisible());
        m_window.reset();
    }
    void CloseByCloseBox() {
        // Asks repeatedly, since one close request may be dropped. It is used only where a window
        // manager runs.
        EXPECT_TRUE(AskUntil([&] { m_x.CloseBox(Id(m_window->form)); }, [&] { return !m_window->form.isVisible(); }));
        m_window.reset();
    }

    std::string Extents(xcb_window_t window) {
        std::string text;
        for (const uint32_t e : m_x.FrameExtents(window)) {
            text += (text.empty() ? "" : ",") + std::to_string(e);
        }
        return text.empty() ? "none" : text;
    }

    // Centres on the whole screen, not the work area, with halves rounded down: 486 by 496 on a
    // 1024 by 768 screen lands at left 269, top 136.
    [[nodiscard]] QRect Centred(QSize outer) const {
        const QSize screen = QGuiApplication::primaryScreen()->size();
        return {(screen.width() - outer.width()) / 2, (screen.height() - outer.height()) / 2, outer.width(),
                outer.height()};
    }
    // Builds the exact expected text of the settings file, so key order, line ends and the closing
    // blank line all count. The tests expect state 1 after closing a normal window and 0 after
    // closing a maximized one that was minimized.
    static std::string FormSection(const QRect& r, int state) {
        return "[Form]\r\ntop=" + std::to_string(r.y()) + "\r\nleft=" + std::to_string(r.x()) +
               "\r\nheight=" + std::to_string(r.height()) + "\r\nwidth=" + std::to_string(r.width()) +
               "\r\nstate=" + std::to_string(state) + "\r\n\r\n";
    }

    X11Server m_x;
    bool m_wm = false;
    ProgramFolder m_folder;
    std::unique_ptr<MainWindow> m_window;
};

TEST_F(DesktopTest, EveryStartShowsTheSameOuterRectangleAndEveryCloseSavesIt) {
    const MessageBoxScript boxes;
    const QRect centred = Centred({486, 496});
    // The second and third runs start from what the run before saved. A frame width added or lost
    // at a save or a start would shift the rectangle from run to run and fail here.
    for (int run = 0; run < 3; ++run) {
        TForm1& form = Start();
        ASSERT_TRUE(WaitSettled(form)) << "run " << run;
        const QRect outer = m_x.Outer(Id(form));
        std::printf("main window, run %d: outer %s client %s frame extents %s\n", run, Text(outer).c_str(),
                    Text(m_x.Client(Id(form))).c_str(), Extents(Id(form)).c_str());
        EXPECT_EQ(outer, centred) << "run " << run;
        // The middle run leaves by the Exit button and the others by closing the window, so both
        // ways out must save the same text.
        if (run == 1) {
            CloseByExit();
        } else if (m_wm) {
            CloseByCloseBox();
        } else {
            m_window->form.close();
            m_window.reset();
        }
        EXPECT_EQ(m_folder.ReadData("settings.vns"), FormSection(centred, 1)) << "run " << run;
    }
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(DesktopTest, AResizeMovesTheAnchoredControlsByExactlyThatMuchAndIsSaved) {
    const MessageBoxScript boxes;
    TForm1& form = Start();
    ASSERT_TRUE(WaitSettled(form));
    struct Control {
        QWidget* widget;
        // Factors for position and size: with a growth of 7 by 5, BitBtn13 with 1, 1, 0, 0 moves
        // by (7, 5) and keeps its size, while GroupBox1 with 0, 0, 1, 0 only widens by 7.
        int dx, dy, dw, dh; // per pixel of growth
    };
    const std::vector<Control> controls = {
        {form.GroupBox1, 0, 0, 1, 0}, {form.Eitem, 0, 0, 0, 0},         {form.BitBtn4, 0, 0, 0, 0},
        {form.GroupBox2, 0, 0, 1, 1}, {form.CheckListBox1, 0, 0, 1, 1}, {form.BitBtn3, 0, 1, 0, 0},
        {form.BitBtn7, 0, 1, 0, 0},   {form.BitBtn8, 0, 1, 0, 0},       {form.BitBtn13, 1, 1, 0, 0},
        {form.BitBtn9, 1, 1, 0, 0},
    };
    // Taken before the resize; the expected geometries below are computed from these, index by
    // index.
    std::vector<QRect> before;
    for (const Control& c : controls) {
        before.push_back(c.widget->geometry());
    }
    const QRect wakeBefore = WakeButton(form)->geometry();
    const QRect outer = m_x.Outer(Id(form));
    // Two different amounts, so a control that follows the wrong axis cannot pass by chance.
    const QSize delta(7, 5);
    // The resize is asked for in client size. The frame keeps its thickness, so the outer
    // rectangle must grow by the same delta.
    const QSize client = m_x.Client(Id(form)).size() + delta;
    // The X server's side first: once it is there it stays, and then the program must agree with it.
    const auto resized = [&] { return m_x.Outer(Id(form)).size() == outer.size() + delta && Settled(form); };
    if (m_wm) {
        ASSERT_TRUE(AskUntil([&] { m_x.ResizeClient(Id(form), client); }, resized)) << Text(m_x.Outer(Id(form)));
    } else {
        form.resize(client);
        ASSERT_TRUE(WaitFor(resized)) << Text(m_x.Outer(Id(form)));
    }
    EXPECT_EQ(m_x.Outer(Id(form)).topLeft(), outer.topLeft());
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const Control& c = controls[i];
        const QRect expected = before[i]
                                   .translated(c.dx * delta.width(), c.dy * delta.height())
                                   .adjusted(0, 0, c.dw * delta.width(), c.dh * delta.height());
        EXPECT_EQ(c.widget->geometry(), expected) << c.widget->objectName().toStdString();
    }
    // "Wakeup selected" keeps its centre at its fraction of the group's width.
    EXPECT_EQ(WakeButton(form)->geometry().translated(0, -delta.height()).size(), wakeBefore.size());
    EXPECT_EQ(WakeButton(form)->y(), wakeBefore.y() + delta.height());
    // The group is already resized here, so its old width is the new one less 7. If it grew from
    // 463 to 470, a centre at 200 would be expected near 200 * 470 / 463, about 203.0; the
    // tolerance of one pixel covers rounding.
    EXPECT_NEAR(WakeButton(form)->geometry().center().x(),
                wakeBefore.center().x() * double(form.GroupBox2->width()) / (form.GroupBox2->width() - delta.width()),
                1.0);

    CloseByExit();
    EXPECT_EQ(m_folder.ReadData("settings.vns"), FormSection(QRect(outer.topLeft(), outer.size() + delta), 1));
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(DesktopTest, MaximizedThenMinimizedSavesTheMaximizedRectangle) {
    if (!m_wm) {
        GTEST_SKIP() << "maximizing and minimizing are the window manager's";
    }
    const MessageBoxScript boxes;
    TForm1& form = Start();
    ASSERT_TRUE(WaitSettled(form));
    // Maximized: the whole work area, and the program knows it.
    const QRect workArea = QGuiApplication::primaryScreen()->availableGeometry();
    // The server, Qt's window state and the program's own outer rectangle must all agree before
    // the test goes on, or the minimize could reach a window that is still changing.
    ASSERT_TRUE(AskUntil([&] { m_x.MaximizeBox(Id(form)); },
                         [&] {
                             return m_x.Outer(Id(form)) == workArea && form.windowState() == Qt::WindowMaximized &&
                                    OuterRect(form) == workArea;
                         }))
        << "state " << form.windowState() << ", X outer " << Text(m_x.Outer(Id(form))) << ", program's outer "
        << Text(OuterRect(form)) << ", work area " << Text(workArea);
    const QRect maximized = m_x.Outer(Id(form));
    ASSERT_TRUE(
        AskUntil([&] { m_x.MinimizeBox(Id(form)); },
                 [&] { return m_x.WmState(Id(form)) == 3 && form.windowState().testFlag(Qt::WindowMinimized); }));
    // The window is closed while iconic, so neither the iconic state nor the normal rectangle may
    // end up in the file, only the maximized rectangle taken above.
    CloseByCloseBox();
    std::printf("maximized outer %s\n", Text(maximized).c_str());
    EXPECT_EQ(m_folder.ReadData("settings.vns"), FormSection(maximized, 0));
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(DesktopTest, StateZeroStartsMinimizedAndRestoresToTheStoredRectangle) {
    const MessageBoxScript boxes;
    const QRect stored(60, 50, 500, 400);
    m_folder.WriteData("settings.vns", FormSection(stored, 0));
    TForm1& form = Start();
    // Checked directly after show() and without waiting, so the program must have asked for the
    // minimized state itself.
    EXPECT_TRUE(form.windowState().testFlag(Qt::WindowMinimized));
    if (m_wm) {
        // Wait for the iconic state before activating: a restore asked for earlier could be
        // overtaken by the minimize that is still on its way.
        ASSERT_TRUE(WaitFor([&] { return m_x.WmState(Id(form)) == 3; })) << "WM_STATE " << m_x.WmState(Id(form));
        ASSERT_TRUE(AskUntil([&] { m_x.Activate(Id(form)); }, [&] { return m_x.WmState(Id(form)) == 1; }));
    } else {
        form.showNormal();
    }
    // A window manager may animate the restore: the window's way there is not its place.
    ASSERT_TRUE(WaitFor([&] {
        return m_x.Outer(Id(form)) == stored && !form.windowState().testFlag(Qt::WindowMinimized) && Settled(form);
    })) << "X outer "
        << Text(m_x.Outer(Id(form))) << ", Qt frame " << Text(form.frameGeometry());
    CloseByExit();
    // The rectangle is unchanged, but the state went from 0 to 1 because the window was closed in
    // its normal state.
    EXPECT_EQ(m_folder.ReadData("settings.vns"), FormSection(stored, 1));
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(DesktopTest, DialogsHaveTheirSizesFramesAndPlacesAtEveryOpening) {
    const MessageBoxScript boxes;
    TForm1& form = Start();
    ASSERT_TRUE(WaitSettled(form));
    // Same rounding as for a centred start: a 435 by 203 dialog over a 486 by 496 main window at
    // (269, 136) belongs at 25 + 269 = 294 and 146 + 136 = 282. Sizes include the frames.
    const auto centredOverMain = [&](const QWidget& dialog) {
        const QRect main = m_x.Outer(Id(form));
        const QSize size = m_x.Outer(Id(dialog)).size();
        return QPoint((main.width() - size.width()) / 2 + main.left(),
                      (main.height() - size.height()) / 2 + main.top());
    };
    // The second opening shows that closing a dialog does not change where or how large it appears
    // next time.
    for (int opening = 0; opening < 2; ++opening) {
        // Must exist before the click below, because the dialog is checked and closed from this
        // callback while the click is still being handled.
        const WhenModalOpens settingsUser([&](QWidget* modal) {
            const ClosesAtEnd closes{modal};
            auto* settings = qobject_cast<TSettings*>(modal);
            ASSERT_NE(settings, nullptr);
            ASSERT_TRUE(WaitSettled(*settings));
            const QRect outer = m_x.Outer(Id(*settings));
            std::printf("Settings, opening %d: outer %s client %s frame extents %s\n", opening, Text(outer).c_str(),
                        Text(m_x.Client(Id(*settings))).c_str(), Extents(Id(*settings)).c_str());
            // Settings is held to its outer size, frame included, whereas About below is held to
            // its client size, so its outer size varies with the frame.
            EXPECT_EQ(outer.size(), QSize(435, 203));
            EXPECT_EQ(outer.topLeft(), centredOverMain(*settings));
            if (m_wm) {
                const std::vector<std::string> actions = m_x.AtomNames(Id(*settings), "_NET_WM_ALLOWED_ACTIONS");
                std::printf("Settings allowed actions: %s\n", Joined(actions).c_str());
                // Settings must stay resizable and minimizable, unlike About, for which resizing
                // and maximizing must be missing from the allowed actions.
                for (const char* action : {"_NET_WM_ACTION_CLOSE", "_NET_WM_ACTION_MINIMIZE",
                                           "_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_RESIZE"}) {
                    EXPECT_TRUE(Contains(actions, action)) << action;
                }
                EXPECT_TRUE(AskUntil([&] { m_x.CloseBox(Id(*settings)); }, [&] { return !settings->isVisible(); }));
            } else {
                settings->close();
            }
        });
        Click(SettingsButton(form));
        EXPECT_FALSE(m_window->settings.isVisible());

        const WhenModalOpens aboutUser([&](QWidget* modal) {
            const ClosesAtEnd closes{modal};
            auto* about = qobject_cast<TAbout*>(modal);
            ASSERT_NE(about, nullptr);
            ASSERT_TRUE(WaitSettled(*about));
            const QRect outer = m_x.Outer(Id(*about));
            std::printf("About, opening %d: outer %s client %s frame extents %s\n", opening, Text(outer).c_str(),
                        Text(m_x.Client(Id(*about))).c_str(), Extents(Id(*about)).c_str());
            EXPECT_EQ(m_x.Client(Id(*about)).size(), QSize(430, 478));
            EXPECT_EQ(outer.topLeft(), centredOverMain(*about));
            if (m_wm) {
                const std::vector<std::string> actions = m_x.AtomNames(Id(*about), "_NET_WM_ALLOWED_ACTIONS");
                std::printf("About allowed actions: %s; window type %s\n", Joined(actions).c_str(),
                            Joined(m_x.AtomNames(Id(*about), "_NET_WM_WINDOW_TYPE")).c_str());
                EXPECT_EQ(m_x.AtomNames(Id(*about), "_NET_WM_WINDOW_TYPE").front(), "_NET_WM_WINDOW_TYPE_UTILITY");
                EXPECT_TRUE(Contains(actions, "_NET_WM_ACTION_CLOSE"));
                for (const char* refused :
                     {"_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT", "_NET_WM_ACTION_RESIZE"}) {
                    EXPECT_FALSE(Contains(actions, refused)) << refused;
                }
                EXPECT_TRUE(AskUntil([&] { m_x.CloseBox(Id(*about)); }, [&] { return !about->isVisible(); }));
            } else {
                about->close();
            }
        });
        Click(AboutButton(form));
        EXPECT_FALSE(m_window->about.isVisible());
    }
    CloseByExit();
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(DesktopTest, AMessageBoxHasACloseButtonOnlyTheProgramsIconAndComesBackWhenMinimized) {
    TForm1& form = Start();
    ASSERT_TRUE(WaitSettled(form));
    const WhenModalOpens boxUser([&](QWidget* modal) {
        const ClosesAtEnd closes{modal};
        // Framed is enough here, not Settled: the checks that follow read hints and states, not
        // rectangles.
        ASSERT_TRUE(WaitFor([&] { return Framed(*modal); }));
        EXPECT_EQ(modal->windowIcon().pixmap(16).toImage(), ProgramIcon().pixmap(16).toImage());
        // Motif functions: resize 2, move 4, minimize 8, maximize 16, close 32.
        const std::vector<uint32_t> motif = m_x.MotifHints(Id(*modal));
        ASSERT_GE(motif.size(), 2u);
        // Looks only at minimize, maximize and close in the functions field. A value of 38 (2 + 4
        // + 32) leaves 32 and passes; 44 (4 + 8 + 32) leaves 40 and fails because minimize is
        // offered.
        EXPECT_EQ(motif[1] & (8u | 16u | 32u), 32u);
        if (m_wm) {
            // Installed before the minimize is asked for, because the box comes back by itself and
            // polling its state could miss the short time it was down.
            const MinimizedSeen seen(*modal);
            ASSERT_TRUE(WaitFor([&] { return QApplication::activeWindow() == modal; }));
            EXPECT_TRUE(AskUntil([&] { m_x.MinimizeBox(Id(*modal)); }, [&] { return seen.Seen(); }))
                << "the window manager minimized nothing";
            // The main window has to be normal too: a box that returned while its owner stayed
            // iconic would not be enough.
            EXPECT_TRUE(WaitFor([&] {
                return !modal->windowState().testFlag(Qt::WindowMinimized) && m_x.WmState(Id(*modal)) == 1 &&
                       m_x.WmState(Id(form)) == 1;
            })) << "WM_STATE of the box "
                << m_x.WmState(Id(*modal)) << ", of the main window " << m_x.WmState(Id(form));
            EXPECT_TRUE(AskUntil([&] { m_x.CloseBox(Id(*modal)); }, [&] { return !modal->isVisible(); }));
        } else {
            modal->close();
        }
    });
    // The box has no Cancel, yet closing it by its close button must still give an answer, and
    // that answer is No.
    EXPECT_EQ(ShowMessageBox("Otázka?", "Norvane", mb::IconQuestion | mb::YesNo), mb::IdNo);
    CloseByExit();
}

// A text far taller and wider than the screen: the box, frame included, stays on the screen with its
// buttons, also once its details are open.
TEST_F(DesktopTest, AMessageTooLargeForTheScreenKeepsTheBoxAndItsButtonsOnIt) {
    // One word of 5000 letters has no place to break and presses on the width; the 400 lines added
    // below press on the height.
    std::string text(5000, 'w');
    for (int line = 0; line < 400; ++line) {
        text += "\rRiadok " + std::to_string(line) + " s dlhou poznámkou, ktorá sa musí zalomiť na dva riadky okna.";
    }
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const auto onScreen = [&](const QMessageBox& box, const char* when) {
        ASSERT_TRUE(WaitFor([&] { return Framed(box) && m_x.Outer(Id(box)).isValid(); })) << when;
        EXPECT_TRUE(screen.contains(m_x.Outer(Id(box)))) << when << ": " << Text(m_x.Outer(Id(box)));
        for (const QAbstractButton* button : box.buttons()) {
            // Button positions are relative to the box, so they are mapped to the screen before
            // being compared with the work area.
            EXPECT_TRUE(screen.contains(QRect(button->mapToGlobal(QPoint(0, 0)), button->size())))
                << when << ": " << button->text().toStdString();
        }
    };
    // Proves that a details button was found; without it the loop below could match nothing and
    // the test would still pass.
    bool detailsSeen = false;
    const WhenModalOpens boxUser([&](QWidget* modal) {
        const ClosesAtEnd closes{modal};
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        onScreen(*box, "as shown");
        for (QAbstractButton* button : box->buttons()) {
            if (box->buttonRole(button) == QMessageBox::ActionRole) {
                detailsSeen = true;
                const int before = box->height();
                button->click();
                // Opening the details resizes the box in steps. Waiting until it is taller and the
                // server agrees with Qt keeps the next check from reading the old rectangle.
                ASSERT_TRUE(WaitFor([&] { return box->height() > before && m_x.Client(Id(*box)) == box->geometry(); }));
                onScreen(*box, "with its details");
            }
        }
        box->button(QMessageBox::No)->click();
    });
    // The literal is UTF-8 and is converted to code page 1250 before it is handed to the message
    // box.
    EXPECT_EQ(ShowMessageBox(ToCp1250(QString::fromStdString(text)), "Norvane", mb::IconInformation | mb::YesNo),
              mb::IdNo);
    EXPECT_TRUE(detailsSeen);
}

TEST_F(DesktopTest, EveryCheckBoxAndLabelShowsItsWholeText) {
    const MessageBoxScript boxes;
    TForm1& form = Start();
    ASSERT_TRUE(WaitSettled(form));
    // Gives the About window its texts before measuring, since it is never opened here and its
    // labels would otherwise be measured without them.
    m_window->about.Form().Fill("Norvane", ToCp1250(form.windowTitle()), m_folder.Folder() / "Data");
    std::printf("design face: %s\n", QFontInfo(DesignFont()).family().toStdString().c_str());
    for (const QWidget* window : std::initializer_list<const QWidget*>{&form, &m_window->settings, &m_window->about}) {
        for (const QWidget* control : window->findChildren<QWidget*>()) {
            if (qobject_cast<const QLabel*>(control) == nullptr && qobject_cast<const QCheckBox*>(control) == nullptr) {
                continue;
            }
            // The size hint is the room the text needs in the font in use, so a hint larger than
            // the control means that text is cut off.
            const QSize hint = control->sizeHint();
            EXPECT_TRUE(hint.width() <= control->width() && hint.height() <= control->height())
                << control->objectName().toStdString() << ": needs " << hint.width() << "x" << hint.height() << ", has "
                << control->width() << "x" << control->height();
        }
    }
    CloseByExit();
}

} // namespace
} // namespace norvane::test
