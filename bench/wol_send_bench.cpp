// N magic packets to 127.0.0.1 port 9: through SendMagicPacket against the floor, a plain loop
// that opens a socket, sets SO_BROADCAST, sends and closes per packet. Run it through
// bench/compare-wol-send.sh, which puts it inside a network namespace of its own.
#include "wol/MagicPacket.h"
#include "wol/SendMagicPacket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kPackets = 10'000;
constexpr const char* kMac = "0A-1B-2C-3D-4E-5F";
constexpr const char* kAddress = "127.0.0.1";

void SendMagicPacketLoop(benchmark::State& state) {
    for (auto _ : state) {
        for (int i = 0; i < kPackets; ++i) {
            norvane::SendMagicPacket(kMac, kAddress);
        }
    }
    state.SetItemsProcessed(state.iterations() * kPackets);
}

void RawSocketLoop(benchmark::State& state) {
    const norvane::MagicPacket payload = norvane::MagicPacketPayload(*norvane::MacTextToBytes(kMac));
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(9);
    inet_pton(AF_INET, kAddress, &to.sin_addr);
    for (auto _ : state) {
        for (int i = 0; i < kPackets; ++i) {
            const int fd = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
            const int on = 1;
            setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
            sendto(fd, payload.data(), payload.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
            close(fd);
        }
    }
    state.SetItemsProcessed(state.iterations() * kPackets);
}

BENCHMARK(SendMagicPacketLoop)->Name("SendMagicPacket/10000")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(RawSocketLoop)->Name("RawSocketLoop/10000")->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    const char* inNamespace = std::getenv("NORVANE_IN_TEST_NETNS");
    if (inNamespace == nullptr || std::strcmp(inNamespace, "1") != 0) {
        std::fprintf(stderr, "wol_send_bench sends packets: run it through bench/compare-wol-send.sh "
                             "(a network namespace of its own); nothing was sent.\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
