#include "qt/ShellOpenFile.h"

#include <QDesktopServices>
#include <QFile>
#include <QUrl>

namespace norvane {
namespace {

ShellOpenFileHandler& FileHandler() {
    static ShellOpenFileHandler handler;
    return handler;
}

} // namespace

void ShellOpenFile(const std::filesystem::path& file, QWidget* owner) {
    if (const auto& handler = FileHandler()) {
        handler(file, owner);
        return;
    }
    const QString name = QFile::decodeName(QByteArray::fromStdString(file.native()));
    // A name that does not come back as the same bytes would open another file, or none.
    if (QFile::encodeName(name).toStdString() != file.native()) {
        return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(name));
}

void SetShellOpenFileHandler(ShellOpenFileHandler handler) {
    FileHandler() = std::move(handler);
}

} // namespace norvane
