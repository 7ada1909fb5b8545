#include "qt/UpdatePresenter.h"

#include "forms/UpdateMessageFlags.h"
#include "qt/DownloadFile.h"
#include "qt/MessageBox.h"
#include "qt/ProgramEnd.h"
#include "qt/ShellOpen.h"
#include "qt/ShellOpenFile.h"

#include <QWidget>

namespace norvane {

UpdatePresenter::UpdatePresenter(QWidget* owner) : m_owner(owner) {}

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
    return DownloadFile(request.url, request.folder, request.fileName, m_owner, request.options, request.clock);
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

} // namespace norvane
