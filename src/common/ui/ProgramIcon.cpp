#include "common/ui/ProgramIcon.h"

#include <QString>

#include <array>

// The icon's resources sit in a static library: naming them here keeps the linker from dropping them.
static void InitProgramIconResources() {
    Q_INIT_RESOURCE(ProgramIcon);
}

namespace norvane {

QIcon ProgramIcon() {
    static const bool registered = (InitProgramIconResources(), true);
    (void)registered;
    QIcon icon;
    for (const int size : std::array{16, 22, 24, 32, 48, 64, 128, 256}) {
        icon.addFile(QStringLiteral(":/norvane/norvane-%1.png").arg(size), QSize(size, size));
    }
    return icon;
}

} // namespace norvane
