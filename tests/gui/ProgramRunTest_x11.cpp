// The program as it is built, started as a user starts it: its own process on the X display
// (scripts/x11-run.sh), from a program folder of its own with the start-up update check off, so
// that nothing leaves the machine. What it shows is read from the X server; it is closed as a
// window manager closes a window. Every wait ends at a deadline.
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace norvane::test {
namespace {

using Clock = std::chrono::steady_clock;
// Granted separately to the wait for the window and to the wait for the end, so a slow run may
// take nearly twice this long before it fails.
constexpr auto kDeadline = std::chrono::seconds(60);

// Each query sends one request and blocks for its reply. A null reply, as when a window has
// vanished since it was listed, turns into an empty string, false or no children, so a search goes
// on with the next window.
class X11 final {
public:
    X11() : m_connection(xcb_connect(nullptr, nullptr)) {
        // xcb_connect returns an object even when it fails, so the error state has to be asked
        // for, and the setup data may be read only without an error. On failure m_root stays
        // XCB_NONE, which Connected tests.
        if (xcb_connection_has_error(m_connection) == 0) {
            m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        }
    }
    ~X11() { xcb_disconnect(m_connection); }
    X11(const X11&) = delete;
    X11& operator=(const X11&) = delete;

    [[nodiscard]] bool Connected() const { return m_root != XCB_NONE; }

    // The viewable top-level window of this process: a child of the root, or of a frame of the
    // window manager's.
    [[nodiscard]] std::optional<xcb_window_t> ViewableWindowOf(pid_t pid) {
        // The tree is read anew on each call, so a caller can poll until the window is mapped. Two
        // levels are searched; a client nested deeper is not found.
        for (const xcb_window_t top : Children(m_root)) {
            if (Owns(top, pid) && Viewable(top)) {
                return top;
            }
            for (const xcb_window_t client : Children(top)) {
                if (Owns(client, pid) && Viewable(client)) {
                    return client;
                }
            }
        }
        return std::nullopt;
    }

    [[nodiscard]] std::string Title(xcb_window_t window) {
        return Property(window, Atom("_NET_WM_NAME"), Atom("UTF8_STRING"));
    }

    // What a window manager sends when the user closes the window.
    void RequestClose(xcb_window_t window) {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = Atom("WM_PROTOCOLS");
        message.data.data32[0] = Atom("WM_DELETE_WINDOW");
        message.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(m_connection, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
        // xcb only queues the event, and no reply is awaited here that would push it out; without
        // the flush the program might never be told to close.
        xcb_flush(m_connection);
    }

private:
    xcb_atom_t Atom(const char* name) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
        const xcb_atom_t atom = reply != nullptr ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
        std::free(reply);
        return atom;
    }

    std::string Property(xcb_window_t window, xcb_atom_t name, xcb_atom_t type) {
        // The length counts 32-bit units, so 1024 reads at most 4096 bytes. A property that is
        // absent or of another type yields no bytes.
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            m_connection, xcb_get_property(m_connection, 0, window, name, type, 0, 1024), nullptr);
        std::string value;
        if (reply != nullptr) {
            const auto* bytes = static_cast<const char*>(xcb_get_property_value(reply));
            value.assign(bytes, static_cast<std::size_t>(xcb_get_property_value_length(reply)));
        }
        std::free(reply);
        return value;
    }

    bool Owns(xcb_window_t window, pid_t pid) {
        const std::string value = Property(window, Atom("_NET_WM_PID"), XCB_ATOM_CARDINAL);
        uint32_t owner = 0;
        // _NET_WM_PID is one 32-bit number, hence exactly 4 bytes; a window without it gives 0
        // bytes and matches no process.
        if (value.size() != sizeof owner) {
            return false;
        }
        std::memcpy(&owner, value.data(), sizeof owner);
        return owner == static_cast<uint32_t>(pid);
    }

    bool Viewable(xcb_window_t window) {
        xcb_get_window_attributes_reply_t* reply =
            xcb_get_window_attributes_reply(m_connection, xcb_get_window_attributes(m_connection, window), nullptr);
        // Viewable means that the window and all its ancestors are mapped, so a client in a hidden
        // frame does not count.
        const bool viewable = reply != nullptr && reply->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(reply);
        return viewable;
    }

    std::vector<xcb_window_t> Children(xcb_window_t window) {
        xcb_query_tree_reply_t* reply =
            xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, window), nullptr);
        std::vector<xcb_window_t> children;
        if (reply != nullptr) {
            const xcb_window_t* first = xcb_query_tree_children(reply);
            // The list lies inside the reply, so it is copied before the reply is freed.
            children.assign(first, first + xcb_query_tree_children_length(reply));
        }
        std::free(reply);
        return children;
    }

    xcb_connection_t* m_connection;
    xcb_window_t m_root = XCB_NONE;
};

// The started program; killed if a failed assertion leaves it running.
class Started final {
public:
    explicit Started(const std::filesystem::path& exe) : m_pid(fork()) {
        // Only the child sees 0. If execl returns, it has failed, and _exit leaves without running
        // the test program's own exit handlers; 127 then fails the check for status 0.
        if (m_pid == 0) {
            execl(exe.c_str(), exe.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    ~Started() {
        // While no status is stored the child has not been reaped, so its pid cannot have passed
        // to another process. A failed fork leaves -1, which must not reach kill, where it means
        // every process that may be signalled.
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
            // WNOHANG gives 0 while the child runs. The status can be collected only once, so it
            // is kept, and a later call returns it without waiting.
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
    X11 x;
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
    // The run started with a settings file that held only [Main], so this section must come from
    // the program itself.
    EXPECT_NE(settings.find("[Form]\r\n"), std::string::npos) << settings;
    EXPECT_NE(settings.find("height=496\r\nwidth=486\r\n"), std::string::npos) << settings;
    EXPECT_NE(ReadFileBytes(folder / "Data" / "items.vns").find("[office-pc]"), std::string::npos);
}

} // namespace
} // namespace norvane::test
