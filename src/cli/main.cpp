/*
 * Reads the command line, runs it and returns the WakeExit value as the process status; a line
 * that does not parse ends in Usage before RunWake.
 */
#include "cli/TerminalText.h"
#include "cli/WakeArguments.h"
#include "cli/WakeCommand.h"
#include "platform/NativeText.h"
#include "platform/RunningExecutable.h"

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

int main(int argc, char** argv) {
    using namespace norvane::cli;
    const std::vector<std::string> typed = norvane::CommandLineArguments(argc, argv);
    // These are views into `typed`, which therefore has to outlive the parsing.
    const std::vector<std::string_view> args(typed.begin(), typed.end());
    const ParsedArguments parsed = ParseWakeArguments(args);
    if (!parsed.arguments) {
        norvane::WriteUtf8(stderr,
                           "norvane-wake: " + TerminalTextUtf8(parsed.error) + "\nTry 'norvane-wake --help'.\n");
        return static_cast<int>(WakeExit::Usage);
    }
    return static_cast<int>(RunWake(*parsed.arguments, norvane::RunningExecutablePath()));
}
