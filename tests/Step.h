// For test helpers that report failures through QVERIFY: stop the test
// function at the first failure, as QVERIFY itself would in the caller.
#pragma once

#include <QtTest>

#define STEP(call)                       \
    do {                                 \
        call;                            \
        if (QTest::currentTestFailed())  \
            return;                      \
    } while (false)
