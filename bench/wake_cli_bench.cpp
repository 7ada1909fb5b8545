// Waking 10,000 targets to 127.0.0.1 port 9 with `norvane-wake --ticked`, with Debian's
// `wakeonlan -f` on the same targets, and two raw loops: one socket for all packets (the floor)
// and a socket per packet. Run it
// through bench/compare-wake-cli.sh, which builds the store and the address file and puts
// everything inside a network namespace of its own.
#include "ProgramRun.h"
#include "RawSendLoop.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

using namespace norvane::bench;

void NorvaneWakeTicked(benchmark::State& state) {
    RunEach(state, {Env("NORVANE_WAKE"), "--store", Env("NORVANE_WAKE_STORE"), "--ticked"}, kPackets);
}

void WakeonlanFile(benchmark::State& state) {
    RunEach(state, {Env("WAKEONLAN"), "-f", Env("WAKEONLAN_FILE")}, kPackets);
}

template <void (*Loop)(const norvane::MagicPacket&, const sockaddr_in&, int)> void RawLoop(benchmark::State& state) {
    const norvane::MagicPacket payload = norvane::MagicPacketPayload(*norvane::MacTextToBytes("0A-1B-2C-3D-4E-5F"));
    const sockaddr_in to = LoopbackPort9();
    for (auto _ : state) {
        Loop(payload, to, kPackets);
    }
    state.SetItemsProcessed(state.iterations() * kPackets);
}

BENCHMARK(NorvaneWakeTicked)->Name("NorvaneWakeTicked/10000")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(WakeonlanFile)->Name("WakeonlanFile/10000")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(RawLoop<RawOneSocketLoop>)->Name("RawOneSocketLoop/10000")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(RawLoop<RawSendLoop>)->Name("RawSocketLoop/10000")->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    if (!InTestNamespace()) {
        std::fprintf(stderr, "wake_cli_bench sends packets: run it through bench/compare-wake-cli.sh "
                             "(a network namespace of its own); nothing was sent.\n");
        return 1;
    }
    for (const char* name : {"NORVANE_WAKE", "NORVANE_WAKE_STORE", "WAKEONLAN", "WAKEONLAN_FILE"}) {
        if (Env(name).empty()) {
            std::fprintf(stderr, "wake_cli_bench: %s is not set; run it through bench/compare-wake-cli.sh\n", name);
            return 2;
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
