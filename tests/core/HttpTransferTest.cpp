/*
 * Checks downloads from a URL to a file against a local server. Each successful transfer must put
 * the whole body in place of the target; each failed one must leave the old target, or no file at
 * all, and no partial file beside it. The failures cover status codes, redirects, size limits,
 * broken connections and both timeouts. The last tests follow the progress handler: the thread it
 * runs on, the figures it gets and what happens when it throws.
 */
#include "platform/HttpTransfer.h"

#include "support/LocalHttpServer.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace norvane;
using namespace norvane::test;

namespace {

class HttpTransfer : public testing::Test {
protected:
    TempDir m_dir;
    LocalHttpServer m_server;
    // Built from m_dir, so it has to be declared after it: members are initialised in the order of
    // their declaration.
    std::filesystem::path m_target = m_dir / "got.bin";
};

TEST_F(HttpTransfer, WholeBodiesArriveAndReplaceTheTarget) {
    TempDir served;
    WriteFileBytes(served / "file.bin", PatternBytes(100'000));
    m_server.ServeFolder(served.Path());
    m_server.Redirect("/moved", "/file.bin");
    // /absolute leads to /moved by a full address and from there to /file.bin by a bare path, so
    // one request follows two redirects of both kinds.
    m_server.Redirect("/absolute", m_server.Url("/moved"), 301);
    m_server.ServeBody(
        "/chunked",
        {.body = PatternBytes(50'000), .chunkSize = 4096, .delay = std::chrono::milliseconds(2), .chunked = true});
    m_server.Reply("/empty", 200);

    const struct {
        const char* path;
        std::size_t size;
        // No value means no limit. A limit equal to the size of the body must still let it
        // through.
        std::optional<std::uint64_t> limit;
    } cases[] = {
        {"/file.bin", 100'000, std::nullopt}, {"/absolute", 100'000, std::nullopt},
        {"/chunked", 50'000, std::nullopt},   {"/file.bin", 100'000, 100'000}, // exactly at the limit
        {"/chunked", 50'000, 50'000},         {"/empty", 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // An old file is in place first, so the test shows that it is replaced and not merely that
        // a file is created.
        WriteFileBytes(m_target, "old");
        TransferOptions options;
        options.maxBodyBytes = c.limit;
        ASSERT_TRUE(FetchUrlToFile(m_server.Url(c.path), m_target, options));
        EXPECT_EQ(ReadFileBytes(m_target), PatternBytes(c.size));
        // The target must be the only name in the folder, so a temporary file left over from the
        // transfer would show up here.
        EXPECT_EQ(FolderNames(m_dir.Path()), std::vector<std::string>{"got.bin"});
    }
}

TEST_F(HttpTransfer, FailuresLeaveTheTargetAsItWasAndNoPartFile) {
    int closedPort = 0;
    {
        // The server takes a free port and gives it up at the end of the block, which leaves a
        // port number where a connection should be refused.
        const LocalHttpServer gone;
        closedPort = gone.Port();
    }
    m_server.Reply("/missing", 404, "not here");
    m_server.Reply("/broken", 500, "oops");
    m_server.Redirect("/to-file", "file:///etc/hostname");
    m_server.Redirect("/to-ftp", "ftp://127.0.0.1/x");
    m_server.Redirect("/loop", "/loop");
    m_server.ServeBody("/big", {PatternBytes(4096)});
    // The same 4096 bytes as /big but sent in chunks, without a length in advance, so the limit of
    // 4095 can only be noticed while the body arrives.
    m_server.ServeBody("/big-chunked", {.body = PatternBytes(4096), .chunkSize = 512, .chunked = true});
    m_server.ServeBody("/cut", {.body = PatternBytes(100'000), .cutAfter = 30'000});
    // Sends 30,000 of the 100,000 bytes and then goes silent with the connection open, unlike
    // /cut, which breaks off at the same point.
    m_server.ServeBody("/stall", {.body = PatternBytes(100'000), .stallAfter = 30'000});
    m_server.Hang("/hang");

    const struct {
        std::string url;
        std::optional<std::uint64_t> limit;
    } cases[] = {
        {m_server.Url("/missing"), {}},
        {m_server.Url("/broken"), {}},
        {m_server.Url("/to-file"), {}},
        {m_server.Url("/to-ftp"), {}},
        {m_server.Url("/loop"), {}},
        {"file:///etc/hostname", {}},
        {"http://127.0.0.1:" + std::to_string(closedPort) + "/x", {}},
        {m_server.Url("/big"), 4095},
        {m_server.Url("/big-chunked"), 4095},
        {m_server.Url("/cut"), {}},
        {m_server.Url("/stall"), {}},
        {m_server.Url("/hang"), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        WriteFileBytes(m_target, "old");
        TransferOptions options;
        options.maxBodyBytes = c.limit;
        // Short, because /stall and /hang end only when this limit is reached.
        options.stallTimeout = std::chrono::milliseconds(300);
        EXPECT_FALSE(FetchUrlToFile(c.url, m_target, options));
        EXPECT_EQ(ReadFileBytes(m_target), "old");
        EXPECT_EQ(FolderNames(m_dir.Path()), std::vector<std::string>{"got.bin"});
    }
    EXPECT_EQ(m_server.Hits("/loop"), 11); // the first request and ten redirects
}

TEST_F(HttpTransfer, AServerThatTricklesFasterThanTheStallLimitFailsAtTheTotalTimeout) {
    // A byte every 50 ms for 20 s, against a stall limit of a minute: only the total limit can end
    // this transfer early, and without it the whole body would arrive.
    m_server.ServeBody("/trickle", {.body = PatternBytes(400), .chunkSize = 1, .delay = std::chrono::milliseconds(50)});
    WriteFileBytes(m_target, "old");
    TransferOptions options;
    options.stallTimeout = std::chrono::minutes(1);
    options.totalTimeout = std::chrono::seconds(1);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(FetchUrlToFile(m_server.Url("/trickle"), m_target, options));
    const auto elapsed = std::chrono::steady_clock::now() - start;
    // The lower bound shows that the total limit ended the transfer; a refused connection or
    // another early error would return sooner.
    EXPECT_GE(elapsed, *options.totalTimeout) << "failed before the total limit";
    EXPECT_EQ(ReadFileBytes(m_target), "old");
    EXPECT_EQ(FolderNames(m_dir.Path()), std::vector<std::string>{"got.bin"});
    std::cout << "[ figures  ] the trickled transfer ended after "
              << std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count() << " ms\n";
}

TEST_F(HttpTransfer, ProgressIsReportedOnTheCallingThreadWhileTheBodyArrives) {
    const std::string body = PatternBytes(64 * 1024);
    // Half is 32,768 bytes, or four chunks of 8,192, so the held point falls on the edge of a
    // chunk and a report can match it exactly.
    const std::uint64_t half = body.size() / 2;
    // The second half goes out only once a report has shown the first.
    m_server.ServeBody("/slow", {.body = body, .chunkSize = 8192, .holdAfter = half});
    m_server.Redirect("/start", "/slow");

    struct Event {
        std::uint64_t received;
        std::uint64_t total;
        std::string text;
        std::thread::id thread;
    };
    std::vector<Event> events;
    ASSERT_TRUE(DownloadUrlToFile(m_server.Url("/start"), m_target, [&](auto received, auto total, auto text) {
        // The text is copied into a string, since the view passed in need not outlive the call.
        events.push_back({received, total, std::string(text), std::this_thread::get_id()});
        // The server holds back the second half until this runs. If reports came only at the end,
        // the transfer could not finish.
        if (received == half) {
            m_server.ReleaseHeld();
        }
    }));
    EXPECT_EQ(ReadFileBytes(m_target), body);

    ASSERT_FALSE(events.empty());
    for (std::size_t i = 0; i < events.size(); ++i) {
        // The handler has to run on the thread that called DownloadUrlToFile, so it can use that
        // thread's data without locking.
        EXPECT_EQ(events[i].thread, std::this_thread::get_id());
        EXPECT_LE(events[i].received, body.size());
    }
    EXPECT_TRUE(std::any_of(events.begin(), events.end(), [&](const Event& e) { return e.received == half; }))
        << "no report while the body was half there";
    EXPECT_EQ(events.back().received, body.size());
    EXPECT_EQ(events.back().total, body.size());
    // The reported address is the one reached after the redirect, not the one that was asked for.
    EXPECT_EQ(events.back().text, m_server.Url("/slow"));
}

TEST_F(HttpTransfer, AnErrorInTheProgressHandlerEndsTheTransferWithoutAFile) {
    m_server.ServeBody("/slow",
                       {.body = PatternBytes(64 * 1024), .chunkSize = 8192, .delay = std::chrono::milliseconds(10)});
    const auto failOnData = [](std::uint64_t received, std::uint64_t, std::string_view) {
        // Waits for the first data before throwing, so the error strikes in the middle of the
        // body, when a partial file may already exist.
        if (received > 0) {
            throw std::runtime_error("handler failed");
        }
    };
    EXPECT_THROW((void)DownloadUrlToFile(m_server.Url("/slow"), m_target, failOnData), std::runtime_error);
    // No old target was written in this test, so the folder must be empty: neither the target nor
    // a partial file may remain.
    EXPECT_TRUE(FolderNames(m_dir.Path()).empty());
}

} // namespace
