// The definition pane under a real X server, driven by real pointer and key
// events from xdotool: the system gives the pane the focus on a press before
// the press reaches it, so whatever the focus change does to the view moves
// the text under the pointer. Skipped elsewhere; run it with
//   xvfb-run -a env QT_QPA_PLATFORM=xcb tests/tst_panepointer
//   QT_QPA_PLATFORM=xcb bash tests/run_under_wm.sh openbox tests/tst_panepointer
#include "DesktopTest.h"
#include "WindowFixture.h"

#include <QGuiApplication>
#include <QProcess>
#include <QScrollBar>
#include <QStandardPaths>
#include <QStyleHints>
#include <QtTest>

#include <algorithm>
#include <string>

namespace {

// `count` presses of `button` at a point of the screen; two in a row make a
// double-click.
bool Click(QPoint global, int button = 1, int count = 1)
{
    return Xdo({QStringLiteral("mousemove"), QString::number(global.x()), QString::number(global.y()),
                QStringLiteral("click"), QStringLiteral("--repeat"), QString::number(count),
                QStringLiteral("--delay"), QStringLiteral("80"), QString::number(button)});
}

bool Key(const QString& keys)
{
    return Xdo({QStringLiteral("key"), keys});
}

QPoint Centre(const QWidget& widget)
{
    return OnServer(widget, widget.rect().center());
}

}  // namespace

class TestPanePointer final : public WindowTest {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void enteringThePaneKeepsTheView_data();
    void enteringThePaneKeepsTheView();
    void doubleClickLooksUpTheWordUnderThePointer();
    void leavingAfterScrollingKeepsTheView();

private:
    QScrollBar* Bar() const { return controls->Arti->verticalScrollBar(); }
    void ShowBreak();
    // Where the middle of `word`, at its first occurrence, is in the pane's
    // view, and the pane position a click there puts the caret at.
    QPoint InView(std::string_view word, int& caret) const;
    // The pane position of the caret a click at a point of the view gives.
    int CaretUnder(QPoint inView) const;
    // Where a point of the view is on the screen.
    QPoint OnScreen(QPoint inView) const { return OnServer(*controls->Arti->viewport(), inView); }
    void LeaveByPointer();
    // Waits until the events of the last input have been handled and the
    // view has settled.
    int SettledTop() const;
};

void TestPanePointer::initTestCase()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs a real X server (QT_QPA_PLATFORM=xcb)");
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        QSKIP("needs xdotool to make real pointer events");
}

void TestPanePointer::init()
{
    QVERIFY(OpenWindow(Shown::Active));
    STEP(ShowBreak());
}

void TestPanePointer::cleanup()
{
    CloseWindow();
}

void TestPanePointer::ShowBreak()
{
    controls->m1->setChecked(true);
    controls->Find->SetText("break");
    controls->Cari->click();
    QCOMPARE(controls->Arti->Line(0), std::string("break"));
    QCoreApplication::processEvents();
    // Far taller than the pane, shown from the top, with the formatting
    // step's selection left at the last sense number near the end.
    QVERIFY(Bar()->maximum() > Bar()->pageStep());
    QCOMPARE(Bar()->value(), 0);
    QVERIFY(controls->Arti->SelStart() > static_cast<int>(controls->Arti->Text().size()) / 2);
}

QPoint TestPanePointer::InView(std::string_view word, int& caret) const
{
    const std::string text = controls->Arti->Text();
    const std::size_t at = text.find(word);
    if (at == std::string::npos)
        return {};
    caret = static_cast<int>(at + word.size() / 2);
    // The document holds one position for each line break, the text two.
    const auto breaks = std::count(text.begin(), text.begin() + caret, '\n');
    QTextCursor cursor(controls->Arti->document());
    cursor.setPosition(caret - static_cast<int>(breaks));
    return controls->Arti->cursorRect(cursor).center();
}

int TestPanePointer::CaretUnder(QPoint inView) const
{
    const QTextCursor cursor = controls->Arti->cursorForPosition(inView);
    return cursor.position() + cursor.blockNumber();
}

int TestPanePointer::SettledTop() const
{
    int top = Bar()->value();
    for (int i = 0; i < 10; ++i) {
        QTest::qWait(30);
        if (Bar()->value() == top)
            break;
        top = Bar()->value();
    }
    return top;
}

void TestPanePointer::LeaveByPointer()
{
    const int top = SettledTop();
    QVERIFY(Click(Centre(*controls->Find)));
    QTRY_VERIFY(controls->Find->hasFocus());
    QCOMPARE(SettledTop(), top);
}

void TestPanePointer::enteringThePaneKeepsTheView_data()
{
    QTest::addColumn<QString>("by");
    QTest::newRow("click on a word of sense 1") << QStringLiteral("click");
    QTest::newRow("Tab from the result list") << QStringLiteral("Tab");
    QTest::newRow("the label's accelerator") << QStringLiteral("alt+m");
}

void TestPanePointer::enteringThePaneKeepsTheView()
{
    QFETCH(QString, by);
    platform::RichPane& pane = *controls->Arti;
    for (int round = 0; round < 2; ++round) {
        int caret = -1;
        const QPoint word = InView("abrupt", caret);
        if (by == QLatin1String("click")) {
            QVERIFY(Click(OnScreen(word)));
        } else {
            if (by == QLatin1String("Tab"))
                controls->KIL->setFocus();
            QTRY_VERIFY(!pane.hasFocus());
            QVERIFY(Key(by));
        }
        QTRY_VERIFY(pane.hasFocus());
        QCOMPARE(SettledTop(), 0);
        if (by == QLatin1String("click")) {
            QCOMPARE(pane.SelStart(), caret);
            QCOMPARE(pane.SelLength(), 0);
        }
        STEP(LeaveByPointer());
    }
}

void TestPanePointer::doubleClickLooksUpTheWordUnderThePointer()
{
    // A right-click on the close picture turns click-lookup on.
    QVERIFY(Click(Centre(*window->findChild<platform::Picture*>(QStringLiteral("ImgClose"))), 3));
    QTRY_COMPARE(controls->Arti->Tag(), 1);
    for (int round = 0; round < 2; ++round) {
        if (round > 0) {
            // A press at the same spot soon after a double-click would be a
            // triple-click, which selects a whole line.
            QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 100);
            STEP(LeaveByPointer());
            STEP(ShowBreak());
        }
        int caret = -1;
        QVERIFY(Click(OnScreen(InView("abrupt", caret)), 1, 2));
        QTRY_COMPARE(QString::fromStdString(controls->Find->Text()), QStringLiteral("abrupt"));
        QCOMPARE(controls->Arti->Line(0), std::string("abrupt"));
    }
}

void TestPanePointer::leavingAfterScrollingKeepsTheView()
{
    platform::RichPane& pane = *controls->Arti;
    int caret = -1;
    const QPoint word = InView("abrupt", caret);
    for (int round = 0; round < 2; ++round) {
        // In at the same spot: first on "abrupt", then on whatever the
        // scrolling brought there.
        const int top = Bar()->value();
        const int expected = CaretUnder(word);
        QVERIFY(Click(OnScreen(word)));
        QTRY_VERIFY(pane.hasFocus());
        QCOMPARE(SettledTop(), top);
        QCOMPARE(pane.SelStart(), expected);
        // The reader scrolls the caret out of sight with the wheel, then
        // goes back to the search box.
        QVERIFY(Xdo({QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("10"),
                     QStringLiteral("--delay"), QStringLiteral("30"), QStringLiteral("5")}));
        QTRY_VERIFY(pane.cursorRect().bottom() < 0);
        STEP(LeaveByPointer());
    }
}

QTEST_MAIN(TestPanePointer)
#include "tst_panepointer.moc"
