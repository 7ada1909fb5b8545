#include "platform/TransferPace.h"

namespace norvane {

TransferPace::TransferPace(const TransferOptions& options)
    : m_stallTimeout(options.stallTimeout), m_lowSpeedBytesPerSecond(options.lowSpeedBytesPerSecond) {}

void TransferPace::Received(std::uint64_t received) {
    if (received != m_received) {
        m_received = received;
        m_lastActivity = Clock::now();
    }
}

bool TransferPace::Stalled() const {
    return m_stallTimeout.count() > 0 && Clock::now() - m_lastActivity > m_stallTimeout;
}

std::chrono::milliseconds TransferPace::StallLeft() const {
    if (m_stallTimeout.count() <= 0) {
        return std::chrono::milliseconds(0x7FFFFFFF);
    }
    return m_stallTimeout - std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - m_lastActivity);
}

bool TransferPace::TooSlow() {
    if (!m_lowSpeedBytesPerSecond || m_stallTimeout.count() <= 0) {
        return false;
    }
    const auto now = Clock::now();
    const std::chrono::duration<double> period = now - m_periodStart;
    if (period < m_stallTimeout) {
        return false;
    }
    const double floor = static_cast<double>(*m_lowSpeedBytesPerSecond) * period.count();
    // A count that went back (a new response after a redirect) starts again from zero.
    const std::uint64_t arrived = m_received >= m_periodReceived ? m_received - m_periodReceived : m_received;
    const bool slow = static_cast<double>(arrived) < floor;
    m_periodStart = now;
    m_periodReceived = m_received;
    return slow;
}

void TransferPace::Paused(Clock::duration handlerTime) {
    m_lastActivity += handlerTime;
    m_periodStart += handlerTime;
}

void TransferPace::NewResponse() {
    m_received = 0;
    m_periodReceived = 0;
    m_lastActivity = Clock::now();
}

} // namespace norvane
