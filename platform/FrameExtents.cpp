#include "platform/FrameExtents.h"

#include "platform/Dialogs.h"

#include <QGuiApplication>
#include <QMargins>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

namespace platform {

QPoint CentredIn(const QRect& area, QSize size)
{
    // Integer division truncates towards zero, as the half-pixel rule wants
    // for boxes larger than the area too.
    const int left = area.left() + (area.width() - size.width()) / 2;
    const int top = area.top() + (area.height() - size.height()) / 2;
    return {std::max(0, left), std::max(0, top)};
}

namespace {

// How long a window manager may take to announce a frame: asked before the
// window is mapped, and once it shows the window. One that answers does so
// within milliseconds; the waits only bound one that never does.
constexpr auto kAnswerWait = std::chrono::milliseconds(200);
constexpr auto kFramingWait = std::chrono::milliseconds(500);
constexpr auto kPollEvery = std::chrono::milliseconds(2);

using Clock = std::chrono::steady_clock;

// Asks the server until `done` holds or the deadline passes; whether it held.
template <class Test>
bool PollUntil(Clock::time_point deadline, Test done)
{
    for (;;) {
        if (done())
            return true;
        if (Clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(kPollEvery);
    }
}

constexpr xcb_window_t kNoWindow = XCB_WINDOW_NONE;

struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <class T>
using Reply = std::unique_ptr<T, FreeReply>;

// The X server's connection, or none away from X.
xcb_connection_t* Connection()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t Atom(xcb_connection_t* x, const char* name)
{
    const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        x, xcb_intern_atom(x, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// The 32-bit items of a window property; none when it is unset or of
// another type.
std::vector<std::uint32_t> Items(xcb_connection_t* x, xcb_window_t window, xcb_atom_t property,
                                 xcb_atom_t type, std::uint32_t most)
{
    const Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(x, xcb_get_property(x, 0, window, property, type, 0, most), nullptr));
    if (!reply || reply->type != type || reply->format != 32)
        return {};
    const auto* items = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    return {items, items + xcb_get_property_value_length(reply.get()) / 4};
}

xcb_window_t Root(xcb_connection_t* x, xcb_window_t window)
{
    const Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(x, xcb_query_tree(x, window), nullptr));
    return tree ? tree->root : kNoWindow;
}

// The check window of the window manager that runs: the root names a check
// window that names itself (a name left behind by a manager that has gone
// does not).
xcb_window_t RunningManager(xcb_connection_t* x, xcb_window_t root)
{
    const xcb_atom_t check = Atom(x, "_NET_SUPPORTING_WM_CHECK");
    const std::vector<std::uint32_t> named = Items(x, root, check, XCB_ATOM_WINDOW, 1);
    if (named.size() != 1 || Items(x, named[0], check, XCB_ATOM_WINDOW, 1) != named)
        return kNoWindow;
    return named[0];
}

// Whether the window manager lists the frame request among what it supports.
bool ListsRequest(xcb_connection_t* x, xcb_window_t root, xcb_atom_t request)
{
    const std::vector<std::uint32_t> supported =
        Items(x, root, Atom(x, "_NET_SUPPORTED"), XCB_ATOM_ATOM, 4096);
    return std::find(supported.begin(), supported.end(), request) != supported.end();
}

// The frame extents that the window manager has set on the window, waited
// for until the deadline. Asked of the server directly: the answer is a
// property, so no event of the window manager's has to arrive.
std::optional<QMargins> AnnouncedFrame(xcb_connection_t* x, xcb_window_t window, Clock::time_point deadline)
{
    const xcb_atom_t extents = Atom(x, "_NET_FRAME_EXTENTS");
    std::vector<std::uint32_t> frame;
    if (!PollUntil(deadline, [&] {
            frame = Items(x, window, extents, XCB_ATOM_CARDINAL, 4);
            return frame.size() == 4;
        }))
        return std::nullopt;
    // left, right, top, bottom
    return QMargins(static_cast<int>(frame[0]), static_cast<int>(frame[2]), static_cast<int>(frame[1]),
                    static_cast<int>(frame[3]));
}

// What a window manager said, before the map, of the frame it will put
// round a window.
struct FrameAnswer {
    bool managed = false;             // a window manager frames the window
    std::optional<QMargins> frame;    // none when it kept silent
};

// The frame that the window manager will put round a window not yet mapped:
// none without a window manager, nothing when it does not answer in time.
FrameAnswer AskFrame(xcb_connection_t* x, xcb_window_t window)
{
    // Some managers list the request but answer it only for windows they
    // have framed already; once one has kept silent it is not waited for
    // again, and its frame is learnt after the map.
    static xcb_window_t silentManager = kNoWindow;
    const xcb_window_t root = Root(x, window);
    const xcb_atom_t request = Atom(x, "_NET_REQUEST_FRAME_EXTENTS");
    const xcb_window_t manager = root == kNoWindow ? kNoWindow : RunningManager(x, root);
    if (manager == kNoWindow)
        return {false, QMargins()};

    // The frame of an earlier showing may be out of date: only the answer
    // to this request counts, and after the map only the frame of this one.
    xcb_delete_property(x, window, Atom(x, "_NET_FRAME_EXTENTS"));
    // One that does not list the request is not asked: its frame is learnt
    // after the map.
    if (!ListsRequest(x, root, request)) {
        xcb_flush(x);
        return {true, std::nullopt};
    }
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = request;
    xcb_send_event(x, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(x);
    if (manager == silentManager)
        return {true, std::nullopt};
    const std::optional<QMargins> frame = AnnouncedFrame(x, window, Clock::now() + kAnswerWait);
    if (!frame)
        silentManager = manager;
    return {true, frame};
}

// Whether the window manager has framed the window and shows it, waited for
// until the deadline: only then is the frame it announces the one it drew.
bool Shown(xcb_connection_t* x, xcb_window_t window, Clock::time_point deadline)
{
    return PollUntil(deadline, [&] {
        const Reply<xcb_get_window_attributes_reply_t> attributes(
            xcb_get_window_attributes_reply(x, xcb_get_window_attributes(x, window), nullptr));
        return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    });
}

// Where the window's client area stands on the screen.
QPoint ClientOrigin(xcb_connection_t* x, xcb_window_t window)
{
    const Reply<xcb_translate_coordinates_reply_t> at(xcb_translate_coordinates_reply(
        x, xcb_translate_coordinates(x, window, Root(x, window), 0, 0), nullptr));
    return at ? QPoint(at->dst_x, at->dst_y) : QPoint();
}

// The size of the window's client area in the server's pixels, once it is
// shown: what Qt made of its logical size, or what the window manager made
// of that. (Scaled by a fraction, Qt asks for sizes in steps of two pixels,
// and a manager that keeps to the steps makes an odd height one pixel
// taller.)
std::optional<QSize> ClientSize(xcb_connection_t* x, xcb_window_t window)
{
    const Reply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(x, xcb_get_geometry(x, window), nullptr));
    if (!geometry)
        return std::nullopt;
    return QSize(geometry->width, geometry->height);
}

// Whether the window's client area stands at `at`, waited for until the
// deadline: a manager may shift a window for a moment while it puts it into
// its frame, but one that a user has moved does not come back. A pixel off
// is still where it was put: on a scaled screen Qt rounds a logical position
// to the server's pixels.
bool StandsAt(xcb_connection_t* x, xcb_window_t window, QPoint at, Clock::time_point deadline)
{
    return PollUntil(deadline, [&] {
        const QPoint off = ClientOrigin(x, window) - at;
        return std::abs(off.x()) <= 1 && std::abs(off.y()) <= 1;
    });
}

// Between Qt's logical pixels and the X server's, on the window's screen.
// Qt keeps a screen's origin where the server has it and scales distances
// from there; the window manager counts its frame in the server's pixels.
struct ServerPixels {
    QPointF origin;
    qreal ratio = 1.0;

    explicit ServerPixels(const QScreen* screen)
    {
        if (screen) {
            origin = screen->geometry().topLeft();
            ratio = screen->devicePixelRatio();
        }
    }
    QPointF FromLogical(QPointF at) const { return origin + (at - origin) * ratio; }
    QPointF ToLogical(QPointF at) const { return origin + (at - origin) / ratio; }
    QSize FromLogical(QSize size) const { return (QSizeF(size) * ratio).toSize(); }
    QPoint FromLogical(QPoint at) const { return FromLogical(QPointF(at)).toPoint(); }
};

// Where, in Qt's logical pixels, the client area goes so that the outer
// frame, the client area of `client` grown by `frame` (both in the server's
// pixels), is centred on `area`. The centring is done in the server's
// pixels, where the frame and the half-pixel rule are exact. The client area
// is what is placed, not the frame: where it lands then does not depend on
// the frame that Qt supposes before the window manager has drawn one.
QPoint ClientCentred(const ServerPixels& server, const QRect& area, QSize client, const QMargins& frame)
{
    const QRect serverArea(server.FromLogical(area.topLeft()), server.FromLogical(area.size()));
    const QPoint outer = CentredIn(serverArea, client.grownBy(frame));
    return server.ToLogical(QPointF(outer + QPoint(frame.left(), frame.top()))).toPoint();
}

}  // namespace

void CentreOuterFrame(QWidget& window, const QRect& area)
{
    xcb_connection_t* x = Connection();
    if (!x || !window.isWindow()) {
        // No window manager to ask: the frame is whatever the platform says.
        window.move(CentredIn(area, window.frameGeometry().size()));
        return;
    }
    const auto id = static_cast<xcb_window_t>(window.winId());   // creates the X window if need be
    const ServerPixels server(window.screen());
    const FrameAnswer answer = AskFrame(x, id);
    const QMargins used = answer.frame.value_or(QMargins());
    // The server's window may not have its size yet: it takes it when
    // mapped, from the size Qt has now.
    const QRect placed(ClientCentred(server, area, server.FromLogical(window.size()), used), window.size());
    window.setGeometry(placed);
    if (!answer.managed)
        return;

    // Not every manager knows its frame before the map: one answers the
    // request only for windows it has framed already, another does not take
    // the request at all. The frame it announces once it shows the window
    // is the one it drew, round the client area it gave the window; where
    // they put the box elsewhere, it is set right once, and only while it
    // still stands where it was put.
    QTimer::singleShot(0, &window, Guard([x, id, server, area, placed, used, box = QPointer<QWidget>(&window)] {
        if (!box || !box->isVisible())
            return;
        const auto deadline = Clock::now() + kFramingWait;
        if (!Shown(x, id, deadline))
            return;
        const QMargins framed = AnnouncedFrame(x, id, deadline).value_or(used);
        const std::optional<QSize> drawn = ClientSize(x, id);
        if (!drawn)
            return;
        const QPoint centred = ClientCentred(server, area, *drawn, framed);
        if (centred != placed.topLeft() && StandsAt(x, id, server.FromLogical(placed.topLeft()), deadline))
            box->setGeometry(QRect(centred, placed.size()));
    }));
}

}  // namespace platform
