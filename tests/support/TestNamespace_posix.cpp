#include "support/TestNamespaceCalls.h"

#include "common/TextRoutines.h"
#include "platform/WholeFile.h"

namespace norvane::test::namespace_calls {

const char* const kNotTheTestNamespace = "this network namespace is not the test namespace (interfaces";
const char* const kNoneListed = " /proc/net/dev unreadable";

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

} // namespace norvane::test::namespace_calls
