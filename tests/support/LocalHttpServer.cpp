#include "support/LocalHttpServer.h"

#include "platform/WholeFile.h"

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace norvane::test {

struct LocalHttpServer::State {
    httplib::Server server;
    std::thread thread;
    int port = 0;

    mutable std::mutex mutex;
    std::condition_variable stopRequested;
    bool stopping = false;
    bool released = false;
    std::atomic<bool> listenEnded{false};
    std::map<std::string, Handler, std::less<>> routes;
    std::map<std::string, int, std::less<>> hits;
    std::optional<std::filesystem::path> folder;

    // False when the server began to stop during the pause.
    bool Pause(std::chrono::milliseconds duration) {
        std::unique_lock lock(mutex);
        return !stopRequested.wait_for(lock, duration, [this] { return stopping; });
    }

    // False when the server began to stop during the hold.
    bool Hold() {
        std::unique_lock lock(mutex);
        stopRequested.wait_for(lock, kHoldLimit, [this] { return stopping || released; });
        return !stopping;
    }

    void WaitForStop() {
        std::unique_lock lock(mutex);
        stopRequested.wait(lock, [this] { return stopping; });
    }

    void Route(std::string_view path, Handler handler) {
        const std::lock_guard lock(mutex);
        routes.insert_or_assign(std::string(path), std::move(handler));
    }

    void Dispatch(const httplib::Request& request, httplib::Response& response) {
        Handler handler;
        std::optional<std::filesystem::path> root;
        {
            const std::lock_guard lock(mutex);
            ++hits[request.path];
            if (const auto route = routes.find(request.path); route != routes.end()) {
                handler = route->second;
            }
            root = folder;
        }
        if (handler) {
            handler(request, response);
        } else if (!root || !ServeFile(*root, request.path, response)) {
            response.status = 404;
        }
    }

    static bool ServeFile(const std::filesystem::path& root, const std::string& path, httplib::Response& response) {
        const std::filesystem::path relative = std::filesystem::path(path).relative_path();
        if (std::any_of(relative.begin(), relative.end(), [](const auto& part) { return part == ".."; })) {
            return false;
        }
        const WholeFile file = ReadWholeFile(root / relative, Readable::RegularFile);
        if (!file) {
            return false;
        }
        response.set_content(file.bytes, "application/octet-stream");
        return true;
    }
};

LocalHttpServer::LocalHttpServer() : m_state(std::make_shared<State>()) {
    State& state = *m_state;
    const auto dispatch = [&state](const httplib::Request& request, httplib::Response& response) {
        state.Dispatch(request, response);
    };
    state.server.Get(".*", dispatch);
    state.port = state.server.bind_to_any_port("127.0.0.1");
    if (state.port <= 0) {
        throw std::runtime_error("LocalHttpServer: cannot bind to 127.0.0.1");
    }
    // The thread holds the state too, so that it may outlive a constructor that gave up on it.
    state.thread = std::thread([shared = m_state] {
        shared->server.listen_after_bind();
        shared->listenEnded = true;
    });
    // stop() is a no-op until the accept loop runs, so the destructor must not come earlier.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!state.server.is_running()) {
        if (state.listenEnded) {
            state.thread.join();
            throw std::runtime_error("LocalHttpServer: the accept loop ended before it began");
        }
        if (std::chrono::steady_clock::now() > deadline) {
            state.thread.detach();
            throw std::runtime_error("LocalHttpServer: the accept loop did not start within 30 s");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

LocalHttpServer::~LocalHttpServer() {
    {
        const std::lock_guard lock(m_state->mutex);
        m_state->stopping = true;
    }
    m_state->stopRequested.notify_all();
    m_state->server.stop();
    m_state->thread.join();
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
    m_state->Route(path, [status, body = std::move(body),
                          contentType = std::move(contentType)](const httplib::Request&, httplib::Response& response) {
        response.status = status;
        response.set_content(body, contentType);
    });
}

void LocalHttpServer::Redirect(std::string_view path, std::string location, int status) {
    m_state->Route(path,
                   [status, location = std::move(location)](const httplib::Request&, httplib::Response& response) {
                       response.set_redirect(location, status);
                   });
}

void LocalHttpServer::ServeBody(std::string_view path, BodyPlan plan) {
    State* state = m_state.get();
    const auto shared = std::make_shared<const BodyPlan>(std::move(plan));
    // One piece per call; returning false makes the server close the connection.
    const auto writePiece = [state, shared](std::size_t offset, httplib::DataSink& sink) {
        const BodyPlan& p = *shared;
        if (p.cutAfter && offset >= *p.cutAfter) {
            return false;
        }
        if (p.stallAfter && offset >= *p.stallAfter) {
            state->WaitForStop();
            return false;
        }
        if (p.holdAfter && offset >= *p.holdAfter && !state->Hold()) {
            return false;
        }
        if (p.delay.count() > 0 && !state->Pause(p.delay)) {
            return false;
        }
        std::size_t end = std::min(p.body.size(), offset + std::max<std::size_t>(p.chunkSize, 1));
        end = std::min(end, p.cutAfter.value_or(end));
        end = std::min(end, p.stallAfter.value_or(end));
        if (p.holdAfter && offset < *p.holdAfter) {
            end = std::min(end, *p.holdAfter);
        }
        if (end > offset && !sink.write(p.body.data() + offset, end - offset)) {
            return false;
        }
        // done() exists only for chunked bodies; an announced length ends by itself.
        if (end == p.body.size() && p.chunked) {
            sink.done();
        }
        return true;
    };
    m_state->Route(path, [shared, writePiece](const httplib::Request&, httplib::Response& response) {
        if (shared->chunked) {
            response.set_chunked_content_provider("application/octet-stream", writePiece);
        } else {
            response.set_content_provider(shared->body.size(), "application/octet-stream",
                                          [writePiece](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                              return writePiece(offset, sink);
                                          });
        }
    });
}

void LocalHttpServer::ServeHuge(std::string_view path, std::uint64_t size, bool announceLength) {
    State* state = m_state.get();
    const auto writePiece = [state, size, announceLength](std::size_t offset, httplib::DataSink& sink) {
        static const std::string piece(64 * 1024, 'x');
        {
            const std::lock_guard lock(state->mutex);
            if (state->stopping) {
                return false;
            }
        }
        const std::uint64_t left = size - offset;
        const std::size_t length = static_cast<std::size_t>(std::min<std::uint64_t>(left, piece.size()));
        if (length > 0 && !sink.write(piece.data(), length)) {
            return false;
        }
        if (offset + length == size && !announceLength) {
            sink.done();
        }
        return true;
    };
    m_state->Route(path, [size, announceLength, writePiece](const httplib::Request&, httplib::Response& response) {
        if (announceLength) {
            response.set_content_provider(static_cast<std::size_t>(size), "application/octet-stream",
                                          [writePiece](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                              return writePiece(offset, sink);
                                          });
        } else {
            response.set_chunked_content_provider("application/octet-stream", writePiece);
        }
    });
}

void LocalHttpServer::Hang(std::string_view path) {
    State* state = m_state.get();
    m_state->Route(path, [state](const httplib::Request&, httplib::Response& response) {
        state->WaitForStop();
        response.status = 503;
    });
}

void LocalHttpServer::Handle(std::string_view path, Handler handler) {
    m_state->Route(path, std::move(handler));
}

void LocalHttpServer::ReleaseHeld() {
    {
        const std::lock_guard lock(m_state->mutex);
        m_state->released = true;
    }
    m_state->stopRequested.notify_all();
}

int LocalHttpServer::Hits(std::string_view path) const {
    const std::lock_guard lock(m_state->mutex);
    const auto found = m_state->hits.find(path);
    return found == m_state->hits.end() ? 0 : found->second;
}

} // namespace norvane::test
