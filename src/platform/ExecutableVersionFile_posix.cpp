#include "platform/ExecutableVersion.h"

#include "platform/WholeFile.h"

namespace norvane {
namespace {

constexpr std::uint64_t kLargestFileRead = 512u * 1024 * 1024;
// An ELF program's notes lie in its first page; the program reads its own version at every start.
constexpr std::size_t kHeadRead = 64u * 1024;

} // namespace

std::optional<ProductVersion> ReadProductVersion(const std::filesystem::path& path) {
    const WholeFile head = ReadFileHead(path, Readable::RegularFile, kHeadRead);
    if (!head) {
        return std::nullopt;
    }
    if (auto version = ReadProductVersion(AsBytes(head.bytes)); version || head.bytes.size() < kHeadRead) {
        return version;
    }
    // A PE image keeps its version resource near its end: only there is the whole file read.
    const WholeFile file = ReadWholeFile(path, Readable::RegularFile, kLargestFileRead);
    if (!file) {
        return std::nullopt;
    }
    return ReadProductVersion(AsBytes(file.bytes));
}

} // namespace norvane
