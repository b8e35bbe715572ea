// Where the boxes open.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace boxes {

// Top-left corner that centres `size` on `area`: each offset is half the
// difference, any half pixel dropped, and never left of or above the
// screen's origin.
QPoint CentredIn(const QRect& area, QSize size);

}  // namespace boxes
