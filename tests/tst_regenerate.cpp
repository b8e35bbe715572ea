// The committed word store is what wngen makes of WordNet 3.0: running the
// tool again gives the same bytes.
#include <QtTest>

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// The database directory. initTestCase skips every test when its index.noun is missing, rather
// than failing.
constexpr const char* kWordNet = "/usr/share/wordnet";

// Uses the LEXMOOR_WNGEN build definition when it is set, and otherwise the tool's path under
// LEXMOOR_BINARY_DIR.
QString ToolPath()
{
#ifdef LEXMOOR_WNGEN
    return QStringLiteral(LEXMOOR_WNGEN);
#else
    return QStringLiteral(LEXMOOR_BINARY_DIR "/tools/wngen/wngen");
#endif
}

// Returns an empty array both for a file that cannot be opened and for an empty file.
QByteArray Contents(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Where two files first differ, for a readable failure.
QString FirstDifference(const QByteArray& a, const QByteArray& b)
{
    // i stops at the first unequal byte, or at the shorter size when one file is a prefix of the
    // other. The line is one plus the newlines before i. For "ab\ncd" against "ab\nce", i is 4 and
    // the line is 2.
    qsizetype i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i])
        ++i;
    const qsizetype line = a.left(i).count('\n') + 1;
    return QStringLiteral("sizes %1 and %2, first difference at byte %3 (line %4)")
        .arg(a.size())
        .arg(b.size())
        .arg(i)
        .arg(line);
}

}  // namespace

class TestRegenerate final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void sameBytes_data();
    void sameBytes();
    void rejectsMissingDatabase();

private:
    // One output directory serves every slot. initTestCase runs the tool into it once, and each
    // row of sameBytes reads from it.
    QTemporaryDir output_;
};

void TestRegenerate::initTestCase()
{
    if (!QFileInfo::exists(QString::fromLatin1(kWordNet) + "/index.noun"))
        QSKIP("WordNet 3.0 is not installed (wordnet-base)");
    if (!QFileInfo(ToolPath()).isExecutable())
        QSKIP("wngen was not built (configure with -DLEXMOOR_TOOLS=ON)");
    QVERIFY(output_.isValid());

    QProcess tool;
    tool.start(ToolPath(), {output_.path(), QString::fromLatin1(kWordNet)});
    // Waits up to 120 seconds. A timeout or a nonzero exit fails initTestCase, reporting the
    // tool's stderr, and then no row of sameBytes runs.
    QVERIFY(tool.waitForFinished(120000));
    QVERIFY2(tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0,
             tool.readAllStandardError().constData());
}

void TestRegenerate::sameBytes_data()
{
    QTest::addColumn<QString>("name");
    // Each row names one generated file. Its committed copy lives under store/ in the source tree.
    for (const char* name : {"WendixTables.h", "Lexmoor_Data1.cpp", "Lexmoor_ABDI.cpp", "Lexmoor_EFGH.cpp",
                             "Lexmoor_MORT.cpp", "Lexmoor_PCS.cpp"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestRegenerate::sameBytes()
{
    QFETCH(QString, name);
    const QByteArray committed = Contents(QStringLiteral(LEXMOOR_SOURCE_DIR "/store/") + name);
    const QByteArray generated = Contents(output_.filePath(name));
    // Without these checks, two unreadable files would compare equal as empty arrays and the row
    // would pass.
    QVERIFY2(!committed.isEmpty(), qPrintable(name));
    QVERIFY2(!generated.isEmpty(), qPrintable(name));
    QVERIFY2(committed == generated, qPrintable(FirstDifference(committed, generated)));
}

// A wrong path must fail loudly, not leave a store of empty tables behind.
void TestRegenerate::rejectsMissingDatabase()
{
    QTemporaryDir empty;
    QTemporaryDir output;
    QVERIFY(empty.isValid() && output.isValid());
    QProcess tool;
    // The output directory comes first and the database second, as in initTestCase, but the
    // database directory here is empty.
    tool.start(ToolPath(), {output.path(), empty.path()});
    QVERIFY(tool.waitForFinished(120000));
    QVERIFY(tool.exitCode() != 0);
    // The header must not exist, so the tool has to fail before it writes any output.
    QVERIFY(!QFileInfo::exists(output.filePath("WendixTables.h")));
}

QTEST_APPLESS_MAIN(TestRegenerate)
#include "tst_regenerate.moc"
