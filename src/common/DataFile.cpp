#include "common/DataFile.h"

#include "common/CodePage.h"
#include "common/Cp1250Literal.h"
#include "common/Error.h"
#include "common/PathText.h"
#include "platform/SystemError.h"
#include "platform/WholeFile.h"

namespace norvane {
namespace {

[[nodiscard]] Error FileError(std::string_view failed, const std::filesystem::path& file, int error) {
    // Appended, not constructed from the literal: clang 14 (the fuzz build) crashes on the latter.
    std::string text;
    text += "Súbor \""_cp;
    text += PathText(file);
    text += "\" sa nepodarilo "_cp;
    text += failed;
    text += ": ";
    text += cp1250::FromUtf8(SystemErrorText(error));
    return Error(text);
}

} // namespace

std::string ReadDataFile(const std::filesystem::path& file) {
    WholeFile read = ReadWholeFile(file);
    if (read.fault == ReadFault::Missing) {
        return {};
    }
    if (!read) {
        throw FileError("prečítať"_cp, file, read.error);
    }
    return std::move(read.bytes);
}

void WriteDataFile(const std::filesystem::path& file, std::string_view bytes, AtSymlink atSymlink) {
    if (const int error = WriteFileAtomically(file, bytes, atSymlink); error != 0) {
        throw FileError("zapísať"_cp, file, error);
    }
}

} // namespace norvane
