#include "common/DataFile.h"

#include "common/CodePage.h"
#include "common/Cp1250Literal.h"
#include "common/Error.h"
#include "common/PathText.h"
#include "platform/SystemError.h"
#include "platform/WholeFile.h"

#include <string>

namespace norvane {
namespace {

// `failed` is the Slovak infinitive that completes the sentence. The parts are joined as bytes, so
// `failed` and `reason` must already be Windows-1250.
[[nodiscard]] Error FileError(std::string_view failed, const std::filesystem::path& file, std::string_view reason) {
    // Appended, not constructed from the literal: clang 14 (the fuzz build) crashes on the latter.
    std::string text;
    text += "Súbor \""_cp;
    text += PathText(file);
    text += "\" sa nepodarilo "_cp;
    text += failed;
    text += ": ";
    text += reason;
    return Error(text);
}

[[nodiscard]] std::string SystemReason(int error) {
    return cp1250::FromUtf8(SystemErrorText(error));
}

// Whole MiB are shown as such, anything else in KiB rounded down: 67108864 gives "64 MiB", 65536
// gives "64 KiB".
[[nodiscard]] std::string SizeText(std::uint64_t bytes) {
    constexpr std::uint64_t kMiB = 1024 * 1024;
    return bytes % kMiB == 0 ? std::to_string(bytes / kMiB) + " MiB" : std::to_string(bytes / 1024) + " KiB";
}

[[nodiscard]] std::string ReadFaultReason(const WholeFile& read, std::uint64_t largest) {
    switch (read.fault) {
    case ReadFault::NotRegular:
        // A folder reads alike on every system, not as Windows' "Access denied".
        if (read.folder) {
            return std::string("je to priečinok"_cp);
        }
        return read.error != 0 ? SystemReason(read.error) : std::string("nie je to obyčajný súbor"_cp);
    case ReadFault::TooLarge: return std::string("súbor je väčší ako "_cp) + SizeText(largest);
    case ReadFault::None:
    case ReadFault::Missing:
    case ReadFault::Failed: break;
    }
    return SystemReason(read.error);
}

} // namespace

std::optional<std::string> ReadDataFileIfPresent(const std::filesystem::path& file, DataFileKind kind) {
    const std::uint64_t largest = LargestDataFile(kind);
    WholeFile read = ReadWholeFile(file, Readable::RegularFile, largest);
    // Tested before the general failure check, so that absence is an answer and not an Error.
    if (read.fault == ReadFault::Missing) {
        return std::nullopt;
    }
    if (!read) {
        throw FileError("prečítať"_cp, file, ReadFaultReason(read, largest));
    }
    // A member is not moved implicitly on return; without std::move the whole content would be
    // copied.
    return std::move(read.bytes);
}

std::string ReadDataFile(const std::filesystem::path& file, DataFileKind kind) {
    return ReadDataFileIfPresent(file, kind).value_or(std::string());
}

void WriteDataFile(const std::filesystem::path& file, std::string_view bytes, AtSymlink atSymlink) {
    if (const int error = WriteFileAtomically(file, bytes, atSymlink); error != 0) {
        throw FileError("zapísať"_cp, file, SystemReason(error));
    }
}

} // namespace norvane
