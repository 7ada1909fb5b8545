#include "qt/UpdatePresenter.h"

#include "qt/DownloadFile.h"
#include "qt/MessageBox.h"
#include "qt/ProgramEnd.h"
#include "qt/ShellOpen.h"
#include "qt/ShellOpenFile.h"

#include <QWidget>

namespace norvane {
namespace {

unsigned IconOf(MessageKind kind) {
    switch (kind) {
    case MessageKind::Information: return mb::IconInformation;
    case MessageKind::Question: return mb::IconQuestion;
    case MessageKind::Warning: return mb::IconWarning;
    case MessageKind::Error: return mb::IconError;
    }
    return mb::IconInformation;
}

} // namespace

UpdatePresenter::UpdatePresenter(QWidget* owner) : m_owner(owner) {}

void UpdatePresenter::Tell(std::string_view message, std::string_view caption, MessageKind kind) {
    ShowMessageBox(message, caption, IconOf(kind) | mb::Ok);
}

bool UpdatePresenter::Ask(std::string_view question, std::string_view caption, MessageKind kind) {
    return ShowMessageBox(question, caption, IconOf(kind) | mb::YesNo) == mb::IdYes;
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
