// Where the boxes open.
#pragma once

#include "platform/FrameExtents.h"

class QWidget;

namespace boxes {

using platform::CentredIn;

// Centres a box's outer frame over its owner's window, or on the screen when
// it has none. Called from the box's show event, before the box is mapped;
// the box is placed once and then stays wherever it is moved.
void CentreOverOwner(QWidget& box);

}  // namespace boxes
