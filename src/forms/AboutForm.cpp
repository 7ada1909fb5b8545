/*
 * Gathers the About texts, hands them to the view and keeps the two link targets for later clicks.
 * Open fills, places and then shows, in that order, because ShowModal returns only after closing.
 */
#include "forms/AboutForm.h"

#include "common/Cp1250Literal.h"
#include "common/MakerSettings.h"
#include "forms/DialogPlacement.h"

namespace norvane {

AboutForm::AboutForm(AboutView& view) : m_view(view) {}

void AboutForm::Fill(std::string_view programName, std::string_view mainCaption,
                     const std::filesystem::path& dataFolder) {
    const MakerSettings& maker = Maker();
    // Copied into a string because a string_view cannot be joined to one with +.
    const std::string name(programName);
    // The subject goes unencoded, blanks included; the body is empty.
    m_mailLink = "mailto:" + maker.supportEmail + "?subject=Otazka k " + name + "&body=";
    m_webLink = maker.webSite;
    m_view.SetCaption(name + " - About");
    m_view.Fill({.nameAndVersion = std::string(mainCaption),
                 .copyright = maker.copyright,
                 .email = maker.supportEmail,
                 .webSite = maker.webSite,
                 .historyHeading = std::string("Popisy zmien v jednotlivých verziách:"_cp),
                 .history = {"[v 1.00 (build 31)]", std::string("+ prvá oficiálne vydaná verzia"_cp)},
                 .dataFolder = dataFolder});
}

void AboutForm::Open(std::string_view programName, std::string_view mainCaption,
                     const std::filesystem::path& dataFolder, const WindowRect& main) {
    Fill(programName, mainCaption, dataFolder);
    // `main` is captured by value, so the stored function does not depend on the caller's
    // rectangle when it is called again.
    m_view.PlaceBy([main](WindowSize outer) { return CentredOver(main, outer); });
    m_view.ShowModal();
}

void AboutForm::Label3Click(AboutLink link) {
    // Both targets are empty until the first Fill.
    m_view.OpenAddress(link == AboutLink::Mail ? m_mailLink : m_webLink);
}

void AboutForm::Button1Click() {
    m_view.Close();
}

} // namespace norvane
