// The update service in the Win32 window under wine64: the quiet check at start-up with nothing to
// report, and the whole flow against a local server: the offer, the updater downloaded with the
// panel, verified and started through the shell's real "open", the hand-over and the program's end;
// each crafted updater refused with nothing started.
#include "common/Cp1250Literal.h"
#include "store/SettingsFile.h"
#include "support/CraftedUpdaters.h"
#include "support/UpdateServerTest.h"
#include "update/UpdaterNotVerified.h"
#include "win32/Application.h"
#include "win32/ControlIds.h"
#include "win32/TForm1.h"
#include "win32/UpdatePresenter.h"
#include "win32/WindowDriver.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace norvane::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Notes whether the download's panel showed on a window while a command ran.
class PanelWatch final {
public:
    explicit PanelWatch(HWND window) {
        Window() = window;
        Seen() = false;
        m_timer = SetTimer(nullptr, 0, 10, Look);
    }
    ~PanelWatch() { KillTimer(nullptr, m_timer); }
    PanelWatch(const PanelWatch&) = delete;
    PanelWatch& operator=(const PanelWatch&) = delete;

    [[nodiscard]] bool PanelSeen() const { return Seen(); }

private:
    static HWND& Window() {
        static HWND window = nullptr;
        return window;
    }
    static bool& Seen() {
        static bool seen = false;
        return seen;
    }
    static void CALLBACK Look(HWND, UINT, UINT_PTR, DWORD) {
        const HWND panel = GetDlgItem(Window(), id::ProgressPanel);
        if (panel != nullptr && IsWindowVisible(panel) && GetDlgItem(panel, id::Gauge) != nullptr) {
            Seen() = true;
        }
    }

    UINT_PTR m_timer = 0;
};

// The window that CloseOnPanel closes once the download's panel shows on it.
HWND& Closing() {
    static HWND window = nullptr;
    return window;
}

void CALLBACK CloseOnPanel(HWND, UINT, UINT_PTR, DWORD) {
    if (Closing() != nullptr && GetDlgItem(Closing(), id::ProgressPanel) != nullptr) {
        PostMessageW(std::exchange(Closing(), nullptr), WM_CLOSE, 0, 0);
    }
}

// The title of the download's own window, once one showed; CloseDownloadWindow closes it then.
std::wstring& DownloadTitle() {
    static std::wstring title;
    return title;
}

void CALLBACK CloseDownloadWindow(HWND, UINT, UINT_PTR, DWORD) {
    const HWND window = FindWindowW(L"NorvaneDownloadWindow", nullptr);
    if (window != nullptr && IsWindowVisible(window) && GetDlgItem(window, id::ProgressPanel) != nullptr) {
        DownloadTitle() = TextOf(window);
        PostMessageW(window, WM_CLOSE, 0, 0);
    }
}

class UpdateWindowTest : public UpdateServerTest {
protected:
    void SetUp() override {
        InitializeWindowsApplication();
        SetProgramEndHandler([this] { ++m_endRequests; });
    }
    void TearDown() override { SetProgramEndHandler({}); }

    // The window of the program in its folder, shown, without the check at start-up.
    std::unique_ptr<TForm1> ShownWindow() {
        fs::create_directories(Program() / "Data");
        SettingsFile(SettingsFilePath(Program())).WriteOptions(false, true);
        auto form = std::make_unique<TForm1>(Exe(), m_services);
        form->Show();
        Pump();
        return form;
    }

    // A newer Norvane on offer, with updater 2.00 (build 5) served as `body`, `chunkSize` bytes every `delay`.
    void OfferUpdater(std::string body, std::size_t chunkSize, std::chrono::milliseconds delay) {
        PublishNewer(1);
        PublishUpdaterCatalogue("2.00 (build 5)\r\n_2_0\r\n");
        Server().ServeBody("/download/velnorupd/VelnorUPD_2_0.exe",
                           {.body = std::move(body), .chunkSize = chunkSize, .delay = delay});
    }

    int m_endRequests = 0;
};

TEST_F(UpdateWindowTest, TheQuietCheckAtStartUpWithNothingToReportShowsNothing) {
    PublishNewer(0);
    MessageBoxScript boxes(/*strict=*/true);
    TForm1 form(Exe(), m_services);
    EXPECT_EQ(Server().Hits("/download/norvane/index.inst"), 1);
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_FALSE(IsWindowVisible(form.Handle())) << "the check ends before the window shows";
    form.Show();
    Pump();
    EXPECT_TRUE(IsWindowVisible(form.Handle()));
    EXPECT_EQ(m_endRequests, 0);
    EXPECT_TRUE(FilesLeft().empty());
}

TEST_F(UpdateWindowTest, AnOfferTakenAtStartUpDownloadsInAWindowOfItsOwnThatStopsTheUpdateWhenClosed) {
    OfferUpdater(ReadFileBytes(NORVANE_MARKER_UPDATER), 64, 100ms);
    const RecordedShell shell;
    MessageBoxScript boxes(/*strict=*/true);
    boxes.Answer(mb::IdYes);
    DownloadTitle().clear();
    const UINT_PTR closer = SetTimer(nullptr, 0, 20, CloseDownloadWindow);
    TForm1 form(Exe(), m_services);
    KillTimer(nullptr, closer);

    EXPECT_EQ(DownloadTitle(), L"Norvane [v 1.00 (build 31)]");
    EXPECT_EQ(FindWindowW(L"NorvaneDownloadWindow", nullptr), nullptr);
    EXPECT_EQ(boxes.Shown().size(), 1u); // the offer, and nothing after the download stopped
    EXPECT_EQ(m_endRequests, 0);
    EXPECT_TRUE(shell.Requests().empty());
    EXPECT_TRUE(FilesLeft().empty());
    form.Show();
    Pump();
    EXPECT_TRUE(IsWindowVisible(form.Handle())) << "the program goes on to its window";
}

TEST_F(UpdateWindowTest, TheVerifiedUpdaterIsDownloadedWithThePanelAndStartedThroughTheShell) {
    const auto form = ShownWindow();
    OfferUpdater(ReadFileBytes(NORVANE_MARKER_UPDATER), 8 * 1024, 20ms);
    MessageBoxScript boxes(/*strict=*/true);
    boxes.Answer(mb::IdYes);
    const PanelWatch watch(form->Handle());
    Click(ControlOf(form->Handle(), id::BitBtn8));

    EXPECT_TRUE(watch.PanelSeen());
    EXPECT_EQ(GetDlgItem(form->Handle(), id::ProgressPanel), nullptr) << "the panel goes with the download";
    EXPECT_EQ(m_endRequests, 1);
    EXPECT_EQ(FilesLeft(), (std::set<std::string>{"inst.inst", "updating.temp"}));
    const fs::path marker = Updater().parent_path() / "updater-ran";
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (!fs::exists(marker) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(100ms);
    }
    EXPECT_TRUE(fs::exists(marker)) << "the updater did not run within 60 s";
}

TEST_F(UpdateWindowTest, ClosingTheWindowDuringTheUpdaterDownloadEndsItAndTheProgram) {
    const auto form = ShownWindow();
    // The updater at 640 bytes a second: it would arrive whole in more than a minute.
    OfferUpdater(ReadFileBytes(NORVANE_MARKER_UPDATER), 64, 100ms);
    const RecordedShell shell;
    MessageBoxScript boxes(/*strict=*/true);
    boxes.Answer(mb::IdYes);
    Closing() = form->Handle();
    const UINT_PTR closer = SetTimer(nullptr, 0, 20, CloseOnPanel);
    Click(ControlOf(form->Handle(), id::BitBtn8));
    KillTimer(nullptr, closer);

    EXPECT_EQ(Closing(), nullptr) << "the panel never showed";
    EXPECT_FALSE(IsWindowVisible(form->Handle()));
    EXPECT_EQ(boxes.Shown().size(), 1u); // the offer, and nothing after the window closed
    EXPECT_EQ(m_endRequests, 1);
    EXPECT_TRUE(shell.Requests().empty());
    EXPECT_TRUE(FilesLeft().empty());
    for (const auto& entry : fs::directory_iterator(Program() / "Data")) {
        EXPECT_FALSE(entry.path().filename().string().starts_with("VelnorUPD")) << entry.path();
    }
    EXPECT_NE(ReadFileBytes(SettingsFilePath(Program())).find("[Form]"), std::string::npos) << "closed as usual";
}

TEST_F(UpdateWindowTest, ACraftedUpdaterIsRefusedAndNothingStarts) {
    PinTestCa(m_services.maker);
    const auto form = ShownWindow();
    // One byte of the signed updater's code changed, then every crafted file.
    std::string altered = ReadFileBytes(NORVANE_MARKER_UPDATER);
    altered[0x400] = static_cast<char>(altered[0x400] ^ 0x01);
    std::vector<CraftedUpdater> crafted{{"the marker updater altered", altered}};
    for (CraftedUpdater& c : CraftedUpdaters()) {
        crafted.push_back(std::move(c));
    }
    const RecordedShell shell;
    for (const CraftedUpdater& c : crafted) {
        SCOPED_TRACE(c.name);
        OfferUpdater(c.bytes, 8 * 1024, 20ms);
        MessageBoxScript boxes(/*strict=*/true);
        boxes.Answer(mb::IdYes);
        boxes.Answer(mb::IdOk);
        const PanelWatch watch(form->Handle());
        Click(ControlOf(form->Handle(), id::BitBtn8));

        EXPECT_TRUE(watch.PanelSeen()) << "downloaded with the panel";
        EXPECT_EQ(GetDlgItem(form->Handle(), id::ProgressPanel), nullptr);
        ASSERT_EQ(boxes.Shown().size(), 2u) << "the offer, then the notice";
        EXPECT_EQ(boxes.Shown()[1].message, UpdaterNotVerifiedText(m_services.maker.supportEmail));
        EXPECT_TRUE(shell.Requests().empty());
        EXPECT_EQ(m_endRequests, 0);
        EXPECT_TRUE(FilesLeft().empty());
        EXPECT_FALSE(fs::exists(Updater()));
        EXPECT_TRUE(IsWindowVisible(form->Handle())) << "the program goes on";
    }
}

// The one case with the system's own boxes: the offer at start-up answered Yes, then the refusal of
// a crafted updater, found and read from another thread as a user would see them.
TEST_F(UpdateWindowTest, AnUpdaterRefusedAtStartUpIsReportedInARealMessageBox) {
    std::string crafted = ReadFileBytes(NORVANE_MARKER_UPDATER);
    crafted[0x400] = static_cast<char>(crafted[0x400] ^ 0x01);
    OfferUpdater(crafted, 8 * 1024, 20ms);
    const RecordedShell shell;
    const DWORD thread = GetCurrentThreadId();
    std::atomic<bool> offerAnswered{false};
    std::atomic<bool> refusalSeen{false};
    std::wstring refusal;
    std::thread user([&] {
        const auto deadline = std::chrono::steady_clock::now() + 60s;
        while (std::chrono::steady_clock::now() < deadline && !refusalSeen) {
            const HWND box = FindWindowW(L"#32770", nullptr);
            if (box != nullptr && GetWindowThreadProcessId(box, nullptr) == thread && IsWindowVisible(box)) {
                if (GetDlgItem(box, IDYES) != nullptr && !offerAnswered) {
                    PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDYES, BN_CLICKED),
                                 reinterpret_cast<LPARAM>(GetDlgItem(box, IDYES)));
                    offerAnswered = true;
                } else if (GetDlgItem(box, IDYES) == nullptr && GetDlgItem(box, IDOK) != nullptr) {
                    for (HWND child = GetWindow(box, GW_CHILD); child != nullptr;
                         child = GetWindow(child, GW_HWNDNEXT)) {
                        refusal += TextOf(child) + L"\n";
                    }
                    PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                                 reinterpret_cast<LPARAM>(GetDlgItem(box, IDOK)));
                    refusalSeen = true;
                }
            }
            std::this_thread::sleep_for(50ms);
        }
    });
    TForm1 form(Exe(), m_services);
    user.join();

    EXPECT_TRUE(offerAnswered) << "no offer within 60 s";
    ASSERT_TRUE(refusalSeen) << "no box after the refused updater within 60 s";
    EXPECT_NE(refusal.find(L"VelnorUPD.exe"), std::wstring::npos) << std::string(refusal.begin(), refusal.end());
    EXPECT_TRUE(shell.Requests().empty());
    EXPECT_EQ(m_endRequests, 0);
    EXPECT_FALSE(fs::exists(Updater()));
}

} // namespace
} // namespace norvane::test
