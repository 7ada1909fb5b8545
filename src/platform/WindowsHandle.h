#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <utility>

namespace norvane {

// Owns a kernel handle from CreateFileW and its kin and closes it; INVALID_HANDLE_VALUE holds none.
class WindowsHandle final {
public:
    explicit WindowsHandle(HANDLE handle = INVALID_HANDLE_VALUE) : m_handle(handle) {}
    ~WindowsHandle() {
        if (IsOpen()) {
            CloseHandle(m_handle);
        }
    }
    WindowsHandle(WindowsHandle&& other) noexcept : m_handle(std::exchange(other.m_handle, INVALID_HANDLE_VALUE)) {}
    WindowsHandle& operator=(WindowsHandle&&) = delete;
    WindowsHandle(const WindowsHandle&) = delete;
    WindowsHandle& operator=(const WindowsHandle&) = delete;

    [[nodiscard]] HANDLE Get() const { return m_handle; }
    [[nodiscard]] bool IsOpen() const { return m_handle != INVALID_HANDLE_VALUE && m_handle != nullptr; }
    [[nodiscard]] HANDLE Release() { return std::exchange(m_handle, INVALID_HANDLE_VALUE); }
    [[nodiscard]] bool Close() { return CloseHandle(std::exchange(m_handle, INVALID_HANDLE_VALUE)) != FALSE; }

private:
    HANDLE m_handle;
};

} // namespace norvane
