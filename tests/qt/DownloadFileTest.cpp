/*
 * Runs DownloadFile against a local HTTP server and checks the progress panel in the owner window,
 * the files left in the folder and what happens when the owner goes midway. DownloadFile returns
 * only when the transfer has ended, but events are handled meanwhile, so a QTimer can look at the
 * panel or destroy the window during the call. The server keeps back half of setup.exe until
 * ReleaseHeld, which the timer's callback therefore has to call.
 */
#include "qt/DownloadFile.h"
#include "qt/ProgressPanel.h"
#include "qt/TGauge.h"

#include "support/LocalHttpServer.h"
#include "support/MessageBoxScript.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

using namespace norvane;
using namespace norvane::test;

namespace {

// What a timer saw of the panel while the transfer ran.
struct Observation {
    bool panelSeen = false;
    QRect panel;
    QRect label;
    QRect gauge;
    int gaugeMax = 0;
    bool heldShown = false; // the gauge at the bytes that had come when the server held the rest
    bool statusShown = false;
};

class DownloadFileTest : public testing::Test {
protected:
    DownloadFileTest() {
        m_owner->resize(800, 600);
        m_owner->show();
        // The server holds the second half until the test has looked at the panel mid-way.
        m_server.ServeBody("/files/setup.exe", {.body = m_body, .chunkSize = 16 * 1024, .holdAfter = kHeld});
    }
    // The QPointer is null once a test has destroyed the owner, and deleting null does nothing, so
    // the window is never freed twice.
    ~DownloadFileTest() override { delete m_owner.data(); }

    // Runs `look` every 5 ms while the download runs.
    void DownloadWatched(const std::string& url, const std::function<void()>& look) {
        // Local to the call, so `look` cannot fire after the download has returned and its
        // captured references stay valid.
        QTimer timer;
        timer.setInterval(5);
        QObject::connect(&timer, &QTimer::timeout, look);
        timer.start();
        Download(url);
    }

    // Each reading of the clock moves it on, so status updates come at a known pace.
    DownloadEnd Download(const std::string& url) {
        // The readings run 150, 300, 450 and so on, however fast the machine is, and go on
        // counting across the downloads of one test.
        return DownloadFile(url, m_dir.Path(), "", m_owner, DownloadOptions(), [this] { return m_tick += 150; });
    }

    Observation DownloadObserved(const std::string& url) {
        Observation seen;
        DownloadWatched(url, [&] {
            const auto* panel = m_owner->findChild<ProgressPanel*>("Panel");
            // Ticks that find no panel are skipped.
            if (panel == nullptr) {
                return;
            }
            seen.panelSeen = true;
            seen.panel = panel->geometry();
            seen.label = panel->findChild<QLabel*>("StatusLabel")->geometry();
            const auto* gauge = panel->findChild<TGauge*>("Gauge");
            seen.gauge = gauge->geometry();
            seen.gaugeMax = gauge->MaxValue();
            // Kept with |= because a later tick sees other bytes and another text; once seen, each
            // state stays noted.
            seen.heldShown |= gauge->Progress() == static_cast<int>(kHeld);
            seen.statusShown |= panel->findChild<QLabel*>("StatusLabel")->text().contains("KB/s");
            // The rest is released only after both states were seen, so a quick transfer cannot
            // slip past the timer.
            if (seen.heldShown && seen.statusShown) {
                m_server.ReleaseHeld();
            }
        });
        return seen;
    }

    TempDir m_dir;
    LocalHttpServer m_server;
    QPointer<QWidget> m_owner = new QWidget;
    // 163,840 bytes: half of the 327,680 byte body and exactly ten chunks of 16 KiB.
    static constexpr std::size_t kHeld = 160 * 1024;
    std::string m_body = PatternBytes(320 * 1024);
    std::uint32_t m_tick = 0;
    MessageBoxScript m_boxes;
};

TEST_F(DownloadFileTest, ShowsThePanelWhileTheGuiRunsAndRemovesItAfterwards) {
    const Observation seen = DownloadObserved(m_server.Url("/files/setup.exe"));

    EXPECT_EQ(ReadFileBytes(m_dir / "setup.exe"), m_body);
    EXPECT_EQ(FolderNames(m_dir.Path()), std::vector<std::string>{"setup.exe"});
    ASSERT_TRUE(seen.panelSeen);
    const QSize outer = m_owner->frameGeometry().size();
    // For an outer size of 800 by 600 this is a panel at 200, 240: centred, 400 wide and 120 high.
    EXPECT_EQ(seen.panel, QRect(outer.width() / 2 - 200, outer.height() / 2 - 60, 400, 120));
    EXPECT_EQ(seen.label, QRect(15, 10, 370, 54));
    EXPECT_EQ(seen.gauge, QRect(15, 70, 370, 17));
    EXPECT_EQ(seen.gaugeMax, static_cast<int>(m_body.size()));
    EXPECT_TRUE(seen.heldShown);
    EXPECT_TRUE(seen.statusShown);

    EXPECT_EQ(m_owner->findChild<ProgressPanel*>(), nullptr);
    EXPECT_TRUE(m_boxes.Shown().empty());
}

TEST_F(DownloadFileTest, AFailingTransferRemovesThePanelSilently) {
    m_server.Reply("/missing.exe", 404, "not here");
    m_server.Redirect("/elsewhere.exe", "ftp://127.0.0.1/setup.exe");
    // The connection ends after 100,000 of 327,680 bytes, so a partial file would be left behind
    // if it were not removed.
    m_server.ServeBody("/cut.exe", {.body = m_body, .chunkSize = 4096, .cutAfter = 100'000});
    for (const char* path : {"/missing.exe", "/elsewhere.exe", "/cut.exe"}) {
        SCOPED_TRACE(path);
        Download(m_server.Url(path));
        EXPECT_TRUE(FolderNames(m_dir.Path()).empty());
        EXPECT_EQ(m_owner->findChild<ProgressPanel*>(), nullptr);
    }
    EXPECT_TRUE(m_boxes.Shown().empty());
}

TEST_F(DownloadFileTest, TheOwnerMayBeDestroyedMidway) {
    DownloadWatched(m_server.Url("/files/setup.exe"), [this] {
        // The timer goes on firing after the deletion; the null check stops those ticks before
        // findChild.
        if (m_owner && m_owner->findChild<ProgressPanel*>() != nullptr) {
            // Takes the panel, a child of the owner, with it while DownloadFile is still running;
            // the file must arrive whole all the same.
            delete m_owner.data();
            m_server.ReleaseHeld();
        }
    });
    EXPECT_TRUE(m_owner.isNull());
    EXPECT_EQ(ReadFileBytes(m_dir / "setup.exe"), m_body);
}

TEST_F(DownloadFileTest, ClosingTheLastWindowMidwayEndsTheDownloadAndTheProgram) {
    // Without this attribute close() would only hide the window, and m_owner would not become
    // null.
    m_owner->setAttribute(Qt::WA_DeleteOnClose);
    bool closed = false;
    bool timedOut = false;
    // Starts the download from inside exec(), so that closing the last window has a running event
    // loop to end.
    QTimer::singleShot(0, [&] {
        DownloadWatched(m_server.Url("/files/setup.exe"), [&] {
            if (!closed && m_owner) {
                closed = m_owner->close();
                m_server.ReleaseHeld();
            }
        });
    });
    // A limit for the failing case: a program that does not end by itself fails the test after 20
    // s instead of hanging it.
    QTimer::singleShot(20'000, [&] {
        timedOut = true;
        QApplication::quit();
    });
    QApplication::exec();
    EXPECT_TRUE(closed);
    EXPECT_FALSE(timedOut);
    EXPECT_TRUE(m_owner.isNull());
    EXPECT_TRUE(FolderNames(m_dir.Path()).empty()); // neither the file nor a partial one
}

} // namespace
