#include "win32/DownloadFile.h"

#include "forms/DownloadPanelView.h"
#include "forms/DownloadWithPanel.h"
#include "forms/ProgressDesign.h"
#include "win32/Dpi.h"
#include "win32/NativeWindow.h"
#include "win32/TProgress.h"
#include "win32/WideText.h"

#include <memory>
#include <optional>

namespace norvane {
namespace {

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
        const SIZE frame = FrameSize(kStyle, 0, dpi);
        const int width = Scaled(kDownloadWindowClient.width, dpi) + frame.cx;
        const int height = Scaled(kDownloadWindowClient.height, dpi) + frame.cy;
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

// The panel in the middle of the owner window, or of a window of its own.
class Win32DownloadPanel final : public DownloadPanelView {
public:
    explicit Win32DownloadPanel(HWND ownerForm) : m_ownerForm(ownerForm) {}

    bool OwnerShown() const override { return m_ownerForm != nullptr && IsWindowVisible(m_ownerForm); }
    void MakeOwnWindow() override {
        m_ownWindow = std::make_unique<DownloadWindow>(m_ownerForm);
        m_shown = false;
    }
    void WatchClose() override { m_watched = Owner(); }
    DownloadProgressView& OpenPanel(std::string_view text) override {
        return m_progress.emplace(0, true, text, Owner()).Handler();
    }
    void ClosePanel() override { m_progress.reset(); }
    AnchoredRect PanelBounds() const override {
        if (!m_progress) {
            return {};
        }
        const RECT bounds = m_progress->Bounds();
        return {bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top};
    }
    void PlacePanel(const AnchoredRect& bounds) override {
        if (m_progress) {
            m_progress->Place({bounds.left, bounds.top, bounds.left + bounds.width, bounds.top + bounds.height});
        }
    }
    int Pixels(int designPixels) const override { return Scaled(designPixels, DpiOf(Owner())); }
    void ShowOwnWindow() override {
        m_ownWindow->Show();
        m_shown = true;
    }
    // A closed window is gone or hidden; the own window counts only once it has been shown.
    bool Closed() const override { return m_shown && (!IsWindow(m_watched) || !IsWindowVisible(m_watched)); }

private:
    [[nodiscard]] HWND Owner() const { return m_ownWindow ? m_ownWindow->Handle() : m_ownerForm; }

    HWND m_ownerForm;
    std::unique_ptr<DownloadWindow> m_ownWindow;
    HWND m_watched = nullptr;
    bool m_shown = true;
    std::optional<TProgress> m_progress;
};

} // namespace

DownloadEnd DownloadFile(std::string_view url, const std::filesystem::path& folder, std::string_view fileName,
                         HWND ownerForm, const TransferOptions& options, const TickClock& clock) {
    Win32DownloadPanel view(ownerForm);
    return DownloadWithPanel(view, url, folder, fileName, options, clock);
}

} // namespace norvane
