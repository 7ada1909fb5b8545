#include "update/ui/DownloadFile.h"

#include "common/Cp1250Literal.h"
#include "platform/HttpTransfer.h"
#include "update/DownloadTarget.h"
#include "update/ui/ProgressPanel.h"
#include "update/ui/TDownload.h"
#include "update/ui/TProgress.h"

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>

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

} // namespace

DownloadEnd DownloadFile(std::string_view url, const std::filesystem::path& folder, std::string_view fileName,
                         QWidget* ownerForm, const TransferOptions& options, const TickClock& clock) {
    const OwnerCloseWatch watch(ownerForm);
    try {
        TProgress progress(0, true, "začína sťahovanie..."_cp, ownerForm);
        TDownload download(progress, clock);
        if (progress.Panel) {
            QRect bounds = progress.Panel->geometry();
            bounds.setHeight(120);
            bounds.translate(0, -10);
            progress.Panel->Place(bounds);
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
    return watch.OwnerClosed() ? DownloadEnd::OwnerClosed : DownloadEnd::Ended;
}

} // namespace norvane
