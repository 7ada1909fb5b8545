#include "platform/EthernetFrames.h"

#include "platform/FileDescriptor.h"
#include "platform/SystemError.h"

#include <linux/if_packet.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/uio.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace norvane {

struct EthernetSender::Impl {
    FileDescriptor socket;
    sockaddr_ll to{};
    mutable std::vector<mmsghdr> headers;
    mutable std::vector<iovec> vectors;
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
    auto impl = std::make_unique<Impl>(Impl{std::move(fd), {}, {}, {}});
    impl->to.sll_family = AF_PACKET;
    impl->to.sll_protocol = htons(kEtherType);
    impl->to.sll_ifindex = static_cast<int>(index);
    impl->to.sll_halen = 6;
    std::memset(impl->to.sll_addr, 0xFF, 6);
    return {EthernetSender(std::move(impl)), EthernetFault::None, {}};
}

// sendmmsg stops at the first frame the system refuses; asking again from there yields its reason.
void EthernetSender::Send(std::span<const std::span<const std::uint8_t>> payloads,
                          std::span<std::string> errors) const {
    Impl& impl = *m_impl;
    impl.headers.resize(payloads.size());
    impl.vectors.resize(payloads.size());
    for (std::size_t i = 0; i < payloads.size(); ++i) {
        impl.vectors[i] = {const_cast<std::uint8_t*>(payloads[i].data()), payloads[i].size()};
        msghdr& header = impl.headers[i].msg_hdr;
        header = {};
        header.msg_name = &impl.to;
        header.msg_namelen = sizeof impl.to;
        header.msg_iov = &impl.vectors[i];
        header.msg_iovlen = 1;
        errors[i].clear();
    }
    std::size_t next = 0;
    while (next < payloads.size()) {
        const auto count = static_cast<unsigned>(std::min<std::size_t>(payloads.size() - next, UIO_MAXIOV));
        const int sent = ::sendmmsg(impl.socket.Get(), impl.headers.data() + next, count, 0);
        if (sent > 0) {
            next += static_cast<std::size_t>(sent);
        } else if (sent < 0 && errno == EINTR) {
            continue;
        } else {
            errors[next++] = SystemErrorText(sent < 0 ? errno : EIO);
        }
    }
}

} // namespace norvane
