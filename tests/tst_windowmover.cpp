// The window drag under a real X server, driven by real pointer events from
// xdotool, with no window manager (we follow the pointer ourselves) and under
// a real one (it carries out the move and takes the release). Skipped
// elsewhere; run it with
//   xvfb-run -a env QT_QPA_PLATFORM=xcb tests/tst_windowmover
//   QT_QPA_PLATFORM=xcb bash tests/run_under_wm.sh openbox tests/tst_windowmover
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

struct Frameless {
    Frameless()
    {
        window.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        window.setGeometry(100, 100, 300, 200);
        strip->setGeometry(0, 0, 300, 30);
    }
    QWidget window;
    platform::WindowMover* mover = new platform::WindowMover(&window);
    Strip* strip = new Strip(&window, *mover);
};

bool MovePointer(QPoint global)
{
    return Xdo({QStringLiteral("mousemove"), QString::number(global.x()), QString::number(global.y())});
}

// Where the X server has the window now. A window manager's move tells the
// program the new place only at the end, so Qt's own idea lags behind.
QPoint ServerPosition(const QWidget& window)
{
    QProcess xwininfo;
    xwininfo.start(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(window.winId())});
    if (!xwininfo.waitForFinished(5000))
        return {-100000, -100000};
    QPoint at;
    for (QByteArray line : xwininfo.readAllStandardOutput().split('\n')) {
        line = line.trimmed();
        if (line.startsWith("Absolute upper-left X:"))
            at.setX(line.mid(line.indexOf(':') + 1).trimmed().toInt());
        else if (line.startsWith("Absolute upper-left Y:"))
            at.setY(line.mid(line.indexOf(':') + 1).trimmed().toInt());
    }
    return at;
}

QByteArray Where(const QWidget& window)
{
    const QPoint server = ServerPosition(window);
    return QStringLiteral("window at %1,%2, on the server at %3,%4")
        .arg(window.x()).arg(window.y()).arg(server.x()).arg(server.y()).toLatin1();
}

// A window manager may frame a window only after it shows, and take the
// frame away again when it reads that the window wants none: the window
// jumps by a title bar. Waits until the server has it where the program
// does, twice in a row.
bool Placed(const QWidget& window)
{
    return QTest::qWaitFor([&] {
        if (ServerPosition(window) != window.pos())
            return false;
        QTest::qWait(50);
        return ServerPosition(window) == window.pos();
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
    bool PointerTo(QPoint global)
    {
        const auto before = requests_.count();
        return MovePointer(global) && QTest::qWaitFor([&] { return requests_.count() > before; });
    }

    // Presses the left button at `grip` (in the window) and moves the pointer
    // by `by`, then lets the button go.
    void Drag(QPoint grip, QPoint by)
    {
        QVERIFY2(Placed(window_), Where(window_));
        const QPoint start = window_.pos();
        QVERIFY(PointerTo(start + grip));
        QVERIFY(Xdo({QStringLiteral("mousedown"), QStringLiteral("1")}));
        // Let the button go however this ends, so a failure stays in its test.
        const auto release = qScopeGuard([] { Xdo({QStringLiteral("mouseup"), QStringLiteral("1")}); });
        QTRY_VERIFY(QGuiApplication::mouseButtons() & Qt::LeftButton);
        // The move starts with the first movement after the press; from then
        // on that spot of the window stays under the pointer. A window
        // manager takes a moment to take the pointer over, so nudge it along
        // until the window follows.
        const QPoint startedAt = start + grip + QPoint(1, 0);
        QVERIFY(PointerTo(startedAt));
        const QPoint serverStart = ServerPosition(window_);
        bool following = false;
        QPoint pointer = startedAt;
        for (int step = 1; step <= 20 && !following; ++step) {
            pointer = startedAt + QPoint(step, 0);
            QVERIFY(MovePointer(pointer));
            following = QTest::qWaitFor([&] { return ServerPosition(window_) != serverStart; }, 100);
        }
        QVERIFY2(following, Where(window_));
        // On a busy machine the move may have begun at one of the nudges, so
        // the spot that stays under the pointer is taken once the window has
        // caught up with it.
        QPoint settled;
        QVERIFY(QTest::qWaitFor([&] {
            const QPoint before = ServerPosition(window_);
            QTest::qWait(30);
            settled = ServerPosition(window_);
            return settled == before;
        }, 3000));
        const QPoint grabbed = pointer - settled;
        QVERIFY2((grabbed - grip).manhattanLength() <= 24, Where(window_));
        QVERIFY(MovePointer(startedAt + by));
        const QPoint serverExpected = startedAt + by - grabbed;
        QTRY_VERIFY2((ServerPosition(window_) - serverExpected).manhattanLength() <= 2,
                     Where(window_) + ", not at " + QByteArray::number(serverExpected.x()) + ',' +
                         QByteArray::number(serverExpected.y()));
        QVERIFY(Xdo({QStringLiteral("mouseup"), QStringLiteral("1")}));
        const QPoint expected = start + (serverExpected - serverStart);
        QTRY_VERIFY2((window_.pos() - expected).manhattanLength() <= 2, Where(window_));
    }

    // Passes the pointer over `grip` and beyond with no button held and
    // checks that the window stays where it is.
    void PassOver(QPoint grip)
    {
        QVERIFY2(Placed(window_), Where(window_));
        const QPoint dropped = window_.pos();
        const QPoint serverDropped = ServerPosition(window_);
        const auto stayed = [&] { return ServerPosition(window_) == serverDropped; };
        const auto went = [&] {
            return "the window went with the pointer from " + QByteArray::number(serverDropped.x()) + ',' +
                   QByteArray::number(serverDropped.y()) + ": " + Where(window_);
        };
        // Further movements go towards the middle, staying on the window.
        const QPoint inward(grip.x() < window_.width() / 2 ? 1 : -1, grip.y() < window_.height() / 2 ? 1 : -1);
        // Right after a window manager's move the first movement may still
        // go to the window manager; the drag piece sees one of the next.
        bool seen = false;
        for (int step = 0; step < 10 && !seen; ++step) {
            seen = PointerTo(dropped + grip + QPoint(step % 2, (step / 2) % 2));
            QVERIFY2(stayed(), went());
        }
        QVERIFY2(seen, "the drag piece never saw the pointer pass");
        // A move wrongly started by that pass would take the window along now.
        for (int step = 1; step <= 3; ++step)
            QVERIFY(MovePointer(dropped + grip + inward * (20 * step)));
        const bool moved = QTest::qWaitFor([&] { return !stayed(); }, 300);
        QVERIFY2(!moved, went());
        QCOMPARE(window_.pos(), dropped);
    }

    qsizetype Requests() const { return requests_.count(); }

private:
    QWidget& window_;
    QSignalSpy requests_;
};

}  // namespace

class TestWindowMover final : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void passingOverLeavesTheWindow();
    void leftButtonDragMovesIt();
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
    frame.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame.window));
    Dragged dragged(frame.window, *frame.mover);
    STEP(dragged.PassOver(QPoint(50, 10)));
}

void TestWindowMover::leftButtonDragMovesIt()
{
    Frameless frame;
    frame.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame.window));
    Dragged dragged(frame.window, *frame.mover);
    STEP(dragged.Drag(QPoint(50, 10), QPoint(100, 100)));
    // With the button up the window stays where it was dropped, even when
    // the pointer comes back over the strip.
    STEP(dragged.PassOver(QPoint(200, 20)));
    // And a second press drags it again.
    dragged.Drag(QPoint(60, 12), QPoint(-80, -40));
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
