// Opening web addresses, and moving borderless windows.
#pragma once

#include <QObject>
#include <QString>
#include <QWidget>
#include <functional>

namespace platform {

constexpr int kShowHide = 0;   // SW_HIDE
constexpr int kShow = 5;       // SW_SHOW

// Hands an address to the desktop's default handler. The owner and the show
// command are handed over for the record; the result is not examined.
void ShellOpen(QWidget* owner, const QString& address, int showCommand);

// Tests replace the opener to see what would be opened; an empty function
// restores the desktop's handler.
using ShellOpener = std::function<void(QWidget* owner, const QString& address, int showCommand)>;
void SetShellOpener(ShellOpener opener);

// The window drag of a borderless window: on every request the window system
// is asked to move the window with the pointer while the left button is held
// (the X window manager, or any other platform's own move, as on Wayland; a
// pointer-following move where neither takes it); with no button held
// nothing moves.
//
// "Held" means a left press on the window that the mover saw itself and that
// has neither been released nor handed to a move yet. The button state Qt
// reports is not enough: a window manager that carries out a move takes the
// release, and Qt goes on believing the button is down.
//
// Either way the move keeps the pressed spot of the window under the
// pointer: the window manager is told where on the screen the press was, as
// the server reported it, not where Qt supposes the window to be.
class WindowMover final : public QObject {
    Q_OBJECT
public:
    explicit WindowMover(QWidget* window);
    void RequestMove();

signals:
    void MoveRequested();   // every request, whether or not a move follows

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool IsOnWindow(QObject* watched) const;
    // Hands the move to the window manager; false when none runs that takes
    // it, and true also when the button is up already and no move is made.
    bool StartManagerMove();
    // Hands the move to a platform other than X; false when it refuses.
    bool StartPlatformMove();
    void CancelManagerMove();

    QWidget* window_;
    bool armed_ = false;          // a left press on the window is still down
    bool following_ = false;      // our own pointer-following move runs
    bool managerMove_ = false;    // a move was handed to the window manager
    QPointF pressedAt_;           // on the screen, in Qt's logical pixels
    QPoint grabOffset_;
};

// When the window system destroys the window from outside (as `xdotool
// windowclose` does), the window is closed as by the system close command,
// rather than leaving a program running with nothing on the screen.
void CloseWhenDestroyed(QWidget* window);

}  // namespace platform
