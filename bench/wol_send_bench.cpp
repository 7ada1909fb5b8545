// N magic packets to 127.0.0.1 port 9: through SendMagicPacket against the floor, a plain loop
// that opens a socket, sets SO_BROADCAST, sends and closes per packet. Beside them, for
// norvane-wake: one socket sending every packet with its own call, against the batches of
// UdpSender. Run it through bench/compare-wol-send.sh, which puts it inside a network namespace of
// its own.
#include "RawSendLoop.h"
#include "platform/UdpSocket.h"
#include "wol/SendMagicPacket.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <vector>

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

void RawOneSocket(benchmark::State& state) {
    const norvane::MagicPacket payload = norvane::MagicPacketPayload(*norvane::MacTextToBytes(kMac));
    const sockaddr_in to = LoopbackPort9();
    for (auto _ : state) {
        RawOneSocketLoop(payload, to, kPackets);
    }
    state.SetItemsProcessed(state.iterations() * kPackets);
}

// The batches norvane-wake hands to the system: 1,024 datagrams a call.
void UdpSenderBatches(benchmark::State& state) {
    const norvane::MagicPacket payload = norvane::MagicPacketPayload(*norvane::MacTextToBytes(kMac));
    const sockaddr_in to = LoopbackPort9();
    norvane::UdpDestination destination;
    std::memcpy(&destination.address, &to, sizeof to);
    destination.length = sizeof to;
    const std::vector<norvane::UdpDatagram> batch(1024, {&destination, payload});
    std::vector<norvane::UdpSendResult> results(batch.size());
    auto opened = norvane::UdpSender::Open({});
    for (auto _ : state) {
        for (int sent = 0; sent < kPackets; sent += static_cast<int>(batch.size())) {
            const auto count = std::min<std::size_t>(batch.size(), static_cast<std::size_t>(kPackets - sent));
            opened.sender->Send(std::span(batch).first(count), std::span(results).first(count));
        }
    }
    state.SetItemsProcessed(state.iterations() * kPackets);
}

BENCHMARK(SendMagicPacketLoop)->Name("SendMagicPacket/10000")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(RawSocketLoop)->Name("RawSocketLoop/10000")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(RawOneSocket)->Name("RawOneSocketLoop/10000")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(UdpSenderBatches)->Name("UdpSenderBatches/10000")->Unit(benchmark::kMillisecond)->Iterations(1);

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
