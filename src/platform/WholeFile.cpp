#include "platform/WholeFile.h"

#include "platform/SystemError.h"
#include "platform/WholeFileCalls.h"

#include <limits>

namespace norvane {

bool ReadToEnd(NativeFile file, std::uint64_t largest, std::string& bytes, bool& tooLarge) {
    char buffer[65536];
    for (;;) {
        const auto count = file_calls::ReadSome(file, buffer, sizeof buffer);
        if (!count) {
            return false;
        }
        if (*count == 0) {
            return true;
        }
        if (bytes.size() > largest || *count > largest - bytes.size()) {
            tooLarge = true;
            return false;
        }
        bytes.append(buffer, *count);
    }
}

WholeFile ReadWholeFile(const std::filesystem::path& file, Readable readable,
                        std::optional<std::uint64_t> largestBytes) {
    WholeFile read;
    std::uint64_t size = 0;
    const file_calls::OwnedFile opened = file_calls::OpenForReading(file, readable, read, size);
    if (!opened.IsOpen()) {
        return read;
    }
    const std::uint64_t largest = largestBytes.value_or(std::numeric_limits<std::uint64_t>::max());
    if (size > largest) {
        return WholeFile{{}, ReadFault::TooLarge, 0};
    }
    read.bytes.reserve(static_cast<std::size_t>(size));
    bool tooLarge = false;
    if (!ReadToEnd(opened.Get(), largest, read.bytes, tooLarge)) {
        return WholeFile{{}, tooLarge ? ReadFault::TooLarge : ReadFault::Failed, tooLarge ? 0 : LastSystemError()};
    }
    return read;
}

WholeFile ReadFileHead(const std::filesystem::path& file, Readable readable, std::size_t count) {
    WholeFile read;
    std::uint64_t size = 0;
    const file_calls::OwnedFile opened = file_calls::OpenForReading(file, readable, read, size);
    if (!opened.IsOpen()) {
        return read;
    }
    read.bytes.resize(count);
    std::size_t filled = 0;
    while (filled < count) {
        const auto got = file_calls::ReadSome(opened.Get(), read.bytes.data() + filled, count - filled);
        if (!got) {
            return WholeFile{{}, ReadFault::Failed, LastSystemError()};
        }
        if (*got == 0) {
            break;
        }
        filled += *got;
    }
    read.bytes.resize(filled);
    return read;
}

} // namespace norvane
