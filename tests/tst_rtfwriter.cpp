// The Rich Text Format that the pane puts on the clipboard.
#include "platform/RichPane.h"
#include "platform/RtfWriter.h"

#include <QtTest>

class TstRtfWriter final : public QObject {
    Q_OBJECT

private slots:
    // Each row pairs pane text with the fragment expected in the RTF. A space parts the text from
    // the control word before it, and a backslash is put before each backslash and brace. Bytes
    // above 127 become \' followed by two hex digits, and the brace closes the group.
    void escapes_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("written");
        QTest::newRow("plain") << QByteArray("zeal") << QByteArray(" zeal}");
        QTest::newRow("backslash and braces") << QByteArray("a\\b{c}") << QByteArray(" a\\\\b\\{c\\}}");
        QTest::newRow("no-break space") << QByteArray("[noun] \240x") << QByteArray(" [noun] \\'a0x}");
        QTest::newRow("above 127") << QByteArray("caf\351") << QByteArray(" caf\\'e9}");
    }
    void escapes()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, written);
        platform::RichPane pane;
        pane.SetLines(text.toStdString());
        QTextCursor all(pane.document());
        all.select(QTextCursor::Document);
        // The second argument is pixels per point, the same factor that turns the pane's point
        // offsets into pixels.
        const QByteArray rtf = platform::SelectionToRtf(all, pane.logicalDpiX() / 72.0);
        QVERIFY(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1252"));
        QVERIFY2(rtf.contains(written), rtf.constData());
        QVERIFY(rtf.endsWith('}'));
    }

    void formatsAndParagraphs()
    {
        platform::RichPane pane;
        pane.SetLines("go\r1. move along");
        pane.SetSelStart(0);
        pane.SetSelLength(2);
        pane.SetSelStyle({.bold = true});
        pane.SetSelSize(14);
        pane.SetSelColor(QColor(0, 0, 0));
        pane.SetSelStart(4);
        pane.SetSelLength(3);
        pane.SetSelStyle({.italic = true});
        pane.SetSelColor(QColor(0, 128, 0));
        pane.SetParaWrapOffset(12);
        QCoreApplication::processEvents();
        QTextCursor all(pane.document());
        all.select(QTextCursor::Document);
        const QByteArray rtf = platform::SelectionToRtf(all, pane.logicalDpiX() / 72.0);
        // The colour table entry for the green label. The \cf1 and \cf2 below index this table,
        // with black at 1 and green at 2.
        QVERIFY2(rtf.contains("\\red0\\green128\\blue0;"), rtf.constData());
        // Sizes are written in half points, so 14 points gives \fs28 and the base 10 gives \fs20.
        QVERIFY2(rtf.contains("\\fs28\\cf1\\b go}"), rtf.constData());
        // A wrap offset of 12 points becomes 240 twips of left indent with a first-line indent of
        // -240, which makes a hanging indent.
        QVERIFY2(rtf.contains("\\pard\\li240\\fi-240 "), rtf.constData());
        QVERIFY2(rtf.contains("\\cf2\\i 1. }"), rtf.constData());
        QVERIFY2(rtf.contains("\\fs20\\cf1 move along}"), rtf.constData());
        // Two lines give two paragraph ends, so the last paragraph is ended with \par as well.
        QCOMPARE(rtf.count("\\par\n"), 2);
    }
};

QTEST_MAIN(TstRtfWriter)
#include "tst_rtfwriter.moc"
