#include "qt/WindowFrame.h"

#include <QGuiApplication>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

namespace norvane {
namespace {

struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};

xcb_connection_t* X11Connection() {
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->connection() : nullptr;
}

xcb_atom_t FrameExtentsAtom(xcb_connection_t* connection) {
    static const xcb_atom_t atom = [connection] {
        static constexpr char kName[] = "_NET_FRAME_EXTENTS";
        const std::unique_ptr<xcb_intern_atom_reply_t, FreeReply> reply(
            xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof kName - 1, kName), nullptr));
        return reply != nullptr ? reply->atom : xcb_atom_t(XCB_NONE);
    }();
    return atom;
}

// Left, right, top, bottom, as the window manager set them; nothing where it has not.
std::optional<QMargins> X11FrameExtents(const QWindow& window) {
    xcb_connection_t* connection = X11Connection();
    if (connection == nullptr || FrameExtentsAtom(connection) == XCB_NONE) {
        return std::nullopt;
    }
    const auto id = static_cast<xcb_window_t>(window.winId());
    const std::unique_ptr<xcb_get_property_reply_t, FreeReply> reply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, id, FrameExtentsAtom(connection), XCB_ATOM_CARDINAL, 0, 4),
        nullptr));
    if (reply == nullptr || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 16) {
        return std::nullopt;
    }
    uint32_t e[4];
    std::memcpy(e, xcb_get_property_value(reply.get()), sizeof e);
    return QMargins(int(e[0]), int(e[2]), int(e[1]), int(e[3]));
}

} // namespace

QMargins WindowFrame(const QWindow& window) {
    if (window.handle() == nullptr) {
        return {};
    }
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        if (const std::optional<QMargins> extents = X11FrameExtents(window)) {
            return *extents;
        }
    }
    // Qt's fallback walks the window tree; while a window manager lets go of a window it can come
    // out negative, which is no frame at all.
    const QMargins margins = window.frameMargins();
    const bool valid = margins.left() >= 0 && margins.top() >= 0 && margins.right() >= 0 && margins.bottom() >= 0;
    return valid ? margins : QMargins();
}

} // namespace norvane
