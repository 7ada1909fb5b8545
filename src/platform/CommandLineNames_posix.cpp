/*
 * Supplies the Linux wording for the help as one compile-time constant, to which each call returns
 * the same reference.
 */
#include "platform/CommandLineNames.h"

namespace norvane {

const CommandLineNames& SystemCommandLineNames() {
    static constexpr CommandLineNames kNames{
        "send through this network interface only (SO_BINDTODEVICE)\n",
        "It needs the right CAP_NET_RAW.\n",
        "Data/items.vns",
        "items.vns in $XDG_DATA_HOME/Norvane/Data (by default\n~/.local/share/Norvane/Data)",
    };
    return kNames;
}

} // namespace norvane
