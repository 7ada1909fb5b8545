#include "win32/DownloadFile.h"

#include "common/Cp1250Literal.h"
#include "forms/TDownload.h"
#include "update/DownloadTarget.h"
#include "win32/Dpi.h"
#include "win32/NativeWindow.h"
#include "win32/TProgress.h"
#include "win32/WideText.h"

#include <memory>

namespace norvane {
namespace {

// Thrown from the progress handler to end the transfer; the transfer leaves no file behind.
struct DownloadStopped {};

// The panel's window while the owner is not shown: just large enough for the panel, in the middle
// of the screen, with the owner's title and a close button only. Closing it hides it.
class DownloadWindow final : public NativeWindow {
public:
    explicit DownloadWindow(HWND ownerForm) {
        RegisterClassOnce(L"NorvaneDownloadWindow", LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1)));
        std::wstring title = ownerForm != nullptr ? WindowText(ownerForm) : std::wstring();
        if (title.empty()) {
            title = L"Norvane";
        }
        constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
        CreateNative(L"NorvaneDownloadWindow", 0, title.c_str(), kStyle, {0, 0, 0, 0}, nullptr);
        const UINT dpi = DpiOf(Handle());
        // The panel, 400 by 120 pixels, sits in the middle with 10 pixels around it.
        const SIZE frame = FrameSize(kStyle, 0, dpi);
        const int width = Scaled(420, dpi) + frame.cx;
        const int height = Scaled(140, dpi) + frame.cy;
        RECT work{};
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
        SetWindowPos(Handle(), nullptr, work.left + (work.right - work.left - width) / 2,
                     work.top + (work.bottom - work.top - height) / 2, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    ~DownloadWindow() override { DestroyNative(); }
    DownloadWindow(const DownloadWindow&) = delete;
    DownloadWindow& operator=(const DownloadWindow&) = delete;

    void Show() {
        ShowWindow(Handle(), SW_SHOW);
        UpdateWindow(Handle());
    }

protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_CLOSE) {
            ShowWindow(Handle(), SW_HIDE);
            return 0;
        }
        return Default(message, wParam, lParam);
    }
};

} // namespace

DownloadEnd DownloadFile(std::string_view url, const std::filesystem::path& folder, std::string_view fileName,
                         HWND ownerForm, const TransferOptions& options, const TickClock& clock) {
    std::unique_ptr<DownloadWindow> ownWindow;
    if (ownerForm == nullptr || !IsWindowVisible(ownerForm)) {
        ownWindow = std::make_unique<DownloadWindow>(ownerForm);
    }
    const HWND owner = ownWindow ? ownWindow->Handle() : ownerForm;
    bool ending = false;
    bool shown = !ownWindow;
    const auto closed = [&] { return ending || (shown && (!IsWindow(owner) || !IsWindowVisible(owner))); };
    try {
        TProgress progress(0, true, "začína sťahovanie..."_cp, owner);
        TDownload download(progress, clock);
        RECT bounds = progress.Bounds();
        const UINT dpi = DpiOf(owner);
        bounds.bottom = bounds.top + Scaled(120, dpi);
        OffsetRect(&bounds, 0, -Scaled(10, dpi));
        progress.Place(bounds);
        if (ownWindow) {
            ownWindow->Show();
            shown = true;
        }
        const auto target = DownloadTargetPath(url, folder, fileName);
        (void)DownloadUrlToFile(
            url, target,
            [&](std::uint64_t received, std::uint64_t total, std::string_view text) {
                if (!download.DownloadProgress(received, total, text)) {
                    ending = true;
                }
                if (closed()) {
                    throw DownloadStopped{};
                }
            },
            options);
    } catch (...) {
        // The caller judges the download by the file alone.
    }
    if (!closed()) {
        return DownloadEnd::Ended;
    }
    return ownWindow && !ending ? DownloadEnd::Cancelled : DownloadEnd::OwnerClosed;
}

} // namespace norvane
