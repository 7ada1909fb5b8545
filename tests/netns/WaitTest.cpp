// norvane-wake --wait against a name server that never answers (tests/harness/silent-resolver-run.sh):
// every lookup would take the resolver's own time-outs, longer than the wait is given.
#include "support/ProcessRun.h"
#include "support/TestNamespace.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>

namespace norvane::test {
namespace {

class WaitTest : public InSilentResolverNamespace {};

TEST_F(WaitTest, TheTimeoutHoldsWhileTheNameServerNeverAnswers) {
    const auto started = std::chrono::steady_clock::now();
    const ProcessResult run = RunProcess(NORVANE_WAKE_EXE, {"--mac", "0A-0A-0A-0A-0A-01", "--to", "127.0.0.1", "--wait",
                                                            "host.norvane.test:22", "--timeout", "2"});
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
    std::printf("[ figure ] --wait with --timeout 2 ended after %.2f s\n", took.count());
    EXPECT_EQ(run.exitCode, 4) << run.err;
    // The last lookup was cut off by the wait's own end, not ended by the resolver.
    EXPECT_EQ(run.err, "norvane-wake: host.norvane.test:22: no TCP connection within 2 s (last attempt: "
                       "\"host.norvane.test\" does not resolve: the name lookup did not end in time)\n");
}

} // namespace
} // namespace norvane::test
