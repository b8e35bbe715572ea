/*
 * Table-driven tests of the byte-string helpers in the text namespace: case folding, prefix and
 * substring tests, blank trimming, splitting a query into pieces, matching every piece against a
 * text, and listing match positions. Each data slot builds named rows of QByteArray inputs and
 * expected results. The matching slot fetches a row, hands the helper string_views made by View,
 * and turns any returned strings back into QByteArray with Bytes before comparing. The rows pin
 * down edge cases: empty input, embedded NUL, CR and LF, and high bytes such as 0xA0 or 0xC9,
 * which the helpers leave as they are.
 */
#include "window/MainText.h"

#include <QtTest>

namespace {

// The explicit length keeps embedded NULs, as in the "A\0B" rows. The view borrows the array's
// storage, so the QByteArray must outlive every use of it.
std::string_view View(const QByteArray& bytes)
{
    return std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// Copies with an explicit size rather than stopping at the first NUL, so a folded "a\0b" still
// compares as three bytes.
QByteArray Bytes(std::string_view text)
{
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

class TestMainText final : public QObject {
    Q_OBJECT
private slots:
    void fold_data();
    void fold();
    void beginsWith_data();
    void beginsWith();
    void contains_data();
    void contains();
    void trimBlanks_data();
    void trimBlanks();
    void queryPieces_data();
    void queryPieces();
    void containsAllWords_data();
    void containsAllWords();
    void posList_data();
    void posList();
};

// Only ASCII A to Z are lowered. "@" (0x40) and "[" (0x5B) sit just outside the capitals, "`" and
// "{" just outside the small letters, and Latin-1 capitals such as 0xC0 are left alone.
void TestMainText::fold_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("empty") << QByteArray() << QByteArray();
    QTest::newRow("capitals") << QByteArray("AbCZ") << QByteArray("abcz");
    // The neighbours of "A" and "Z" on both sides stay.
    QTest::newRow("ascii boundaries") << QByteArray("@[`{") << QByteArray("@[`{");
    QTest::newRow("accented capitals stay") << QByteArray("\xC0\xC9\xDE") << QByteArray("\xC0\xC9\xDE");
    QTest::newRow("no-break space and CR") << QByteArray("A\xA0\rB") << QByteArray("a\xA0\rb");
    // The length argument is needed, because the two-argument-free constructor would stop at the
    // NUL and give "A".
    QTest::newRow("embedded NUL") << QByteArray("A\0B", 3) << QByteArray("a\0b", 3);
}

void TestMainText::fold()
{
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, expected);
    QCOMPARE(Bytes(text::Fold(View(input))), expected);
}

// An empty query never matches, not even an empty text. This differs from
// std::string_view::starts_with, which returns true for an empty prefix.
void TestMainText::beginsWith_data()
{
    QTest::addColumn<QByteArray>("textValue");
    QTest::addColumn<QByteArray>("query");
    QTest::addColumn<bool>("expected");
    QTest::newRow("prefix") << QByteArray("apple") << QByteArray("app") << true;
    QTest::newRow("whole") << QByteArray("apple") << QByteArray("apple") << true;
    QTest::newRow("text shorter than query") << QByteArray("app") << QByteArray("apple") << false;
    QTest::newRow("empty query") << QByteArray("apple") << QByteArray() << false;
    QTest::newRow("both empty") << QByteArray() << QByteArray() << false;
    // The comparison is byte for byte with no folding, so "Apple" does not begin with "ap".
    QTest::newRow("exact comparison") << QByteArray("Apple") << QByteArray("ap") << false;
    QTest::newRow("inside, not at start") << QByteArray("snapple") << QByteArray("app") << false;
    QTest::newRow("trailing blank") << QByteArray("sea horse") << QByteArray("sea ") << true;
}

void TestMainText::beginsWith()
{
    QFETCH(QByteArray, textValue);
    QFETCH(QByteArray, query);
    QFETCH(bool, expected);
    QCOMPARE(text::BeginsWith(View(textValue), View(query)), expected);
}

// An empty sub is never found, unlike std::string_view::find, which reports an empty needle at
// position 0.
void TestMainText::contains_data()
{
    QTest::addColumn<QByteArray>("textValue");
    QTest::addColumn<QByteArray>("sub");
    QTest::addColumn<bool>("expected");
    QTest::newRow("empty in text") << QByteArray("abc") << QByteArray() << false;
    QTest::newRow("empty in empty") << QByteArray() << QByteArray() << false;
    QTest::newRow("in empty") << QByteArray() << QByteArray("a") << false;
    QTest::newRow("at end") << QByteArray("abc") << QByteArray("c") << true;
    QTest::newRow("longer than text") << QByteArray("abc") << QByteArray("abcd") << false;
    QTest::newRow("carriage return") << QByteArray("a\rb") << QByteArray("\r") << true;
    QTest::newRow("exact comparison") << QByteArray("abc") << QByteArray("B") << false;
    QTest::newRow("high byte") << QByteArray("x\xA0y") << QByteArray("\xA0y") << true;
}

void TestMainText::contains()
{
    QFETCH(QByteArray, textValue);
    QFETCH(QByteArray, sub);
    QFETCH(bool, expected);
    QCOMPARE(text::Contains(View(textValue), View(sub)), expected);
}

// Every byte from 0 to 32 counts as blank and is cut from both ends, while 33 ("!") and the
// no-break space 0xA0 stay. A string made only of blanks trims to empty.
void TestMainText::trimBlanks_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("spaces and line ends") << QByteArray("  a b \r\n") << QByteArray("a b");
    QTest::newRow("control characters") << QByteArray("\x01\x1f a\t") << QByteArray("a");
    QTest::newRow("NUL is a blank") << QByteArray("\0a\0", 3) << QByteArray("a");
    QTest::newRow("no-break space stays") << QByteArray("\xA0 a \xA0") << QByteArray("\xA0 a \xA0");
    QTest::newRow("only blanks") << QByteArray(" \t\r\n") << QByteArray();
    QTest::newRow("empty") << QByteArray() << QByteArray();
    QTest::newRow("33 is not blank") << QByteArray(" !") << QByteArray("!");
}

void TestMainText::trimBlanks()
{
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, expected);
    QCOMPARE(Bytes(text::TrimBlanks(View(input))), expected);
}

// The query is trimmed, folded, then cut at spaces, CR and LF. A CR LF pair, or a space directly
// followed by LF, is a single break. Other adjacent separators leave an empty piece between them:
// "a \r\nb" is a space and then CR LF, giving "a", "", "b". Tabs and 0xA0 never cut.
void TestMainText::queryPieces_data()
{
    QTest::addColumn<QByteArray>("query");
    QTest::addColumn<QByteArrayList>("expected");
    QTest::newRow("empty") << QByteArray() << QByteArrayList();
    QTest::newRow("spaces only") << QByteArray("   ") << QByteArrayList();
    QTest::newRow("blanks only") << QByteArray("\r\n\t ") << QByteArrayList();
    QTest::newRow("one word folded") << QByteArray("Foo") << QByteArrayList{"foo"};
    QTest::newRow("ends trimmed") << QByteArray("  big cat \r\n") << QByteArrayList{"big", "cat"};
    // Empty pieces are kept in the list, which ContainsAllWords relies on below.
    QTest::newRow("two spaces give an empty piece") << QByteArray("big  cat") << QByteArrayList{"big", "", "cat"};
    QTest::newRow("CR cuts") << QByteArray("a\rb") << QByteArrayList{"a", "b"};
    QTest::newRow("LF cuts") << QByteArray("a\nb") << QByteArrayList{"a", "b"};
    QTest::newRow("CR LF is one break") << QByteArray("a\r\nb") << QByteArrayList{"a", "b"};
    QTest::newRow("space LF is one break") << QByteArray("a \nb") << QByteArrayList{"a", "b"};
    QTest::newRow("LF LF is two") << QByteArray("a\n\nb") << QByteArrayList{"a", "", "b"};
    QTest::newRow("LF space is two") << QByteArray("a\n b") << QByteArrayList{"a", "", "b"};
    QTest::newRow("space CR LF is two") << QByteArray("a \r\nb") << QByteArrayList{"a", "", "b"};
    QTest::newRow("CR CR is two") << QByteArray("a\r\rb") << QByteArrayList{"a", "", "b"};
    QTest::newRow("tab does not cut") << QByteArray("a\tb") << QByteArrayList{"a\tb"};
    QTest::newRow("no-break space does not cut") << QByteArray("a\xA0" "b") << QByteArrayList{"a\xA0" "b"};
    // Trimming removes the leading space but not 0xA0, so the piece keeps it.
    QTest::newRow("leading no-break space kept") << QByteArray(" \xA0" "a") << QByteArrayList{"\xA0" "a"};
    QTest::newRow("accented capital kept") << QByteArray("\xC9T\xC9") << QByteArrayList{"\xC9t\xC9"};
}

// QueryPieces yields std::string pieces, and each is copied into a QByteArrayList so that QCOMPARE
// can print both lists on a mismatch.
void TestMainText::queryPieces()
{
    QFETCH(QByteArray, query);
    QFETCH(QByteArrayList, expected);
    QByteArrayList pieces;
    for (const std::string& piece : text::QueryPieces(View(query)))
        pieces << Bytes(piece);
    QCOMPARE(pieces, expected);
}

// Each query piece must occur somewhere in the folded text, in any order and even inside longer
// words. Any empty piece makes the match fail, because Contains never finds an empty sub. For "cat
// dog" the pieces are cat, "" and dog, so the result is false.
void TestMainText::containsAllWords_data()
{
    QTest::addColumn<QByteArray>("query");
    QTest::addColumn<QByteArray>("textValue");
    QTest::addColumn<bool>("expected");
    const QByteArray pets("the dog and the cat");
    QTest::newRow("any order") << QByteArray("cat dog") << pets << true;
    QTest::newRow("inside longer words") << QByteArray("at og") << pets << true;
    QTest::newRow("one piece missing") << QByteArray("cat dog") << QByteArray("the cat") << false;
    QTest::newRow("query folded") << QByteArray("CAT Dog") << pets << true;
    QTest::newRow("text folded") << QByteArray("cat") << QByteArray("A CAT") << true;
    QTest::newRow("ends trimmed") << QByteArray("  cat \r") << QByteArray("cat") << true;
    QTest::newRow("two adjacent spaces") << QByteArray("cat  dog") << pets << false;
    QTest::newRow("spaces only") << QByteArray("   ") << QByteArray("   ") << false;
    QTest::newRow("empty query") << QByteArray() << QByteArray("x") << false;
    QTest::newRow("empty text") << QByteArray("cat") << QByteArray() << false;
    QTest::newRow("LF after space") << QByteArray("cat \ndog") << pets << true;
    QTest::newRow("CR LF") << QByteArray("cat\r\ndog") << pets << true;
    QTest::newRow("LF LF") << QByteArray("cat\n\ndog") << pets << false;
    QTest::newRow("tab is part of a piece") << QByteArray("cat\tdog") << QByteArray("cat dog") << false;
    QTest::newRow("tab found as typed") << QByteArray("cat\tdog") << QByteArray("a cat\tdog") << true;
    // 0xC9 is not folded to 0xE9, so the accented capital finds nothing.
    QTest::newRow("accented capital not folded") << QByteArray("\xC9t\xE9") << QByteArray("\xE9t\xE9") << false;
    QTest::newRow("no-break space kept") << QByteArray("\xA0" "cat") << QByteArray("x \xA0" "cat") << true;
    QTest::newRow("no-break space required") << QByteArray("\xA0" "cat") << QByteArray("x cat") << false;
    // Pieces are matched one by one against the whole text. A repeated piece may reuse the same
    // occurrence, and in "aba" the pieces "ab" at 0 and "ba" at 1 may overlap.
    QTest::newRow("repeated piece") << QByteArray("cat cat") << QByteArray("cat") << true;
    QTest::newRow("overlapping pieces") << QByteArray("ab ba") << QByteArray("aba") << true;
    QTest::newRow("CR cuts the query") << QByteArray("a\rb") << QByteArray("b, a") << true;
}

void TestMainText::containsAllWords()
{
    QFETCH(QByteArray, query);
    QFETCH(QByteArray, textValue);
    QFETCH(bool, expected);
    QCOMPARE(text::ContainsAllWords(View(query), View(textValue)), expected);
}

// Positions are 1-based, and matches may overlap. "aa" in "aaaa" is found at 1, 2 and 3, and "aba"
// in "ababa" at 1 and 3. An empty sub gives no positions.
void TestMainText::posList_data()
{
    QTest::addColumn<QByteArray>("sub");
    QTest::addColumn<QByteArray>("textValue");
    QTest::addColumn<QList<int>>("expected");
    QTest::newRow("overlapping") << QByteArray("aa") << QByteArray("aaaa") << QList<int>{1, 2, 3};
    QTest::newRow("overlapping odd") << QByteArray("aba") << QByteArray("ababa") << QList<int>{1, 3};
    QTest::newRow("empty sub") << QByteArray() << QByteArray("abc") << QList<int>();
    QTest::newRow("empty text") << QByteArray("a") << QByteArray() << QList<int>();
    QTest::newRow("markers") << QByteArray("(K:") << QByteArray("x(K:y(K:") << QList<int>{2, 6};
    QTest::newRow("case-sensitive") << QByteArray("(K:") << QByteArray("(k:") << QList<int>();
    QTest::newRow("whole text") << QByteArray("abc") << QByteArray("abc") << QList<int>{1};
    QTest::newRow("longer than text") << QByteArray("abcd") << QByteArray("abc") << QList<int>();
    QTest::newRow("line ends") << QByteArray("\r\n") << QByteArray("a\r\nb\r\n") << QList<int>{2, 5};
    // Counting from 1, "11. b" starts at byte 7, so "1. " is also found at 8, starting on the
    // second digit of 11.
    QTest::newRow("sense number inside 11") << QByteArray("1. ") << QByteArray("1. a\r\n11. b") << QList<int>{1, 8};
}

void TestMainText::posList()
{
    QFETCH(QByteArray, sub);
    QFETCH(QByteArray, textValue);
    QFETCH(QList<int>, expected);
    const std::vector<int> positions = text::PosList(View(sub), View(textValue));
    QCOMPARE(QList<int>(positions.begin(), positions.end()), expected);
    // PosCount must agree with the length of the PosList result for every row.
    QCOMPARE(text::PosCount(View(sub), View(textValue)), static_cast<int>(expected.size()));
}

// No application object is created, so these helpers must work without one.
QTEST_APPLESS_MAIN(TestMainText)
#include "tst_maintext.moc"
