/*
 * Compares the icon that the windows carry, pixel by pixel, with the PNG drawings in data/icons.
 * Both sides are brought to one pixel format first; ProgramIcon is checked at each listed size,
 * and a real MainWindow at 32 to show that the icon reaches it.
 */
#include "qt/ProgramIcon.h"

#include "support/ProgramFolder.h"
#include "support/qt/MainWindow.h"

#include <QImage>
#include <QString>

#include <filesystem>

namespace norvane::test {
namespace {

// The drawings that the menu entry shows too, as the package installs them; compared premultiplied,
// as a pixmap holds them.
QImage Installed(int size) {
    const auto file = std::filesystem::path(NORVANE_FIXTURES_DIR) / ".." / ".." / "data" / "icons" /
                      ("norvane-" + std::to_string(size) + ".png");
    return QImage(QString::fromStdString(file.string())).convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QImage At(const QIcon& icon, int size) {
    return icon.pixmap(QSize(size, size)).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

TEST(ProgramIconTest, WindowsShowTheProgramsOwnDrawingAtEverySizeOfTheMenusIcon) {
    const QIcon icon = ProgramIcon();
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        // QIcon would scale a larger drawing down to the size asked for, so the size itself has to
        // be listed.
        EXPECT_TRUE(icon.availableSizes().contains(QSize(size, size))) << size;
        const QImage installed = Installed(size);
        // A missing file loads as a null image.
        ASSERT_FALSE(installed.isNull()) << size;
        EXPECT_EQ(At(icon, size), installed) << size;
    }
    ProgramFolder folder;
    MainWindow window(folder.Exe());
    EXPECT_EQ(At(window.form.windowIcon(), 32), Installed(32));
}

} // namespace
} // namespace norvane::test
