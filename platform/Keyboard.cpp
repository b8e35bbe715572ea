#include "platform/Keyboard.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QShortcutEvent>

namespace platform {
namespace {

void UpdateTabStop(QRadioButton* button)
{
    button->setFocusPolicy(button->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
}

// The letter after the first single "&", upper-cased; null when none.
QChar AcceleratorOf(const QString& caption)
{
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption.at(i) != u'&')
            continue;
        if (caption.at(i + 1) == u'&') {
            ++i;
            continue;
        }
        return caption.at(i + 1).toUpper();
    }
    return QChar();
}

bool TakesAccelerators(QObject* object)
{
    if (auto* label = qobject_cast<QLabel*>(object))
        return label->buddy() != nullptr;
    return qobject_cast<QAbstractButton*>(object) != nullptr;
}

QString CaptionOf(QWidget* widget)
{
    if (auto* label = qobject_cast<QLabel*>(widget))
        return label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        return button->text();
    return QString();
}

// What an accelerator does, at once: a label moves the focus to its buddy
// and nothing more; a check box or radio button takes the focus and is
// clicked, so it toggles or is selected, raising its click; a push button is
// only pressed, and the focus stays where the user is typing.
void Accelerate(QWidget* target)
{
    if (auto* label = qobject_cast<QLabel*>(target)) {
        QWidget* buddy = label->buddy();
        if (buddy && buddy->isEnabled() && buddy->focusPolicy() != Qt::NoFocus)
            buddy->setFocus(Qt::ShortcutFocusReason);
        return;
    }
    if (auto* button = qobject_cast<QAbstractButton*>(target)) {
        if (!button->isEnabled())
            return;
        if (!qobject_cast<QPushButton*>(button) && button->focusPolicy() != Qt::NoFocus)
            button->setFocus(Qt::ShortcutFocusReason);
        button->click();
    }
}

// Qt presses a button on its mnemonic with animateClick(), a tenth of a
// second later; here Alt+letter acts before the key returns, and the plain
// letter on a button goes the very same way.
class AcceleratorFilter final : public QObject {
public:
    explicit AcceleratorFilter(QWidget* window) : QObject(window), window_(window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Shortcut)
            return OnShortcut(watched, static_cast<QShortcutEvent*>(event));
        if (event->type() == QEvent::KeyPress)
            return OnKeyPress(watched, static_cast<QKeyEvent*>(event));
        return false;
    }

private:
    bool Ours(QObject* object) const
    {
        auto* widget = qobject_cast<QWidget*>(object);
        return widget && window_ && window_->isAncestorOf(widget);
    }

    bool OnShortcut(QObject* watched, QShortcutEvent* event)
    {
        // Several controls on one letter: Qt's own cycling of the focus.
        if (event->isAmbiguous() || !Ours(watched) || !TakesAccelerators(watched))
            return false;
        Accelerate(static_cast<QWidget*>(watched));
        return true;
    }

    // Alt+Shift+letter is the same accelerator in the other case; where the
    // platform's shortcut map does not see it so, it arrives here as a key.
    bool OnKeyPress(QObject* watched, QKeyEvent* event)
    {
        if (watched != QApplication::focusWidget() || !Ours(watched))
            return false;
        const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
        const bool plain = modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier;
        const bool altShift = modifiers == (Qt::AltModifier | Qt::ShiftModifier);
        if (!(altShift || (plain && qobject_cast<QAbstractButton*>(watched))))
            return false;
        const QChar letter = LetterOf(event);
        if (letter.isNull())
            return false;
        const auto candidates = window_->findChildren<QWidget*>();
        for (QWidget* candidate : candidates) {
            if (!TakesAccelerators(candidate) || !candidate->isVisible() || !candidate->isEnabled())
                continue;
            if (AcceleratorOf(CaptionOf(candidate)) == letter) {
                Accelerate(candidate);
                return true;
            }
        }
        return false;
    }

    static QChar LetterOf(const QKeyEvent* event)
    {
        const int key = event->key();
        if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
            return QChar(key);
        const QString text = event->text();
        if (text.size() == 1 && text.at(0).isLetterOrNumber())
            return text.at(0).toUpper();
        return QChar();
    }

    QPointer<QWidget> window_;
};

// Qt presses a focused push button on Enter only when it is a dialog's
// auto-default button; here every push button of the window takes it.
class EnterFilter final : public QObject {
public:
    explicit EnterFilter(QWidget* window) : QObject(window), window_(window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            return false;
        // Ctrl+Enter, Shift+Enter and Alt+Enter press nothing.
        if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        auto* button = qobject_cast<QPushButton*>(watched);
        if (!button || button != QApplication::focusWidget() || !window_ || !window_->isAncestorOf(button))
            return false;
        if (button->isEnabled())
            button->click();
        return true;
    }

private:
    QPointer<QWidget> window_;
};

}  // namespace

void MakeRadioGroup(std::initializer_list<QRadioButton*> buttons)
{
    for (QRadioButton* button : buttons) {
        button->setAutoExclusive(true);
        UpdateTabStop(button);
        QObject::connect(button, &QAbstractButton::toggled, button, [button] { UpdateTabStop(button); });
    }
}

void InstallPlainAccelerators(QWidget* window)
{
    qApp->installEventFilter(new AcceleratorFilter(window));
}

void InstallEnterOnButtons(QWidget* window)
{
    qApp->installEventFilter(new EnterFilter(window));
}

}  // namespace platform
