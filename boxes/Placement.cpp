#include "boxes/Placement.h"

#include <QEvent>
#include <QWidget>

#include <algorithm>
#include <utility>

namespace boxes {

QPoint CentredIn(const QRect& area, QSize size)
{
    // Integer division truncates towards zero, as the half-pixel rule wants
    // for boxes larger than the area too.
    const int left = area.left() + (area.width() - size.width()) / 2;
    const int top = area.top() + (area.height() - size.height()) / 2;
    return {std::max(0, left), std::max(0, top)};
}

FrameCentring::FrameCentring(QWidget* box, std::function<QRect()> area)
    : QObject(box), box_(box), area_(std::move(area))
{
    box_->installEventFilter(this);
}

void FrameCentring::Centre()
{
    placedFrame_ = box_->frameGeometry().size();
    placedAt_ = CentredIn(area_(), placedFrame_);
    watching_ = true;
    // move() places a top-level window by its outer frame.
    box_->move(placedAt_);
}

bool FrameCentring::eventFilter(QObject* watched, QEvent* event)
{
    if (watching_ && watched == box_) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Expose:
        case QEvent::UpdateRequest:
            if (box_->frameGeometry().size() != placedFrame_)
                Centre();
            else if (event->type() == QEvent::Move && box_->pos() != placedAt_)
                watching_ = false;   // the user moved it: it stays where it was put
            break;
        case QEvent::Hide:
            watching_ = false;
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace boxes
