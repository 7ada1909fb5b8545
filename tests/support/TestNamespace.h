#pragma once

#include <gtest/gtest.h>

namespace norvane::test {

// Fails the calling test (fatally) unless the process runs inside the network namespace that
// tests/harness/netns-run.sh creates: NORVANE_IN_TEST_NETNS=1 and no interfaces but lo, v0 and v1.
// Call it first in every test that sends, or derive the fixture from InTestNamespace.
void RequireTestNamespace();

// A fatal failure in SetUp skips the test body, so nothing is sent outside the namespace.
class InTestNamespace : public ::testing::Test {
protected:
    void SetUp() override { RequireTestNamespace(); }
};

// Inside the namespace of tests/harness/silent-resolver-run.sh, whose name server never answers.
class InSilentResolverNamespace : public InTestNamespace {
protected:
    void SetUp() override;
};

} // namespace norvane::test
