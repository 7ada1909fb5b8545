#pragma once

// Runs of a program for the benchmarks that time whole commands: the program's own start, reading
// and sending are what is timed.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace norvane::bench {

inline std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// Runs a program to its end with its output thrown away; false when it could not run or failed.
inline bool Run(std::vector<std::string> argv) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    std::vector<char*> pointers;
    for (std::string& arg : argv) {
        pointers.push_back(arg.data());
    }
    pointers.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0].c_str(), &actions, nullptr, pointers.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    return spawned == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

inline void RunEach(benchmark::State& state, const std::vector<std::string>& argv, int items) {
    for (auto _ : state) {
        if (!Run(argv)) {
            state.SkipWithError(("failed: " + argv[0]).c_str());
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * items);
}

} // namespace norvane::bench
