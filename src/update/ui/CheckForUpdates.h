#pragma once

#include <filesystem>
#include <functional>
#include <string_view>

class QWidget;

namespace norvane {

// The update check: fetches the catalogues from the update server, reports the outcome (only when
// `interactive`; questions in both modes), offers a newer version and hands an accepted update
// over to the updater program, after which the program is asked to end. Does nothing while
// UpdateBusy is set. Texts are Windows-1250. No exception leaves it.
// An installed copy passes its per-user "Data" folder as `userDataFolder`: the check's files go
// there, nothing goes into the program folder, and an accepted offer is left to the system's
// package manager. Empty, the portable layout: everything beside the executable, as always.
void CheckForUpdates(bool interactive, const std::filesystem::path& exePath, std::string_view exeName,
                     std::string_view updateKey, std::string_view programName, QWidget* ownerWindow,
                     const std::filesystem::path& userDataFolder = {});

// The seam for tests: while set, it runs after the updater has passed its check and the hand-over
// files are written, right before the last look at the file and its start; a test swaps the file here.
using UpdaterStartHook = std::function<void(const std::filesystem::path& updater)>;
void SetUpdaterStartHook(UpdaterStartHook hook);

} // namespace norvane
