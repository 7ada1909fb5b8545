#include "update/CompletePendingUpdate.h"

#include "common/Cp1250Literal.h"
#include "common/Error.h"
#include "update/PendingUpdate.h"
#include "update/UpdateBusy.h"
#include "update/UpdateServices.h"
#include "update/UpdateUi.h"

#include <string>

namespace norvane {
namespace {

std::string FailedUpdateText(std::string_view supportEmail) {
    std::string text;
    text += "Aktualizácia bola neúspešná!\rV prípade problémov nás prosím kontaktujte cez e-mail (\""_cp;
    text += supportEmail;
    text += "\").";
    return text;
}

} // namespace

void CompletePendingUpdate(const std::filesystem::path& exePath, std::string_view caption,
                           const UpdateServices& services, UpdateUi& ui) {
    // Cleared on every way out, so the start-up's own update check can still run.
    const UpdateBusyScope busy;
    const std::filesystem::path programFolder = exePath.parent_path();
    PendingUpdateOutcome outcome = PendingUpdateOutcome::None;
    try {
        outcome = ReadPendingUpdate(programFolder, exePath);
    } catch (const Error& error) {
        // Told like every data file that cannot be read, then taken away so that the start goes on.
        ui.Tell(error.what(), caption, MessageKind::Error);
        DeletePendingUpdateFile(programFolder);
    }
    if (outcome != PendingUpdateOutcome::None) {
        if (outcome == PendingUpdateOutcome::Succeeded) {
            ui.Tell("Aktualizácia prebehla úspešne."_cp, caption, MessageKind::Information);
        } else {
            ui.Tell(FailedUpdateText(services.maker.supportEmail), caption, MessageKind::Warning);
        }
        DeletePendingUpdateFile(programFolder);
    }
    RemoveEmptyUpdaterFolder(programFolder);
}

} // namespace norvane
