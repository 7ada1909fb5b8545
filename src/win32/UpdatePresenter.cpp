#include "win32/UpdatePresenter.h"

#include "forms/UpdateMessageFlags.h"
#include "win32/DownloadFile.h"
#include "win32/MessageBox.h"
#include "win32/ShellOpen.h"

#include <utility>

namespace norvane {
namespace {

std::function<void()>& EndHandler() {
    static std::function<void()> handler;
    return handler;
}

} // namespace

UpdatePresenter::UpdatePresenter(std::function<HWND()> owner) : m_owner(std::move(owner)) {}

void UpdatePresenter::Tell(std::string_view message, std::string_view caption, MessageKind kind) {
    ShowMessageBox(message, caption, UpdateMessageFlags(kind, false));
}

bool UpdatePresenter::Ask(std::string_view question, std::string_view caption, MessageKind kind) {
    return ShowMessageBox(question, caption, UpdateMessageFlags(kind, true)) == mb::IdYes;
}

void UpdatePresenter::Report(std::string_view code, std::string_view detail, std::string_view caption) {
    ShowErrorReport(code, detail, caption);
}

DownloadEnd UpdatePresenter::Download(const DownloadRequest& request) {
    return DownloadFile(request.url, request.folder, request.fileName, m_owner ? m_owner() : nullptr, request.options,
                        request.clock);
}

void UpdatePresenter::OpenAddress(std::string_view address) {
    ShellOpen(address, nullptr);
}

void UpdatePresenter::StartUpdater(const std::filesystem::path& updater) {
    ShellOpenFile(updater, nullptr);
}

void UpdatePresenter::EndProgram() {
    RequestProgramEnd();
}

void RequestProgramEnd() {
    if (const auto& handler = EndHandler()) {
        handler();
        return;
    }
    // Posted, so that a request made before the event loop runs is not lost.
    PostQuitMessage(0);
}

void SetProgramEndHandler(std::function<void()> handler) {
    EndHandler() = std::move(handler);
}

} // namespace norvane
