// The window drag under a real X server, driven by real pointer events from
// xdotool. Skipped elsewhere; run it with
//   xvfb-run -a env QT_QPA_PLATFORM=xcb tests/tst_windowmover
#include "boxes/Lexmoor_About.h"
#include "window/Lexmoor_Main.h"
#include "platform/Shell.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QProcess>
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

    QPoint lastGlobal;
    bool held = false;

protected:
    void mouseMoveEvent(QMouseEvent* event) override
    {
        lastGlobal = event->globalPosition().toPoint();
        mover_.RequestMove();
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        lastGlobal = event->globalPosition().toPoint();
        held = true;
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        lastGlobal = event->globalPosition().toPoint();
        held = false;
    }

private:
    platform::WindowMover& mover_;
};

struct Frameless {
    Frameless()
    {
        window.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        window.setGeometry(100, 100, 300, 200);
    }
    QWidget window;
    platform::WindowMover* mover = new platform::WindowMover(&window);
    Strip* strip = new Strip(&window, *mover);
};

bool Xdo(const QStringList& arguments)
{
    return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
}

QString Number(int value)
{
    return QString::number(value);
}

}  // namespace

class TestWindowMover final : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void passingOverLeavesTheWindow();
    void leftButtonDragMovesIt();
    void aboutBoxFollowsItsTitleStrip_data();
    void aboutBoxFollowsItsTitleStrip();

private:
    // Moves the real pointer and waits until the strip has seen it there.
    void PointerTo(Strip& strip, QPoint global);
};

void TestWindowMover::initTestCase()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs a real X server (QT_QPA_PLATFORM=xcb)");
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        QSKIP("needs xdotool to make real pointer events");
}

void TestWindowMover::PointerTo(Strip& strip, QPoint global)
{
    QVERIFY(Xdo({QStringLiteral("mousemove"), Number(global.x()), Number(global.y())}));
    QTRY_COMPARE(strip.lastGlobal, global);
}

void TestWindowMover::passingOverLeavesTheWindow()
{
    Frameless frame;
    frame.strip->setGeometry(0, 0, 300, 30);
    frame.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame.window));
    const QPoint start = frame.window.pos();
    QSignalSpy requests(frame.mover, &platform::WindowMover::MoveRequested);

    for (int step = 0; step < 4; ++step)
        PointerTo(*frame.strip, start + QPoint(50 + 20 * step, 10 + 3 * step));
    QVERIFY(requests.count() >= 4);
    QTest::qWait(50);   // give a wrongly started move the chance to show
    QCOMPARE(frame.window.pos(), start);
}

void TestWindowMover::leftButtonDragMovesIt()
{
    Frameless frame;
    frame.strip->setGeometry(0, 0, 300, 30);
    frame.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame.window));
    const QPoint start = frame.window.pos();

    const QPoint grip = start + QPoint(50, 10);
    PointerTo(*frame.strip, grip);
    QVERIFY(Xdo({QStringLiteral("mousedown"), QStringLiteral("1")}));
    QTRY_VERIFY(frame.strip->held);
    // The move starts with the first movement after the press and then keeps
    // that spot of the window under the pointer.
    PointerTo(*frame.strip, grip + QPoint(1, 0));
    PointerTo(*frame.strip, grip + QPoint(51, 50));
    PointerTo(*frame.strip, grip + QPoint(101, 100));
    QVERIFY(Xdo({QStringLiteral("mouseup"), QStringLiteral("1")}));
    QTRY_VERIFY(!frame.strip->held);
    const QPoint expected = start + QPoint(100, 100);
    QTRY_VERIFY2((frame.window.pos() - expected).manhattanLength() <= 2,
                 qPrintable(QStringLiteral("window at %1,%2").arg(frame.window.x()).arg(frame.window.y())));

    // With the button up the window stays where it was dropped.
    const QPoint dropped = frame.window.pos();
    PointerTo(*frame.strip, frame.window.pos() + QPoint(200, 20));
    QTest::qWait(50);
    QCOMPARE(frame.window.pos(), dropped);
}

void TestWindowMover::aboutBoxFollowsItsTitleStrip_data()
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

void TestWindowMover::aboutBoxFollowsItsTitleStrip()
{
    QFETCH(bool, mainWindow);
    QFETCH(QPoint, grip);
    std::unique_ptr<QWidget> window;
    platform::WindowMover* mover = nullptr;
    if (mainWindow) {
        auto* frame = new TLexmoorFrm;
        mover = &frame->Mover();
        window.reset(frame);
    } else {
        auto* about = new TLexmoorAbout;
        mover = &about->Mover();
        window.reset(about);
    }
    QWidget& box = *window;
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    const QPoint start = box.pos();
    QSignalSpy requests(mover, &platform::WindowMover::MoveRequested);
    // Each movement over a drag piece is one request; waiting for it keeps
    // the pointer and the box in step.
    const auto pointerTo = [&](QPoint global) {
        const auto before = requests.count();
        if (!Xdo({QStringLiteral("mousemove"), Number(global.x()), Number(global.y())}))
            return false;
        return QTest::qWaitFor([&] { return requests.count() > before; });
    };
    QVERIFY(pointerTo(start + grip));
    QVERIFY(pointerTo(start + grip + QPoint(1, 0)));
    QCOMPARE(box.pos(), start);
    QVERIFY(Xdo({QStringLiteral("mousedown"), QStringLiteral("1")}));
    QTRY_VERIFY(QGuiApplication::mouseButtons() & Qt::LeftButton);
    QVERIFY(pointerTo(start + grip + QPoint(2, 0)));
    QVERIFY(pointerTo(start + grip + QPoint(42, 30)));
    QVERIFY(Xdo({QStringLiteral("mouseup"), QStringLiteral("1")}));
    QTRY_VERIFY(!(QGuiApplication::mouseButtons() & Qt::LeftButton));
    const QPoint expected = start + QPoint(40, 30);
    QTRY_VERIFY2((box.pos() - expected).manhattanLength() <= 2,
                 qPrintable(QStringLiteral("box at %1,%2").arg(box.x()).arg(box.y())));
}

QTEST_MAIN(TestWindowMover)
#include "tst_windowmover.moc"
