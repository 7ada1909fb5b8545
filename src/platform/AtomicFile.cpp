#include "platform/AtomicFile.h"

#include "platform/AtomicFileCalls.h"

#include <random>
#include <string>
#include <system_error>

namespace norvane {
namespace {

namespace calls = atomic_file_calls;

[[nodiscard]] std::string RandomSuffix() {
    thread_local std::mt19937_64 generator{std::random_device{}()};
    constexpr std::string_view kDigits = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string suffix;
    for (int i = 0; i < 8; ++i) {
        suffix += kDigits[static_cast<std::size_t>(generator() % kDigits.size())];
    }
    return suffix;
}

[[nodiscard]] file_calls::OwnedFile CreateTemporaryFile(const std::filesystem::path& target, std::string_view infix,
                                                        std::filesystem::path& temporary) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = target;
        // Each letter as it is: the infixes and suffixes are ASCII.
        for (const char letter : std::string(infix) + RandomSuffix()) {
            temporary += static_cast<std::filesystem::path::value_type>(letter);
        }
        bool taken = false;
        file_calls::OwnedFile file = calls::CreateNew(temporary, taken);
        if (file.IsOpen() || !taken) {
            return file;
        }
    }
    return file_calls::OwnedFile();
}

} // namespace

AtomicFile::AtomicFile(std::filesystem::path target, std::string_view infix)
    : m_target(std::move(target)), m_fd(CreateTemporaryFile(m_target, infix, m_temporary)) {
    if (!m_fd.IsOpen()) {
        m_temporary.clear();
    }
}

AtomicFile::~AtomicFile() {
    if (!m_temporary.empty()) {
        calls::RemoveTemporary(m_fd, m_temporary);
    }
}

bool AtomicFile::Write(std::string_view bytes) {
    while (!bytes.empty()) {
        const auto written = calls::WriteSome(m_fd.Get(), bytes.data(), bytes.size());
        if (!written) {
            return false;
        }
        bytes.remove_prefix(*written);
    }
    return true;
}

bool AtomicFile::Commit() {
    if (!m_fd.IsOpen() || !calls::FlushToDisk(m_fd.Get()) || !m_fd.Close()) {
        return false;
    }
    // The folder is not synced: after a crash the name holds the old or the new content, both whole.
    if (!calls::MoveOver(m_temporary, m_target)) {
        return false;
    }
    m_temporary.clear();
    return true;
}

int WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes, AtSymlink atSymlink) {
    // A link keeps pointing where the user put it: its target is replaced, as writing in place would.
    std::filesystem::path target = file;
    std::error_code ec;
    if (atSymlink == AtSymlink::WriteItsTarget && std::filesystem::is_symlink(file, ec)) {
        target = std::filesystem::weakly_canonical(file, ec);
        if (ec) {
            target = file;
        }
    }
    // A file the user may not write stays refused, as it would be when written in place.
    const calls::Replaced old = calls::InspectTarget(target, atSymlink);
    if (old.refusal != 0) {
        return old.refusal;
    }
    AtomicFile out(target);
    if (!out.IsOpen()) {
        return calls::LastError();
    }
    if (old.mode && !calls::KeepMode(out, *old.mode)) {
        return calls::LastError();
    }
    if (!out.Write(bytes) || !out.Commit()) {
        return calls::LastError();
    }
    return 0;
}

} // namespace norvane
