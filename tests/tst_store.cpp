// The compiled-in word list: letter tables, order and the layout of every
// definition, checked over the whole list.
#include <QtTest>

#include <algorithm>
#include <array>
#include <climits>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "store/Wendix.h"

namespace {

// Caps how many faults Faults() spells out in a failure message; the count at the head of the
// message still covers every fault found.
constexpr std::size_t kMaxShownFaults = 10;

// Folds only the ASCII capitals A to Z. Every other byte, including bytes above 0x7F such as the
// no-break space 0xA0, comes back unchanged, so 'J' becomes 'j' while '-' stays '-'.
char Lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool IsLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

std::string Folded(std::string_view text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), Lower);
    return out;
}

// Order of the tables: letters folded, marks before letters, the marks as
// apostrophe, hyphen, space, period, then ( ) , /; a prefix first.
int Rank(char c)
{
    // A mark's rank is its position here: apostrophe 0, hyphen 1, space 2, period 3, then 4 to 7
    // for the rest. Letters rank 100 plus their offset, so every mark sorts before every letter,
    // and 'J' and 'j' both rank 109. Any other character ranks -1, which the headword check treats
    // as forbidden.
    constexpr std::string_view marks = "'- .(),/";
    if (IsLetter(c))
        return 100 + (Lower(c) - 'a');
    const std::size_t mark = marks.find(c);
    return mark == std::string_view::npos ? -1 : static_cast<int>(mark);
}

// Compares rank by rank over the shorter length, and the first differing rank decides; when one
// word is a prefix of the other, the shorter comes first. For "mother's daughter" against
// "mother-naked", position 6 holds rank 0 against rank 1, so the first is earlier. Words that
// match rank by rank, like "Jam" and "jam", are Before in neither direction, so the order test
// reports them too.
bool Before(std::string_view a, std::string_view b)
{
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        if (Rank(a[i]) != Rank(b[i]))
            return Rank(a[i]) < Rank(b[i]);
    }
    return a.size() < b.size();
}

// Every label that the formatting step colours.
constexpr std::array<std::string_view, 18> kColouredLabels{
    "[pl.]",    "[adj.]",    "[adv.]",     "[verb]",     "[noun]",    "[rare]",
    "[conj.]",  "[pron.]",   "[prep.]",    "[modal]",    "[Brit.]",   "[Amer.]",
    "[formal]", "[interj.]", "[archaic]",  "[informal]", "[N. Amer.]", "[Brit. Euphemistic]",
};
// The only labels that may head senses; each is also in kColouredLabels, so the stray-label scan
// must let them pass at recorded label starts.
constexpr std::array<std::string_view, 4> kPartLabels{"[noun]", "[verb]", "[adj.]", "[adv.]"};

bool IsPartLabel(std::string_view text)
{
    return std::find(kPartLabels.begin(), kPartLabels.end(), text) != kPartLabels.end();
}

// start is the byte offset of the line within the whole definition, so hits found in the full text
// can be tied back to lines.
struct Line {
    std::size_t start;
    std::string_view text;
};

// Splits at each carriage return, and a '\n' would stay inside a line. The result always holds at
// least one line; a trailing '\r' or two in a row give an empty line, which LayoutFault rejects.
// For "w\r[noun]\r1. x" the lines start at 0, 2 and 9.
std::vector<Line> SplitLines(std::string_view text)
{
    std::vector<Line> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t cr = text.find('\r', start);
        const std::size_t stop = cr == std::string_view::npos ? text.size() : cr;
        lines.push_back({start, text.substr(start, stop - start)});
        if (cr == std::string_view::npos)
            return lines;
        start = cr + 1;
    }
}

// What is wrong with one definition's layout; empty when it is sound.
// Besides the line kinds, it checks that the window's formatting would find
// markers only where they belong: a coloured label only as the part-of-speech
// label that opens a line, and "N. " (N from 1 to 59, anywhere, also as the
// tail of a longer number) only as the sense number of its line.
std::string LayoutFault(const TWendix& entry)
{
    const std::string_view text = entry.Meaning;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Printable ASCII, the carriage return that separates lines and byte 0xA0 are allowed;
        // anything else, such as '\n' or a tab, is reported by its value.
        if (!((byte >= 0x20 && byte <= 0x7E) || byte == 0x0D || byte == 0xA0))
            return "character " + std::to_string(byte);
    }
    if (text.find("(K:") != std::string_view::npos)
        return "holds (K:";

    const std::vector<Line> lines = SplitLines(text);
    if (lines.size() < 2)
        return "fewer than two lines";
    if (lines[0].text.substr(0, entry.Word.size()) != entry.Word)
        return "first line does not begin with the headword";
    if (lines[0].text.size() > 31)
        return "headword line longer than 31";

    std::set<std::size_t> senseNumberEnds;  // positions of the period of each sense number
    std::set<std::size_t> labelStarts;
    std::size_t next = 0;                    // expected sense number; 0 outside a numbered block
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = lines[i].text;
        if (line.empty())
            return "empty line " + std::to_string(i + 1);
        if (line.front() == ' ')
            return "line " + std::to_string(i + 1) + " starts with a space";
        if (i == 0)
            continue;
        if (IsPartLabel(line)) {
            labelStarts.insert(lines[i].start);
            next = 1;
            continue;
        }
        const std::size_t close = line.find(']');
        if (line.front() == '[' && close != std::string_view::npos && IsPartLabel(line.substr(0, close + 1))) {
            // After ']' must come a space, then byte 0xA0, then at least one more byte. "[adj.]
            // \xA0big" passes, while "[adj.] big" and a bare "[adj.] \xA0" fail. next becomes 0,
            // so a numbered line directly after an inline label is refused.
            if (line.substr(close + 1, 2) != " \xA0" || line.size() <= close + 3)
                return "inline label without separator and sense: line " + std::to_string(i + 1);
            labelStarts.insert(lines[i].start);
            next = 0;
            continue;
        }
        std::size_t digits = 0;
        while (digits < line.size() && IsDigit(line[digits]))
            ++digits;
        // At least one digit, then ". ", then text: "12. cut" passes, while "12.cut" and "12. "
        // fail.
        if (digits == 0 || line.substr(digits, 2) != ". " || line.size() <= digits + 2)
            return "line " + std::to_string(i + 1) + " is neither label nor numbered sense";
        if (next == 0)
            return "numbered sense without a label line: line " + std::to_string(i + 1);
        // Compares text, so a leading zero as in "01. " or a skipped number is refused.
        if (line.substr(0, digits) != std::to_string(next))
            return "sense number " + std::string(line.substr(0, digits)) + " where " + std::to_string(next) +
                   " was due";
        // Checked after the match, so sense 59 passes and only a 60th sense trips this.
        if (next > 59)
            return "sense number above 59";
        // start plus digits is the offset of this number's period in the whole text, the key the
        // "N. " scan below looks up.
        senseNumberEnds.insert(lines[i].start + digits);
        ++next;
    }
    // A label line must be followed by its numbered senses.
    for (std::size_t i = 1; i < lines.size(); ++i) {
        // A bare label must be followed by a line starting "1. ". A label at the very end, or two
        // bare labels in a row, pass the first loop but fail here.
        if (IsPartLabel(lines[i].text) && (i + 1 == lines.size() || lines[i + 1].text.substr(0, 3) != "1. "))
            return "label line without senses: line " + std::to_string(i + 1);
    }

    // Scans every '[' in the whole text, headword line included. A coloured label may stand only
    // as a part label at a recorded label start, so "[rare]" anywhere, or "[noun]" inside a sense,
    // is a fault; "[adj.] \xA0..." opening a line passes because inline labels are recorded too.
    for (std::size_t at = text.find('['); at != std::string_view::npos; at = text.find('[', at + 1)) {
        for (const std::string_view label : kColouredLabels) {
            if (text.substr(at, label.size()) == label && !(labelStarts.count(at) && IsPartLabel(label)))
                return "stray label " + std::string(label);
        }
    }
    for (int n = 1; n <= 59; ++n) {
        const std::string pattern = std::to_string(n) + ". ";
        for (std::size_t at = text.find(pattern); at != std::string_view::npos; at = text.find(pattern, at + 1)) {
            // at + size - 2 is the pattern's period. find also hits the tail of longer numbers,
            // which share that period: a sense "17. x" starting at offset 40 records 42, and "7. "
            // found at 41 maps to 41 + 3 - 2 = 42, so it passes. Text such as "page 3. " inside a
            // sense maps to no recorded period and fails.
            if (!senseNumberEnds.count(at + pattern.size() - 2))
                return "\"" + pattern + "\" outside a sense number";
        }
    }
    return {};
}

// Scans the table of the word's first letter, either case, for an exact, case-sensitive match and
// returns a pointer into that table. It returns null for an empty word, a word not starting with
// an ASCII letter, or no match.
const TWendix* Find(std::string_view word)
{
    if (word.empty() || !IsLetter(word.front()))
        return nullptr;
    for (const TWendix& entry : store::TableByLetter(Lower(word.front()) - 'a')) {
        if (entry.Word == word)
            return &entry;
    }
    return nullptr;
}

// Index of a headword in its table, -1 when absent.
long IndexOf(std::string_view word)
{
    const TWendix* entry = Find(word);
    if (entry == nullptr)
        return -1;
    // Pointer difference within one letter's table; indexes from different letters are not
    // comparable, so each orderOfMarks row keeps one first letter.
    return entry - store::TableByLetter(Lower(word.front()) - 'a').data();
}

std::string Faults(const std::vector<std::string>& faults)
{
    std::string out = std::to_string(faults.size()) + " faults:";
    for (std::size_t i = 0; i < std::min(faults.size(), kMaxShownFaults); ++i)
        out += "\n  " + faults[i];
    return out;
}

}  // namespace

class TestStore final : public QObject {
    Q_OBJECT

private slots:
    void tableByLetterOutOfRange_data();
    void tableByLetterOutOfRange();
    void lengthsAddUpToTotal();
    void everyHeadwordStandsInItsLettersTable();
    void noHeadwordTwiceInAnyCase();
    void tablesAreInOrder();
    void orderOfMarks_data();
    void orderOfMarks();
    void everyDefinitionKeepsTheLayout();
    void breakHasFiftyNineVerbSenses();
    void nearTwinsKeepTheirOwnDefinitions_data();
    void nearTwinsKeepTheirOwnDefinitions();
};

void TestStore::tableByLetterOutOfRange_data()
{
    QTest::addColumn<int>("index");
    QTest::newRow("-1") << -1;
    QTest::newRow("26") << 26;
    QTest::newRow("INT_MIN") << INT_MIN;
    QTest::newRow("INT_MAX") << INT_MAX;
}

void TestStore::tableByLetterOutOfRange()
{
    QFETCH(int, index);
    QVERIFY(store::TableByLetter(index).empty());
}

void TestStore::lengthsAddUpToTotal()
{
    const std::array<std::size_t, 26> declared{
        WendixALength, WendixBLength, WendixCLength, WendixDLength, WendixELength, WendixFLength, WendixGLength,
        WendixHLength, WendixILength, WendixJLength, WendixKLength, WendixLLength, WendixMLength, WendixNLength,
        WendixOLength, WendixPLength, WendixQLength, WendixRLength, WendixSLength, WendixTLength, WendixULength,
        WendixVLength, WendixWLength, WendixXLength, WendixYLength, WendixZLength,
    };
    std::size_t sum = 0;
    for (int i = 0; i < store::LetterCount; ++i) {
        const auto table = store::TableByLetter(i);
        QVERIFY2(!table.empty(), qPrintable(QStringLiteral("table %1 is empty").arg(QChar('a' + i))));
        QCOMPARE(table.size(), declared[static_cast<std::size_t>(i)]);
        sum += table.size();
    }
    QCOMPARE(store::TotalEntries(), sum);
    // A general dictionary, not a sample.
    QVERIFY(sum >= 18000 && sum <= 22000);
}

void TestStore::everyHeadwordStandsInItsLettersTable()
{
    std::vector<std::string> faults;
    for (int i = 0; i < store::LetterCount; ++i) {
        for (const TWendix& entry : store::TableByLetter(i)) {
            const std::string_view word = entry.Word;
            // A headword is 1 to 30 bytes and starts with its table's letter in either case. It
            // holds only letters and the eight ranked marks, with no double or trailing space; a
            // leading space already fails the first-letter check.
            const bool charactersOk = std::all_of(word.begin(), word.end(), [](char c) { return Rank(c) >= 0; });
            if (word.empty() || word.size() > 30 || Lower(word.front()) != 'a' + i || !charactersOk ||
                word.find("  ") != std::string_view::npos || word.back() == ' ')
                faults.push_back(std::string(1, static_cast<char>('a' + i)) + ": \"" + std::string(word) + "\"");
        }
    }
    QVERIFY2(faults.empty(), Faults(faults).c_str());
}

void TestStore::noHeadwordTwiceInAnyCase()
{
    std::set<std::string> seen;
    std::vector<std::string> faults;
    for (int i = 0; i < store::LetterCount; ++i) {
        for (const TWendix& entry : store::TableByLetter(i)) {
            // seen spans all tables, and a failed insert means the folded word came earlier; of
            // "Polish" and "polish", the one met second is reported.
            if (!seen.insert(Folded(entry.Word)).second)
                faults.push_back(std::string(entry.Word));
        }
    }
    QVERIFY2(faults.empty(), Faults(faults).c_str());
}

void TestStore::tablesAreInOrder()
{
    std::vector<std::string> faults;
    for (int i = 0; i < store::LetterCount; ++i) {
        const auto table = store::TableByLetter(i);
        for (std::size_t k = 1; k < table.size(); ++k) {
            if (!Before(table[k - 1].Word, table[k].Word))
                faults.push_back("\"" + std::string(table[k - 1].Word) + "\" before \"" + std::string(table[k].Word) +
                                 "\"");
        }
    }
    QVERIFY2(faults.empty(), Faults(faults).c_str());
}

// Real neighbours of the list, so that the comparison above is not only
// checked against itself.
void TestStore::orderOfMarks_data()
{
    QTest::addColumn<QString>("earlier");
    QTest::addColumn<QString>("later");
    QTest::newRow("prefix first") << "mother" << "mother's daughter";
    QTest::newRow("apostrophe before hyphen") << "mother's daughter" << "mother-naked";
    QTest::newRow("hyphen before space") << "mother-naked" << "mother country";
    QTest::newRow("space before period") << "no doubt" << "no.";
    QTest::newRow("mark before letter") << "no." << "noble";
    QTest::newRow("capital folded") << "jam" << "January";
    QTest::newRow("capital folded, later") << "January" << "japan";
}

void TestStore::orderOfMarks()
{
    QFETCH(QString, earlier);
    QFETCH(QString, later);
    const std::string a = earlier.toStdString();
    const std::string b = later.toStdString();
    const long ia = IndexOf(a);
    const long ib = IndexOf(b);
    QVERIFY2(ia >= 0, qPrintable(earlier));
    QVERIFY2(ib >= 0, qPrintable(later));
    QVERIFY(ia < ib);
}

void TestStore::everyDefinitionKeepsTheLayout()
{
    std::vector<std::string> faults;
    for (int i = 0; i < store::LetterCount; ++i) {
        for (const TWendix& entry : store::TableByLetter(i)) {
            // Reported and skipped here, because LayoutFault builds a string_view from Meaning.
            if (entry.Meaning == nullptr) {
                faults.push_back(std::string(entry.Word) + ": no definition");
                continue;
            }
            if (const std::string fault = LayoutFault(entry); !fault.empty())
                faults.push_back(std::string(entry.Word) + ": " + fault);
        }
    }
    QVERIFY2(faults.empty(), Faults(faults).c_str());
}

void TestStore::breakHasFiftyNineVerbSenses()
{
    const TWendix* entry = Find("break");
    QVERIFY(entry != nullptr);
    const std::vector<Line> lines = SplitLines(entry->Meaning);
    const auto verb = std::find_if(lines.begin(), lines.end(), [](const Line& l) { return l.text == "[verb]"; });
    QVERIFY(verb != lines.end());
    int last = 0;
    // Counts lines up to the next line starting with '[' or the end; each must carry the next
    // number, and 59 is also the most LayoutFault allows.
    for (auto it = verb + 1; it != lines.end() && it->text.front() != '['; ++it) {
        QVERIFY2(it->text.substr(0, std::to_string(last + 1).size() + 2) == std::to_string(last + 1) + ". ",
                 std::string(it->text).c_str());
        ++last;
    }
    QCOMPARE(last, 59);
}

void TestStore::nearTwinsKeepTheirOwnDefinitions_data()
{
    QTest::addColumn<QString>("plain");
    QTest::addColumn<QString>("hyphenated");
    QTest::newRow("recreation") << "recreation" << "re-creation";
    QTest::newRow("rundown") << "rundown" << "run-down";
}

void TestStore::nearTwinsKeepTheirOwnDefinitions()
{
    QFETCH(QString, plain);
    QFETCH(QString, hyphenated);
    const TWendix* a = Find(plain.toStdString());
    const TWendix* b = Find(hyphenated.toStdString());
    QVERIFY(a != nullptr && b != nullptr);
    QVERIFY(a != b);
    const std::string_view ma = a->Meaning;
    const std::string_view mb = b->Meaning;
    // Each definition's first line must be exactly its own headword, and from the first '\r' on
    // the two must differ, so the plain and hyphenated words do not share one body.
    QVERIFY(ma.substr(0, ma.find('\r')) == a->Word);
    QVERIFY(mb.substr(0, mb.find('\r')) == b->Word);
    QVERIFY(ma.substr(ma.find('\r')) != mb.substr(mb.find('\r')));
}

QTEST_APPLESS_MAIN(TestStore)
#include "tst_store.moc"
