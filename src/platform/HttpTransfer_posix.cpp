#include "platform/HttpTransferCalls.h"

#include "platform/CurlLibrary.h"
#include "platform/TransferPace.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <limits>
#include <memory>
#include <string>

namespace norvane {
namespace {

struct TransferState {
    const CurlLibrary* lib = nullptr;
    CURL* curl = nullptr;
    AtomicFile* file = nullptr;
    std::optional<std::uint64_t> maxBodyBytes;
    std::uint64_t written = 0;
    const TransferProgress* progress = nullptr;
    std::exception_ptr progressError;
    // Stall detection lives here rather than in libcurl's low-speed check, which averages over
    // several seconds and so reacts late after a burst.
    TransferPace pace;
};

std::size_t WriteBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto& state = *static_cast<TransferState*>(user);
    const std::size_t bytes = size * count;
    if (state.maxBodyBytes && bytes > *state.maxBodyBytes - state.written) {
        return 0;
    }
    if (!state.file->Write(std::string_view(data, bytes))) {
        return 0;
    }
    state.written += bytes;
    return bytes;
}

std::uint64_t Count(curl_off_t value) {
    return value > 0 ? static_cast<std::uint64_t>(value) : 0;
}

int ReportProgress(void* user, curl_off_t total, curl_off_t received, curl_off_t, curl_off_t) {
    auto& state = *static_cast<TransferState*>(user);
    state.pace.Received(Count(received));
    if (state.pace.Stalled() || state.pace.TooSlow()) {
        return 1;
    }
    if (state.progress == nullptr || !*state.progress) {
        return 0;
    }
    try {
        char* address = nullptr;
        if (state.lib->easyGetinfo(state.curl, CURLINFO_EFFECTIVE_URL, &address) != CURLE_OK || address == nullptr) {
            address = const_cast<char*>("");
        }
        // Time spent in the handler (a modal box opened meanwhile, say) is not the server's stall.
        const auto handlerStart = std::chrono::steady_clock::now();
        (*state.progress)(Count(received), Count(total), address);
        state.pace.Paused(std::chrono::steady_clock::now() - handlerStart);
    } catch (...) {
        // No exception may cross libcurl's C frames; it is rethrown once the transfer has stopped.
        state.progressError = std::current_exception();
        return 1;
    }
    return 0;
}

bool IsHttps(std::string_view url) {
    constexpr std::string_view scheme = "https://";
    return url.size() >= scheme.size() && std::equal(scheme.begin(), scheme.end(), url.begin(), [](char a, char b) {
               return a == std::tolower(static_cast<unsigned char>(b));
           });
}

bool Configure(CURL* curl, const std::string& url, TransferState& state, const TransferOptions& options) {
    const auto setopt = state.lib->easySetopt;
    bool ok = setopt(curl, CURLOPT_URL, url.c_str()) == CURLE_OK;
    ok = ok && setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK;
    // What starts protected stays protected: a redirect must not hand the answer to anyone on the path.
    ok = ok && setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, IsHttps(url) ? "https" : "http,https") == CURLE_OK;
    ok = ok && setopt(curl, CURLOPT_FOLLOWLOCATION, 1L) == CURLE_OK;
    ok = ok && setopt(curl, CURLOPT_MAXREDIRS, options.maxRedirects) == CURLE_OK;
    ok = ok && setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L) == CURLE_OK;
    ok = ok && setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L) == CURLE_OK;
    if (options.caCertificates) {
        ok = ok && setopt(curl, CURLOPT_CAINFO, options.caCertificates->c_str()) == CURLE_OK;
    }
    ok = ok && setopt(curl, CURLOPT_NOSIGNAL, 1L) == CURLE_OK;
    ok = ok && setopt(curl, CURLOPT_FAILONERROR, 1L) == CURLE_OK;
    ok = ok && setopt(curl, CURLOPT_USERAGENT, "Norvane") == CURLE_OK;
    ok = ok && setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options.connectTimeout.count())) == CURLE_OK;
    if (options.totalTimeout) {
        // libcurl's clock is not the steady clock, whose rate the system may adjust by up to 0.05 %:
        // a millisecond and a thousandth more keep the transfer from ending before its limit.
        const auto limit = *options.totalTimeout + std::chrono::milliseconds(1) + *options.totalTimeout / 1000;
        ok = ok && setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(limit.count())) == CURLE_OK;
    }
    if (options.leaveLookupBehind) {
        ok = ok && setopt(curl, CURLOPT_QUICK_EXIT, 1L) == CURLE_OK;
    }
    if (options.maxBodyBytes) {
        // Refuses an announced length at once; WriteBody enforces the limit on bodies without one.
        const auto limit = static_cast<curl_off_t>(
            std::min<std::uint64_t>(*options.maxBodyBytes, std::numeric_limits<curl_off_t>::max()));
        ok = ok && setopt(curl, CURLOPT_MAXFILESIZE_LARGE, limit) == CURLE_OK;
    }
    ok = ok && setopt(curl, CURLOPT_WRITEFUNCTION, &WriteBody) == CURLE_OK;
    ok = ok && setopt(curl, CURLOPT_WRITEDATA, &state) == CURLE_OK;
    ok = ok && setopt(curl, CURLOPT_XFERINFOFUNCTION, &ReportProgress) == CURLE_OK;
    ok = ok && setopt(curl, CURLOPT_XFERINFODATA, &state) == CURLE_OK;
    ok = ok && setopt(curl, CURLOPT_NOPROGRESS, 0L) == CURLE_OK;
    return ok;
}

} // namespace

namespace http_calls {

bool CanTransfer(const TransferOptions&) {
    return Curl() != nullptr;
}

bool Receive(std::string_view url, AtomicFile& file, const TransferProgress* progress, const TransferOptions& options) {
    const CurlLibrary* lib = Curl();
    const std::unique_ptr<CURL, void (*)(CURL*)> curl(lib->easyInit(), lib->easyCleanup);
    if (!curl) {
        return false;
    }
    const std::string address(url);
    TransferState state{lib, curl.get(), &file, options.maxBodyBytes, 0, progress, {}, TransferPace(options)};
    if (!Configure(curl.get(), address, state, options)) {
        return false;
    }
    const CURLcode result = lib->easyPerform(curl.get());
    if (state.progressError) {
        std::rethrow_exception(state.progressError);
    }
    long status = 0;
    return result == CURLE_OK && lib->easyGetinfo(curl.get(), CURLINFO_RESPONSE_CODE, &status) == CURLE_OK &&
           status >= 200 && status <= 299;
}

} // namespace http_calls
} // namespace norvane
