#include "support/LocalHttpServer.h"

#include "platform/WholeFile.h"

#if defined(_WIN32)
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace norvane::test {
namespace {

#if defined(_WIN32)
using Socket = SOCKET;
constexpr Socket kNoSocket = INVALID_SOCKET;
constexpr int kSendFlags = 0;
void CloseSocket(Socket socket) {
    closesocket(socket);
}
void StartSockets() {
    // The static makes Winsock start once per process however many servers are built. A failure is
    // remembered too, so each later server throws as well.
    static const bool started = [] {
        WSADATA data{};
        return WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    if (!started) {
        throw std::runtime_error("LocalHttpServer: Winsock does not start");
    }
}
#else
using Socket = int;
constexpr Socket kNoSocket = -1;
// When the client has hung up, send then fails with an error instead of raising SIGPIPE, which
// would end the test process.
constexpr int kSendFlags = MSG_NOSIGNAL;
void CloseSocket(Socket socket) {
    close(socket);
}
void StartSockets() {}
#endif

int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// The path of a request target, its query left off and its %XX escapes decoded.
std::string DecodedPath(std::string_view target) {
    target = target.substr(0, target.find('?'));
    std::string path;
    for (std::size_t i = 0; i < target.size(); ++i) {
        // An escape is decoded only when two hex digits follow: "/a%20b" becomes "/a b" (2 << 4 |
        // 0 = 32), while a "%2" at the end or a "%zz" is kept as it stands.
        if (target[i] == '%' && i + 2 < target.size() && HexValue(target[i + 1]) >= 0 && HexValue(target[i + 2]) >= 0) {
            path += static_cast<char>(HexValue(target[i + 1]) << 4 | HexValue(target[i + 2]));
            i += 2;
        } else {
            path += target[i];
        }
    }
    return path;
}

const char* Reason(int status) {
    switch (status) {
    case 200: return "OK";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 303: return "See Other";
    case 307: return "Temporary Redirect";
    case 308: return "Permanent Redirect";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

} // namespace

// One answer on one connection: the head once, then the body as it comes.
class LocalHttpServer::Exchange final {
public:
    // With `head` set, headers go out as for a GET, Content-Length included, but Write and End
    // send nothing.
    Exchange(Socket socket, bool head) : m_socket(socket), m_head(head) {}

    // Sends the status line and headers; `length` none: the body goes chunked.
    bool Begin(int status, std::optional<std::uint64_t> length, const std::string& contentType,
               const std::string& location = {}) {
        std::string head = "HTTP/1.1 " + std::to_string(status) + " " + Reason(status) + "\r\n";
        head += "Connection: close\r\n";
        if (!contentType.empty()) {
            head += "Content-Type: " + contentType + "\r\n";
        }
        if (!location.empty()) {
            head += "Location: " + location + "\r\n";
        }
        // Write and End go by this flag, so Begin has to come first.
        m_chunked = !length.has_value();
        head += m_chunked ? std::string("Transfer-Encoding: chunked\r\n")
                          : "Content-Length: " + std::to_string(*length) + "\r\n";
        head += "\r\n";
        return SendAll(head);
    }
    bool Write(std::string_view bytes) {
        // An empty write must not reach the chunked branch: a chunk of size zero would tell the
        // client that the body is over.
        if (m_head || bytes.empty()) {
            return true;
        }
        if (!m_chunked) {
            return SendAll(bytes);
        }
        char size[32];
        // Chunk sizes are hexadecimal, so 4096 bytes are announced as "1000".
        std::snprintf(size, sizeof size, "%zx\r\n", bytes.size());
        return SendAll(size) && SendAll(bytes) && SendAll("\r\n");
    }
    // Only a chunked body needs an end mark. A handler that returns without calling End leaves a
    // chunked answer visibly unfinished.
    bool End() { return m_head || !m_chunked || SendAll("0\r\n\r\n"); }
    void Whole(int status, std::string_view body, const std::string& contentType) {
        if (Begin(status, body.size(), contentType)) {
            (void)Write(body);
        }
    }

private:
    bool SendAll(std::string_view bytes) {
        while (!bytes.empty()) {
            // send may take fewer bytes than asked, so the loop carries on with the rest. Asking
            // for at most 1 MiB keeps the length within an int, which Winsock expects.
            const int ask = static_cast<int>(std::min<std::size_t>(bytes.size(), 1 << 20));
            const auto sent = send(m_socket, bytes.data(), ask, kSendFlags);
            if (sent <= 0) {
                return false;
            }
            bytes.remove_prefix(static_cast<std::size_t>(sent));
        }
        return true;
    }

    Socket m_socket;
    bool m_head;
    bool m_chunked = false;
};

struct LocalHttpServer::State {
    Socket listener = kNoSocket;
    int port = 0;
    std::thread acceptor;

    mutable std::mutex mutex;
    // Signals a release of held bodies as well as the stop, so each wait tests its own condition.
    std::condition_variable stopRequested;
    bool stopping = false;
    bool released = false;
    std::vector<std::thread> connections;
    // Sockets whose threads are still serving. The destructor shuts these down to wake threads
    // blocked in recv or send.
    std::vector<Socket> open;
    std::map<std::string, Handler, std::less<>> routes;
    std::map<std::string, int, std::less<>> hits;
    std::optional<std::filesystem::path> folder;

    // False when the server began to stop during the pause.
    bool Pause(std::chrono::milliseconds duration) {
        std::unique_lock lock(mutex);
        // wait_for gives back the condition's value at the end, so a pause that runs its full time
        // yields true.
        return !stopRequested.wait_for(lock, duration, [this] { return stopping; });
    }

    // False when the server began to stop during the hold.
    bool Hold() {
        std::unique_lock lock(mutex);
        // The wait also ends at kHoldLimit, and the result is then still true: a body nobody
        // releases goes on after the limit.
        stopRequested.wait_for(lock, kHoldLimit, [this] { return stopping || released; });
        return !stopping;
    }

    void WaitForStop() {
        std::unique_lock lock(mutex);
        stopRequested.wait(lock, [this] { return stopping; });
    }

    bool Stopping() const {
        const std::lock_guard lock(mutex);
        return stopping;
    }

    void Route(std::string_view path, Handler handler) {
        const std::lock_guard lock(mutex);
        // A second registration for a path replaces the first. Requests already being answered
        // keep the handler they copied.
        routes.insert_or_assign(std::string(path), std::move(handler));
    }

    void AcceptLoop() {
        while (!Stopping()) {
            fd_set ready;
            FD_ZERO(&ready);
            FD_SET(listener, &ready);
            // A plain accept could block for good, so select wakes at least about every 50 ms to
            // look at the stop flag. The set and the time-out are rebuilt each round because
            // select may change both.
            timeval wait{0, 50'000};
            if (select(static_cast<int>(listener) + 1, &ready, nullptr, nullptr, &wait) <= 0) {
                continue;
            }
            const Socket connection = accept(listener, nullptr, nullptr);
            if (connection == kNoSocket) {
                continue;
            }
            const std::lock_guard lock(mutex);
            if (stopping) {
                CloseSocket(connection);
                break;
            }
            // Listed before its thread starts, since Serve looks the socket up here when it
            // finishes.
            open.push_back(connection);
            connections.emplace_back([this, connection] { Serve(connection); });
        }
    }

    void Serve(Socket connection) {
        std::string request;
        char buffer[4096];
        // Reading stops at the blank line after the headers, at 64 KiB, or when the peer closes. A
        // request body is not waited for.
        while (request.find("\r\n\r\n") == std::string::npos && request.size() < 64 * 1024) {
            const auto got = recv(connection, buffer, sizeof buffer, 0);
            if (got <= 0) {
                break;
            }
            request.append(buffer, static_cast<std::size_t>(got));
        }
        const auto lineEnd = request.find("\r\n");
        const auto firstSpace = request.find(' ');
        const auto secondSpace = firstSpace == std::string::npos ? firstSpace : request.find(' ', firstSpace + 1);
        // Both spaces must lie in the first line. In "GET /a HTTP/1.1" they are at 3 and 6, so the
        // target starts at 4 and is 6 - 3 - 1 = 2 characters long. Anything else is closed without
        // an answer.
        if (lineEnd != std::string::npos && secondSpace != std::string::npos && secondSpace < lineEnd) {
            const std::string method = request.substr(0, firstSpace);
            Exchange exchange(connection, method == "HEAD");
            Dispatch(DecodedPath(std::string_view(request).substr(firstSpace + 1, secondSpace - firstSpace - 1)),
                     exchange);
        }
        // Removal and close happen under one lock. Otherwise the destructor could shut down a
        // descriptor that was already closed and given to another socket.
        const std::lock_guard lock(mutex);
        open.erase(std::find(open.begin(), open.end(), connection));
        CloseSocket(connection);
    }

    void Dispatch(const std::string& path, Exchange& exchange) {
        Handler handler;
        std::optional<std::filesystem::path> root;
        {
            // The handler is copied out and run without the lock. Handlers can wait for a long
            // time and lock this same mutex in Hold, Pause or Stopping, so calling one from here
            // would deadlock.
            const std::lock_guard lock(mutex);
            // Counted before the answer and for unknown paths too, so a test can see a request
            // that is still hanging or that gets a 404.
            ++hits[path];
            if (const auto route = routes.find(path); route != routes.end()) {
                handler = route->second;
            }
            root = folder;
        }
        // A route wins over a file of the same path in the folder.
        if (handler) {
            handler(exchange);
        } else if (!root || !ServeFile(*root, path, exchange)) {
            exchange.Whole(404, {}, "text/plain");
        }
    }

    static bool ServeFile(const std::filesystem::path& root, const std::string& path, Exchange& exchange) {
        // The leading slash has to go, because joining an absolute path to the root would drop the
        // root.
        const std::filesystem::path relative =
            std::filesystem::path(std::u8string(path.begin(), path.end())).relative_path();
        // The path is already decoded here, so "%2E%2E" is refused just like "..". The caller
        // turns false into a 404.
        if (std::any_of(relative.begin(), relative.end(), [](const auto& part) { return part == ".."; })) {
            return false;
        }
        const WholeFile file = ReadWholeFile(root / relative, Readable::RegularFile);
        if (!file) {
            return false;
        }
        exchange.Whole(200, file.bytes, "application/octet-stream");
        return true;
    }
};

LocalHttpServer::LocalHttpServer() : m_state(std::make_shared<State>()) {
    StartSockets();
    State& state = *m_state;
    state.listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (state.listener == kNoSocket) {
        throw std::runtime_error("LocalHttpServer: no socket");
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The port was left at zero, so the system picks a free one and getsockname reads it back.
    // Servers in parallel tests therefore do not compete for a fixed port.
    if (bind(state.listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        listen(state.listener, 64) != 0 ||
        getsockname(state.listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        CloseSocket(state.listener);
        throw std::runtime_error("LocalHttpServer: cannot bind to 127.0.0.1");
    }
    state.port = ntohs(address.sin_port);
    // Started last, once the listener and port are set. The reference stays good because the
    // destructor joins this thread before m_state goes.
    state.acceptor = std::thread([&state] { state.AcceptLoop(); });
}

LocalHttpServer::~LocalHttpServer() {
    State& state = *m_state;
    std::vector<std::thread> connections;
    {
        const std::lock_guard lock(state.mutex);
        state.stopping = true;
    }
    state.stopRequested.notify_all();
    // After this join no connection can be added, so the lists taken below are complete.
    state.acceptor.join();
    {
        const std::lock_guard lock(state.mutex);
        // A connection still waiting for its request is woken by the end of its socket.
        for (const Socket socket : state.open) {
            // 2 means both directions on either platform, where the constants have different
            // names.
            shutdown(socket, 2);
        }
        // Moved out so that the joins run without the lock, which each Serve needs in order to
        // finish.
        connections = std::move(state.connections);
    }
    for (std::thread& connection : connections) {
        connection.join();
    }
    // Closed only now, since the acceptor was using it in select and accept.
    CloseSocket(state.listener);
}

int LocalHttpServer::Port() const {
    return m_state->port;
}

std::string LocalHttpServer::Url(std::string_view path) const {
    return "http://127.0.0.1:" + std::to_string(m_state->port) + std::string(path);
}

void LocalHttpServer::ServeFolder(const std::filesystem::path& folder) {
    const std::lock_guard lock(m_state->mutex);
    m_state->folder = folder;
}

void LocalHttpServer::Reply(std::string_view path, int status, std::string body, std::string contentType) {
    m_state->Route(path, [status, body = std::move(body), contentType = std::move(contentType)](Exchange& exchange) {
        exchange.Whole(status, body, contentType);
    });
}

void LocalHttpServer::Redirect(std::string_view path, std::string location, int status) {
    // The length of 0 tells the client that no body follows.
    m_state->Route(path, [status, location = std::move(location)](Exchange& exchange) {
        (void)exchange.Begin(status, 0, "text/plain", location);
    });
}

void LocalHttpServer::ServeBody(std::string_view path, BodyPlan plan) {
    // A plain pointer is enough, since the destructor joins the connection threads before the
    // State goes. A shared_ptr here would make the State own itself through its routes.
    State* state = m_state.get();
    // Dispatch copies the handler for each request; sharing the plan keeps the body from being
    // copied along.
    const auto shared = std::make_shared<const BodyPlan>(std::move(plan));
    m_state->Route(path, [state, shared](Exchange& exchange) {
        const BodyPlan& p = *shared;
        if (!exchange.Begin(200, p.chunked ? std::nullopt : std::optional<std::uint64_t>(p.body.size()),
                            "application/octet-stream")) {
            return;
        }
        std::size_t offset = 0;
        while (offset < p.body.size()) {
            // The limits are tested before each piece in this order, so at equal offsets a cut
            // wins over a stall and a stall over a hold. A cut closes the connection short; a
            // stall keeps it open and silent until the server stops.
            if (p.cutAfter && offset >= *p.cutAfter) {
                return;
            }
            if (p.stallAfter && offset >= *p.stallAfter) {
                state->WaitForStop();
                return;
            }
            if (p.holdAfter && offset >= *p.holdAfter && !state->Hold()) {
                return;
            }
            if (p.delay.count() > 0 && !state->Pause(p.delay)) {
                return;
            }
            // The piece is trimmed so that it ends exactly on the next limit. With 10 bytes,
            // chunkSize 4 and cutAfter 6, the pieces end at 4 and 6, and the next round returns
            // with 4 bytes unsent. A chunkSize of 0 counts as 1, or the loop would never advance.
            std::size_t end = std::min(p.body.size(), offset + std::max<std::size_t>(p.chunkSize, 1));
            end = std::min(end, p.cutAfter.value_or(end));
            end = std::min(end, p.stallAfter.value_or(end));
            // Applies only before the hold point. Past it, this cap would put `end` at or below
            // `offset` and the body would stop advancing.
            if (p.holdAfter && offset < *p.holdAfter) {
                end = std::min(end, *p.holdAfter);
            }
            if (end > offset && !exchange.Write(std::string_view(p.body).substr(offset, end - offset))) {
                return;
            }
            offset = end;
        }
        (void)exchange.End();
    });
}

void LocalHttpServer::ServeHuge(std::string_view path, std::uint64_t size, bool announceLength) {
    State* state = m_state.get();
    m_state->Route(path, [state, size, announceLength](Exchange& exchange) {
        // One 64 KiB block is sent over and over, so the size can exceed what would fit in memory.
        static const std::string piece(64 * 1024, 'x');
        if (!exchange.Begin(200, announceLength ? std::optional<std::uint64_t>(size) : std::nullopt,
                            "application/octet-stream")) {
            return;
        }
        for (std::uint64_t sent = 0; sent < size;) {
            // Asked before each piece, so that a huge answer does not keep the destructor waiting.
            if (state->Stopping()) {
                return;
            }
            const auto length = static_cast<std::size_t>(std::min<std::uint64_t>(size - sent, piece.size()));
            if (!exchange.Write(std::string_view(piece).substr(0, length))) {
                return;
            }
            sent += length;
        }
        (void)exchange.End();
    });
}

void LocalHttpServer::Hang(std::string_view path) {
    State* state = m_state.get();
    m_state->Route(path, [state](Exchange& exchange) {
        // The client gets nothing until the server stops. The 503 may then meet a socket already
        // shut down, and Whole ignores that failure.
        state->WaitForStop();
        exchange.Whole(503, {}, "text/plain");
    });
}

void LocalHttpServer::ReleaseHeld() {
    {
        const std::lock_guard lock(m_state->mutex);
        // Stays set, so later holds on this server pass at once. It is changed under the lock so
        // that a thread just about to wait cannot miss the signal.
        m_state->released = true;
    }
    m_state->stopRequested.notify_all();
}

int LocalHttpServer::Hits(std::string_view path) const {
    const std::lock_guard lock(m_state->mutex);
    // Keys are decoded paths without the query: ask for "/a b", not "/a%20b?x=1".
    const auto found = m_state->hits.find(path);
    return found == m_state->hits.end() ? 0 : found->second;
}

} // namespace norvane::test
