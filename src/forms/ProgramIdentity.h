#pragma once

#include "store/DataFolder.h"

#include <filesystem>
#include <string>

namespace norvane {

// The program-wide texts, set during the main window's creation; Windows-1250 like every text.
struct ProgramIdentity {
    std::string ProgramVersionText;      // "v " + the running executable's version with build number
    std::string ProgramName;             // "Norvane"
    std::string ProgramExeName;          // "Norvane.exe"
    std::string ProgramUpdateKey;        // "norvane"
    std::filesystem::path ProgramFolder; // the executable's folder
    DataHome Data;                       // where "Data" lives, decided once at start
};

} // namespace norvane
