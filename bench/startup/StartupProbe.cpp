// Starts a program on the X display of $DISPLAY and measures the time from its start until it maps
// its first top-level window, then its resident memory once that window is shown.
// Usage: startup_probe [--settle-ms N] [--timeout-ms N] PROGRAM [ARGS...]
// Prints one line: "<milliseconds to window> <resident KiB>"; exit 1 when no window appears in time.
#include <xcb/xcb.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// Finds the VmRSS line and skips its six-character label; strtol passes over the blanks and stops
// at the unit, so "VmRSS:    51234 kB" gives 51234.
long ResidentKiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::strtol(line.c_str() + 6, nullptr, 10);
        }
    }
    // Reached when the file cannot be read or has no such line, as once the process has ended;
    // main then prints -1 as the memory.
    return -1;
}

// Asks the child to end and polls for five seconds before killing it. Both ways out reap it, so no
// zombie stays behind.
void Stop(pid_t pid) {
    kill(pid, SIGTERM);
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    while (Clock::now() < deadline) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

} // namespace

int main(int argc, char** argv) {
    int settleMs = 500;
    int timeoutMs = 30000;
    int first = 1;
    // Options come in pairs before the program. With "--settle-ms 200 prog -x", first goes from 1
    // to 3 and -x is left for prog.
    while (first + 1 < argc && std::strncmp(argv[first], "--", 2) == 0) {
        if (std::strcmp(argv[first], "--settle-ms") == 0) {
            settleMs = std::atoi(argv[first + 1]);
        } else if (std::strcmp(argv[first], "--timeout-ms") == 0) {
            timeoutMs = std::atoi(argv[first + 1]);
        } else {
            break;
        }
        first += 2;
    }
    if (first >= argc) {
        std::fprintf(stderr, "usage: startup_probe [--settle-ms N] [--timeout-ms N] PROGRAM [ARGS...]\n");
        return 2;
    }
    xcb_connection_t* x = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(x)) {
        std::fprintf(stderr, "startup_probe: cannot open the display\n");
        return 2;
    }
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(x)).data;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(x, screen->root, XCB_CW_EVENT_MASK, &mask);
    // The request must leave xcb's buffer before the child starts, or an early window could be
    // missed.
    xcb_flush(x);

    const auto started = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        execvp(argv[first], argv + first);
        // The parent does not watch for this exit, so a program that cannot be run shows up as a
        // timeout.
        _exit(127);
    }
    const auto deadline = started + std::chrono::milliseconds(timeoutMs);
    double mappedMs = -1;
    pollfd fd{xcb_get_file_descriptor(x), POLLIN, 0};
    while (mappedMs < 0 && Clock::now() < deadline) {
        // Drains xcb's own queue before polling, since events already read from the socket no
        // longer wake poll.
        while (xcb_generic_event_t* event = xcb_poll_for_event(x)) {
            // The mask drops the bit that marks events sent by a client. Override-redirect
            // windows, such as menus and tooltips, do not count.
            const bool mapped = (event->response_type & 0x7f) == XCB_MAP_NOTIFY &&
                                !reinterpret_cast<xcb_map_notify_event_t*>(event)->override_redirect;
            std::free(event);
            if (mapped) {
                mappedMs = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
                break;
            }
        }
        if (mappedMs < 0) {
            // Waits at most 20 ms, so the deadline is still checked when no events come.
            poll(&fd, 1, 20);
        }
    }
    if (mappedMs < 0) {
        std::fprintf(stderr, "startup_probe: no window within %d ms\n", timeoutMs);
        Stop(pid);
        return 1;
    }
    // The settling time comes after mappedMs is taken, so it affects only the memory reading.
    std::this_thread::sleep_for(std::chrono::milliseconds(settleMs));
    const long rss = ResidentKiB(pid);
    Stop(pid);
    xcb_disconnect(x);
    std::printf("%.1f %ld\n", mappedMs, rss);
    return 0;
}
