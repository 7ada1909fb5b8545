#pragma once

#include <filesystem>
#include <string_view>

namespace norvane {

// The start-up step after an update: reports once whether the update reached the expected
// version, deletes "updating.temp" and removes an empty "TempUpd". Holds UpdateBusy meanwhile.
void CompletePendingUpdate(const std::filesystem::path& exePath, std::string_view caption);

} // namespace norvane
