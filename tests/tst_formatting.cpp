// The formatting step on texts put straight into the pane.
#include "WindowFixture.h"

namespace {

const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);
const QColor kGreen(0, 128, 0);
const QColor kBlack(0, 0, 0);

// Positions in the pane of the characters of the first occurrence of part.
int Where(const platform::RichPane& pane, std::string_view part, int from = 0)
{
    // Searches the pane's whole text from byte offset `from`. A part that is not found stops the
    // whole run through qFatal, so a test never goes on with a bogus position. The tests pass the
    // byte index straight to `AttributesAt` as a pane position.
    const auto at = pane.Text().find(part, static_cast<std::size_t>(from));
    if (at == std::string::npos)
        qFatal("'%s' not in the pane", std::string(part).c_str());
    return static_cast<int>(at);
}

bool IsSenseMark(const platform::CharAttributes& a)
{
    // A sense mark must be green and italic with no other style flag set. A bold italic character
    // therefore does not count, which `senseNumberInHeadwordLine` relies on.
    return a.color == kGreen && a.style == platform::FontStyle{.italic = true};
}

}  // namespace

class TstFormatting final : public WindowTest {
    Q_OBJECT

private:

    // Puts the text into the pane and then runs the window's formatting step on it. Every test
    // calls this before reading any attributes.
    void Show(std::string_view definition)
    {
        controls->Arti->SetLines(definition);
        window->Check();
    }

private slots:
    void init()
    {
        // A fresh window is opened before each test function and closed after it, so no formatting
        // carries over between tests.
        QVERIFY(OpenWindow(Shown::No));
    }
    void cleanup()
    {
        CloseWindow();
    }

    void headwordLine_data()
    {
        QTest::addColumn<int>("sizeIndex");
        QTest::addColumn<double>("points");
        QTest::newRow("Medium") << 0 << 14.0;
        QTest::newRow("Small") << 1 << 12.0;
    }
    void headwordLine()
    {
        QFETCH(int, sizeIndex);
        QFETCH(double, points);
        controls->cmbStyle->SetItemIndex(sizeIndex);
        Show("can't (can not)\r[verb] \240be unable");
        // "can't (can not)" is 15 characters, so the loop covers exactly the headword line and
        // stops at the '\r'.
        for (int p = 0; p < 15; ++p) {
            const auto a = controls->Arti->AttributesAt(p);
            QCOMPARE(a.style, platform::FontStyle{.bold = true});
            QCOMPARE(a.color, kBlack);
            QCOMPARE(a.points, points);
        }
        // Body text stays plain at 10 points whichever headword size was chosen.
        const auto body = controls->Arti->AttributesAt(Where(*controls->Arti, "be unable"));
        QCOMPARE(body.style, platform::FontStyle{});
        QCOMPARE(body.points, 10.0);
    }

    // Which characters of a text take a label colour.
    void labels_data()
    {
        QTest::addColumn<QByteArray>("definition");
        QTest::addColumn<QByteArray>("part");      // first occurrence in the pane
        QTest::addColumn<int>("offset");           // of the coloured run within part
        QTest::addColumn<int>("length");           // 0: nothing of part coloured
        QTest::addColumn<QColor>("colour");

        // Only the six bracket characters turn red. The space, the no-break space and the 'a'
        // after them stay uncoloured.
        QTest::newRow("inline noun") << QByteArray("bog\r[noun] \240a soft wet area") << QByteArray("[noun] \240a") << 0 << 6 << kRed;
        QTest::newRow("label line") << QByteArray("go\r[verb]\r1. move") << QByteArray("[verb]") << 0 << 6 << kRed;
        // Offset 1 and length 6 colour the inner "[adj.]" and leave both outer brackets
        // uncoloured.
        QTest::newRow("doubled bracket") << QByteArray("x\r[[adj.]] big") << QByteArray("[[adj.]]") << 1 << 6 << kRed;
        QTest::newRow("stray closing") << QByteArray("x\r][noun] y") << QByteArray("][noun]") << 1 << 6 << kRed;
        // These three rows share one definition. "[N.]" stays uncoloured, while its neighbours
        // "[Amer.]" and "[informal]" turn blue.
        QTest::newRow("N. not a label") << QByteArray("x\r[N.] [Amer.] [informal] y") << QByteArray("[N.]") << 0 << 0 << kRed;
        QTest::newRow("Amer.") << QByteArray("x\r[N.] [Amer.] [informal] y") << QByteArray("[Amer.]") << 0 << 7 << kBlue;
        QTest::newRow("informal") << QByteArray("x\r[N.] [Amer.] [informal] y") << QByteArray("[informal]") << 0 << 10 << kBlue;
        QTest::newRow("N. Amer.") << QByteArray("x\r[N. Amer.] \240y") << QByteArray("[N. Amer.]") << 0 << 10 << kBlue;
        QTest::newRow("Brit. Euphemistic") << QByteArray("x\r[Brit. Euphemistic] \240y") << QByteArray("[Brit. Euphemistic]") << 0 << 19 << kBlue;
        QTest::newRow("pl.") << QByteArray("x\r[pl.] [noun] y") << QByteArray("[pl.]") << 0 << 5 << kRed;
        QTest::newRow("rare") << QByteArray("x\r[adj.] [rare] y") << QByteArray("[rare]") << 0 << 6 << kBlue;
        // These rows need an exact match: the label "[noun]" with a capital letter, "[adj]"
        // without its full stop, and bracketed text that is not a label all stay uncoloured.
        QTest::newRow("wrong case") << QByteArray("x\r[Noun] y") << QByteArray("[Noun]") << 0 << 0 << kRed;
        QTest::newRow("no full stop") << QByteArray("x\r[adj] y") << QByteArray("[adj]") << 0 << 0 << kRed;
        QTest::newRow("note in brackets") << QByteArray("x\r1. a sign [ or ]") << QByteArray("[ or ]") << 0 << 0 << kRed;
        QTest::newRow("question marks") << QByteArray("x\r[??] y") << QByteArray("[??]") << 0 << 0 << kRed;
        QTest::newRow("label at the very end") << QByteArray("x\ry [informal]") << QByteArray("[informal]") << 0 << 10 << kBlue;
        QTest::newRow("label in headword line") << QByteArray("x [noun]\ry") << QByteArray("[noun]") << 0 << 6 << kRed;
    }
    void labels()
    {
        QFETCH(QByteArray, definition);
        QFETCH(QByteArray, part);
        QFETCH(int, offset);
        QFETCH(int, length);
        QFETCH(QColor, colour);
        Show(definition.toStdString());
        const int start = Where(*controls->Arti, part.toStdString());
        for (int i = 0; i < part.size(); ++i) {
            const bool inRun = i >= offset && i < offset + length;
            const QColor actual = controls->Arti->AttributesAt(start + i).color;
            // Characters outside the run may take any colour except red or blue, so a green sense
            // mark or black text both pass.
            if (inRun)
                QVERIFY2(actual == colour, qPrintable(QStringLiteral("char %1 not coloured").arg(i)));
            else
                QVERIFY2(actual != kRed && actual != kBlue, qPrintable(QStringLiteral("char %1 coloured").arg(i)));
        }
    }

    void labelInHeadwordLineKeepsBold()
    {
        Show("x [noun]\ry");
        const auto a = controls->Arti->AttributesAt(Where(*controls->Arti, "[noun]"));
        QCOMPARE(a.style, platform::FontStyle{.bold = true});
        // The label keeps the headword line's size, here 14 points, the same as the Medium row of
        // `headwordLine`.
        QCOMPARE(a.points, 14.0);
    }

    // Which characters of a number followed by ". " turn green and italic.
    void senseNumbers_data()
    {
        QTest::addColumn<QByteArray>("line");      // second line of a definition
        QTest::addColumn<QByteArray>("marked");    // per character of line: 'x' marked, '.' not

        // Traced from the rows: "1. " marks digit, full stop and space. "10." marks only its three
        // characters, not the space. "11. " to "59. " mark all four. "60." marks nothing. In "61.
        // " only "1. " is marked.
        QTest::newRow("1") << QByteArray("1. a sense") << QByteArray("xxx.......");
        QTest::newRow("10") << QByteArray("10. a sense") << QByteArray("xxx........");
        QTest::newRow("11") << QByteArray("11. a sense") << QByteArray("xxxx.......");
        QTest::newRow("59") << QByteArray("59. a sense") << QByteArray("xxxx.......");
        QTest::newRow("60") << QByteArray("60. a sense") << QByteArray("...........");
        QTest::newRow("61") << QByteArray("61. a sense") << QByteArray(".xxx.......");
        QTest::newRow("mid-line") << QByteArray("see 2. then") << QByteArray("....xxx....");
        // A number followed by a no-break space, or one at the end of a line, is not marked. With
        // two spaces, as in the "3.  " row, only the first space joins the mark.
        QTest::newRow("before no-break space") << QByteArray("2.\240x") << QByteArray("....");
        QTest::newRow("at line end") << QByteArray("ends 2.") << QByteArray(".......");
        QTest::newRow("two spaces") << QByteArray("3.  [informal]  x") << QByteArray("xxx..............");
    }
    void senseNumbers()
    {
        QFETCH(QByteArray, line);
        QFETCH(QByteArray, marked);
        Show("word\r" + line.toStdString());
        const int start = Where(*controls->Arti, line.toStdString());
        for (int i = 0; i < line.size(); ++i) {
            const auto a = controls->Arti->AttributesAt(start + i);
            QVERIFY2(IsSenseMark(a) == (marked[i] == 'x'), qPrintable(QStringLiteral("char %1").arg(i)));
        }
        const bool anyMark = marked.contains('x');
        // A line holding a mark gets a wrap offset of 12; any other line gets 0. The headword line
        // stays at 0.
        QCOMPARE(controls->Arti->WrapOffsetAt(start), anyMark ? 12.0 : 0.0);
        QCOMPARE(controls->Arti->WrapOffsetAt(0), 0.0);
    }

    void senseNumberInHeadwordLine()
    {
        Show("take 5. now\rx");
        const int at = Where(*controls->Arti, "5. ");
        const auto a = controls->Arti->AttributesAt(at);
        QVERIFY(IsSenseMark(a));   // italic only: the bold goes
        QCOMPARE(controls->Arti->AttributesAt(0).style, platform::FontStyle{.bold = true});
        // A sense number in the headword line gives that line the 12 offset. The mark itself loses
        // the bold, but the headword's first character stays bold.
        QCOMPARE(controls->Arti->WrapOffsetAt(0), 12.0);
    }

    void finalSelection_data()
    {
        QTest::addColumn<QByteArray>("definition");
        QTest::addColumn<QByteArray>("selected");
        // The highest sense number wins, at its last occurrence. When there is no number, the last
        // label is selected from its bracket to the end of the text, as the second row shows,
        // including a "\r\n". When there is neither, the headword is selected.
        QTest::newRow("highest number, last occurrence") << QByteArray("w\r[noun]\r1. a\r2. b 2. c\r[verb] \240d") << QByteArray("2. ");
        QTest::newRow("last bracket, cut at the end") << QByteArray("w\r[noun] \240a [verb] b") << QByteArray("[verb] b\r\n");
        QTest::newRow("headword line") << QByteArray("word\rplain text") << QByteArray("word");
    }
    void finalSelection()
    {
        QFETCH(QByteArray, definition);
        QFETCH(QByteArray, selected);
        Show(definition.toStdString());
        QCOMPARE(QByteArray::fromStdString(controls->Arti->SelText()), selected);
        // Only the first row checks the start position, because its "2. " occurs twice and the
        // later one must be the selection.
        if (selected == "2. ")
            QCOMPARE(controls->Arti->SelStart(), Where(*controls->Arti, "2. c"));
    }

    void emptyPane()
    {
        Show("");
        QCOMPARE(controls->Arti->Text(), std::string());
        // Empty input yields an empty pane and a zero-length selection.
        QCOMPARE(controls->Arti->SelLength(), 0);
    }

    void nextDefinitionStartsPlain()
    {
        Show("first\r[noun]\r1. one sense\r2. another");
        // The second `Show` must clear the labels, marks and wrap offsets left by the first
        // definition.
        Show("second\rplain line one\rplain line two");
        const std::string text = controls->Arti->Text();
        for (int p = Where(*controls->Arti, "plain"); p < static_cast<int>(text.size()); ++p) {
            // Line-break characters are skipped; only visible characters are checked.
            if (text[static_cast<std::size_t>(p)] == '\r' || text[static_cast<std::size_t>(p)] == '\n')
                continue;
            const auto a = controls->Arti->AttributesAt(p);
            QCOMPARE(a.style, platform::FontStyle{});
            QCOMPARE(a.color, kBlack);
            QCOMPARE(a.points, 10.0);
            QCOMPARE(controls->Arti->WrapOffsetAt(p), 0.0);
        }
    }
};

QTEST_MAIN(TstFormatting)
#include "tst_formatting.moc"
