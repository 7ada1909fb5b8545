#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

#include <vector>

namespace norvane::test {

// Takes the place of the desktop for one URL scheme while it lives: every address that
// QDesktopServices::openUrl() would hand to the system's handler for that scheme is kept here.
class DesktopOpenRecorder final : public QObject {
    Q_OBJECT
public:
    explicit DesktopOpenRecorder(QString scheme);
    ~DesktopOpenRecorder() override;
    DesktopOpenRecorder(const DesktopOpenRecorder&) = delete;
    DesktopOpenRecorder& operator=(const DesktopOpenRecorder&) = delete;

    [[nodiscard]] const std::vector<QUrl>& Opened() const { return m_opened; }

    Q_INVOKABLE void Open(const QUrl& url);

private:
    QString m_scheme;
    std::vector<QUrl> m_opened;
};

} // namespace norvane::test
