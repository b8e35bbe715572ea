#include "boxes/Placement.h"

#include <algorithm>

namespace boxes {

QPoint CentredIn(const QRect& area, QSize size)
{
    // Integer division truncates towards zero, as the half-pixel rule wants
    // for boxes larger than the area too.
    const int left = area.left() + (area.width() - size.width()) / 2;
    const int top = area.top() + (area.height() - size.height()) / 2;
    return {std::max(0, left), std::max(0, top)};
}

}  // namespace boxes
