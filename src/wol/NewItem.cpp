#include "wol/NewItem.h"

#include "wol/Ipv4.h"

namespace norvane {

NewItemFault CheckNewItem(std::string_view name, std::string_view mac, std::string_view broadcast) {
    if (!IsIPv4Text(broadcast)) {
        return NewItemFault::Broadcast;
    }
    if (name.empty()) {
        return NewItemFault::Name;
    }
    if (mac.empty()) {
        return NewItemFault::Mac;
    }
    return NewItemFault::None;
}

} // namespace norvane
