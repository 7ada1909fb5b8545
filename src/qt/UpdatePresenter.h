#pragma once

#include "update/UpdateUi.h"

#include <QPointer>

class QWidget;

namespace norvane {

// The update service on the desktop: message boxes, the download's progress panel on the owner
// window, the shell's "open" and the program's end.
class UpdatePresenter final : public UpdateUi {
public:
    // `owner` shows the progress panel; it may go away before the presenter does.
    explicit UpdatePresenter(QWidget* owner);

    void Tell(std::string_view message, std::string_view caption, MessageKind kind) override;
    bool Ask(std::string_view question, std::string_view caption, MessageKind kind) override;
    void Report(std::string_view code, std::string_view detail, std::string_view caption) override;
    DownloadEnd Download(const DownloadRequest& request) override;
    void OpenAddress(std::string_view address) override;
    void StartUpdater(const std::filesystem::path& updater) override;
    void EndProgram() override;

private:
    QPointer<QWidget> m_owner;
};

} // namespace norvane
