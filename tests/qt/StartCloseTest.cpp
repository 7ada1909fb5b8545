/*
 * Runs real windows to check what settings.vns does to the placement at the start, what the close
 * writes back to it, and how unusable data files are reported on either side. Such an error has to
 * end in one recorded message box and must not keep the window from opening or closing. The tests
 * with a table make a new folder and window for each row, so no row reads what an earlier one
 * wrote; the others use the fixture's own folder and form.
 */
#include "common/Cp1250Literal.h"
#include "qt/CheckListBox.h"
#include "qt/OuterGeometry.h"
#include "support/MessageBoxScript.h"
#include "support/OddFile.h"
#include "support/ProgramFolder.h"
#include "support/qt/MainWindowTest.h"

#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <memory>
#include <string>

namespace norvane::test {
namespace {

// The main window's placement as the window system shows it, and its close; the rules that decide
// them are forms tests (tests/forms/MainFormTest.cpp).
class StartCloseTest : public MainWindowTest {
protected:
    static QSize Screen() { return QGuiApplication::primaryScreen()->size(); }
    // The default outer size is 486 by 496; on a screen of 1280 by 1024 that gives left 397 and
    // top 264.
    static QRect Centred() { return {(Screen().width() - 486) / 2, (Screen().height() - 496) / 2, 486, 496}; }
    // The outer rectangle the window has (or will have) in the normal state, whatever frame it gets.
    static QRect OuterNormalRect(const QWidget& window) { return OuterGeometry::Of(window)->Normal(); }
    // The result is compared with the whole file, so the order of the keys, the CRLF ends and the
    // closing empty line all count. The state is 0 for minimized, 1 for normal and 2 for
    // maximized.
    static std::string FormSection(const QRect& r, int state) {
        return "[Form]\r\ntop=" + std::to_string(r.y()) + "\r\nleft=" + std::to_string(r.x()) +
               "\r\nheight=" + std::to_string(r.height()) + "\r\nwidth=" + std::to_string(r.width()) +
               "\r\nstate=" + std::to_string(state) + "\r\n\r\n";
    }
};

TEST_F(StartCloseTest, TheWindowShowsItsCaptionAndStartsCentredOnTheScreen) {
    const TForm1& form = Create();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Norvane [v 1.00 (build 31)]"));
    EXPECT_EQ(form.windowState(), Qt::WindowNoState);
    EXPECT_EQ(form.frameGeometry(), Centred());
    EXPECT_TRUE(m_boxes.Shown().empty());
}

TEST_F(StartCloseTest, RestoresStateAndGeometryFromTheSettingsFile) {
    const QRect centred = Centred();
    struct Case {
        const char* name;
        std::string settings;
        Qt::WindowStates state;
        QRect rect; // the normal rectangle, outer
    };
    // The file names top before left while QRect takes x first, so top=10 and left=20 become {20,
    // 10, ...}. A minimized window keeps the stored rectangle for its normal state; a maximized
    // one ignores it and falls back to the centred default.
    const Case cases[] = {
        {"normal",
         "[Form]\r\ntop=10\r\nleft=20\r\nheight=300\r\nwidth=400\r\nstate=1\r\n",
         Qt::WindowNoState,
         {20, 10, 400, 300}},
        {"minimized",
         "[Form]\r\ntop=10\r\nleft=20\r\nheight=300\r\nwidth=400\r\nstate=0\r\n",
         Qt::WindowMinimized,
         {20, 10, 400, 300}},
        {"maximized", "[Form]\r\ntop=10\r\nleft=20\r\nheight=300\r\nwidth=400\r\nstate=2\r\n", Qt::WindowMaximized,
         centred},
    };
    for (const Case& c : cases) {
        const ProgramFolder folder;
        folder.WriteData("settings.vns", c.settings);
        const MainWindow window(folder.Exe());
        EXPECT_EQ(window.form.windowState(), c.state) << c.name;
        // The window is never shown here, so its frame is not there to measure and OuterGeometry
        // has to give the outer rectangle.
        EXPECT_EQ(OuterNormalRect(window.form), c.rect) << c.name;
    }
    EXPECT_TRUE(m_boxes.Shown().empty());
}

TEST_F(StartCloseTest, EveryWayOfClosingWritesTheOuterRectangleAndState) {
    struct Case {
        const char* name;
        void (*show)(TForm1&);
        void (*close)(TForm1&);
        int state;
    };
    // The close box row goes through the QWindow, which exists only once the form has been shown;
    // the other rows press Exit or close the widget.
    const Case cases[] = {
        {"normal, Exit", [](TForm1& f) { f.show(); }, [](TForm1& f) { Click(ExitButton(f)); }, 1},
        {"normal, close box", [](TForm1& f) { f.show(); }, [](TForm1& f) { f.windowHandle()->close(); }, 1},
        {"maximized", [](TForm1& f) { f.showMaximized(); }, [](TForm1& f) { f.close(); }, 2},
        {"minimized", [](TForm1& f) { f.showMinimized(); }, [](TForm1& f) { f.close(); }, 0},
    };
    for (const Case& c : cases) {
        const ProgramFolder folder;
        MainWindow window(folder.Exe());
        c.show(window.form);
        // A minimized window may never be exposed, so for state 0 a wait that runs out is
        // accepted.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window.form) || c.state == 0) << c.name;
        // Read before the close, while the window still has its frame. Minimized, it has to save
        // its normal rectangle, which is the centred default as the folder holds no settings.
        const QRect expected = c.state == 0 ? Centred() : window.form.frameGeometry();
        if (c.state == 2) {
            // Without this the row would also pass if maximizing had no effect.
            EXPECT_NE(expected, Centred());
        }
        c.close(window.form);
        EXPECT_FALSE(window.form.isVisible()) << c.name;
        EXPECT_EQ(folder.ReadData("settings.vns"), FormSection(expected, c.state)) << c.name;
    }
    EXPECT_TRUE(m_boxes.Shown().empty());
}

TEST_F(StartCloseTest, ASettingsFileThatCannotBeWrittenIsReportedAndTheWindowClosesAnyway) {
    TForm1& form = Create();
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // Done after the start, so that the window opens without an error and only the write at the
    // close fails; the single box below is that one.
    std::filesystem::remove_all(m_folder.Folder() / "Data");
    WriteFileBytes(m_folder.Folder() / "Data", "not a folder");

    form.close();
    EXPECT_FALSE(form.isVisible());
    ASSERT_EQ(m_boxes.Shown().size(), 1u);
    EXPECT_EQ(m_boxes.Shown()[0].caption, "Norvane");
    EXPECT_EQ(m_boxes.Shown()[0].flags, mb::IconError);
    EXPECT_NE(m_boxes.Shown()[0].message.find("settings.vns"), std::string::npos);
}

TEST_F(StartCloseTest, AnErrorOfTheStartUpIsReportedAndTheWindowIsBuiltAllTheSame) {
    // A folder under the file's name exists but cannot be read as a file, which sets it apart from
    // a missing one.
    std::filesystem::create_directories(m_folder.Data("items.vns"));
    TForm1& form = Create();
    ASSERT_EQ(m_boxes.Shown().size(), 1u);
    EXPECT_EQ(m_boxes.Shown()[0].caption, "Norvane");
    EXPECT_EQ(m_boxes.Shown()[0].flags, mb::IconError);
    EXPECT_NE(m_boxes.Shown()[0].message.find("items.vns"), std::string::npos) << m_boxes.Shown()[0].message;
    form.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
}

// A pipe or a device under a data file's name neither holds the start nor feeds it without end.
TEST_F(StartCloseTest, APipeOrADeviceUnderADataFilesNameIsReportedAndTheStartGoesOn) {
    const struct {
        const char* file;
        OddFile odd;
    } cases[] = {{"settings.vns", OddFile::Pipe}, {"items.vns", OddFile::Device}, {"items.vns", OddFile::Pipe}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + ", " + OddFileName(c.odd));
        const ProgramFolder folder;
        MakeOddFile(c.odd, folder.Data(c.file), 0);
        const PipeRelease release(folder.Data(c.file));
        // The script is shared by all rows, and the count of one below is meant for this row
        // alone.
        m_boxes.Clear();
        {
            const MainWindow window(folder.Exe());
            // Opening a pipe for reading normally blocks until someone opens it for writing; a
            // start that did so would have needed the release.
            EXPECT_FALSE(release.Released()) << "the start waited for a writer";
            ASSERT_EQ(m_boxes.Shown().size(), 1u);
            EXPECT_EQ(m_boxes.Shown()[0].flags, mb::IconError);
            EXPECT_NE(m_boxes.Shown()[0].message.find(c.file + std::string("\" sa nepodarilo prečítať: "
                                                                           "nie je to obyčajný súbor"_cp)),
                      std::string::npos)
                << m_boxes.Shown()[0].message;
        }
    }
}

} // namespace
} // namespace norvane::test
