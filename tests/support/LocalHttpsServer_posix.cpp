#include "support/LocalHttpsServer.h"

#include "support/TempDir.h"

#include <httplib.h>

#include <functional>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace norvane::test {

struct LocalHttpsServer::State {
    State() : server(CertificateFile().c_str(), (CertificateFile().parent_path() / "localhost.key").c_str()) {}

    httplib::SSLServer server;
    std::thread thread;
    int port = 0;
    std::mutex mutex;
    std::map<std::string, std::function<void(httplib::Response&)>, std::less<>> routes;
};

LocalHttpsServer::LocalHttpsServer() : m_state(std::make_unique<State>()) {
    State& state = *m_state;
    if (!state.server.is_valid()) {
        throw std::runtime_error("LocalHttpsServer: the test identity cannot be loaded");
    }
    state.server.Get(".*", [&state](const httplib::Request& request, httplib::Response& response) {
        std::function<void(httplib::Response&)> route;
        {
            const std::lock_guard lock(state.mutex);
            if (const auto found = state.routes.find(request.path); found != state.routes.end()) {
                route = found->second;
            }
        }
        if (route) {
            route(response);
        } else {
            response.status = 404;
        }
    });
    state.port = state.server.bind_to_any_port("127.0.0.1");
    if (state.port <= 0) {
        throw std::runtime_error("LocalHttpsServer: cannot bind to 127.0.0.1");
    }
    state.thread = std::thread([&state] { state.server.listen_after_bind(); });
    // stop() is a no-op until the accept loop runs, so the destructor must not come earlier.
    while (!state.server.is_running()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

LocalHttpsServer::~LocalHttpsServer() {
    m_state->server.stop();
    m_state->thread.join();
}

std::filesystem::path LocalHttpsServer::CertificateFile() {
    return Fixture("tls/localhost.pem");
}

std::string LocalHttpsServer::Url(std::string_view path) const {
    return "https://127.0.0.1:" + std::to_string(m_state->port) + std::string(path);
}

void LocalHttpsServer::Reply(std::string_view path, int status, std::string body) {
    const std::lock_guard lock(m_state->mutex);
    m_state->routes.insert_or_assign(std::string(path), [status, body = std::move(body)](httplib::Response& response) {
        response.status = status;
        response.set_content(body, "application/octet-stream");
    });
}

void LocalHttpsServer::Redirect(std::string_view path, std::string location, int status) {
    const std::lock_guard lock(m_state->mutex);
    m_state->routes.insert_or_assign(std::string(path),
                                     [status, location = std::move(location)](httplib::Response& response) {
                                         response.set_redirect(location, status);
                                     });
}

} // namespace norvane::test
