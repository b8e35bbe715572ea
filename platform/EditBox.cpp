#include "platform/EditBox.h"

#include "platform/Ansi.h"

#include <QKeyEvent>
#include <limits>

namespace platform {

EditBox::EditBox(QWidget* parent) : QLineEdit(parent)
{
    // QLineEdit cuts at 32,767 characters by default; the box has no limit.
    setMaxLength(std::numeric_limits<int>::max());
    // textChanged is emitted synchronously by every change, the program's
    // and the user's alike, and not when the text set equals the old one.
    connect(this, &QLineEdit::textChanged, this, [this](const QString&) { emit Change(); });
}

std::string EditBox::Text() const
{
    return ToAnsi(text());
}

void EditBox::SetText(std::string_view text)
{
    const QString value = FromAnsi(text);
    if (value == QLineEdit::text())
        return;
    setText(value);
}

void EditBox::Clear()
{
    clear();
}

void EditBox::SetCaretAtEnd()
{
    deselect();
    setCursorPosition(static_cast<int>(text().size()));
}

void EditBox::keyPressEvent(QKeyEvent* event)
{
    QString typed;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The keyboard sends CR for Enter and LF for Ctrl+Enter.
        typed = QChar(event->modifiers().testFlag(Qt::ControlModifier) ? 10 : 13);
        break;
    case Qt::Key_Escape:
        typed = QChar(27);
        break;
    default:
        typed = event->text();
        break;
    }
    if (typed.isEmpty()) {
        QLineEdit::keyPressEvent(event);
        return;
    }

    const std::string before = ToAnsi(typed);
    std::string after;
    after.reserve(before.size());
    for (char key : before) {
        emit KeyPress(key);
        if (key != 0)
            after.push_back(key);
    }
    if (after == before) {
        QLineEdit::keyPressEvent(event);
    } else if (after.empty()) {
        event->accept();
    } else {
        QKeyEvent replaced(event->type(), 0, event->modifiers(), FromAnsi(after),
                           event->isAutoRepeat(), static_cast<quint16>(event->count()));
        QLineEdit::keyPressEvent(&replaced);
        event->setAccepted(replaced.isAccepted());
    }
}

void EditBox::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    switch (event->reason()) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason:
        selectAll();
        break;
    default:
        break;
    }
}

}  // namespace platform
