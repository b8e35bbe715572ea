// Speed of the real main window on the full store: one complete search from
// FindChange to the formatted pane, the show and format of the longest
// definition, the full-text scan against one memmem pass, and the first
// search of a fresh process against its second.
//
// Every timed window run ends by letting the event loop do what was queued
// (the pane's deferred edit block and layout, the list's layout, the
// repaint), so the figures cover what the user waits for.
#include "platform/EditBox.h"
#include "platform/RichPane.h"
#include "platform/SortedListBox.h"
#include "store/Wendix.h"
#include "window/Lexmoor_Main.h"
#include "window/MainText.h"
#include "window/SearchIndex.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCheckBox>
#include <QProcess>
#include <QRadioButton>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

enum class Method { Exact, Related, ContainingText, WordParsing };

// The window and its controls, found by name.
struct Window {
    TLexmoorFrm* frm = nullptr;
    platform::EditBox* Find = nullptr;
    platform::SortedListBox* KIL = nullptr;
    platform::RichPane* Arti = nullptr;
    QRadioButton* m1 = nullptr;
    QRadioButton* m2 = nullptr;
    QRadioButton* m3 = nullptr;
    QCheckBox* ASearch = nullptr;
    QCheckBox* chkWP = nullptr;
};

Window* window = nullptr;

// Where the event loop's time goes while the pane settles, by kind of
// outermost event: the pane's queued flush (its edit block ends and the
// document is laid out), the repaint, and the rest (resizes, scroll bar
// shown or hidden, layout requests, timers).
enum Phase { kFlush, kPaint, kOther, kPhases };

class BenchApplication final : public QApplication {
public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && paintsOf != nullptr && receiver->isWidgetType()
            && static_cast<QWidget*>(receiver)->window() == paintsOf) {
            const bool done = QApplication::notify(receiver, event);
            lastPaint = Clock::now();
            return done;
        }
        if (!timing || depth_ > 0)
            return QApplication::notify(receiver, event);
        const QEvent::Type type = event->type();
        ++depth_;
        const auto start = Clock::now();
        const bool done = QApplication::notify(receiver, event);
        spent[PhaseOf(type)] += std::chrono::duration<double>(Clock::now() - start).count();
        --depth_;
        return done;
    }

    bool timing = false;
    double spent[kPhases] = {};
    // When the last paint of a widget of this window ended.
    QWidget* paintsOf = nullptr;
    Clock::time_point lastPaint;

private:
    static Phase PhaseOf(QEvent::Type type)
    {
        switch (type) {
        case QEvent::MetaCall:
            return kFlush;
        case QEvent::UpdateRequest:
        case QEvent::UpdateLater:
        case QEvent::Paint:
            return kPaint;
        default:
            return kOther;
        }
    }

    int depth_ = 0;
};

BenchApplication* application = nullptr;

template <class T>
T* Control(QWidget& parent, const char* name)
{
    T* control = parent.findChild<T*>(QString::fromLatin1(name));
    if (control == nullptr)
        qFatal("control %s missing", name);
    return control;
}

// Runs whatever the event loop holds until it holds nothing more: a round
// can queue the next one (a flush queues a repaint, a model reset a layout).
int Settle()
{
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    int rounds = 0;
    while (rounds < 32 && dispatcher->processEvents(QEventLoop::AllEvents))
        ++rounds;
    return rounds;
}

void Choose(Method method)
{
    window->m1->setChecked(method == Method::Exact);
    window->m2->setChecked(method == Method::Related);
    window->m3->setChecked(method == Method::ContainingText || method == Method::WordParsing);
    window->chkWP->setChecked(method == Method::WordParsing);
}

// Puts the query into the search box without running a search.
void Prepare(Method method, std::string_view query)
{
    window->ASearch->setChecked(false);
    Choose(method);
    window->Find->SetText(query);
    Settle();
}

text::SearchMethod IndexMethod(Method method)
{
    switch (method) {
    case Method::Exact:
        return text::SearchMethod::Exact;
    case Method::Related:
        return text::SearchMethod::Related;
    case Method::ContainingText:
        return text::SearchMethod::ContainingText;
    case Method::WordParsing:
        break;
    }
    return text::SearchMethod::WordParsing;
}

const TWendix* EntryOf(std::string_view headword)
{
    for (int letter = 0; letter < store::LetterCount; ++letter)
        for (const TWendix& entry : store::TableByLetter(letter))
            if (entry.Word == headword)
                return &entry;
    return nullptr;
}

// Every definition folded ("A" to "Z" to lower case) and ended by a NUL, in
// walk order, in one buffer: what one plain pass over the full text reads.
const std::string& FoldedDefinitions()
{
    static const std::string bytes = [] {
        std::string out;
        for (int letter = 0; letter < store::LetterCount; ++letter) {
            for (const TWendix& entry : store::TableByLetter(letter)) {
                if (entry.Meaning != nullptr)
                    out += text::Fold(entry.Meaning);
                out += '\0';
            }
        }
        return out;
    }();
    return bytes;
}

constexpr std::string_view kNowhere = "qzxj";
constexpr int kRepetitions = 15;

// ---- One complete search ---------------------------------------------------

void BM_Search(benchmark::State& state, Method method, std::string query)
{
    Prepare(method, query);
    int items = 0;
    double call = 0;
    double loop = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        window->frm->FindChange();
        const auto called = Clock::now();
        Settle();
        loop += std::chrono::duration<double>(Clock::now() - called).count();
        call += std::chrono::duration<double>(called - start).count();
        items = window->KIL->Count();
    }
    // The call itself (search, list, show, formatting loop) and what the
    // event loop then does (the pane's flush and layout, the list's layout,
    // the repaint).
    state.counters["call_ms"] = benchmark::Counter(call * 1e3, benchmark::Counter::kAvgIterations);
    state.counters["loop_ms"] = benchmark::Counter(loop * 1e3, benchmark::Counter::kAvgIterations);
    state.counters["items"] = items;
}

#define LEXMOOR_SEARCH(name, method, query)                                                       \
    BENCHMARK_CAPTURE(BM_Search, name, method, std::string(query))                                \
        ->Unit(benchmark::kMillisecond)                                                           \
        ->UseRealTime()                                                                           \
        ->MinTime(0.1)                                                                            \
        ->Repetitions(kRepetitions)                                                               \
        ->ReportAggregatesOnly(true)

LEXMOOR_SEARCH(Exact_s, Method::Exact, "s");
LEXMOOR_SEARCH(Related_e, Method::Related, "e");
LEXMOOR_SEARCH(ContainingText_e, Method::ContainingText, "e");
LEXMOOR_SEARCH(WordParsing_a_e, Method::WordParsing, "a e");
LEXMOOR_SEARCH(ContainingText_nowhere, Method::ContainingText, std::string(kNowhere));
LEXMOOR_SEARCH(ListAll_Exact, Method::Exact, std::string(kListAllText));

// The same queries through the search index alone: what of a window run is
// the search itself.
void BM_IndexFind(benchmark::State& state, Method method, std::string query)
{
    const text::SearchIndex& index = text::SearchIndex::Store();
    std::size_t found = 0;
    for (auto _ : state) {
        const auto matches = index.Find(IndexMethod(method), query);
        found = matches.size();
        benchmark::DoNotOptimize(matches.data());
    }
    state.counters["matches"] = static_cast<double>(found);
}

#define LEXMOOR_INDEX(name, method, query)                                                        \
    BENCHMARK_CAPTURE(BM_IndexFind, name, method, std::string(query))                             \
        ->Unit(benchmark::kMicrosecond)                                                           \
        ->UseRealTime()                                                                           \
        ->MinTime(0.1)                                                                            \
        ->Repetitions(kRepetitions)                                                               \
        ->ReportAggregatesOnly(true)

LEXMOOR_INDEX(Exact_s, Method::Exact, "s");
LEXMOOR_INDEX(Related_e, Method::Related, "e");
LEXMOOR_INDEX(ContainingText_e, Method::ContainingText, "e");
LEXMOOR_INDEX(WordParsing_a_e, Method::WordParsing, "a e");
LEXMOOR_INDEX(ContainingText_nowhere, Method::ContainingText, std::string(kNowhere));

// What the first search of a run pays: a fresh index folds the headwords and
// the definitions and ranks the headwords.
void BM_IndexBuild(benchmark::State& state)
{
    const text::LetterTables tables = text::StoreTables();
    for (auto _ : state) {
        const text::SearchIndex index(tables);
        benchmark::DoNotOptimize(index.Find(text::SearchMethod::Related, kNowhere).data());
        benchmark::DoNotOptimize(index.Find(text::SearchMethod::ContainingText, kNowhere).data());
        benchmark::DoNotOptimize(index.Rank(&tables[0][0]));
    }
}
BENCHMARK(BM_IndexBuild)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);

// ---- Full-text scan of a query found nowhere against memmem -----------------

void BM_MemmemPass(benchmark::State& state)
{
    const std::string& bytes = FoldedDefinitions();
    if (memmem(bytes.data(), bytes.size(), kNowhere.data(), kNowhere.size()) != nullptr) {
        state.SkipWithError("the query occurs in the store");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(memmem(bytes.data(), bytes.size(), kNowhere.data(), kNowhere.size()));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_MemmemPass)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(0.1)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);

// Both passes in turn in every iteration, so they share the machine's state;
// the time is the index's, the counter the index's time over memmem's.
void BM_NowhereVsMemmem(benchmark::State& state)
{
    const std::string& bytes = FoldedDefinitions();
    const text::SearchIndex& index = text::SearchIndex::Store();
    double indexSeconds = 0;
    double memmemSeconds = 0;
    for (auto _ : state) {
        const auto a = Clock::now();
        benchmark::DoNotOptimize(memmem(bytes.data(), bytes.size(), kNowhere.data(), kNowhere.size()));
        const auto b = Clock::now();
        const auto found = index.Find(text::SearchMethod::ContainingText, kNowhere);
        benchmark::DoNotOptimize(found.data());
        const auto c = Clock::now();
        memmemSeconds += std::chrono::duration<double>(b - a).count();
        const double seconds = std::chrono::duration<double>(c - b).count();
        indexSeconds += seconds;
        state.SetIterationTime(seconds);
        if (!found.empty()) {
            state.SkipWithError("the query occurs in the store");
            break;
        }
    }
    state.counters["memmem_us"] =
        benchmark::Counter(memmemSeconds * 1e6, benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = memmemSeconds > 0 ? indexSeconds / memmemSeconds : 0;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_NowhereVsMemmem)->Unit(benchmark::kMicrosecond)->UseManualTime()->MinTime(0.1)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);

// ---- Showing and formatting the longest definition --------------------------

constexpr std::string_view kLongest = "break";

// Lists "break" by an Exact search and selects it.
bool SelectLongest(benchmark::State& state)
{
    Prepare(Method::Exact, kLongest);
    window->frm->FindChange();
    Settle();
    const std::vector<std::string>& items = window->KIL->Items();
    const auto at = std::find(items.begin(), items.end(), kLongest);
    if (at == items.end()) {
        state.SkipWithError("\"break\" is not listed");
        return false;
    }
    window->KIL->SetItemIndex(static_cast<int>(at - items.begin()));
    return true;
}

void CountLines(benchmark::State& state)
{
    state.counters["lines"] = window->Arti->LineCount();
}

// The show step as the list's selection runs it: the definition goes in and
// is formatted.
void BM_ShowAndFormatLongest(benchmark::State& state)
{
    if (!SelectLongest(state))
        return;
    for (auto _ : state) {
        window->frm->KILClick();
        Settle();
    }
    CountLines(state);
}

// Only the definition going in, unformatted.
void BM_ShowOnlyLongest(benchmark::State& state)
{
    if (!SelectLongest(state))
        return;
    const char* meaning = EntryOf(kLongest)->Meaning;
    for (auto _ : state) {
        window->Arti->SetLines(meaning);
        Settle();
    }
    CountLines(state);
}

// Only the formatting of a freshly shown definition, with its flush.
void BM_FormatOnlyLongest(benchmark::State& state)
{
    if (!SelectLongest(state))
        return;
    const char* meaning = EntryOf(kLongest)->Meaning;
    for (auto _ : state) {
        state.PauseTiming();
        window->Arti->SetLines(meaning);
        Settle();
        state.ResumeTiming();
        window->frm->Check();
        Settle();
    }
    CountLines(state);
}

// The formatting loop alone: its reads, selections and attribute changes go
// into the pane's open edit block; the flush that lays them out is untimed.
void BM_FormatLoopLongest(benchmark::State& state)
{
    if (!SelectLongest(state))
        return;
    const char* meaning = EntryOf(kLongest)->Meaning;
    for (auto _ : state) {
        state.PauseTiming();
        window->Arti->SetLines(meaning);
        Settle();
        state.ResumeTiming();
        window->frm->Check();
        state.PauseTiming();
        Settle();
        state.ResumeTiming();
    }
    CountLines(state);
}

// Keeps the pane's scroll bar always shown while it lives, then restores it.
class ScrollBarAlwaysOn final {
public:
    explicit ScrollBarAlwaysOn(bool on) : policy_(window->Arti->verticalScrollBarPolicy())
    {
        if (on)
            window->Arti->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        Settle();
    }
    ~ScrollBarAlwaysOn()
    {
        window->Arti->setVerticalScrollBarPolicy(policy_);
        Settle();
    }
    ScrollBarAlwaysOn(const ScrollBarAlwaysOn&) = delete;
    ScrollBarAlwaysOn& operator=(const ScrollBarAlwaysOn&) = delete;

private:
    Qt::ScrollBarPolicy policy_;
};

// The show step split by where its time goes: the call itself (text in,
// formatting loop, all into the open edit block), then the event loop's
// flush, repaint and the rest. The split costs a clock read per event.
// With argument 1 the pane's scroll bar stays shown: what the show step
// costs when emptying and refilling the pane does not hide and show the
// scroll bar and so lay the text out a second time at the other width.
void BM_ShowAndFormatLongestSplit(benchmark::State& state)
{
    if (!SelectLongest(state))
        return;
    const ScrollBarAlwaysOn scrollBar(state.range(0) != 0);
    double call = 0;
    std::fill(std::begin(application->spent), std::end(application->spent), 0.0);
    for (auto _ : state) {
        const auto start = Clock::now();
        window->frm->KILClick();
        call += std::chrono::duration<double>(Clock::now() - start).count();
        application->timing = true;
        Settle();
        application->timing = false;
    }
    const auto perRun = [](double seconds) {
        return benchmark::Counter(seconds * 1e6, benchmark::Counter::kAvgIterations);
    };
    state.counters["call_us"] = perRun(call);
    state.counters["flush_us"] = perRun(application->spent[kFlush]);
    state.counters["paint_us"] = perRun(application->spent[kPaint]);
    state.counters["other_us"] = perRun(application->spent[kOther]);
}

#define LEXMOOR_PANE(function)                                                                    \
    BENCHMARK(function)                                                                           \
        ->Unit(benchmark::kMicrosecond)                                                           \
        ->UseRealTime()                                                                           \
        ->MinTime(0.1)                                                                            \
        ->Repetitions(kRepetitions)                                                               \
        ->ReportAggregatesOnly(true)

LEXMOOR_PANE(BM_ShowAndFormatLongest);
LEXMOOR_PANE(BM_ShowOnlyLongest);
LEXMOOR_PANE(BM_FormatOnlyLongest);
LEXMOOR_PANE(BM_FormatLoopLongest);
LEXMOOR_PANE(BM_ShowAndFormatLongestSplit)->ArgName("scrollbar_on")->Arg(0)->Arg(1);

// ---- The first search of a fresh process -------------------------------------

// The index's folded copies, the fonts, the glyph caches and the pages of the
// store and of the code are all per process, so a first search is only cold
// in a process that has searched nothing yet: each repetition runs the
// benchmark itself again with this option, in a child that opens a window,
// lets the event loop go idle (the window's first-use work runs there) and
// times Exact lookups that show definitions of some 75 lines:
//   first   "break" in the fresh window;
//   second  "break" again, after an empty query has emptied the window, so it
//           starts where the first started (the pane's and the list's scroll
//           bars hidden, to be shown by the lookup) and does the same work:
//           the first lookup against a later one, like for like;
//   next    "break" straight after, the scroll bars already shown: what one
//           long lookup after another costs;
//   other   "cut", from the emptied window: a lookup of similar size whose
//           shorter list needs no scroll bar, for comparison.
constexpr std::string_view kFirstSearchChild = "--first-search-child";

Window FindControls(TLexmoorFrm& frm)
{
    return Window{&frm,
                  Control<platform::EditBox>(frm, "Find"),
                  Control<platform::SortedListBox>(frm, "KIL"),
                  Control<platform::RichPane>(frm, "Arti"),
                  Control<QRadioButton>(frm, "m1"),
                  Control<QRadioButton>(frm, "m2"),
                  Control<QRadioButton>(frm, "m3"),
                  Control<QCheckBox>(frm, "ASearch"),
                  Control<QCheckBox>(frm, "chkWP")};
}

double LookUp(std::string_view query)
{
    Prepare(Method::Exact, query);
    const auto start = Clock::now();
    window->frm->FindChange();
    Settle();
    return MillisecondsSince(start);
}

struct Opening {
    double painted;   // from the window's creation to the end of its last paint
    double idle;      // to the event loop's first idle moment, first-use work included
};

// Shows the window and times its opening from `start`, taken before the
// window was made.
Opening Open(TLexmoorFrm& frm, Clock::time_point start)
{
    application->paintsOf = &frm;
    frm.show();
    Settle();
    const double idle = MillisecondsSince(start);
    application->paintsOf = nullptr;
    return {std::chrono::duration<double, std::milli>(application->lastPaint - start).count(), idle};
}

// The child's side: prints, in milliseconds, the window's opening until the
// end of its last paint, until the event loop is idle, and the four lookups.
int FirstSearchChild()
{
    const auto start = Clock::now();
    TLexmoorFrm frm;
    const auto [painted, idle] = Open(frm, start);
    Window controls = FindControls(frm);
    window = &controls;

    const double first = LookUp("break");
    LookUp("");
    const double second = LookUp("break");
    const double next = LookUp("break");
    LookUp("");
    const double other = LookUp("cut");
    window = nullptr;
    std::printf("%.4f %.4f %.4f %.4f %.4f %.4f\n", painted, idle, first, second, next, other);
    return 0;
}

void BM_FirstSearchFreshProcess(benchmark::State& state)
{
    double painted = 0, idle = 0, first = 0, second = 0, next = 0, other = 0;
    for (auto _ : state) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kFirstSearchChild.data())});
        if (!child.waitForFinished(60000) || child.exitCode() != 0
            || std::sscanf(child.readAllStandardOutput().constData(), "%lf %lf %lf %lf %lf %lf", &painted, &idle,
                           &first, &second, &next, &other) != 6) {
            state.SkipWithError("the child run failed");
            return;
        }
        state.SetIterationTime(first / 1e3);
    }
    state.counters["painted_ms"] = painted;
    state.counters["idle_ms"] = idle;
    state.counters["second_ms"] = second;
    state.counters["next_ms"] = next;
    state.counters["other_ms"] = other;
    state.counters["ratio"] = second > 0 ? first / second : 0;
    state.counters["ratio_next"] = next > 0 ? first / next : 0;
    state.counters["ratio_other"] = other > 0 ? first / other : 0;
}
// One child per repetition: the median is over fresh processes.
BENCHMARK(BM_FirstSearchFreshProcess)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);

// ---- Targets -----------------------------------------------------------------

// The console output, plus the medians kept for the check at the end.
class MedianReporter final : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Aggregate || run.aggregate_name != "median")
                continue;
            std::string name = run.run_name.function_name;
            if (!run.run_name.args.empty())
                name += "/" + run.run_name.args;
            Median& m = medians[name];
            m.milliseconds = run.GetAdjustedRealTime() * Scale(run.time_unit);
            if (const auto ratio = run.counters.find("ratio"); ratio != run.counters.end())
                m.ratio = ratio->second.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    struct Median {
        double milliseconds = 0;
        double ratio = 0;
    };
    std::map<std::string, Median> medians;

private:
    static double Scale(benchmark::TimeUnit unit)
    {
        switch (unit) {
        case benchmark::kNanosecond:
            return 1e-6;
        case benchmark::kMicrosecond:
            return 1e-3;
        case benchmark::kMillisecond:
            return 1;
        case benchmark::kSecond:
            return 1e3;
        }
        return 1;
    }
};

void PrintTargets(const MedianReporter& reporter)
{
    const auto check = [&](const std::string& name, const char* what, double limit, bool ratio) {
        const auto it = reporter.medians.find(name);
        if (it == reporter.medians.end())
            return;
        const double value = ratio ? it->second.ratio : it->second.milliseconds;
        std::fprintf(stderr, "  %-40s %10.3f %s  (limit %g)  %s\n", what, value, ratio ? "x " : "ms", limit,
                     value < limit ? "met" : "MISSED");
    };
    std::fprintf(stderr, "\nTargets (medians):\n");
    for (const char* name : {"Exact_s", "Related_e", "ContainingText_e", "WordParsing_a_e",
                             "ContainingText_nowhere", "ListAll_Exact"}) {
        const std::string label = std::string("search ") + name;
        check(std::string("BM_Search/") + name, label.c_str(), 16, false);
    }
    check("BM_NowhereVsMemmem", "nowhere scan / memmem pass", 2, true);
    check("BM_ShowAndFormatLongest", "show and format \"break\"", 2, false);
    check("BM_FirstSearchFreshProcess", "first lookup / second, fresh process", 1.5, true);
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    BenchApplication app(argc, argv);
    application = &app;
    QApplication::setApplicationName(QStringLiteral("Lexmoor"));
    if (argc == 2 && argv[1] == kFirstSearchChild)
        return FirstSearchChild();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;

    auto start = Clock::now();
    TLexmoorFrm frm;
    const auto [opening, idle] = Open(frm, start);
    Window controls = FindControls(frm);
    window = &controls;

    // The first searches of this process, once the window's first-use work
    // has run in the idle moment after its first paint; the cold figures are
    // BM_FirstSearchFreshProcess's.
    Prepare(Method::ContainingText, "e");
    start = Clock::now();
    frm.FindChange();
    Settle();
    const double firstContaining = MillisecondsSince(start);
    Prepare(Method::Related, "e");
    start = Clock::now();
    frm.FindChange();
    Settle();
    const double firstRelated = MillisecondsSince(start);

    char figure[64];
    std::snprintf(figure, sizeof figure, "%.2f ms", opening);
    benchmark::AddCustomContext("window opening, shown and painted", figure);
    std::snprintf(figure, sizeof figure, "%.2f ms", idle);
    benchmark::AddCustomContext("window opening, until idle (first-use work included)", figure);
    std::snprintf(figure, sizeof figure, "%.2f ms", firstContaining);
    benchmark::AddCustomContext("first search, Containing Text \"e\"", figure);
    std::snprintf(figure, sizeof figure, "%.2f ms", firstRelated);
    benchmark::AddCustomContext("first Related \"e\"", figure);
    std::snprintf(figure, sizeof figure, "%zu bytes", FoldedDefinitions().size());
    benchmark::AddCustomContext("folded definitions", figure);

    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintTargets(reporter);
    benchmark::Shutdown();
    return 0;
}
