#pragma once

// The X server's side of a test on a real X11 display, over a connection of the test's own, so
// that what the windows are is read from the server, not from the program. For the tests that
// run on a virtual display (the x11 runner of tests/CMakeLists.txt), which link xcb.
#include <QMargins>
#include <QRect>
#include <QSize>
#include <xcb/xcb.h>

#include <sys/types.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace norvane::test {

class X11Server final {
public:
    X11Server() : m_connection(xcb_connect(nullptr, nullptr)) {
        if (xcb_connection_has_error(m_connection) == 0) {
            m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        }
    }
    ~X11Server() { xcb_disconnect(m_connection); }
    X11Server(const X11Server&) = delete;
    X11Server& operator=(const X11Server&) = delete;

    [[nodiscard]] bool Connected() const { return m_root != XCB_NONE; }

    [[nodiscard]] bool HasWindowManager() {
        return !Cardinals(m_root, "_NET_SUPPORTING_WM_CHECK", XCB_ATOM_WINDOW).empty();
    }

    // Left, right, top, bottom as the window manager announced them; empty until it has.
    [[nodiscard]] std::vector<uint32_t> FrameExtents(xcb_window_t window) {
        return Cardinals(window, "_NET_FRAME_EXTENTS", XCB_ATOM_CARDINAL);
    }

    // The client area on the screen.
    [[nodiscard]] QRect Client(xcb_window_t window) {
        xcb_get_geometry_reply_t* geometry =
            xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, window), nullptr);
        xcb_translate_coordinates_reply_t* origin = xcb_translate_coordinates_reply(
            m_connection, xcb_translate_coordinates(m_connection, window, m_root, 0, 0), nullptr);
        QRect rect;
        if (geometry != nullptr && origin != nullptr) {
            rect = QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
        }
        std::free(geometry);
        std::free(origin);
        return rect;
    }

    // The outer rectangle: the client area with the frame's extents around it.
    [[nodiscard]] QRect Outer(xcb_window_t window) {
        const std::vector<uint32_t> e = FrameExtents(window);
        const QMargins frame = e.size() == 4 ? QMargins(int(e[0]), int(e[2]), int(e[1]), int(e[3])) : QMargins();
        return Client(window).marginsAdded(frame);
    }

    [[nodiscard]] bool Viewable(xcb_window_t window) {
        xcb_get_window_attributes_reply_t* attributes =
            xcb_get_window_attributes_reply(m_connection, xcb_get_window_attributes(m_connection, window), nullptr);
        const bool viewable = attributes != nullptr && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(attributes);
        return viewable;
    }

    // ICCCM's WM_STATE: 1 normal, 3 iconic; 0 where the window manager has not set it.
    [[nodiscard]] uint32_t WmState(xcb_window_t window) {
        const std::vector<uint32_t> state = Cardinals(window, "WM_STATE", Atom("WM_STATE"));
        return state.empty() ? 0 : state[0];
    }

    [[nodiscard]] std::vector<std::string> AtomNames(xcb_window_t window, const char* property) {
        std::vector<std::string> names;
        for (const uint32_t atom : Cardinals(window, property, XCB_ATOM_ATOM)) {
            xcb_get_atom_name_reply_t* name =
                xcb_get_atom_name_reply(m_connection, xcb_get_atom_name(m_connection, atom), nullptr);
            if (name != nullptr) {
                names.emplace_back(xcb_get_atom_name_name(name), size_t(xcb_get_atom_name_name_length(name)));
            }
            std::free(name);
        }
        return names;
    }

    // Motif hints as the program set them: flags, functions, decorations.
    [[nodiscard]] std::vector<uint32_t> MotifHints(xcb_window_t window) {
        const xcb_atom_t hints = Atom("_MOTIF_WM_HINTS");
        return Cardinals(window, "_MOTIF_WM_HINTS", hints);
    }

    // What the user's clicks on a frame ask of the window manager.
    void CloseBox(xcb_window_t window) { Send(window, "_NET_CLOSE_WINDOW", {XCB_CURRENT_TIME, 2, 0, 0, 0}); }
    void MinimizeBox(xcb_window_t window) { Send(window, "WM_CHANGE_STATE", {3, 0, 0, 0, 0}); }
    void MaximizeBox(xcb_window_t window) {
        Send(window, "_NET_WM_STATE",
             {1, Atom("_NET_WM_STATE_MAXIMIZED_VERT"), Atom("_NET_WM_STATE_MAXIMIZED_HORZ"), 2, 0});
    }
    void Activate(xcb_window_t window) { Send(window, "_NET_ACTIVE_WINDOW", {2, XCB_CURRENT_TIME, 0, 0, 0}); }
    // A drag on the frame's edge: a new client size, the top-left staying.
    void ResizeClient(xcb_window_t window, QSize size) {
        const uint32_t widthHeightFromUser = (1u << 10) | (1u << 11) | (2u << 12);
        Send(window, "_NET_MOVERESIZE_WINDOW",
             {widthHeightFromUser, 0, 0, uint32_t(size.width()), uint32_t(size.height())});
    }

    // The viewable top-level window of a process: a child of the root, or of a window manager's
    // frame; none while it has not shown one.
    [[nodiscard]] std::optional<xcb_window_t> ViewableWindowOf(pid_t pid) {
        for (const xcb_window_t top : Children(m_root)) {
            if (OwnedBy(top, pid) && Viewable(top)) {
                return top;
            }
            for (const xcb_window_t client : Children(top)) {
                if (OwnedBy(client, pid) && Viewable(client)) {
                    return client;
                }
            }
        }
        return std::nullopt;
    }

    [[nodiscard]] std::string Title(xcb_window_t window) {
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            m_connection, xcb_get_property(m_connection, 0, window, Atom("_NET_WM_NAME"), Atom("UTF8_STRING"), 0, 1024),
            nullptr);
        std::string title;
        if (reply != nullptr) {
            title.assign(static_cast<const char*>(xcb_get_property_value(reply)),
                         size_t(xcb_get_property_value_length(reply)));
        }
        std::free(reply);
        return title;
    }

    // What a window manager sends the window when the user closes it (ICCCM's WM_DELETE_WINDOW).
    void RequestClose(xcb_window_t window) {
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = window;
        event.type = Atom("WM_PROTOCOLS");
        event.data.data32[0] = Atom("WM_DELETE_WINDOW");
        event.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(m_connection, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
        xcb_flush(m_connection);
    }

private:
    bool OwnedBy(xcb_window_t window, pid_t pid) {
        const std::vector<uint32_t> owner = Cardinals(window, "_NET_WM_PID", XCB_ATOM_CARDINAL);
        return !owner.empty() && owner[0] == uint32_t(pid);
    }

    std::vector<xcb_window_t> Children(xcb_window_t window) {
        xcb_query_tree_reply_t* reply =
            xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, window), nullptr);
        std::vector<xcb_window_t> children;
        if (reply != nullptr) {
            const xcb_window_t* first = xcb_query_tree_children(reply);
            children.assign(first, first + xcb_query_tree_children_length(reply));
        }
        std::free(reply);
        return children;
    }

    xcb_atom_t Atom(const char* name) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 0, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t atom = reply != nullptr ? reply->atom : XCB_NONE;
        std::free(reply);
        return atom;
    }

    std::vector<uint32_t> Cardinals(xcb_window_t window, const char* property, xcb_atom_t type) {
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            m_connection, xcb_get_property(m_connection, 0, window, Atom(property), type, 0, 64), nullptr);
        std::vector<uint32_t> values;
        if (reply != nullptr && reply->format == 32) {
            const auto* data = static_cast<const uint32_t*>(xcb_get_property_value(reply));
            values.assign(data, data + xcb_get_property_value_length(reply) / 4);
        }
        std::free(reply);
        return values;
    }

    void Send(xcb_window_t window, const char* type, std::vector<uint32_t> data) {
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = window;
        event.type = Atom(type);
        std::copy(data.begin(), data.end(), event.data.data32);
        xcb_send_event(m_connection, 0, m_root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&event));
        xcb_flush(m_connection);
    }

    xcb_connection_t* m_connection;
    xcb_window_t m_root = XCB_NONE;
};

} // namespace norvane::test
