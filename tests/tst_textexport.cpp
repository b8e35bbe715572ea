#include "platform/TextExport.h"

#include <QtTest>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

namespace {

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "<unreadable>";
    return file.readAll();
}

void WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

std::vector<std::string> Items(const QByteArrayList& list)
{
    std::vector<std::string> items;
    for (const QByteArray& item : list)
        items.push_back(item.toStdString());
    return items;
}

QString FailureOf(const std::vector<std::string>& items, const QString& path)
{
    try {
        platform::SaveToFile(items, path.toStdString());
    } catch (const std::runtime_error& failure) {
        return QString::fromUtf8(failure.what());
    }
    return QStringLiteral("<no failure>");
}

}  // namespace

class TestTextExport final : public QObject {
    Q_OBJECT
private slots:
    void writesItems_data();
    void writesItems();
    void directoryCannotBeCreated();
    void missingFolderCannotBeCreated();
    void lockedFileKeepsContent();
    void relativePathReportedInFull();
    void shortWriteReported();
    void trimsDescription_data();
    void trimsDescription();
};

void TestTextExport::writesItems_data()
{
    QTest::addColumn<QByteArray>("earlier");  // file content before, or null for no file
    QTest::addColumn<QByteArrayList>("items");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("empty list, no file") << QByteArray() << QByteArrayList{} << QByteArray("");
    QTest::newRow("empty list replaces a file") << QByteArray("old\r\n") << QByteArrayList{} << QByteArray("");
    QTest::newRow("two one-character items") << QByteArray() << QByteArrayList{"a", "b"}
                                             << QByteArray("a\r\nb\r\n");
    QTest::newRow("duplicates once per item") << QByteArray() << QByteArrayList{"bass", "bass", "cod"}
                                              << QByteArray("bass\r\nbass\r\ncod\r\n");
    QTest::newRow("no-break space as byte 160") << QByteArray() << QByteArrayList{"a\xA0" "b"}
                                                << QByteArray("a\xA0" "b\r\n");
    QTest::newRow("longer earlier file cut") << QByteArray(1000, 'x') << QByteArrayList{"short"}
                                             << QByteArray("short\r\n");
    QTest::newRow("empty item is a bare line end") << QByteArray() << QByteArrayList{"", "z"}
                                                   << QByteArray("\r\nz\r\n");
}

void TestTextExport::writesItems()
{
    QFETCH(QByteArray, earlier);
    QFETCH(QByteArrayList, items);
    QFETCH(QByteArray, expected);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.txt"));
    if (!earlier.isNull())
        WriteAll(path, earlier);
    platform::SaveToFile(Items(items), path.toStdString());
    QCOMPARE(ReadAll(path), expected);
}

void TestTextExport::directoryCannotBeCreated()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("taken"));
    QVERIFY(QDir().mkdir(path));
    QCOMPARE(FailureOf(Items({"a"}), path),
             QStringLiteral("Cannot create file \"%1\". Is a directory").arg(path));
}

void TestTextExport::missingFolderCannotBeCreated()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("no/such.txt"));
    QCOMPARE(FailureOf(Items({"a"}), path),
             QStringLiteral("Cannot create file \"%1\". No such file or directory").arg(path));
}

void TestTextExport::lockedFileKeepsContent()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("held.txt"));
    WriteAll(path, "kept\r\n");
    const int holder = ::open(path.toLocal8Bit().constData(), O_RDONLY);
    QVERIFY(holder >= 0);
    QCOMPARE(::flock(holder, LOCK_EX | LOCK_NB), 0);
    const QString failure = FailureOf(Items({"new"}), path);
    ::close(holder);
    QVERIFY2(failure.startsWith(QStringLiteral("Cannot create file \"%1\". ").arg(path)), qPrintable(failure));
    QVERIFY(!failure.endsWith(u'.'));
    QCOMPARE(ReadAll(path), QByteArray("kept\r\n"));
    // Once the holder lets go the file can be written again.
    platform::SaveToFile(Items({"new"}), path.toStdString());
    QCOMPARE(ReadAll(path), QByteArray("new\r\n"));
}

void TestTextExport::relativePathReportedInFull()
{
    QTemporaryDir dir;
    QVERIFY(QDir().mkdir(dir.filePath(QStringLiteral("sub"))));
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));
    const QString failure = FailureOf(Items({"a"}), QStringLiteral("sub"));
    QVERIFY(QDir::setCurrent(previous));
    QCOMPARE(failure, QStringLiteral("Cannot create file \"%1/sub\". Is a directory").arg(dir.path()));
}

// The limit and the ignored signal stay in a child of their own.
void TestTextExport::shortWriteReported()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("full.txt"));
    const std::string file = path.toStdString();
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        platform::IgnoreFileSizeSignal();
        const rlimit limit{5, 5};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            ::_exit(3);
        try {
            platform::SaveToFile({"abc", "defgh"}, file);
        } catch (const std::runtime_error& failure) {
            ::_exit(std::string(failure.what()) == "Stream write error" ? 0 : 1);
        }
        ::_exit(2);
    }
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY2(WIFEXITED(status), "the child died of a signal");
    QCOMPARE(WEXITSTATUS(status), 0);
    QCOMPARE(ReadAll(path), QByteArray("abc\r\nd").left(5));
}

void TestTextExport::trimsDescription_data()
{
    QTest::addColumn<QByteArray>("description");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("plain") << QByteArray("Is a directory") << QByteArray("Is a directory");
    QTest::newRow("period and line end") << QByteArray("Access is denied.\r\n") << QByteArray("Access is denied");
    QTest::newRow("blanks and periods mixed") << QByteArray("Full . . \t") << QByteArray("Full");
    QTest::newRow("inner period kept") << QByteArray("v1.2 failed") << QByteArray("v1.2 failed");
    QTest::newRow("nothing left") << QByteArray(" ..\n") << QByteArray("");
}

void TestTextExport::trimsDescription()
{
    QFETCH(QByteArray, description);
    QFETCH(QByteArray, expected);
    QCOMPARE(platform::TrimSystemDescription(description.toStdString()), expected.toStdString());
}

QTEST_APPLESS_MAIN(TestTextExport)
#include "tst_textexport.moc"
