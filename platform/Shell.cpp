#include "platform/Shell.h"

#include <QCursor>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QUrl>
#include <QWindow>

#include <utility>

namespace platform {

namespace {

ShellOpener& Opener()
{
    static ShellOpener opener;
    return opener;
}

}  // namespace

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
