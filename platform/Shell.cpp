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
}

void WindowMover::RequestMove()
{
    emit MoveRequested();
    if (QWidget* grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
    if (following_ || !(QGuiApplication::mouseButtons() & Qt::LeftButton))
        return;
    if (QWindow* handle = window_->windowHandle(); handle && handle->startSystemMove())
        return;
    // No window manager to do it: follow the pointer ourselves until the
    // left button goes up.
    following_ = true;
    grabOffset_ = QCursor::pos() - window_->pos();
    qApp->installEventFilter(this);
}

bool WindowMover::eventFilter(QObject* watched, QEvent* event)
{
    if (following_) {
        switch (event->type()) {
        case QEvent::MouseMove: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->buttons() & Qt::LeftButton) {
                window_->move(mouse->globalPosition().toPoint() - grabOffset_);
                break;
            }
            [[fallthrough]];   // the button went up where we did not see it
        }
        case QEvent::MouseButtonRelease:
            if (!(static_cast<QMouseEvent*>(event)->buttons() & Qt::LeftButton)) {
                following_ = false;
                qApp->removeEventFilter(this);
            }
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace platform
