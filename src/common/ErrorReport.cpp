/*
 * Builds the Slovak text of an error report from the code, the maker's contact values and an
 * optional detail, joined as Windows-1250 bytes.
 */
#include "common/ErrorReport.h"

#include "common/Cp1250Literal.h"
#include "common/MakerSettings.h"

namespace norvane {

std::string ErrorReportText(std::string_view code, std::string_view detail) {
    const MakerSettings& maker = Maker();
    std::string text;
    text += "Nastala neočakávaná chyba č. "_cp;
    text += code;
    text += ".";
    text += "\r";
    text += "Chybu prosím nahláste na e-mail (\""_cp;
    text += maker.supportEmail;
    text += "\") . Skontrolujte aktuálnosť verzie vášho programu na \""_cp;
    text += maker.webSite;
    text += "\". ";
    // An empty detail leaves out the blank line too, so the report does not end in line breaks.
    if (!detail.empty()) {
        text += "\r\r";
        text += detail;
    }
    return text;
}

} // namespace norvane
