// Searching from the window: the result list, the count, the selection and
// the definition shown, against a plain scan of the store.
#include "PlainScan.h"
#include "WindowFixture.h"
#include "platform/Collation.h"
#include "store/Wendix.h"

#include <algorithm>

Q_DECLARE_METATYPE(plain::Method)

namespace {

plain::Tables StoreTables()
{
    plain::Tables tables;
    for (int letter = 0; letter < store::LetterCount; ++letter)
        tables[static_cast<std::size_t>(letter)] = store::TableByLetter(letter);
    return tables;
}

// What the list must hold: the plain scan's matches, plus every headword for
// the list-all text, in the list's order.
std::vector<std::string> ExpectedItems(plain::Method method, const std::string& query)
{
    std::vector<std::string> items;
    for (const TWendix* entry : plain::Search(StoreTables(), method, query))
        items.emplace_back(entry->Word);
    if (query == kListAllText) {
        for (int letter = 0; letter < store::LetterCount; ++letter)
            for (const TWendix& entry : store::TableByLetter(letter))
                items.emplace_back(entry.Word);
    }
    std::stable_sort(items.begin(), items.end(), platform::FoldedLess);
    return items;
}

const TWendix* EntryOf(std::string_view headword)
{
    for (int letter = 0; letter < store::LetterCount; ++letter)
        for (const TWendix& entry : store::TableByLetter(letter))
            if (entry.Word == headword)
                return &entry;
    return nullptr;
}

}  // namespace

class TstSearch final : public WindowTest {
    Q_OBJECT

private:

    void Choose(plain::Method method)
    {
        controls->m1->setChecked(method == plain::Method::Exact);
        controls->m2->setChecked(method == plain::Method::Related);
        controls->m3->setChecked(method == plain::Method::ContainingText || method == plain::Method::WordParsing);
        controls->chkWP->setChecked(method == plain::Method::WordParsing);
    }

    void Search(plain::Method method, std::string_view query)
    {
        Choose(method);
        controls->Find->SetText(query);
        window->FindChange();
    }

    std::string FirstLine() const
    {
        const std::string text = controls->Arti->Text();
        return text.substr(0, text.find('\r'));
    }

private slots:
    void init()
    {
        QVERIFY(OpenWindow(Shown::No));
    }
    void cleanup()
    {
        CloseWindow();
    }

    void methods_data()
    {
        QTest::addColumn<plain::Method>("method");
        QTest::addColumn<QByteArray>("query");
        const std::pair<const char*, plain::Method> methods[] = {
            {"Exact", plain::Method::Exact},
            {"Related", plain::Method::Related},
            {"Containing Text", plain::Method::ContainingText},
            {"Word Parsing", plain::Method::WordParsing},
        };
        const char* queries[] = {
            "s", "e", "a e", "noun", "House", "zzqx", " ", "  ", "ice ", "-", "\240(", "break",
            "470352-608417", "470352-608417 ", "",
        };
        for (const auto& [name, method] : methods)
            for (const char* query : queries)
                QTest::addRow("%s '%s'", name, query) << method << QByteArray(query);
    }
    void methods()
    {
        QFETCH(plain::Method, method);
        QFETCH(QByteArray, query);
        QSignalSpy clicks(controls->KIL, &platform::SortedListBox::Click);
        Search(method, query.toStdString());

        const std::vector<std::string> expected = ExpectedItems(method, query.toStdString());
        QCOMPARE(controls->KIL->Items(), expected);
        QCOMPARE(controls->NI->text(), QStringLiteral("[ %1 ]").arg(expected.size()));
        QCOMPARE(clicks.count(), 0);   // the program's selection raises no click
        if (expected.empty()) {
            QCOMPARE(controls->KIL->ItemIndex(), -1);
            QCOMPARE(controls->Arti->Text(), std::string());
        } else {
            QCOMPARE(controls->KIL->ItemIndex(), 0);
            const TWendix* first = EntryOf(expected.front());
            QVERIFY(first);
            QCOMPARE(controls->Arti->Text(), AsPaneText(first->Meaning));
        }
    }

    void listAllCountsEveryHeadword()
    {
        Search(plain::Method::Exact, kListAllText);
        QCOMPARE(static_cast<std::size_t>(controls->KIL->Count()), store::TotalEntries());
        Search(plain::Method::ContainingText, kListAllText);
        QCOMPARE(static_cast<std::size_t>(controls->KIL->Count()), store::TotalEntries());
    }

    void aRunEmptiesWhatTheLastLeft()
    {
        Search(plain::Method::Exact, "house");
        QVERIFY(controls->KIL->Count() > 0);
        Search(plain::Method::Exact, "");
        QCOMPARE(controls->KIL->Count(), 0);
        QCOMPARE(controls->NI->text(), QStringLiteral("[ 0 ]"));
        QCOMPARE(controls->Arti->Text(), std::string());
    }

    void methodChangeAloneRunsNothing()
    {
        Search(plain::Method::Exact, "house");
        const auto before = controls->KIL->Items();
        controls->m2->click();
        controls->chkWP->click();
        QCOMPARE(controls->KIL->Items(), before);
    }

    // Headwords that differ only by a hyphen, or begin with a capital, show
    // their own definitions.
    void showsTheSelectedHeadword_data()
    {
        QTest::addColumn<QByteArray>("query");
        QTest::newRow("recreation") << QByteArray("recreation");
        QTest::newRow("rundown") << QByteArray("rundown");
        QTest::newRow("run-down") << QByteArray("run-down");
        QTest::newRow("capital initial") << QByteArray("january");
        QTest::newRow("hyphenated") << QByteArray("ad-lib");
    }
    void showsTheSelectedHeadword()
    {
        QFETCH(QByteArray, query);
        Search(plain::Method::Related, query.toStdString());
        QVERIFY(controls->KIL->Count() > 0);
        for (int i = 0; i < controls->KIL->Count(); ++i) {
            controls->KIL->SetItemIndex(i);
            window->KILClick();
            const TWendix* entry = EntryOf(controls->KIL->Item(i));
            QVERIFY(entry);
            QCOMPARE(controls->Arti->Text(), AsPaneText(entry->Meaning));
            QCOMPARE(FirstLine().substr(0, entry->Word.size()), std::string(entry->Word));
        }
    }

    void userSelectionShowsThatResult()
    {
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        Search(plain::Method::Exact, "hous");
        QVERIFY(controls->KIL->Count() > 2);
        controls->KIL->setFocus();
        QTest::keyClick(controls->KIL, Qt::Key_Down);
        QCOMPARE(controls->KIL->ItemIndex(), 1);
        QCOMPARE(controls->Arti->Text(), AsPaneText(EntryOf(controls->KIL->Item(1))->Meaning));

        const QRect third = controls->KIL->visualRect(controls->KIL->model()->index(2, 0));
        QTest::mouseClick(controls->KIL->viewport(), Qt::LeftButton, {}, third.center());
        QCOMPARE(controls->KIL->ItemIndex(), 2);
        QCOMPARE(controls->Arti->Text(), AsPaneText(EntryOf(controls->KIL->Item(2))->Meaning));
    }

    void noSelectionKeepsThePane()
    {
        controls->Arti->SetLines("kept\rtext");
        window->KILClick();
        QCOMPARE(controls->Arti->Text(), std::string("kept\r\ntext\r\n"));
    }
};

QTEST_MAIN(TstSearch)
#include "tst_search.moc"
