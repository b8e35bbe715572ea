#include "window/SearchIndex.h"

#include "PlainScan.h"
#include "platform/Collation.h"

#include <QtTest>

#include <algorithm>
#include <limits>
#include <random>

using text::SearchIndex;
using text::SearchMethod;

namespace {

// A small word list with the awkward spots of the real one: a duplicate pair,
// near-twins, capitals, a blank tail, a no-break space, a high byte.
const TWendix kA[] = {
    {"a", "a\r[noun] \xA0the first letter of the alphabet"},
    {"A-bomb", "A-bomb (atom bomb)\r[noun] \xA0" "a nuclear weapon"},
    {"air-line", "air-line\r[noun] \xA0" "a line that carries air"},
    {"airline", "airline\r[noun] \xA0" "a company that flies planes"},
    {"all right", "all right\r[adj.] \xA0in good order"},
    {"all right", "all right\r[adj.] \xA0in good order"},
    {"ask \xA0", "ask \xA0\r[verb] \xA0to put a question"},
};
const TWendix kC[] = {
    {"caf\xE9", "caf\xE9\r[noun] \xA0" "a small restaurant"},
    {"cat", "cat\r[noun]\r1. a small animal\r2. a whip"},
    {"Catholic", "Catholic\r[adj.] \xA0of the church"},
};
const TWendix kD[] = {
    {"dog", "dog\r[noun] \xA0" "a domestic animal that barks at a cat"},
};
const TWendix kI[] = {
    {"i", "i\r[noun] \xA0the ninth letter"},
    {"I'll", "I'll (I will)\r[verb] \xA0" "contraction"},
};
const TWendix kS[] = {
    {"sea", "sea\r[noun] \xA0salt water"},
    {"sea horse", "sea horse\r[noun] \xA0" "a small fish"},
    {"seal", "seal\r[noun] \xA0" "a sea mammal"},
};

text::LetterTables FixtureTables()
{
    text::LetterTables tables{};
    tables['a' - 'a'] = kA;
    tables['c' - 'a'] = kC;
    tables['d' - 'a'] = kD;
    tables['i' - 'a'] = kI;
    tables['s' - 'a'] = kS;
    return tables;
}

const SearchIndex& Fixture()
{
    static const SearchIndex index(FixtureTables());
    return index;
}

std::string_view View(const QByteArray& bytes)
{
    return std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

QByteArray Bytes(std::string_view text)
{
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

QByteArrayList Words(const std::vector<const TWendix*>& entries)
{
    QByteArrayList words;
    for (const TWendix* e : entries)
        words << Bytes(e->Word);
    return words;
}

std::vector<const TWendix*> AllEntries(const text::LetterTables& tables)
{
    std::vector<const TWendix*> all;
    for (const auto& table : tables) {
        for (const TWendix& e : table)
            all.push_back(&e);
    }
    return all;
}

QString Printable(std::string_view query)
{
    return QString::fromLatin1(Bytes(query).toPercentEncoding(" "));
}

const char* MethodName(SearchMethod m)
{
    switch (m) {
    case SearchMethod::Exact: return "Exact";
    case SearchMethod::Related: return "Related";
    case SearchMethod::ContainingText: return "ContainingText";
    case SearchMethod::WordParsing: return "WordParsing";
    }
    return "?";
}

constexpr SearchMethod kMethods[] = {SearchMethod::Exact, SearchMethod::Related, SearchMethod::ContainingText,
                                     SearchMethod::WordParsing};

// Empty when the index and the plain scan agree, else what differs.
QString Difference(const text::LetterTables& tables, const SearchIndex& index, SearchMethod method,
                   std::string_view query)
{
    const auto fast = index.Find(method, query);
    const auto slow = plain::Search(tables, static_cast<plain::Method>(method), query);
    if (fast == slow)
        return {};
    const auto split = std::mismatch(fast.begin(), fast.end(), slow.begin(), slow.end());
    const auto at = split.first - fast.begin();
    return QStringLiteral("%1 \"%2\": index %3 entries, plain %4, first difference at %5 (%6 / %7)")
        .arg(QLatin1String(MethodName(method)), Printable(query))
        .arg(fast.size())
        .arg(slow.size())
        .arg(at)
        .arg(split.first != fast.end() ? Printable((*split.first)->Word) : QStringLiteral("-"))
        .arg(split.second != slow.end() ? Printable((*split.second)->Word) : QStringLiteral("-"));
}

// Queries made of pieces of real headwords and definitions, recased, joined
// by breaks and salted with random bytes.
std::string RandomQuery(std::mt19937& rng, const std::vector<const TWendix*>& entries)
{
    auto below = [&rng](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng); };
    auto fragment = [&]() -> std::string {
        const TWendix* e = entries[below(entries.size())];
        const std::string_view source = below(2) == 0 ? e->Word : std::string_view(e->Meaning);
        switch (below(4)) {
        case 0: {
            std::string bytes;
            for (std::size_t n = 1 + below(4); n > 0; --n)
                bytes += static_cast<char>(1 + below(255));
            return bytes;
        }
        default: {
            const std::size_t start = below(3) == 0 ? 0 : below(source.size());
            return std::string(source.substr(start, 1 + below(std::min<std::size_t>(12, source.size() - start))));
        }
        }
    };
    static const char* const breaks[] = {" ", "  ", "\r", "\n", " \n", "\r\n", "\n\n"};
    std::string query = fragment();
    for (std::size_t more = below(4); more > 0 && more < 3; --more)
        query += breaks[below(std::size(breaks))] + fragment();
    if (below(3) == 0) {
        for (char& c : query) {
            if (below(2) == 0 && std::isalpha(static_cast<unsigned char>(c)))
                c = static_cast<char>(c ^ 0x20);
        }
    }
    if (below(5) == 0)
        query.insert(below(query.size() + 1), 1, static_cast<char>(1 + below(255)));
    if (below(6) == 0)
        query = (below(2) == 0 ? " " : "") + query + (below(2) == 0 ? " " : "");
    return query;
}

}  // namespace

class TestSearchIndex final : public QObject {
    Q_OBJECT
private slots:
    void methods_data();
    void methods();
    void emptyTables();
    void awkwardQueries_data();
    void awkwardQueries();
    void randomQueries_data();
    void randomQueries();
    void rankFollowsListOrder();
    void rankOnStore();
    void rankOfForeignEntry();
};

void TestSearchIndex::methods_data()
{
    QTest::addColumn<SearchMethod>("method");
    QTest::addColumn<QByteArray>("query");
    QTest::addColumn<QByteArrayList>("expected");
    const auto E = SearchMethod::Exact;
    const auto R = SearchMethod::Related;
    const auto C = SearchMethod::ContainingText;
    const auto W = SearchMethod::WordParsing;
    using L = QByteArrayList;

    for (const SearchMethod m : kMethods)
        QTest::addRow("%s empty query", MethodName(m)) << m << QByteArray() << L();

    QTest::newRow("exact prefix") << E << QByteArray("cat") << L{"cat", "Catholic"};
    QTest::newRow("exact capitals") << E << QByteArray("CAT") << L{"cat", "Catholic"};
    QTest::newRow("exact whole headword") << E << QByteArray("Catholic") << L{"Catholic"};
    QTest::newRow("exact longer than headword") << E << QByteArray("catholics") << L();
    QTest::newRow("exact leading space") << E << QByteArray(" cat") << L();
    QTest::newRow("exact leading apostrophe") << E << QByteArray("'ll") << L();
    QTest::newRow("exact leading hyphen") << E << QByteArray("-bomb") << L();
    QTest::newRow("exact leading digit") << E << QByteArray("1") << L();
    QTest::newRow("exact leading no-break space") << E << QByteArray("\xA0" "sea") << L();
    QTest::newRow("exact trailing space") << E << QByteArray("sea ") << L{"sea horse"};
    QTest::newRow("exact duplicate pair") << E << QByteArray("all r") << L{"all right", "all right"};
    QTest::newRow("exact table by folded letter") << E << QByteArray("I") << L{"i", "I'll"};
    QTest::newRow("exact blank tail") << E << QByteArray("ask \xA0") << L{"ask \xA0"};
    QTest::newRow("exact accented capital") << E << QByteArray("caf\xC9") << L();
    QTest::newRow("exact accented small") << E << QByteArray("CAF\xE9") << L{"caf\xE9"};
    QTest::newRow("exact hyphen kept") << E << QByteArray("air-") << L{"air-line"};

    QTest::newRow("related one space") << R << QByteArray(" ") << L{"all right", "all right", "ask \xA0", "sea horse"};
    QTest::newRow("related across a space") << R << QByteArray("a h") << L{"sea horse"};
    QTest::newRow("related inside") << R << QByteArray("LINE") << L{"air-line", "airline"};
    QTest::newRow("related near-twin") << R << QByteArray("airline") << L{"airline"};
    QTest::newRow("related at start") << R << QByteArray("se") << L{"sea", "sea horse", "seal"};
    QTest::newRow("related no-break space") << R << QByteArray("\xA0") << L{"ask \xA0"};
    QTest::newRow("related accented capital") << R << QByteArray("\xC9") << L();
    QTest::newRow("related not across entries") << R << QByteArray("horseseal") << L();
    QTest::newRow("related NUL") << R << QByteArray("horse\0seal", 10) << L();

    QTest::newRow("text label") << C << QByteArray("noun")
                                << L{"a", "A-bomb", "air-line", "airline", "caf\xE9", "cat", "dog", "i", "sea",
                                     "sea horse", "seal"};
    QTest::newRow("text in headword line") << C << QByteArray("CATHOLIC") << L{"Catholic"};
    QTest::newRow("text anywhere") << C << QByteArray("cat") << L{"cat", "Catholic", "dog"};
    QTest::newRow("text sense number") << C << QByteArray("2. ") << L{"cat"};
    QTest::newRow("text carriage return") << C << QByteArray("a\r[") << L{"a", "sea"};
    QTest::newRow("text line feed") << C << QByteArray("\n") << L();
    QTest::newRow("text trailing space kept") << C << QByteArray("whip ") << L();
    QTest::newRow("text not across entries") << C << QByteArray("fishseal") << L();
    QTest::newRow("text NUL") << C << QByteArray("fish\0seal", 9) << L();

    QTest::newRow("parsing any order") << W << QByteArray("cat animal") << L{"cat", "dog"};
    QTest::newRow("parsing inside words") << W << QByteArray("nim ark") << L{"dog"};
    QTest::newRow("parsing ends trimmed") << W << QByteArray("  whip\r\n") << L{"cat"};
    QTest::newRow("parsing two spaces") << W << QByteArray("cat  animal") << L();
    QTest::newRow("parsing spaces only") << W << QByteArray("   ") << L();
    QTest::newRow("parsing LF after space") << W << QByteArray("animal \nbarks") << L{"dog"};
    QTest::newRow("parsing LF LF") << W << QByteArray("animal\n\nbarks") << L();
    QTest::newRow("parsing capitals") << W << QByteArray("ANIMAL Barks") << L{"dog"};
    QTest::newRow("parsing repeated piece") << W << QByteArray("fish fish sea") << L{"sea horse"};
    QTest::newRow("parsing many candidates")
        << W << QByteArray("a e")
        << L{"a", "A-bomb", "air-line", "airline", "all right", "all right", "ask \xA0", "caf\xE9", "Catholic", "dog",
             "I'll", "sea", "sea horse", "seal"};
    QTest::newRow("parsing no-break space") << W << QByteArray("\xA0" "in") << L{"all right", "all right"};
    QTest::newRow("parsing NUL piece") << W << QByteArray("fish \0x", 7) << L();
}

void TestSearchIndex::methods()
{
    QFETCH(SearchMethod, method);
    QFETCH(QByteArray, query);
    QFETCH(QByteArrayList, expected);
    QCOMPARE(Words(Fixture().Find(method, View(query))), expected);
}

void TestSearchIndex::emptyTables()
{
    const SearchIndex index(text::LetterTables{});
    for (const SearchMethod m : kMethods)
        QVERIFY(index.Find(m, "a").empty());
}

void TestSearchIndex::awkwardQueries_data()
{
    QTest::addColumn<bool>("onStore");
    QTest::addColumn<SearchMethod>("method");
    QTest::addColumn<QByteArray>("query");

    std::string longest;
    for (const TWendix* e : AllEntries(text::StoreTables()))
        longest = std::max<std::string>(longest, std::string(e->Word),
                                        [](const auto& a, const auto& b) { return a.size() < b.size(); });
    const QByteArray tooLong = Bytes(longest) + "x";

    const QList<QPair<const char*, QByteArray>> queries = {
        {"empty", QByteArray()},
        {"one space", QByteArray(" ")},
        {"two spaces", QByteArray("  ")},
        {"leading no-break space", QByteArray("\xA0" "a")},
        {"capital", QByteArray("A")},
        {"capital word", QByteArray("The")},
        {"high byte", QByteArray("\xE9")},
        {"longer than any headword", tooLong},
        {"CR", QByteArray("\r")},
        {"CR inside", QByteArray("]\r1")},
        {"LF", QByteArray("\n")},
        {"space LF", QByteArray("a \nthe")},
        {"list-all text", QByteArray("470352-608417")},
        {"list-all text with space", QByteArray("470352-608417 ")},
        {"list-all text spaced inside", QByteArray("470352 608417")},
        {"one letter", QByteArray("e")},
        {"label", QByteArray("[noun]")},
        {"NUL", QByteArray("a\0b", 3)},
    };
    for (const bool onStore : {false, true}) {
        for (const SearchMethod m : kMethods) {
            for (const auto& [name, query] : queries)
                QTest::addRow("%s %s %s", onStore ? "store" : "fixture", MethodName(m), name) << onStore << m << query;
        }
    }
}

void TestSearchIndex::awkwardQueries()
{
    QFETCH(bool, onStore);
    QFETCH(SearchMethod, method);
    QFETCH(QByteArray, query);
    const auto tables = onStore ? text::StoreTables() : FixtureTables();
    const SearchIndex& index = onStore ? SearchIndex::Store() : Fixture();
    const QString diff = Difference(tables, index, method, View(query));
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
}

void TestSearchIndex::randomQueries_data()
{
    QTest::addColumn<bool>("onStore");
    QTest::addColumn<int>("count");
    QTest::newRow("fixture") << false << 4000;
    QTest::newRow("store") << true << 2000;
}

void TestSearchIndex::randomQueries()
{
    QFETCH(bool, onStore);
    QFETCH(int, count);
    const auto tables = onStore ? text::StoreTables() : FixtureTables();
    const SearchIndex& index = onStore ? SearchIndex::Store() : Fixture();
    const auto entries = AllEntries(tables);
    std::mt19937 rng(20240611);
    for (int i = 0; i < count; ++i) {
        const std::string query = RandomQuery(rng, entries);
        const QString diff = Difference(tables, index, kMethods[i % 4], query);
        QVERIFY2(diff.isEmpty(), qPrintable(QStringLiteral("#%1 ").arg(i) + diff));
    }
}

void TestSearchIndex::rankFollowsListOrder()
{
    auto entries = AllEntries(FixtureTables());
    const SearchIndex& index = Fixture();
    std::sort(entries.begin(), entries.end(),
              [&index](const TWendix* a, const TWendix* b) { return index.Rank(a) < index.Rank(b); });
    const QByteArrayList expected{"a",    "A-bomb", "air-line", "airline", "all right", "all right",
                                  "ask \xA0", "caf\xE9", "cat", "Catholic", "dog", "i",
                                  "I'll", "sea", "sea horse", "seal"};
    QCOMPARE(Words(entries), expected);
    // Equal headwords keep walk order.
    QVERIFY(index.Rank(&kA[4]) + 1 == index.Rank(&kA[5]));
}

void TestSearchIndex::rankOnStore()
{
    const auto walk = AllEntries(text::StoreTables());
    const SearchIndex& index = SearchIndex::Store();
    std::vector<const TWendix*> byRank(walk.size(), nullptr);
    for (const TWendix* e : walk) {
        const std::uint32_t rank = index.Rank(e);
        QVERIFY2(rank < byRank.size(), qPrintable(Printable(e->Word)));
        QVERIFY2(byRank[rank] == nullptr, qPrintable(Printable(e->Word)));
        byRank[rank] = e;
    }
    for (std::size_t i = 1; i < byRank.size(); ++i) {
        const TWendix* before = byRank[i - 1];
        const TWendix* after = byRank[i];
        QVERIFY2(!platform::FoldedLess(after->Word, before->Word),
                 qPrintable(Printable(before->Word) + " / " + Printable(after->Word)));
        if (!platform::FoldedLess(before->Word, after->Word))
            QVERIFY(std::find(walk.begin(), walk.end(), before) < std::find(walk.begin(), walk.end(), after));
    }
}

void TestSearchIndex::rankOfForeignEntry()
{
    const TWendix stranger{"cat", "cat\rnot in the index"};
    QCOMPARE(Fixture().Rank(&stranger), std::numeric_limits<std::uint32_t>::max());
}

QTEST_APPLESS_MAIN(TestSearchIndex)
#include "tst_searchindex.moc"
