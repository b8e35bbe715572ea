#include "platform/Shell.h"

#include "platform/Dialogs.h"
#include "platform/XServer.h"

#include <QAbstractNativeEventFilter>
#include <QPointer>
#include <QTimer>

#include <QDesktopServices>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QUrl>
#include <QWindow>

#include <cstdint>
#include <utility>

#include <xcb/xcb.h>

namespace platform {

namespace {

ShellOpener& Opener()
{
    static ShellOpener opener;
    return opener;
}

// Watches the X server's notices for the destruction of one window.
class DestroyWatch final : public QObject, public QAbstractNativeEventFilter {
public:
    explicit DestroyWatch(QWidget* window) : QObject(window), window_(window)
    {
        qApp->installNativeEventFilter(this);
    }
    ~DestroyWatch() override { qApp->removeNativeEventFilter(this); }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_DESTROY_NOTIFY)
            return false;
        const auto* destroyed = reinterpret_cast<const xcb_destroy_notify_event_t*>(event);
        if (!window_ || !window_->testAttribute(Qt::WA_WState_Created) ||
            destroyed->window != static_cast<xcb_window_t>(window_->winId()))
            return false;
        // Close once the notice has been handled, outside the event filter.
        QTimer::singleShot(0, window_, Guard([window = window_] {
            if (window)
                window->close();
        }));
        return false;
    }

private:
    QPointer<QWidget> window_;
};

// _NET_WM_MOVERESIZE's directions, and its source of a request made by a
// program for its user.
constexpr std::uint32_t kMoveResizeMove = 8;
constexpr std::uint32_t kMoveResizeCancel = 11;
constexpr std::uint32_t kSourceApplication = 1;

void SendMoveResize(xcb_connection_t* x, xcb_window_t root, xcb_window_t window, xcb_atom_t moveResize,
                    QPoint at, std::uint32_t direction)
{
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = moveResize;
    message.data.data32[0] = static_cast<std::uint32_t>(at.x());
    message.data.data32[1] = static_cast<std::uint32_t>(at.y());
    message.data.data32[2] = direction;
    message.data.data32[3] = direction == kMoveResizeCancel ? 0 : XCB_BUTTON_INDEX_1;
    message.data.data32[4] = kSourceApplication;
    xcb_send_event(x, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(x);
}

}  // namespace

void CloseWhenDestroyed(QWidget* window)
{
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        new DestroyWatch(window);
}

void ShellOpen(QWidget* owner, const QString& address, int showCommand)
{
    if (const ShellOpener& opener = Opener()) {
        opener(owner, address, showCommand);
        return;
    }
    // The address goes to the desktop as a URL, never through a command line.
    QDesktopServices::openUrl(QUrl(address));
}

void SetShellOpener(ShellOpener opener)
{
    Opener() = std::move(opener);
}

WindowMover::WindowMover(QWidget* window)
    : QObject(window), window_(window)
{
    // Presses and releases are seen wherever in the window they land, before
    // any control can take them.
    qApp->installEventFilter(this);
}

void WindowMover::RequestMove()
{
    emit MoveRequested();
    if (QWidget* grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
    if (following_ || !armed_)
        return;
    // The press goes to this move; the next move needs a press of its own.
    armed_ = false;
    if (StartManagerMove() || StartPlatformMove())
        return;
    // Nobody to do it: follow the pointer ourselves until the left button
    // goes up. The client area is what is moved: Qt's frame position may
    // hold a frame that no window manager draws.
    following_ = true;
    grabOffset_ = pressedAt_.toPoint() - window_->geometry().topLeft();
}

bool WindowMover::StartManagerMove()
{
    xcb_connection_t* x = x11::Connection();
    if (!x)
        return false;
    const auto id = static_cast<xcb_window_t>(window_->winId());
    const xcb_window_t root = x11::Root(x, id);
    const xcb_atom_t moveResize = x11::Atom(x, "_NET_WM_MOVERESIZE");
    if (root == x11::kNoWindow || x11::RunningManager(x, root) == x11::kNoWindow ||
        !x11::Supports(x, root, moveResize))
        return false;
    // A button let go already gets no move: a manager would start one all
    // the same and carry the window along with no button held.
    if (!x11::LeftButtonDown(x, root))
        return true;
    // The spot the manager moves from is the press's, in the server's pixels:
    // every later pointer position moves the window by its distance from
    // there, so the pressed spot stays under the pointer. (Qt's own request
    // names the last pointer position it handled, placed by where Qt
    // supposes the window to be; on a busy machine that may not yet be where
    // the server has it, and the window jumps by the difference.)
    const QScreen* screen = QGuiApplication::screenAt(pressedAt_.toPoint());
    const QPoint at = x11::ServerPixels(screen ? screen : window_->screen()).FromLogical(pressedAt_).toPoint();
    // The press's grab of the pointer would keep the manager from taking it.
    xcb_ungrab_pointer(x, XCB_CURRENT_TIME);
    SendMoveResize(x, root, id, moveResize, at, kMoveResizeMove);
    managerMove_ = true;
    return true;
}

bool WindowMover::StartPlatformMove()
{
    // Under X the window manager was asked above, by the press's own
    // position; Qt's request would only repeat it with a worse one.
    if (x11::Connection())
        return false;
    // A Wayland compositor moves its windows only itself, and only when the
    // program asks while the press is on; a platform that cannot refuses.
    QWindow* handle = window_->windowHandle();
    return handle && handle->startSystemMove();
}

void WindowMover::CancelManagerMove()
{
    managerMove_ = false;
    xcb_connection_t* x = x11::Connection();
    if (!x || !window_->testAttribute(Qt::WA_WState_Created))
        return;
    const auto id = static_cast<xcb_window_t>(window_->winId());
    if (const xcb_window_t root = x11::Root(x, id); root != x11::kNoWindow)
        SendMoveResize(x, root, id, x11::Atom(x, "_NET_WM_MOVERESIZE"), QPoint(), kMoveResizeCancel);
}

bool WindowMover::IsOnWindow(QObject* watched) const
{
    const auto* widget = qobject_cast<const QWidget*>(watched);
    return widget && widget->window() == window_;
}

bool WindowMover::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton && IsOnWindow(watched)) {
            // A new press: whatever move came before has ended.
            managerMove_ = false;
            armed_ = !following_;
            if (armed_)
                pressedAt_ = mouse->globalPosition();
        }
        break;
    }
    case QEvent::MouseMove: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (following_) {
            if (mouse->buttons() & Qt::LeftButton)
                window_->setGeometry(QRect(mouse->globalPosition().toPoint() - grabOffset_, window_->size()));
            else
                following_ = false;   // the button went up where we did not see it
        } else if (managerMove_ && !(mouse->buttons() & Qt::LeftButton)) {
            CancelManagerMove();   // see the release below
        }
        break;
    }
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            armed_ = false;
            following_ = false;
            // The button went up before the window manager took the pointer
            // over (it takes the release of a move it runs): a move it
            // started now would carry the window along with no button held.
            if (managerMove_)
                CancelManagerMove();
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace platform
