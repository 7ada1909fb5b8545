#pragma once

#include <curl/curl.h>

namespace norvane {

// libcurl's entry points, loaded at the first transfer: the window starts without libcurl and
// the dozens of libraries it pulls in, which only the update service needs.
struct CurlLibrary {
    CURLcode (*globalInit)(long flags) = nullptr;
    CURL* (*easyInit)() = nullptr;
    CURLcode (*easySetopt)(CURL* curl, CURLoption option, ...) = nullptr;
    CURLcode (*easyPerform)(CURL* curl) = nullptr;
    CURLcode (*easyGetinfo)(CURL* curl, CURLINFO info, ...) = nullptr;
    void (*easyCleanup)(CURL* curl) = nullptr;
};

// The loaded and initialised library, the same for every caller and thread; none when the
// system's libcurl cannot be loaded or initialised.
[[nodiscard]] const CurlLibrary* Curl();

} // namespace norvane
