#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace norvane::test {

// How a body goes out: in pieces with a pause before each, announced or chunked, and optionally
// broken off or stalled part-way.
struct BodyPlan {
    std::string body{};
    std::size_t chunkSize = 16 * 1024;
    std::chrono::milliseconds delay{0};
    // Transfer-Encoding: chunked instead of Content-Length.
    bool chunked = false;
    // Close the connection after this many bytes of the body.
    std::optional<std::size_t> cutAfter{};
    // Send nothing more after this many bytes of the body, until the server stops.
    std::optional<std::size_t> stallAfter{};
    // Send nothing more after this many bytes of the body until ReleaseHeld(); after kHoldLimit
    // the rest goes anyway, so that a test that never releases fails instead of hanging.
    std::optional<std::size_t> holdAfter{};
};

inline constexpr std::chrono::seconds kHoldLimit{20};

// A real HTTP/1.1 server on 127.0.0.1 with an ephemeral port, on plain sockets so that it serves the
// Windows build's tests too, answering each connection on a thread of its own from construction to
// destruction. Routes (exact paths, GET and HEAD) may be added at any time; a
// path with no route is looked up in the served folder, if any, else answered with 404.
class LocalHttpServer final {
public:
    LocalHttpServer();
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    [[nodiscard]] int Port() const;
    // "http://127.0.0.1:<port>" followed by `path` (which starts with "/").
    [[nodiscard]] std::string Url(std::string_view path) const;

    // Files under `folder` by their relative paths ("/a/b.txt" is folder/a/b.txt).
    void ServeFolder(const std::filesystem::path& folder);

    void Reply(std::string_view path, int status, std::string body = {},
               std::string contentType = "application/octet-stream");
    void Redirect(std::string_view path, std::string location, int status = 302);
    void ServeBody(std::string_view path, BodyPlan plan);
    // `size` bytes of 'x', generated as they go out.
    void ServeHuge(std::string_view path, std::uint64_t size, bool announceLength = true);
    // Accepts the request and answers nothing until the server stops.
    void Hang(std::string_view path);
    // Lets every body held by BodyPlan::holdAfter go on, now and from now on.
    void ReleaseHeld();

    // Requests received for `path` so far.
    [[nodiscard]] int Hits(std::string_view path) const;

private:
    class Exchange;
    struct State;
    using Handler = std::function<void(Exchange&)>;
    std::shared_ptr<State> m_state;
};

} // namespace norvane::test
