// The boxes and the main window as the X server and a window manager see
// them: titles, where the framed donation box and the message boxes land,
// and the main window destroyed from outside. Skipped away from a real X server; run it with
//   xvfb-run -a env QT_QPA_PLATFORM=xcb tests/tst_desktop
//   QT_QPA_PLATFORM=xcb bash tests/run_under_wm.sh openbox tests/tst_desktop
// and on a display scaled up, as a user with a dense screen runs it:
//   env LEXMOOR_XVFB_SCREEN=1920x1440x24 QT_SCALE_FACTOR=2 QT_QPA_PLATFORM=xcb
//       bash tests/run_under_wm.sh openbox tests/tst_desktop
// Everything measured is in the server's pixels, as xwininfo and xprop say
// them, never in Qt's logical ones.
#include "DesktopTest.h"
#include "boxes/Donate_Main.h"
#include "boxes/Lexmoor_About.h"
#include "platform/Dialogs.h"
#include "platform/Shell.h"
#include "window/Lexmoor_Main.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

QString Run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(5000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString Id(const QWidget& window)
{
    return QString::number(window.winId());
}

// One property of a window as xprop prints it, or empty when it is not set.
QString Property(const QWidget& window, const QString& name)
{
    const QString line = Run(QStringLiteral("xprop"), {QStringLiteral("-id"), Id(window), name}).trimmed();
    const qsizetype equals = line.indexOf(QLatin1String(" = "));
    return equals < 0 ? QString() : line.mid(equals + 3);
}

QRect Screen()
{
    return ServerArea({QStringLiteral("-root")});
}

// How far a placement may stand off the exact pixel: none unscaled; scaled,
// a logical position can reach only every other pixel of the server's.
int Tolerance()
{
    return QGuiApplication::primaryScreen()->devicePixelRatio() > 1.0 ? 1 : 0;
}

// Whether `outer` stands centred on `area`, any half pixel dropped.
bool CentredOn(const QRect& outer, const QRect& area)
{
    const QPoint centred = area.topLeft() + QPoint((area.width() - outer.width()) / 2,
                                                   (area.height() - outer.height()) / 2);
    return qAbs(outer.left() - centred.x()) <= Tolerance() && qAbs(outer.top() - centred.y()) <= Tolerance();
}

// The window's outer frame on the screen: its client area grown by the
// frame extents the window manager has set.
QRect OuterFrame(const QWidget& window)
{
    QRect outer = ServerClientArea(window);
    const QStringList extents = Property(window, QStringLiteral("_NET_FRAME_EXTENTS")).split(QLatin1String(", "));
    if (extents.size() == 4)   // left, right, top, bottom
        outer.adjust(-extents[0].toInt(), -extents[2].toInt(), extents[1].toInt(), extents[3].toInt());
    return outer;
}

QString Show(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Drags a window by its title bar with the real pointer, from `grip` by `by`.
bool DragBy(QPoint grip, QPoint by)
{
    if (!Xdo({QStringLiteral("mousemove"), QString::number(grip.x()), QString::number(grip.y()),
              QStringLiteral("mousedown"), QStringLiteral("1")}))
        return false;
    // Some window managers start the move at the first motion and take the
    // pointer's spot there as the grip: a nudge of one pixel makes that spot
    // the grip's, within the tolerance of the callers.
    if (!Xdo({QStringLiteral("mousemove"), QString::number(grip.x() + 1), QString::number(grip.y())}))
        return false;
    QTest::qWait(50);
    for (int step = 1; step <= 10; ++step) {
        const QPoint at = grip + by * step / 10;
        if (!Xdo({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())}))
            return false;
        QTest::qWait(20);
    }
    return Xdo({QStringLiteral("mouseup"), QStringLiteral("1")});
}

// Runs `look` on the modal box that `open` brings up, from inside the box's
// own loop, then closes the box; false when no box came or it stayed open.
bool WithModalBox(const std::function<void()>& open, const std::function<void(QWidget&)>& look)
{
    bool looked = false;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* box = QApplication::activeModalWidget();
        if (!box || !box->isVisible() || !QTest::qWaitForWindowExposed(box))
            return;
        poll.stop();
        look(*box);
        looked = true;
        box->close();
    });
    poll.start();
    open();
    return QTest::qWaitFor([&] { return looked && !QApplication::activeModalWidget(); }, 20000);
}

// The same, the box brought up by a real click on a control.
bool WithModalBox(const QWidget& control, const std::function<void(QWidget&)>& look)
{
    const QPoint at = OnServer(control, control.rect().center());
    return WithModalBox(
        [at] {
            Xdo({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                 QStringLiteral("click"), QStringLiteral("1")});
        },
        look);
}

}  // namespace

class TestDesktop final : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void boxTitles_data();
    void boxTitles();
    void donationBoxCentresItsOuterFrame();
    void messageBoxCentresItsOuterFrame_data();
    void messageBoxCentresItsOuterFrame();
    void mainWindowDestroyedFromOutsideCloses();

private:
    bool underWindowManager_ = false;
};

void TestDesktop::initTestCase()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs a real X server (QT_QPA_PLATFORM=xcb)");
    for (const char* tool : {"xdotool", "xprop", "xwininfo"}) {
        if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
            QSKIP(qPrintable(QStringLiteral("needs %1").arg(QLatin1String(tool))));
    }
    underWindowManager_ = !qEnvironmentVariableIsEmpty("LEXMOOR_WINDOW_MANAGER");
}

void TestDesktop::boxTitles_data()
{
    QTest::addColumn<bool>("donation");
    QTest::addColumn<QString>("title");
    QTest::newRow("donation box") << true << QStringLiteral("\"Donate\"");
    QTest::newRow("about box") << false << QStringLiteral("\"About\"");
}

void TestDesktop::boxTitles()
{
    QFETCH(bool, donation);
    QFETCH(QString, title);
    TLexmoorFrm frame;
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    std::unique_ptr<QWidget> box;
    if (donation)
        box = std::make_unique<TfrmDonate>(&frame);
    else
        box = std::make_unique<TLexmoorAbout>(&frame);
    box->show();
    QVERIFY(QTest::qWaitForWindowExposed(box.get()));
    // What the window manager puts in the title bar, and the older name.
    QTRY_COMPARE(Property(*box, QStringLiteral("_NET_WM_NAME")), title);
    QCOMPARE(Property(*box, QStringLiteral("WM_NAME")), title);
    QCOMPARE(Property(frame, QStringLiteral("_NET_WM_NAME")), QStringLiteral("\"Lexmoor\""));
}

void TestDesktop::donationBoxCentresItsOuterFrame()
{
    TLexmoorFrm frame;
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    const QRect main = OuterFrame(frame);
    auto* donate = frame.findChild<QPushButton*>(QStringLiteral("Button2"));
    QVERIFY(donate);

    // Each opening centres the box again, also after the user has moved the
    // last one.
    for (int opening = 1; opening <= 2; ++opening) {
        const bool looked = WithModalBox(*donate, [&](QWidget& box) {
            QRect outer;
            const auto centred = [&] {
                outer = OuterFrame(box);
                return CentredOn(outer, main);
            };
            QTRY_VERIFY2(centred(), qPrintable(QStringLiteral("opening %1: main %2, box %3")
                                                   .arg(opening).arg(Show(main), Show(outer))));
            const QRect client = ServerClientArea(box);
            if (underWindowManager_)
                QVERIFY2(outer.size() != client.size(), "the window manager framed the box");

            // Dragged by its title bar, the box stays where the user dropped it.
            const int titleBar = client.top() - outer.top();
            if (titleBar < 5)
                return;   // no window manager, no title bar to drag
            const QPoint by(-120, 90);
            QVERIFY(DragBy(outer.topLeft() + QPoint(outer.width() / 3, titleBar / 2), by));
            const QPoint dropped = outer.topLeft() + by;
            QTRY_VERIFY2((OuterFrame(box).topLeft() - dropped).manhattanLength() <= 2,
                         qPrintable(Show(OuterFrame(box))));
            // Nothing centres it again afterwards.
            const bool movedBack = QTest::qWaitFor(
                [&] { return (OuterFrame(box).topLeft() - dropped).manhattanLength() > 2; }, 300);
            QVERIFY2(!movedBack, qPrintable(Show(OuterFrame(box))));
        });
        QVERIFY2(looked, "the donation box opened and closed");
        if (QTest::currentTestFailed())
            return;
    }
}

void TestDesktop::messageBoxCentresItsOuterFrame_data()
{
    QTest::addColumn<bool>("error");
    QTest::newRow("plain message") << false;
    QTest::newRow("error box") << true;
}

void TestDesktop::messageBoxCentresItsOuterFrame()
{
    QFETCH(bool, error);
    TLexmoorFrm frame;
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    const QRect screen = Screen();

    QRect outer;
    QRect client;
    QString title;
    const auto look = [&](QWidget& box) {
        const bool centred = QTest::qWaitFor([&] {
            outer = OuterFrame(box);
            return CentredOn(outer, screen);
        });
        QVERIFY2(centred, qPrintable(QStringLiteral("screen %1, box %2").arg(Show(screen), Show(outer))));
        client = ServerClientArea(box);
        title = Property(box, QStringLiteral("_NET_WM_NAME"));
    };
    // The marker count opens the plain box from a click on its label; the
    // error box is opened directly, as a failing handler opens it.
    bool looked = false;
    if (error) {
        looked = WithModalBox([] { platform::ShowErrorBox(QStringLiteral("Stream write error")); }, look);
    } else {
        auto* label = frame.findChild<QWidget*>(QStringLiteral("Label6"));
        QVERIFY(label);
        looked = WithModalBox(*label, look);
    }
    QVERIFY2(looked, "the box opened and closed");
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(title, QStringLiteral("\"Lexmoor\""));
    if (underWindowManager_)
        QVERIFY2(outer.size() != client.size(), "the window manager framed the box");
}

void TestDesktop::mainWindowDestroyedFromOutsideCloses()
{
    TLexmoorFrm frame;
    platform::CloseWhenDestroyed(&frame);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    QVERIFY(Xdo({QStringLiteral("windowclose"), Id(frame)}));
    // Closed as by the close command, which ends the program when the loop runs.
    QTRY_VERIFY(!frame.isVisible());
}

QTEST_MAIN(TestDesktop)
#include "tst_desktop.moc"
