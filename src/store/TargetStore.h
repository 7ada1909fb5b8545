#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace norvane {

// One stored machine, an item of the target store. Texts are Windows-1250, exactly as stored.
struct WakeItem {
    std::string name;
    std::string mac;
    std::string broadcast;
    bool checked = true;
};

// A WakeItem as a view into one reading of the store; valid while that reading lives.
struct WakeItemView {
    std::string_view name;
    std::string_view mac;
    std::string_view broadcast;
    bool checked = true;
};

// An item's name and tick, as the list shows it.
struct ItemTick {
    std::string name;
    bool checked = true;
};

// An item's MAC and broadcast texts, as a wake sends to them.
struct ItemAddresses {
    std::string mac;
    std::string broadcast;
};

// "Data/items.vns" in the program folder.
[[nodiscard]] std::filesystem::path TargetStorePath(const std::filesystem::path& programFolder);

// The target store file. Every operation opens the file anew; the three that change the store
// write it back before they return. A file that cannot be read or written raises norvane::Error
// naming the file and the system's reason.
class TargetStore final {
public:
    explicit TargetStore(std::filesystem::path file);

    [[nodiscard]] std::vector<ItemTick> LoadAll() const;
    [[nodiscard]] ItemAddresses ReadOne(std::string_view name) const;
    void AddOrOverwrite(std::string_view name, std::string_view mac, std::string_view broadcast) const;
    void SetTick(std::string_view name, bool checked) const;
    void Delete(std::string_view name) const;

    [[nodiscard]] const std::filesystem::path& File() const { return m_file; }

private:
    std::filesystem::path m_file;
};

// One reading of the store, then any number of look-ups by name (the wake command's view).
class TargetStoreSnapshot final {
public:
    explicit TargetStoreSnapshot(const std::filesystem::path& file);
    ~TargetStoreSnapshot();
    TargetStoreSnapshot(TargetStoreSnapshot&&) noexcept;
    TargetStoreSnapshot& operator=(TargetStoreSnapshot&&) noexcept;

    [[nodiscard]] ItemAddresses ReadOne(std::string_view name) const;
    // Whether a section answers to the name, compared as ReadOne compares it.
    [[nodiscard]] bool Contains(std::string_view name) const;
    // Every section in file order, duplicates included, each as its look-up by name would see it.
    [[nodiscard]] std::vector<WakeItem> Items() const;
    // The same items without copying a text, for a caller that goes through thousands.
    void ForEachItem(const std::function<void(const WakeItemView&)>& visit) const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace norvane
