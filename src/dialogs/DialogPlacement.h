#pragma once

class QWidget;

namespace norvane {

// Centres a dialog's outer rectangle over the main window's, whatever the screen says.
void PlaceOver(QWidget& dialog, const QWidget& mainWindow);

} // namespace norvane
