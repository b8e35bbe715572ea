// Hostile input through the real window: huge pastes, every byte, characters
// the 8-bit text cannot hold, blank queries, and long runs of searches.
#include "PlainScan.h"
#include "WindowFixture.h"
#include "platform/Ansi.h"
#include "platform/Collation.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <algorithm>
#include <fstream>
#include <sys/resource.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define LEXMOOR_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LEXMOOR_UNDER_ASAN 1
#endif
#endif

namespace {

using plain::Method;

// The store with every field folded once, so the plain reference can be
// asked hundreds of times without refolding several megabytes each time.
struct FoldedEntry {
    const TWendix* entry;
    int letter;
    std::string word;
    std::string meaning;
};

const std::vector<FoldedEntry>& FoldedStore()
{
    static const std::vector<FoldedEntry> all = [] {
        std::vector<FoldedEntry> out;
        for (int letter = 0; letter < store::LetterCount; ++letter) {
            for (const TWendix& e : store::TableByLetter(letter))
                out.push_back({&e, letter, plain::Lower(e.Word), plain::Lower(plain::MeaningOf(e))});
        }
        return out;
    }();
    return all;
}

// What the result list must hold for a query: the plain walk, then the
// list's order (equal items stay in walk order).
std::vector<std::string> Expected(Method method, std::string_view query)
{
    std::vector<std::string> words;
    if (query.empty())
        return words;
    const std::string q = plain::Lower(query);
    const std::vector<std::string> pieces = plain::Pieces(query);
    for (const FoldedEntry& f : FoldedStore()) {
        bool hit = false;
        switch (method) {
        case Method::Exact:
            hit = f.letter == q[0] - 'a' && plain::StartsWith(f.word, q);
            break;
        case Method::Related:
            hit = plain::Occurs(f.word, q);
            break;
        case Method::ContainingText:
            hit = plain::Occurs(f.meaning, q);
            break;
        case Method::WordParsing:
            hit = plain::AllFound(pieces, f.meaning);
            break;
        }
        if (hit)
            words.emplace_back(f.entry->Word);
    }
    std::stable_sort(words.begin(), words.end(),
                     [](const std::string& a, const std::string& b) { return platform::FoldedLess(a, b); });
    return words;
}

const char* MethodName(Method method)
{
    switch (method) {
    case Method::Exact: return "Exact";
    case Method::Related: return "Related";
    case Method::ContainingText: return "Containing Text";
    case Method::WordParsing: return "Word Parsing";
    }
    return "?";
}

long ResidentKiB()
{
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

long PeakKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

}  // namespace

Q_DECLARE_METATYPE(plain::Method)

class TstHostile final : public QObject {
    Q_OBJECT

private:
    TLexmoorFrm* window = nullptr;
    MainControls* controls = nullptr;

    void Choose(Method method)
    {
        switch (method) {
        case Method::Exact: controls->m1->setChecked(true); break;
        case Method::Related: controls->m2->setChecked(true); break;
        case Method::ContainingText:
        case Method::WordParsing: controls->m3->setChecked(true); break;
        }
        controls->chkWP->setChecked(method == Method::WordParsing);
    }

    void Paste(const QString& text)
    {
        QApplication::clipboard()->setText(text);
        QTest::keyClick(controls->Find, Qt::Key_V, Qt::ControlModifier);
    }

    // Printable ASCII through its own key (Tab, Backspace, Enter and Escape
    // too, which act as keys); any other character as a key event that
    // carries it with no named key, as a keyboard layout delivers it.
    void Type(int code, const QString& character)
    {
        if ((code >= 32 && code < 127) || code == 8 || code == 9 || code == 13 || code == 27)
            QTest::keyClicks(controls->Find, character);
        else
            QTest::sendKeyEvent(QTest::Click, controls->Find, Qt::Key_unknown, character, Qt::NoModifier);
    }

    // The run ended as every run must: a count that matches the list, the
    // first item selected and shown, or an empty pane.
    void VerifyEnded(const std::vector<std::string>& expected)
    {
        QCOMPARE(controls->KIL->Count(), static_cast<int>(expected.size()));
        QCOMPARE(controls->NI->text(), QStringLiteral("[ %1 ]").arg(expected.size()));
        QVERIFY(controls->KIL->Items() == expected);
        if (expected.empty()) {
            QCOMPARE(controls->KIL->ItemIndex(), -1);
            QCOMPARE(controls->Arti->Text(), std::string());
        } else {
            QCOMPARE(controls->KIL->ItemIndex(), 0);
            QVERIFY(!controls->Arti->Text().empty());
        }
    }

    static void AddMethodRows()
    {
        QTest::addColumn<Method>("method");
        for (const Method m : {Method::Exact, Method::Related, Method::ContainingText, Method::WordParsing})
            QTest::newRow(MethodName(m)) << m;
    }

private slots:
    void initTestCase()
    {
        FoldedStore();
        window = new TLexmoorFrm;
        controls = new MainControls(*window);
        window->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
    }
    void cleanupTestCase()
    {
        delete controls;
        delete window;
    }
    void init()
    {
        controls->ASearch->setChecked(false);
        Choose(Method::Exact);
        controls->Find->Clear();
        window->FindChange();
        controls->Find->setFocus();
    }

    // Ten thousand searches through Enter on varying queries and methods:
    // after a warm-up that has run every query once, memory stays flat.
    // First, so that no earlier test has set the peak already.
    void manySearchesKeepMemoryFlat()
    {
#ifdef LEXMOOR_UNDER_ASAN
        // ASan runs several times slower and keeps freed blocks in its
        // quarantine, so resident memory says nothing there: fewer runs and
        // the figures printed only.
        constexpr int kWarmUp = 100;
        constexpr int kTotal = 1000;
#else
        constexpr int kWarmUp = 1000;
        constexpr int kTotal = 10000;
#endif
        constexpr long kAllowedGrowthKiB = 4 * 1024;

        // Prefixes of headwords spread over the store, cycling inside the warm-up.
        std::vector<std::string> queries;
        const auto& all = FoldedStore();
        for (std::size_t i = 0; i < all.size() && static_cast<int>(queries.size()) < kWarmUp / 4; i += all.size() / (kWarmUp / 4))
            queries.push_back(std::string(all[i].entry->Word.substr(0, 2 + i % 4)));
        const Method methods[] = {Method::Exact, Method::Related, Method::ContainingText, Method::WordParsing};

        long residentAfterWarmUp = 0;
        long peakAfterWarmUp = 0;
        QElapsedTimer timer;
        timer.start();
        for (int run = 0; run < kTotal; ++run) {
            if (run == kWarmUp) {
                residentAfterWarmUp = ResidentKiB();
                peakAfterWarmUp = PeakKiB();
            }
            const std::size_t q = static_cast<std::size_t>(run / 4) % queries.size();
            Choose(methods[run % 4]);
            controls->Find->SetText(queries[q]);
            QTest::keyClick(controls->Find, Qt::Key_Return);
            QCOMPARE(controls->NI->text(), QStringLiteral("[ %1 ]").arg(controls->KIL->Count()));
            // What the event loop does between two key presses.
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        const long residentAtEnd = ResidentKiB();
        const long peakAtEnd = PeakKiB();
        qInfo("%d searches in %lld ms; resident %ld -> %ld KiB, peak %ld -> %ld KiB", kTotal, timer.elapsed(),
              residentAfterWarmUp, residentAtEnd, peakAfterWarmUp, peakAtEnd);
#ifndef LEXMOOR_UNDER_ASAN
        QVERIFY2(residentAtEnd - residentAfterWarmUp < kAllowedGrowthKiB, "resident memory grew");
        QVERIFY2(peakAtEnd - peakAfterWarmUp < kAllowedGrowthKiB, "peak memory grew");
#endif
    }

    // Typing on at the end of a text beyond Qt's default 32,767 characters.
    void noLengthLimit()
    {
        const std::string longText(40000, 'x');
        controls->Find->SetText(longText);
        controls->Find->SetCaretAtEnd();
        QTest::keyClicks(controls->Find, QStringLiteral("yz"));
        QCOMPARE(controls->Find->Text(), longText + "yz");
    }

    // One megabyte pasted with automatic search on: the box holds all of it
    // and the one search it starts ends in a list and a count.
    void pasteOneMegabyte_data()
    {
        constexpr std::size_t kSize = 1u << 20;
        std::string word;
        while (word.size() < kSize)
            word += "zeal ";
        word.resize(kSize);
        // Running dictionary text, line breaks included, as copied from a document.
        std::string prose;
        for (const FoldedEntry& f : FoldedStore()) {
            if (prose.size() >= kSize)
                break;
            prose += plain::MeaningOf(*f.entry);
            prose += ' ';
        }
        prose.resize(kSize);

        QTest::addColumn<Method>("method");
        QTest::addColumn<QByteArray>("text");
        for (const Method m : {Method::Exact, Method::Related, Method::ContainingText, Method::WordParsing}) {
            QTest::addRow("%s, one word repeated", MethodName(m)) << m << QByteArray::fromStdString(word);
            QTest::addRow("%s, dictionary text", MethodName(m)) << m << QByteArray::fromStdString(prose);
        }
    }
    void pasteOneMegabyte()
    {
        QFETCH(Method, method);
        QFETCH(QByteArray, text);
        const std::string big = text.toStdString();
        Choose(method);
        controls->ASearch->setChecked(true);

        QElapsedTimer timer;
        timer.start();
        Paste(platform::FromAnsi(big));
        const qint64 searched = timer.elapsed();
        QCoreApplication::processEvents();
        const qint64 painted = timer.elapsed();
        timer.restart();
        window->FindChange();
        const qint64 again = timer.elapsed();
        qInfo("%s: paste and search %lld ms, with painting %lld ms, the search alone %lld ms; %d found",
              QTest::currentDataTag(), searched, painted, again, controls->KIL->Count());

        QCOMPARE(controls->Find->Text().size(), big.size());
        QVERIFY(controls->Find->Text() == big);
        const std::vector<std::string> expected = Expected(method, big);
        VerifyEnded(expected);
        // Every piece of the repeated word is "zeal", so Word Parsing finds it.
        if (method == Method::WordParsing && big.starts_with("zeal "))
            QVERIFY(expected == Expected(Method::ContainingText, "zeal") && !expected.empty());
    }

    // Every byte alone as a query, typed and pasted, in every method.
    void everyByte_data()
    {
        QTest::addColumn<Method>("method");
        QTest::addColumn<bool>("pasted");
        for (const Method m : {Method::Exact, Method::Related, Method::ContainingText, Method::WordParsing}) {
            QTest::addRow("%s, typed", MethodName(m)) << m << false;
            QTest::addRow("%s, pasted", MethodName(m)) << m << true;
        }
    }
    void everyByte()
    {
        QFETCH(Method, method);
        QFETCH(bool, pasted);
        Choose(method);
        controls->ASearch->setChecked(true);
        for (int code = 1; code <= 255; ++code) {
            const std::string byte(1, static_cast<char>(code));
            const QString character = platform::FromAnsi(byte);
            controls->Find->setFocus();
            controls->Find->Clear();
            if (pasted) {
                Paste(character);
                // Pasting inserts any character, control characters included.
                QCOMPARE(controls->Find->Text(), byte);
            } else {
                Type(code, character);
            }
            const std::string query = controls->Find->Text();
            if (!pasted && code >= 32 && code != 127 && character.at(0).isPrint())
                QCOMPARE(query, byte);
            VerifyEnded(Expected(method, query));
            if (QTest::currentTestFailed())
                qWarning("failed for byte %d", code);
        }
    }

    // Characters outside Windows-1252 become "?" in the 8-bit query;
    // the euro sign is in it, as byte 128.
    void outsideTheCodePage_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("query");
        QTest::addColumn<bool>("pasted");
        const struct {
            const char* name;
            QString text;
            QByteArray query;
            bool typeable = true;
        } cases[] = {
            {"euro sign", QStringLiteral("\u20ac"), QByteArray("\x80")},
            {"A with macron", QStringLiteral("\u0100"), QByteArray("?")},
            {"CJK", QStringLiteral("\u4e2d"), QByteArray("?")},
            {"emoji", QStringLiteral("\U0001F600"), QByteArray("?")},
            {"after a word", QStringLiteral("zeal\u4e2d"), QByteArray("zeal?")},
            {"between words", QStringLiteral("zeal \U0001F600 eager"), QByteArray("zeal ? eager")},
            // Only a paste can bring one; no key types it.
            {"lone surrogate", QString(QChar(0xD800)), QByteArray("?"), false},
        };
        for (const auto& c : cases) {
            if (c.typeable)
                QTest::addRow("%s, typed", c.name) << c.text << c.query << false;
            QTest::addRow("%s, pasted", c.name) << c.text << c.query << true;
        }
    }
    void outsideTheCodePage()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, query);
        QFETCH(bool, pasted);
        controls->ASearch->setChecked(true);
        for (const Method m : {Method::Exact, Method::Related, Method::ContainingText, Method::WordParsing}) {
            Choose(m);
            controls->Find->Clear();
            if (pasted)
                Paste(text);
            else
                QTest::sendKeyEvent(QTest::Click, controls->Find, Qt::Key_unknown, text, Qt::NoModifier);
            QCOMPARE(QByteArray::fromStdString(controls->Find->Text()), query);
            VerifyEnded(Expected(m, query.toStdString()));
        }
    }

    // A query of blanks: Exact and Word Parsing find nothing, the other
    // two find the blanks like any text.
    void spacesOnly_data()
    {
        QTest::addColumn<Method>("method");
        QTest::addColumn<int>("spaces");
        for (const Method m : {Method::Exact, Method::Related, Method::ContainingText, Method::WordParsing}) {
            for (const int n : {1, 2, 5})
                QTest::addRow("%s, %d", MethodName(m), n) << m << n;
        }
    }
    void spacesOnly()
    {
        QFETCH(Method, method);
        QFETCH(int, spaces);
        Choose(method);
        const std::string query(static_cast<std::size_t>(spaces), ' ');
        QTest::keyClicks(controls->Find, QString::fromLatin1(query.data(), spaces));
        QTest::keyClick(controls->Find, Qt::Key_Return);
        QCOMPARE(controls->Find->Text(), query);
        const std::vector<std::string> expected = Expected(method, query);
        VerifyEnded(expected);
        if (method == Method::Exact || method == Method::WordParsing)
            QVERIFY(expected.empty());
        if (spaces == 1 && method == Method::Related)
            QVERIFY(!expected.empty());
    }

};

QTEST_MAIN(TstHostile)
#include "tst_hostile.moc"
