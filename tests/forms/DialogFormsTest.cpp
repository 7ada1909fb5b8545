// Settings and About against scripted dialogs, opened from the main window's buttons.
#include "common/Cp1250Literal.h"
#include "common/Error.h"
#include "common/MakerSettings.h"
#include "forms/AboutForm.h"
#include "forms/MainForm.h"
#include "forms/SettingsForm.h"
#include "support/OfflineUpdateServices.h"
#include "support/ProgramFolder.h"
#include "support/ScriptedViews.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace norvane::test {
namespace {

namespace fs = std::filesystem;

// These tests press the main window's buttons and watch the two dialogs through scripted views.
// The forms are real and work on a temporary program folder, while the views record captions,
// places, openings and opened links. Whatever has to happen during an opening goes into the view's
// whileOpen callback, which stays installed until a test replaces it. The main form is built
// before the dialogs, so it gets their addresses in the constructor's body, when every member
// exists.
class DialogFormsTest : public testing::Test {
protected:
    DialogFormsTest() {
        m_form.SetDialogs(&m_about, &m_settings);
        m_form.FormCreate();
        // Set after FormCreate, which places the window itself and would overwrite this rectangle.
        m_view.normal = {-100, 50, 486, 496}; // partly off the screen
    }

    // Where a dialog of this outer size belongs: centred over the main window's outer rectangle.
    [[nodiscard]] WindowPoint CentredOverMain(WindowSize dialog) const {
        // For a 435 x 203 dialog over the 486 x 496 window at (-100, 50), integer division gives
        // 51 / 2 - 100 = -75 and 293 / 2 + 50 = 196. The result may be negative: nothing pulls the
        // dialog back onto the screen.
        const WindowRect main = m_view.OuterRect();
        return {(main.width - dialog.width) / 2 + main.left, (main.height - dialog.height) / 2 + main.top};
    }

    ProgramFolder m_folder;
    ScriptedMainWindow m_view;
    MainForm m_form{m_view, m_folder.Exe(), OfflineUpdateServices()};
    ScriptedSettings m_settingsView;
    SettingsForm m_settings{m_settingsView};
    ScriptedAbout m_aboutView;
    AboutForm m_about{m_aboutView};
};

TEST_F(DialogFormsTest, SettingsOpensCentredOverTheMainWindowWithTheStoredOptions) {
    const struct {
        const char* file; // nullptr: none
        bool checkUpdOnRun;
        bool rememberPosSize;
    } cases[] = {
        {nullptr, true, true},
        {"[Main]\r\nCheckUpdOnRun=0\r\n", false, true},
        {"[Main]\r\nCheckUpdOnRun=1\r\nRememberPosSize=0\r\n", true, false},
    };
    for (const auto& c : cases) {
        // The cases share one folder and nothing removes the file between them, so the case
        // without a file has to stay first.
        if (c.file != nullptr) {
            m_folder.WriteData("settings.vns", c.file);
        }
        m_settingsView.dialog.whileOpen = [&] {
            EXPECT_EQ(m_settingsView.dialog.caption, "Norvane - Settings");
            EXPECT_EQ(m_settingsView.checkUpdOnRun, c.checkUpdOnRun) << (c.file ? c.file : "no file");
            EXPECT_EQ(m_settingsView.rememberPosSize, c.rememberPosSize);
            EXPECT_EQ(m_settingsView.dialog.place, CentredOverMain({435, 203}));
        };
        m_form.BitBtn13Click();
        // c refers into the array, so the pointer difference is its index: the second case expects
        // 1 + 1 = 2 openings. Without this count the test would pass even if the callback with its
        // checks never ran.
        EXPECT_EQ(m_settingsView.dialog.openings, &c - cases + 1);
    }
    EXPECT_EQ(m_folder.ReadData("settings.vns"), cases[2].file) << "opening writes nothing";
    // The last case's callback runs once more here, with c still naming cases[2], which outlives
    // the loop.
    m_view.state = WindowState::Maximized;
    m_form.BitBtn13Click();
    EXPECT_EQ(m_settingsView.dialog.place, CentredOverMain({435, 203}));
    // A literal point, so that a mistake in CentredOverMain cannot hide behind itself.
    EXPECT_EQ(*m_settingsView.dialog.place, (WindowPoint{294, 268}));
}

TEST_F(DialogFormsTest, SettingsSaveWritesBothOptionsAtOnceAndTheCloseBoxNothing) {
    const std::string form = "[Form]\r\ntop=1\r\nleft=2\r\nheight=3\r\nwidth=4\r\nstate=1\r\n\r\n";
    m_folder.WriteData("settings.vns", form);
    m_settingsView.dialog.whileOpen = [&] {
        // Only one option is changed. The other is missing from the file, reads as true and is
        // still written, as RememberPosSize=1.
        m_settingsView.checkUpdOnRun = false;
        m_settings.BitBtn1Click();
        EXPECT_FALSE(m_settingsView.dialog.open);
    };
    m_form.BitBtn13Click();
    const std::string saved = form + "[Main]\r\nCheckUpdOnRun=0\r\nRememberPosSize=1\r\n\r\n";
    EXPECT_EQ(m_folder.ReadData("settings.vns"), saved) << "\"Main\" after \"Form\"";

    // This callback changes an option and returns without pressing Save, which stands for the
    // close box; the file must keep its earlier bytes.
    m_settingsView.dialog.whileOpen = [&] {
        EXPECT_FALSE(m_settingsView.checkUpdOnRun) << "read anew at every opening";
        m_settingsView.rememberPosSize = false;
    };
    m_form.BitBtn13Click();
    EXPECT_EQ(m_folder.ReadData("settings.vns"), saved);

    // With the file gone both options read as true again, so saving untouched writes two ones. The
    // option switched off in the opening before must not survive in the view.
    fs::remove(m_folder.Data("settings.vns"));
    m_settingsView.dialog.whileOpen = [&] { m_settings.BitBtn1Click(); };
    m_form.BitBtn13Click();
    EXPECT_EQ(m_folder.ReadData("settings.vns"), "[Main]\r\nCheckUpdOnRun=1\r\nRememberPosSize=1\r\n\r\n");
}

TEST_F(DialogFormsTest, ASaveThatCannotBeWrittenLeavesTheDialogOpen) {
    m_settingsView.dialog.whileOpen = [&] {
        // Done while the dialog is open, so that the opening itself is undisturbed. The folder has
        // to go first, because a file cannot be created under the name of an existing folder.
        fs::remove_all(m_folder.Folder() / "Data");
        WriteFileBytes(m_folder.Folder() / "Data", "not a folder");
        // The error leaves the handler before the dialog is closed, so the chosen options are
        // still on screen for another try.
        EXPECT_THROW(m_settings.BitBtn1Click(), Error);
        EXPECT_TRUE(m_settingsView.dialog.open);
        EXPECT_EQ(m_settingsView.dialog.closes, 0);
    };
    m_form.BitBtn13Click();
}

// The maker's texts are global to the process, so the fixture saves them, sets its own and puts
// the old ones back at the end; otherwise later tests would see these. The base constructor has
// already run FormCreate by then, so the texts must be read when the dialog opens.
class AboutFormTest : public DialogFormsTest {
protected:
    AboutFormTest() : m_maker(Maker()) {
        MakerSettings maker = m_maker;
        maker.supportEmail = "help@example.test";
        maker.webSite = "https://example.test/norvane";
        maker.copyright = "(c) Maker";
        SetMaker(maker);
    }
    ~AboutFormTest() override { SetMaker(m_maker); }

    MakerSettings m_maker;
};

TEST_F(AboutFormTest, ShowsTheSameTextsAtEveryOpeningAndOpensTheLinksThroughTheShell) {
    m_aboutView.dialog.whileOpen = [&] {
        const AboutContents& shown = m_aboutView.contents;
        EXPECT_EQ(m_aboutView.dialog.caption, "Norvane - About");
        // Compared with the live title and not a literal, because the same callback serves both
        // openings and the title changes between them.
        EXPECT_EQ(shown.nameAndVersion, m_view.title);
        EXPECT_EQ(shown.copyright, "(c) Maker");
        EXPECT_EQ(shown.email, "help@example.test");
        EXPECT_EQ(shown.webSite, "https://example.test/norvane");
        EXPECT_EQ(shown.historyHeading, "Popisy zmien v jednotlivých verziách:"_cp);
        EXPECT_EQ(shown.history,
                  (std::vector<std::string>{"[v 1.00 (build 31)]", std::string("+ prvá oficiálne vydaná verzia"_cp)}));
        EXPECT_EQ(shown.dataFolder, m_folder.Folder() / "Data");
        EXPECT_EQ(m_aboutView.dialog.place, CentredOverMain(m_aboutView.dialog.outer));
        m_about.Label3Click(AboutLink::Mail);
        m_about.Label3Click(AboutLink::Web);
        m_about.Button1Click();
        EXPECT_FALSE(m_aboutView.dialog.open);
    };
    m_form.BitBtn7Click();
    m_view.title = "Norvane [changed]";
    m_form.BitBtn7Click();
    EXPECT_EQ(m_aboutView.contents.nameAndVersion, "Norvane [changed]") << "the main window's caption at the opening";
    EXPECT_EQ(m_aboutView.dialog.openings, 2);
    // The subject goes unencoded, blanks included.
    const std::vector<std::string> once = {"mailto:help@example.test?subject=Otazka k Norvane&body=",
                                           "https://example.test/norvane"};
    // Each opening clicks mail and then web, so two openings give the pair twice, in that order.
    EXPECT_EQ(m_aboutView.opened, (std::vector{once[0], once[1], once[0], once[1]}));
    EXPECT_TRUE(m_view.Boxes().empty());
}

} // namespace
} // namespace norvane::test
