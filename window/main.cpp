#include "platform/ScreenFonts.h"
#include "platform/TextExport.h"
#include "window/Lexmoor_Main.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Lexmoor"));
    QApplication::setApplicationDisplayName(QStringLiteral("Lexmoor"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/pictures/lexmoor.png")));
    // Typed first letters in a drop-down list form one prefix until a pause of
    // half a second.
    QApplication::setKeyboardInputInterval(500);
    platform::IgnoreFileSizeSignal();
    platform::InstallFontSubstitutes();
    TLexmoorFrm window;
    window.show();
    return application.exec();
}
