#pragma once

#include "common/DataFile.h"

#include <cstdint>
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace norvane {

// One line of a section: a key with its value, or a line without "=" held as it was (trimmed).
// The texts point into the IniFile that holds them.
struct IniEntry {
    std::string_view key; // the whole line when it is held
    std::string_view value;
    bool held = false;
};

struct IniSection {
    std::string_view name;
    std::vector<IniEntry> entries;

    // The later of two equal keys wins; held lines answer to no key.
    [[nodiscard]] const IniEntry* Find(std::string_view key) const;
    [[nodiscard]] IniEntry* Find(std::string_view key);
};

// The INI text of the data files, 8-bit and kept byte for byte. Names and keys are compared
// without regard to Windows-1250 letter case; of two equal names the later one answers.
class IniFile final {
public:
    IniFile() = default;
    IniFile(const IniFile&) = delete;
    IniFile& operator=(const IniFile&) = delete;
    IniFile(IniFile&&) = default;
    IniFile& operator=(IniFile&&) = default;

    [[nodiscard]] static IniFile Parse(std::string text);
    // A file that does not exist is empty; a file that cannot be read, or is no regular file
    // within its kind's size, raises norvane::Error.
    [[nodiscard]] static IniFile Load(const std::filesystem::path& file, DataFileKind kind);

    // Each section's header, its lines and one empty line, every line ended by CR LF.
    [[nodiscard]] std::string Text() const;
    void Save(const std::filesystem::path& file) const;

    [[nodiscard]] const std::vector<IniSection>& Sections() const { return m_sections; }
    [[nodiscard]] const IniSection* FindSection(std::string_view name) const;

    [[nodiscard]] std::string ReadString(std::string_view section, std::string_view key,
                                         std::string_view defaultValue = {}) const;
    [[nodiscard]] std::int32_t ReadInteger(std::string_view section, std::string_view key,
                                           std::int32_t defaultValue) const;
    [[nodiscard]] bool ReadBool(std::string_view section, std::string_view key, bool defaultValue) const;

    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    void WriteInteger(std::string_view section, std::string_view key, std::int32_t value);
    void WriteBool(std::string_view section, std::string_view key, bool value);

    // Removes the section that a look-up by that name finds, if any.
    void EraseSection(std::string_view name);

private:
    [[nodiscard]] IniSection& SectionForWriting(std::string_view name);
    // A lasting copy of a text; a deque never moves what it holds.
    [[nodiscard]] std::string_view Keep(std::string_view text);
    [[nodiscard]] std::string_view Keep(std::string&& text);

    std::deque<std::string> m_texts;
    std::vector<IniSection> m_sections;
};

// Removes characters with codes 0 to 32 from both ends.
[[nodiscard]] std::string_view TrimIniText(std::string_view text);

// The text with CR, LF and NUL turned into blanks, as names, keys and values are written and
// looked up; `storage` holds the result when it differs.
[[nodiscard]] std::string_view IniSingleLine(std::string_view text, std::string& storage);

// A 32-bit whole number in decimal or in hexadecimal after "0x", "0X" or "$", with an optional
// sign; nothing when the text is not such a number or the number does not fit.
[[nodiscard]] std::optional<std::int32_t> ParseIniInteger(std::string_view text);

// A boolean as the data files hold it: a number, zero false and any other true; a missing line
// (null) or a value that is no number gives `defaultValue`.
[[nodiscard]] bool ReadIniBool(const IniEntry* entry, bool defaultValue);

} // namespace norvane
