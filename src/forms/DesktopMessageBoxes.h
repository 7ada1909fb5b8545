#pragma once

#include "common/ErrorReport.h"
#include "common/MessageBoxFlags.h"
#include "forms/MessageBoxSeam.h"

#include <string_view>

namespace norvane {

// The program's modal message boxes; each front end defines them with its toolkit's box. Texts are
// Windows-1250, "\r" a line break; `flags` are mb:: values. Returns mb::IdOk, mb::IdYes or mb::IdNo.
int ShowMessageBox(std::string_view message, std::string_view caption, unsigned flags);
void ShowErrorBox(std::string_view message, std::string_view caption);
void ShowErrorReport(std::string_view code, std::string_view detail, std::string_view caption);

} // namespace norvane
