#pragma once

#include "common/ErrorReport.h"
#include "common/MessageBoxFlags.h"
#include "forms/MessageBoxSeam.h"

#include <string_view>

namespace norvane {

// Texts are Windows-1250. Returns mb::IdOk, mb::IdYes or mb::IdNo; Escape and the close box give
// mb::IdNo in a Yes/No box and mb::IdOk in an OK box.
int ShowMessageBox(std::string_view message, std::string_view caption, unsigned flags);
void ShowErrorBox(std::string_view message, std::string_view caption);
void ShowErrorReport(std::string_view code, std::string_view detail, std::string_view caption);

} // namespace norvane
