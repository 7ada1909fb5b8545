#include "support/TestNamespace.h"

#include "common/TextRoutines.h"
#include "platform/WholeFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

namespace norvane::test {
namespace {

// Interface names from /proc/net/dev, which lists every interface of this process's namespace.
std::set<std::string> InterfaceNames() {
    std::set<std::string> names;
    for (const std::string& line : SplitLines(ReadWholeFile("/proc/net/dev").bytes)) {
        const auto colon = line.find(':');
        if (colon == std::string::npos) {
            continue;
        }
        const auto begin = line.find_first_not_of(' ');
        names.insert(line.substr(begin, colon - begin));
    }
    return names;
}

} // namespace

void RequireTestNamespace() {
    const char* flag = std::getenv("NORVANE_IN_TEST_NETNS");
    if (flag == nullptr || std::string(flag) != "1") {
        FAIL() << "This test sends packets and must run inside its own network namespace: "
                  "run it through tests/harness/netns-run.sh (as root), as CTest does. Nothing was sent.";
    }
    const std::set<std::string> allowed = {"lo", "v0", "v1"};
    const std::set<std::string> present = InterfaceNames();
    std::string unexpected;
    for (const auto& name : present) {
        if (allowed.count(name) == 0) {
            unexpected += " " + name;
        }
    }
    if (present.empty() || !unexpected.empty()) {
        FAIL() << "NORVANE_IN_TEST_NETNS is set, but this network namespace is not the test namespace "
                  "(interfaces besides lo, v0, v1:"
               << (present.empty() ? std::string(" /proc/net/dev unreadable") : unexpected) << "). Nothing was sent.";
    }
}

} // namespace norvane::test
