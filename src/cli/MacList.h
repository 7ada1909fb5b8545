#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

namespace norvane::cli {

// One line of a --file list that holds something.
struct MacListLine {
    std::size_t number = 0; // from 1
    std::string_view mac;
    std::string_view destination; // empty: none given
    bool extraColumns = false;    // more than two columns: the line is wrong
};

// Every line of the list but blank ones and those starting with "#"; columns are apart by blanks
// or tabs, and a line may end in CR LF.
void ForEachMacListLine(std::string_view text, const std::function<void(const MacListLine&)>& visit);

} // namespace norvane::cli
