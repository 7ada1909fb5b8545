#include "win32/UpdatePresenter.h"

#include "win32/DownloadFile.h"
#include "win32/MessageBox.h"
#include "win32/ShellOpen.h"

#include <memory>
#include <utility>

namespace norvane {
namespace {

// A static inside the function is constructed at first use, so a handler can be set even during
// the start-up of other statics.
std::function<void()>& EndHandler() {
    static std::function<void()> handler;
    return handler;
}

class Win32UpdateDesktop final : public UpdateDesktop {
public:
    explicit Win32UpdateDesktop(std::function<HWND()> owner) : m_owner(std::move(owner)) {}

    int ShowMessageBox(std::string_view message, std::string_view caption, unsigned flags) override {
        return norvane::ShowMessageBox(message, caption, flags);
    }
    void ShowErrorReport(std::string_view code, std::string_view detail, std::string_view caption) override {
        norvane::ShowErrorReport(code, detail, caption);
    }
    DownloadEnd Download(const DownloadRequest& request) override {
        return DownloadFile(request.url, request.folder, request.fileName, m_owner ? m_owner() : nullptr,
                            request.options, request.clock);
    }
    void OpenAddress(std::string_view address) override { ShellOpen(address, nullptr); }
    void StartUpdater(const std::filesystem::path& updater) override { ShellOpenFile(updater, nullptr); }
    void EndProgram() override { RequestProgramEnd(); }

private:
    std::function<HWND()> m_owner;
};

} // namespace

UpdatePresenter::UpdatePresenter(std::function<HWND()> owner)
    : DesktopUpdateUi(std::make_unique<Win32UpdateDesktop>(std::move(owner))) {}

void RequestProgramEnd() {
    if (const auto& handler = EndHandler()) {
        handler();
        return;
    }
    // Posted, so that a request made before the event loop runs is not lost.
    PostQuitMessage(0);
}

void SetProgramEndHandler(std::function<void()> handler) {
    // An empty function restores the WM_QUIT path.
    EndHandler() = std::move(handler);
}

} // namespace norvane
