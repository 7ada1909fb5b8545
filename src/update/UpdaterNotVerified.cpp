/*
 * Builds the Slovak texts for an update that stops before the updater starts; showing them is left
 * to the caller. The functions share no state and append their pieces in reading order. Pieces
 * with accented letters go through _cp, while plain ASCII ones such as "\r" are appended as they
 * are.
 */
#include "update/UpdaterNotVerified.h"

#include "common/Cp1250Literal.h"
#include "common/PathText.h"

#include <algorithm>

namespace norvane {

std::string UpdaterNotVerifiedText(std::string_view supportEmail) {
    std::string text;
    text += "Aktualizačný program (\"VelnorUPD.exe\") sa nepodarilo overiť, a preto nebol spustený."_cp;
    text += "\r";
    text += "Operáciu prosím opakujte neskôr. V prípade problémov nás prosím kontaktujte cez e-mail (\""_cp;
    text += supportEmail;
    text += "\").";
    return text;
}

std::string UpdaterUnprotectedText(const std::filesystem::path& at) {
    std::string text;
    text += "Aktualizačný program (\"VelnorUPD.exe\") nebol spustený, pretože \""_cp;
    text += PathText(at);
    text += "\" môžu meniť aj iní používatelia."_cp;
    text += "\r";
    text += "Obmedzte prosím prístupové práva a operáciu opakujte."_cp;
    return text;
}

std::string ExeNameNotWritableText(const std::filesystem::path& exeName) {
    std::string text;
    text += "Názov súboru programu (\""_cp;
    // Shown on one line, as the name was meant to stand.
    std::string name = PathText(exeName);
    std::replace_if(
        name.begin(), name.end(), [](char c) { return c == '\r' || c == '\n'; }, '?');
    text += name;
    text += "\") obsahuje znaky, ktoré aktualizačný program nepozná, a preto aktualizácia nemôže pokračovať."_cp;
    text += "\r";
    text += "Premenujte prosím súbor programu a operáciu opakujte."_cp;
    return text;
}

} // namespace norvane
