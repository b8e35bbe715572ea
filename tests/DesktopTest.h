// Helpers of the tests that drive real windows on an X server.
#pragma once

#include <QProcess>
#include <QStringList>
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
