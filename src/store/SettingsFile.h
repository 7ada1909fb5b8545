#pragma once

#include <filesystem>

namespace norvane {

// "Data/settings.vns" in the program folder.
[[nodiscard]] std::filesystem::path SettingsFilePath(const std::filesystem::path& programFolder);

// Window state values as stored in "Form"/"state".
inline constexpr int kStateMinimized = 0;
inline constexpr int kStateNormal = 1;
inline constexpr int kStateMaximized = 2;

struct WindowPlacement {
    int top = 0;
    int left = 0;
    int height = 0;
    int width = 0;
    int state = kStateNormal;
};

// The settings file. Every access opens the file anew; writes go to disk at once. A file that
// cannot be read or written raises norvane::Error naming the file and the system's reason.
class SettingsFile final {
public:
    explicit SettingsFile(std::filesystem::path file);

    [[nodiscard]] bool ReadCheckUpdOnRun() const;   // "Main"/"CheckUpdOnRun", default true
    [[nodiscard]] bool ReadRememberPosSize() const; // "Main"/"RememberPosSize", default true
    void WriteOptions(bool checkUpdOnRun, bool rememberPosSize) const;

    // "Form"/"state" (default 1), then "top", "left", "height", "width" with the caller's defaults.
    [[nodiscard]] int ReadWindowState() const;
    [[nodiscard]] WindowPlacement ReadWindowGeometry(const WindowPlacement& defaults) const;
    void WriteWindowPlacement(const WindowPlacement& placement) const;

    [[nodiscard]] const std::filesystem::path& File() const { return m_file; }

private:
    std::filesystem::path m_file;
};

} // namespace norvane
