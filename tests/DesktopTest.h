// Helpers of the tests that drive real windows on an X server.
#pragma once

#include <QProcess>
#include <QRegularExpression>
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

// What xwininfo says of a window ("-id" and its id) or of the root
// ("-root"): its area on the screen, in the server's pixels; for a top-level
// window that is its client area. Empty when xwininfo fails.
inline QRect ServerArea(const QStringList& which)
{
    QProcess xwininfo;
    xwininfo.start(QStringLiteral("xwininfo"), which);
    if (!xwininfo.waitForFinished(5000) || xwininfo.exitCode() != 0)
        return {};
    const QString info = QString::fromUtf8(xwininfo.readAllStandardOutput());
    const auto field = [&](const char* label) {
        const QRegularExpression pattern(QStringLiteral("%1:\\s+(-?\\d+)").arg(QLatin1String(label)));
        return pattern.match(info).captured(1).toInt();
    };
    return {field("Absolute upper-left X"), field("Absolute upper-left Y"), field("Width"), field("Height")};
}

// Where the X server has a top-level window's client area now. Tests
// compare this with the server's own positions, never with Qt's: Qt learns
// of a window manager's move only when the move ends, and its frame position
// may hold a frame that no window manager draws.
inline QRect ServerClientArea(const QWidget& window)
{
    return ServerArea({QStringLiteral("-id"), QString::number(window.winId())});
}

// Where a point of a widget stands on the X server: the server's position
// of the widget's window, and the distance within the window scaled from
// Qt's logical pixels to the server's.
inline QPoint OnServer(const QWidget& widget, QPoint local)
{
    const QWidget& window = *widget.window();
    const qreal ratio = widget.screen()->devicePixelRatio();
    const QPointF inWindow = widget.mapTo(&window, local);
    return ServerClientArea(window).topLeft() + (inWindow * ratio).toPoint();
}
