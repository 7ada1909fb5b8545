#pragma once

#include "common/MessageBoxFlags.h"
#include "forms/MessageBoxSeam.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace norvane::bench {

// A program folder of its own with `count` items (every other one ticked) and the start-up update
// check and the remembered geometry off.
inline std::filesystem::path MakeProgramFolder(const std::filesystem::path& parent, int count) {
    const std::filesystem::path folder = parent / ("items-" + std::to_string(count));
    std::filesystem::create_directories(folder / "Data");
    std::ofstream(folder / "Data" / "settings.vns", std::ios::binary)
        << "[Main]\r\nCheckUpdOnRun=0\r\nRememberPosSize=0\r\n\r\n";
    std::ofstream items(folder / "Data" / "items.vns", std::ios::binary);
    for (int i = 0; i < count; ++i) {
        items << "[pc-" << i << "]\r\nchecked=" << (i % 2) << "\r\nmac=02:00:00:00:" << (i / 256 % 256 + 10) << ":"
              << (i % 256 + 10) << "\r\nbroadcast=10.99.0.255\r\n\r\n";
    }
    return folder;
}

class Stopwatch final {
public:
    [[nodiscard]] double Milliseconds() const {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - m_start).count();
    }

private:
    std::chrono::steady_clock::time_point m_start = std::chrono::steady_clock::now();
};

struct Figures {
    double firstWindow = 0;
    double add = 0;
    double tick = 0;
    double remove = 0;
};

inline void Print(const char* toolkit, int count, const Figures& figures) {
    std::printf("%-6s %7d items: first window %9.1f ms, Add item %9.1f ms, tick %9.1f ms, Delete item %9.1f ms\n",
                toolkit, count, figures.firstWindow, figures.add, figures.tick, figures.remove);
    std::fflush(stdout);
}

// The bench's command line, WORKDIR COUNT...: every question answered Yes, then one `run` of a
// program folder per count, its figures printed.
template <typename Run> int RunCounts(int argc, char** argv, const char* toolkit, Run run) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s WORKDIR COUNT...\n", argv[0]);
        return 2;
    }
    SetMessageBoxHandler([](const MessageBoxRequest&) { return mb::IdYes; });
    for (int arg = 2; arg < argc; ++arg) {
        const int count = std::atoi(argv[arg]);
        Print(toolkit, count, run(MakeProgramFolder(argv[1], count)));
    }
    return 0;
}

} // namespace norvane::bench
