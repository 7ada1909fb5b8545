/*
 * Parses the fuzz input as an INI file, writes it out and parses that text again: both parses must
 * hold the same items, and the second must write the same text. A fuzzed name and value are then
 * written into the first file and read back from its new text. A broken check aborts the process,
 * which the fuzzer records as a crash.
 */
#include "store/IniFile.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void Require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// Same sections, in order, with the same entries.
void RequireSameItems(const norvane::IniFile& a, const norvane::IniFile& b) {
    Require(a.Sections().size() == b.Sections().size());
    for (std::size_t s = 0; s < a.Sections().size(); ++s) {
        const norvane::IniSection& left = a.Sections()[s];
        const norvane::IniSection& right = b.Sections()[s];
        Require(left.name == right.name);
        Require(left.entries.size() == right.entries.size());
        for (std::size_t e = 0; e < left.entries.size(); ++e) {
            Require(left.entries[e].held == right.entries[e].held);
            Require(left.entries[e].key == right.entries[e].key);
            Require(left.entries[e].value == right.entries[e].value);
        }
    }
}

// A write of a fuzzed name and value, as the target store writes its items, must read back.
void WriteAndReadBack(norvane::IniFile& ini, std::string_view data) {
    // The first third of the input is the name and the rest the value: 10 bytes give a name of 3
    // and a value of 7. Under 3 bytes the name is empty.
    const std::string_view name = data.substr(0, data.size() / 3);
    const std::string_view value = data.substr(name.size());
    std::string nameStorage;
    std::string valueStorage;
    const std::string_view storedName = norvane::IniSingleLine(name, nameStorage);
    const std::string_view storedValue = norvane::TrimIniText(norvane::IniSingleLine(value, valueStorage));
    ini.WriteString(name, "mac", value);
    ini.WriteInteger(name, "checked", static_cast<std::int32_t>(data.size()) - 1000);

    // The sections of the input are still in the text, so the new keys must read back among
    // whatever was there before.
    const norvane::IniFile again = norvane::IniFile::Parse(ini.Text());
    // A name with blanks at either end reads back trimmed: the one lossy case of the format.
    if (norvane::TrimIniText(storedName) == storedName) {
        Require(again.ReadString(name, "mac", "<none>") == storedValue);
        Require(again.ReadInteger(name, "checked", 7) == static_cast<std::int32_t>(data.size()) - 1000);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    norvane::IniFile first = norvane::IniFile::Parse(std::string(input));
    const std::string written = first.Text();
    const norvane::IniFile second = norvane::IniFile::Parse(written);
    RequireSameItems(first, second);
    // One write must reach a stable form: equal items alone would not show text that still changes
    // when written again.
    Require(second.Text() == written);
    for (const norvane::IniSection& section : first.Sections()) {
        (void)first.ReadBool(section.name, "checked", true);
    }
    // Runs last because it changes first, which the comparisons above need as parsed.
    WriteAndReadBack(first, input);
    return 0;
}
