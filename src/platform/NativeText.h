#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// Where texts meet the system: paths and the command line in the system's own form (bytes on POSIX
// systems, UTF-16 on Windows) and UTF-8 inside the program.
namespace norvane {

// A path's characters as UTF-8: its bytes on POSIX systems; converted from UTF-16 on Windows, where
// an unpaired surrogate becomes U+FFFD instead of failing.
[[nodiscard]] std::string PathUtf8(const std::filesystem::path& path);

// A path from a UTF-8 text such as a command-line argument.
[[nodiscard]] std::filesystem::path PathFromUtf8(std::string_view utf8);

// The program's arguments after its own name, as UTF-8: argv on POSIX systems, the wide command
// line on Windows (so that any character typed arrives, whatever the code page).
[[nodiscard]] std::vector<std::string> CommandLineArguments(int argc, char** argv);

// Writes UTF-8 text to stdout or stderr: in a Windows console as wide text, so that every letter
// shows whatever the console's code page; elsewhere, and when redirected, as the bytes themselves.
void WriteUtf8(std::FILE* stream, std::string_view utf8);

} // namespace norvane
