#include "update/ui/UpdaterNotVerified.h"

#include "common/Cp1250Literal.h"
#include "common/MakerSettings.h"
#include "common/ui/MessageBox.h"

namespace norvane {

std::string UpdaterNotVerifiedText() {
    std::string text;
    text += "Stiahnutý aktualizačný program (\"VelnorUPD.exe\") sa nepodarilo overiť, a preto nebol spustený."_cp;
    text += "\r";
    text += "Operáciu prosím opakujte neskôr. V prípade problémov nás prosím kontaktujte cez e-mail (\""_cp;
    text += Maker().supportEmail;
    text += "\").";
    return text;
}

void ShowUpdaterNotVerified(std::string_view caption) {
    ShowMessageBox(UpdaterNotVerifiedText(), caption, mb::IconInformation);
}

} // namespace norvane
