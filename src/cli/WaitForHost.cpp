#include "cli/WaitForHost.h"

#include "cli/TerminalText.h"
#include "platform/TcpProbe.h"
#include "wol/SendMagicPacket.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace norvane::cli {
namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kAttemptEvery = std::chrono::seconds(1);

// The name is resolved anew at every attempt: a woken machine may register its name only once it is up.
// The lookup and the connection together end by `end`.
TcpProbeResult Attempt(const WaitTarget& target, Clock::time_point end) {
    const UdpResolveResult resolved = ResolveWakeDestination(target.host, target.port, end);
    if (!resolved.destination) {
        return {TcpProbeStatus::Failed, "\"" + target.host + "\" does not resolve: " + resolved.error};
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
    return ProbeTcp(*resolved.destination, std::max(left, std::chrono::milliseconds::zero()));
}

} // namespace

bool WaitForHost(const WaitTarget& target, int timeoutSeconds, WakeOutput& output) {
    output.Flush();
    const std::string shown = TerminalTextUtf8(target.typed);
    const auto start = Clock::now();
    const auto deadline = start + std::chrono::seconds(timeoutSeconds);
    std::string lastError = "no attempt";
    for (auto attempt = start; Clock::now() < deadline;) {
        std::this_thread::sleep_until(std::min(attempt, deadline));
        const auto now = Clock::now();
        if (now >= deadline) {
            break;
        }
        const TcpProbeResult result = Attempt(target, std::min(deadline, now + kAttemptEvery));
        if (result.status == TcpProbeStatus::Connected) {
            const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - start).count();
            output.Print(shown + ": up after " + std::to_string(seconds) + " s\n");
            return true;
        }
        lastError = TerminalTextUtf8(result.error);
        // A slow attempt is followed at once; a quick refusal waits for the next second.
        attempt = std::max(attempt + kAttemptEvery, Clock::now());
    }
    output.Fail(shown + ": no TCP connection within " + std::to_string(timeoutSeconds) +
                " s (last attempt: " + lastError + ")");
    return false;
}

void ReportWouldWait(const WaitTarget& target, int timeoutSeconds, WakeOutput& output) {
    output.Print("would wait up to " + std::to_string(timeoutSeconds) + " s for a TCP connection to " +
                 TerminalTextUtf8(target.typed) + "\n");
}

} // namespace norvane::cli
