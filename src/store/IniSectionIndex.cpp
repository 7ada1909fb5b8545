/*
 * Maps section names to their positions in an IniFile, so that a look-up need not walk all
 * sections. It refers to that IniFile, which must outlive it, and has to be built anew after
 * sections are added or erased.
 */
#include "store/IniSectionIndex.h"

#include "common/CodePage.h"

#include <cstdint>

namespace norvane {

// Hashes the upper-case form, since names that compare equal must hash alike.
std::size_t IniSectionIndex::NoCaseHash::operator()(std::string_view text) const {
    // FNV-1a in 64 bits, also where size_t is narrower.
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : text) {
        hash = (hash ^ cp1250::ToUpper(static_cast<unsigned char>(c))) * 1099511628211ull;
    }
    return static_cast<std::size_t>(hash);
}

bool IniSectionIndex::NoCaseEqual::operator()(std::string_view a, std::string_view b) const {
    return cp1250::EqualsNoCase(a, b);
}

IniSectionIndex::IniSectionIndex(const IniFile& ini) : m_ini(&ini) {
    const auto& sections = ini.Sections();
    m_last.reserve(sections.size());
    for (std::size_t i = 0; i < sections.size(); ++i) {
        // A later section of the same name overwrites the position, matching
        // IniFile::FindSection().
        m_last.insert_or_assign(std::string_view(sections[i].name), i);
    }
}

const IniSection* IniSectionIndex::Find(std::string_view name) const {
    std::string storage;
    const auto found = m_last.find(IniSingleLine(name, storage));
    return found == m_last.end() ? nullptr : &m_ini->Sections()[found->second];
}

} // namespace norvane
