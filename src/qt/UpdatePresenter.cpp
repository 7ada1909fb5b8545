#include "qt/UpdatePresenter.h"

#include "qt/DownloadFile.h"
#include "qt/MessageBox.h"
#include "qt/ProgramEnd.h"
#include "qt/ShellOpen.h"
#include "qt/ShellOpenFile.h"

#include <QPointer>
#include <QWidget>

#include <memory>

namespace norvane {
namespace {

class QtUpdateDesktop final : public UpdateDesktop {
public:
    explicit QtUpdateDesktop(QWidget* owner) : m_owner(owner) {}

    int ShowMessageBox(std::string_view message, std::string_view caption, unsigned flags) override {
        return norvane::ShowMessageBox(message, caption, flags);
    }
    void ShowErrorReport(std::string_view code, std::string_view detail, std::string_view caption) override {
        norvane::ShowErrorReport(code, detail, caption);
    }
    DownloadEnd Download(const DownloadRequest& request) override {
        return DownloadFile(request.url, request.folder, request.fileName, m_owner, request.options, request.clock);
    }
    void OpenAddress(std::string_view address) override { ShellOpen(address, nullptr); }
    void StartUpdater(const std::filesystem::path& updater) override { ShellOpenFile(updater, nullptr); }
    void EndProgram() override { RequestProgramEnd(); }

private:
    QPointer<QWidget> m_owner;
};

} // namespace

UpdatePresenter::UpdatePresenter(QWidget* owner) : DesktopUpdateUi(std::make_unique<QtUpdateDesktop>(owner)) {}

} // namespace norvane
