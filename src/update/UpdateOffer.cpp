/*
 * Builds the texts of the update offer in Windows-1250: the question, a block of lines for a
 * version and the note about the updater. Texts that come from the server go through
 * ShownServerText or ShownNotes first, while the program's name and running version are added as
 * given. JoinCrLf turns such lists of lines into one text.
 */
#include "update/UpdateOffer.h"

#include "common/Cp1250Literal.h"
#include "update/ShownServerText.h"

namespace norvane {
namespace {

// Named constants rather than literals inside initialisers, which crash clang 14 (the fuzz build).
constexpr std::string_view kReleaseDate = "(dátum vydania: "_cp;
constexpr std::string_view kUpdaterLine = "+ Vyšla nová verzia aktualizačného programu \"VelnorUPD\"."_cp;

} // namespace

std::string OfferQuestion(std::string_view programName, std::string_view newestVersionText,
                          std::string_view runningVersionText) {
    std::string text;
    text += "Vyšla nová verzia programu \""_cp;
    text += programName;
    text += "\". Nová verzia je \"[v "_cp;
    text += ShownServerText(newestVersionText);
    text += "]\" a vaša verzia je \"[v "_cp;
    text += runningVersionText;
    text += "]\". Prajete si automaticky stiahnuť a nainštalovať novú verziu programu?"_cp;
    return text;
}

StringList OfferVersionBlock(const VersionInfo& info) {
    // The two empty entries become blank lines once joined, which set the block apart from the
    // text before it.
    StringList block = {"", "", "[" + ShownServerText(info.heading) + "]",
                        std::string(kReleaseDate) + ShownServerText(info.releaseDate) + ")", "-----"};
    const StringList notes = ShownNotes(info.notes);
    block.insert(block.end(), notes.begin(), notes.end());
    return block;
}

StringList OfferUpdaterBlock() {
    return {"", "", std::string(kUpdaterLine)};
}

std::string JoinCrLf(const StringList& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        // The last line gets its CR LF too, so another joined text can follow directly; an empty
        // list gives an empty text.
        text += "\r\n";
    }
    return text;
}

} // namespace norvane
