#include "platform/Dialogs.h"

#include <QtTest>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include <stdexcept>

namespace {

// What a modal box showed, read and dismissed from inside its own loop.
struct SeenBox {
    int count = 0;
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    bool modal = false;
};

// Polls until a modal box is up, records it and presses its OK button.
void DismissNextBox(SeenBox* seen)
{
    QTimer::singleShot(0, [seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            DismissNextBox(seen);
            return;
        }
        ++seen->count;
        seen->title = box->windowTitle();
        seen->text = box->text();
        seen->icon = box->icon();
        seen->modal = box->windowModality() == Qt::ApplicationModal;
        for (QAbstractButton* button : box->buttons())
            seen->buttons << button->text().remove(u'&');
        box->button(QMessageBox::Ok)->click();
    });
}

class Source final : public QObject {
    Q_OBJECT
signals:
    void Fired();
};

}  // namespace

class TestDialogs final : public QObject {
    Q_OBJECT
private slots:
    void fullStop_data();
    void fullStop();
    void errorBoxFromThrowingHandler_data();
    void errorBoxFromThrowingHandler();
    void loopGoesOnAfterFailure();
    void plainMessage();
};

void TestDialogs::fullStop_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty stays empty") << QString() << QString();
    QTest::newRow("letter") << "Stream write error" << "Stream write error.";
    QTest::newRow("already a full stop") << "Done." << "Done.";
    QTest::newRow("digit") << "code 5" << "code 5.";
    QTest::newRow("slash, just above") << "a/" << "a/.";
    QTest::newRow("hyphen, just below") << "a-" << "a-";
    QTest::newRow("closing parenthesis") << "(x)" << "(x)";
    QTest::newRow("quote") << "\"x\"" << "\"x\"";
    QTest::newRow("trailing blank") << "x " << "x ";
    QTest::newRow("accented letter") << QStringLiteral("caf\u00E9") << QStringLiteral("caf\u00E9.");
}

void TestDialogs::fullStop()
{
    QFETCH(QString, message);
    QFETCH(QString, expected);
    QCOMPARE(platform::WithFullStop(message), expected);
}

void TestDialogs::errorBoxFromThrowingHandler_data()
{
    QTest::addColumn<bool>("standard");
    QTest::addColumn<QString>("expected");
    QTest::newRow("std::exception, UTF-8") << true << QStringLiteral("Cannot create file \"/x/caf\u00E9\". Is a directory.");
    QTest::newRow("anything else") << false << QStringLiteral("Unknown failure.");
}

void TestDialogs::errorBoxFromThrowingHandler()
{
    QFETCH(bool, standard);
    QFETCH(QString, expected);
    Source source;
    platform::Bind(&source, &Source::Fired, &source, [standard] {
        if (standard)
            throw std::runtime_error("Cannot create file \"/x/caf\xC3\xA9\". Is a directory");
        throw 42;
    });
    SeenBox seen;
    DismissNextBox(&seen);
    emit source.Fired();  // returns once the box is dismissed
    QCOMPARE(seen.count, 1);
    QCOMPARE(seen.title, QStringLiteral("Lexmoor"));
    QCOMPARE(seen.text, expected);
    QCOMPARE(seen.icon, QMessageBox::Critical);
    QCOMPARE(seen.buttons, QStringList{QStringLiteral("OK")});
    QVERIFY(seen.modal);
}

void TestDialogs::loopGoesOnAfterFailure()
{
    Source source;
    int calls = 0;
    platform::Bind(&source, &Source::Fired, &source, [&calls] {
        if (++calls == 1)
            throw std::runtime_error("first");
    });
    SeenBox seen;
    DismissNextBox(&seen);
    emit source.Fired();
    QCOMPARE(seen.text, QStringLiteral("first."));

    // The next event is handled as usual and shows nothing.
    bool timerRan = false;
    QTimer::singleShot(0, [&timerRan] { timerRan = true; });
    emit source.Fired();
    QTRY_VERIFY(timerRan);
    QCOMPARE(calls, 2);
    QCOMPARE(seen.count, 1);
}

void TestDialogs::plainMessage()
{
    SeenBox seen;
    DismissNextBox(&seen);
    platform::ShowMessage(QStringLiteral("0"));
    QCOMPARE(seen.count, 1);
    QCOMPARE(seen.title, QStringLiteral("Lexmoor"));
    QCOMPARE(seen.text, QStringLiteral("0"));  // no full stop added
    QCOMPARE(seen.icon, QMessageBox::NoIcon);
    QCOMPARE(seen.buttons, QStringList{QStringLiteral("OK")});
    QVERIFY(seen.modal);
}

QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
