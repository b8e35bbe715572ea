#include "platform/Dialogs.h"

#include <QMessageBox>

namespace platform {
namespace {

// Parentless, so that Qt centres the box on the screen; exec() makes it
// application-modal and runs its own event loop until OK.
void RunBox(QMessageBox::Icon icon, const QString& text) noexcept
{
    try {
        QMessageBox box(icon, kApplicationTitle, text, QMessageBox::Ok);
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
