#include "platform/HttpTransferCalls.h"
#include "platform/TransferPace.h"
#include "platform/WindowsText.h"

#include <windows.h>

#include <shlwapi.h>
#include <winhttp.h>

#include <algorithm>
#include <cwctype>
#include <exception>
#include <memory>
#include <string>

namespace norvane {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Longer addresses than Internet Explorer took are no redirect target.
constexpr std::size_t kLongestUrl = 2084;

struct InternetHandleClose {
    void operator()(void* handle) const { WinHttpCloseHandle(handle); }
};
using InternetHandle = std::unique_ptr<void, InternetHandleClose>;

bool HasScheme(std::wstring_view url, std::wstring_view scheme) {
    return url.size() > scheme.size() && url[scheme.size()] == L':' &&
           std::equal(scheme.begin(), scheme.end(), url.begin(),
                      [](wchar_t a, wchar_t b) { return a == static_cast<wchar_t>(std::towlower(b)); });
}

bool IsHttps(std::wstring_view url) {
    return HasScheme(url, L"https");
}

bool IsHttp(std::wstring_view url) {
    return HasScheme(url, L"http") || IsHttps(url);
}

// Where one transfer stands against its limits, across redirects.
class Limits final {
public:
    explicit Limits(const TransferOptions& options)
        : m_pace(options),
          m_deadline(options.totalTimeout ? std::optional<Clock::time_point>(Clock::now() + *options.totalTimeout)
                                          : std::nullopt) {}

    // How long the next blocking call may wait for the server: never past the total limit.
    [[nodiscard]] int Wait(milliseconds limit) const {
        if (m_deadline) {
            limit = std::min(limit, std::chrono::duration_cast<milliseconds>(*m_deadline - Clock::now()));
        }
        // WinHTTP takes 0 as no timeout, so a limit that is used up, or negative past the
        // deadline, becomes 1 ms instead.
        return static_cast<int>(std::clamp<long long>(limit.count(), 1, 0x7FFFFFFF));
    }
    [[nodiscard]] bool Expired() const { return m_deadline && Clock::now() >= *m_deadline; }

    [[nodiscard]] TransferPace& Pace() { return m_pace; }
    [[nodiscard]] const TransferPace& Pace() const { return m_pace; }

private:
    TransferPace m_pace;
    std::optional<Clock::time_point> m_deadline;
};

struct Response {
    DWORD status = 0;
    std::wstring location;
    std::optional<std::uint64_t> length;
};

class Transfer final {
public:
    Transfer(const TransferOptions& options, const TransferProgress* progress, AtomicFile& file)
        : m_options(options), m_progress(progress), m_file(file), m_limits(options) {}

    bool Run(std::wstring url) {
        // Decided by the first address and kept for all hops, so a chain that starts on https
        // cannot leave it.
        const bool httpsOnly = IsHttps(url);
        for (long hop = 0;; ++hop) {
            // This also catches the empty text that Resolve returns on failure.
            if (!IsHttp(url) || (httpsOnly && !IsHttps(url))) {
                return false;
            }
            const bool fetched = Fetch(url);
            // Checked before the result, because a throwing handler makes Fetch return false too
            // and its exception would be lost.
            if (m_progressError) {
                std::rethrow_exception(m_progressError);
            }
            if (!fetched) {
                return false;
            }
            // 304 lies in the redirect range but names no new place, so it is handled as a final
            // status and fails the 2xx test.
            if (m_response.status < 300 || m_response.status > 399 || m_response.status == 304) {
                return m_response.status >= 200 && m_response.status <= 299 && m_bodyComplete;
            }
            // `hop` counts the redirects already followed: with a limit of 10 the requests run
            // from hop 0 to 10, and an eleventh redirect fails. A limit of 0 accepts none.
            if (hop >= m_options.maxRedirects || m_response.location.empty()) {
                return false;
            }
            url = Resolve(url, m_response.location);
        }
    }

private:
    bool Fetch(const std::wstring& url) {
        m_bodyComplete = false;
        URL_COMPONENTS parts{};
        parts.dwStructSize = sizeof parts;
        parts.dwHostNameLength = static_cast<DWORD>(-1);
        parts.dwUrlPathLength = static_cast<DWORD>(-1);
        parts.dwExtraInfoLength = static_cast<DWORD>(-1);
        if (!WinHttpCrackUrl(url.c_str(), static_cast<DWORD>(url.size()), 0, &parts) ||
            (parts.nScheme != INTERNET_SCHEME_HTTP && parts.nScheme != INTERNET_SCHEME_HTTPS)) {
            return false;
        }
        const std::wstring host(parts.lpszHostName, parts.dwHostNameLength);
        std::wstring object(parts.lpszUrlPath, parts.dwUrlPathLength);
        object.append(parts.lpszExtraInfo, parts.dwExtraInfoLength);
        if (object.empty()) {
            object = L"/";
        }
        if (!m_session && !OpenSession()) {
            return false;
        }
        const int connect = m_limits.Wait(m_options.connectTimeout);
        const int receive = m_limits.Wait(std::max(m_limits.Pace().StallLeft(), milliseconds(1)));
        if (!WinHttpSetTimeouts(m_session.get(), connect, connect, connect, receive)) {
            return false;
        }
        const InternetHandle connection(WinHttpConnect(m_session.get(), host.c_str(), parts.nPort, 0));
        if (!connection) {
            return false;
        }
        const InternetHandle request(WinHttpOpenRequest(
            connection.get(), L"GET", object.c_str(), nullptr, WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES,
            parts.nScheme == INTERNET_SCHEME_HTTPS ? WINHTTP_FLAG_SECURE : 0));
        if (!request) {
            return false;
        }
        // Redirects are followed here, one at a time, so that each is held to the rules above.
        DWORD feature = WINHTTP_DISABLE_REDIRECTS;
        // The wait for the answer's head is a wait for the server like any other.
        DWORD headWait = static_cast<DWORD>(receive);
        if (!WinHttpSetOption(request.get(), WINHTTP_OPTION_DISABLE_FEATURE, &feature, sizeof feature) ||
            !WinHttpSetTimeouts(request.get(), connect, connect, connect, receive) ||
            !WinHttpSetOption(request.get(), WINHTTP_OPTION_RECEIVE_RESPONSE_TIMEOUT, &headWait, sizeof headWait)) {
            return false;
        }
        m_limits.Pace().NewResponse();
        m_url = url;
        // The first report comes as the request goes out, as the panel is to show before the server answers.
        if (!Report(0)) {
            return false;
        }
        if (!WinHttpSendRequest(request.get(), WINHTTP_NO_ADDITIONAL_HEADERS, 0, WINHTTP_NO_REQUEST_DATA, 0, 0, 0) ||
            !WinHttpReceiveResponse(request.get(), nullptr) || !ReadHeaders(request.get())) {
            return false;
        }
        if (m_response.status < 200 || m_response.status > 299) {
            return true;
        }
        return ReceiveBody(request.get());
    }

    bool OpenSession() {
        // The system's proxy settings, as Windows programs are expected to use them; older systems
        // know only WinHTTP's own.
        m_session.reset(WinHttpOpen(L"Norvane", WINHTTP_ACCESS_TYPE_AUTOMATIC_PROXY, WINHTTP_NO_PROXY_NAME,
                                    WINHTTP_NO_PROXY_BYPASS, 0));
        if (!m_session) {
            m_session.reset(WinHttpOpen(L"Norvane", WINHTTP_ACCESS_TYPE_DEFAULT_PROXY, WINHTTP_NO_PROXY_NAME,
                                        WINHTTP_NO_PROXY_BYPASS, 0));
        }
        if (!m_session) {
            return false;
        }
        DWORD protocols = WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_2;
#if defined(WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_3)
        protocols |= WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_3;
#endif
        // An older system that knows no TLS 1.3 keeps its own choice, which includes TLS 1.2.
        (void)WinHttpSetOption(m_session.get(), WINHTTP_OPTION_SECURE_PROTOCOLS, &protocols, sizeof protocols);
        return true;
    }

    bool ReadHeaders(HINTERNET request) {
        // Nothing of the previous hop may remain, or its length or location could be taken for
        // this answer's.
        m_response = {};
        DWORD size = sizeof m_response.status;
        if (!WinHttpQueryHeaders(request, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                                 WINHTTP_HEADER_NAME_BY_INDEX, &m_response.status, &size, WINHTTP_NO_HEADER_INDEX)) {
            return false;
        }
        m_response.location = TextHeader(request, WINHTTP_QUERY_LOCATION);
        const std::wstring length = TextHeader(request, WINHTTP_QUERY_CONTENT_LENGTH);
        if (!length.empty()) {
            std::uint64_t value = 0;
            for (const wchar_t c : length) {
                // The bound keeps value * 10 + 9 within 64 bits; "512" runs through 5, 51 and 512.
                // A text with anything but digits fails the transfer, while a missing header only
                // leaves the length unknown.
                if (c < L'0' || c > L'9' || value > (~std::uint64_t{0} - 9) / 10) {
                    return false;
                }
                value = value * 10 + static_cast<std::uint64_t>(c - L'0');
            }
            m_response.length = value;
        }
        return true;
    }

    // Asks twice: first for the size in bytes, then for the text. For "/next" the first call
    // reports 12 bytes with the terminator, the second 10 without it, so the text is cut to 5
    // characters. A missing header gives an empty string.
    static std::wstring TextHeader(HINTERNET request, DWORD header) {
        DWORD size = 0;
        WinHttpQueryHeaders(request, header, WINHTTP_HEADER_NAME_BY_INDEX, WINHTTP_NO_OUTPUT_BUFFER, &size,
                            WINHTTP_NO_HEADER_INDEX);
        if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || size == 0) {
            return {};
        }
        std::wstring text(size / sizeof(wchar_t) + 1, L'\0');
        if (!WinHttpQueryHeaders(request, header, WINHTTP_HEADER_NAME_BY_INDEX, text.data(), &size,
                                 WINHTTP_NO_HEADER_INDEX)) {
            return {};
        }
        text.resize(size / sizeof(wchar_t));
        return text;
    }

    bool ReceiveBody(HINTERNET request) {
        // An announced length over the limit is refused at once; the count below holds bodies without one.
        if (m_options.maxBodyBytes && m_response.length && *m_response.length > *m_options.maxBodyBytes) {
            return false;
        }
        std::uint64_t received = 0;
        std::string buffer(64 * 1024, '\0');
        for (;;) {
            if (m_limits.Expired() || m_limits.Pace().StallLeft().count() <= 0) {
                return false;
            }
            DWORD timeout = static_cast<DWORD>(m_limits.Wait(m_limits.Pace().StallLeft()));
            if (!WinHttpSetOption(request, WINHTTP_OPTION_RECEIVE_TIMEOUT, &timeout, sizeof timeout)) {
                return false;
            }
            DWORD available = 0;
            if (!WinHttpQueryDataAvailable(request, &available)) {
                return false;
            }
            if (available == 0) {
                break;
            }
            DWORD got = 0;
            if (!WinHttpReadData(request, buffer.data(), std::min<DWORD>(available, static_cast<DWORD>(buffer.size())),
                                 &got)) {
                return false;
            }
            if (got == 0) {
                break;
            }
            if (m_options.maxBodyBytes && got > *m_options.maxBodyBytes - std::min(received, *m_options.maxBodyBytes)) {
                return false;
            }
            if (!m_file.Write(std::string_view(buffer.data(), got))) {
                return false;
            }
            received += got;
            m_limits.Pace().Received(received);
            if (m_limits.Pace().TooSlow() || !Report(received)) {
                return false;
            }
        }
        // A connection that ended early is no whole body, whatever the system made of it.
        m_bodyComplete = !m_response.length || received == *m_response.length;
        return m_bodyComplete;
    }

    // False when the handler threw: the transfer ends and the error is rethrown once it has.
    bool Report(std::uint64_t received) {
        if (m_progress == nullptr || !*m_progress) {
            return true;
        }
        try {
            const auto handlerStart = Clock::now();
            (*m_progress)(received, m_response.length.value_or(0), Utf8FromWide(m_url));
            m_limits.Pace().Paused(Clock::now() - handlerStart);
        } catch (...) {
            m_progressError = std::current_exception();
            return false;
        }
        return true;
    }

    static std::wstring Resolve(const std::wstring& base, const std::wstring& location) {
        std::wstring combined(kLongestUrl, L'\0');
        DWORD size = static_cast<DWORD>(combined.size());
        if (UrlCombineW(base.c_str(), location.c_str(), combined.data(), &size, 0) != S_OK) {
            return {};
        }
        combined.resize(size);
        return combined;
    }

    const TransferOptions& m_options;
    const TransferProgress* m_progress;
    AtomicFile& m_file;
    Limits m_limits;
    InternetHandle m_session;
    Response m_response;
    std::wstring m_url;
    bool m_bodyComplete = false;
    // Set by Report and rethrown by Run once the handles of that request are closed.
    std::exception_ptr m_progressError;
};

} // namespace

namespace http_calls {

// Certificates come from the system's store on Windows; a file of others is not taken.
bool CanTransfer(const TransferOptions& options) {
    return !options.caCertificates;
}

bool Receive(std::string_view url, AtomicFile& file, const TransferProgress* progress, const TransferOptions& options) {
    Transfer transfer(options, progress, file);
    return transfer.Run(WideFromUtf8(url));
}

} // namespace http_calls
} // namespace norvane
