// Where the boxes open.
#pragma once

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <functional>

class QWidget;

namespace boxes {

// Top-left corner that centres `size` on `area`: each offset is half the
// difference, any half pixel dropped, and never left of or above the
// screen's origin.
QPoint CentredIn(const QRect& area, QSize size);

// Centres a box's outer frame on an area when it is shown. A window manager
// tells the size of its frame only after the box is on the screen, so the box
// is centred again when that size first becomes known or changes, as long as
// the user has not moved the box meanwhile.
class FrameCentring final : public QObject {
    Q_OBJECT
public:
    FrameCentring(QWidget* box, std::function<QRect()> area);

    // Centres the box now and watches its frame from here on.
    void Centre();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* box_;
    std::function<QRect()> area_;
    QSize placedFrame_;   // the outer size the last centring went by
    QPoint placedAt_;     // where that centring put the outer frame
    bool watching_ = false;
};

}  // namespace boxes
