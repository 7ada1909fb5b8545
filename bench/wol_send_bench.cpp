// N magic packets to 127.0.0.1 port 9: through SendMagicPacket against the floor, a plain loop
// that opens a socket, sets SO_BROADCAST, sends and closes per packet. Run it through
// bench/compare-wol-send.sh, which puts it inside a network namespace of its own.
#include "RawSendLoop.h"
#include "wol/SendMagicPacket.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

using namespace norvane::bench;

constexpr const char* kMac = "0A-1B-2C-3D-4E-5F";

void SendMagicPacketLoop(benchmark::State& state) {
    for (auto _ : state) {
        for (int i = 0; i < kPackets; ++i) {
            norvane::SendMagicPacket(kMac, kLoopback);
        }
    }
    state.SetItemsProcessed(state.iterations() * kPackets);
}

void RawSocketLoop(benchmark::State& state) {
    const norvane::MagicPacket payload = norvane::MagicPacketPayload(*norvane::MacTextToBytes(kMac));
    const sockaddr_in to = LoopbackPort9();
    for (auto _ : state) {
        RawSendLoop(payload, to, kPackets);
    }
    state.SetItemsProcessed(state.iterations() * kPackets);
}

BENCHMARK(SendMagicPacketLoop)->Name("SendMagicPacket/10000")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(RawSocketLoop)->Name("RawSocketLoop/10000")->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    if (!InTestNamespace()) {
        std::fprintf(stderr, "wol_send_bench sends packets: run it through bench/compare-wol-send.sh "
                             "(a network namespace of its own); nothing was sent.\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
