#include "cli/TerminalText.h"
#include "cli/WakeArguments.h"
#include "cli/WakeCommand.h"
#include "platform/RunningExecutable.h"

#include <cstdio>
#include <string_view>
#include <vector>

int main(int argc, char** argv) {
    using namespace norvane::cli;
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    const ParsedArguments parsed = ParseWakeArguments(args);
    if (!parsed.arguments) {
        std::fprintf(stderr, "norvane-wake: %s\nTry 'norvane-wake --help'.\n", TerminalTextUtf8(parsed.error).c_str());
        return static_cast<int>(WakeExit::Usage);
    }
    return static_cast<int>(RunWake(*parsed.arguments, norvane::RunningExecutablePath()));
}
