/*
 * Tells whether this process may create files in a folder, and where the user's programs keep
 * their data. The first answer needs an existing folder, a volume that takes writes and access
 * rules that admit the process's token. The second comes from the environment, or from the shell
 * when that holds no absolute path.
 */
#include "platform/UserFolders.h"

#include <windows.h>

#include <shlobj.h>

#include <vector>

namespace norvane {
namespace {

// Closes a token handle on every way out of MayAddFiles. Null means empty here, as the token calls
// report failure by their return value and not by INVALID_HANDLE_VALUE.
class Handle final {
public:
    Handle() = default;
    ~Handle() {
        if (m_handle != nullptr) {
            CloseHandle(m_handle);
        }
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    [[nodiscard]] HANDLE Get() const { return m_handle; }
    // For a call that writes a new handle; use it only while empty, since a handle already held
    // would be overwritten unclosed.
    [[nodiscard]] HANDLE* Out() { return &m_handle; }

private:
    HANDLE m_handle = nullptr;
};

// Access rules do not show a write-protected volume, so this is asked separately. False also when
// the folder cannot be opened or queried, which leaves the decision to MayAddFiles.
// FILE_FLAG_BACKUP_SEMANTICS is what lets CreateFileW open a folder.
bool OnReadOnlyVolume(const std::wstring& folder) {
    const HANDLE handle =
        CreateFileW(folder.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return false;
    }
    DWORD flags = 0;
    const bool readOnly = GetVolumeInformationByHandleW(handle, nullptr, 0, nullptr, nullptr, &flags, nullptr, 0) &&
                          (flags & FILE_READ_ONLY_VOLUME) != 0;
    CloseHandle(handle);
    return readOnly;
}

// The folder's own access rules against this process's token, as the system would apply them.
bool MayAddFiles(const std::wstring& folder) {
    // AccessCheck refuses a descriptor without owner and group, so the access list alone is not
    // enough.
    constexpr SECURITY_INFORMATION kParts =
        OWNER_SECURITY_INFORMATION | GROUP_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION;
    DWORD needed = 0;
    // This call is meant to fail: it only tells the size. If that stays 0, the descriptor cannot
    // be read and the answer is no.
    GetFileSecurityW(folder.c_str(), kParts, nullptr, 0, &needed);
    if (needed == 0) {
        return false;
    }
    std::vector<unsigned char> descriptor(needed);
    if (!GetFileSecurityW(folder.c_str(), kParts, descriptor.data(), needed, &needed)) {
        return false;
    }
    Handle process;
    Handle impersonation;
    // AccessCheck takes only an impersonation token, and a process has a primary one, hence the
    // duplicate.
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY | TOKEN_DUPLICATE, process.Out()) ||
        !DuplicateToken(process.Get(), SecurityImpersonation, impersonation.Out())) {
        return false;
    }
    GENERIC_MAPPING mapping{FILE_GENERIC_READ, FILE_GENERIC_WRITE, FILE_GENERIC_EXECUTE, FILE_ALL_ACCESS};
    // Both rights must be granted: a folder that takes files but no subfolders counts as refused.
    DWORD desired = FILE_ADD_FILE | FILE_ADD_SUBDIRECTORY;
    MapGenericMask(&desired, &mapping);
    PRIVILEGE_SET privileges{};
    DWORD privilegesSize = sizeof privileges;
    DWORD granted = 0;
    BOOL allowed = FALSE;
    // The return value says only that the check ran; the verdict is in allowed.
    return AccessCheck(descriptor.data(), impersonation.Get(), desired, &mapping, &privileges, &privilegesSize,
                       &granted, &allowed) &&
           allowed;
}

} // namespace

bool CanCreateFilesIn(const std::filesystem::path& folder) {
    // Asked of the system rather than tried, so that deciding writes nothing into the folder.
    if (folder.empty()) {
        return false;
    }
    const std::wstring name = folder.native();
    const DWORD attributes = GetFileAttributesW(name.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        return false;
    }
    return !OnReadOnlyVolume(name) && MayAddFiles(name);
}

std::optional<std::filesystem::path> UserDataRoot() {
    if (const wchar_t* configured = _wgetenv(L"LOCALAPPDATA"); configured != nullptr) {
        if (std::filesystem::path folder(configured); folder.is_absolute()) {
            return folder;
        }
    }
    wchar_t* known = nullptr;
    std::optional<std::filesystem::path> folder;
    if (SHGetKnownFolderPath(FOLDERID_LocalAppData, KF_FLAG_DEFAULT, nullptr, &known) == S_OK && known != nullptr) {
        folder = std::filesystem::path(known);
    }
    // Freed on failure too, as the shell call requires; null is accepted. The path above has its
    // own copy.
    CoTaskMemFree(known);
    return folder;
}

} // namespace norvane
