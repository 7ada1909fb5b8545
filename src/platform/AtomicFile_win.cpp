#include "platform/AtomicFile.h"

#include <algorithm>
#include <random>
#include <string>
#include <system_error>

namespace norvane {
namespace {

constexpr int kRenameAttempts = 100;
constexpr DWORD kRenamePause = 10; // ms: a second in all

[[nodiscard]] std::wstring RandomSuffix() {
    thread_local std::mt19937_64 generator{std::random_device{}()};
    constexpr std::wstring_view kDigits = L"0123456789abcdefghijklmnopqrstuvwxyz";
    std::wstring suffix;
    for (int i = 0; i < 8; ++i) {
        suffix += kDigits[static_cast<std::size_t>(generator() % kDigits.size())];
    }
    return suffix;
}

[[nodiscard]] HANDLE CreateTemporaryFile(const std::filesystem::path& target, std::string_view infix,
                                         std::filesystem::path& temporary) {
    const std::wstring wideInfix(infix.begin(), infix.end());
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = target;
        temporary += wideInfix + RandomSuffix();
        // A fresh name of our own: CREATE_NEW neither reuses nor follows anything already there.
        const HANDLE file =
            CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) {
            return file;
        }
    }
    return INVALID_HANDLE_VALUE;
}

// The error of the step that just failed; never 0, which would read as success.
[[nodiscard]] int LastError() {
    const DWORD error = GetLastError();
    return static_cast<int>(error != 0 ? error : ERROR_WRITE_FAULT);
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
        const DWORD error = GetLastError();
        if (m_fd.IsOpen()) {
            (void)m_fd.Close();
        }
        DeleteFileW(m_temporary.c_str());
        SetLastError(error);
    }
}

bool AtomicFile::Write(std::string_view bytes) {
    while (!bytes.empty()) {
        DWORD written = 0;
        const DWORD ask = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
        if (!WriteFile(m_fd.Get(), bytes.data(), ask, &written, nullptr)) {
            return false;
        }
        bytes.remove_prefix(written);
    }
    return true;
}

bool AtomicFile::Commit() {
    if (!m_fd.IsOpen() || !FlushFileBuffers(m_fd.Get()) || !m_fd.Close()) {
        return false;
    }
    // Windows replaces no name that another program holds open, even one that allows deleting it:
    // readers hold the data files only for a moment, so the rename is tried again for a while.
    for (int attempt = 1;; ++attempt) {
        if (MoveFileExW(m_temporary.c_str(), m_target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
            m_temporary.clear();
            return true;
        }
        const DWORD error = GetLastError();
        if ((error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION) || attempt == kRenameAttempts) {
            return false;
        }
        Sleep(kRenamePause);
    }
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
    // A read-only file stays refused, as it would be when written in place; a link that is to be
    // replaced says nothing about that.
    const DWORD attributes = GetFileAttributesW(target.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_REPARSE_POINT) &&
        (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY))) {
        return ERROR_ACCESS_DENIED;
    }
    AtomicFile out(target);
    if (!out.IsOpen()) {
        return LastError();
    }
    if (!out.Write(bytes) || !out.Commit()) {
        return LastError();
    }
    return 0;
}

} // namespace norvane
