// norvane-wake's list and frame options against what they must keep up with: `--file` with 10,000
// lines against `--ticked` on 10,000 stored targets, and `--ethernet` on those targets against a raw
// loop that sends 10,000 frames through one socket. Run it through bench/compare-wake-options.sh,
// which writes the store and the list and puts everything inside a network namespace of its own.
#include "ProgramRun.h"
#include "RawSendLoop.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

using namespace norvane::bench;

constexpr const char* kFrameInterface = "v0";

void NorvaneWakeTicked(benchmark::State& state) {
    RunEach(state, {Env("NORVANE_WAKE"), "--store", Env("NORVANE_WAKE_STORE"), "--ticked"}, kPackets);
}

void NorvaneWakeFile(benchmark::State& state) {
    RunEach(state, {Env("NORVANE_WAKE"), "--file", Env("NORVANE_WAKE_LIST")}, kPackets);
}

void NorvaneWakeEthernet(benchmark::State& state) {
    RunEach(state,
            {Env("NORVANE_WAKE"), "--store", Env("NORVANE_WAKE_STORE"), "--ticked", "--ethernet", "--interface",
             kFrameInterface},
            kPackets);
}

void RawFrames(benchmark::State& state) {
    const norvane::MagicPacket payload = norvane::MagicPacketPayload(*norvane::MacTextToBytes("0A-1B-2C-3D-4E-5F"));
    for (auto _ : state) {
        if (!RawFrameLoop(payload, kFrameInterface, kPackets)) {
            state.SkipWithError("no raw socket: run as root inside the namespace");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kPackets);
}

BENCHMARK(NorvaneWakeTicked)->Name("NorvaneWakeTicked/10000")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(NorvaneWakeFile)->Name("NorvaneWakeFile/10000")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(NorvaneWakeEthernet)->Name("NorvaneWakeEthernet/10000")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(RawFrames)->Name("RawFrameLoop/10000")->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    if (!InTestNamespace()) {
        std::fprintf(stderr, "wake_options_bench sends packets: run it through bench/compare-wake-options.sh "
                             "(a network namespace of its own); nothing was sent.\n");
        return 1;
    }
    for (const char* name : {"NORVANE_WAKE", "NORVANE_WAKE_STORE", "NORVANE_WAKE_LIST"}) {
        if (Env(name).empty()) {
            std::fprintf(stderr, "wake_options_bench: %s is not set; run it through bench/compare-wake-options.sh\n",
                         name);
            return 2;
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
