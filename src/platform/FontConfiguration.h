#pragma once

#include <thread>

namespace norvane {

// Reads the system's font configuration on a thread of its own, so that the reading overlaps with
// the start of the GUI library instead of holding back the first text. Wait() before the first
// font is asked for; the destructor waits too. Where there is no fontconfig, it does nothing.
class FontConfigurationLoad {
public:
    FontConfigurationLoad();
    ~FontConfigurationLoad();
    FontConfigurationLoad(const FontConfigurationLoad&) = delete;
    FontConfigurationLoad& operator=(const FontConfigurationLoad&) = delete;

    void Wait();

private:
    std::thread m_thread;
};

} // namespace norvane
