// Waking 10,000 targets to 127.0.0.1 port 9 with `norvane-wake --ticked`, with Debian's
// `wakeonlan -f` on the same targets, and two raw loops: one socket for all packets (the floor)
// and a socket per packet. Run it
// through bench/compare-wake-cli.sh, which builds the store and the address file and puts
// everything inside a network namespace of its own.
#include "RawSendLoop.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace {

using namespace norvane::bench;

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// Runs a program to its end with its output thrown away; false when it could not run or failed.
bool Run(std::vector<std::string> argv) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    std::vector<char*> pointers;
    for (std::string& arg : argv) {
        pointers.push_back(arg.data());
    }
    pointers.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0].c_str(), &actions, nullptr, pointers.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    return spawned == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void RunEach(benchmark::State& state, const std::vector<std::string>& argv) {
    for (auto _ : state) {
        if (!Run(argv)) {
            state.SkipWithError(("failed: " + argv[0]).c_str());
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kPackets);
}

void NorvaneWakeTicked(benchmark::State& state) {
    RunEach(state, {Env("NORVANE_WAKE"), "--store", Env("NORVANE_WAKE_STORE"), "--ticked"});
}

void WakeonlanFile(benchmark::State& state) {
    RunEach(state, {Env("WAKEONLAN"), "-f", Env("WAKEONLAN_FILE")});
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
