#include "platform/Controls.h"
#include "platform/ScreenFonts.h"

#include <QtTest>

class TestScreenFonts final : public QObject {
    Q_OBJECT
private slots:
    void builds_data();
    void builds();
    void repeatAfterOthersStays();
    void arialFoundInOtherCapitals_data();
    void arialFoundInOtherCapitals();
    void providedFaces_data();
    void providedFaces();
    void systemListIsCachedAndClean();
};

void TestScreenFonts::builds_data()
{
    QTest::addColumn<QStringList>("reported");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("nothing reported") << QStringList{} << QStringList{"Default"};
    QTest::newRow("Default sorted among the rest")
        << QStringList{"Georgia", "Arial", "Courier New"}
        << QStringList{"Arial", "Courier New", "Default", "Georgia"};
    QTest::newRow("repeats in a row stand once, case ignored")
        << QStringList{"Arial", "Arial", "ARIAL", "Tahoma", "tahoma"}
        << QStringList{"Arial", "Default", "Tahoma"};
    QTest::newRow("sorted ignoring case")
        << QStringList{"zapf", "Bitstream", "arial"}
        << QStringList{"arial", "Bitstream", "Default", "zapf"};
    QTest::newRow("a reported default follows the first entry")
        << QStringList{"default", "Verdana"} << QStringList{"Default", "Verdana"};
    QTest::newRow("cut to 31 characters, then compared")
        << QStringList{"Abcdefghijklmnopqrstuvwxyz 12345 Bold", "Abcdefghijklmnopqrstuvwxyz 12345 Light"}
        << QStringList{"Abcdefghijklmnopqrstuvwxyz 1234", "Default"};
}

void TestScreenFonts::builds()
{
    QFETCH(QStringList, reported);
    QFETCH(QStringList, expected);
    QCOMPARE(platform::BuildScreenFontList(reported), expected);
}

void TestScreenFonts::repeatAfterOthersStays()
{
    const QStringList list = platform::BuildScreenFontList({"Arial", "Times", "Arial"});
    QCOMPARE(list.size(), 4);
    QCOMPARE(list.count(QStringLiteral("Arial")), 2);
    QCOMPARE(list.at(0), QStringLiteral("Arial"));
    QCOMPARE(list.at(1), QStringLiteral("Arial"));
}

void TestScreenFonts::arialFoundInOtherCapitals_data()
{
    QTest::addColumn<QStringList>("reported");
    QTest::addColumn<QString>("found");  // empty for none
    QTest::newRow("as spelt") << QStringList{"Arial", "Verdana"} << "Arial";
    QTest::newRow("other capitals") << QStringList{"ARIAL", "Verdana"} << "ARIAL";
    QTest::newRow("only longer names") << QStringList{"Arial Black", "Arial Narrow"} << QString();
    QTest::newRow("no Arial at all") << QStringList{"Verdana"} << QString();
}

void TestScreenFonts::arialFoundInOtherCapitals()
{
    QFETCH(QStringList, reported);
    QFETCH(QString, found);
    platform::DropDownList box;
    box.AppendItems(platform::BuildScreenFontList(reported));
    QCOMPARE(box.ItemIndex(), -1);  // appending selects nothing
    const int index = box.IndexOfText(QStringLiteral("Arial"));
    if (found.isEmpty()) {
        QCOMPARE(index, -1);
        box.SetItemIndex(index);
        QCOMPARE(box.currentText(), QString());
    } else {
        QVERIFY(index >= 0);
        QCOMPARE(box.ItemText(index), found);
    }
}

void TestScreenFonts::providedFaces_data()
{
    QTest::addColumn<QStringList>("installed");
    QTest::addColumn<QStringList>("expected");   // the whole font list
    QTest::newRow("no substitute installed") << QStringList{"DejaVu Sans", "DejaVu Serif"}
                                             << QStringList{"Default", "DejaVu Sans", "DejaVu Serif"};
    QTest::newRow("the set-up's fonts")
        << QStringList{"Liberation Sans", "Comic Neue", "DejaVu Sans"}
        << QStringList{"Arial", "Comic Neue", "Comic Sans MS", "Default", "DejaVu Sans", "Liberation Sans",
                       "MS Sans Serif"};
    QTest::newRow("a later substitute, other capitals")
        << QStringList{"freesans"} << QStringList{"Arial", "Default", "freesans", "MS Sans Serif"};
    QTest::newRow("only for MS Sans Serif")
        << QStringList{"Microsoft Sans Serif"} << QStringList{"Default", "Microsoft Sans Serif", "MS Sans Serif"};
    // A face the system has itself stands once, under the system's spelling.
    QTest::newRow("real Arial installed too")
        << QStringList{"ARIAL", "Liberation Sans"}
        << QStringList{"ARIAL", "Default", "Liberation Sans", "MS Sans Serif"};
}

void TestScreenFonts::providedFaces()
{
    QFETCH(QStringList, installed);
    QFETCH(QStringList, expected);
    QCOMPARE(platform::BuildScreenFontList(installed, platform::ProvidedFaces(installed)), expected);
}

void TestScreenFonts::systemListIsCachedAndClean()
{
    const QStringList& first = platform::ScreenFontList();
    QCOMPARE(&platform::ScreenFontList(), &first);
    QVERIFY(first.contains(QStringLiteral("Default")));
    for (const QString& face : first) {
        QVERIFY2(!face.endsWith(u']'), qPrintable(face));
        QVERIFY2(face.size() <= 31, qPrintable(face));
    }
}

QTEST_MAIN(TestScreenFonts)
#include "tst_screenfonts.moc"
