#pragma once

#include "forms/DialogView.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace norvane {

// What the About dialog shows at an opening. Texts are Windows-1250.
struct AboutContents {
    std::string nameAndVersion;       // Label5: the main window's caption
    std::string copyright;            // Label2
    std::string email;                // Label3, a link
    std::string webSite;              // Label7, a link
    std::string historyHeading;       // Label1
    std::vector<std::string> history; // Memo1, line by line
    std::filesystem::path dataFolder; // the data files' folder in use
};

// The About dialog's two links.
enum class AboutLink { Mail, Web };

// The About dialog.
class AboutView : public DialogView {
public:
    virtual void Fill(const AboutContents& contents) = 0;
    // Opens an address with the shell's "open", the dialog as the owner of what that shows; the
    // result is not examined.
    virtual void OpenAddress(std::string_view address) = 0;
};

} // namespace norvane
