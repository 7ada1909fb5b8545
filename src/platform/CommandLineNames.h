#pragma once

#include <string_view>

namespace norvane {

// How the help of the command-line program names what differs between systems; each text is a
// part of a help line, UTF-8.
struct CommandLineNames {
    std::string_view interfaceHelp; // what --interface NAME takes and does
    std::string_view ethernetRight; // what --ethernet needs of the system, a sentence
    std::string_view portableStore; // the store beside the program
    std::string_view userDataStore; // where an installed copy keeps its store
};

[[nodiscard]] const CommandLineNames& SystemCommandLineNames();

} // namespace norvane
