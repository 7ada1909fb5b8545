/*
 * Shows the text of the current error in a box captioned with the application's name.
 */
#include "qt/RunCommand.h"

#include "common/CurrentError.h"
#include "qt/MessageBox.h"
#include "qt/QtText.h"

#include <QCoreApplication>

namespace norvane {

void ShowCurrentError() {
    ShowErrorBox(CurrentErrorText(), ToCp1250(QCoreApplication::applicationName()));
}

} // namespace norvane
