/*
 * Sends a target to the handler if one is set, else to the desktop as a file or an address.
 */
#include "qt/ShellOpen.h"

#include "qt/QtText.h"

#include <QDesktopServices>
#include <QDir>
#include <QUrl>

namespace norvane {
namespace {

ShellOpenHandler& Handler() {
    static ShellOpenHandler handler;
    return handler;
}

} // namespace

void ShellOpen(std::string_view target, QWidget* owner) {
    if (const auto& handler = Handler()) {
        handler(std::string(target), owner);
        return;
    }
    const QString text = ToQString(target);
    // Parsed as an address, a path holding '#' or '?' would be cut there, so an absolute path
    // becomes a file URL instead.
    if (QDir::isAbsolutePath(text)) {
        QDesktopServices::openUrl(QUrl::fromLocalFile(text));
        return;
    }
    QDesktopServices::openUrl(QUrl(text, QUrl::TolerantMode));
}

void SetShellOpenHandler(ShellOpenHandler handler) {
    Handler() = std::move(handler);
}

} // namespace norvane
