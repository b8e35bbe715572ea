#include "platform/Ansi.h"
#include "platform/StringList.h"

#include <QtTest>

using platform::FromAnsi;
using platform::ToAnsi;

class TestAnsi final : public QObject {
    Q_OBJECT
private slots:
    void everyByteRoundTrips();
    void knownCharacters_data();
    void knownCharacters();
    void unmappable_data();
    void unmappable();
    void embeddedZeroKept();
    void stringListIndexOf_data();
    void stringListIndexOf();
};

void TestAnsi::everyByteRoundTrips()
{
    std::string all;
    for (int b = 0; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    const QString text = FromAnsi(all);
    QCOMPARE(text.size(), 256);
    QCOMPARE(ToAnsi(text), all);
}

void TestAnsi::knownCharacters_data()
{
    QTest::addColumn<int>("byte");
    QTest::addColumn<int>("code");
    QTest::newRow("letter") << 0x41 << 0x41;
    QTest::newRow("euro") << 0x80 << 0x20AC;
    QTest::newRow("unassigned 81") << 0x81 << 0x81;
    QTest::newRow("unassigned 8D") << 0x8D << 0x8D;
    QTest::newRow("unassigned 8F") << 0x8F << 0x8F;
    QTest::newRow("unassigned 90") << 0x90 << 0x90;
    QTest::newRow("unassigned 9D") << 0x9D << 0x9D;
    QTest::newRow("right single quote") << 0x92 << 0x2019;
    QTest::newRow("en dash") << 0x96 << 0x2013;
    QTest::newRow("Y diaeresis") << 0x9F << 0x0178;
    QTest::newRow("no-break space") << 0xA0 << 0xA0;
    QTest::newRow("e acute") << 0xE9 << 0xE9;
    QTest::newRow("y diaeresis") << 0xFF << 0xFF;
}

void TestAnsi::knownCharacters()
{
    QFETCH(int, byte);
    QFETCH(int, code);
    const std::string bytes(1, static_cast<char>(byte));
    QCOMPARE(FromAnsi(bytes), QString(QChar(code)));
    QCOMPARE(ToAnsi(QString(QChar(code))), bytes);
}

void TestAnsi::unmappable_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("greek") << QStringLiteral("a\u03B1b") << QByteArray("a?b");
    QTest::newRow("C1 with a code elsewhere") << QStringLiteral("\u0080") << QByteArray("?");
    QTest::newRow("outside the plane is one ?") << QString::fromUcs4(U"x\U0001F600y") << QByteArray("x?y");
    QTest::newRow("lone surrogate") << QString(QChar(0xD800)) << QByteArray("?");
}

void TestAnsi::unmappable()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, expected);
    QCOMPARE(ToAnsi(text), expected.toStdString());
}

void TestAnsi::embeddedZeroKept()
{
    const std::string bytes("a\0b", 3);
    QCOMPARE(FromAnsi(bytes).size(), 3);
    QCOMPARE(ToAnsi(FromAnsi(bytes)), bytes);
}

void TestAnsi::stringListIndexOf_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("expected");
    QTest::newRow("exact") << QByteArray("e-mail") << 1;
    QTest::newRow("other capitals") << QByteArray("E-MAIL") << 1;
    QTest::newRow("first of a duplicate pair") << QByteArray("Bass") << 2;
    QTest::newRow("hyphen counts") << QByteArray("email") << -1;
    QTest::newRow("apostrophe counts") << QByteArray("os") << -1;
    QTest::newRow("apostrophe matches") << QByteArray("O'S") << 4;
    QTest::newRow("space is not a no-break space") << QByteArray("a b") << -1;
    QTest::newRow("no-break space") << QByteArray("A\xA0" "B") << 5;
    QTest::newRow("accented letters not folded") << QByteArray("\xC9t\xE9") << -1;
    QTest::newRow("accented exact") << QByteArray("\xE9t\xE9") << 6;
    QTest::newRow("prefix is not a match") << QByteArray("e-mai") << -1;
    QTest::newRow("empty") << QByteArray() << -1;
}

void TestAnsi::stringListIndexOf()
{
    QFETCH(QByteArray, text);
    QFETCH(int, expected);
    platform::StringList list;
    for (const char* item : {"abc", "e-mail", "bass", "bass", "o's", "a\xA0" "b", "\xE9t\xE9"})
        list.Add(item);
    QCOMPARE(list.IndexOf(text.toStdString()), expected);
}

QTEST_APPLESS_MAIN(TestAnsi)
#include "tst_ansi.moc"
