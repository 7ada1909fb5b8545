#include "platform/EthernetFrames.h"

namespace norvane {

struct EthernetSender::Impl {};

EthernetSender::EthernetSender(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}
EthernetSender::~EthernetSender() = default;
EthernetSender::EthernetSender(EthernetSender&&) noexcept = default;

EthernetSenderOpened EthernetSender::Open(const std::string&) {
    return {std::nullopt, EthernetFault::Unsupported,
            "Windows sends no raw Ethernet frames without a packet driver of its own; send UDP, without --ethernet"};
}

void EthernetSender::Send(std::span<const std::span<const std::uint8_t>>, std::span<std::string> errors) const {
    for (std::string& error : errors) {
        error = "Windows sends no raw Ethernet frames";
    }
}

} // namespace norvane
