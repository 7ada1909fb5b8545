#include "qt/ProgramIcon.h"

#include "qt/ProgramIconPixels.h"

#include <QCoreApplication>
#include <QImage>
#include <QPixmap>

namespace norvane {

QIcon ProgramIcon() {
    // Made once: every window and box shares the same pixmaps, dropped with the application. The
    // drawings are pixels already, so nothing is decoded and no image plugin is asked.
    static QIcon* icon = nullptr;
    if (icon == nullptr) {
        icon = new QIcon;
        for (const ProgramIconDrawing& drawing : kProgramIconDrawings) {
            const QImage image(reinterpret_cast<const uchar*>(drawing.pixels), drawing.size, drawing.size,
                               drawing.size * 4, QImage::Format_ARGB32_Premultiplied);
            icon->addPixmap(QPixmap::fromImage(image));
        }
        qAddPostRoutine([] {
            delete icon;
            icon = nullptr;
        });
    }
    return *icon;
}

} // namespace norvane
