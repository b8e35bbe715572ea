#include "platform/Controls.h"
#include "platform/Keyboard.h"

#include <QtTest>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>

using platform::DropDownList;
using platform::Label;
using platform::Picture;

namespace {

QImage Filled(int width, int height, QColor colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// A green backdrop, so that what a picture leaves undrawn shows green.
class Backdrop final : public QWidget {
public:
    Backdrop()
    {
        resize(40, 40);
        QPalette palette;
        palette.setColor(QPalette::Window, Qt::green);
        setPalette(palette);
        setAutoFillBackground(true);
    }
};

QColor At(QWidget* widget, int x, int y)
{
    return widget->grab().toImage().pixelColor(x, y);
}

enum class Gesture { Click, DoubleClick, RightClick, PressInsideReleaseOutside };

// Through the window, as the window system delivers them: a double-click
// arrives as press, release, double-click press, release.
void Perform(QWidget* widget, Gesture gesture)
{
    QWindow* window = widget->window()->windowHandle();
    const QPoint inside = widget->mapTo(widget->window(), QPoint(2, 2));
    switch (gesture) {
    case Gesture::Click:
        QTest::mouseClick(window, Qt::LeftButton, {}, inside);
        break;
    case Gesture::DoubleClick:
        QTest::mouseDClick(window, Qt::LeftButton, {}, inside);
        break;
    case Gesture::RightClick:
        QTest::mouseClick(window, Qt::RightButton, {}, inside);
        break;
    case Gesture::PressInsideReleaseOutside:
        QTest::mousePress(window, Qt::LeftButton, {}, inside);
        QTest::mouseRelease(window, Qt::LeftButton, {}, inside + QPoint(widget->width() + 5, 0));
        break;
    }
}

// The controls of a small form with the accelerators of the main window.
struct Form {
    QWidget window;
    QLineEdit* find = new QLineEdit(&window);
    QPushButton* search = new QPushButton(QStringLiteral("Sear&ch"), &window);
    QCheckBox* automatic = new QCheckBox(QStringLiteral("Aut&omatic Search"), &window);
    QRadioButton* exact = new QRadioButton(QStringLiteral("Exac&t"), &window);
    QRadioButton* contains = new QRadioButton(QStringLiteral("Containing Te&xt"), &window);
    QRadioButton* related = new QRadioButton(QStringLiteral("Relate&d"), &window);
    QCheckBox* parsing = new QCheckBox(QStringLiteral("Word Parsing"), &window);
    QListWidget* results = new QListWidget(&window);
    Label* findLabel = new Label(&window);
    Label* resultLabel = new Label(&window);
    int searchClicks = 0;
    int automaticClicks = 0;
    int labelClicks = 0;

    Form()
    {
        window.resize(400, 300);
        find->setObjectName(QStringLiteral("find"));
        search->setObjectName(QStringLiteral("search"));
        automatic->setObjectName(QStringLiteral("automatic"));
        exact->setObjectName(QStringLiteral("exact"));
        contains->setObjectName(QStringLiteral("contains"));
        related->setObjectName(QStringLiteral("related"));
        parsing->setObjectName(QStringLiteral("parsing"));
        results->setObjectName(QStringLiteral("results"));
        results->addItems({QStringLiteral("dog"), QStringLiteral("door")});
        find->setGeometry(0, 20, 100, 20);
        search->setGeometry(110, 20, 60, 20);
        automatic->setGeometry(0, 50, 120, 20);
        exact->setGeometry(130, 50, 60, 20);
        related->setGeometry(130, 70, 60, 20);
        contains->setGeometry(200, 50, 100, 20);
        parsing->setGeometry(200, 70, 100, 20);
        results->setGeometry(0, 120, 100, 100);
        findLabel->move(0, 0);
        findLabel->setBuddy(find);
        findLabel->SetCaption(QStringLiteral("Text to &Search :"));
        resultLabel->move(0, 100);
        resultLabel->setBuddy(results);
        resultLabel->SetCaption(QStringLiteral("S&earch Result :"));
        exact->setChecked(true);
        QWidget::setTabOrder(find, search);
        QWidget::setTabOrder(search, automatic);
        QWidget::setTabOrder(automatic, exact);
        QWidget::setTabOrder(exact, contains);
        QWidget::setTabOrder(contains, related);
        QWidget::setTabOrder(related, parsing);
        QWidget::setTabOrder(parsing, results);
        platform::MakeRadioGroup({exact, related, contains});
        platform::InstallPlainAccelerators(&window);
        QObject::connect(search, &QPushButton::clicked, [this] { ++searchClicks; });
        QObject::connect(automatic, &QCheckBox::clicked, [this] { ++automaticClicks; });
        QObject::connect(findLabel, &Label::Click, [this] { ++labelClicks; });
        QObject::connect(resultLabel, &Label::Click, [this] { ++labelClicks; });
    }

    QString FocusName() const
    {
        QWidget* focus = QApplication::focusWidget();
        return focus ? focus->objectName() : QString();
    }

    QString CheckedMethod() const
    {
        for (QRadioButton* button : {exact, related, contains}) {
            if (button->isChecked())
                return button->objectName();
        }
        return QString();
    }
};

}  // namespace

class TestControls final : public QObject {
    Q_OBJECT
private slots:
    // labels
    void labelSizesToCaption_data();
    void labelSizesToCaption();
    void labelFitsFormTextBeforeShowing();
    void labelClick_data();
    void labelClick();
    void labelMouseMoveWithoutButtons();
    void labelAcceleratorOnlyFocuses();
    // drop-down lists
    void dropDownProgramChangesRaiseNothing();
    void dropDownUserChoice_data();
    void dropDownUserChoice();
    void dropDownPopupChoice_data();
    void dropDownPopupChoice();
    void dropDownTextLookUp_data();
    void dropDownTextLookUp();
    void dropDownTypedLetters_data();
    void dropDownTypedLetters();
    // pictures
    void pictureDrawing();
    void pictureAutoSize();
    void pictureTransparent();
    void pictureFromFiles();
    void pictureMouse_data();
    void pictureMouse();
    void laterSiblingReceivesPointer();
    // keyboard
    void accelerators_data();
    void accelerators();
    void radioGroupTabStop_data();
    void radioGroupTabStop();
};

// ---------------------------------------------------------------- labels

void TestControls::labelSizesToCaption_data()
{
    QTest::addColumn<bool>("rightAligned");
    QTest::addColumn<QString>("caption");
    QTest::newRow("count, right edge kept") << true << "[ 12345 ]";
    QTest::newRow("count shrinking, right edge kept") << true << "[ ]";
    QTest::newRow("left aligned keeps left edge") << false << "[ 12345 ]";
}

void TestControls::labelSizesToCaption()
{
    QFETCH(bool, rightAligned);
    QFETCH(QString, caption);
    QWidget window;
    Label label(&window);
    if (rightAligned)
        label.setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label.setGeometry(192, 104, 24, 13);
    label.SetCaption(QStringLiteral("[ 0 ]"));
    const QRect before = label.geometry();
    label.SetCaption(caption);
    const QRect after = label.geometry();
    const int textWidth = label.fontMetrics().horizontalAdvance(caption);
    QVERIFY2(qAbs(after.width() - textWidth) <= 1, qPrintable(QString::number(after.width())));
    QCOMPARE(after.height(), label.sizeHint().height());
    QCOMPARE(after.top(), 104);
    if (rightAligned) {
        QCOMPARE(before.x() + before.width(), 216);
        QCOMPARE(after.x() + after.width(), 216);
    } else {
        QCOMPARE(after.x(), 192);
    }
}

// A form gives the text through setText() and the font afterwards.
void TestControls::labelFitsFormTextBeforeShowing()
{
    QWidget window;
    Label label(&window);
    label.setAlignment(Qt::AlignRight);
    label.setGeometry(100, 10, 300, 40);
    label.setText(QStringLiteral("[ 0 ]"));
    QFont bold = label.font();
    bold.setBold(true);
    label.setFont(bold);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(label.width(), label.sizeHint().width());
    QCOMPARE(label.x() + label.width(), 400);
}

void TestControls::labelClick_data()
{
    QTest::addColumn<Gesture>("gesture");
    QTest::addColumn<int>("clicks");
    QTest::newRow("click") << Gesture::Click << 1;
    QTest::newRow("double-click is one click") << Gesture::DoubleClick << 1;
    QTest::newRow("right button") << Gesture::RightClick << 0;
    QTest::newRow("released elsewhere") << Gesture::PressInsideReleaseOutside << 0;
}

void TestControls::labelClick()
{
    QFETCH(Gesture, gesture);
    QFETCH(int, clicks);
    QWidget window;
    window.resize(200, 40);
    Label label(&window);
    label.move(10, 10);
    label.SetCaption(QStringLiteral("Word &Meaning :"));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QSignalSpy spy(&label, &Label::Click);
    Perform(&label, gesture);
    QCOMPARE(spy.count(), clicks);
}

void TestControls::labelMouseMoveWithoutButtons()
{
    QWidget window;
    window.resize(200, 100);
    Label label(&window);
    label.move(10, 10);
    label.SetCaption(QStringLiteral("LEXMOOR"));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QSignalSpy spy(&label, &Label::MouseMove);
    QTest::mouseMove(&label, QPoint(2, 2));
    QTest::mouseMove(&label, QPoint(4, 3));
    QCOMPARE(spy.count(), 2);
}

// Qt would press a button buddy a moment later; this label only focuses it.
void TestControls::labelAcceleratorOnlyFocuses()
{
    QWidget window;
    QLineEdit edit(&window);
    QPushButton button(QStringLiteral("Go"), &window);
    Label label(&window);
    label.setBuddy(&button);
    label.SetCaption(QStringLiteral("&Word"));
    QSignalSpy labelClicks(&label, &Label::Click);
    QSignalSpy pressed(&button, &QPushButton::pressed);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    edit.setFocus();
    QTest::keyClick(&edit, Qt::Key_W, Qt::AltModifier);
    QCOMPARE(QApplication::focusWidget(), &button);
    QVERIFY(!button.isDown());
    QCOMPARE(pressed.count(), 0);
    QCOMPARE(labelClicks.count(), 0);
}

// ---------------------------------------------------------------- drop-down lists

void TestControls::dropDownProgramChangesRaiseNothing()
{
    DropDownList box;
    QSignalSpy spy(&box, &DropDownList::Change);
    box.AppendItems({QStringLiteral("Medium"), QStringLiteral("Small")});
    QCOMPARE(box.ItemIndex(), -1);
    box.SetItemIndex(1);
    QCOMPARE(box.ItemIndex(), 1);
    box.AppendItems({QStringLiteral("Large")});
    QCOMPARE(box.ItemIndex(), 1);
    box.SetItemIndex(-1);
    QCOMPARE(box.ItemIndex(), -1);
    box.SetItemIndex(7);
    QCOMPARE(box.ItemIndex(), -1);
    QCOMPARE(spy.count(), 0);
    QVERIFY(!box.isEditable());
}

void TestControls::dropDownUserChoice_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("keys");  // letters typed, or "down"/"up"
    QTest::addColumn<int>("chosen");
    QTest::addColumn<int>("changes");
    QTest::newRow("arrow down") << 0 << "down" << 1 << 1;
    QTest::newRow("arrow up") << 2 << "up" << 1 << 1;
    QTest::newRow("arrow down at the end") << 2 << "down" << 2 << 0;
    QTest::newRow("arrow down from none") << -1 << "down" << 0 << 1;
    QTest::newRow("first letter") << 0 << "s" << 1 << 1;
    QTest::newRow("first letters, other case") << 0 << "SM" << 2 << 2;
    QTest::newRow("letter of the shown entry") << 0 << "m" << 0 << 0;
}

void TestControls::dropDownUserChoice()
{
    QFETCH(int, start);
    QFETCH(QString, keys);
    QFETCH(int, chosen);
    QFETCH(int, changes);
    DropDownList box;
    box.AppendItems({QStringLiteral("Medium"), QStringLiteral("Sans"), QStringLiteral("Small")});
    box.SetItemIndex(start);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QSignalSpy spy(&box, &DropDownList::Change);
    if (keys == QLatin1String("down"))
        QTest::keyClick(&box, Qt::Key_Down);
    else if (keys == QLatin1String("up"))
        QTest::keyClick(&box, Qt::Key_Up);
    else
        QTest::keyClicks(&box, keys);
    QCOMPARE(box.ItemIndex(), chosen);
    QCOMPARE(spy.count(), changes);
}

// A choice in the opened list: another entry is a change, the shown one not.
void TestControls::dropDownPopupChoice_data()
{
    QTest::addColumn<int>("downs");
    QTest::addColumn<int>("changes");
    QTest::newRow("another entry") << 1 << 1;
    QTest::newRow("the shown entry") << 0 << 0;
}

void TestControls::dropDownPopupChoice()
{
    QFETCH(int, downs);
    QFETCH(int, changes);
    DropDownList box;
    box.AppendItems({QStringLiteral("Medium"), QStringLiteral("Small")});
    box.SetItemIndex(0);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QSignalSpy spy(&box, &DropDownList::Change);
    for (int round = 0; round < 2; ++round) {  // the second round chooses what the first left
        box.showPopup();
        QAbstractItemView* view = box.view();
        QTRY_VERIFY(view->isVisible());
        for (int i = 0; i < downs && round == 0; ++i)
            QTest::keyClick(view, Qt::Key_Down);
        QTest::keyClick(view, Qt::Key_Return);
        QTRY_VERIFY(!view->isVisible());
    }
    QCOMPARE(box.ItemIndex(), downs);
    QCOMPARE(spy.count(), changes);
}

void TestControls::dropDownTextLookUp_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("index");
    QTest::newRow("as spelt") << "Arial" << 1;
    QTest::newRow("other capitals, first of two") << "aRIAL" << 1;
    QTest::newRow("part of an entry") << "Aria" << -1;
    QTest::newRow("longer than an entry") << "Arial Black Bold" << -1;
    QTest::newRow("empty") << "" << -1;
}

void TestControls::dropDownTextLookUp()
{
    QFETCH(QString, text);
    QFETCH(int, index);
    DropDownList box;
    box.AppendItems({QStringLiteral("Arial Black"), QStringLiteral("Arial"), QStringLiteral("ARIAL")});
    QCOMPARE(box.IndexOfText(text), index);
    QCOMPARE(box.ItemText(-1), QString());
    QCOMPARE(box.ItemText(3), QString());
    QCOMPARE(box.ItemText(1), QStringLiteral("Arial"));
}

void TestControls::dropDownTypedLetters_data()
{
    QTest::addColumn<QString>("chosen");   // "" for none
    QTest::addColumn<QString>("keys");     // letters 100 ms apart; "|" a pause of 500 ms, "." a gap of 499 ms
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("changes");

    QTest::newRow("letter of the chosen entry keeps it") << "D050000L" << "d" << "D050000L" << 0;
    QTest::newRow("first entry with the letter, from the top") << "Default" << "d" << "D050000L" << 1;
    QTest::newRow("from an entry below") << "Liberation Mono" << "d" << "D050000L" << 1;
    QTest::newRow("nothing chosen") << "" << "l" << "Liberation Mono" << 1;
    QTest::newRow("letters form one prefix") << "Arial" << "dej" << "DejaVu Math TeX Gyre" << 3;
    QTest::newRow("other case") << "Arial" << "DEJAVU" << "DejaVu Math TeX Gyre" << 3;
    QTest::newRow("gap under half a second") << "Arial" << "de.j" << "DejaVu Math TeX Gyre" << 3;
    QTest::newRow("pause starts a new prefix") << "Arial" << "de|a" << "Arial" << 3;
    QTest::newRow("pause, then the chosen entry's letter") << "D050000L" << "l|d" << "D050000L" << 2;
    QTest::newRow("no match keeps the entry") << "Default" << "x" << "Default" << 0;
    QTest::newRow("longer prefix without match keeps the last") << "Arial" << "dx" << "D050000L" << 1;
    QTest::newRow("a repeated letter is a prefix too") << "Arial" << "ll" << "Liberation Mono" << 1;
    QTest::newRow("digits") << "Arial" << "d0" << "D050000L" << 1;
}

// Keys as the window system stamps them, so the pauses need no waiting.
void TestControls::dropDownTypedLetters()
{
    QFETCH(QString, chosen);
    QFETCH(QString, keys);
    QFETCH(QString, expected);
    QFETCH(int, changes);
    DropDownList box;
    box.AppendItems({QStringLiteral("Arial"), QStringLiteral("D050000L"), QStringLiteral("Default"),
                     QStringLiteral("DejaVu Math TeX Gyre"), QStringLiteral("DejaVu Sans"),
                     QStringLiteral("Liberation Mono"), QStringLiteral("Liberation Sans")});
    box.SetItemIndex(box.IndexOfText(chosen));
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QSignalSpy spy(&box, &DropDownList::Change);
    quint64 time = 1000000;
    for (const QChar c : keys) {
        if (c == u'|') {
            time += 500 - 100;
            continue;
        }
        if (c == u'.') {
            time += 499 - 100;
            continue;
        }
        const auto key = static_cast<int>(c.toUpper().unicode());
        const Qt::KeyboardModifiers modifiers = c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier;
        QKeyEvent press(QEvent::KeyPress, key, modifiers, QString(c));
        press.setTimestamp(time);
        QApplication::sendEvent(&box, &press);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers, QString(c));
        release.setTimestamp(time);
        QApplication::sendEvent(&box, &release);
        time += 100;
    }
    QCOMPARE(box.ItemText(box.ItemIndex()), expected);
    QCOMPARE(spy.count(), changes);
}

// ---------------------------------------------------------------- pictures

void TestControls::pictureDrawing()
{
    // Top half: red on the left, blue on the right; bottom half yellow.
    QImage image = Filled(20, 20, Qt::yellow);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x)
            image.setPixelColor(x, y, x < 10 ? Qt::red : Qt::blue);

    Backdrop backdrop;
    Picture picture(&backdrop);
    picture.setGeometry(0, 0, 30, 10);
    picture.SetImage(image);
    // Own size from the top-left corner, cut to the control, rest undrawn.
    QCOMPARE(At(&backdrop, 0, 0), QColor(Qt::red));
    QCOMPARE(At(&backdrop, 15, 9), QColor(Qt::blue));
    QCOMPARE(At(&backdrop, 25, 5), QColor(Qt::green));
    QCOMPARE(At(&backdrop, 15, 15), QColor(Qt::green));

    picture.SetStretch(true);  // 20 x 20 over 30 x 10
    QCOMPARE(At(&backdrop, 2, 2), QColor(Qt::red));
    QCOMPARE(At(&backdrop, 25, 2), QColor(Qt::blue));
    QCOMPARE(At(&backdrop, 25, 8), QColor(Qt::yellow));
    QCOMPARE(At(&backdrop, 15, 15), QColor(Qt::green));
    QCOMPARE(picture.size(), QSize(30, 10));
}

void TestControls::pictureAutoSize()
{
    Picture picture;
    picture.resize(40, 40);
    picture.SetAutoSize(true);
    picture.SetImage(Filled(15, 15, Qt::red));
    QCOMPARE(picture.size(), QSize(15, 15));

    Picture later;  // the form's order: picture first, then the setting
    later.resize(40, 40);
    later.SetImage(Filled(8, 27, Qt::red));
    QCOMPARE(later.size(), QSize(40, 40));
    later.setProperty("autoSize", true);
    QCOMPARE(later.size(), QSize(8, 27));
}

void TestControls::pictureTransparent()
{
    // Magenta corners around a white cross on red, like the close picture.
    QImage image = Filled(5, 5, Qt::red);
    for (int i = 0; i < 5; ++i) {
        image.setPixelColor(i, i, Qt::white);
        image.setPixelColor(4 - i, i, Qt::white);
    }
    for (const QPoint corner : {QPoint(0, 0), QPoint(4, 0), QPoint(0, 4), QPoint(4, 4)})
        image.setPixelColor(corner, Qt::magenta);

    Backdrop backdrop;
    Picture picture(&backdrop);
    picture.setProperty("transparent", true);
    picture.SetAutoSize(true);
    picture.SetImage(image);
    QCOMPARE(At(&backdrop, 0, 0), QColor(Qt::green));
    QCOMPARE(At(&backdrop, 4, 4), QColor(Qt::green));
    QCOMPARE(At(&backdrop, 1, 1), QColor(Qt::white));
    QCOMPARE(At(&backdrop, 2, 1), QColor(Qt::red));
    QCOMPARE(picture.Image().pixelColor(0, 0), QColor(Qt::magenta));  // the picture itself is kept

    picture.SetTransparent(false);
    QCOMPARE(At(&backdrop, 0, 0), QColor(Qt::magenta));
}

void TestControls::pictureFromFiles()
{
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("p.png"));
    QVERIFY(Filled(3, 2, Qt::blue).save(png));
    Picture picture;
    picture.setProperty("picture", png);
    picture.setProperty("stretch", true);
    QCOMPARE(picture.PictureFile(), png);
    QCOMPARE(picture.Image().size(), QSize(3, 2));
    QVERIFY(picture.Stretch());

    Picture jpeg;
    jpeg.SetPictureFile(QStringLiteral(LEXMOOR_SOURCE_DIR "/resources/pictures/donation-logo.jpg"));
    QVERIFY(!jpeg.Image().isNull());

    // A JPEG name over other bytes gives an empty picture, not a crash.
    const QString fake = dir.filePath(QStringLiteral("fake.jpg"));
    QFile::copy(png, fake);
    Picture broken;
    broken.SetPictureFile(fake);
    QVERIFY(broken.Image().isNull());
    broken.SetPictureFile(dir.filePath(QStringLiteral("missing.png")));
    QVERIFY(broken.Image().isNull());
}

void TestControls::pictureMouse_data()
{
    QTest::addColumn<Gesture>("gesture");
    QTest::addColumn<int>("clicks");
    QTest::addColumn<int>("popups");
    QTest::newRow("click") << Gesture::Click << 1 << 0;
    QTest::newRow("double-click is one click") << Gesture::DoubleClick << 1 << 0;
    QTest::newRow("right-click is no click") << Gesture::RightClick << 0 << 1;
    QTest::newRow("released elsewhere") << Gesture::PressInsideReleaseOutside << 0 << 0;
}

void TestControls::pictureMouse()
{
    QFETCH(Gesture, gesture);
    QFETCH(int, clicks);
    QFETCH(int, popups);
    QWidget window;
    window.resize(60, 40);
    Picture picture(&window);
    picture.setGeometry(10, 10, 15, 15);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QSignalSpy clickSpy(&picture, &Picture::Click);
    QSignalSpy popupSpy(&picture, &Picture::ContextPopup);
    Perform(&picture, gesture);
    QCOMPARE(clickSpy.count(), clicks);
    QCOMPARE(popupSpy.count(), popups);
}

void TestControls::laterSiblingReceivesPointer()
{
    QWidget window;
    window.resize(100, 60);
    Picture strip(&window);
    strip.setGeometry(0, 0, 100, 30);
    Picture corner(&window);
    corner.setGeometry(0, 0, 8, 27);
    Label title(&window);
    title.move(20, 5);
    title.SetCaption(QStringLiteral("LEXMOOR"));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QSignalSpy stripMoves(&strip, &Picture::MouseMove);
    QSignalSpy cornerMoves(&corner, &Picture::MouseMove);
    QSignalSpy titleMoves(&title, &Label::MouseMove);
    QSignalSpy cornerClicks(&corner, &Picture::Click);
    QSignalSpy stripClicks(&strip, &Picture::Click);

    QTest::mouseMove(&window, QPoint(4, 4));
    QTest::mouseMove(&window, title.geometry().center());
    QTest::mouseMove(&window, QPoint(90, 20));
    QCOMPARE(cornerMoves.count(), 1);
    QCOMPARE(titleMoves.count(), 1);
    QCOMPARE(stripMoves.count(), 1);
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, QPoint(4, 4));
    QCOMPARE(cornerClicks.count(), 1);
    QCOMPARE(stripClicks.count(), 0);
}

// ---------------------------------------------------------------- keyboard

void TestControls::accelerators_data()
{
    QTest::addColumn<QString>("start");  // control with the focus
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("searchClicks");
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("findText");

    const int alt = Qt::AltModifier;
    const int plain = Qt::NoModifier;
    QTest::newRow("Alt+S focuses the search box") << "search" << int(Qt::Key_S) << alt << "find" << 0 << false << "exact" << "word";
    QTest::newRow("S on a button") << "search" << int(Qt::Key_S) << plain << "find" << 0 << false << "exact" << "word";
    QTest::newRow("S typed in the box") << "find" << int(Qt::Key_S) << plain << "find" << 0 << false << "exact" << "words";
    QTest::newRow("Alt+Shift+E from the box") << "find" << int(Qt::Key_E) << int(Qt::AltModifier | Qt::ShiftModifier) << "results" << 0 << false << "exact" << "word";
    QTest::newRow("Shift+C on a check box presses the button") << "automatic" << int(Qt::Key_C) << int(Qt::ShiftModifier) << "automatic" << 1 << false << "exact" << "word";
    QTest::newRow("Alt+E from the box") << "find" << int(Qt::Key_E) << alt << "results" << 0 << false << "exact" << "word";
    QTest::newRow("E on a check box") << "automatic" << int(Qt::Key_E) << plain << "results" << 0 << false << "exact" << "word";
    QTest::newRow("Alt+C presses the button, the focus stays") << "find" << int(Qt::Key_C) << alt << "find" << 1 << false << "exact" << "word";
    QTest::newRow("C on a radio button presses the button") << "exact" << int(Qt::Key_C) << plain << "exact" << 1 << false << "exact" << "word";
    QTest::newRow("Alt+O ticks") << "find" << int(Qt::Key_O) << alt << "automatic" << 0 << true << "exact" << "word";
    QTest::newRow("O on a button ticks") << "search" << int(Qt::Key_O) << plain << "automatic" << 0 << true << "exact" << "word";
    QTest::newRow("Alt+D selects Related") << "find" << int(Qt::Key_D) << alt << "related" << 0 << false << "related" << "word";
    QTest::newRow("X on a radio button") << "exact" << int(Qt::Key_X) << plain << "contains" << 0 << false << "contains" << "word";
    QTest::newRow("T on the selected one") << "exact" << int(Qt::Key_T) << plain << "exact" << 0 << false << "exact" << "word";
    QTest::newRow("D in the list is the list's") << "results" << int(Qt::Key_D) << plain << "results" << 0 << false << "exact" << "word";
    QTest::newRow("letter with no accelerator") << "search" << int(Qt::Key_Z) << plain << "search" << 0 << false << "exact" << "word";
    QTest::newRow("Ctrl+C on a button is no accelerator") << "search" << int(Qt::Key_C) << int(Qt::ControlModifier) << "search" << 0 << false << "exact" << "word";
}

void TestControls::accelerators()
{
    QFETCH(QString, start);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, focus);
    QFETCH(int, searchClicks);
    QFETCH(bool, ticked);
    QFETCH(QString, method);
    QFETCH(QString, findText);

    Form form;
    form.find->setText(QStringLiteral("word"));
    form.window.show();
    QVERIFY(QTest::qWaitForWindowActive(&form.window));
    auto* first = form.window.findChild<QWidget*>(start);
    QVERIFY(first);
    first->setFocus();
    QCOMPARE(form.FocusName(), start);
    if (start == QLatin1String("find"))
        form.find->end(false);

    QTest::keyClick(first, Qt::Key(key), Qt::KeyboardModifiers(modifiers));

    // All at once: nothing waits for a later click.
    QCOMPARE(form.FocusName(), focus);
    QCOMPARE(form.searchClicks, searchClicks);
    QCOMPARE(form.automatic->isChecked(), ticked);
    QCOMPARE(form.automaticClicks, ticked ? 1 : 0);
    QCOMPARE(form.CheckedMethod(), method);
    QCOMPARE(form.find->text(), findText);
    QCOMPARE(form.labelClicks, 0);
}

void TestControls::radioGroupTabStop_data()
{
    QTest::addColumn<QString>("selected");
    QTest::newRow("Exact") << "exact";
    QTest::newRow("Related") << "related";
    QTest::newRow("Containing") << "contains";
}

void TestControls::radioGroupTabStop()
{
    QFETCH(QString, selected);
    Form form;
    form.window.findChild<QRadioButton*>(selected)->setChecked(true);
    form.window.show();
    QVERIFY(QTest::qWaitForWindowActive(&form.window));
    form.automatic->setFocus();
    QTest::keyClick(form.automatic, Qt::Key_Tab);
    QCOMPARE(form.FocusName(), selected);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(form.FocusName(), QStringLiteral("parsing"));
    QTest::keyClick(form.parsing, Qt::Key_Backtab);
    QCOMPARE(form.FocusName(), selected);
    // A click still gives an unselected button the focus.
    QRadioButton* other = selected == QLatin1String("exact") ? form.related : form.exact;
    QTest::mouseClick(other, Qt::LeftButton, {}, QPoint(5, other->height() / 2));
    QCOMPARE(QApplication::focusWidget(), other);
    QVERIFY(other->isChecked());
}

QTEST_MAIN(TestControls)
#include "tst_controls.moc"
