#pragma once

#include <string_view>

namespace norvane {

// The field an item is refused for; every caller that adds an item checks it by the same rules.
enum class NewItemFault { None, Broadcast, Name, Mac };

// The rules of "Add item", in its order: a broadcast text that IsIPv4Text takes, then a name and
// a MAC that are not empty (blanks count; nothing is trimmed).
[[nodiscard]] NewItemFault CheckNewItem(std::string_view name, std::string_view mac, std::string_view broadcast);

} // namespace norvane
