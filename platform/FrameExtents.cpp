#include "platform/FrameExtents.h"

#include "platform/Dialogs.h"
#include "platform/XServer.h"

#include <QGuiApplication>
#include <QMargins>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <thread>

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

using namespace x11;

// The frame extents that the window manager has set on the window, waited
// for until the deadline. Asked of the server directly: the answer is a
// property, so no event of the window manager's has to arrive.
std::optional<QMargins> AnnouncedFrame(xcb_connection_t* x, xcb_window_t window, Clock::time_point deadline)
{
    std::optional<QMargins> frame;
    PollUntil(deadline, [&] {
        frame = FrameExtents(x, window);
        return frame.has_value();
    });
    return frame;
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
    if (!Supports(x, root, request)) {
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

// Whether the window's client area stands at `at`, waited for until the
// deadline: a manager may shift a window for a moment while it puts it into
// its frame, but one that a user has moved does not come back. A pixel off
// is still where it was put: on a scaled screen Qt rounds a logical position
// to the server's pixels.
bool StandsAt(xcb_connection_t* x, xcb_window_t window, QPoint at, Clock::time_point deadline)
{
    return PollUntil(deadline, [&] {
        const std::optional<QRect> client = ClientArea(x, window);
        const QPoint off = client ? client->topLeft() - at : QPoint(2, 2);
        return std::abs(off.x()) <= 1 && std::abs(off.y()) <= 1;
    });
}

// Where, in Qt's logical pixels, the client area goes so that the outer
// frame, the client area of `client` grown by `frame`, is centred on `area`,
// all three in the server's pixels, where the frame and the half-pixel rule
// are exact. The client area is what is placed, not the frame: where it
// lands then does not depend on the frame that Qt supposes before the window
// manager has drawn one.
QPoint ClientCentred(const ServerPixels& server, const QRect& area, QSize client, const QMargins& frame)
{
    const QPoint outer = CentredIn(area, client.grownBy(frame));
    return server.ToLogical(QPointF(outer + QPoint(frame.left(), frame.top()))).toPoint();
}

// Centres the outer frame of `window` on `area`, in the server's pixels.
void CentreOnServer(xcb_connection_t* x, QWidget& window, const QRect& area)
{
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
        const std::optional<QRect> drawn = ClientArea(x, id);
        if (!drawn)
            return;
        const QPoint centred = ClientCentred(server, area, drawn->size(), framed);
        if (centred != placed.topLeft() && StandsAt(x, id, server.FromLogical(placed.topLeft()), deadline))
            box->setGeometry(QRect(centred, placed.size()));
    }));
}

// The outer frame of a shown top-level window as the server has it: its
// client area grown by the frame the window manager has announced for it.
// Qt's own frame position is not used: Qt learns a changed frame only at the
// window's next move or resize, and keeps a title bar that a manager drew
// for a moment round a window that asks for none.
std::optional<QRect> ServerOuterFrame(xcb_connection_t* x, const QWidget& window)
{
    if (!window.testAttribute(Qt::WA_WState_Created))
        return std::nullopt;
    const auto id = static_cast<xcb_window_t>(window.winId());
    const std::optional<QRect> client = ClientArea(x, id);
    if (!client)
        return std::nullopt;
    return client->marginsAdded(FrameExtents(x, id).value_or(QMargins()));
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
    CentreOnServer(x, window, ServerPixels(window.screen()).FromLogical(area));
}

void CentreOverWindow(QWidget& window, const QWidget& owner)
{
    xcb_connection_t* x = Connection();
    const std::optional<QRect> ownerFrame = x ? ServerOuterFrame(x, owner) : std::nullopt;
    if (!ownerFrame || !window.isWindow()) {
        CentreOuterFrame(window, owner.frameGeometry());
        return;
    }
    CentreOnServer(x, window, *ownerFrame);
}

}  // namespace platform
