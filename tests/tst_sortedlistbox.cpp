#include "platform/SortedListBox.h"

#include "platform/Collation.h"

#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <random>
#include <string>
#include <vector>

using platform::SortedListBox;

namespace {

std::vector<std::string> Split(const QString& joined)
{
    std::vector<std::string> items;
    if (joined.isEmpty())
        return items;
    for (const QString& item : joined.split(QLatin1Char('|')))
        items.push_back(item.toLatin1().toStdString());
    return items;
}

}  // namespace

class SortedListBoxTest final : public QObject {
    Q_OBJECT
private slots:
    void order_data();
    void order();
    void batchEqualsAddingEachInTurn();
    void sortedBatchMerges();
    void programmaticChangesRaiseNoClick();
    void selectionFollowsItsItemWhenOthersAreAdded();
    void keyboardSelectionClicksOnce();
    void mouseSelectionClicksOnce();
    void addedItemsAreInPlaceBeforeTheNextKey();
    void clearLeavesNoSelection();
    void displaysWindows1252();
};

void SortedListBoxTest::order_data()
{
    QTest::addColumn<QString>("added");      // in order of adding, '|' between items
    QTest::addColumn<QString>("expected");

    QTest::newRow("plain") << "pear|apple|fig" << "apple|fig|pear";
    QTest::newRow("capitals fold") << "Zebra|apple|Mango" << "apple|Mango|Zebra";
    QTest::newRow("equal items keep the order of adding") << "a|A|b|a" << "a|A|a|b";
    QTest::newRow("capital equal added first") << "Air|air|AIR" << "Air|air|AIR";
    QTest::newRow("prefix first") << "ab|a|abc" << "a|ab|abc";
    QTest::newRow("bracket before folded Z") << "Z|[" << "[|Z";
    QTest::newRow("space and hyphen by code") << "a-b|a b|ab" << "a b|a-b|ab";
    QTest::newRow("high bytes after letters, unfolded") << QString::fromLatin1("\xe9t\xe9|zoo|\xc9t\xe9")
                                                         << QString::fromLatin1("zoo|\xc9t\xe9|\xe9t\xe9");
    QTest::newRow("empty item first") << "b||a" << "|a|b";
    QTest::newRow("duplicates kept") << "x|x|x" << "x|x|x";
}

void SortedListBoxTest::order()
{
    QFETCH(QString, added);
    QFETCH(QString, expected);

    SortedListBox oneByOne;
    for (const std::string& item : Split(added))
        oneByOne.Add(item);
    QCOMPARE(oneByOne.Items(), Split(expected));

    SortedListBox batch;
    batch.AddAll(Split(added));
    QCOMPARE(batch.Items(), Split(expected));
    QCOMPARE(batch.Count(), static_cast<int>(Split(expected).size()));
}

void SortedListBoxTest::batchEqualsAddingEachInTurn()
{
    // Few letters, both cases, short texts: many equal and prefix items.
    std::mt19937 random(20240611);
    const std::string alphabet = "aAbB -\xa0";
    auto word = [&] {
        std::string text(random() % 5, ' ');
        for (char& c : text)
            c = alphabet[random() % alphabet.size()];
        return text;
    };
    for (int round = 0; round < 20; ++round) {
        std::vector<std::string> existing(random() % 50);
        for (auto& item : existing)
            item = word();
        std::vector<std::string> batch(random() % 300);
        for (auto& item : batch)
            item = word();

        // The order by definition: each item after every item not greater.
        std::vector<std::string> expected;
        for (const auto* part : {&existing, &batch})
            for (const auto& item : *part)
                expected.insert(std::upper_bound(expected.begin(), expected.end(), item,
                                                 [](const std::string& a, const std::string& b) {
                                                     return platform::FoldedLess(a, b);
                                                 }),
                                item);

        SortedListBox merged;
        SortedListBox oneByOne;
        for (const auto& item : existing) {
            merged.Add(item);
            oneByOne.Add(item);
        }
        merged.AddAll(batch);
        for (std::size_t i = 0; i < batch.size(); ++i) {
            oneByOne.Add(batch[i]);
            if (random() % 7 == 0)
                QCOMPARE(oneByOne.Count(), static_cast<int>(existing.size() + i + 1));
        }
        QCOMPARE(merged.Items(), expected);
        QCOMPARE(oneByOne.Items(), expected);
    }
}

void SortedListBoxTest::sortedBatchMerges()
{
    SortedListBox list;
    list.AddAll({"b", "D", "f"});
    list.AddAllSorted({"a", "B", "d", "g"});
    QCOMPARE(list.Items(), (std::vector<std::string>{"a", "b", "B", "D", "d", "f", "g"}));
}

void SortedListBoxTest::programmaticChangesRaiseNoClick()
{
    SortedListBox list;
    list.show();
    QSignalSpy spy(&list, &SortedListBox::Click);
    list.AddAll({"c", "a", "b"});
    list.SetItemIndex(0);
    QCOMPARE(list.ItemIndex(), 0);
    list.SetItemIndex(2);
    QCOMPARE(list.ItemIndex(), 2);
    list.Add("0");
    list.AddAll({"00", "d"});
    list.SetItemIndex(-1);
    QCOMPARE(list.ItemIndex(), -1);
    list.SetItemIndex(1);
    list.Clear();
    list.Add("x");
    QCOMPARE(spy.count(), 0);
}

void SortedListBoxTest::selectionFollowsItsItemWhenOthersAreAdded()
{
    SortedListBox list;
    list.AddAll({"b", "d"});
    list.SetItemIndex(1);   // "d"
    list.Add("a");
    QCOMPARE(list.ItemIndex(), 2);
    list.AddAll({"c", "D", "e", "A"});
    QCOMPARE(list.Item(list.ItemIndex()), std::string("d"));
    QCOMPARE(list.ItemIndex(), 4);   // a A b c d D e
}

void SortedListBoxTest::keyboardSelectionClicksOnce()
{
    SortedListBox list;
    list.AddAll({"a", "b", "c"});
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    list.setFocus();
    list.SetItemIndex(0);
    std::vector<int> seen;
    connect(&list, &SortedListBox::Click, &list, [&] { seen.push_back(list.ItemIndex()); });
    QTest::keyClick(&list, Qt::Key_Down);
    QCOMPARE(seen, std::vector<int>{1});
    QTest::keyClick(&list, Qt::Key_End);
    QCOMPARE(seen, (std::vector<int>{1, 2}));
    // Already at the end: nothing changes, nothing is raised.
    QTest::keyClick(&list, Qt::Key_Down);
    QCOMPARE(seen, (std::vector<int>{1, 2}));
    // Ctrl+Space would deselect in a plain view; the list keeps one item selected.
    QTest::keyClick(&list, Qt::Key_Space, Qt::ControlModifier);
    QCOMPARE(list.ItemIndex(), 2);
}

void SortedListBoxTest::mouseSelectionClicksOnce()
{
    SortedListBox list;
    list.AddAll({"a", "b", "c"});
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    std::vector<int> seen;
    connect(&list, &SortedListBox::Click, &list, [&] { seen.push_back(list.ItemIndex()); });
    auto centre = [&](int row) { return list.visualRect(list.model()->index(row, 0)).center(); };

    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, centre(2));
    QCOMPARE(seen, std::vector<int>{2});
    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, centre(0));
    QCOMPARE(seen, (std::vector<int>{2, 0}));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::ControlModifier, centre(0));
    QCOMPARE(list.ItemIndex(), 0);
    QCOMPARE(seen, (std::vector<int>{2, 0}));
}

void SortedListBoxTest::addedItemsAreInPlaceBeforeTheNextKey()
{
    SortedListBox list;
    list.AddAll({"a", "c"});
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    list.setFocus();
    list.SetItemIndex(1);   // "c"
    list.Add("b");
    list.Add("0");
    std::vector<std::string> seen;
    connect(&list, &SortedListBox::Click, &list, [&] { seen.push_back(list.Item(list.ItemIndex())); });
    QTest::keyClick(&list, Qt::Key_Up);   // from "c", now at row 3, to "b"
    QCOMPARE(seen, std::vector<std::string>{"b"});
    QCOMPARE(list.ItemIndex(), 2);
}

void SortedListBoxTest::clearLeavesNoSelection()
{
    SortedListBox list;
    list.AddAll({"a", "b"});
    list.SetItemIndex(1);
    list.Clear();
    QCOMPARE(list.Count(), 0);
    QCOMPARE(list.ItemIndex(), -1);
    list.Add("c");
    QCOMPARE(list.ItemIndex(), -1);
    list.SetItemIndex(5);   // no such item
    QCOMPARE(list.ItemIndex(), -1);
}

void SortedListBoxTest::displaysWindows1252()
{
    SortedListBox list;
    list.Add("caf\xe9\x80");
    QCoreApplication::processEvents();
    QCOMPARE(list.model()->index(0, 0).data().toString(), QString::fromUtf8("caf\u00e9\u20ac"));
}

QTEST_MAIN(SortedListBoxTest)
#include "tst_sortedlistbox.moc"
