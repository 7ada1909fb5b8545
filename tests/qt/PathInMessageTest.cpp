/*
 * Follows a program folder with Slovak letters in its name through two error paths into a message
 * box. The first test runs the real window from such a folder, makes its store unwritable and
 * reads the Qt box itself. The second hands RunCommand commands that throw and reads the
 * Windows-1250 text that MessageBoxScript recorded, once for the program's own Error and once for
 * a library exception.
 */
#include "common/Cp1250Literal.h"
#include "common/Error.h"
#include "qt/RunCommand.h"
#include "support/MessageBoxScript.h"
#include "support/TempDir.h"
#include "support/qt/MainWindow.h"
#include "support/qt/ModalDialog.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <system_error>

namespace norvane::test {
namespace {

// Paths reach messages as Windows-1250 text and the screen as Unicode, whatever their letters.
TEST(PathInMessage, AStoreErrorShowsANonAsciiProgramFolderReadably) {
    const TempDir root;
    const std::filesystem::path folder = root.Path() / u8"Stiahnuté" / "Norvane";
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(Fixture("pe/version-1.0.0.31.exe"), folder / "Norvane");
    QStringList shown;
    {
        // The box has to be answered from inside, while the click on the add button is still being
        // handled, so this is set up before the window exists.
        const WhenModalOpens user([&shown](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            ASSERT_NE(box, nullptr);
            shown << box->windowTitle() << box->text();
            box->button(QMessageBox::Ok)->click();
        });
        MainWindow window(folder / "Norvane");
        window.form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window.form));
        // A file where the "Data" folder was at the start: no store can be written there, not even by root.
        std::filesystem::remove_all(folder / "Data");
        WriteFileBytes(folder / "Data", "not a folder");
        NameField(window.form)->setText(QStringLiteral("PC1"));
        MacField(window.form)->setText(QStringLiteral("001122334455"));
        Click(AddButton(window.form));
    }

    // One box adds two strings, its title and its text, so a second box would make this 4 and no
    // box 0.
    ASSERT_EQ(shown.size(), 2) << shown.join(u'|').toStdString();
    EXPECT_EQ(shown[0], QStringLiteral("Norvane"));
    const QString file = QString::fromStdU16String((folder / "Data" / "items.vns").u16string());
    // Only the start is compared; the reason after the colon is left open.
    EXPECT_TRUE(shown[1].startsWith(QStringLiteral("Súbor \"") + file + QStringLiteral("\" sa nepodarilo zapísať: ")))
        << shown[1].toStdString();
    // The expected path above comes from the same std::filesystem value as the folder; this
    // literal checks the letters independently of that conversion.
    EXPECT_TRUE(shown[1].contains(QStringLiteral("/Stiahnuté/Norvane/"))) << shown[1].toStdString();
}

// Our errors are Windows-1250 already; the library's carry native paths and are converted.
TEST(PathInMessage, TheErrorHandlerShowsOurTextsAsTheyAreAndConvertsTheLibrarys) {
    const std::filesystem::path folder(u8"/home/jana/Stiahnuté/Norvane");
    struct Case {
        const char* error;
        std::function<void()> command;
        std::string_view shown;
    };
    const Case cases[] = {
        {"ours", [] { throw Error(std::string("Súbor \"/home/jana/Stiahnuté\" sa nepodarilo prečítať"_cp)); },
         "Súbor \"/home/jana/Stiahnuté\" sa nepodarilo prečítať"_cp},
        {"library's",
         [&folder] {
             throw std::filesystem::filesystem_error("cannot create directory", folder,
                                                     std::make_error_code(std::errc::not_a_directory));
         },
         "/home/jana/Stiahnuté/Norvane"_cp},
    };
    for (const Case& c : cases) {
        const MessageBoxScript boxes;
        RunCommand(c.command);
        ASSERT_EQ(boxes.Shown().size(), 1u) << c.error;
        // A search, not a comparison, because the wording of filesystem_error around its path is
        // up to the library.
        EXPECT_NE(boxes.Shown()[0].message.find(c.shown), std::string::npos)
            << c.error << ": " << boxes.Shown()[0].message;
        EXPECT_EQ(boxes.Shown()[0].caption, "Norvane") << c.error;
        EXPECT_EQ(boxes.Shown()[0].flags, mb::IconError) << c.error;
    }
}

} // namespace
} // namespace norvane::test
