#include "forms/UpdateDesktop.h"

#include "forms/UpdateMessageFlags.h"

#include <utility>

namespace norvane {

DesktopUpdateUi::DesktopUpdateUi(std::unique_ptr<UpdateDesktop> desktop) : m_desktop(std::move(desktop)) {}

void DesktopUpdateUi::Tell(std::string_view message, std::string_view caption, MessageKind kind) {
    m_desktop->ShowMessageBox(message, caption, UpdateMessageFlags(kind, false));
}

bool DesktopUpdateUi::Ask(std::string_view question, std::string_view caption, MessageKind kind) {
    return m_desktop->ShowMessageBox(question, caption, UpdateMessageFlags(kind, true)) == mb::IdYes;
}

void DesktopUpdateUi::Report(std::string_view code, std::string_view detail, std::string_view caption) {
    m_desktop->ShowErrorReport(code, detail, caption);
}

DownloadEnd DesktopUpdateUi::Download(const DownloadRequest& request) {
    return m_desktop->Download(request);
}

void DesktopUpdateUi::OpenAddress(std::string_view address) {
    m_desktop->OpenAddress(address);
}

void DesktopUpdateUi::StartUpdater(const std::filesystem::path& updater) {
    m_desktop->StartUpdater(updater);
}

void DesktopUpdateUi::EndProgram() {
    m_desktop->EndProgram();
}

} // namespace norvane
