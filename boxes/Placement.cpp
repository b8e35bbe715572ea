#include "boxes/Placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace boxes {

void CentreOverOwner(QWidget& box)
{
    if (const QWidget* owner = box.parentWidget())
        platform::CentreOverWindow(box, *owner->window());
    else if (const QScreen* screen = QGuiApplication::primaryScreen())
        platform::CentreOuterFrame(box, screen->availableGeometry());
}

}  // namespace boxes
