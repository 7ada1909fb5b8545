/*
 * Pairs each notice about an updater that was not started with a function that shows it. The text
 * functions only build and return a string; the Show functions pass it to a message box under the
 * caller's caption. The support address comes from the Maker() settings.
 */
#include "update/ui/UpdaterNotVerified.h"

#include "common/Cp1250Literal.h"
#include "common/MakerSettings.h"
#include "common/PathText.h"
#include "common/ui/MessageBox.h"

namespace norvane {

std::string UpdaterNotVerifiedText() {
    std::string text;
    text += "Aktualizačný program (\"VelnorUPD.exe\") sa nepodarilo overiť, a preto nebol spustený."_cp;
    text += "\r";
    text += "Operáciu prosím opakujte neskôr. V prípade problémov nás prosím kontaktujte cez e-mail (\""_cp;
    // Read at each call, so the notice carries the address that the settings hold at that time.
    text += Maker().supportEmail;
    text += "\").";
    return text;
}

void ShowUpdaterNotVerified(std::string_view caption) {
    // Shown with the information icon, while the two notices that ask the user to change
    // something, access rights or the file name, use the warning icon.
    ShowMessageBox(UpdaterNotVerifiedText(), caption, mb::IconInformation);
}

std::string UpdaterUnprotectedText(const std::filesystem::path& at) {
    std::string text;
    text += "Aktualizačný program (\"VelnorUPD.exe\") nebol spustený, pretože \""_cp;
    // The path stands between quotation marks that belong to the neighbouring pieces, so the three
    // must stay together and in this order.
    text += PathText(at);
    text += "\" môžu meniť aj iní používatelia."_cp;
    text += "\r";
    text += "Obmedzte prosím prístupové práva a operáciu opakujte."_cp;
    return text;
}

void ShowUpdaterUnprotected(const std::filesystem::path& at, std::string_view caption) {
    ShowMessageBox(UpdaterUnprotectedText(at), caption, mb::IconWarning);
}

std::string ExeNameNotWritableText(const std::filesystem::path& exeName) {
    std::string text;
    text += "Názov súboru programu (\""_cp;
    text += PathText(exeName);
    text += "\") obsahuje znaky, ktoré aktualizačný program nepozná, a preto aktualizácia nemôže pokračovať."_cp;
    text += "\r";
    text += "Premenujte prosím súbor programu a operáciu opakujte."_cp;
    return text;
}

void ShowExeNameNotWritable(const std::filesystem::path& exeName, std::string_view caption) {
    ShowMessageBox(ExeNameNotWritableText(exeName), caption, mb::IconWarning);
}

} // namespace norvane
