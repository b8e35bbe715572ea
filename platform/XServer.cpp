/*
 * Answers questions about windows by asking the X server over Qt's own xcb connection: each call
 * sends one request, waits for its reply and frees it through Reply. Connection() is null off X,
 * so callers check it before any other call. Atom and Items carry the window-manager checks, and
 * ServerPixels converts Qt's logical pixels into the server's pixels that ClientArea and
 * FrameExtents report.
 */
#include "platform/XServer.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cstring>

namespace platform::x11 {

xcb_connection_t* Connection()
{
    // Any other platform gives null before the native interface is asked for.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t Atom(xcb_connection_t* x, const char* name)
{
    // With only_if_exists 0 the server creates a missing atom; a failed request gives
    // XCB_ATOM_NONE.
    const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        x, xcb_intern_atom(x, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

std::vector<std::uint32_t> Items(xcb_connection_t* x, xcb_window_t window, xcb_atom_t property,
                                 xcb_atom_t type, std::uint32_t most)
{
    const Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(x, xcb_get_property(x, 0, window, property, type, 0, most), nullptr));
    // An unset property comes back typed None, and any type or format other than the one asked for
    // gives an empty list.
    if (!reply || reply->type != type || reply->format != 32)
        return {};
    const auto* items = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    // The value length is in bytes, so 16 bytes give four items.
    return {items, items + xcb_get_property_value_length(reply.get()) / 4};
}

xcb_window_t Root(xcb_connection_t* x, xcb_window_t window)
{
    const Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(x, xcb_query_tree(x, window), nullptr));
    return tree ? tree->root : kNoWindow;
}

xcb_window_t RunningManager(xcb_connection_t* x, xcb_window_t root)
{
    const xcb_atom_t check = Atom(x, "_NET_SUPPORTING_WM_CHECK");
    const std::vector<std::uint32_t> named = Items(x, root, check, XCB_ATOM_WINDOW, 1);
    // Comparing whole vectors also rejects a check window whose own property is missing or holds
    // another id.
    if (named.size() != 1 || Items(x, named[0], check, XCB_ATOM_WINDOW, 1) != named)
        return kNoWindow;
    return named[0];
}

bool Supports(xcb_connection_t* x, xcb_window_t root, xcb_atom_t feature)
{
    const std::vector<std::uint32_t> supported =
        Items(x, root, Atom(x, "_NET_SUPPORTED"), XCB_ATOM_ATOM, 4096);
    return std::find(supported.begin(), supported.end(), feature) != supported.end();
}

std::optional<QMargins> FrameExtents(xcb_connection_t* x, xcb_window_t window)
{
    const std::vector<std::uint32_t> frame =
        Items(x, window, Atom(x, "_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL, 4);
    // Anything but four items counts as no extents; top and right swap places to fit QMargins, so
    // extents 4,4,30,4 become QMargins(4,30,4,4).
    if (frame.size() != 4)
        return std::nullopt;
    // The property lists left, right, top, bottom.
    return QMargins(static_cast<int>(frame[0]), static_cast<int>(frame[2]), static_cast<int>(frame[1]),
                    static_cast<int>(frame[3]));
}

std::optional<QRect> ClientArea(xcb_connection_t* x, xcb_window_t window)
{
    const Reply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(x, xcb_get_geometry(x, window), nullptr));
    if (!geometry)
        return std::nullopt;
    // The geometry's x and y are relative to the parent, which a window manager may have replaced
    // by its frame, so the origin is translated into root coordinates.
    const Reply<xcb_translate_coordinates_reply_t> at(xcb_translate_coordinates_reply(
        x, xcb_translate_coordinates(x, window, geometry->root, 0, 0), nullptr));
    if (!at)
        return std::nullopt;
    return QRect(at->dst_x, at->dst_y, geometry->width, geometry->height);
}

bool LeftButtonDown(xcb_connection_t* x, xcb_window_t root)
{
    const Reply<xcb_query_pointer_reply_t> pointer(xcb_query_pointer_reply(x, xcb_query_pointer(x, root), nullptr));
    return pointer && (pointer->mask & XCB_BUTTON_MASK_1);
}

ServerPixels::ServerPixels(const QScreen* screen)
{
    // Without a screen, origin stays (0,0) and ratio 1, so every conversion returns its input.
    if (screen) {
        origin = screen->geometry().topLeft();
        ratio = screen->devicePixelRatio();
    }
}

}  // namespace platform::x11
