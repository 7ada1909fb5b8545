#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace norvane::test {

// A real https server on 127.0.0.1 with an ephemeral port and the test identity of
// tests/fixtures/tls (trust CertificateFile() to reach it), answering on a background thread from
// construction to destruction. A path with no route is answered with 404.
class LocalHttpsServer final {
public:
    LocalHttpsServer();
    ~LocalHttpsServer();
    LocalHttpsServer(const LocalHttpsServer&) = delete;
    LocalHttpsServer& operator=(const LocalHttpsServer&) = delete;

    [[nodiscard]] static std::filesystem::path CertificateFile();

    // "https://127.0.0.1:<port>" followed by `path` (which starts with "/").
    [[nodiscard]] std::string Url(std::string_view path) const;

    void Reply(std::string_view path, int status, std::string body = {});
    void Redirect(std::string_view path, std::string location, int status = 302);

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace norvane::test
