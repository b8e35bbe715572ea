#include "platform/Shell.h"

#include "platform/Dialogs.h"

#include <QAbstractNativeEventFilter>
#include <QPointer>
#include <QTimer>

#include <QCursor>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QUrl>
#include <QWindow>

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
    if (QWindow* handle = window_->windowHandle(); handle && handle->startSystemMove())
        return;
    // No window manager to do it: follow the pointer ourselves until the
    // left button goes up.
    following_ = true;
    grabOffset_ = QCursor::pos() - window_->pos();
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
    case QEvent::MouseButtonDblClick:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && IsOnWindow(watched))
            armed_ = !following_;
        break;
    case QEvent::MouseMove:
        if (following_) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->buttons() & Qt::LeftButton)
                window_->move(mouse->globalPosition().toPoint() - grabOffset_);
            else
                following_ = false;   // the button went up where we did not see it
        }
        break;
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            armed_ = false;
            following_ = false;
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace platform
