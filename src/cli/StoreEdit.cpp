/*
 * Carries out the command line's changes to the item store: adding an item, removing one, and
 * setting or clearing ticks. EditStore picks the path by mode and turns an Error thrown on the way
 * into a message and an exit code. Both paths settle their own refusals before the first write:
 * Add checks its fields and finds the MAC, Change looks up the names. Typed text is UTF-8 and is
 * converted to Windows-1250 before it meets the store.
 */
#include "cli/StoreEdit.h"

#include "cli/HostMac.h"
#include "cli/TerminalText.h"
#include "common/CodePage.h"
#include "common/Error.h"
#include "platform/NativeText.h"
#include "store/TargetStore.h"
#include "wol/NewItem.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace norvane::cli {
namespace {

// Why a typed text cannot go into an item field, as the window's fields would refuse it; empty
// when it can.
std::string FieldTextFault(std::string_view utf8) {
    // The cast matters where char is signed: the byte 0xC3 that begins a UTF-8 letter would be -61
    // and count as a control character.
    if (std::any_of(utf8.begin(), utf8.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; })) {
        return "holds a control character, which the store cannot keep";
    }
    if (!cp1250::CanEncodeUtf8(utf8)) {
        return "holds a character that Windows-1250 cannot hold";
    }
    return {};
}

struct Field {
    const char* option;
    const char* name; // as the window labels it
    const std::string& typed;
};

// What the window would refuse in these fields, in its order; nothing when it would take them.
std::optional<std::string> FieldRefusal(const WakeArguments& a, const std::string& typedMac) {
    const Field fields[] = {{"--to", "broadcast IP", a.to}, {"--add", "item name", a.item}, {"--mac", "MAC", typedMac}};
    for (const Field& field : fields) {
        if (const std::string fault = FieldTextFault(field.typed); !fault.empty()) {
            return std::string(field.option) + " \"" + TerminalTextUtf8(field.typed) + "\": the " + field.name + " " +
                   fault;
        }
    }
    // Reached only once each text is known to fit Windows-1250, so the conversions here lose
    // nothing.
    switch (CheckNewItem(cp1250::FromUtf8(a.item), cp1250::FromUtf8(typedMac), cp1250::FromUtf8(a.to))) {
    case NewItemFault::Broadcast:
        return "--to \"" + TerminalTextUtf8(a.to) + "\": the broadcast IP is not a correct IPv4 address";
    case NewItemFault::Name: return std::string("--add: the item name is empty");
    case NewItemFault::Mac: return std::string("--mac: the MAC is empty");
    case NewItemFault::None: break;
    }
    return std::nullopt;
}

WakeExit Add(const WakeArguments& a, const TargetStore& store, WakeOutput& output) {
    // The fields are checked before the network is asked; a MAC from the table is never refused.
    if (const auto refusal = FieldRefusal(a, a.host.empty() ? a.mac : std::string("-"))) {
        output.Fail(*refusal);
        return WakeExit::ItemFailed;
    }
    std::string typedMac = a.mac;
    if (!a.host.empty()) {
        HostMac found = FindHostMac(a.host, true);
        if (found.mac.empty()) {
            output.Fail(found.error + "; nothing was changed");
            return WakeExit::ItemFailed;
        }
        typedMac = std::move(found.mac);
    }
    const std::string name = cp1250::FromUtf8(a.item);
    const std::string mac = cp1250::FromUtf8(typedMac);
    const std::string broadcast = cp1250::FromUtf8(a.to);
    store.AddOrOverwrite(name, mac, broadcast);
    output.Print(TerminalText(name) + ": stored, ticked, with MAC " + TerminalText(mac) + " and broadcast " +
                 TerminalText(broadcast) + "\n");
    return WakeExit::Ok;
}

// Each typed name as the store spells it, as the window's list would give it; nothing when any
// is not in the store (each such name said on the output).
std::optional<std::vector<std::string>> StoredNames(const std::vector<std::string>& typed, const TargetStore& store,
                                                    WakeOutput& output) {
    // One read serves every name. The loop below goes on after a miss, so the user sees all
    // missing names in one run.
    const std::vector<ItemTick> items = store.LoadAll();
    std::vector<std::string> names;
    bool allFound = true;
    for (const std::string& name : typed) {
        // A name the code page cannot hold becomes empty, and an empty name matches nothing, so it
        // is reported as missing instead of being looked up in altered form.
        const std::string wanted = cp1250::CanEncodeUtf8(name) ? cp1250::FromUtf8(name) : std::string();
        const auto found = std::find_if(items.begin(), items.end(), [&](const ItemTick& item) {
            return !wanted.empty() && cp1250::EqualsNoCase(item.name, wanted);
        });
        if (found == items.end()) {
            output.Fail(TerminalTextUtf8(name) + ": not in the store " + TerminalTextUtf8(PathUtf8(store.File())) +
                        "; nothing was changed");
            allFound = false;
            continue;
        }
        names.push_back(found->name);
    }
    if (!allFound) {
        return std::nullopt;
    }
    return names;
}

// Names are resolved before the loop, so one missing name leaves the store untouched. Remove takes
// the single a.item, the other modes a.names; a mode that is neither Remove nor Tick unticks.
WakeExit Change(const WakeArguments& a, const TargetStore& store, WakeOutput& output) {
    const std::vector<std::string> typed = a.mode == WakeMode::Remove ? std::vector<std::string>{a.item} : a.names;
    const auto names = StoredNames(typed, store, output);
    if (!names) {
        return WakeExit::ItemFailed;
    }
    for (const std::string& name : *names) {
        if (a.mode == WakeMode::Remove) {
            store.Delete(name);
            output.Print(TerminalText(name) + ": removed\n");
        } else {
            store.SetTick(name, a.mode == WakeMode::Tick);
            output.Print(TerminalText(name) + (a.mode == WakeMode::Tick ? ": ticked\n" : ": unticked\n"));
        }
    }
    return WakeExit::Ok;
}

} // namespace

WakeExit EditStore(const WakeArguments& a, const std::filesystem::path& file, WakeOutput& output) {
    const TargetStore store(file);
    try {
        return a.mode == WakeMode::Add ? Add(a, store, output) : Change(a, store, output);
    } catch (const Error& error) {
        // The message goes through TerminalText, like names from the store, not through
        // TerminalTextUtf8, which takes UTF-8.
        output.Fail(TerminalText(error.what()));
        return WakeExit::StoreUnreadable;
    }
}

} // namespace norvane::cli
