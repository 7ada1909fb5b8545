#include "support/TestNamespace.h"

#include "support/TestNamespaceCalls.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

namespace norvane::test {

void RequireTestNamespace() {
    const char* flag = std::getenv("NORVANE_IN_TEST_NETNS");
    if (flag == nullptr || std::string(flag) != "1") {
        FAIL() << "This test sends packets and must run inside its own network namespace: "
                  "run it through tests/harness/netns-run.sh (as root), as CTest does. Nothing was sent.";
    }
    const std::set<std::string> allowed = {"lo", "v0", "v1"};
    const std::set<std::string> present = namespace_calls::InterfaceNames();
    std::string unexpected;
    for (const auto& name : present) {
        if (allowed.count(name) == 0) {
            unexpected += " " + name;
        }
    }
    if (present.empty() || !unexpected.empty()) {
        FAIL() << "NORVANE_IN_TEST_NETNS is set, but " << namespace_calls::kNotTheTestNamespace
               << " besides lo, v0, v1:" << (present.empty() ? std::string(namespace_calls::kNoneListed) : unexpected)
               << "). Nothing was sent.";
    }
}

void InSilentResolverNamespace::SetUp() {
    InTestNamespace::SetUp();
    const char* silent = std::getenv("NORVANE_SILENT_RESOLVER");
    ASSERT_TRUE(silent != nullptr && std::string(silent) == "1") << "run me with tests/harness/silent-resolver-run.sh";
}

} // namespace norvane::test
