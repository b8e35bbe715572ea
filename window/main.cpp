#include "platform/ScreenFonts.h"
#include "platform/Shell.h"
#include "platform/TextExport.h"
#include "platform/WindowSystem.h"
#include "window/Lexmoor_Main.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char** argv)
{
    platform::PlatformCommandLine commandLine(argc, argv);
    QApplication application(commandLine.Count(), commandLine.Values());
    QApplication::setApplicationName(QStringLiteral("Lexmoor"));
    // No display name: Qt would append it to every window title, and the
    // boxes are titled "Donate" and "About" alone.
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/pictures/lexmoor.png")));
    // Typed first letters in the result list form one prefix until a pause
    // of half a second, as they do in the drop-down lists.
    QApplication::setKeyboardInputInterval(500);
    platform::IgnoreFileSizeSignal();
    platform::InstallFontSubstitutes();
    TLexmoorFrm window;
    platform::CloseWhenDestroyed(&window);
    window.show();
    return application.exec();
}
