#include "win32/RunCommand.h"

#include "common/CurrentError.h"
#include "win32/MessageBox.h"

namespace norvane {

void ShowCurrentError() {
    ShowErrorBox(CurrentErrorText(), kApplicationTitle);
}

} // namespace norvane
