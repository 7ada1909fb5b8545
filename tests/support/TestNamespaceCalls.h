#pragma once

#include <set>
#include <string>

// What TestNamespace.cpp asks of the system; TestNamespace_posix.cpp and TestNamespace_win.cpp answer.
namespace norvane::test::namespace_calls {

// The names of the network interfaces this process sees; empty when they cannot be listed.
[[nodiscard]] std::set<std::string> InterfaceNames();

// The failure's wording: what is wrong when other interfaces show, and what stands for an empty list.
extern const char* const kNotTheTestNamespace;
extern const char* const kNoneListed;

} // namespace norvane::test::namespace_calls
