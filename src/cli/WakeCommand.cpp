#include "cli/WakeCommand.h"

#include "cli/TargetListing.h"
#include "cli/TerminalText.h"
#include "cli/WaitForHost.h"
#include "cli/WakeOutput.h"
#include "cli/WakeRounds.h"
#include "common/CodePage.h"
#include "common/Error.h"
#include "common/VersionText.h"
#include "store/TargetStore.h"

#include <algorithm>
#include <string>
#include <vector>

namespace norvane::cli {
namespace {

// The sends, then --wait when at least one packet went out.
WakeExit Wake(std::span<const WakeItem> items, TextOrigin origin, bool allFound, const WakeArguments& a,
              WakeOutput& output) {
    const RoundsOutcome outcome = WakeInRounds(items, origin, a, output);
    if (outcome == RoundsOutcome::SetupFailed) {
        return WakeExit::Usage;
    }
    const bool allWoken = allFound && outcome == RoundsOutcome::AllSent;
    if (a.wait && outcome != RoundsOutcome::NoneSent) {
        if (a.dryRun) {
            ReportWouldWait(*a.wait, a.timeoutSeconds, output);
        } else if (!WaitForHost(*a.wait, a.timeoutSeconds, output)) {
            return WakeExit::NotUp;
        }
    }
    return allWoken ? WakeExit::Ok : WakeExit::TargetFailed;
}

struct StoreTargets {
    std::vector<WakeItem> items;
    bool allFound = true;
};

StoreTargets NamedTargets(const TargetStoreSnapshot& store, const std::filesystem::path& file, const WakeArguments& a,
                          WakeOutput& output) {
    StoreTargets targets;
    for (const std::string& typed : a.names) {
        // A name the code page cannot hold cannot be a stored name.
        const std::string name = cp1250::CanEncodeUtf8(typed) ? cp1250::FromUtf8(typed) : std::string();
        if (name.empty() || !store.Contains(name)) {
            output.Fail(TerminalTextUtf8(typed) + ": not in the store " + TerminalTextUtf8(file.string()));
            targets.allFound = false;
            continue;
        }
        ItemAddresses addresses = store.ReadOne(name);
        targets.items.push_back({typed, std::move(addresses.mac), std::move(addresses.broadcast), true});
    }
    return targets;
}

WakeExit WithStore(const WakeArguments& a, const std::filesystem::path& executable, WakeOutput& output) {
    if (!a.store && executable.empty()) {
        output.Fail("cannot find the folder of norvane-wake, and with it the store; give --store PATH");
        return WakeExit::StoreUnreadable;
    }
    const std::filesystem::path file =
        a.store ? std::filesystem::path(*a.store) : TargetStorePath(executable.parent_path());
    StoreTargets targets;
    try {
        // Let go of the reading before the first packet; only the targets' texts are kept.
        const TargetStoreSnapshot store(file);
        if (a.mode == WakeMode::List) {
            output.Print(a.json ? TargetJson(store.Items()) : TargetColumns(store.Items()));
            return WakeExit::Ok;
        }
        targets = a.mode == WakeMode::Ticked ? StoreTargets{store.Items(), true} : NamedTargets(store, file, a, output);
    } catch (const Error& error) {
        output.Fail(TerminalText(error.what()));
        return WakeExit::StoreUnreadable;
    }
    const auto& items = targets.items;
    if (a.mode == WakeMode::Ticked &&
        std::none_of(items.begin(), items.end(), [](const WakeItem& item) { return item.checked; })) {
        output.Fail("no target is ticked in " + TerminalTextUtf8(file.string()));
        return WakeExit::Ok;
    }
    if (items.empty()) {
        return WakeExit::TargetFailed;
    }
    return Wake(items, {a.mode == WakeMode::Names, false}, targets.allFound, a, output);
}

} // namespace

WakeExit RunWake(const WakeArguments& a, const std::filesystem::path& executable) {
    WakeOutput output;
    switch (a.mode) {
    case WakeMode::Help: output.Print(WakeUsage()); return WakeExit::Ok;
    case WakeMode::Version:
        output.Print("norvane-wake v " + FileVersionText(executable, true) + "\n");
        return WakeExit::Ok;
    case WakeMode::Mac: {
        const WakeItem target{a.mac, a.mac, a.to, true};
        return Wake({&target, 1}, {true, true}, true, a, output);
    }
    default: return WithStore(a, executable, output);
    }
}

} // namespace norvane::cli
