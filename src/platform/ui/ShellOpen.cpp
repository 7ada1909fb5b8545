#include "platform/ui/ShellOpen.h"

#include "common/ui/QtText.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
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
    const QFileInfo file(text);
    if (file.isAbsolute() && file.isFile() && file.isExecutable()) {
        QProcess::startDetached(file.absoluteFilePath(), {});
        return;
    }
    const QUrl url = file.isAbsolute() ? QUrl::fromLocalFile(text) : QUrl(text, QUrl::TolerantMode);
    QDesktopServices::openUrl(url);
}

void SetShellOpenHandler(ShellOpenHandler handler) {
    Handler() = std::move(handler);
}

} // namespace norvane
