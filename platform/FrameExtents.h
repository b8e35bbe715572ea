// Where a framed top-level window opens: by its outer frame, the window
// manager's title bar and borders included.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace platform {

// Top-left corner that centres `size` on `area`: each offset is half the
// difference, any half pixel dropped, and never left of or above the
// screen's origin.
QPoint CentredIn(const QRect& area, QSize size);

// Puts a top-level window that is about to be mapped (call it from the
// window's show event) so that its outer frame is centred on `area`.
//
// Under X the window manager is asked, before the map, what frame it will
// draw (EWMH frame extents) and the window is placed once from its answer.
// A manager that answers only once it has framed the window gets one
// correction right after the map, made only while the window still stands
// where it was put. Nothing acts on later moves: whatever moves the window
// afterwards, the user or the manager on the user's behalf, is left alone.
void CentreOuterFrame(QWidget& window, const QRect& area);

// The same, centred on the outer frame of the shown top-level window
// `owner`, as the X server has that frame now.
void CentreOverWindow(QWidget& window, const QWidget& owner);

}  // namespace platform
