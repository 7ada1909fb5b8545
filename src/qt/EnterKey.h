#pragma once

class QWidget;

namespace norvane {

// Enter on a focused push button of the window presses it, as Space does; elsewhere in the window
// Enter does what it did before.
void EnterPressesFocusedButton(QWidget& window);

} // namespace norvane
