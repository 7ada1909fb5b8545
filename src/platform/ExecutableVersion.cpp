/*
 * Extracts a product version from the raw bytes of an executable. ReadProductVersion chooses a
 * format by the leading magic bytes. The PE path goes from the headers through the section table
 * and the three-level resource tree to the fixed version block; the ELF path scans note sections,
 * then note segments. File offsets are computed in 64 bits and read through a ByteReader, and an
 * empty read ends the walk it belongs to. Helpers that dereference a read directly call Has on the
 * whole range first.
 */
#include "platform/ExecutableVersion.h"

#include "platform/ByteReader.h"
#include "platform/PeHeaders.h"

#include <algorithm>
#include <cstring>
#include <variant>
#include <vector>

namespace norvane {
namespace {

// ---- PE ------------------------------------------------------------------------------------

constexpr std::uint32_t kFixedFileInfoSignature = 0xFEEF04BD;
constexpr std::uint32_t kRtVersion = 16;
// Top bit of a resource entry's target: set, the other bits locate a further directory; clear,
// they locate a data entry. Both count from the resource root.
constexpr std::uint32_t kSubdirectoryFlag = 0x80000000;

struct Section {
    std::uint32_t virtualAddress;
    std::uint32_t virtualSize;
    std::uint32_t rawSize;
    std::uint32_t rawOffset;
};

// Maps a loaded address to its place in the file. With virtualAddress 0x1000, virtualSize 0x300,
// rawSize 0x200 and rawOffset 0x400, rva 0x1010 gives 0x410, while 0x1250 lies in the section's
// memory but past its stored bytes and gives nothing. The lower bound is tested first, so the
// subtraction cannot wrap.
std::optional<std::uint64_t> RvaToOffset(const std::vector<Section>& sections, std::uint32_t rva) {
    for (const auto& s : sections) {
        const std::uint64_t extent = std::max(s.virtualSize, s.rawSize);
        if (rva >= s.virtualAddress && rva - std::uint64_t{s.virtualAddress} < extent) {
            const std::uint64_t delta = rva - std::uint64_t{s.virtualAddress};
            if (delta >= s.rawSize) {
                return std::nullopt;
            }
            return std::uint64_t{s.rawOffset} + delta;
        }
    }
    return std::nullopt;
}

// The offset (relative to the resource root) of the entry with `id`, or of the first entry when id is empty.
std::optional<std::uint32_t> FindResourceEntry(const ByteReader& r, std::uint64_t root, std::uint32_t directory,
                                               std::optional<std::uint32_t> id) {
    // A directory starts with 16 bytes that end in the two entry counts; entries of 8 bytes
    // follow, named ones before numbered ones.
    const auto named = r.U16(root + directory + 12);
    const auto ids = r.U16(root + directory + 14);
    if (!named || !ids) {
        return std::nullopt;
    }
    const std::uint32_t count = *named + *ids;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint64_t entry = root + directory + 16 + 8ull * i;
        const auto name = r.U32(entry);
        const auto target = r.U32(entry + 4);
        if (!name || !target) {
            return std::nullopt;
        }
        // A named entry's first field locates a string, so an id is compared only from index
        // *named on: with 2 named entries, indexes 0 and 1 cannot match. Without an id the first
        // entry wins, whichever kind it is.
        if (!id || (i >= *named && *name == *id)) {
            return *target;
        }
    }
    return std::nullopt;
}

std::optional<ProductVersion> ReadFixedFileInfo(const ByteReader& r, std::uint64_t offset, std::uint32_t size) {
    if (!r.Has(offset, size)) {
        return std::nullopt;
    }
    // VS_VERSIONINFO: three words, the key "VS_VERSION_INFO", padding, then VS_FIXEDFILEINFO.
    for (std::uint64_t at = 4; at + 24 <= size; at += 4) {
        // Searching for the signature avoids working out the key's length and padding. The loop
        // bound keeps the 24 bytes used here inside the range checked above, so the dereferences
        // have a value: for size 92 the last position tried is 68.
        if (r.U32(offset + at) == kFixedFileInfoSignature) {
            return ProductVersion{*r.U32(offset + at + 16), *r.U32(offset + at + 20)};
        }
    }
    return std::nullopt;
}

std::optional<ProductVersion> ReadPeVersion(const ByteReader& r) {
    const auto headers = ReadPeHeaders(r);
    const auto* pe = std::get_if<PeHeaders>(&headers);
    const auto resourceEntry = pe != nullptr ? pe->DataDirectoryEntry(PeDirectory::Resource) : std::nullopt;
    // This also covers headers that could not be read, so pe is not null below.
    if (!resourceEntry) {
        return std::nullopt;
    }
    const auto resourceRva = r.U32(*resourceEntry);
    std::vector<Section> sections;
    const std::uint64_t table = pe->SectionTable();
    for (std::uint32_t i = 0; i < pe->sectionCount; ++i) {
        const std::uint64_t s = table + 40ull * i;
        const auto vsize = r.U32(s + 8), va = r.U32(s + 12), rawSize = r.U32(s + 16), rawOffset = r.U32(s + 20);
        if (!vsize || !va || !rawSize || !rawOffset) {
            return std::nullopt;
        }
        sections.push_back({*va, *vsize, *rawSize, *rawOffset});
    }
    if (!resourceRva || *resourceRva == 0) {
        return std::nullopt;
    }
    const auto root = RvaToOffset(sections, *resourceRva);
    if (!root) {
        return std::nullopt;
    }
    // Type RT_VERSION, then its first name, then its first language.
    std::optional<std::uint32_t> entry = FindResourceEntry(r, *root, 0, kRtVersion);
    // Two descents, name and then language, must each start from a subdirectory: 0x80000018 leads
    // to the directory at root + 0x18. What remains after them must be a data entry, hence the
    // opposite test after the loop.
    for (int level = 0; level < 2 && entry; ++level) {
        if (!(*entry & kSubdirectoryFlag)) {
            return std::nullopt;
        }
        entry = FindResourceEntry(r, *root, *entry & ~kSubdirectoryFlag, std::nullopt);
    }
    if (!entry || (*entry & kSubdirectoryFlag)) {
        return std::nullopt;
    }
    // Unlike the tree's own offsets, the data entry holds an RVA, so it has to go through the
    // section table again.
    const auto dataRva = r.U32(*root + *entry);
    const auto dataSize = r.U32(*root + *entry + 4);
    if (!dataRva || !dataSize) {
        return std::nullopt;
    }
    const auto data = RvaToOffset(sections, *dataRva);
    return data ? ReadFixedFileInfo(r, *data, *dataSize) : std::nullopt;
}

// ---- ELF -----------------------------------------------------------------------------------

constexpr std::uint32_t kShtNote = 7;
constexpr std::uint32_t kPtNote = 4;

std::optional<ProductVersion> FindVersionNote(const ByteReader& r, std::uint64_t offset, std::uint64_t size) {
    if (!r.Has(offset, size)) {
        return std::nullopt;
    }
    const std::uint64_t end = offset + size;
    // Counts the terminating zero, as a note's name size does: 8 for this owner.
    constexpr std::uint32_t ownerSize = sizeof kVersionNoteOwner;
    while (offset + 12 <= end) {
        const std::uint64_t nameSize = *r.U32(offset), descSize = *r.U32(offset + 4);
        const std::uint32_t type = *r.U32(offset + 8);
        const std::uint64_t name = offset + 12;
        // Name and descriptor are each padded to 4 bytes, so a size of 5 takes up 8. A version
        // note with an 8-byte name and 8-byte descriptor spans 12 + 8 + 8 = 28 bytes.
        const std::uint64_t desc = name + ((nameSize + 3) & ~3ull);
        const std::uint64_t next = desc + ((descSize + 3) & ~3ull);
        // Must come before the name and descriptor are read: it proves that both lie within the
        // range, and that the loop moves forward.
        if (next > end || next <= offset) {
            return std::nullopt;
        }
        if (type == kVersionNoteType && nameSize == ownerSize && descSize == 8 &&
            std::memcmp(r.Bytes().data() + name, kVersionNoteOwner, ownerSize) == 0) {
            return ProductVersion{*r.U32(desc), *r.U32(desc + 4)};
        }
        offset = next;
    }
    return std::nullopt;
}

std::optional<ProductVersion> ReadElfVersion(std::span<const std::uint8_t> data) {
    if (data.size() < 16 || (data[4] != 1 && data[4] != 2) || (data[5] != 1 && data[5] != 2)) {
        return std::nullopt;
    }
    const bool is64 = data[4] == 2;
    const ByteReader r(data, data[5] == 2 ? ByteReader::Order::BigEndian : ByteReader::Order::LittleEndian);
    // Reads a field whose width follows the file's class, 8 bytes or 4, widened to 64 bits either
    // way.
    const auto word = [&](std::uint64_t at) -> std::optional<std::uint64_t> {
        return is64 ? r.U64(at) : r.Read(at, 4);
    };
    const auto shoff = word(is64 ? 0x28 : 0x20);
    const auto shentsize = r.U16(is64 ? 0x3A : 0x2E);
    const auto shnum = r.U16(is64 ? 0x3C : 0x30);
    if (shoff && shentsize && shnum && *shoff != 0) {
        for (std::uint32_t i = 0; i < *shnum; ++i) {
            const std::uint64_t sh = *shoff + std::uint64_t{*shentsize} * i;
            const auto type = r.U32(sh + 4);
            const auto offset = word(sh + (is64 ? 0x18 : 0x10));
            const auto size = word(sh + (is64 ? 0x20 : 0x14));
            if (!type || !offset || !size) {
                // Leaves only the section scan. The program headers are still tried, which matters
                // when the caller passes just the start of a file and the section table lies
                // beyond it.
                break;
            }
            if (*type == kShtNote) {
                if (auto v = FindVersionNote(r, *offset, *size)) {
                    return v;
                }
            }
        }
    }
    const auto phoff = word(is64 ? 0x20 : 0x1C);
    const auto phentsize = r.U16(is64 ? 0x36 : 0x2A);
    const auto phnum = r.U16(is64 ? 0x38 : 0x2C);
    if (!phoff || !phentsize || !phnum || *phoff == 0) {
        return std::nullopt;
    }
    for (std::uint32_t i = 0; i < *phnum; ++i) {
        const std::uint64_t ph = *phoff + std::uint64_t{*phentsize} * i;
        const auto type = r.U32(ph);
        const auto offset = word(ph + (is64 ? 0x08 : 0x04));
        const auto size = word(ph + (is64 ? 0x20 : 0x10));
        if (!type || !offset || !size) {
            // No other table is left to try, so here an unreadable header ends the search.
            return std::nullopt;
        }
        if (*type == kPtNote) {
            if (auto v = FindVersionNote(r, *offset, *size)) {
                return v;
            }
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<ProductVersion> ReadProductVersion(std::span<const std::uint8_t> file) {
    if (file.size() >= 4 && file[0] == 0x7F && file[1] == 'E' && file[2] == 'L' && file[3] == 'F') {
        return ReadElfVersion(file);
    }
    if (file.size() >= 2 && file[0] == 'M' && file[1] == 'Z') {
        return ReadPeVersion(ByteReader(file));
    }
    return std::nullopt;
}

} // namespace norvane
