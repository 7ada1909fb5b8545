#pragma once

#include "forms/AboutView.h"
#include "forms/WindowGeometry.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace norvane {

// What the About dialog shows and does: the program's name and version, the maker's copyright and
// links, the data folder and the version history, set anew at every opening.
class AboutForm final {
public:
    explicit AboutForm(AboutView& view);

    // Fills the dialog for an opening: `mainCaption` is the main window's caption at this moment.
    void Fill(std::string_view programName, std::string_view mainCaption, const std::filesystem::path& dataFolder);
    // The main window's "About": fills the dialog, centres it over `main` and shows it modally.
    void Open(std::string_view programName, std::string_view mainCaption, const std::filesystem::path& dataFolder,
              const WindowRect& main);

    void Label3Click(AboutLink link); // a link clicked: the shell opens its target
    void Button1Click();              // "OK": closes the dialog

private:
    AboutView& m_view;
    std::string m_mailLink;
    std::string m_webLink;
};

} // namespace norvane
