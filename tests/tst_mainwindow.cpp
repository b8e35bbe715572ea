// The main window as it first shows, its keyboard, and the headword lists.
#include "WindowFixture.h"
#include "store/Wendix.h"

#include <QApplication>
#include <QComboBox>
#include <QStyleOptionButton>

// Each slot runs against a fresh main window that the WindowTest base opens in init and closes in
// cleanup. Tests reach widgets through window and the controls pointers.
class TstMainWindow final : public WindowTest {
    Q_OBJECT

private:

    // Returns an empty name when nothing has focus, so a comparison fails with a readable value
    // instead of dereferencing null.
    QString FocusName() const
    {
        QWidget* focus = QApplication::focusWidget();
        return focus ? focus->objectName() : QString();
    }

private slots:
    // Qt Test calls init before every test slot and cleanup after it, so focus, checked state and
    // lists never leak from one test into the next.
    void init()
    {
        QVERIFY(OpenWindow(Shown::Active));
    }
    void cleanup()
    {
        CloseWindow();
    }

    // Picking the font through IndexOfText rather than a fixed index keeps the check independent
    // of how many fonts the system lists.
    void firstShowing()
    {
        QCOMPARE(window->size(), QSize(735, 569));
        QVERIFY(window->windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(FocusName(), QStringLiteral("Find"));
        QCOMPARE(controls->Find->Text(), std::string());
        QVERIFY(controls->m1->isChecked());
        QVERIFY(!controls->m2->isChecked() && !controls->m3->isChecked());
        QVERIFY(!controls->ASearch->isChecked());
        QVERIFY(!controls->chkWP->isChecked());
        QCOMPARE(controls->KIL->Count(), 0);
        QCOMPARE(controls->KIL->ItemIndex(), -1);
        QCOMPARE(controls->NI->text(), QStringLiteral("[ 0 ]"));
        QCOMPARE(controls->Arti->Text(), std::string());
        QCOMPARE(controls->Arti->Tag(), 0);
        QCOMPARE(controls->cmbStyle->ItemIndex(), 0);
        QCOMPARE(controls->cmbStyle->ItemText(0), QStringLiteral("Medium"));
        QCOMPARE(controls->cmbStyle->ItemText(1), QStringLiteral("Small"));
        QVERIFY(controls->cmbFName->count() >= 1);
        QCOMPARE(controls->cmbFName->ItemIndex(), controls->cmbFName->IndexOfText(QStringLiteral("Arial")));
    }

    void controlPlaces_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");   // labels size themselves: width/height 0 means "not checked"
        const struct { const char* name; QRect rect; } places[] = {
            {"ft", {4, 0, 725, 30}},        {"Back", {0, 27, 735, 538}},    {"ImgClose", {712, 8, 15, 15}},
            {"title", {304, 10, 0, 0}},     {"Label1", {25, 40, 0, 0}},     {"Label4", {25, 104, 0, 0}},
            {"Label5", {240, 40, 0, 0}},    {"Label6", {232, 104, 0, 0}},   {"ls", {0, 26, 3, 543}},
            {"Image1", {732, 26, 3, 560}},  {"tr", {729, 0, 8, 27}},        {"tl", {0, 0, 8, 27}},
            {"bottom", {0, 566, 733, 3}},   {"Label2", {232, 531, 0, 0}},   {"Label7", {464, 531, 0, 0}},
            {"Arti", {232, 120, 481, 401}}, {"Find", {25, 56, 136, 21}},    {"KIL", {25, 120, 192, 401}},
            {"m1", {240, 56, 57, 17}},      {"m2", {240, 72, 81, 17}},      {"m3", {312, 56, 97, 17}},
            {"ASearch", {25, 78, 113, 17}}, {"Cari", {161, 56, 56, 22}},    {"Salin", {592, 528, 123, 25}},
            {"Button2", {632, 44, 81, 21}}, {"cmbFName", {304, 528, 145, 21}}, {"cmbStyle", {496, 528, 65, 21}},
            {"chkWP", {330, 72, 87, 17}},   {"Button1", {544, 44, 83, 21}},
        };
        for (const auto& place : places)
            QTest::newRow(place.name) << QString::fromLatin1(place.name) << place.rect;
    }
    // The position is always checked, but the size only when the row gives a positive width.
    void controlPlaces()
    {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        const QWidget* control = window->findChild<QWidget*>(name);
        QVERIFY(control);
        QCOMPARE(control->pos(), geometry.topLeft());
        if (geometry.width() > 0)
            QCOMPARE(control->size(), geometry.size());
    }

    // Reading the generic "text" property lets one check cover labels, radio buttons, check boxes
    // and push buttons. An "&" marks the following letter as the accelerator.
    void captions_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::newRow("title") << "title" << "LEXMOOR";
        QTest::newRow("Label1") << "Label1" << "Text to &Search :";
        QTest::newRow("Label4") << "Label4" << "S&earch Result :";
        QTest::newRow("Label5") << "Label5" << "Search Method :";
        QTest::newRow("Label6") << "Label6" << "Word &Meaning :";
        QTest::newRow("Label2") << "Label2" << "Font Name";
        QTest::newRow("Label7") << "Label7" << "Size";
        QTest::newRow("m1") << "m1" << "Exac&t";
        QTest::newRow("m2") << "m2" << "Relate&d";
        QTest::newRow("m3") << "m3" << "Containing Te&xt";
        QTest::newRow("ASearch") << "ASearch" << "Aut&omatic Search";
        QTest::newRow("chkWP") << "chkWP" << "Word Parsing";
        QTest::newRow("Cari") << "Cari" << "Sear&ch";
        QTest::newRow("Salin") << "Salin" << "Copy to Clipboard";
        QTest::newRow("Button1") << "Button1" << "About";
        QTest::newRow("Button2") << "Button2" << "Donate";
    }
    void captions()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QObject* control = window->findChild<QObject*>(name);
        QVERIFY(control);
        QCOMPARE(control->property("text").toString(), caption);
    }

    // Only the checked radio button of the method group is a Tab stop, so the third stop changes
    // with the method. Twelve presses from Find end back on Find.
    void tabOrder_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QStringList>("visited");
        const QStringList rest = {"chkWP", "KIL", "Arti", "cmbFName", "cmbStyle", "Salin", "Button2", "Button1", "Find"};
        QTest::newRow("Exact selected") << "m1" << (QStringList{"Cari", "ASearch", "m1"} + rest);
        QTest::newRow("Related selected") << "m2" << (QStringList{"Cari", "ASearch", "m2"} + rest);
        QTest::newRow("Containing Text selected") << "m3" << (QStringList{"Cari", "ASearch", "m3"} + rest);
    }
    // Presses Tab once per expected stop, starting from Find, and records where the focus lands
    // each time. One Backtab from Find must then reach Button1, the stop just before it.
    void tabOrder()
    {
        QFETCH(QString, method);
        QFETCH(QStringList, visited);
        window->findChild<QRadioButton*>(method)->setChecked(true);
        controls->Find->setFocus();
        QStringList seen;
        for (int i = 0; i < visited.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            seen << FocusName();
        }
        QCOMPARE(seen, visited);
        // Shift+Tab walks back the same way.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(FocusName(), QStringLiteral("Button1"));
    }

    // The letters follow the "&" in the captions. A label's accelerator moves the focus to its
    // partner control, so Label1's S goes to Find, Label4's E to KIL and Label6's M to Arti.
    void accelerators_data()
    {
        QTest::addColumn<char>("letter");
        QTest::addColumn<QString>("focus");
        QTest::newRow("Alt+S") << 'S' << "Find";
        QTest::newRow("Alt+E") << 'E' << "KIL";
        QTest::newRow("Alt+M") << 'M' << "Arti";
        QTest::newRow("Alt+T") << 'T' << "m1";
        QTest::newRow("Alt+D") << 'D' << "m2";
        QTest::newRow("Alt+X") << 'X' << "m3";
        // Ticking automatic search hands the focus back to the search box.
        QTest::newRow("Alt+O") << 'O' << "Find";
    }
    // QTRY_ macros poll until the condition holds or time runs out, because the focus and checked
    // state may change only after further events are handled.
    void accelerators()
    {
        QFETCH(char, letter);
        QFETCH(QString, focus);
        controls->Find->setFocus();
        QTest::keyClick(QApplication::focusWidget(), letter, Qt::AltModifier);
        QTRY_COMPARE(FocusName(), focus);
        // Target names beginning with "m" are the method radio buttons, which must also become
        // checked.
        if (focus.startsWith('m'))
            QTRY_VERIFY(window->findChild<QRadioButton*>(focus)->isChecked());
        if (letter == 'O')
            QTRY_VERIFY(controls->ASearch->isChecked());
        // Accelerators only move the focus: nothing is searched or typed.
        QCOMPARE(controls->Find->Text(), std::string());
        QCOMPARE(controls->NI->text(), QStringLiteral("[ 0 ]"));
    }

    // With a button focused, a bare letter works like Alt plus that letter, so "d" selects Related
    // and moves the focus onto it.
    void letterAloneOnAButton()
    {
        controls->Cari->setFocus();
        QTest::keyClick(controls->Cari, 'd');
        QTRY_VERIFY(controls->m2->isChecked());
        QCOMPARE(FocusName(), QStringLiteral("m2"));
        // In the search box the letter is text, not an accelerator.
        controls->Find->setFocus();
        QTest::keyClick(controls->Find, 't');
        QCOMPARE(controls->Find->Text(), std::string("t"));
        QVERIFY(controls->m2->isChecked());
    }

    // Alt+C is the Search button's accelerator ("Sear&ch"). The first result is the searched word,
    // and the focus stays in Find. Automatic search stays off, so typing more leaves the list on
    // "cat" until Alt+C is pressed again.
    void altCPressesSearch()
    {
        // Twice, as a reader searches, reads, and types on.
        controls->Find->setFocus();
        QTest::keyClicks(controls->Find, "cat");
        QTest::keyClick(controls->Find, 'C', Qt::AltModifier);
        QCOMPARE(controls->KIL->Item(0), std::string("cat"));
        QCOMPARE(FocusName(), QStringLiteral("Find"));
        // The typing goes on in the box; no letter reaches a control.
        QTest::keyClicks(QApplication::focusWidget(), "alog");
        QCOMPARE(controls->Find->Text(), std::string("catalog"));
        QVERIFY(!controls->ASearch->isChecked());
        QCOMPARE(controls->KIL->Item(0), std::string("cat"));
        QTest::keyClick(QApplication::focusWidget(), 'C', Qt::AltModifier);
        QCOMPARE(controls->KIL->Item(0), std::string("catalog"));
        QCOMPARE(FocusName(), QStringLiteral("Find"));
    }

    void methodControlsStandOnTheirColour_data()
    {
        QTest::addColumn<QString>("name");
        for (const char* name : {"m1", "m2", "m3", "ASearch", "chkWP"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    // Finds the indicator and caption areas as the style lays them out, each widened by one pixel,
    // then requires every other pixel of the control in a grab of the window to be exactly
    // 255,250,249.
    void methodControlsStandOnTheirColour()
    {
        QFETCH(QString, name);
        auto* button = window->findChild<QAbstractButton*>(name);
        QVERIFY(button);
        const bool radio = qobject_cast<QRadioButton*>(button) != nullptr;
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        const QRect mark = button->style()->subElementRect(
            radio ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator, &option, button);
        const QRect room = button->style()->subElementRect(
            radio ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents, &option, button);
        const QRect caption = button->fontMetrics()
                                  .boundingRect(room, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic,
                                                button->text())
                                  .adjusted(-1, -1, 1, 1);
        // The window as it is on the screen, the control in its place.
        const QImage shot = window->grab().toImage();
        const QColor wanted(255, 250, 249);
        int wrong = 0;
        QPoint first;
        for (int y = 0; y < button->height(); ++y) {
            for (int x = 0; x < button->width(); ++x) {
                const QPoint at(x, y);
                if (mark.adjusted(-1, -1, 1, 1).contains(at) || caption.contains(at))
                    continue;
                // The post-increment makes `first` record only the first wrong pixel, while
                // `wrong` counts them all for the message.
                if (shot.pixelColor(button->geometry().topLeft() + at) != wanted && wrong++ == 0)
                    first = at;
            }
        }
        QVERIFY2(wrong == 0, qPrintable(QStringLiteral("%1 pixels not 255,250,249, the first at %2,%3: %4")
                                            .arg(wrong).arg(first.x()).arg(first.y())
                                            .arg(shot.pixelColor(button->geometry().topLeft() + first).name())));
    }

    // x plus width is one past the label's last pixel, so 216 means the right edge sits at pixel
    // 215. More than 5 characters means the text has grown past "[ 0 ]", and the edge must not
    // move, so the label has to grow leftwards.
    void countKeepsRightEdge()
    {
        QCOMPARE(controls->NI->geometry().x() + controls->NI->width(), 216);
        controls->Find->SetText("a");
        window->FindChange();
        QVERIFY(controls->NI->text().size() > 5);
        QCOMPARE(controls->NI->geometry().x() + controls->NI->width(), 216);
    }

    // For every letter index from 0 up to LetterCount, the window's word list must match the
    // store's table in length and, entry by entry, in order.
    void headwordLists()
    {
        for (int letter = 0; letter < store::LetterCount; ++letter) {
            const auto table = store::TableByLetter(letter);
            const platform::StringList& list = window->WordList(letter);
            QCOMPARE(static_cast<std::size_t>(list.Count()), table.size());
            for (int k = 0; k < list.Count(); ++k)
                QCOMPARE(std::string_view(list[k]), table[static_cast<std::size_t>(k)].Word);
        }
    }
};

// A full QApplication is created here, which the widgets and the focus handling need.
QTEST_MAIN(TstMainWindow)
#include "tst_mainwindow.moc"
