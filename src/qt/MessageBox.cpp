#include "qt/MessageBox.h"

#include "qt/KeepUnminimized.h"
#include "qt/MessageBoxText.h"
#include "qt/QtText.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>

namespace norvane {
namespace {

QMessageBox::Icon IconOf(unsigned flags) {
    switch (flags & mb::IconMask) {
    case mb::IconError: return QMessageBox::Critical;
    case mb::IconQuestion: return QMessageBox::Question;
    case mb::IconWarning: return QMessageBox::Warning;
    case mb::IconInformation: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

int ShowQtMessageBox(const QString& message, const QString& caption, unsigned flags) {
    QPointer<QWidget> previous = QApplication::activeWindow();
    // A close button only: a minimized modal box would take the program's windows out of reach.
    QMessageBox box(IconOf(flags), caption, QString(), QMessageBox::NoButton, previous,
                    Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                        Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    KeepUnminimized(box);
    box.setWindowModality(Qt::ApplicationModal);
    box.setTextFormat(Qt::PlainText);
    // The box fits the screen whatever the text: what does not fit is in its details, which scroll.
    const QLabel* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    const QScreen* screen = previous ? previous->screen() : QGuiApplication::primaryScreen();
    const FittedMessage fitted = FitMessageToScreen(message, label ? label->font() : box.font(),
                                                    screen ? screen->availableGeometry() : QRect(0, 0, 640, 480));
    box.setText(fitted.shown);
    if (!fitted.details.isEmpty()) {
        box.setDetailedText(fitted.details);
    }
    int result = mb::IdOk;
    if ((flags & mb::ButtonsMask) == mb::YesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        // Enter presses the default button (Yes) unless the user has moved the focus to No.
        box.setDefaultButton(QMessageBox::Yes);
        // Escape and the close box answer No: the answer that changes nothing (nothing is deleted,
        // downloaded or started), as the platform's own Yes/No boxes do.
        box.setEscapeButton(QMessageBox::No);
        result = box.exec() == QMessageBox::Yes ? mb::IdYes : mb::IdNo;
    } else {
        box.setStandardButtons(QMessageBox::Ok);
        box.setDefaultButton(QMessageBox::Ok);
        // Also when the details' button stands beside it.
        box.setEscapeButton(QMessageBox::Ok);
        box.exec();
    }
    if (previous) {
        previous->activateWindow();
    }
    return result;
}

} // namespace

int ShowToolkitMessageBox(std::string_view message, std::string_view caption, unsigned flags) {
    // A lone carriage return is the line break of our messages; CR LF is one break too.
    QString text = ToQString(message);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QChar('\r'), QChar('\n'));
    return ShowQtMessageBox(text, ToQString(caption), flags);
}

} // namespace norvane
