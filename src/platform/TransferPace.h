#pragma once

#include "platform/HttpTransfer.h"

#include <chrono>
#include <cstdint>
#include <optional>

namespace norvane {

// Where one transfer stands against its stall and low-speed rules (TransferOptions).
class TransferPace final {
public:
    using Clock = std::chrono::steady_clock;

    explicit TransferPace(const TransferOptions& options);

    // The body bytes of the current response received so far; a count that changed is activity.
    void Received(std::uint64_t received);

    // True when no byte has arrived for longer than the stall limit.
    [[nodiscard]] bool Stalled() const;

    // How long the next wait for a byte may last before the stall rule ends the transfer.
    [[nodiscard]] std::chrono::milliseconds StallLeft() const;

    // Judged over whole stall periods: a byte now and then keeps the stall rule quiet, not this one.
    [[nodiscard]] bool TooSlow();

    // Time spent in the progress handler (a modal box opened meanwhile, say) is not the server's stall.
    void Paused(Clock::duration handlerTime);

    // A new response starts its byte counts from zero.
    void NewResponse();

private:
    std::chrono::milliseconds m_stallTimeout;
    std::optional<std::uint64_t> m_lowSpeedBytesPerSecond;
    Clock::time_point m_lastActivity = Clock::now();
    Clock::time_point m_periodStart = Clock::now();
    std::uint64_t m_received = 0;
    std::uint64_t m_periodReceived = 0;
};

} // namespace norvane
