#pragma once

#include "store/IniFile.h"

#include <cstddef>
#include <string_view>
#include <unordered_map>

namespace norvane {

// Look-ups of sections by name in constant time, with the later of two equal names winning, for
// callers that look up every section of one reading. Valid while the IniFile stays unchanged.
class IniSectionIndex final {
public:
    explicit IniSectionIndex(const IniFile& ini);

    [[nodiscard]] const IniSection* Find(std::string_view name) const;

private:
    struct NoCaseHash {
        [[nodiscard]] std::size_t operator()(std::string_view text) const;
    };
    struct NoCaseEqual {
        [[nodiscard]] bool operator()(std::string_view a, std::string_view b) const;
    };

    const IniFile* m_ini;
    std::unordered_map<std::string_view, std::size_t, NoCaseHash, NoCaseEqual> m_last;
};

} // namespace norvane
