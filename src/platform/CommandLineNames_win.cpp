/*
 * Supplies the Windows wording for the help as one shared compile-time constant.
 */
#include "platform/CommandLineNames.h"

namespace norvane {

const CommandLineNames& SystemCommandLineNames() {
    // Line breaks and the indentation after them belong to the texts.
    static constexpr CommandLineNames kNames{
        "send through this network adapter only, named as Windows\n"
        "                     shows it (\"Ethernet\", \"Wi-Fi\") or by its adapter GUID\n",
        "Linux only: Windows sends no raw frames.\n",
        "Data\\items.vns",
        "items.vns in\n%LOCALAPPDATA%\\Norvane\\Data",
    };
    return kNames;
}

} // namespace norvane
