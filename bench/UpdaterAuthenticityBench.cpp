#include "platform/WholeFile.h"
#include "update/UpdaterAuthenticity.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace {

// The benchmarks run from the build folder; the fixtures stay beside the sources.
const std::filesystem::path kFixtures =
    std::filesystem::path(__FILE__).parent_path().parent_path() / "tests" / "fixtures" / "authenticode";

std::string Read(const std::string& name) {
    return norvane::ReadWholeFile(kFixtures / name).bytes;
}

std::string Line(const std::string& name) {
    const std::string text = Read(name);
    return text.substr(0, text.find('\n'));
}

// Pinned to the maker's CA with the maker subject: the longest way to an answer.
void Verify(benchmark::State& state, const char* file) {
    const auto bytes = Read(file);
    const norvane::UpdaterTrust trust{Line("test-ca.sha256"), Line("test-signer.subject")};
    for (auto _ : state) {
        benchmark::DoNotOptimize(norvane::VerifyUpdaterAuthenticity(norvane::AsBytes(bytes), trust));
    }
}

} // namespace

BENCHMARK_CAPTURE(Verify, Signed, "signed.exe");
BENCHMARK_CAPTURE(Verify, Tampered, "tampered.exe");
BENCHMARK_CAPTURE(Verify, Neighbour, "neighbour.exe");
BENCHMARK_CAPTURE(Verify, Unsigned, "unsigned.exe");
BENCHMARK_MAIN();
