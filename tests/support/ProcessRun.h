#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace norvane::test {

struct ProcessResult {
    int exitCode = -1; // -1 when the process did not exit normally
    std::string out;
    std::string err;
};

// Runs a program to its end with these arguments (no shell) and collects what it writes.
[[nodiscard]] ProcessResult RunProcess(const std::filesystem::path& program, const std::vector<std::string>& args);

} // namespace norvane::test
