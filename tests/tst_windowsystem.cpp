// Which window system the program asks Qt for, from the session's
// environment, and the command line that carries the choice.
#include "platform/WindowSystem.h"

#include <QtTest>

#include <array>
#include <optional>

namespace {

// The variables the choice reads. A null value in a table stands for an
// unset variable, an empty one for a variable set to nothing.
constexpr std::array kVariables{"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE"};

void Set(const char* name, const QString& value)
{
    if (value.isNull())
        qunsetenv(name);
    else
        qputenv(name, value.toLocal8Bit());
}

QString Chosen()
{
    const std::optional<std::string> chosen = platform::ChosenPlatform();
    return chosen ? QString::fromStdString(*chosen) : QString();
}

QStringList Arguments(platform::PlatformCommandLine& line)
{
    QStringList arguments;
    for (int i = 0; i < line.Count(); ++i)
        arguments << QString::fromLocal8Bit(line.Values()[i]);
    return arguments;
}

}  // namespace

class TestWindowSystem final : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void choice_data();
    void choice();
    void commandLine_data();
    void commandLine();

private:
    std::array<std::optional<QByteArray>, kVariables.size()> saved_;
};

void TestWindowSystem::initTestCase()
{
    for (std::size_t i = 0; i < kVariables.size(); ++i)
        if (qEnvironmentVariableIsSet(kVariables[i]))
            saved_[i] = qgetenv(kVariables[i]);
}

void TestWindowSystem::cleanup()
{
    for (std::size_t i = 0; i < kVariables.size(); ++i) {
        if (saved_[i])
            qputenv(kVariables[i], *saved_[i]);
        else
            qunsetenv(kVariables[i]);
    }
}

void TestWindowSystem::choice_data()
{
    QTest::addColumn<QString>("qtPlatform");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("waylandDisplay");
    QTest::addColumn<QString>("sessionType");
    QTest::addColumn<QString>("chosen");   // null: left to Qt
    const QString unset;
    const QString empty = QStringLiteral("");
    const QString x = QStringLiteral(":0");
    const QString wayland = QStringLiteral("wayland-0");
    const QString waylandSession = QStringLiteral("wayland");
    const QString xSession = QStringLiteral("x11");

    QTest::newRow("X session") << unset << x << unset << xSession << "xcb";
    QTest::newRow("X, no session type") << unset << x << unset << unset << "xcb";
    QTest::newRow("no window system at all") << unset << unset << unset << unset << unset;
    // GNOME's default session: X (XWayland) beside Wayland, Qt would pick
    // Wayland. Wayland stays the fallback for an X server that is not there.
    QTest::newRow("Wayland with X") << unset << x << wayland << waylandSession << "xcb;wayland";
    QTest::newRow("Wayland with X, no session type") << unset << x << wayland << unset << "xcb;wayland";
    QTest::newRow("Wayland session type alone, with X") << unset << x << unset << waylandSession << "xcb";
    QTest::newRow("Wayland without X") << unset << unset << wayland << waylandSession << unset;
    // The user's own choice decides, whichever it is.
    QTest::newRow("user's choice: Wayland") << "wayland" << x << wayland << waylandSession << unset;
    QTest::newRow("user's choice: X") << "xcb" << x << wayland << waylandSession << unset;
    QTest::newRow("user's choice: X, in a Wayland session without X")
        << "xcb" << unset << wayland << waylandSession << unset;
    QTest::newRow("user's choice: offscreen") << "offscreen" << x << unset << unset << unset;
    // An empty variable is no setting, as for Qt.
    QTest::newRow("empty QT_QPA_PLATFORM") << empty << x << wayland << waylandSession << "xcb;wayland";
    QTest::newRow("empty DISPLAY") << unset << empty << wayland << waylandSession << unset;
    QTest::newRow("empty WAYLAND_DISPLAY") << unset << x << empty << waylandSession << "xcb";
    QTest::newRow("everything empty") << empty << empty << empty << empty << unset;
}

void TestWindowSystem::choice()
{
    QFETCH(QString, qtPlatform);
    QFETCH(QString, display);
    QFETCH(QString, waylandDisplay);
    QFETCH(QString, sessionType);
    QFETCH(QString, chosen);
    Set("QT_QPA_PLATFORM", qtPlatform);
    Set("DISPLAY", display);
    Set("WAYLAND_DISPLAY", waylandDisplay);
    Set("XDG_SESSION_TYPE", sessionType);
    QCOMPARE(Chosen(), chosen);
    // The choice only reads the environment.
    QCOMPARE(qEnvironmentVariableIsSet("QT_QPA_PLATFORM"), !qtPlatform.isNull());
    QCOMPARE(qgetenv("QT_QPA_PLATFORM"), qtPlatform.toLocal8Bit());
}

void TestWindowSystem::commandLine_data()
{
    QTest::addColumn<QString>("qtPlatform");
    QTest::addColumn<QStringList>("given");
    QTest::addColumn<QStringList>("expected");
    const QString unset;
    const QString program = QStringLiteral("lexmoor");

    QTest::newRow("chosen, program alone")
        << unset << QStringList{program} << QStringList{program, "-platform", "xcb;wayland"};
    // Qt takes the last -platform it reads: the user's, after the choice.
    QTest::newRow("chosen, the user's -platform after it")
        << unset << QStringList{program, "-platform", "wayland", "-style", "Fusion"}
        << QStringList{program, "-platform", "xcb;wayland", "-platform", "wayland", "-style", "Fusion"};
    QTest::newRow("user's QT_QPA_PLATFORM: untouched")
        << "wayland" << QStringList{program, "-style", "Fusion"} << QStringList{program, "-style", "Fusion"};
    QTest::newRow("no program name: untouched") << unset << QStringList{} << QStringList{};
}

void TestWindowSystem::commandLine()
{
    QFETCH(QString, qtPlatform);
    QFETCH(QStringList, given);
    QFETCH(QStringList, expected);
    Set("QT_QPA_PLATFORM", qtPlatform);
    Set("DISPLAY", QStringLiteral(":0"));
    Set("WAYLAND_DISPLAY", QStringLiteral("wayland-0"));

    std::vector<QByteArray> storage;
    for (const QString& argument : given)
        storage.push_back(argument.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& argument : storage)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    platform::PlatformCommandLine line(static_cast<int>(given.size()), argv.data());
    QCOMPARE(Arguments(line), expected);
    // Ends with a null, as the command line main() is given does.
    QCOMPARE(line.Values()[line.Count()], nullptr);
}

QTEST_APPLESS_MAIN(TestWindowSystem)
#include "tst_windowsystem.moc"
