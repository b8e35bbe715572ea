// What the layer asks of the X server and its window manager directly, where
// Qt's own idea of a window may lag behind or be wrong: the window manager
// that runs and what it supports, where a window stands and what frame it
// has, and the conversion between Qt's logical pixels and the server's.
#pragma once

#include <QMargins>
#include <QPointF>
#include <QRect>
#include <QSize>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

class QScreen;

namespace platform::x11 {

constexpr xcb_window_t kNoWindow = XCB_WINDOW_NONE;

struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <class T>
using Reply = std::unique_ptr<T, FreeReply>;

// The X server's connection, or none away from X.
xcb_connection_t* Connection();

xcb_atom_t Atom(xcb_connection_t* x, const char* name);

// The 32-bit items of a window property; none when it is unset or of
// another type.
std::vector<std::uint32_t> Items(xcb_connection_t* x, xcb_window_t window, xcb_atom_t property,
                                 xcb_atom_t type, std::uint32_t most);

xcb_window_t Root(xcb_connection_t* x, xcb_window_t window);

// The check window of the window manager that runs: the root names a check
// window that names itself (a name left behind by a manager that has gone
// does not).
xcb_window_t RunningManager(xcb_connection_t* x, xcb_window_t root);

// Whether the window manager lists `feature` among what it supports.
bool Supports(xcb_connection_t* x, xcb_window_t root, xcb_atom_t feature);

// The frame extents the window manager has set on the window (left, top,
// right, bottom in the server's pixels), or none when it has set none.
std::optional<QMargins> FrameExtents(xcb_connection_t* x, xcb_window_t window);

// The window's client area on the screen, in the server's pixels, or none
// when the server does not know the window.
std::optional<QRect> ClientArea(xcb_connection_t* x, xcb_window_t window);

// Whether the server has the left button down now: the release may still be
// on its way to the program.
bool LeftButtonDown(xcb_connection_t* x, xcb_window_t root);

// Between Qt's logical pixels and the X server's, on one screen. Qt keeps a
// screen's origin where the server has it and scales distances from there;
// the server, and so the window manager, counts in its own pixels.
struct ServerPixels {
    QPointF origin;
    qreal ratio = 1.0;

    explicit ServerPixels(const QScreen* screen);
    QPointF FromLogical(QPointF at) const { return origin + (at - origin) * ratio; }
    QPointF ToLogical(QPointF at) const { return origin + (at - origin) / ratio; }
    QSize FromLogical(QSize size) const { return (QSizeF(size) * ratio).toSize(); }
    QPoint FromLogical(QPoint at) const { return FromLogical(QPointF(at)).toPoint(); }
    QRect FromLogical(const QRect& area) const { return {FromLogical(area.topLeft()), FromLogical(area.size())}; }
};

}  // namespace platform::x11
