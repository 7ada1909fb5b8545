#include "common/ui/ProgramIcon.h"

#include <QCoreApplication>
#include <QString>

#include <array>

// The icon's resources sit in a static library: naming them here keeps the linker from dropping them.
static void InitProgramIconResources() {
    Q_INIT_RESOURCE(ProgramIcon);
}

namespace norvane {

QIcon ProgramIcon() {
    // Decoded once: every window and box shares the same pixmaps, dropped with the application.
    static QIcon* decoded = nullptr;
    if (decoded == nullptr) {
        static const bool registered = (InitProgramIconResources(), true);
        (void)registered;
        decoded = new QIcon;
        for (const int size : std::array{16, 22, 24, 32, 48, 64, 128, 256}) {
            decoded->addFile(QStringLiteral(":/norvane/norvane-%1.png").arg(size), QSize(size, size));
        }
        qAddPostRoutine([] {
            delete decoded;
            decoded = nullptr;
        });
    }
    return *decoded;
}

} // namespace norvane
