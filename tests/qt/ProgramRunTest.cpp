// The program as it is built, started as a user starts it: its own process on the X display
// (tests/harness/x11-run.sh), from a program folder of its own with the start-up update check off, so
// that nothing leaves the machine. What it shows is read from the X server; it is closed as a
// window manager closes a window. Every wait ends at a deadline.
#include "support/TempDir.h"
#include "support/qt/X11Server.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>

namespace norvane::test {
namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kDeadline = std::chrono::seconds(60);

// The started program; killed if a failed assertion leaves it running.
class Started final {
public:
    explicit Started(const std::filesystem::path& exe) : m_pid(fork()) {
        if (m_pid == 0) {
            execl(exe.c_str(), exe.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    ~Started() {
        if (m_pid > 0 && !m_status) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
    }
    Started(const Started&) = delete;
    Started& operator=(const Started&) = delete;

    [[nodiscard]] pid_t Pid() const { return m_pid; }

    // The wait status once it has ended, or nothing at the deadline.
    std::optional<int> WaitForEnd() {
        const auto deadline = Clock::now() + kDeadline;
        while (!m_status && Clock::now() < deadline) {
            int status = 0;
            if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_status = status;
            } else {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        }
        return m_status;
    }

private:
    pid_t m_pid;
    std::optional<int> m_status;
};

TEST(ProgramRunTest, TheBuiltProgramShowsItsWindowWithTheItemsAndEndsCleanlyWhenClosed) {
    X11Server x;
    ASSERT_TRUE(x.Connected()) << "no X display";
    const TempDir folder;
    std::filesystem::create_directory(folder / "Data");
    std::filesystem::copy_file(NORVANE_EXE, folder / "Norvane");
    WriteFileBytes(folder / "Data" / "settings.vns", "[Main]\r\nCheckUpdOnRun=0\r\n\r\n");
    WriteFileBytes(folder / "Data" / "items.vns",
                   "[office-pc]\r\nchecked=1\r\nmac=02:00:00:00:00:01\r\nbroadcast=10.99.0.255\r\n\r\n");

    Started program(folder / "Norvane");
    ASSERT_GT(program.Pid(), 0);
    std::optional<xcb_window_t> window;
    const auto deadline = Clock::now() + kDeadline;
    while (!(window = x.ViewableWindowOf(program.Pid())) && Clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_TRUE(window) << "no window within the deadline";
    EXPECT_EQ(x.Title(*window).rfind("Norvane [v ", 0), 0u) << x.Title(*window);

    x.RequestClose(*window);
    const std::optional<int> status = program.WaitForEnd();
    ASSERT_TRUE(status) << "still running at the deadline";
    ASSERT_TRUE(WIFEXITED(*status)) << "ended by signal " << WTERMSIG(*status);
    EXPECT_EQ(WEXITSTATUS(*status), 0);
    const std::string settings = ReadFileBytes(folder / "Data" / "settings.vns");
    EXPECT_NE(settings.find("[Form]\r\n"), std::string::npos) << settings;
    EXPECT_NE(settings.find("height=496\r\nwidth=486\r\n"), std::string::npos) << settings;
    EXPECT_NE(ReadFileBytes(folder / "Data" / "items.vns").find("[office-pc]"), std::string::npos);
}

} // namespace
} // namespace norvane::test
