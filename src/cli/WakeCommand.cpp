/*
 * Carries out a parsed command line and turns the outcome into the exit status. RunWake answers
 * help and version, sends directly for a MAC, a host or a list file, and leaves the rest to
 * WithStore, which edits the store or reads it for listing and waking. The waking functions share
 * one pattern: open a WakeRounds, add the targets, run it, and pass the outcome to Finish. Open
 * comes before the first Add, and its failure ends the run through Finish as well.
 */
#include "cli/WakeCommand.h"

#include "cli/HostMac.h"
#include "cli/ItemListing.h"
#include "cli/MacList.h"
#include "cli/StoreEdit.h"
#include "cli/TerminalText.h"
#include "cli/WaitForHost.h"
#include "cli/WakeOutput.h"
#include "cli/WakeRounds.h"
#include "common/CodePage.h"
#include "common/DataFile.h"
#include "common/Error.h"
#include "common/VersionText.h"
#include "platform/NativeText.h"
#include "platform/SystemError.h"
#include "platform/WholeFile.h"
#include "store/DataFolder.h"
#include "store/TargetStore.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace norvane::cli {
namespace {

// What the sends amount to, then --wait when at least one packet went out.
WakeExit Finish(RoundsOutcome outcome, bool allFound, const WakeArguments& a, WakeOutput& output) {
    // Comes first, so a failed setup neither waits nor counts as a failed target.
    if (outcome == RoundsOutcome::SetupFailed) {
        return WakeExit::Usage;
    }
    const bool allWoken = allFound && outcome == RoundsOutcome::AllSent;
    // Waiting for a machine makes no sense when no packet went out. With only some sent it still
    // waits, and a timeout then returns NotUp in place of ItemFailed.
    if (a.wait && outcome != RoundsOutcome::NoneSent) {
        if (a.dryRun) {
            ReportWouldWait(*a.wait, a.timeoutSeconds, output);
        } else if (!WaitForHost(*a.wait, a.timeoutSeconds, output)) {
            return WakeExit::NotUp;
        }
    }
    return allWoken ? WakeExit::Ok : WakeExit::ItemFailed;
}

WakeExit WakeNames(const TargetStoreSnapshot& store, const std::filesystem::path& file, const WakeArguments& a,
                   WakeOutput& output) {
    // A missing name does not stop the others: with "nas tv" and no "tv" in the store, "nas" is
    // woken and the status is ItemFailed.
    bool allFound = true;
    std::vector<ItemAddresses> found; // the items' texts, kept until the run ends
    // Runs parallel to `found`: names[i] is what was typed for found[i]. The pointers lead into
    // a.names, which does not change during the run. A name typed twice gets two entries.
    std::vector<const std::string*> names;
    found.reserve(a.names.size());
    for (const std::string& typed : a.names) {
        // A name the code page cannot hold cannot be a stored name.
        const std::string name = cp1250::CanEncodeUtf8(typed) ? cp1250::FromUtf8(typed) : std::string();
        // The empty text covers both a name that cannot be encoded and an empty argument, which
        // the parser lets through as a name.
        if (name.empty() || !store.Contains(name)) {
            output.Fail(TerminalTextUtf8(typed) + ": not in the store " + TerminalTextUtf8(PathUtf8(file)));
            allFound = false;
            continue;
        }
        found.push_back(store.ReadOne(name));
        names.push_back(&typed);
    }
    // Leaves before anything is opened for sending, and so without --wait too.
    if (names.empty()) {
        return WakeExit::ItemFailed;
    }
    WakeRounds rounds(a, {true, false}, output);
    if (const auto failed = rounds.Open()) {
        return Finish(*failed, allFound, a, output);
    }
    // Starts only when `found` is complete, so its texts do not move once they are handed to
    // `rounds`.
    for (std::size_t i = 0; i < names.size(); ++i) {
        rounds.Add({*names[i], found[i].mac, found[i].broadcast, true});
    }
    return Finish(rounds.Run(), allFound, a, output);
}

WakeExit WakeTicked(const TargetStoreSnapshot& store, const std::filesystem::path& file, const WakeArguments& a,
                    WakeOutput& output) {
    WakeRounds rounds(a, {}, output);
    if (const auto failed = rounds.Open()) {
        return Finish(*failed, true, a, output);
    }
    bool anyTicked = false;
    // The items' texts stay in the store's reading: nothing is copied, however many there are.
    store.ForEachItem([&](const WakeItemView& item) {
        if (item.checked) {
            anyTicked = true;
            rounds.Add(item);
        }
    });
    // Reported, yet the status is Ok, since no target that was asked for has failed. Returning
    // here also skips --wait.
    if (!anyTicked) {
        output.Fail("no target is ticked in " + TerminalTextUtf8(PathUtf8(file)));
        return WakeExit::Ok;
    }
    return Finish(rounds.Run(), true, a, output);
}

WakeExit WakeMac(const WakeArguments& a, WakeOutput& output) {
    WakeRounds rounds(a, {true, true}, output);
    if (const auto failed = rounds.Open()) {
        return Finish(*failed, true, a, output);
    }
    // The MAC is given twice because there is no stored name to show for it.
    rounds.Add({a.mac, a.mac, a.to, true});
    return Finish(rounds.Run(), true, a, output);
}

// The MAC of --host, then as --mac would send it, the host's name in the reports.
WakeExit WakeHost(const WakeArguments& a, WakeOutput& output) {
    WakeRounds rounds(a, {true, true}, output);
    if (const auto failed = rounds.Open()) {
        return Finish(*failed, true, a, output);
    }
    // A dry run passes false, as it must send nothing and the lookup may otherwise ask the network
    // with a datagram.
    const HostMac found = FindHostMac(a.host, !a.dryRun);
    if (found.mac.empty()) {
        output.Fail(found.error);
        return WakeExit::ItemFailed;
    }
    rounds.Add({a.host, found.mac, a.to, true});
    return Finish(rounds.Run(), true, a, output);
}

// The list's bytes, or nothing when they cannot be read (said on the output).
std::optional<std::string> ReadMacList(const std::string& typed, WakeOutput& output) {
    const std::string shown = typed == "-" ? "standard input" : TerminalTextUtf8(typed);
    std::string bytes;
    if (typed == "-") {
        char chunk[65536];
        std::size_t got = 0;
        // fread returns 0 at the end of the input and on an error alike, so only the ferror below
        // tells them apart. After an error the bytes read so far are dropped; empty input is a
        // valid, empty list.
        while ((got = std::fread(chunk, 1, sizeof chunk, stdin)) > 0) {
            bytes.append(chunk, got);
        }
        if (std::ferror(stdin) != 0) {
            output.Fail("cannot read " + shown);
            return std::nullopt;
        }
        return bytes;
    }
    // The size limit is the constant of the store, and the message below spells it out as 64 MiB,
    // so the two have to change together.
    WholeFile read = ReadWholeFile(PathFromUtf8(typed), Readable::Anything, kLargestTargetStoreBytes);
    switch (read.fault) {
    case ReadFault::None: return std::move(read.bytes);
    case ReadFault::TooLarge: output.Fail("cannot read " + shown + ": larger than 64 MiB"); break;
    case ReadFault::NotRegular: output.Fail("cannot read " + shown + ": it is a folder"); break;
    default: output.Fail("cannot read " + shown + ": " + TerminalTextUtf8(SystemErrorText(read.error)));
    }
    return std::nullopt;
}

// Every good line is woken; each bad one is named by its line number.
WakeExit WakeFile(const WakeArguments& a, WakeOutput& output) {
    // The whole list is read before anything is opened, so an unreadable one ends the run with
    // nothing sent.
    const std::optional<std::string> list = ReadMacList(a.file, output);
    if (!list) {
        return WakeExit::StoreUnreadable;
    }
    const std::string shown = a.file == "-" ? "standard input" : TerminalTextUtf8(a.file);
    WakeRounds rounds(a, {}, output);
    if (const auto failed = rounds.Open()) {
        return Finish(*failed, true, a, output);
    }
    // Together the two flags give the status: no good line and no bad one is Ok with a message,
    // bad lines alone are ItemFailed, and a mix wakes the good ones and then reports ItemFailed
    // through Finish.
    bool allGood = true;
    bool any = false;
    ForEachMacListLine(*list, [&](const MacListLine& line) {
        const std::string where = shown + " line " + std::to_string(line.number) + ": ";
        // Extra columns are tested before the MAC, so a line gets one message, and one with a good
        // MAC but a third column is not woken.
        if (line.extraColumns) {
            output.Fail(where + "more than a MAC and its destination");
            allGood = false;
        } else if (!MacTextToBytes(line.mac)) {
            output.Fail(where + rounds.UnusableMac(line.mac));
            allGood = false;
        } else {
            any = true;
            rounds.Add({line.mac, line.mac, line.destination, true});
        }
    });
    if (!any) {
        if (allGood) {
            output.Fail("no MAC in " + shown);
            return WakeExit::Ok;
        }
        return WakeExit::ItemFailed;
    }
    return Finish(rounds.Run(), allGood, a, output);
}

// The store of the Norvane beside this program: both decide where "Data" lives by the same rule.
std::filesystem::path DefaultStore(const std::filesystem::path& executable) {
    return TargetStorePath(ChooseDataHome(executable.parent_path()).folder);
}

WakeExit WithStore(const WakeArguments& a, const std::filesystem::path& executable, WakeOutput& output) {
    // The program's own path matters only for finding the default store; with --store an empty one
    // does no harm here.
    if (!a.store && executable.empty()) {
        output.Fail("cannot find the folder of norvane-wake, and with it the store; give --store PATH");
        return WakeExit::StoreUnreadable;
    }
    const std::filesystem::path file = a.store ? PathFromUtf8(*a.store) : DefaultStore(executable);
    // Edits go to EditStore with just the path, before the reading below, so a default store that
    // does not exist yet is not stopped here.
    if (a.mode == WakeMode::Add || a.mode == WakeMode::Remove || a.mode == WakeMode::Tick ||
        a.mode == WakeMode::Untick) {
        // Only the default store gets its folder made; for a path given with --store none is
        // created here.
        if (!a.store) {
            // As the window makes it at its start: a first edit may come before Norvane ever ran.
            CreateDataFolder(ChooseDataHome(executable.parent_path()));
        }
        return EditStore(a, file, output);
    }
    // An optional, because the constructor may throw and the snapshot has to outlive the try
    // block.
    std::optional<TargetStoreSnapshot> store;
    try {
        store.emplace(file);
    } catch (const Error& error) {
        output.Fail(TerminalText(error.what()));
        return WakeExit::StoreUnreadable;
    }
    // The default case is plain names: RunWake has taken the modes without a store, and the edits
    // have returned above.
    switch (a.mode) {
    case WakeMode::List:
        output.Print(a.json ? ItemJson(store->Items()) : ItemColumns(store->Items()));
        return WakeExit::Ok;
    case WakeMode::Ticked: return WakeTicked(*store, file, a, output);
    default: return WakeNames(*store, file, a, output);
    }
}

} // namespace

// The one WakeOutput made here is passed by reference through the whole run, so all reports go
// through the same object.
WakeExit RunWake(const WakeArguments& a, const std::filesystem::path& executable) {
    WakeOutput output;
    switch (a.mode) {
    case WakeMode::Help:
        // Without the program's path the default store cannot be worked out, so the help says so
        // in place of a path. It shows the default even when --store was typed.
        output.Print(WakeUsage(executable.empty() ? "unknown: give --store PATH"
                                                  : TerminalTextUtf8(PathUtf8(DefaultStore(executable)))));
        return WakeExit::Ok;
    case WakeMode::Version:
        output.Print("norvane-wake v " + FileVersionText(executable, true) + "\n");
        return WakeExit::Ok;
    case WakeMode::Mac: return WakeMac(a, output);
    case WakeMode::Host: return WakeHost(a, output);
    case WakeMode::File: return WakeFile(a, output);
    default: return WithStore(a, executable, output);
    }
}

} // namespace norvane::cli
