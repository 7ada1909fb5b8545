#include "cli/TerminalText.h"
#include "cli/WakeArguments.h"
#include "cli/WakeCommand.h"

#include <cstdio>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <vector>

int main(int argc, char** argv) {
    using namespace norvane::cli;
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    const ParsedArguments parsed = ParseWakeArguments(args);
    if (!parsed.arguments) {
        std::fprintf(stderr, "norvane-wake: %s\nTry 'norvane-wake --help'.\n", TerminalTextUtf8(parsed.error).c_str());
        return static_cast<int>(WakeExit::Usage);
    }
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    return static_cast<int>(RunWake(*parsed.arguments, executable));
}
