/*
 * Hands an address or a file to the desktop through QDesktopServices, or to a handler when one is
 * set. The two entry points have separate handlers, each kept in a function-local static, so
 * setting one leaves the other on the system path.
 */
#include "platform/ui/ShellOpen.h"

#include "common/ui/QtText.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QUrl>

namespace norvane {
namespace {

ShellOpenHandler& Handler() {
    static ShellOpenHandler handler;
    return handler;
}

// An empty handler tests false and means the system path, so setting an empty function undoes an
// earlier one.
ShellOpenFileHandler& FileHandler() {
    static ShellOpenFileHandler handler;
    return handler;
}

void OpenLocalFile(const QString& file) {
    QDesktopServices::openUrl(QUrl::fromLocalFile(file));
}

} // namespace

void ShellOpen(std::string_view target, QWidget* owner) {
    if (const auto& handler = Handler()) {
        handler(std::string(target), owner);
        return;
    }
    const QString text = ToQString(target);
    // Paths go first: read as a URL, "C:/a.txt" would have the scheme "c" and name no file.
    if (QDir::isAbsolutePath(text)) {
        OpenLocalFile(text);
        return;
    }
    QDesktopServices::openUrl(QUrl(text, QUrl::TolerantMode));
}

void ShellOpenFile(const std::filesystem::path& file, QWidget* owner) {
    if (const auto& handler = FileHandler()) {
        handler(file, owner);
        return;
    }
#ifdef _WIN32
    OpenLocalFile(QString::fromStdWString(file.native()));
#else
    const QString name = QFile::decodeName(QByteArray::fromStdString(file.native()));
    // A name that does not come back as the same bytes would open another file, or none.
    if (QFile::encodeName(name).toStdString() != file.native()) {
        return;
    }
    OpenLocalFile(name);
#endif
}

void SetShellOpenHandler(ShellOpenHandler handler) {
    Handler() = std::move(handler);
}

void SetShellOpenFileHandler(ShellOpenFileHandler handler) {
    FileHandler() = std::move(handler);
}

} // namespace norvane
