#include "platform/TcpProbe.h"

#include "platform/SystemError.h"
#include "platform/TcpProbeCalls.h"
#include "platform/UdpSocketCalls.h"

#include <algorithm>
#include <climits>

namespace norvane {
namespace {

TcpProbeResult Failed(int error) {
    return {TcpProbeStatus::Failed, SystemErrorText(error)};
}

class SocketCloser final {
public:
    explicit SocketCloser(NativeSocket socket) : m_socket(socket) {}
    ~SocketCloser() { socket_calls::Close(m_socket); }
    SocketCloser(const SocketCloser&) = delete;
    SocketCloser& operator=(const SocketCloser&) = delete;

private:
    NativeSocket m_socket;
};

} // namespace

TcpProbeResult ProbeTcp(const UdpDestination& address, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int error = 0;
    const NativeSocket socket = socket_calls::OpenNonBlockingTcp(address.Family(), error);
    if (socket == kNoSocket) {
        return Failed(error);
    }
    const SocketCloser closer(socket);
    std::optional<int> outcome = socket_calls::StartConnect(socket, address);
    while (!outcome) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return {TcpProbeStatus::TimedOut, "no answer"};
        }
        outcome = socket_calls::AwaitConnection(socket, static_cast<int>(std::min<long long>(left.count(), INT_MAX)));
    }
    return *outcome == 0 ? TcpProbeResult{} : Failed(*outcome);
}

} // namespace norvane
