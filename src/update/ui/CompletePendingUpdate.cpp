/*
 * Settles an update that an earlier run handed over. The outcome read from the program folder
 * decides between a success box, a failure box and silence; clearing up follows once the user has
 * seen the box.
 */
#include "update/ui/CompletePendingUpdate.h"

#include "common/Cp1250Literal.h"
#include "common/MakerSettings.h"
#include "common/ui/MessageBox.h"
#include "update/PendingUpdate.h"
#include "update/UpdateBusy.h"

#include <string>

namespace norvane {
namespace {

// Clears the flag on every way out, so the start-up's own update check can still run.
struct UpdateBusyScope final {
    UpdateBusyScope() { UpdateBusy = true; }
    // Clears the flag rather than restoring its former value, so these scopes must not be nested.
    ~UpdateBusyScope() { UpdateBusy = false; }
    UpdateBusyScope(const UpdateBusyScope&) = delete;
    UpdateBusyScope& operator=(const UpdateBusyScope&) = delete;
};

void ShowFailedUpdate(std::string_view caption) {
    std::string text;
    text += "Aktualizácia bola neúspešná!\rV prípade problémov nás prosím kontaktujte cez e-mail (\""_cp;
    text += Maker().supportEmail;
    text += "\").";
    ShowMessageBox(text, caption, mb::IconWarning);
}

} // namespace

void CompletePendingUpdate(const std::filesystem::path& exePath, std::string_view caption) {
    // Declared first and so destroyed last: the flag stays set while the message box is open and
    // until the folder has been tidied.
    const UpdateBusyScope busy;
    const std::filesystem::path programFolder = exePath.parent_path();
    const PendingUpdateOutcome outcome = ReadPendingUpdate(programFolder, exePath);
    if (outcome != PendingUpdateOutcome::None) {
        if (outcome == PendingUpdateOutcome::Succeeded) {
            ShowMessageBox("Aktualizácia prebehla úspešne."_cp, caption, mb::IconInformation);
        } else {
            ShowFailedUpdate(caption);
        }
        // Comes after the message, so that a program ended while the box is open still finds the
        // file at its next start.
        DeletePendingUpdateFile(programFolder);
    }
    RemoveEmptyUpdaterFolder(programFolder);
}

} // namespace norvane
