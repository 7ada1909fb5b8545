#include "qt/DownloadFile.h"

#include "common/Cp1250Literal.h"
#include "forms/TDownload.h"
#include "platform/HttpTransfer.h"
#include "qt/ProgressPanel.h"
#include "qt/TProgress.h"
#include "update/DownloadTarget.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QPointer>
#include <QScreen>
#include <QWidget>

#include <memory>

namespace norvane {
namespace {

// Watches the owner window for the length of one download: once it has been closed, the user wants
// the program to end, and a download that holds the program's only thread must not keep it.
class OwnerCloseWatch final : public QObject {
public:
    explicit OwnerCloseWatch(QWidget* owner) : m_owner(owner) {
        if (owner != nullptr) {
            owner->installEventFilter(this);
        }
    }
    ~OwnerCloseWatch() override {
        if (m_owner) {
            m_owner->removeEventFilter(this);
        }
    }
    OwnerCloseWatch(const OwnerCloseWatch&) = delete;
    OwnerCloseWatch& operator=(const OwnerCloseWatch&) = delete;

    // A close that the window refused leaves it visible; one it accepted hides or destroys it.
    [[nodiscard]] bool OwnerClosed() const { return m_closeSeen && (m_owner.isNull() || !m_owner->isVisible()); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_owner.data() && event->type() == QEvent::Close) {
            m_closeSeen = true;
        }
        return false;
    }

private:
    QPointer<QWidget> m_owner;
    bool m_closeSeen = false;
};

// Thrown from the progress handler to end the transfer; the transfer leaves no file behind.
struct OwnerWindowClosed {};

// The panel's window while the owner is not shown: just large enough for the panel, in the middle
// of the screen, with the owner's title and a close button only.
std::unique_ptr<QWidget> MakeDownloadWindow(const QWidget* ownerForm) {
    auto window = std::make_unique<QWidget>(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    window->setObjectName(QStringLiteral("DownloadWindow"));
    const QString title = ownerForm != nullptr ? ownerForm->windowTitle() : QString();
    window->setWindowTitle(title.isEmpty() ? QCoreApplication::applicationName() : title);
    // The panel, 400 by 120 pixels, sits in the middle with 10 pixels around it.
    window->setFixedSize(420, 140);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect bounds = window->geometry();
        bounds.moveCenter(screen->availableGeometry().center());
        window->move(bounds.topLeft());
    }
    return window;
}

} // namespace

DownloadEnd DownloadFile(std::string_view url, const std::filesystem::path& folder, std::string_view fileName,
                         QWidget* ownerForm, const TransferOptions& options, const TickClock& clock) {
    std::unique_ptr<QWidget> ownWindow;
    if (ownerForm == nullptr || !ownerForm->isVisible()) {
        ownWindow = MakeDownloadWindow(ownerForm);
    }
    QWidget* const owner = ownWindow ? ownWindow.get() : ownerForm;
    const OwnerCloseWatch watch(owner);
    try {
        TProgress progress(0, true, "začína sťahovanie..."_cp, owner);
        TDownload download(progress, clock);
        if (progress.Panel) {
            QRect bounds = progress.Panel->geometry();
            bounds.setHeight(120);
            bounds.translate(0, -10);
            progress.Panel->Place(bounds);
        }
        if (ownWindow) {
            ownWindow->show();
        }
        const auto target = DownloadTargetPath(url, folder, fileName);
        (void)DownloadUrlToFile(
            url, target,
            [&download, &watch](std::uint64_t received, std::uint64_t total, std::string_view text) {
                download.DownloadProgress(received, total, text);
                if (watch.OwnerClosed()) {
                    throw OwnerWindowClosed{};
                }
            },
            options);
    } catch (...) {
        // The caller judges the download by the file alone.
    }
    if (!watch.OwnerClosed()) {
        return DownloadEnd::Ended;
    }
    return ownWindow ? DownloadEnd::Cancelled : DownloadEnd::OwnerClosed;
}

} // namespace norvane
