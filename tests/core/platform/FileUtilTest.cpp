#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <functional>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/platform/FileUtil.h"
#include "support/ChildProcess.h"
#include "support/QtPrinters.h"

namespace {

QByteArray Bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Put(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Every entry of a folder, hidden ones (a temporary file) included.
QStringList Entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// Sets a file's modification time that many seconds back.
void Backdate(const QString& path, int seconds) {
    const struct timespec times[2] = {{::time(nullptr) - seconds, 0}, {::time(nullptr) - seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW), 0);
}

class Descriptor {
public:
    explicit Descriptor(int fd = -1) : m_fd(fd) {}
    ~Descriptor() {
        if (m_fd >= 0) ::close(m_fd);
    }
    Descriptor& operator=(Descriptor&& other) {
        std::swap(m_fd, other.m_fd);
        return *this;
    }
    int get() const { return m_fd; }

private:
    int m_fd;
};

class FileUtilTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString file(const QString& name) const { return dir.filePath(name); }
    QTemporaryDir dir;
};

}  // namespace

// Names up to the file system's 255 bytes are written, and written again.
TEST_F(FileUtilTest, NamesNearTheLengthLimitCanBeSavedAgain) {
    for (int length : {1, 200, 248, 250, 254, 255}) {
        SCOPED_TRACE(length);
        const QString path = file(QString(length - 3, QLatin1Char('n')) + QStringLiteral(".tq"));
        QString error;
        EXPECT_EQ(WriteFileAtomically(path, "first", &error), FileWrite::Ok) << error.toStdString();
        EXPECT_EQ(WriteFileAtomically(path, "second", &error), FileWrite::Ok) << error.toStdString();
        EXPECT_EQ(Bytes(path), QByteArray("second"));
        QFile::remove(path);
    }
    EXPECT_EQ(Entries(dir.path()), QStringList()) << "no temporary file left";
}

// Only an existing regular file is replaced; anything else that exists
// under the name is refused and stays what it was.
TEST_F(FileUtilTest, TargetsThatAreNotRegularFilesAreRefused) {
    const QString fifo = file(QStringLiteral("pipe.tq"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QDir(dir.path()).mkdir(QStringLiteral("folder.tq"));
    struct Case { QString path; QString reason; };
    const Case cases[] = {
        {fifo, QStringLiteral("Not a regular file")},
        {file(QStringLiteral("folder.tq")), QStringLiteral("Is a directory")},
        {QStringLiteral("/dev/null"), QStringLiteral("Not a regular file")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        QString error;
        EXPECT_EQ(WriteFileAtomically(c.path, "data", &error), FileWrite::OpenFailed);
        EXPECT_EQ(error, c.reason);
        QByteArray bytes;
        QElapsedTimer clock;
        clock.start();
        EXPECT_EQ(ReadRegularFile(c.path, bytes, &error, 1 << 20), FileRead::OpenFailed);
        EXPECT_EQ(error, c.reason);
        EXPECT_LT(clock.elapsed(), 1000) << "a pipe is not waited on";
    }
    struct stat st {};
    ASSERT_EQ(::lstat(QFile::encodeName(fifo).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "the pipe is still a pipe";
    EXPECT_EQ(Entries(dir.path()), (QStringList{QStringLiteral("folder.tq"), QStringLiteral("pipe.tq")}));
}

// A file made read-only is refused, though its folder would let a new file
// take its place. The superuser writes whatever the permissions say, so as
// the superuser the save runs as an ordinary user in a child process.
TEST_F(FileUtilTest, AReadOnlyFileIsNotReplaced) {
    const QString path = file(QStringLiteral("locked.tq"));
    Put(path, "old");
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0444), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);
    const auto refused = [&] {
        QString error;
        return WriteFileAtomically(path, "new", &error) == FileWrite::OpenFailed &&
               error == QStringLiteral("Permission denied");
    };
    const ChildResult r = RunInChild([&](QString&) { return refused(); }, true);
    EXPECT_TRUE(r.exited && r.code == 0) << r.report.toStdString();
    EXPECT_EQ(Bytes(path), QByteArray("old"));
    EXPECT_EQ(Entries(dir.path()), QStringList{QStringLiteral("locked.tq")});
}

// A file is given a new name only where nothing stands: a link there,
// dangling or not, is neither followed nor replaced, and nothing is copied.
TEST_F(FileUtilTest, ARenameNeverTakesANameThatIsTaken) {
    struct Case {
        const char* what;
        std::function<void(const QString& name)> make;  // puts something under the name
        int code;
    };
    const QString elsewhere = file(QStringLiteral("precious.txt"));
    const Case cases[] = {
        {"a free name", [](const QString&) {}, 0},
        {"a file", [](const QString& name) { Put(name, "there"); }, EEXIST},
        {"a folder", [](const QString& name) { QDir().mkdir(name); }, EEXIST},
        {"a dangling link", [&](const QString& name) { QFile::link(elsewhere, name); }, EEXIST},
        {"a link to a file", [&](const QString& name) {
             Put(elsewhere, "precious");
             QFile::link(elsewhere, name);
         }, EEXIST},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir inner(file(QStringLiteral("case-XXXXXX")));
        QFile::remove(elsewhere);
        const QString from = QDir(inner.path()).filePath(QStringLiteral(".new"));
        const QString to = QDir(inner.path()).filePath(QStringLiteral("lib.db"));
        Put(from, "made");
        c.make(to);
        const QByteArray before = Bytes(elsewhere);
        const QFileInfo was(to);

        EXPECT_EQ(RenameToFreeName(from, to), c.code);
        if (c.code == 0) {
            EXPECT_EQ(Bytes(to), QByteArray("made"));
            EXPECT_EQ(Entries(inner.path()), QStringList{QStringLiteral("lib.db")});
            continue;
        }
        EXPECT_EQ(Bytes(from), QByteArray("made")) << "the file keeps its name";
        EXPECT_EQ(QFileInfo(to).isSymLink(), was.isSymLink());
        EXPECT_EQ(QFileInfo(to).isDir(), was.isDir());
        EXPECT_EQ(Bytes(elsewhere), before);
        EXPECT_EQ(QFileInfo::exists(elsewhere), !before.isEmpty()) << "nothing made where a link points";
    }
}

TEST_F(FileUtilTest, PermissionsAndLinksAreKept) {
    const QString real = file(QStringLiteral("real.tq"));
    Put(real, "old");
    ASSERT_EQ(::chmod(QFile::encodeName(real).constData(), 0640), 0);
    const QString link = file(QStringLiteral("link.tq"));
    ASSERT_TRUE(QFile::link(real, link));
    QString error;
    ASSERT_EQ(WriteFileAtomically(link, "new", &error), FileWrite::Ok) << error.toStdString();
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(Bytes(real), QByteArray("new"));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(real).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

// Beyond the process's file size limit the write fails with the system's
// reason, and the old file stays.
TEST_F(FileUtilTest, AFileSizeLimitIsReportedAndTheOldFileStays) {
    const QString path = file(QStringLiteral("limited.tq"));
    Put(path, "old");
    struct rlimit old {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    struct rlimit small = old;
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    QString error;
    const FileWrite r = WriteFileAtomically(path, QByteArray(100000, 'x'), &error);
    ::setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_EQ(r, FileWrite::WriteFailed);
    EXPECT_EQ(error, QStringLiteral("File too large"));
    EXPECT_EQ(Bytes(path), QByteArray("old"));
    EXPECT_EQ(Entries(dir.path()), QStringList{QStringLiteral("limited.tq")});
}

TEST_F(FileUtilTest, ReadingTakesTheWholeFileWithinItsLimit) {
    const QString path = file(QStringLiteral("some.tq"));
    Put(path, QByteArray(5000, 'a'));
    QByteArray bytes;
    QString error;
    EXPECT_EQ(ReadRegularFile(path, bytes, &error, 5000), FileRead::Ok);
    EXPECT_EQ(bytes, QByteArray(5000, 'a'));
    EXPECT_EQ(ReadRegularFile(path, bytes, &error, 4999), FileRead::OpenFailed);
    EXPECT_EQ(error, QStringLiteral("File too large"));
    EXPECT_EQ(ReadRegularFile(file(QStringLiteral("missing")), bytes, &error, 10), FileRead::OpenFailed);
    EXPECT_EQ(error, QStringLiteral("No such file or directory"));
}

// A save killed before its temporary file took the target's name leaves
// that file beside the target. The next save of the same target removes the
// files of its own naming that no save holds (each save keeps a lock on its
// temporary file) and that are a minute old; nothing else is touched: not
// another target's, not one a running save may still hold or has just
// made, not a link, a folder or a name of another form.
TEST_F(FileUtilTest, TheNextSaveRemovesItsStaleTemporaryFiles) {
    const QString target = file(QStringLiteral("scenario.tq"));
    Put(target, "old");
    const QString prefix = AtomicTemporaryPrefix(target);
    const QString otherPrefix = AtomicTemporaryPrefix(file(QStringLiteral("other.tq")));
    ASSERT_TRUE(prefix.startsWith(QStringLiteral(".tolmex-")));
    ASSERT_NE(prefix, otherPrefix);
    EXPECT_EQ(AtomicTemporaryPrefix(target), prefix) << "the same for every save of one target";

    Descriptor held;  // a save that is still writing holds its file
    struct Case {
        QString name;
        std::function<void(const QString&)> make;
        bool old;
        bool removed;
    };
    const auto plain = [](const QString& path) { Put(path, QByteArray(1000, 'x')); };
    const Case cases[] = {
        {prefix + QStringLiteral("aB3xY9"), plain, true, true},
        {prefix + QStringLiteral("Zz0000"), plain, true, true},
        {prefix + QStringLiteral("fresh1"), plain, false, false},
        {prefix + QStringLiteral("inUse1"),
         [&held](const QString& path) {
             Put(path, "x");
             held = Descriptor(::open(QFile::encodeName(path).constData(), O_RDONLY));
             ASSERT_EQ(::flock(held.get(), LOCK_EX | LOCK_NB), 0);
         },
         true, false},
        {otherPrefix + QStringLiteral("aB3xY9"), plain, true, false},
        {QStringLiteral(".tolmex-aB3xY9"), plain, true, false},
        {prefix + QStringLiteral("aB3xY9z"), plain, true, false},
        {prefix + QStringLiteral("aB3-Y9"), plain, true, false},
        {prefix + QStringLiteral("folder"), [](const QString& path) { QDir().mkdir(path); }, true, false},
        {prefix + QStringLiteral("link00"),
         [this](const QString& path) {
             Put(file(QStringLiteral("linked")), "x");
             QFile::link(file(QStringLiteral("linked")), path);
         },
         true, false},
    };
    for (const Case& c : cases) {
        c.make(file(c.name));
        if (c.old) Backdate(file(c.name), 120);
    }
    QString error;
    ASSERT_EQ(WriteFileAtomically(target, "new", &error), FileWrite::Ok) << error.toStdString();
    EXPECT_EQ(Bytes(target), QByteArray("new"));
    for (const Case& c : cases)
        EXPECT_EQ(QFileInfo::exists(file(c.name)) || QFileInfo(file(c.name)).isSymLink(), !c.removed)
            << c.name.toStdString();
}

// The same for a save that was really killed: its lock ends with it.
TEST_F(FileUtilTest, ATemporaryFileOfAKilledSaveGoesWithTheNextSave) {
    const QString target = file(QStringLiteral("big.tq"));
    const QString prefix = AtomicTemporaryPrefix(target);
    Put(target, "old");
    const auto leftOver = [&] {
        return QDir(dir.path()).entryList({prefix + QLatin1Char('*')}, QDir::Files | QDir::Hidden);
    };
    // Killed once its temporary file has begun to fill: a big enough save
    // is still writing then; should one finish first, a bigger one is tried.
    bool killed = false;
    for (qsizetype megabytes = 64; megabytes <= 512 && !killed; megabytes *= 2) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            QString e;
            WriteFileAtomically(target, QByteArray(megabytes << 20, 'x'), &e);
            ::_exit(0);
        }
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 10000) {
            const QStringList names = leftOver();
            if (!names.isEmpty() && QFileInfo(file(names[0])).size() > 0) break;
            if (::waitpid(child, nullptr, WNOHANG) == child) break;
            ::usleep(200);
        }
        killed = ::kill(child, SIGKILL) == 0;
        int status = 0;
        ::waitpid(child, &status, 0);
        killed = killed && WIFSIGNALED(status) && !leftOver().isEmpty();
        if (!killed) Put(target, "old");
    }
    ASSERT_TRUE(killed) << "no save was caught part way";
    EXPECT_EQ(Bytes(target), QByteArray("old"));
    const QStringList left = leftOver();
    ASSERT_EQ(left.size(), 1);

    QString error;
    ASSERT_EQ(WriteFileAtomically(target, "next", &error), FileWrite::Ok) << error.toStdString();
    EXPECT_EQ(leftOver(), left) << "a minute must pass: it could be a save that has only just begun";
    Backdate(file(left[0]), 61);
    ASSERT_EQ(WriteFileAtomically(target, "later", &error), FileWrite::Ok) << error.toStdString();
    EXPECT_EQ(Entries(dir.path()), QStringList{QStringLiteral("big.tq")});
}
