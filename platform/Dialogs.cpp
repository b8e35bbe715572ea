#include "platform/Dialogs.h"

#include "platform/FrameExtents.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QShowEvent>

namespace platform {
namespace {

// A message box whose outer frame, the window manager's included, stands at
// the centre of the screen.
class CentredBox final : public QMessageBox {
public:
    CentredBox(Icon icon, const QString& text) : QMessageBox(icon, kApplicationTitle, text, Ok) {}

protected:
    void showEvent(QShowEvent* event) override
    {
        // The box takes its final size here, so it is placed after that
        // and before it is mapped.
        QMessageBox::showEvent(event);
        if (event->spontaneous())
            return;
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            CentreOuterFrame(*this, screen->geometry());
    }
};

// Parentless; exec() makes it application-modal and runs its own event loop
// until OK.
void RunBox(QMessageBox::Icon icon, const QString& text) noexcept
{
    try {
        CentredBox box(icon, text);
        box.setTextFormat(Qt::PlainText);
        box.setWindowModality(Qt::ApplicationModal);
        box.exec();
    } catch (...) {
        // Nothing is left to report a failure of the report itself.
    }
}

}  // namespace

QString WithFullStop(const QString& message)
{
    // An empty message stays empty: there is no last character to judge.
    if (message.isEmpty() || message.back().unicode() <= u'.')
        return message;
    return message + u'.';
}

void ShowErrorBox(const QString& message)
{
    try {
        RunBox(QMessageBox::Critical, WithFullStop(message));
    } catch (...) {
    }
}

void ShowMessage(const QString& text)
{
    RunBox(QMessageBox::NoIcon, text);
}

}  // namespace platform
