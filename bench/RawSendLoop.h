#pragma once

// The floors the Wake-on-LAN benchmarks compare against: plain sockets given SO_BROADCAST that send
// one datagram after another, with no resolution and no checks.
#include "wol/MagicPacket.h"

#include <arpa/inet.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>

namespace norvane::bench {

inline constexpr int kPackets = 10'000;
inline constexpr const char* kLoopback = "127.0.0.1";

inline sockaddr_in LoopbackPort9() {
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(9);
    inet_pton(AF_INET, kLoopback, &to.sin_addr);
    return to;
}

// A socket per packet: opened, sent one datagram and closed, as the window's sender does.
inline void RawSendLoop(const MagicPacket& payload, const sockaddr_in& to, int packets) {
    for (int i = 0; i < packets; ++i) {
        const int fd = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
        const int on = 1;
        setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
        sendto(fd, payload.data(), payload.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
        close(fd);
    }
}

// One socket for all packets, one send call per packet.
inline void RawOneSocketLoop(const MagicPacket& payload, const sockaddr_in& to, int packets) {
    const int fd = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    const int on = 1;
    setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
    for (int i = 0; i < packets; ++i) {
        sendto(fd, payload.data(), payload.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    }
    close(fd);
}

// One raw socket for all frames of EtherType 0x0842 to the broadcast MAC through `interfaceName`,
// one send call per frame; false when the socket cannot be opened.
inline bool RawFrameLoop(const MagicPacket& payload, const char* interfaceName, int frames) {
    constexpr unsigned short kWakeEtherType = 0x0842;
    const int fd = socket(AF_PACKET, SOCK_DGRAM, htons(kWakeEtherType));
    if (fd < 0) {
        return false;
    }
    sockaddr_ll to{};
    to.sll_family = AF_PACKET;
    to.sll_protocol = htons(kWakeEtherType);
    to.sll_ifindex = static_cast<int>(if_nametoindex(interfaceName));
    to.sll_halen = 6;
    for (int i = 0; i < 6; ++i) {
        to.sll_addr[i] = 0xFF;
    }
    for (int i = 0; i < frames; ++i) {
        sendto(fd, payload.data(), payload.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    }
    close(fd);
    return true;
}

// Benchmarks send only inside the test network namespace that tests/harness/netns-run.sh creates.
inline bool InTestNamespace() {
    const char* flag = std::getenv("NORVANE_IN_TEST_NETNS");
    return flag != nullptr && flag[0] == '1' && flag[1] == '\0';
}

} // namespace norvane::bench
