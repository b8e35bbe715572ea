#include "platform/Controls.h"

#include "platform/Jpeg.h"

#include <QEvent>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace platform {

namespace {

// Qt gives a release to the control that took the press. The right button's
// context request belongs to the picture the pointer is over when it is
// released, wherever the press was made.
void RaiseContextPopupUnder(QWidget* receiver, const QMouseEvent* event)
{
    QWidget* top = receiver->window();
    const QPoint at = receiver->mapTo(top, event->position().toPoint());
    if (auto* picture = qobject_cast<Picture*>(top->childAt(at)))
        emit picture->ContextPopup();
}

}  // namespace

// ---------------------------------------------------------------- Label

Label::Label(QWidget* parent) : QLabel(parent)
{
    setAutoFillBackground(false);
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
}

void Label::SetCaption(const QString& caption)
{
    setText(caption);
    FitToText();
}

void Label::FitToText()
{
    const QRect old = geometry();
    int width = old.width();
    int height = 0;
    if (wordWrap()) {
        height = heightForWidth(width);
    } else {
        const QSize hint = sizeHint();
        width = hint.width();
        height = hint.height();
    }
    const int left = (alignment() & Qt::AlignRight) ? old.x() + old.width() - width : old.x();
    setGeometry(left, old.y(), width, height);
}

bool Label::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::Polish: {
        const bool handled = QLabel::event(event);
        FitToText();  // the form gives text, font and buddy before this
        return handled;
    }
    case QEvent::Shortcut:
        // The accelerator only moves the focus; it never presses a button
        // buddy and never counts as a click on the label.
        if (QWidget* target = buddy()) {
            if (target->isEnabled() && target->focusPolicy() != Qt::NoFocus)
                target->setFocus(Qt::ShortcutFocusReason);
            return true;
        }
        break;
    default:
        break;
    }
    return QLabel::event(event);
}

void Label::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange && testAttribute(Qt::WA_WState_Polished))
        FitToText();
}

void Label::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        pressed_ = true;
    event->accept();
}

void Label::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        const bool click = pressed_ && rect().contains(event->position().toPoint());
        pressed_ = false;
        if (click)
            emit Click();
    } else if (event->button() == Qt::RightButton) {
        RaiseContextPopupUnder(this, event);
    }
    event->accept();
}

// The second press of a double-click starts no click of its own, so a
// double-click is one click.
void Label::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
}

void Label::mouseMoveEvent(QMouseEvent* event)
{
    emit MouseMove();
    event->accept();
}

// ---------------------------------------------------------------- DropDownList

// Change follows the user's choice of another entry only. Qt's activated()
// is user-only and, for the arrow keys and the wheel, comes only when the
// entry changes; a choice in the popup comes even for the entry already
// shown, and that one is no change, so it is left out.
DropDownList::DropDownList(QWidget* parent) : QComboBox(parent)
{
    setEditable(false);
    connect(this, &QComboBox::currentIndexChanged, this, [this] { changed_ = true; });
    connect(this, &QComboBox::activated, this, [this] {
        const bool changed = changed_;
        changed_ = false;
        if (changed)
            emit Change();
    });
}

void DropDownList::showPopup()
{
    changed_ = false;
    QComboBox::showPopup();
}

void DropDownList::keyPressEvent(QKeyEvent* event)
{
    const QString text = event->text();
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    // Space keeps opening the list, as the box's own handling does.
    if (modifiers != Qt::NoModifier || event->key() == Qt::Key_Space || text.isEmpty() || !text.at(0).isPrint()) {
        QComboBox::keyPressEvent(event);
        return;
    }
    TypeLetters(text, event->timestamp());
    event->accept();
}

void DropDownList::TypeLetters(const QString& letters, quint64 timestamp)
{
    constexpr qint64 kPauseMs = 500;
    // The pause is measured between the window system's stamps of the keys;
    // keys made up by a program carry none and are timed here instead.
    static const QElapsedTimer clock = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    const bool stamped = timestamp != 0;
    const qint64 now = stamped ? static_cast<qint64>(timestamp) : clock.elapsed();
    const bool pause = prefix_.isEmpty() || stamped != lastStamped_ || now < lastTyped_ || now - lastTyped_ >= kPauseMs;
    prefix_ = pause ? letters : prefix_ + letters;
    lastTyped_ = now;
    lastStamped_ = stamped;

    const int n = count();
    for (int i = 0; i < n; ++i) {
        if (!itemText(i).startsWith(prefix_, Qt::CaseInsensitive))
            continue;
        if (i != currentIndex()) {
            setCurrentIndex(i);
            changed_ = false;
            emit Change();
        }
        return;
    }
}

int DropDownList::ItemIndex() const
{
    return currentIndex();
}

void DropDownList::SetItemIndex(int index)
{
    setCurrentIndex(index >= 0 && index < count() ? index : -1);
}

QString DropDownList::ItemText(int index) const
{
    if (index < 0 || index >= count())
        return QString();
    return itemText(index);
}

void DropDownList::AppendItems(const QStringList& items)
{
    struct Redraw final {
        QWidget* widget;
        bool was;
        ~Redraw() { widget->setUpdatesEnabled(was); }
    } redraw{this, updatesEnabled()};
    setUpdatesEnabled(false);
    // Qt selects the first entry put into an empty box; a list box of ours
    // keeps what was selected (nothing, usually).
    const int keep = currentIndex();
    addItems(items);
    if (currentIndex() != keep)
        setCurrentIndex(keep);
}

int DropDownList::IndexOfText(const QString& text) const
{
    const int n = count();
    for (int i = 0; i < n; ++i) {
        if (QString::compare(itemText(i), text, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// ---------------------------------------------------------------- Picture

Picture::Picture(QWidget* parent) : QWidget(parent)
{
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
}

void Picture::SetPictureFile(const QString& file)
{
    file_ = file;
    QImage image;
    if (file.endsWith(QLatin1String(".jpg"), Qt::CaseInsensitive)
        || file.endsWith(QLatin1String(".jpeg"), Qt::CaseInsensitive)) {
        QFile input(file);
        if (input.open(QIODevice::ReadOnly))
            image = DecodeJpeg(input.readAll());
    } else {
        image.load(file);
    }
    image_ = image;
    Prepare();
}

void Picture::SetImage(const QImage& image)
{
    image_ = image;
    Prepare();
}

void Picture::SetStretch(bool on)
{
    stretch_ = on;
    update();
}

void Picture::SetAutoSize(bool on)
{
    autoSize_ = on;
    Prepare();
}

void Picture::SetTransparent(bool on)
{
    transparent_ = on;
    Prepare();
}

void Picture::Prepare()
{
    if (image_.isNull()) {
        shown_ = QPixmap();
    } else if (transparent_) {
        QImage masked = image_.convertToFormat(QImage::Format_ARGB32);
        const QRgb key = masked.pixel(0, masked.height() - 1);
        for (int y = 0; y < masked.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(masked.scanLine(y));
            for (int x = 0; x < masked.width(); ++x) {
                if (line[x] == key)
                    line[x] = qRgba(0, 0, 0, 0);
            }
        }
        shown_ = QPixmap::fromImage(masked);
    } else {
        shown_ = QPixmap::fromImage(image_);
    }
    if (autoSize_ && !image_.isNull())
        resize(image_.size());
    update();
}

void Picture::paintEvent(QPaintEvent*)
{
    if (shown_.isNull())
        return;
    QPainter painter(this);
    if (stretch_)
        painter.drawPixmap(rect(), shown_);
    else
        painter.drawPixmap(0, 0, shown_);  // cut to the control by the widget's clip
}

void Picture::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        pressed_ = true;
    event->accept();
}

void Picture::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        const bool click = pressed_ && rect().contains(event->position().toPoint());
        pressed_ = false;
        if (click)
            emit Click();
    } else if (event->button() == Qt::RightButton) {
        RaiseContextPopupUnder(this, event);
    }
    event->accept();
}

// As with labels, a double-click is one click.
void Picture::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
}

void Picture::mouseMoveEvent(QMouseEvent* event)
{
    emit MouseMove();
    event->accept();
}

}  // namespace platform
