/*
 * Stores each item as an INI section titled with the item's name, with the keys "checked", "mac"
 * and "broadcast". TargetStore loads the file for each operation, while TargetStoreSnapshot loads
 * it once and answers look-ups through an index. Reads on both sides go through the same small
 * helpers, which accept a null section, so an unknown name gives empty texts and not an error.
 */
#include "store/TargetStore.h"

#include "store/IniFile.h"
#include "store/IniSectionIndex.h"

namespace norvane {
namespace {

[[nodiscard]] IniFile Load(const std::filesystem::path& file) {
    return IniFile::Load(file, DataFileKind::TargetStore);
}

constexpr std::string_view kChecked = "checked";
constexpr std::string_view kMac = "mac";
constexpr std::string_view kBroadcast = "broadcast";

[[nodiscard]] bool ReadChecked(const IniSection* section) {
    // A missing section and a missing key both arrive as a null entry, which leaves the default:
    // ticked.
    return ReadIniBool(section != nullptr ? section->Find(kChecked) : nullptr, true);
}

[[nodiscard]] std::string_view ReadValue(const IniSection* section, std::string_view key) {
    const IniEntry* entry = section != nullptr ? section->Find(key) : nullptr;
    // The view is bound to the loaded IniFile; ReadText makes the copy for results that outlive
    // it.
    return entry != nullptr ? entry->value : std::string_view();
}

[[nodiscard]] std::string ReadText(const IniSection* section, std::string_view key) {
    return std::string(ReadValue(section, key));
}

[[nodiscard]] ItemAddresses ReadAddresses(const IniSection* section) {
    return {ReadText(section, kMac), ReadText(section, kBroadcast)};
}

} // namespace

std::filesystem::path TargetStorePath(const std::filesystem::path& programFolder) {
    return programFolder / "Data" / "items.vns";
}

TargetStore::TargetStore(std::filesystem::path file) : m_file(std::move(file)) {}

std::vector<ItemTick> TargetStore::LoadAll() const {
    const IniFile ini = Load(m_file);
    const IniSectionIndex index(ini);
    std::vector<ItemTick> items;
    items.reserve(ini.Sections().size());
    for (const IniSection& section : ini.Sections()) {
        // Looked up by name instead of read from this section, so that duplicates agree: with
        // "NAS" stored first unticked and later ticked, both rows come out ticked.
        items.push_back({std::string(section.name), ReadChecked(index.Find(section.name))});
    }
    return items;
}

ItemAddresses TargetStore::ReadOne(std::string_view name) const {
    // The temporary IniFile lives to the end of this statement, by which time ReadAddresses has
    // copied both texts.
    return ReadAddresses(Load(m_file).FindSection(name));
}

void TargetStore::AddOrOverwrite(std::string_view name, std::string_view mac, std::string_view broadcast) const {
    IniFile ini = Load(m_file);
    // Overwriting an item that was unticked ticks it again.
    ini.WriteBool(name, kChecked, true);
    ini.WriteString(name, kMac, mac);
    ini.WriteString(name, kBroadcast, broadcast);
    ini.Save(m_file);
}

void TargetStore::SetTick(std::string_view name, bool checked) const {
    IniFile ini = Load(m_file);
    ini.WriteBool(name, kChecked, checked);
    ini.Save(m_file);
}

void TargetStore::Delete(std::string_view name) const {
    IniFile ini = Load(m_file);
    ini.EraseSection(name);
    ini.Save(m_file);
}

struct TargetStoreSnapshot::Impl {
    // Spelt out: clang 14 (the fuzz build) has no parenthesised aggregate initialisation.
    explicit Impl(IniFile loaded) : ini(std::move(loaded)) {}

    // Must stay declared before the index, which is built from it and keeps a pointer to it. Impl
    // sits on the heap, so moving a snapshot leaves that pointer valid.
    IniFile ini;
    IniSectionIndex index{ini};
};

TargetStoreSnapshot::TargetStoreSnapshot(const std::filesystem::path& file)
    : m_impl(std::make_unique<Impl>(Load(file))) {}

// These are defined here because unique_ptr needs the complete Impl to delete it. A moved-from
// snapshot has no Impl and may only be destroyed or assigned to.
TargetStoreSnapshot::~TargetStoreSnapshot() = default;
TargetStoreSnapshot::TargetStoreSnapshot(TargetStoreSnapshot&&) noexcept = default;
TargetStoreSnapshot& TargetStoreSnapshot::operator=(TargetStoreSnapshot&&) noexcept = default;

ItemAddresses TargetStoreSnapshot::ReadOne(std::string_view name) const {
    return ReadAddresses(m_impl->index.Find(name));
}

bool TargetStoreSnapshot::Contains(std::string_view name) const {
    return m_impl->index.Find(name) != nullptr;
}

std::vector<WakeItem> TargetStoreSnapshot::Items() const {
    std::vector<WakeItem> items;
    items.reserve(m_impl->ini.Sections().size());
    ForEachItem([&items](const WakeItemView& item) {
        items.push_back({std::string(item.name), std::string(item.mac), std::string(item.broadcast), item.checked});
    });
    return items;
}

void TargetStoreSnapshot::ForEachItem(const std::function<void(const WakeItemView&)>& visit) const {
    for (const IniSection& section : m_impl->ini.Sections()) {
        // The name comes from the section in hand, the values from the one that wins the look-up,
        // so duplicates keep their own spelling of the name but share addresses and tick.
        const IniSection* winner = m_impl->index.Find(section.name);
        visit({section.name, ReadValue(winner, kMac), ReadValue(winner, kBroadcast), ReadChecked(winner)});
    }
}

} // namespace norvane
