#pragma once

#include <filesystem>
#include <string_view>

class QWidget;

namespace norvane {

class TProgress;

// The panel of the download that is running; DownloadFile sets it for the length of its call.
inline TProgress* CurrentProgress = nullptr;

// Fetches `url` into `folder` (as `fileName`, or the address's last segment when that is empty)
// while a progress panel shows in the middle of `ownerForm`. Pending events run during the
// transfer. Reports nothing: every failure is swallowed, success shows only in the file.
void DownloadFile(std::string_view url, const std::filesystem::path& folder, std::string_view fileName,
                  QWidget* ownerForm);

} // namespace norvane
