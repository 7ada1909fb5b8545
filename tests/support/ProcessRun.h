#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace norvane::test {

struct ProcessResult {
    int exitCode = -1; // -1 when the process did not exit normally
    std::string out;
    std::string err;
    bool timedOut = false; // killed at the deadline; `err` ends with a line that says so
};

// Runs a program to its end with these arguments (no shell) and collects what it writes; one
// that is still running at the deadline is killed.
[[nodiscard]] ProcessResult RunProcess(const std::filesystem::path& program, const std::vector<std::string>& args,
                                       std::chrono::milliseconds deadline = std::chrono::seconds(60));

} // namespace norvane::test
