#pragma once

#include "forms/MessageBoxView.h"
#include "update/UpdateUi.h"

#include <filesystem>
#include <memory>
#include <string_view>

namespace norvane {

// What the update presenter needs of a toolkit: its message boxes and error report, the download
// with its panel, the shell's "open" and the program's end. Texts are Windows-1250.
class UpdateDesktop : public MessageBoxView {
public:
    virtual void ShowErrorReport(std::string_view code, std::string_view detail, std::string_view caption) = 0;
    virtual DownloadEnd Download(const DownloadRequest& request) = 0;
    virtual void OpenAddress(std::string_view address) = 0;
    virtual void StartUpdater(const std::filesystem::path& updater) = 0;
    virtual void EndProgram() = 0;
};

// The update service on the desktop: its messages get the update's icons and buttons, the rest is
// the toolkit's.
class DesktopUpdateUi : public UpdateUi {
public:
    explicit DesktopUpdateUi(std::unique_ptr<UpdateDesktop> desktop);

    void Tell(std::string_view message, std::string_view caption, MessageKind kind) final;
    bool Ask(std::string_view question, std::string_view caption, MessageKind kind) final;
    void Report(std::string_view code, std::string_view detail, std::string_view caption) final;
    DownloadEnd Download(const DownloadRequest& request) final;
    void OpenAddress(std::string_view address) final;
    void StartUpdater(const std::filesystem::path& updater) final;
    void EndProgram() final;

private:
    std::unique_ptr<UpdateDesktop> m_desktop;
};

} // namespace norvane
