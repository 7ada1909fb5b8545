#pragma once

#include "cli/WakeArguments.h"
#include "cli/WakeOutput.h"

#include <span>
#include <string_view>

namespace norvane::cli {

// One target to wake; the texts must outlive the run.
struct WakeTarget {
    ShownText name;
    std::string_view mac;
    std::string_view address; // empty: 255.255.255.255
    bool utf8 = false;        // whether the MAC and address texts come from the command line
};

enum class RoundsOutcome {
    AllSent,     // every target's packets were handed to the system (or, dry, would be); also for none
    SomeFailed,  // at least one target failed, at least one packet went out (or would)
    NoneSent,    // there were targets, and not one packet went out (or would)
    SetupFailed, // --interface or --from does not exist; nothing was sent
};

// Sends every target's packet --repeat times in rounds (A B A B ...), --interval apart, through
// one socket per address family, and reports each target on the output; with --dry-run it only
// says what it would send.
[[nodiscard]] RoundsOutcome WakeInRounds(std::span<const WakeTarget> targets, const WakeArguments& arguments,
                                         WakeOutput& output);

} // namespace norvane::cli
