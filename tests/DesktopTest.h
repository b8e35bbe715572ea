// Helpers of the tests that drive real windows on an X server.
#pragma once

#include <QProcess>
#include <QScreen>
#include <QStringList>
#include <QWidget>
#include <QtTest>

// For test helpers that report failures through QVERIFY: stop the test
// function at the first failure, as QVERIFY itself would in the caller.
#define STEP(call)                       \
    do {                                 \
        call;                            \
        if (QTest::currentTestFailed())  \
            return;                      \
    } while (false)

// Real pointer and key events, as the X server hands them to any program.
inline bool Xdo(const QStringList& arguments)
{
    return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
}

// Where a point of a widget stands on the X server, whose pixels are the
// screen's own: Qt's logical positions, scaled up from the screen's origin.
inline QPoint OnServer(const QWidget& widget, QPoint local)
{
    const QScreen* screen = widget.screen();
    const QPointF origin = screen->geometry().topLeft();
    return (origin + (QPointF(widget.mapToGlobal(local)) - origin) * screen->devicePixelRatio()).toPoint();
}
