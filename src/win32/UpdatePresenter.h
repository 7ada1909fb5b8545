#pragma once

#include "update/UpdateUi.h"

#include <windows.h>

#include <functional>

namespace norvane {

// The update service on the desktop: message boxes, the download's progress panel on the owner
// window, the shell's "open" and the program's end.
class UpdatePresenter final : public UpdateUi {
public:
    // `owner` gives the window that shows the progress panel, when there is one.
    explicit UpdatePresenter(std::function<HWND()> owner);

    void Tell(std::string_view message, std::string_view caption, MessageKind kind) override;
    bool Ask(std::string_view question, std::string_view caption, MessageKind kind) override;
    void Report(std::string_view code, std::string_view detail, std::string_view caption) override;
    DownloadEnd Download(const DownloadRequest& request) override;
    void OpenAddress(std::string_view address) override;
    void StartUpdater(const std::filesystem::path& updater) override;
    void EndProgram() override;

private:
    std::function<HWND()> m_owner;
};

// Asks the program to end once control is back in its event loop (WM_QUIT). The seam for tests:
// while a handler is set, it takes the request instead.
void RequestProgramEnd();
void SetProgramEndHandler(std::function<void()> handler);

} // namespace norvane
