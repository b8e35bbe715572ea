// The window drag under a real X server, driven by real pointer events from
// xdotool, with no window manager (we follow the pointer ourselves) and under
// a real one (it carries out the move and takes the release). Skipped
// elsewhere; run it with
//   xvfb-run -a env QT_QPA_PLATFORM=xcb tests/tst_windowmover
//   QT_QPA_PLATFORM=xcb bash tests/run_under_wm.sh openbox tests/tst_windowmover
// and scaled, as on a dense screen:
//   env LEXMOOR_XVFB_SCREEN=1920x1440x24 QT_SCALE_FACTOR=2 QT_QPA_PLATFORM=xcb
//       bash tests/run_under_wm.sh openbox tests/tst_windowmover
#include "DesktopTest.h"
#include "boxes/Lexmoor_About.h"
#include "window/Lexmoor_Main.h"
#include "platform/Shell.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QtTest>

namespace {

// A title strip: every pointer movement over it asks for a move.
class Strip final : public QWidget {
public:
    Strip(QWidget* parent, platform::WindowMover& mover) : QWidget(parent), mover_(mover)
    {
        setMouseTracking(true);
    }

protected:
    void mouseMoveEvent(QMouseEvent*) override { mover_.RequestMove(); }

private:
    platform::WindowMover& mover_;
};

bool MovePointer(QPoint global)
{
    return Xdo({QStringLiteral("mousemove"), QString::number(global.x()), QString::number(global.y())});
}

// Where the X server has the window's client area now. A window manager's
// move tells the program the new place only at the end, so Qt's own idea
// lags behind.
QPoint ServerPosition(const QWidget& window)
{
    return ServerClientArea(window).topLeft();
}

// A distance in Qt's logical pixels, in the server's: everything the test
// compares or sends to the pointer is in the server's pixels. The test's
// display has one screen, whose origin is the server's.
QPoint Scaled(QPoint logical)
{
    return (QPointF(logical) * QGuiApplication::primaryScreen()->devicePixelRatio()).toPoint();
}

// Where Qt has the window's client area: the client area, never the frame
// position, which may hold a frame that no window manager draws.
QPoint QtPosition(const QWidget& window)
{
    return Scaled(window.geometry().topLeft());
}

QByteArray Where(const QWidget& window)
{
    const QPoint server = ServerPosition(window);
    const QPoint qt = QtPosition(window);
    return QStringLiteral("window at %1,%2, on the server at %3,%4")
        .arg(qt.x()).arg(qt.y()).arg(server.x()).arg(server.y()).toLatin1();
}

// How far Qt's idea of a position may stand from the server's: none
// unscaled; scaled, a logical position reaches only every other pixel of the
// server's, and a window manager may put a window on any of them.
int Tolerance()
{
    return QGuiApplication::primaryScreen()->devicePixelRatio() > 1.0 ? 1 : 0;
}

bool Agree(QPoint qt, QPoint server)
{
    return (qt - server).manhattanLength() <= Tolerance();
}

// A window manager may frame a window only after it shows, and take the
// frame away again when it reads that the window wants none: the window
// jumps by a title bar. Waits until the server has the client area where
// Qt does, twice in a row.
bool Placed(const QWidget& window)
{
    return QTest::qWaitFor([&] {
        if (!Agree(QtPosition(window), ServerPosition(window)))
            return false;
        QTest::qWait(50);
        return Agree(QtPosition(window), ServerPosition(window));
    }, 5000);
}

// One window under test and the requests its drag pieces make.
class Dragged {
public:
    Dragged(QWidget& window, platform::WindowMover& mover)
        : window_(window), requests_(&mover, &platform::WindowMover::MoveRequested)
    {
    }

    // Moves the pointer and waits until a drag piece has seen it there.
    bool PointerTo(QPoint global, int timeout = 5000)
    {
        const auto before = requests_.count();
        return MovePointer(global) && QTest::qWaitFor([&] { return requests_.count() > before; }, timeout);
    }

    // Presses the left button at `grip` (in the window) and moves the pointer
    // by `by`, then lets the button go; both in Qt's logical pixels.
    void Drag(QPoint logicalGrip, QPoint logicalBy)
    {
        const QPoint grip = Scaled(logicalGrip);
        const QPoint by = Scaled(logicalBy);
        QVERIFY2(Placed(window_), Where(window_));
        const QPoint start = ServerPosition(window_);
        QVERIFY(PointerTo(start + grip));
        QVERIFY(Xdo({QStringLiteral("mousedown"), QStringLiteral("1")}));
        // Let the button go however this ends, so a failure stays in its test.
        const auto release = qScopeGuard([] { Xdo({QStringLiteral("mouseup"), QStringLiteral("1")}); });
        QTRY_VERIFY(QGuiApplication::mouseButtons() & Qt::LeftButton);
        // The move starts with the first movement after the press. A window
        // manager takes a moment to take the pointer over, so nudge it along
        // until the window follows.
        const QPoint startedAt = start + grip + QPoint(1, 0);
        QVERIFY(PointerTo(startedAt));
        bool following = false;
        QPoint pointer = startedAt;
        for (int step = 1; step <= 20 && !following; ++step) {
            pointer = startedAt + QPoint(step, 0);
            QVERIFY(MovePointer(pointer));
            following = QTest::qWaitFor([&] { return ServerPosition(window_) != start; }, 100);
        }
        QVERIFY2(following, Where(window_));
        // From then on the pressed spot stays under the pointer, however late
        // the move began: once the window has caught up with the pointer,
        // the spot under it is the grip.
        QPoint settled;
        QVERIFY(QTest::qWaitFor([&] {
            const QPoint before = ServerPosition(window_);
            QTest::qWait(30);
            settled = ServerPosition(window_);
            return settled == before;
        }, 3000));
        const QPoint grabbed = pointer - settled;
        QVERIFY2((grabbed - grip).manhattanLength() <= 1,
                 Where(window_) + ", the pointer on " + QByteArray::number(grabbed.x()) + ',' +
                     QByteArray::number(grabbed.y()) + " of it, pressed on " + QByteArray::number(grip.x()) +
                     ',' + QByteArray::number(grip.y()));
        QVERIFY(MovePointer(startedAt + by));
        const QPoint expected = startedAt + by - grabbed;
        QTRY_VERIFY2((ServerPosition(window_) - expected).manhattanLength() <= 1,
                     Where(window_) + ", not at " + QByteArray::number(expected.x()) + ',' +
                         QByteArray::number(expected.y()));
        QVERIFY(Xdo({QStringLiteral("mouseup"), QStringLiteral("1")}));
        // Qt learns where the window was dropped.
        QTRY_VERIFY2((QtPosition(window_) - expected).manhattanLength() <= 1, Where(window_));
    }

    // Presses at `grip`, moves the pointer once and lets the button go, all
    // in one go, as a quick click with a shaking hand does: the button is up
    // before any move can begin. The window stays where it was, and does
    // not follow the pointer afterwards.
    void FlickAt(QPoint logicalGrip)
    {
        const QPoint grip = Scaled(logicalGrip);
        QVERIFY2(Placed(window_), Where(window_));
        const QPoint start = ServerPosition(window_);
        QVERIFY(PointerTo(start + grip));
        const auto before = requests_.count();
        const QPoint flicked = start + grip + QPoint(2, 1);
        QVERIFY(Xdo({QStringLiteral("mousedown"), QStringLiteral("1"), QStringLiteral("mousemove"),
                     QString::number(flicked.x()), QString::number(flicked.y()), QStringLiteral("mouseup"),
                     QStringLiteral("1")}));
        QVERIFY2(QTest::qWaitFor([&] { return requests_.count() > before; }),
                 "the drag piece saw the movement");
        STEP(PassOver(logicalGrip + QPoint(1, 1)));
        QVERIFY2((ServerPosition(window_) - start).manhattanLength() <= 3, Where(window_));
    }

    // Passes the pointer over `grip` (in the window, in Qt's logical pixels)
    // and beyond with no button held and checks that the window stays where
    // it is.
    void PassOver(QPoint logicalGrip)
    {
        const QPoint grip = Scaled(logicalGrip);
        QVERIFY2(Placed(window_), Where(window_));
        const QPoint dropped = ServerPosition(window_);
        const auto stayed = [&] { return ServerPosition(window_) == dropped; };
        const auto went = [&] {
            return "the window went with the pointer from " + QByteArray::number(dropped.x()) + ',' +
                   QByteArray::number(dropped.y()) + ": " + Where(window_);
        };
        // Further movements go towards the middle, staying on the window.
        const QPoint inward(logicalGrip.x() < window_.width() / 2 ? 1 : -1,
                            logicalGrip.y() < window_.height() / 2 ? 1 : -1);
        // Right after a window manager's move the first movement may still
        // go to the window manager; the drag piece sees one of the next.
        // Each try comes onto the grip from beside it, and waits until that
        // step has been seen: the pointer may rest on the grip already, and
        // a movement to where Qt last saw the pointer reaches no control.
        bool seen = false;
        for (int step = 0; step < 10 && !seen; ++step) {
            PointerTo(dropped + grip + inward, 1000);
            seen = PointerTo(dropped + grip, 1000);
            QVERIFY2(stayed(), went());
        }
        QVERIFY2(seen, "the drag piece never saw the pointer pass");
        // A move wrongly started by that pass would take the window along now.
        for (int step = 1; step <= 3; ++step)
            QVERIFY(MovePointer(dropped + grip + inward * (20 * step)));
        const bool moved = QTest::qWaitFor([&] { return !stayed(); }, 300);
        QVERIFY2(!moved, went());
        QVERIFY2(Agree(QtPosition(window_), dropped), Where(window_));
    }

    qsizetype Requests() const { return requests_.count(); }

private:
    QWidget& window_;
    QSignalSpy requests_;
};

struct Frameless {
    Frameless()
    {
        // Of a fixed size, as the program's windows are: on a scaled display
        // fluxbox gives a window that may grow the largest size it allows.
        window.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        window.setGeometry(100, 100, 300, 200);
        window.setFixedSize(300, 200);
        strip->setGeometry(0, 0, 300, 30);
    }
    // Shows the window and waits until it can be seen.
    bool Show()
    {
        window.show();
        return QTest::qWaitForWindowExposed(&window);
    }
    QWidget window;
    platform::WindowMover* mover = new platform::WindowMover(&window);
    Strip* strip = new Strip(&window, *mover);
    Dragged dragged{window, *mover};
};

}  // namespace

class TestWindowMover final : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void passingOverLeavesTheWindow();
    void leftButtonDragMovesIt();
    void releaseAtTheFirstMovementLeavesTheWindow();
    void framePiecesDragTheWindow_data();
    void framePiecesDragTheWindow();
};

void TestWindowMover::initTestCase()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs a real X server (QT_QPA_PLATFORM=xcb)");
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        QSKIP("needs xdotool to make real pointer events");
    if (QStandardPaths::findExecutable(QStringLiteral("xwininfo")).isEmpty())
        QSKIP("needs xwininfo to see where the window is");
}

void TestWindowMover::passingOverLeavesTheWindow()
{
    Frameless frame;
    QVERIFY(frame.Show());
    Dragged& dragged = frame.dragged;
    STEP(dragged.PassOver(QPoint(50, 10)));
}

void TestWindowMover::leftButtonDragMovesIt()
{
    Frameless frame;
    QVERIFY(frame.Show());
    Dragged& dragged = frame.dragged;
    STEP(dragged.Drag(QPoint(50, 10), QPoint(100, 100)));
    // With the button up the window stays where it was dropped, even when
    // the pointer comes back over the strip.
    STEP(dragged.PassOver(QPoint(200, 20)));
    // And a second press drags it again.
    dragged.Drag(QPoint(60, 12), QPoint(-80, -40));
}

void TestWindowMover::releaseAtTheFirstMovementLeavesTheWindow()
{
    Frameless frame;
    QVERIFY(frame.Show());
    Dragged& dragged = frame.dragged;
    STEP(dragged.FlickAt(QPoint(50, 10)));
    STEP(dragged.FlickAt(QPoint(120, 14)));
    // A real drag afterwards still moves it.
    dragged.Drag(QPoint(80, 12), QPoint(60, 40));
}

void TestWindowMover::framePiecesDragTheWindow_data()
{
    QTest::addColumn<bool>("mainWindow");
    QTest::addColumn<QPoint>("grip");   // in the window
    QTest::newRow("about box: title strip") << false << QPoint(150, 12);
    QTest::newRow("about box: caption") << false << QPoint(14, 15);
    QTest::newRow("about box: top-left corner") << false << QPoint(2, 12);
    QTest::newRow("main window: title strip") << true << QPoint(150, 12);
    QTest::newRow("main window: caption") << true << QPoint(310, 15);
    QTest::newRow("main window: left border") << true << QPoint(1, 300);
    QTest::newRow("main window: right border") << true << QPoint(733, 300);
}

void TestWindowMover::framePiecesDragTheWindow()
{
    QFETCH(bool, mainWindow);
    QFETCH(QPoint, grip);
    // The about box opens over the main window, as the program opens it.
    TLexmoorFrm frame;
    platform::WindowMover* mover = &frame.Mover();
    QWidget* window = &frame;
    if (!mainWindow) {
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        auto* about = new TLexmoorAbout(&frame);
        mover = &about->Mover();
        window = about;
    }
    QWidget& box = *window;
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    Dragged dragged(box, *mover);

    // Passing over the piece before any press leaves the window too.
    STEP(dragged.PassOver(grip));
    STEP(dragged.Drag(grip, QPoint(40, 30)));
    // The run-away window: after the drop, the pointer passing over the same
    // piece with no button held must not pick the window up again.
    STEP(dragged.PassOver(grip));
}

QTEST_MAIN(TestWindowMover)
#include "tst_windowmover.moc"
