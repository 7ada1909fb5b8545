/*
 * Takes the program's icon from the current style's standard computer picture.
 */
#include "app/ProgramIcon.h"

#include <QApplication>
#include <QStyle>

namespace norvane {

QIcon ProgramIcon() {
    return QApplication::style()->standardIcon(QStyle::SP_ComputerIcon);
}

} // namespace norvane
