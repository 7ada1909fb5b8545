#include "platform/Clock.h"

#include <chrono>

namespace norvane {
namespace {

std::function<std::uint32_t()>& Source() {
    static std::function<std::uint32_t()> source;
    return source;
}

} // namespace

std::uint32_t TickCount() {
    if (const auto& source = Source()) {
        return source();
    }
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

void SetTickSource(std::function<std::uint32_t()> source) {
    Source() = std::move(source);
}

} // namespace norvane
