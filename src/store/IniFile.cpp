/*
 * Turns INI text into sections and entries held as views, answers look-ups on them and renders
 * them back to text. Parse first hands the text to Keep, so the views point into strings owned by
 * m_texts, which gains another string for each text written later. A read finds the section, then
 * the key in it, and falls back to the caller's default. Writes change only memory until Save
 * renders the whole file again.
 */
#include "store/IniFile.h"

#include "common/CodePage.h"
#include "common/DataFile.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace norvane {
namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// The cast matters where char is signed: a Windows-1250 letter such as 0x8A would be -118 there
// and be trimmed as a blank.
[[nodiscard]] bool IsTrimmed(char c) {
    return static_cast<unsigned char>(c) <= 32;
}

// Searches from the back, so the later of two equal names is found. The name is flattened as
// SectionForWriting flattens it, so a section written as "a", LF, "b" and stored as "a b" is found
// again by either spelling. The pointer goes stale once a section is added or erased.
template <typename Sections>
[[nodiscard]] auto FindLast(Sections& sections, std::string_view name) -> decltype(&sections.front()) {
    std::string storage;
    name = IniSingleLine(name, storage);
    const auto found = std::find_if(sections.rbegin(), sections.rend(),
                                    [name](const IniSection& s) { return cp1250::EqualsNoCase(s.name, name); });
    return found == sections.rend() ? nullptr : &*found;
}

// Held lines are passed over, so writing the key "abc" beside a bare line "abc" adds a new entry
// and leaves that line alone.
template <typename Entries>
[[nodiscard]] auto FindLastKey(Entries& entries, std::string_view key) -> decltype(&entries.front()) {
    const auto found = std::find_if(entries.rbegin(), entries.rend(),
                                    [key](const IniEntry& e) { return !e.held && cp1250::EqualsNoCase(e.key, key); });
    return found == entries.rend() ? nullptr : &*found;
}

[[nodiscard]] std::optional<std::uint32_t> ParseDigits(std::string_view digits, int base) {
    std::uint64_t value = 0;
    if (digits.empty()) {
        return std::nullopt;
    }
    for (const char c : digits) {
        int digit = 0;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (base == 16 && c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else if (base == 16 && c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        } else {
            return std::nullopt;
        }
        value = value * static_cast<unsigned>(base) + static_cast<unsigned>(digit);
        // Checked after each digit, so the 64-bit value cannot overflow however long the text is.
        // 0x80000000 itself passes, being the magnitude of the smallest 32-bit number; the caller
        // refuses it without a minus sign.
        if (value > 0x80000000u) {
            return std::nullopt;
        }
    }
    return static_cast<std::uint32_t>(value);
}

} // namespace

std::string_view TrimIniText(std::string_view text) {
    while (!text.empty() && IsTrimmed(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsTrimmed(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// A line break or NUL inside a written text would split the line or end the file on the next
// reading, letting one item's text rewrite others.
std::string_view IniSingleLine(std::string_view text, std::string& storage) {
    constexpr auto breaksLine = [](char c) { return c == '\r' || c == '\n' || c == '\0'; };
    // In the usual case nothing is copied and the result views the caller's text; otherwise it
    // views `storage`, which must then outlive it. Each character is replaced singly, so a CR LF
    // pair becomes two blanks.
    if (std::none_of(text.begin(), text.end(), breaksLine)) {
        return text;
    }
    storage.assign(text);
    std::replace_if(storage.begin(), storage.end(), breaksLine, ' ');
    return storage;
}

// The sign comes before the hexadecimal prefix: "-$10" gives -16, while "$-10" gives nothing. A
// sign or prefix with no digits after it gives nothing either.
std::optional<std::int32_t> ParseIniInteger(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    int base = 10;
    if (text.starts_with("0x") || text.starts_with("0X")) {
        base = 16;
        text.remove_prefix(2);
    } else if (text.starts_with('$')) {
        base = 16;
        text.remove_prefix(1);
    }
    const std::optional<std::uint32_t> magnitude = ParseDigits(text, base);
    if (!magnitude || (!negative && *magnitude > 0x7FFFFFFFu)) {
        return std::nullopt;
    }
    // Negated in 64 bits, because 2147483648 fits 32 signed bits only once it has become
    // -2147483648.
    const auto value = static_cast<std::int64_t>(*magnitude);
    return static_cast<std::int32_t>(negative ? -value : value);
}

const IniEntry* IniSection::Find(std::string_view key) const {
    return FindLastKey(entries, key);
}

IniEntry* IniSection::Find(std::string_view key) {
    return FindLastKey(entries, key);
}

IniFile IniFile::Parse(std::string whole) {
    IniFile ini;
    std::string_view text = ini.Keep(std::move(whole));
    // Notepad's UTF-8 byte-order mark is no part of the first line; writing leaves it out.
    if (text.starts_with(kUtf8ByteOrderMark)) {
        text.remove_prefix(kUtf8ByteOrderMark.size());
    }
    text = text.substr(0, text.find('\0'));
    // The next CR and LF at or after `pos`, each searched again only once passed.
    std::size_t nextCr = std::min(text.find('\r'), text.size());
    // A break that is not found counts as the end of the text, which also closes a last line
    // without one. It then never falls behind `pos`, so a file with LF alone is searched for CR
    // once, not once per line.
    std::size_t nextLf = std::min(text.find('\n'), text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (nextCr < pos) {
            nextCr = std::min(text.find('\r', pos), text.size());
        }
        if (nextLf < pos) {
            nextLf = std::min(text.find('\n', pos), text.size());
        }
        const std::size_t end = std::min(nextCr, nextLf);
        const std::string_view line = TrimIniText(text.substr(pos, end - pos));
        // CR LF is passed as one break, a lone CR or LF as one too. In "a", CR, LF, "b" the first
        // line ends at 1 and the next starts at 3.
        pos = end + ((end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n') ? 2 : 1);

        // Blank lines and comments are not stored, so loading and saving a file drops them.
        if (line.empty() || line.front() == ';') {
            continue;
        }
        // Tested before the "=" below, so "[x=1]" is a header. A repeated name opens a second
        // section; the two are not merged.
        if (line.front() == '[' && line.back() == ']' && line.size() >= 2) {
            ini.m_sections.push_back({TrimIniText(line.substr(1, line.size() - 2)), {}});
            continue;
        }
        // A line ahead of the first header belongs to no section and is dropped.
        if (ini.m_sections.empty()) {
            continue;
        }
        auto& entries = ini.m_sections.back().entries;
        if (entries.empty()) {
            entries.reserve(4);
        }
        // Only the first "=" splits the line: "a = b=c" gives the key "a" and the value "b=c".
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            entries.push_back({line, {}, true});
        } else {
            entries.push_back({TrimIniText(line.substr(0, equals)), TrimIniText(line.substr(equals + 1)), false});
        }
    }
    return ini;
}

IniFile IniFile::Load(const std::filesystem::path& file, DataFileKind kind) {
    return Parse(ReadDataFile(file, kind));
}

std::string IniFile::Text() const {
    std::size_t size = 0;
    for (const IniSection& section : m_sections) {
        // Six is "[", "]", CR LF and the CR LF of the empty line; the three below is "=" and CR
        // LF. Section "A" with "k=1" takes 7 + 5 = 12 bytes. A held line needs one byte less,
        // which the final resize cuts off.
        size += section.name.size() + 6;
        for (const IniEntry& entry : section.entries) {
            size += entry.key.size() + entry.value.size() + 3;
        }
    }
    std::string text(size, '\0');
    char* out = text.data();
    // Copies without a bounds check, so whatever is put here must be counted in the sizes above.
    const auto put = [&out](std::string_view part) { out = std::copy(part.begin(), part.end(), out); };
    for (const IniSection& section : m_sections) {
        put("[");
        put(section.name);
        put("]\r\n");
        for (const IniEntry& entry : section.entries) {
            put(entry.key);
            if (!entry.held) {
                put("=");
                put(entry.value);
            }
            put(kLineEnd);
        }
        put(kLineEnd);
    }
    text.resize(static_cast<std::size_t>(out - text.data()));
    return text;
}

void IniFile::Save(const std::filesystem::path& file) const {
    WriteDataFile(file, Text());
}

const IniSection* IniFile::FindSection(std::string_view name) const {
    return FindLast(m_sections, name);
}

// A key that is present with an empty value gives the empty text, not the default. Only the last
// section of that name is searched; a key found just in an earlier one counts as missing.
std::string IniFile::ReadString(std::string_view section, std::string_view key, std::string_view defaultValue) const {
    const IniSection* found = FindSection(section);
    const IniEntry* entry = found != nullptr ? found->Find(key) : nullptr;
    return std::string(entry != nullptr ? std::string_view(entry->value) : defaultValue);
}

std::int32_t IniFile::ReadInteger(std::string_view section, std::string_view key, std::int32_t defaultValue) const {
    const IniSection* found = FindSection(section);
    const IniEntry* entry = found != nullptr ? found->Find(key) : nullptr;
    if (entry == nullptr) {
        return defaultValue;
    }
    return ParseIniInteger(entry->value).value_or(defaultValue);
}

bool IniFile::ReadBool(std::string_view section, std::string_view key, bool defaultValue) const {
    const IniSection* found = FindSection(section);
    return ReadIniBool(found != nullptr ? found->Find(key) : nullptr, defaultValue);
}

bool ReadIniBool(const IniEntry* entry, bool defaultValue) {
    if (entry == nullptr) {
        return defaultValue;
    }
    const std::optional<std::int32_t> number = ParseIniInteger(entry->value);
    // A word such as "true" is no number, so it gives the default even when that is false.
    return number ? *number != 0 : defaultValue;
}

void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    std::string keyStorage;
    std::string valueStorage;
    key = IniSingleLine(key, keyStorage);
    value = IniSingleLine(value, valueStorage);
    IniSection& target = SectionForWriting(section);
    if (IniEntry* entry = target.Find(key)) {
        // The entry keeps its place and the spelling of its key. The value must be kept because it
        // may view `valueStorage` or the caller's memory; the text it replaces stays in m_texts.
        entry->value = Keep(value);
    } else {
        target.entries.push_back({Keep(key), Keep(value), false});
    }
}

void IniFile::WriteInteger(std::string_view section, std::string_view key, std::int32_t value) {
    char digits[16];
    // The longest result, "-2147483648", has 11 characters, so the buffer always suffices. No NUL
    // is written, hence the length taken from the end pointer.
    const auto result = std::to_chars(std::begin(digits), std::end(digits), value);
    WriteString(section, key, std::string_view(digits, static_cast<std::size_t>(result.ptr - digits)));
}

void IniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
    WriteString(section, key, value ? "1" : "0");
}

void IniFile::EraseSection(std::string_view name) {
    if (const IniSection* found = FindSection(name)) {
        // Only the last section of that name goes; an earlier one, if present, answers look-ups
        // from then on.
        m_sections.erase(m_sections.begin() + (found - m_sections.data()));
    }
}

IniSection& IniFile::SectionForWriting(std::string_view name) {
    if (IniSection* found = FindLast(m_sections, name)) {
        return *found;
    }
    std::string storage;
    // `storage` ends with this call, so the name is kept before the section views it. The returned
    // reference holds until a section is next added or erased.
    m_sections.push_back({Keep(IniSingleLine(name, storage)), {}});
    return m_sections.back();
}

std::string_view IniFile::Keep(std::string_view text) {
    return m_texts.emplace_back(text);
}

std::string_view IniFile::Keep(std::string&& text) {
    // Moving a short string can change where its characters lie, so views must be taken from the
    // result, not from `text` beforehand.
    return m_texts.emplace_back(std::move(text));
}

} // namespace norvane
