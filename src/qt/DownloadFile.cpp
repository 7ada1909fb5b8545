#include "qt/DownloadFile.h"

#include "forms/DownloadPanelView.h"
#include "forms/DownloadWithPanel.h"
#include "forms/ProgressDesign.h"
#include "qt/ProgressPanel.h"
#include "qt/TProgress.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QPointer>
#include <QScreen>
#include <QWidget>

#include <memory>
#include <optional>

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

// The panel's window while the owner is not shown: just large enough for the panel, in the middle
// of the screen, with the owner's title and a close button only.
std::unique_ptr<QWidget> MakeDownloadWindow(const QWidget* ownerForm) {
    auto window = std::make_unique<QWidget>(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    window->setObjectName(QStringLiteral("DownloadWindow"));
    const QString title = ownerForm != nullptr ? ownerForm->windowTitle() : QString();
    window->setWindowTitle(title.isEmpty() ? QCoreApplication::applicationName() : title);
    window->setFixedSize(kDownloadWindowClient.width, kDownloadWindowClient.height);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect bounds = window->geometry();
        bounds.moveCenter(screen->availableGeometry().center());
        window->move(bounds.topLeft());
    }
    return window;
}

// The panel in the middle of the owner window, or of a window of its own.
class QtDownloadPanel final : public DownloadPanelView {
public:
    explicit QtDownloadPanel(QWidget* ownerForm) : m_ownerForm(ownerForm) {}

    bool OwnerShown() const override { return m_ownerForm != nullptr && m_ownerForm->isVisible(); }
    void MakeOwnWindow() override { m_ownWindow = MakeDownloadWindow(m_ownerForm); }
    void WatchClose() override { m_watch.emplace(Owner()); }
    DownloadProgressView& OpenPanel(std::string_view text) override {
        return m_progress.emplace(0, true, text, Owner()).Handler();
    }
    void ClosePanel() override { m_progress.reset(); }
    AnchoredRect PanelBounds() const override {
        if (!m_progress || !m_progress->Panel) {
            return {};
        }
        const QRect bounds = m_progress->Panel->geometry();
        return {bounds.x(), bounds.y(), bounds.width(), bounds.height()};
    }
    void PlacePanel(const AnchoredRect& bounds) override {
        if (m_progress && m_progress->Panel) {
            m_progress->Panel->Place({bounds.left, bounds.top, bounds.width, bounds.height});
        }
    }
    int Pixels(int designPixels) const override { return designPixels; }
    void ShowOwnWindow() override { m_ownWindow->show(); }
    bool Closed() const override { return m_watch && m_watch->OwnerClosed(); }

private:
    [[nodiscard]] QWidget* Owner() const { return m_ownWindow ? m_ownWindow.get() : m_ownerForm; }

    QWidget* m_ownerForm;
    std::unique_ptr<QWidget> m_ownWindow;
    std::optional<OwnerCloseWatch> m_watch;
    std::optional<TProgress> m_progress;
};

} // namespace

DownloadEnd DownloadFile(std::string_view url, const std::filesystem::path& folder, std::string_view fileName,
                         QWidget* ownerForm, const TransferOptions& options, const TickClock& clock) {
    QtDownloadPanel view(ownerForm);
    return DownloadWithPanel(view, url, folder, fileName, options, clock);
}

} // namespace norvane
