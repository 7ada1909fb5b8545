#pragma once

#include <filesystem>
#include <string_view>

namespace norvane {

class UpdateUi;
struct UpdateServices;

// The start-up step after an update: reports once, under `caption`, whether the update reached the
// expected version, deletes "updating.temp" and removes an empty "TempUpd". Something under that
// name that cannot be read as the hand-over file is told as an error with its reason, and deleted
// (a folder is left). Holds UpdateBusy meanwhile.
void CompletePendingUpdate(const std::filesystem::path& exePath, std::string_view caption,
                           const UpdateServices& services, UpdateUi& ui);

} // namespace norvane
