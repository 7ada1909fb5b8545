/*
 * Checks the downloaded updater, writes the hand-over files and starts it, in that order, while
 * one HeldFile keeps the file open throughout. Each failed step tells the user and returns before
 * the start, so EndProgram is reached only after StartUpdater was called.
 */
#include "update/StartVerifiedUpdater.h"

#include "common/Error.h"
#include "platform/HeldFile.h"
#include "update/HandOverFiles.h"
#include "update/UpdateServices.h"
#include "update/UpdateUi.h"
#include "update/UpdaterAuthenticity.h"
#include "update/UpdaterNotVerified.h"

#include <system_error>

namespace norvane {

namespace fs = std::filesystem;

fs::path UpdaterPath(const fs::path& programFolder) {
    return programFolder / "Data" / "VelnorUPD.exe";
}

void StartVerifiedUpdater(const fs::path& programFolder, const HandOver& handOver, const UpdateServices& services,
                          std::string_view caption, UpdateUi& ui) {
    const fs::path updater = UpdaterPath(programFolder);
    std::error_code ignored;
    HeldFile::Result held = HeldFile::Open(updater, kLargestUpdaterBytes);
    const UpdaterTrust trust{services.maker.updaterCertSha256, services.maker.updaterSignerSubject};
    // The signature check reads the bytes of the held file itself, not the path again, and is
    // skipped when the file could not be opened.
    const bool authentic = held.file && VerifyUpdaterAuthenticity(held.file->Bytes(), trust).authentic;
    if (!authentic) {
        // Kept, a file that fails the check would pass for current at the next check and fail forever;
        // Windows deletes no file that is still held.
        held.file.reset();
        fs::remove(updater, ignored);
        if (held.refusal == HeldFile::Refusal::WritableByOthers) {
            ui.Tell(UpdaterUnprotectedText(held.at), caption, MessageKind::Warning);
        } else {
            ui.Tell(UpdaterNotVerifiedText(services.maker.supportEmail), caption, MessageKind::Information);
        }
        return;
    }
    try {
        WriteHandOverFiles(programFolder, handOver);
    } catch (const Error& error) {
        // WriteHandOverFiles has already removed its own files; the updater passed its check and
        // stays in place.
        ui.Tell(error.what(), caption, MessageKind::Error);
        return;
    }
    if (services.beforeUpdaterStart) {
        services.beforeUpdaterStart(held.file->Path());
    }
    // Checked as late as possible, after the hand-over files and the optional hook, because the
    // path could have come to name another file meanwhile. The hand-over is taken back too, or the
    // next start would report on an update that never ran.
    if (!held.file->IsUnchanged()) {
        RemoveHandOverFiles(programFolder);
        held.file.reset();
        fs::remove(updater, ignored);
        ui.Tell(UpdaterNotVerifiedText(services.maker.supportEmail), caption, MessageKind::Information);
        return;
    }
    // The file is still held here and is released only when the function returns.
    ui.StartUpdater(held.file->Path());
    ui.EndProgram();
}

} // namespace norvane
