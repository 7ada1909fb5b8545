#pragma once

#include <filesystem>
#include <string>

namespace norvane {

class UpdateUi;
struct UpdateServices;

// The running program as the update check sees it. Texts are Windows-1250.
struct RunningProgram {
    std::filesystem::path exePath; // the running executable
    std::string exeName;           // the program's standard executable name, "Norvane.exe"
    std::string updateKey;         // its key on the update server
    std::string name;              // the caption of every message and the name used in them
    // An installed copy's per-user "Data" folder: the check's files go there, nothing goes into the
    // program folder, and an accepted offer is left to the system's package manager. Empty, the
    // portable layout: everything beside the executable.
    std::filesystem::path userDataFolder;
};

// The update check: fetches the catalogues from the update server, reports the outcome (only when
// `interactive`; questions in both modes), offers a newer version and hands an accepted update
// over to the updater program, after which the program is asked to end. Does nothing while
// UpdateBusy is set, and holds it until it returns. No exception leaves it.
void CheckForUpdates(bool interactive, const RunningProgram& program, const UpdateServices& services, UpdateUi& ui);

} // namespace norvane
