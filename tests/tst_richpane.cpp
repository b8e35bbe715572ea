/*
 * Tests RichPane, a text pane filled with CR-separated lines. Text reads back with CR LF after
 * every line, and positions count both bytes of each break. Selections set by start and length are
 * clamped to the text and moved out of the middle of a break. Formatting calls change only the
 * selection, and new text keeps only the face and size set over the whole pane. Widget tests show
 * the pane and drive it with real mouse and focus events, then check the MouseDown signal, the
 * selection highlight and the scroll position.
 */
#include "platform/RichPane.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QVBoxLayout>
#include <string>

using platform::CharAttributes;
using platform::FontStyle;
using platform::RichPane;

// Registers std::string with the meta-type system so that positionsRoundTrip can use it as a QTest
// data column.
Q_DECLARE_METATYPE(std::string)

namespace {

// Copies by size rather than up to a NUL, so rows like "ends at NUL" reach SetLines with their
// zero byte still inside.
std::string Bytes(const QByteArray& bytes)
{
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// The definition layout: lines separated by a single CR.
const std::string kDefinition =
    "house [noun]\r"
    "1. a building for people to live in\r"
    "2. [informal] a family\r"
    "3. an audience";

// Start is set before length because SetSelStart collapses the selection, as the empty-selection
// step of the copy test relies on; setting the length first would lose it.
void Select(RichPane& pane, int start, int length)
{
    pane.SetSelStart(start);
    pane.SetSelLength(length);
}

// "line 0" to "line <count - 1>", far taller than a small pane.
std::string NumberedLines(int count)
{
    std::string lines;
    for (int i = 0; i < count; ++i)
        lines += "line " + std::to_string(i) + "\r";
    return lines;
}

// A pane below a line edit that can take the focus from it, shown and
// asked to become the active window.
struct PaneWindow {
    // The layout parents both widgets to window. activateWindow only asks, so callers wait with
    // qWaitForWindowActive before they move focus.
    explicit PaneWindow(QSize size)
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(other);
        layout->addWidget(pane);
        window.resize(size);
        window.show();
        window.activateWindow();
    }
    // window is declared before other and pane, so it is already built when their initialisers
    // parent them to it; putting it after them would hand them an unconstructed widget.
    QWidget window;
    QLineEdit* other = new QLineEdit(&window);
    RichPane* pane = new RichPane(&window);
};

// Counts exact colour matches only, so blended edge pixels of a highlight add nothing to the
// count.
int CountPixels(const QImage& image, const QColor& colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, y) == colour ? 1 : 0;
    return count;
}

}  // namespace

class RichPaneTest final : public QObject {
    Q_OBJECT
private slots:
    void readsBackEveryLineWithCrLf();
    void setLinesSplits_data();
    void setLinesSplits();
    void positionsRoundTrip_data();
    void positionsRoundTrip();
    void positionsInsideALineBreak();
    void selLengthIsCutAtTheEnd();
    void styleFlagsAreWrittenTogether_data();
    void styleFlagsAreWrittenTogether();
    void colourSizeAndFaceOfTheSelectionOnly();
    void faceNameIsCut();
    void newTextTakesTheBaseFormatOnly();
    void partialFaceChangeLeavesTheBase();
    void wholeEmptyPaneSetsTheBase();
    void hangingIndent();
    void wrapOffsetTouchesSelectedParagraphsOnly();
    void emptyPaneOperations();
    void copyPutsFormattingAndPlainText();
    void mouseDownAfterDoubleClickSeesTheWord();
    void mouseDownForEveryPressInTheText();
    void noMouseDownFromTheScrollBar();
    void selectionShownOnlyWithFocus();
    void programSelectionKeepsTheView();
    void focusKeepsTheView_data();
    void focusKeepsTheView();
    void userSelectionIsThePanesSelection();
    void tagStartsAtZero();
};

void RichPaneTest::readsBackEveryLineWithCrLf()
{
    RichPane pane;
    pane.SetLines(kDefinition);
    const std::string text = pane.Text();
    // Each of the three CRs gains an LF (+3), and the last line gains a whole CR LF (+2).
    QCOMPARE(text.size(), kDefinition.size() + 4 + 1);   // c + n + 1 for n = 4 lines
    std::string expected;
    for (char c : kDefinition)
        expected += c == '\r' ? std::string("\r\n") : std::string(1, c);
    expected += "\r\n";
    QCOMPARE(text, expected);
    QCOMPARE(pane.LineCount(), 4);
    QCOMPARE(pane.Line(0), std::string("house [noun]"));
    QCOMPARE(pane.Line(3), std::string("3. an audience"));
    // Asking for a line past the end returns an empty string rather than failing.
    QCOMPARE(pane.Line(4), std::string());
}

void RichPaneTest::setLinesSplits_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<int>("lines");

    // Any lone CR or lone LF is one break, and a CR LF pair is also one. LF CR is two breaks,
    // which gives an empty line between them. A break at the very end adds no empty line, and the
    // output ends every line with CR LF.
    QTest::newRow("CR") << QByteArray("a\rb") << QByteArray("a\r\nb\r\n") << 2;
    QTest::newRow("LF") << QByteArray("a\nb") << QByteArray("a\r\nb\r\n") << 2;
    QTest::newRow("CR LF is one break") << QByteArray("a\r\nb") << QByteArray("a\r\nb\r\n") << 2;
    QTest::newRow("LF CR is two breaks") << QByteArray("a\n\rb") << QByteArray("a\r\n\r\nb\r\n") << 3;
    QTest::newRow("CR CR") << QByteArray("a\r\rb") << QByteArray("a\r\n\r\nb\r\n") << 3;
    QTest::newRow("trailing CR") << QByteArray("a\r") << QByteArray("a\r\n") << 1;
    QTest::newRow("trailing CR LF") << QByteArray("a\r\n") << QByteArray("a\r\n") << 1;
    QTest::newRow("leading break") << QByteArray("\ra") << QByteArray("\r\na\r\n") << 2;
    QTest::newRow("break only") << QByteArray("\r") << QByteArray("\r\n") << 1;
    QTest::newRow("empty") << QByteArray("") << QByteArray("") << 0;
    // The five-byte constructor keeps the NUL. SetLines stops there, so "c" is dropped.
    QTest::newRow("ends at NUL") << QByteArray("a\rb\0c", 5) << QByteArray("a\r\nb\r\n") << 2;
    // The no-break space and the bytes above 127 pass through unchanged, one byte each.
    QTest::newRow("no-break space and high bytes") << QByteArray("a\xa0\x80\xe9") << QByteArray("a\xa0\x80\xe9\r\n") << 1;
}

void RichPaneTest::setLinesSplits()
{
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, expected);
    QFETCH(int, lines);

    RichPane pane;
    // Old text goes in first, so each row also checks that SetLines replaces the content rather
    // than appending to it.
    pane.SetLines("old text\rto be replaced");
    pane.SetLines(Bytes(input));
    QCOMPARE(pane.Text(), Bytes(expected));
    // The "empty" row shows that no text means zero lines and an empty Text().
    QCOMPARE(pane.LineCount(), lines);
}

void RichPaneTest::positionsRoundTrip_data()
{
    // Each range is found by searching Text(), so its start and length are in CR LF positions.
    // Each range starts and ends on a whole break, so it comes back unchanged.
    QTest::addColumn<std::string>("range");

    QTest::newRow("in the first line") << std::string("[noun]");
    QTest::newRow("start of text") << std::string("house");
    QTest::newRow("across a line break") << std::string("noun]\r\n1. a");
    QTest::newRow("from a CR") << std::string("\r\n2. ");
    QTest::newRow("line break alone") << std::string("family\r\n") ;
    QTest::newRow("over two breaks") << std::string("in\r\n2. [informal] a family\r\n3");
    QTest::newRow("last line with its break") << std::string("3. an audience\r\n");
    QTest::newRow("whole text") << std::string("house [noun]\r\n1. a building for people to live in\r\n"
                                               "2. [informal] a family\r\n3. an audience\r\n");
}

void RichPaneTest::positionsRoundTrip()
{
    QFETCH(std::string, range);

    RichPane pane;
    pane.SetLines(kDefinition);
    // find gives an offset in the same units SetSelStart takes, with each break counted as two
    // positions.
    const std::size_t found = pane.Text().find(range);
    QVERIFY(found != std::string::npos);
    const int start = static_cast<int>(found);
    Select(pane, start, static_cast<int>(range.size()));
    QCOMPARE(pane.SelStart(), start);
    QCOMPARE(pane.SelLength(), static_cast<int>(range.size()));
    QCOMPARE(pane.SelText(), range);
}

void RichPaneTest::positionsInsideALineBreak()
{
    // A position on the LF moves forward to the start of the next line, and the length loses the
    // skipped byte: start 3 with length 2 becomes 4 with length 1.
    RichPane pane;
    pane.SetLines("ab\rcd");   // a b CR LF c d CR LF
    pane.SetSelStart(2);       // the CR: end of "ab"
    QCOMPARE(pane.SelStart(), 2);
    pane.SetSelStart(3);       // the LF: start of "cd"
    QCOMPARE(pane.SelStart(), 4);
    Select(pane, 3, 2);        // from the LF over "c"
    QCOMPARE(pane.SelStart(), 4);
    QCOMPARE(pane.SelLength(), 1);
    QCOMPARE(pane.SelText(), std::string("c"));
    Select(pane, 2, 1);        // the CR alone takes the whole break
    QCOMPARE(pane.SelText(), std::string("\r\n"));
}

void RichPaneTest::selLengthIsCutAtTheEnd()
{
    RichPane pane;
    pane.SetLines("abc\rdef");   // 10 positions
    // In the ten positions a b c CR LF d e f CR LF, a length of 1000 from 6 is cut to the 4 that
    // remain, which are "ef" and the final break. A start past the end goes to 10 with nothing
    // selected, and a negative start goes to 0.
    Select(pane, 6, 1000);
    QCOMPARE(pane.SelStart(), 6);
    QCOMPARE(pane.SelLength(), 4);
    QCOMPARE(pane.SelText(), std::string("f\r\n").insert(0, "e"));
    pane.SetSelStart(500);
    QCOMPARE(pane.SelStart(), 10);
    QCOMPARE(pane.SelLength(), 0);
    pane.SetSelStart(-3);
    QCOMPARE(pane.SelStart(), 0);
}

void RichPaneTest::styleFlagsAreWrittenTogether_data()
{
    QTest::addColumn<FontStyle>("first");
    QTest::addColumn<FontStyle>("second");

    // The first two FontStyle fields are bold and italic. Each row checks that the second style
    // replaces the first as a whole, so a flag missing from the second is cleared rather than
    // kept.
    QTest::newRow("bold after italic") << FontStyle{false, true, false, false} << FontStyle{true, false, false, false};
    QTest::newRow("italic after bold") << FontStyle{true, false, false, false} << FontStyle{false, true, false, false};
    QTest::newRow("regular after all") << FontStyle{true, true, true, true} << FontStyle{};
    QTest::newRow("underline and strike after bold italic")
        << FontStyle{true, true, false, false} << FontStyle{false, false, true, true};
}

void RichPaneTest::styleFlagsAreWrittenTogether()
{
    QFETCH(FontStyle, first);
    QFETCH(FontStyle, second);

    RichPane pane;
    pane.SetLines("abcdef");
    Select(pane, 1, 3);
    pane.SetSelStyle(first);
    QCOMPARE(pane.AttributesAt(2).style, first);
    pane.SetSelStyle(second);
    // Positions 1 to 3 are the selection. Positions 0 and 4 on either side keep the default style,
    // so nothing outside the selection is written.
    for (int p = 1; p < 4; ++p)
        QCOMPARE(pane.AttributesAt(p).style, second);
    QCOMPARE(pane.AttributesAt(0).style, FontStyle{});
    QCOMPARE(pane.AttributesAt(4).style, FontStyle{});
}

void RichPaneTest::colourSizeAndFaceOfTheSelectionOnly()
{
    RichPane pane;
    pane.SetLines("word [noun] text\rnext");
    // label is an offset in the CR LF text, which is the same unit Select takes.
    const int label = static_cast<int>(pane.Text().find("[noun]"));
    Select(pane, label, 6);
    pane.SetSelColor(QColor(255, 0, 0));
    pane.SetSelSize(14);
    pane.SetSelFaceName(QStringLiteral("Courier New"));

    const CharAttributes inside = pane.AttributesAt(label);
    QCOMPARE(inside.color, QColor(255, 0, 0));
    QCOMPARE(inside.points, 14.0);
    QCOMPARE(inside.face, QStringLiteral("Courier New"));
    // label + 5 is the closing bracket, the last selected character.
    QCOMPARE(pane.AttributesAt(label + 5).color, QColor(255, 0, 0));

    // The positions just before and just after the six selected characters keep the defaults:
    // black, 10 points, Arial.
    for (int outside : {label - 1, label + 6}) {
        const CharAttributes attributes = pane.AttributesAt(outside);
        QCOMPARE(attributes.color, QColor(0, 0, 0));
        QCOMPARE(attributes.points, 10.0);
        QCOMPARE(attributes.face, QStringLiteral("Arial"));
    }
    // Setting a face and size on part of the text leaves the base face and size unchanged.
    QCOMPARE(pane.BaseFace(), QStringLiteral("Arial"));
    QCOMPARE(pane.BasePoints(), 10.0);
}

void RichPaneTest::faceNameIsCut()
{
    RichPane pane;
    pane.SetLines("abc");
    const QString longName = QStringLiteral("An Exceedingly Long Font Face Name Here");
    // The name is cut to 31 characters. Because the whole text is selected, the cut name also
    // becomes the base face.
    QVERIFY(longName.size() > RichPane::kMaxFaceName);
    pane.SelectAll();
    pane.SetSelFaceName(longName);
    QCOMPARE(pane.AttributesAt(1).face, longName.left(31));
    QCOMPARE(pane.BaseFace(), longName.left(31));
}

void RichPaneTest::newTextTakesTheBaseFormatOnly()
{
    RichPane pane;
    pane.SetLines("head [noun]\r1. sense that is long");
    // Everything the formatting of one definition does.
    Select(pane, 0, 4);
    pane.SetSelStyle({true, false, false, false});
    pane.SetSelSize(14);
    Select(pane, 5, 6);
    pane.SetSelColor(Qt::red);
    Select(pane, 13, 3);
    pane.SetSelStyle({false, true, false, false});
    pane.SetSelColor(QColor(0, 128, 0));
    // The offset goes to the paragraph that holds the selection, the one starting "1. ".
    pane.SetParaWrapOffset(12);
    // A face and a body size for the whole pane.
    pane.SelectAll();
    pane.SetSelFaceName(QStringLiteral("Courier New"));
    pane.SetSelSize(8);
    QCOMPARE(pane.BaseFace(), QStringLiteral("Courier New"));
    QCOMPARE(pane.BasePoints(), 8.0);

    // SetLines drops all character formats and wrap offsets of the old text. Only the face and
    // size that were set over the whole pane carry over, so bold, colours and the hanging indent
    // are all reset.
    pane.SetLines("other\r2. and more [adj.]");
    const int length = static_cast<int>(pane.Text().size());
    for (int p = 0; p < length; ++p) {
        const CharAttributes attributes = pane.AttributesAt(p);
        QCOMPARE(attributes.face, QStringLiteral("Courier New"));
        QCOMPARE(attributes.points, 8.0);
        QCOMPARE(attributes.color, QColor(0, 0, 0));
        QCOMPARE(attributes.style, FontStyle{});
        QCOMPARE(pane.WrapOffsetAt(p), 0.0);
    }
}

void RichPaneTest::partialFaceChangeLeavesTheBase()
{
    RichPane pane;
    pane.SetLines("abc\rdef");
    Select(pane, 0, 3);
    pane.SetSelFaceName(QStringLiteral("Courier New"));
    pane.SetSelSize(20);
    // Three characters of a two-line text are not the whole pane, so the base is untouched and the
    // next SetLines falls back to Arial 10.
    QCOMPARE(pane.BaseFace(), QStringLiteral("Arial"));
    QCOMPARE(pane.BasePoints(), 10.0);
    pane.SetLines("xyz");
    QCOMPARE(pane.AttributesAt(0).face, QStringLiteral("Arial"));
    QCOMPARE(pane.AttributesAt(0).points, 10.0);
}

void RichPaneTest::wholeEmptyPaneSetsTheBase()
{
    RichPane pane;
    // On an empty pane SelectAll counts as the whole pane, so the face and size go to the base and
    // SetLines then uses them.
    pane.ClearText();
    pane.SelectAll();
    pane.SetSelFaceName(QStringLiteral("Georgia"));
    pane.SetSelSize(8);
    pane.SetLines("word");
    QCOMPARE(pane.AttributesAt(0).face, QStringLiteral("Georgia"));
    QCOMPARE(pane.AttributesAt(0).points, 8.0);
}

void RichPaneTest::hangingIndent()
{
    RichPane pane;
    // A real layout is needed. At 200 pixels wide the long sense wraps into at least two lines.
    pane.resize(200, 300);
    pane.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pane));
    pane.SetLines("head\r1. a sense whose text is long enough to wrap over several lines of the pane\rtail");
    QCoreApplication::processEvents();   // the layout follows before the next event
    const int sense = static_cast<int>(pane.Text().find("1. "));
    // Block 1 is the sense paragraph, because block 0 is "head".
    const QTextBlock block = pane.document()->findBlockByNumber(1);
    // The x position of one wrapped line of the block. It is compared before and after the change
    // to show that only continuation lines move.
    auto lineX = [&](int line) { return block.layout()->lineAt(line).x(); };
    QVERIFY(block.layout()->lineCount() >= 2);
    const qreal firstBefore = lineX(0);

    Select(pane, sense, 3);
    pane.SetParaWrapOffset(12);
    QCoreApplication::processEvents();
    QCOMPARE(pane.WrapOffsetAt(sense), 12.0);
    QCOMPARE(pane.WrapOffsetAt(sense + 20), 12.0);
    QCOMPARE(pane.WrapOffsetAt(0), 0.0);
    QCOMPARE(pane.WrapOffsetAt(static_cast<int>(pane.Text().find("tail"))), 0.0);

    QVERIFY(block.layout()->lineCount() >= 2);
    QCOMPARE(lineX(0), firstBefore);
    // The offset is in points. 12 points at logicalDpiX pixels per inch is 12 * dpi / 72 pixels,
    // for example 16 at 96 dpi. Continuation lines move right by that amount while the first line
    // stays put, which makes a hanging indent.
    QCOMPARE(lineX(1) - lineX(0), 12.0 * pane.logicalDpiX() / 72.0);

    // Setting it again keeps the first line where it is.
    pane.SetParaWrapOffset(12);
    QCoreApplication::processEvents();
    QCOMPARE(lineX(0), firstBefore);
}

void RichPaneTest::wrapOffsetTouchesSelectedParagraphsOnly()
{
    RichPane pane;
    pane.SetLines("aa\rbb\rcc\rdd");   // paragraphs start at 0, 4, 8, 12
    Select(pane, 1, 7);                // "a\r\nbb\r\n": ends where "cc" begins
    pane.SetParaWrapOffset(12);
    // The selection ends exactly where "cc" begins, and that paragraph is not changed. With only a
    // caret, as in the next step, the caret's own paragraph takes the offset.
    QCOMPARE(pane.WrapOffsetAt(0), 12.0);
    QCOMPARE(pane.WrapOffsetAt(4), 12.0);
    QCOMPARE(pane.WrapOffsetAt(8), 0.0);
    pane.SetSelStart(13);              // caret only
    pane.SetParaWrapOffset(6);
    QCOMPARE(pane.WrapOffsetAt(12), 6.0);
    QCOMPARE(pane.WrapOffsetAt(8), 0.0);
}

void RichPaneTest::emptyPaneOperations()
{
    // Every call must work on an empty pane. Selections clamp to 0, and formatting with nothing
    // selected does not fail.
    RichPane pane;
    QCOMPARE(pane.Text(), std::string());
    QCOMPARE(pane.LineCount(), 0);
    QCOMPARE(pane.Line(0), std::string());
    pane.SetSelStart(5);
    pane.SetSelLength(19);
    QCOMPARE(pane.SelStart(), 0);
    QCOMPARE(pane.SelLength(), 0);
    QCOMPARE(pane.SelText(), std::string());
    pane.SetSelStyle({true, false, false, false});
    pane.SetSelColor(Qt::black);
    pane.SetSelSize(14);
    pane.SetParaWrapOffset(12);
    pane.SelectAll();
    pane.CopyToClipboard();
    // With no text, AttributesAt still returns the black default.
    QCOMPARE(pane.AttributesAt(0).color, QColor(0, 0, 0));
    // The offset set on the single empty paragraph reads back even at a position past the end.
    // ClearText resets it to 0.
    QCOMPARE(pane.WrapOffsetAt(3), 12.0);
    pane.ClearText();
    QCOMPARE(pane.Text(), std::string());
    QCOMPARE(pane.WrapOffsetAt(0), 0.0);
}

void RichPaneTest::copyPutsFormattingAndPlainText()
{
    RichPane pane;
    // The single byte 0xA0 comes out of the clipboard as U+00A0.
    pane.SetLines("head\rbody [noun]\xa0x");
    Select(pane, 0, 4);
    pane.SetSelStyle({true, false, false, false});
    const int label = static_cast<int>(pane.Text().find("[noun]"));
    Select(pane, label, 6);
    pane.SetSelColor(QColor(255, 0, 0));
    const std::string before = pane.Text();

    QApplication::clipboard()->clear();
    pane.SelectAll();
    pane.CopyToClipboard();
    const QMimeData* data = QApplication::clipboard()->mimeData();
    QVERIFY(data != nullptr);
    // The plain text uses LF and ends every line with one, unlike Text(), which uses CR LF.
    QCOMPARE(data->text(), QString::fromUtf8("head\nbody [noun]\u00a0x\n"));
    QVERIFY(data->hasHtml());
    const QString html = data->html();
    // The HTML carries the bold as weight 700 and the red label colour. Copying must leave the
    // pane's own text unchanged.
    QVERIFY2(html.contains(QStringLiteral("font-weight:700")), qPrintable(html));
    QVERIFY2(html.contains(QStringLiteral("#ff0000"), Qt::CaseInsensitive), qPrintable(html));
    QVERIFY(html.contains(QStringLiteral("[noun]")));
    QCOMPARE(pane.Text(), before);

    // An empty selection leaves the clipboard as it was.
    pane.SetSelStart(0);
    QApplication::clipboard()->setText(QStringLiteral("kept"));
    pane.CopyToClipboard();
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("kept"));
}

void RichPaneTest::mouseDownAfterDoubleClickSeesTheWord()
{
    RichPane pane;
    pane.resize(300, 200);
    pane.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pane));
    pane.SetLines("alpha\rbeta gamma delta");
    QCoreApplication::processEvents();
    QStringList seen;
    // Records the selection at the moment each press is signalled.
    connect(&pane, &RichPane::MouseDown, &pane, [&](Qt::MouseButton button, Qt::KeyboardModifiers, QPoint) {
        QCOMPARE(button, Qt::LeftButton);
        seen << QString::fromStdString(pane.SelText());
    });
    QTextCursor at(pane.document());
    at.setPosition(pane.document()->findBlockByNumber(1).position() + 7);   // inside "gamma"
    const QPoint point = pane.cursorRect(at).center();

    // Through the window, as the system delivers it: press, release, double-click, release.
    QTest::mouseDClick(pane.windowHandle(), Qt::LeftButton, {}, pane.viewport()->mapTo(&pane, point));
    // The first press comes before any selection, so it sees nothing selected. The double-click
    // press is signalled only after the word is selected, so it sees "gamma".
    QCOMPARE(seen, (QStringList{QString(), QStringLiteral("gamma")}));
    QCOMPARE(pane.SelText(), std::string("gamma"));
    QCOMPARE(pane.SelStart(), static_cast<int>(pane.Text().find("gamma")));

    seen.clear();
    pane.SetSelStart(0);
    // When the double-click is sent straight to the viewport, the pane signals once, and the word
    // is already selected by then.
    QTest::mouseDClick(pane.viewport(), Qt::LeftButton, {}, point);
    QCOMPARE(seen, QStringList{QStringLiteral("gamma")});
}

void RichPaneTest::mouseDownForEveryPressInTheText()
{
    RichPane pane;
    pane.resize(300, 200);
    pane.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pane));
    pane.SetLines("alpha beta");
    QSignalSpy spy(&pane, &RichPane::MouseDown);
    const QPoint point = pane.viewport()->rect().center();
    // Every button that presses in the text signals. The button is the first argument and the
    // modifiers are the second.
    QTest::mouseClick(pane.viewport(), Qt::LeftButton, {}, point);
    QTest::mouseClick(pane.viewport(), Qt::RightButton, {}, point);
    QTest::mouseClick(pane.viewport(), Qt::MiddleButton, Qt::ShiftModifier, point);
    QCOMPARE(spy.count(), 3);
    QCOMPARE(spy.at(1).at(0).value<Qt::MouseButton>(), Qt::RightButton);
    QCOMPARE(spy.at(2).at(1).value<Qt::KeyboardModifiers>(), Qt::KeyboardModifiers(Qt::ShiftModifier));
}

void RichPaneTest::noMouseDownFromTheScrollBar()
{
    RichPane pane;
    pane.resize(200, 100);
    pane.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pane));
    std::string many;
    for (int i = 0; i < 60; ++i)
        many += "line\r";
    pane.SetLines(many);
    QScrollBar* bar = pane.verticalScrollBar();
    // QTRY_VERIFY waits because the bar appears only after 60 lines are laid out in a 100-pixel
    // pane.
    QTRY_VERIFY(bar->isVisible());
    QSignalSpy spy(&pane, &RichPane::MouseDown);
    // Presses on the scroll bar, a double-click included, must not emit MouseDown.
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, bar->height() - 5));
    QTest::mouseDClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, bar->height() / 2));
    QCOMPARE(spy.count(), 0);
}

void RichPaneTest::selectionShownOnlyWithFocus()
{
    PaneWindow shown(QSize(300, 300));
    QVERIFY(QTest::qWaitForWindowActive(&shown.window));
    QLineEdit* other = shown.other;
    RichPane* pane = shown.pane;
    // Focus moves away before the text is set, so the selection is made while the pane is
    // unfocused.
    other->setFocus();
    pane->SetLines("alpha beta gamma");
    Select(*pane, 0, 10);
    QCOMPARE(pane->SelText(), std::string("alpha beta"));

    const QColor active = pane->palette().color(QPalette::Active, QPalette::Highlight);
    const QColor inactive = pane->palette().color(QPalette::Inactive, QPalette::Highlight);
    // Grabs the viewport and counts pixels in either highlight colour. Zero means the selection is
    // drawn without a highlight.
    auto highlighted = [&] {
        const QImage image = pane->viewport()->grab().toImage();
        return CountPixels(image, active) + CountPixels(image, inactive);
    };
    QCOMPARE(highlighted(), 0);

    // Gaining focus shows the highlight and losing it hides it again. SelText and SelStart stay
    // the same throughout.
    pane->setFocus(Qt::TabFocusReason);
    QVERIFY(pane->hasFocus());
    QVERIFY(highlighted() > 0);
    QCOMPARE(pane->SelText(), std::string("alpha beta"));

    other->setFocus();
    QCOMPARE(highlighted(), 0);
    QCOMPARE(pane->SelText(), std::string("alpha beta"));
    QCOMPARE(pane->SelStart(), 0);
}

void RichPaneTest::programSelectionKeepsTheView()
{
    RichPane pane;
    pane.resize(200, 100);
    pane.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pane));
    const std::string many = NumberedLines(80);
    pane.SetLines(many);
    // Lets the pane finish its layout before the scroll position is read.
    QCoreApplication::processEvents();
    QCOMPARE(pane.verticalScrollBar()->value(), 0);
    // The formatting step ends with a selection near the end; the reader
    // still sees the start.
    Select(pane, static_cast<int>(pane.Text().find("line 79")), 7);
    QCoreApplication::processEvents();
    // A selection set from code moves the cursor to the selection's end but does not scroll, so
    // the view stays at the top.
    QCOMPARE(pane.verticalScrollBar()->value(), 0);
    QCOMPARE(pane.textCursor().position(), pane.document()->findBlockByNumber(79).position() + 7);

    // Where the reader scrolled to stays, and new lines start at the top.
    pane.verticalScrollBar()->setValue(pane.verticalScrollBar()->maximum() / 2);
    Select(pane, 0, 4);
    QCoreApplication::processEvents();
    // The reader's scroll position survives a selection set from code, while SetLines returns to
    // the top.
    QCOMPARE(pane.verticalScrollBar()->value(), pane.verticalScrollBar()->maximum() / 2);
    pane.SetLines(many);
    QCoreApplication::processEvents();
    QCOMPARE(pane.verticalScrollBar()->value(), 0);
}

void RichPaneTest::focusKeepsTheView_data()
{
    QTest::addColumn<int>("selectedLine");   // where the program left the selection
    QTest::addColumn<bool>("scrolledToEnd"); // where the reader has scrolled
    QTest::addColumn<bool>("byClick");       // focus in by a click, else by Tab

    // The formatting step leaves its selection at the last sense number.
    QTest::newRow("tab in, selection below the view") << 79 << false << false;
    QTest::newRow("tab in, selection above the view") << 0 << true << false;
    QTest::newRow("click in, selection below the view") << 79 << false << true;
    QTest::newRow("click in, selection above the view") << 0 << true << true;
}

void RichPaneTest::focusKeepsTheView()
{
    QFETCH(int, selectedLine);
    QFETCH(bool, scrolledToEnd);
    QFETCH(bool, byClick);

    PaneWindow shown(QSize(240, 200));
    QVERIFY(QTest::qWaitForWindowActive(&shown.window));
    QLineEdit* other = shown.other;
    RichPane* pane = shown.pane;
    other->setFocus();
    pane->SetLines(NumberedLines(80));
    Select(*pane, static_cast<int>(pane->Text().find("line " + std::to_string(selectedLine) + "\r")), 7);
    QCoreApplication::processEvents();
    QScrollBar* bar = pane->verticalScrollBar();
    if (scrolledToEnd)
        bar->setValue(bar->maximum());
    const int top = bar->value();

    // A line in the middle of what the reader sees.
    const QTextCursor middle = pane->cursorForPosition(pane->viewport()->rect().center());
    const int clicked = middle.position();
    // The point is mapped into window coordinates because the click goes through the window
    // handle, the way the system delivers it.
    const QPoint point = pane->viewport()->mapTo(&shown.window, pane->cursorRect(middle).center());
    // Two rounds show that repeated focus changes also keep the view. In each round, gaining and
    // losing focus must leave the scroll bar where the reader put it, whether the selection is
    // above or below the view.
    for (int round = 0; round < 2; ++round) {
        if (byClick) {
            QTest::mouseClick(shown.window.windowHandle(), Qt::LeftButton, {}, point);
            // The click puts the caret on the clicked spot, which is already in view, so it must
            // not cause a scroll.
            QCOMPARE(pane->textCursor().position(), clicked);
        } else {
            pane->setFocus(Qt::TabFocusReason);
        }
        QVERIFY(pane->hasFocus());
        QCoreApplication::processEvents();
        QCOMPARE(bar->value(), top);
        other->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        QCOMPARE(bar->value(), top);
    }
}

void RichPaneTest::userSelectionIsThePanesSelection()
{
    RichPane pane;
    pane.SetLines("alpha\rbeta");
    Select(pane, 0, 2);
    // The user moves the selection (here through the widget's own cursor).
    QTextCursor cursor = pane.textCursor();
    cursor.setPosition(pane.document()->findBlockByNumber(1).position());
    cursor.setPosition(cursor.position() + 3, QTextCursor::KeepAnchor);
    pane.setTextCursor(cursor);
    // "alpha" plus CR LF is 7 positions, so "beta" starts at 7. The three characters the user
    // selected give start 7 and length 3.
    QCOMPARE(pane.SelStart(), 7);
    QCOMPARE(pane.SelLength(), 3);
    QCOMPARE(pane.SelText(), std::string("bet"));
    // A selection the program set earlier but not yet shown does not come back.
    QCoreApplication::processEvents();
    QCOMPARE(pane.SelText(), std::string("bet"));
}

void RichPaneTest::tagStartsAtZero()
{
    RichPane pane;
    // Tag starts at 0. SetTag writes the Qt property named "Tag", so property() reads the same
    // value.
    QCOMPARE(pane.Tag(), 0);
    pane.SetTag(1);
    QCOMPARE(pane.property("Tag").toInt(), 1);
}

QTEST_MAIN(RichPaneTest)
#include "tst_richpane.moc"
