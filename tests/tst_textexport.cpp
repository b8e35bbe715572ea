/*
 * Checks the plain-text export: platform::SaveToFile writes a list of byte strings with CR LF
 * after each item, and a create failure throws a std::runtime_error naming the path in full and
 * the system's description. On failure an earlier file must come through byte for byte, and in
 * every case links stay links and an earlier file keeps its permission bits. Helpers read and
 * write through QFile for ordinary paths and through raw POSIX calls when a path's bytes are not
 * UTF-8. Setups that would change the whole process, such as a private tmpfs mount, a file-size
 * limit or another effective user, run in a forked child through InChild. InChild returns an empty
 * string for success, "skip: <why>" or the first fault.
 */
#include "platform/TextExport.h"
#include "window/Lexmoor_Main.h"

#include <QtTest>

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <optional>
#include <set>
#include <stdexcept>

namespace {

// An unopenable file reads as "<unreadable>" rather than empty, so a missing file cannot pass for
// the empty export the "empty list" rows expect.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "<unreadable>";
    return file.readAll();
}

// QVERIFY and QCOMPARE here return only from this helper; the test is marked failed, but its
// caller goes on.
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

// Returns the runtime_error's text, or "<no failure>" when SaveToFile returns; any other exception
// type passes through to the test.
QString FailureOf(const std::vector<std::string>& items, const QString& path)
{
    try {
        platform::SaveToFile(items, path.toStdString());
    } catch (const std::runtime_error& failure) {
        return QString::fromUtf8(failure.what());
    }
    return QStringLiteral("<no failure>");
}

// Byte paths, for names that are not UTF-8.
std::optional<std::string> ReadBytes(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    std::string bytes;
    char buffer[65536];
    ssize_t got = 0;
    while ((got = ::read(fd, buffer, sizeof buffer)) > 0)
        bytes.append(buffer, static_cast<std::size_t>(got));
    ::close(fd);
    return bytes;
}

// One write call: true only when it took every byte and close succeeded. A new file gets 0666 less
// the umask.
bool WriteBytes(const std::string& path, const std::string& bytes)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    return ::close(fd) == 0 && written;
}

// A folder that cannot be opened gives an empty set, just like an empty folder.
std::set<std::string> FolderEntries(const std::string& folder)
{
    std::set<std::string> names;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..")
                names.insert(name);
        }
        ::closedir(dir);
    }
    return names;
}

// Home of the effective user from the password database; empty when there is no entry or no home.
std::string PasswdHome()
{
    const passwd* entry = ::getpwuid(::geteuid());
    return entry && entry->pw_dir ? entry->pw_dir : "";
}

// Runs body in a child process, so that a mount, a limit or an ignored
// signal stays there. Its result is the first thing that went wrong, empty
// for nothing, or "skip: <why>".
QString InChild(const std::function<std::string()>& body)
{
    int channel[2];
    if (::pipe(channel) != 0)
        return QStringLiteral("no pipe");
    const pid_t child = ::fork();
    if (child < 0)
        return QStringLiteral("no fork");
    // In the child, the result travels through the pipe; _exit skips the exit handlers and
    // destructors copied from the test process.
    if (child == 0) {
        ::close(channel[0]);
        std::string result;
        try {
            result = body();
        } catch (const std::exception& failure) {
            result = std::string("unexpected failure: ") + failure.what();
        }
        const bool sent = ::write(channel[1], result.data(), result.size()) == static_cast<ssize_t>(result.size());
        ::_exit(sent ? 0 : 1);
    }
    ::close(channel[1]);
    // The parent has closed its write end, so the read loop sees end of file once the child exits;
    // with that end open the loop would never finish.
    QByteArray result;
    char buffer[4096];
    ssize_t got = 0;
    while ((got = ::read(channel[0], buffer, sizeof buffer)) > 0)
        result.append(buffer, got);
    ::close(channel[0]);
    int status = 0;
    // A crash, a signal such as SIGXFSZ or a short report all give a message with the raw wait
    // status instead of the child's text.
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return QStringLiteral("the child died or could not report (status %1)").arg(status);
    return QString::fromUtf8(result);
}

// What the test of a failing write sets up to make the write fall short.
enum class Shortage { FullFilesystem, FileSizeLimit };

}  // namespace

// Lets Shortage serve as a data column in failedWriteKeepsEarlierFile_data.
Q_DECLARE_METATYPE(Shortage)

class TestTextExport final : public QObject {
    Q_OBJECT
private slots:
    void writesItems_data();
    void writesItems();
    void directoryCannotBeCreated();
    void missingFolderCannotBeCreated();
    void lockedFileKeepsContent();
    void relativePathReportedInFull();
    void failedWriteKeepsEarlierFile_data();
    void failedWriteKeepsEarlierFile();
    void linkFollowedAndKept_data();
    void linkFollowedAndKept();
    void linkChain_data();
    void linkChain();
    void permissionBits_data();
    void permissionBits();
    void pathNotUtf8_data();
    void pathNotUtf8();
    void homeFolder_data();
    void homeFolder();
    void noHomeFolderIsAnError();
    void trimsDescription_data();
    void trimsDescription();
};

// earlier is null for no file and non-null, even when empty, for a file with that content. The
// rows expect CR LF after each item, duplicates and empty items kept, byte 0xA0 passed through, a
// longer earlier file cut, and a file even for an empty list.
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

// The path names an existing folder; the message ends in the system's description with no final
// period.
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
    // LOCK_NB so the test never waits; 0 means holder has the exclusive lock while SaveToFile
    // runs.
    QCOMPARE(::flock(holder, LOCK_EX | LOCK_NB), 0);
    const QString failure = FailureOf(Items({"new"}), path);
    ::close(holder);
    // While the lock is held, the export must fail with the usual prefix, leave the content as it
    // was and add no file beside it.
    QVERIFY2(failure.startsWith(QStringLiteral("Cannot create file \"%1\". ").arg(path)), qPrintable(failure));
    QVERIFY(!failure.endsWith(u'.'));
    QCOMPARE(ReadAll(path), QByteArray("kept\r\n"));
    QCOMPARE(FolderEntries(dir.path().toStdString()), std::set<std::string>{"held.txt"});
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
    // The working directory is restored before the comparison, since a failed QCOMPARE returns at
    // once and would leave the process elsewhere.
    QVERIFY(QDir::setCurrent(previous));
    QCOMPARE(failure, QStringLiteral("Cannot create file \"%1/sub\". Is a directory").arg(dir.path()));
}

void TestTextExport::failedWriteKeepsEarlierFile_data()
{
    QTest::addColumn<Shortage>("shortage");
    QTest::addColumn<bool>("earlierFile");
    QTest::newRow("full filesystem, earlier export") << Shortage::FullFilesystem << true;
    QTest::newRow("full filesystem, no earlier file") << Shortage::FullFilesystem << false;
    QTest::newRow("file-size limit, earlier export") << Shortage::FileSizeLimit << true;
    QTest::newRow("file-size limit, no earlier file") << Shortage::FileSizeLimit << false;
}

// A list far larger than the room left: the write fails part way, and the
// earlier file must come through byte for byte, with no stray file beside it.
void TestTextExport::failedWriteKeepsEarlierFile()
{
    QFETCH(Shortage, shortage);
    QFETCH(bool, earlierFile);
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    const std::string file = folder + "/indonesian.txt";
    // Runs in a child, so the mount, the size limit and the changed signal handling end with it.
    const QString outcome = InChild([&]() -> std::string {
        if (shortage == Shortage::FullFilesystem) {
            // A new mount namespace, made private so nothing propagates out, then a 64 KiB tmpfs
            // over the scratch folder that only the child sees. Without the privilege to mount,
            // the row is skipped.
            if (::unshare(CLONE_NEWNS) != 0
                || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
                || ::mount("tmpfs", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64k") != 0)
                return std::string("skip: cannot mount a small tmpfs here: ") + std::strerror(errno);
        }
        std::string earlier;
        // 1000 lines of 11 to 13 bytes give 10 × 11 + 90 × 12 + 900 × 13 = 12890 bytes. That fits
        // the tmpfs and the 32768-byte limit.
        for (int i = 0; i < 1000; ++i)
            earlier += "earlier " + std::to_string(i) + "\r\n";
        if (earlierFile && !WriteBytes(file, earlier))
            return "cannot write the earlier file";
        // 2000 items of 90 bytes plus CR LF make 184000 bytes, far past either limit.
        std::vector<std::string> items(2000, std::string(90, 'w'));
        if (shortage == Shortage::FileSizeLimit) {
            // Writing past RLIMIT_FSIZE raises SIGXFSZ, whose default action ends the process;
            // InChild would then report a dead child, not the write error compared below.
            platform::IgnoreFileSizeSignal();
            const rlimit limit{32768, 32768};
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
                return "cannot set the file-size limit";
        }
        try {
            platform::SaveToFile(items, file);
            return "no failure reported";
        } catch (const std::runtime_error& failure) {
            if (std::string(failure.what()) != "Stream write error")
                return std::string("message: ") + failure.what();
        }
        const std::set<std::string> expected =
            earlierFile ? std::set<std::string>{"indonesian.txt"} : std::set<std::string>{};
        // Exactly the earlier file or nothing: no partial or scratch file may remain.
        if (FolderEntries(folder) != expected)
            return "the folder holds other files than before";
        if (earlierFile && ReadBytes(file) != earlier)
            return "the earlier file changed";
        // Once there is room again the export goes through.
        if (shortage == Shortage::FileSizeLimit) {
            const rlimit none{RLIM_INFINITY, RLIM_INFINITY};
            ::setrlimit(RLIMIT_FSIZE, &none);
        }
        // 100 items of 92 bytes make 9200 bytes, which fit in the tmpfs beside the 12890-byte
        // earlier file.
        items.resize(100);
        platform::SaveToFile(items, file);
        if (ReadBytes(file)->size() != 100 * 92)
            return "the later export was not written";
        return "";
    });
    if (outcome.startsWith(QStringLiteral("skip: ")))
        QSKIP(qPrintable(outcome));
    QVERIFY2(outcome.isEmpty(), qPrintable(outcome));
}

void TestTextExport::linkFollowedAndKept_data()
{
    QTest::addColumn<QString>("linkText");  // "@" stands for the scratch folder
    QTest::addColumn<QString>("target");    // relative to the scratch folder
    QTest::addColumn<bool>("targetExists");
    QTest::newRow("absolute link") << "@/store/real.txt" << "store/real.txt" << true;
    QTest::newRow("relative link into another folder") << "../store/real.txt" << "store/real.txt" << true;
    // The target does not exist and must be created where the link points, with the link kept.
    QTest::newRow("dangling link gets its target") << "../store/new.txt" << "store/new.txt" << false;
}

void TestTextExport::linkFollowedAndKept()
{
    QFETCH(QString, linkText);
    QFETCH(QString, target);
    QFETCH(bool, targetExists);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("home")));
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("store")));
    const QString link = dir.filePath(QStringLiteral("home/out.txt"));
    const QString real = dir.filePath(target);
    if (targetExists)
        WriteAll(real, QByteArray(500, 'o'));
    linkText.replace(u'@', dir.path());
    QCOMPARE(::symlink(linkText.toLocal8Bit().constData(), link.toLocal8Bit().constData()), 0);
    platform::SaveToFile(Items({"new"}), link.toStdString());
    QVERIFY(QFileInfo(link).isSymLink());
    // symLinkTarget gives an absolute path even for the relative rows, so it is compared with
    // real's absolute path.
    QCOMPARE(QFile::symLinkTarget(link), QFileInfo(real).absoluteFilePath());
    QCOMPARE(ReadAll(real), QByteArray("new\r\n"));
    QCOMPARE(FolderEntries(dir.filePath(QStringLiteral("store")).toStdString()),
             std::set<std::string>{QFileInfo(real).fileName().toStdString()});
}

void TestTextExport::linkChain_data()
{
    // out.txt -> link1 -> ... -> link<n-1> -> real.txt: n links in all.
    QTest::addColumn<int>("links");
    QTest::addColumn<bool>("circular");   // the last link points back at out.txt
    QTest::addColumn<QString>("failure");
    // The error box adds the full stop.
    const QString tooMany = QStringLiteral("Cannot create file \"%1\". Too many levels of symbolic links");
    // With links = 2 and circular, out.txt points at link1 and link1 back at out.txt.
    QTest::newRow("one link") << 1 << false << QString();
    QTest::newRow("as many links as the system follows") << 40 << false << QString();
    QTest::newRow("one link more than the system follows") << 41 << false << tooMany;
    QTest::newRow("far too many links") << 60 << false << tooMany;
    QTest::newRow("circle of two") << 2 << true << tooMany;
}

void TestTextExport::linkChain()
{
    QFETCH(int, links);
    QFETCH(bool, circular);
    QFETCH(QString, failure);
    QTemporaryDir dir;
    const auto name = [&](int i) { return i == 0 ? QStringLiteral("out.txt") : QStringLiteral("link%1").arg(i); };
    for (int i = 0; i < links; ++i) {
        // Each link names the next one relatively; the last names real.txt, or out.txt when
        // circular. With one link, out.txt points straight at real.txt.
        const QString next = i + 1 < links ? name(i + 1) : circular ? name(0) : QStringLiteral("real.txt");
        QCOMPARE(::symlink(next.toLocal8Bit().constData(), dir.filePath(name(i)).toLocal8Bit().constData()), 0);
    }
    const QString real = dir.filePath(QStringLiteral("real.txt"));
    if (!circular)
        WriteAll(real, QByteArray("earlier\r\n"));
    const std::set<std::string> before = FolderEntries(dir.path().toStdString());
    const QString path = dir.filePath(name(0));

    const QString result = FailureOf(Items({"new"}), path);
    if (failure.isEmpty()) {
        QCOMPARE(result, QStringLiteral("<no failure>"));
        QCOMPARE(ReadAll(real), QByteArray("new\r\n"));
    } else {
        // %1 becomes the path as given, out.txt, not any link along the chain.
        QCOMPARE(result, failure.arg(path));
        if (!circular)
            QCOMPARE(ReadAll(real), QByteArray("earlier\r\n"));
    }
    // Every link is still the link it was, and nothing was left beside them.
    QCOMPARE(FolderEntries(dir.path().toStdString()), before);
    for (int i = 0; i < links; ++i)
        QVERIFY2(QFileInfo(dir.filePath(name(i))).isSymLink(), qPrintable(name(i)));
}

void TestTextExport::permissionBits_data()
{
    QTest::addColumn<int>("earlierMode");  // -1 for no earlier file
    QTest::addColumn<int>("mask");
    QTest::addColumn<int>("expected");
    // A new file gets 0666 less the umask: 0666 & ~022 = 0644. An earlier file keeps its own bits,
    // even 0606 where umask 077 would leave 0600.
    QTest::newRow("new file, umask 022") << -1 << 022 << 0644;
    QTest::newRow("new file, umask 077") << -1 << 077 << 0600;
    QTest::newRow("earlier 0640 kept") << 0640 << 022 << 0640;
    QTest::newRow("earlier 0606 kept against the umask") << 0606 << 077 << 0606;
}

void TestTextExport::permissionBits()
{
    QFETCH(int, earlierMode);
    QFETCH(int, mask);
    QFETCH(int, expected);
    QTemporaryDir dir;
    const std::string file = dir.filePath(QStringLiteral("out.txt")).toStdString();
    if (earlierMode >= 0) {
        QVERIFY(WriteBytes(file, "old\r\n"));
        QCOMPARE(::chmod(file.c_str(), static_cast<mode_t>(earlierMode)), 0);
    }
    const mode_t saved = ::umask(static_cast<mode_t>(mask));
    platform::SaveToFile(Items({"x"}), file);
    ::umask(saved);
    struct stat state {};
    QCOMPARE(::stat(file.c_str(), &state), 0);
    QCOMPARE(static_cast<int>(state.st_mode & 07777), expected);
    QCOMPARE(ReadBytes(file), std::optional<std::string>("x\r\n"));
}

void TestTextExport::pathNotUtf8_data()
{
    QTest::addColumn<QByteArray>("folderName");
    QTest::addColumn<QString>("shownName");
    // Valid UTF-8 is shown decoded, while each byte of an invalid name is shown as the character
    // of the same value: 0xF6 as U+00F6, a lone 0x80 as U+0080.
    QTest::newRow("Latin-1 o umlaut") << QByteArray("h\xF6me") << QStringLiteral("h\u00F6me");
    QTest::newRow("UTF-8 o umlaut") << QByteArray("h\xC3\xB6me") << QStringLiteral("h\u00F6me");
    QTest::newRow("lone continuation byte") << QByteArray("a\x80z") << QStringLiteral("a\u0080z");
}

// The file lands in the folder of exactly those bytes, and a failure names
// the folder readably whatever its encoding.
void TestTextExport::pathNotUtf8()
{
    QFETCH(QByteArray, folderName);
    QFETCH(QString, shownName);
    QTemporaryDir dir;
    // Built from bytes and never through QString, so the folder name keeps exactly these bytes.
    const std::string folder = dir.path().toStdString() + "/" + folderName.toStdString();
    QCOMPARE(::mkdir(folder.c_str(), 0755), 0);
    platform::SaveToFile(Items({"caf\xE9"}), folder + "/indonesian.txt");
    QCOMPARE(ReadBytes(folder + "/indonesian.txt"), std::optional<std::string>("caf\xE9\r\n"));

    QString failure;
    try {
        platform::SaveToFile(Items({"a"}), folder + "/no/such.txt");
    } catch (const std::runtime_error& error) {
        failure = QString::fromUtf8(error.what());
    }
    // Qt reads names as UTF-8 and could not remove these.
    ::unlink((folder + "/indonesian.txt").c_str());
    ::rmdir(folder.c_str());
    QCOMPARE(failure, QStringLiteral("Cannot create file \"%1/%2/no/such.txt\". No such file or directory")
                          .arg(dir.path(), shownName));
}

void TestTextExport::homeFolder_data()
{
    QTest::addColumn<QByteArray>("home");  // "@" stands for the scratch folder; null for unset
    QTest::addColumn<QByteArray>("expected");  // "~" stands for the password database's home
    // A trailing slash in HOME must not double the slash; an unset or an empty HOME both fall back
    // to the password database.
    QTest::newRow("Latin-1 name") << QByteArray("@/h\xF6me") << QByteArray("@/h\xF6me/indonesian.txt");
    QTest::newRow("trailing slash") << QByteArray("@/h\xF6me/") << QByteArray("@/h\xF6me/indonesian.txt");
    QTest::newRow("unset") << QByteArray() << QByteArray("~/indonesian.txt");
    QTest::newRow("empty") << QByteArray("") << QByteArray("~/indonesian.txt");
}

void TestTextExport::homeFolder()
{
    QFETCH(QByteArray, home);
    QFETCH(QByteArray, expected);
    QTemporaryDir dir;
    const QByteArray scratch = dir.path().toLocal8Bit();
    const std::string passwdHome = PasswdHome();
    QVERIFY(!passwdHome.empty());
    expected.replace('@', scratch).replace("~", QByteArray::fromStdString(passwdHome));
    const QByteArray savedHome = qgetenv("HOME");
    // HOME is saved with whether it was set. It is restored before any comparison, because a
    // failed QCOMPARE returns at once and would leave HOME changed.
    const bool hadHome = qEnvironmentVariableIsSet("HOME");
    // The else branch rewrites home in place, so the mkdir and rmdir below use the real scratch
    // path.
    if (home.isNull())
        qunsetenv("HOME");
    else
        qputenv("HOME", home.replace('@', scratch));
    const std::string path = TLexmoorFrm::ExportPath();
    std::optional<std::string> written;
    // Only a real HOME is written into: the folder of those bytes is made, the export must land at
    // the expected path, and both are then removed.
    if (!home.isNull() && !home.isEmpty()) {
        // Exported the way the window does it, into a home of those bytes.
        ::mkdir(home.constData(), 0755);
        platform::SaveToFile(Items({"ugh \xA0"}), path);
        written = ReadBytes(expected.toStdString());
        ::unlink(expected.constData());
        ::rmdir(home.constData());
    }
    if (hadHome)
        qputenv("HOME", savedHome);
    else
        qunsetenv("HOME");
    QCOMPARE(QByteArray::fromStdString(path), expected);
    QVERIFY(path != "/indonesian.txt");
    if (written)
        QCOMPARE(*written, std::string("ugh \xA0\r\n"));
}

// With no home folder at all the export reports a create error rather than
// writing somewhere else.
void TestTextExport::noHomeFolderIsAnError()
{
    // Runs in a child, since unsetting HOME and changing the effective user must not reach the
    // test process; becoming user 54321 needs privilege, else the row skips.
    const QString outcome = InChild([]() -> std::string {
        ::unsetenv("HOME");
        // An unknown user has no entry in the password database.
        if (::seteuid(54321) != 0)
            return "skip: cannot become an unknown user";
        if (::getpwuid(::geteuid()))
            return "skip: user 54321 exists";
        try {
            const std::string path = platform::FileInHomeFolder("indonesian.txt");
            return "no failure, path " + path;
        } catch (const std::runtime_error& failure) {
            // The message uses "~" literally, as there is no folder to name.
            const std::string expected = "Cannot create file \"~/indonesian.txt\". No such file or directory";
            return failure.what() == expected ? "" : std::string("message: ") + failure.what();
        }
    });
    if (outcome.startsWith(QStringLiteral("skip: ")))
        QSKIP(qPrintable(outcome));
    QVERIFY2(outcome.isEmpty(), qPrintable(outcome));
}

void TestTextExport::trimsDescription_data()
{
    QTest::addColumn<QByteArray>("description");
    QTest::addColumn<QByteArray>("expected");
    // The rows expect trailing spaces, tabs, line ends and periods to be removed in any mix. A
    // period inside the text is kept, and the result is empty when nothing else is left.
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
