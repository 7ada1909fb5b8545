#include "update/ui/DownloadFile.h"

#include "common/Cp1250Literal.h"
#include "platform/HttpTransfer.h"
#include "update/DownloadTarget.h"
#include "update/ui/Download.h"
#include "update/ui/Progress.h"
#include "update/ui/ProgressPanel.h"

namespace norvane {
namespace {

// Gives CurrentProgress back to the download this one interrupted, if any.
class CurrentProgressScope final {
public:
    explicit CurrentProgressScope(TProgress& progress) : m_previous(CurrentProgress) { CurrentProgress = &progress; }
    ~CurrentProgressScope() { CurrentProgress = m_previous; }
    CurrentProgressScope(const CurrentProgressScope&) = delete;
    CurrentProgressScope& operator=(const CurrentProgressScope&) = delete;

private:
    TProgress* m_previous;
};

} // namespace

void DownloadFile(std::string_view url, const std::filesystem::path& folder, std::string_view fileName,
                  QWidget* ownerForm) {
    try {
        TDownload download;
        TProgress progress(0, true, "začína sťahovanie..."_cp, ownerForm);
        const CurrentProgressScope current(progress);
        if (progress.Panel) {
            QRect bounds = progress.Panel->geometry();
            bounds.setHeight(120);
            bounds.translate(0, -10);
            progress.Panel->Place(bounds);
        }
        const auto target = DownloadTargetPath(url, folder, fileName);
        (void)DownloadUrlToFile(url, target,
                                [&download](std::uint64_t received, std::uint64_t total, std::string_view text) {
                                    download.DownloadProgress(received, total, text);
                                });
    } catch (...) {
        // The caller judges the download by the file alone.
    }
}

} // namespace norvane
