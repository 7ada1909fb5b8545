#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace norvane {

// Why no frame can be sent.
enum class EthernetFault {
    None,
    NoSuchInterface,
    NoRight,     // raw sockets need a right the process lacks; the error names it
    Unsupported, // the system sends no raw frames; the error says why
    Failed,      // the system refused the socket; the error says why
};

struct EthernetSenderOpened;

// Ethernet frames of the Wake-on-LAN EtherType 0x0842 to the broadcast MAC FF:FF:FF:FF:FF:FF,
// through one interface, with a payload of the caller's.
class EthernetSender final {
public:
    static constexpr std::uint16_t kEtherType = 0x0842;

    [[nodiscard]] static EthernetSenderOpened Open(const std::string& interfaceName);
    ~EthernetSender();
    EthernetSender(EthernetSender&&) noexcept;
    EthernetSender& operator=(EthernetSender&&) = delete;
    EthernetSender(const EthernetSender&) = delete;
    EthernetSender& operator=(const EthernetSender&) = delete;

    // One frame per payload; each error stays empty when the system took its frame, else it
    // holds the reason (`errors` is as long as `payloads`).
    void Send(std::span<const std::span<const std::uint8_t>> payloads, std::span<std::string> errors) const;

private:
    struct Impl;
    explicit EthernetSender(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
};

struct EthernetSenderOpened {
    std::optional<EthernetSender> sender;
    EthernetFault fault = EthernetFault::None;
    std::string error; // UTF-8
};

} // namespace norvane
