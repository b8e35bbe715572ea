#include "boxes/Placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace boxes {

void CentreOverOwner(QWidget& box)
{
    QRect area;
    if (const QWidget* owner = box.parentWidget())
        area = owner->window()->frameGeometry();
    else if (const QScreen* screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    platform::CentreOuterFrame(box, area);
}

}  // namespace boxes
