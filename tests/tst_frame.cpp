// The main window's painted frame: which pieces drag it, the close picture,
// and the modal about and donation boxes.
#include "WindowFixture.h"
#include "boxes/Donate_Main.h"
#include "boxes/Lexmoor_About.h"
#include "platform/Shell.h"

#include <QApplication>
#include <QPointer>

class TstFrame final : public WindowTest {
    Q_OBJECT

private:

    QWidget* ClosePicture() const { return MainControls::Get<QWidget>(*window, "ImgClose"); }

private slots:
    void init()
    {
        QVERIFY(OpenWindow(Shown::Exposed));
    }
    void cleanup()
    {
        CloseWindow();
    }

    void dragPieces_data()
    {
        // Points in the window; `under` is the control lying on top there.
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<QString>("under");
        QTest::addColumn<bool>("moves");
        QTest::newRow("title strip") << QPoint(100, 5) << "ft" << true;
        QTest::newRow("caption") << QPoint(310, 15) << "title" << true;
        QTest::newRow("top-left corner") << QPoint(2, 20) << "tl" << true;
        QTest::newRow("top-right corner") << QPoint(731, 20) << "tr" << true;
        QTest::newRow("left border") << QPoint(1, 200) << "ls" << true;
        QTest::newRow("right border") << QPoint(733, 300) << "Image1" << true;
        QTest::newRow("close picture") << QPoint(719, 15) << "ImgClose" << false;
        QTest::newRow("title strip's rows under the background") << QPoint(100, 28) << "Back" << false;
        QTest::newRow("bottom border") << QPoint(300, 567) << "bottom" << false;
        QTest::newRow("background") << QPoint(400, 90) << "Back" << false;
        QTest::newRow("a label") << QPoint(30, 45) << "Label1" << false;
        QTest::newRow("search box") << QPoint(60, 65) << "Find" << false;
    }
    void dragPieces()
    {
        QFETCH(QPoint, point);
        QFETCH(QString, under);
        QFETCH(bool, moves);
        QWidget* top = window->childAt(point);
        QVERIFY(top);
        // A control's own parts (the edit box's inside) count as the control.
        while (top->parentWidget() != window)
            top = top->parentWidget();
        QCOMPARE(top->objectName(), under);

        const QPoint before = window->pos();
        QTest::mouseMove(window->windowHandle(), QPoint(400, 300));
        QSignalSpy requests(&window->Mover(), &platform::WindowMover::MoveRequested);
        QTest::mouseMove(window->windowHandle(), point);
        QTest::mouseMove(window->windowHandle(), point + QPoint(0, point.y() > 500 ? -1 : 1));
        QCOMPARE(requests.count(), moves ? 2 : 0);   // one request for every movement
        QCOMPARE(window->pos(), before);              // no button held, nothing moved
    }

    void closePictureClickCloses()
    {
        QTest::mouseClick(ClosePicture(), Qt::LeftButton);
        QVERIFY(!window->isVisible());
        // Closing the last window ends the event loop and the program (the
        // end-to-end run sees the process end).
        QVERIFY(window->testAttribute(Qt::WA_QuitOnClose));
    }

    void closePictureLeavesWindowOpen_data()
    {
        QTest::addColumn<bool>("rightButton");
        QTest::newRow("press released outside") << false;
        QTest::newRow("right-click") << true;
    }
    void closePictureLeavesWindowOpen()
    {
        QFETCH(bool, rightButton);
        QWidget* picture = ClosePicture();
        if (rightButton) {
            QTest::mouseClick(picture, Qt::RightButton);
        } else {
            QTest::mousePress(picture, Qt::LeftButton, {}, QPoint(5, 5));
            QTest::mouseMove(picture, QPoint(-40, 40));
            QTest::mouseRelease(picture, Qt::LeftButton, {}, QPoint(-40, 40));
        }
        QVERIFY(window->isVisible());
    }

    void boxes_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("boxClass");
        QTest::newRow("About") << "Button1" << "TLexmoorAbout";
        QTest::newRow("Donate") << "Button2" << "TfrmDonate";
    }
    void boxes()
    {
        QFETCH(QString, button);
        QFETCH(QString, boxClass);
        auto* press = MainControls::Get<QPushButton>(*window, button.toLatin1().constData());
        controls->Find->SetText("zeal");

        QList<QPointer<QWidget>> opened;
        bool searchedMeanwhile = true;
        const auto inspectAndClose = [&] {
            QWidget* box = QApplication::activeModalWidget();
            QVERIFY(box);
            QCOMPARE(box->metaObject()->className(), boxClass.toLatin1());
            opened << box;
            // The main window takes no input while the box is up: a click
            // through the window system, as the user's would come, is refused.
            QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, controls->Cari->geometry().center());
            searchedMeanwhile = controls->KIL->Count() > 0;
            MainControls::Get<QPushButton>(*box, "Button1")->click();   // its Close button
        };
        for (int round = 0; round < 2; ++round) {
            QTimer::singleShot(0, this, inspectAndClose);
            QTest::mouseClick(press, Qt::LeftButton);
            QVERIFY(!searchedMeanwhile);
            QVERIFY(!QApplication::activeModalWidget());
        }
        QCOMPARE(opened.size(), 2);
        // Each press made a fresh box, destroyed once it closed.
        QVERIFY(opened[0].isNull() && opened[1].isNull());
        // Input reaches the window again.
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, controls->Cari->geometry().center());
        QVERIFY(controls->KIL->Count() > 0);
    }
};

QTEST_MAIN(TstFrame)
#include "tst_frame.moc"
