#pragma once

#include "cli/WakeArguments.h"
#include "cli/WakeOutput.h"
#include "store/TargetStore.h"

#include <span>

namespace norvane::cli {

// Stored texts are Windows-1250; texts from the command line are UTF-8.
struct TextOrigin {
    bool nameTyped = false;
    bool addressesTyped = false; // the MAC and the destination
};

enum class RoundsOutcome {
    AllSent,     // every target's packets were handed to the system (or, dry, would be); also for none
    SomeFailed,  // at least one target failed, at least one packet went out (or would)
    NoneSent,    // there were targets, and not one packet went out (or would)
    SetupFailed, // --interface or --from does not exist; nothing was sent
};

// Sends the packet of every ticked item --repeat times in rounds (A B A B ...), --interval apart,
// through one socket per address family, and reports each target on the output; an empty
// broadcast text means 255.255.255.255. With --dry-run it only says what it would send.
[[nodiscard]] RoundsOutcome WakeInRounds(std::span<const WakeItem> items, TextOrigin origin,
                                         const WakeArguments& arguments, WakeOutput& output);

} // namespace norvane::cli
