#include "platform/HeldFile.h"

#include "platform/HeldFileCalls.h"
#include "platform/WholeFile.h"

#include <system_error>
#include <utility>

namespace norvane {

namespace fs = std::filesystem;
namespace calls = held_file_calls;

HeldFile::Result HeldFile::Open(const fs::path& path, std::uint64_t maxBytes) {
    std::error_code error;
    const fs::path absolute = fs::absolute(path, error);
    // The folders as they are on disk, so that the ones checked, and the path handed on, are the
    // ones the file was opened through.
    const fs::path folder = error ? fs::path() : fs::canonical(absolute.parent_path(), error);
    if (error) {
        return {std::nullopt, Refusal::Missing, path};
    }
    const fs::path file = folder / path.filename();
    if (const auto untrusted = calls::UntrustedFolder(folder)) {
        return {std::nullopt, Refusal::WritableByOthers, *untrusted};
    }
    calls::Opened opened = calls::OpenToHold(file);
    if (opened.refusal) {
        return {std::nullopt, *opened.refusal, file};
    }
    const Identity& before = opened.identity;
    if (before.size > maxBytes) {
        return {std::nullopt, Refusal::TooLarge, file};
    }
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(before.size));
    bool tooLarge = false;
    if (!ReadToEnd(opened.file.Get(), maxBytes, bytes, tooLarge)) {
        return {std::nullopt, tooLarge ? Refusal::TooLarge : Refusal::Unreadable, file};
    }
    const auto after = calls::IdentityOf(opened.file.Get());
    if (!after || !(*after == before) || bytes.size() != after->size) {
        return {std::nullopt, Refusal::Unreadable, file};
    }
    return {HeldFile(opened.file.Release(), file, std::move(bytes), *after), Refusal::Missing, file};
}

HeldFile::HeldFile(Native fd, fs::path path, std::string bytes, Identity identity)
    : m_fd(fd), m_path(std::move(path)), m_bytes(std::move(bytes)), m_identity(identity) {}

HeldFile::~HeldFile() {
    if (m_fd != kNone) {
        calls::Close(m_fd);
    }
}

HeldFile::HeldFile(HeldFile&& other) noexcept
    : m_fd(std::exchange(other.m_fd, kNone)), m_path(std::move(other.m_path)), m_bytes(std::move(other.m_bytes)),
      m_identity(other.m_identity) {}

bool HeldFile::IsUnchanged() const {
    const auto held = calls::IdentityOf(m_fd);
    const auto named = held ? calls::IdentityAt(m_path) : std::nullopt;
    if (!held || !named || !(*held == m_identity) || !(*named == m_identity)) {
        return false;
    }
    std::string now;
    now.reserve(m_bytes.size());
    bool tooLarge = false;
    return calls::Rewind(m_fd) && ReadToEnd(m_fd, m_bytes.size(), now, tooLarge) && now == m_bytes;
}

} // namespace norvane
