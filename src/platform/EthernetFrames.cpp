#include "platform/EthernetFrames.h"

#include "platform/FileDescriptor.h"
#include "platform/SystemError.h"

#include <linux/if_packet.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>

namespace norvane {

struct EthernetSender::Impl {
    FileDescriptor socket;
    sockaddr_ll to{};
};

EthernetSender::EthernetSender(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}
EthernetSender::~EthernetSender() = default;
EthernetSender::EthernetSender(EthernetSender&&) noexcept = default;

EthernetSenderOpened EthernetSender::Open(const std::string& interfaceName) {
    const unsigned index = interfaceName.size() < IF_NAMESIZE ? if_nametoindex(interfaceName.c_str()) : 0;
    if (index == 0) {
        return {std::nullopt, EthernetFault::NoSuchInterface, {}};
    }
    // The kernel writes the Ethernet header from the address below: the payload is all we give.
    FileDescriptor fd(::socket(AF_PACKET, SOCK_DGRAM | SOCK_CLOEXEC, htons(kEtherType)));
    if (!fd.IsOpen()) {
        const int error = LastSystemError();
        if (error == EPERM || error == EACCES) {
            return {std::nullopt, EthernetFault::NoRight,
                    "raw Ethernet frames need the right CAP_NET_RAW (run as root, or give the program "
                    "that right: setcap cap_net_raw+ep)"};
        }
        return {std::nullopt, EthernetFault::Failed, SystemErrorText(error)};
    }
    auto impl = std::make_unique<Impl>(Impl{std::move(fd), {}});
    impl->to.sll_family = AF_PACKET;
    impl->to.sll_protocol = htons(kEtherType);
    impl->to.sll_ifindex = static_cast<int>(index);
    impl->to.sll_halen = 6;
    std::memset(impl->to.sll_addr, 0xFF, 6);
    return {EthernetSender(std::move(impl)), EthernetFault::None, {}};
}

std::string EthernetSender::Send(std::span<const std::uint8_t> payload) const {
    if (::sendto(m_impl->socket.Get(), payload.data(), payload.size(), 0,
                 reinterpret_cast<const sockaddr*>(&m_impl->to), sizeof m_impl->to) < 0) {
        return SystemErrorText(LastSystemError());
    }
    return {};
}

} // namespace norvane
