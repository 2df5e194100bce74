#include "core/platform/FileUtil.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

QString SystemError(int code) { return QString::fromLocal8Bit(std::strerror(code)); }

namespace {

void SetError(QString* error, const QString& text) {
    if (error) *error = text;
}

// What refuses a target that is not a regular file.
QString NotRegular(const struct stat& st) {
    return S_ISDIR(st.st_mode) ? SystemError(EISDIR) : QStringLiteral("Not a regular file");
}

class Descriptor {
public:
    explicit Descriptor(int fd = -1) : m_fd(fd) {}
    ~Descriptor() { close(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }
    void reset(int fd) {
        close();
        m_fd = fd;
    }
    // The result of close(2): a delayed write error shows here.
    int close() {
        if (m_fd < 0) return 0;
        const int r = ::close(m_fd);
        m_fd = -1;
        return r;
    }

private:
    int m_fd;
};

bool WriteAll(int fd, const char* data, qint64 size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, static_cast<size_t>(size));
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

mode_t NewFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// Opens path for reading without waiting and makes sure it is a regular
// file; the descriptor stays open in fd.
bool OpenRegular(const QByteArray& path, Descriptor& fd, struct stat& st, QString* error, int flags = 0) {
    // Non-blocking, so opening a named pipe returns at once and is refused.
    const int f = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | flags);
    if (f < 0) {
        SetError(error, SystemError(errno));
        return false;
    }
    fd.reset(f);
    if (::fstat(fd.get(), &st) != 0) {
        SetError(error, SystemError(errno));
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        SetError(error, NotRegular(st));
        return false;
    }
    return true;
}

// The file that path leads to when only trusted links are followed: every
// link on the way must be the user's own or the system's. False, with
// the reason, at a link of anyone else.
bool ResolveTrusted(const QString& path, QByteArray& target, QString* error) {
    QByteArray at = QFile::encodeName(path);
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(at.constData(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            target = at;
            return true;
        }
        if (st.st_uid != ::geteuid() && st.st_uid != 0) {
            SetError(error, QStringLiteral("The file is a symbolic link of another user, which is not followed."));
            return false;
        }
        QByteArray to(PATH_MAX, '\0');
        const ssize_t n = ::readlink(at.constData(), to.data(), static_cast<size_t>(to.size()));
        if (n < 0 || n >= to.size()) {
            SetError(error, SystemError(n < 0 ? errno : ENAMETOOLONG));
            return false;
        }
        to.truncate(n);
        if (!to.startsWith('/')) {
            const qsizetype slash = at.lastIndexOf('/');
            to = (slash < 0 ? QByteArray() : at.left(slash + 1)) + to;
        }
        at = to;
    }
    SetError(error, SystemError(ELOOP));
    return false;
}

}  // namespace

void IgnoreFileSizeSignal() { std::signal(SIGXFSZ, SIG_IGN); }

QString KernelFileSystem(const QString& path) {
    // Their magic numbers, as statfs gives them (linux/magic.h).
    static constexpr struct {
        uint32_t magic;
        const char* name;
    } kKernel[] = {
        {0x9fa0, "proc"},           {0x62656572, "sysfs"},      {0x64626720, "debugfs"},
        {0x74726163, "tracefs"},    {0x73636673, "securityfs"}, {0x27e0eb, "cgroup"},
        {0x63677270, "cgroup2"},    {0x1cd1, "devpts"},         {0xcafe4a11, "bpf"},
        {0x6165676c, "pstore"},     {0xde5e81e4, "efivarfs"},   {0x62656570, "configfs"},
        {0x65735543, "fusectl"},    {0x42494e4d, "binfmt_misc"}, {0xf97cff8c, "selinuxfs"},
        {0x43415d53, "smackfs"},    {0x6e736673, "nsfs"},       {0x19800202, "mqueue"},
    };
    struct statfs fs {};
    if (::statfs(QFile::encodeName(path).constData(), &fs) != 0) return {};
    for (const auto& k : kKernel)
        if (static_cast<uint32_t>(fs.f_type) == k.magic) return QLatin1String(k.name);
    return {};
}

bool IsRegularFile(const QString& path, QString* error, bool followLinks) {
    // A device is not even opened when its name says what it is.
    struct stat st {};
    const QByteArray name = QFile::encodeName(path);
    if ((followLinks ? ::stat(name.constData(), &st) : ::lstat(name.constData(), &st)) == 0 && !S_ISREG(st.st_mode)) {
        SetError(error, S_ISLNK(st.st_mode) ? SystemError(ELOOP) : NotRegular(st));
        return false;
    }
    const QString kernel = KernelFileSystem(path);
    if (!kernel.isEmpty()) {
        SetError(error, QStringLiteral("Not a regular file: a file of the kernel's %1 file system").arg(kernel));
        return false;
    }
    Descriptor fd;
    return OpenRegular(name, fd, st, error, followLinks ? 0 : O_NOFOLLOW);
}

FileStamp StampFile(const QString& path, qint64 maxBytes) {
    FileStamp stamp;
    struct stat st {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0) return stamp;
    stamp.exists = true;
    stamp.size = st.st_size;
    QByteArray bytes;
    if (!S_ISREG(st.st_mode) || ReadRegularFile(path, bytes, nullptr, maxBytes) != FileRead::Ok) return stamp;
    stamp.size = bytes.size();
    stamp.hash = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
    return stamp;
}

bool SameFile(const QString& a, const QString& b) {
    struct stat sa {}, sb {};
    const bool ea = !a.isEmpty() && ::stat(QFile::encodeName(a).constData(), &sa) == 0;
    const bool eb = !b.isEmpty() && ::stat(QFile::encodeName(b).constData(), &sb) == 0;
    if (ea && eb) return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    if (ea || eb || a.isEmpty() || b.isEmpty()) return false;
    return QDir::cleanPath(QFileInfo(a).absoluteFilePath()) == QDir::cleanPath(QFileInfo(b).absoluteFilePath());
}

bool FileExists(const QString& path) {
    if (path.isEmpty()) return false;
    const QFileInfo fi(path);
    return fi.exists() && !fi.isDir();
}

FileRead ReadRegularFile(const QString& path, QByteArray& bytes, QString* error, qint64 maxBytes, Links links) {
    Descriptor fd;
    struct stat st {};
    if (links != Links::Any) {
        // The file the trusted links lead to, opened only if it is still
        // no link itself, and read only if it is the user's own.
        QByteArray target;
        if (!ResolveTrusted(path, target, error) || !OpenRegular(target, fd, st, error, O_NOFOLLOW))
            return FileRead::OpenFailed;
        if (st.st_uid != ::geteuid() && !(links == Links::TrustedOrSystem && st.st_uid == 0)) {
            SetError(error, QStringLiteral("The file belongs to another user, and is not read."));
            return FileRead::OpenFailed;
        }
    } else if (!OpenRegular(QFile::encodeName(path), fd, st, error)) {
        return FileRead::OpenFailed;
    }
    if (st.st_size > maxBytes) {
        SetError(error, SystemError(EFBIG));
        return FileRead::OpenFailed;
    }
    // One byte beyond the size fstat gave shows whether the file has grown
    // since; it is then read on to its end, within the limit.
    QByteArray data;
    data.resize(static_cast<qsizetype>(st.st_size) + 1);
    qint64 filled = 0;
    for (;;) {
        const ssize_t n = ::read(fd.get(), data.data() + filled, static_cast<size_t>(data.size() - filled));
        if (n < 0) {
            if (errno == EINTR) continue;
            SetError(error, SystemError(errno));
            return FileRead::ReadFailed;
        }
        if (n == 0) break;
        filled += n;
        if (filled > maxBytes) {
            SetError(error, SystemError(EFBIG));
            return FileRead::ReadFailed;
        }
        if (filled == data.size()) data.resize(static_cast<qsizetype>(std::min<qint64>(maxBytes + 1, filled + 65536)));
    }
    data.truncate(static_cast<qsizetype>(filled));
    bytes = std::move(data);
    return FileRead::Ok;
}

namespace {

// A save that was killed leaves its temporary file behind. The next save of
// the same target removes such a file only when nothing can be writing it:
// every save holds a lock on its temporary file until the file has the
// target's name, and the file must also be this old (so one just made, not
// yet locked, is left alone).
constexpr time_t kStaleTemporarySeconds = 60;

// Eight hex digits for a file name (FNV-1a), so the temporary files of one
// target can be told from those of another in the same folder while the
// temporary name stays short.
QByteArray NameTag(const QByteArray& fileName) {
    uint32_t h = 2166136261u;
    for (const char c : fileName) {
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    return QByteArray::number(h, 16).rightJustified(8, '0');
}

QByteArray TemporaryPrefix(const QByteArray& target) {
    const qsizetype slash = target.lastIndexOf('/');
    return ".tolmex-" + NameTag(slash < 0 ? target : target.mid(slash + 1)) + '-';
}

// The file a save of path replaces: through a symbolic link, the file it
// names.
QByteArray ResolveTarget(const QString& path) {
    QByteArray target = QFile::encodeName(path);
    if (char* real = ::realpath(target.constData(), nullptr)) {
        target = real;
        std::free(real);
        return target;
    }
    const QFileInfo link(path);
    if (link.isSymLink()) target = QFile::encodeName(link.symLinkTarget());
    return target;
}

bool IsTemporaryName(const char* name, const QByteArray& prefix) {
    if (std::strncmp(name, prefix.constData(), static_cast<size_t>(prefix.size())) != 0) return false;
    const char* rest = name + prefix.size();
    if (std::strlen(rest) != 6) return false;
    return std::all_of(rest, rest + 6, [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    });
}

void RemoveStaleTemporaries(int dirFd, const QByteArray& prefix) {
    const int listed = ::fcntl(dirFd, F_DUPFD_CLOEXEC, 0);
    if (listed < 0) return;
    DIR* dir = ::fdopendir(listed);
    if (!dir) {
        ::close(listed);
        return;
    }
    QList<QByteArray> names;
    while (const dirent* e = ::readdir(dir))
        if (IsTemporaryName(e->d_name, prefix)) names << QByteArray(e->d_name);
    ::closedir(dir);
    const time_t now = ::time(nullptr);
    for (const QByteArray& name : names) {
        Descriptor fd(::openat(dirFd, name.constData(),
                               O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW));
        struct stat st {}, again {};
        if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid())
            continue;
        if (now - st.st_mtime < kStaleTemporarySeconds) continue;
        if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) continue;  // a save is writing it
        // Still the file that was checked, not one put there since.
        if (::fstatat(dirFd, name.constData(), &again, AT_SYMLINK_NOFOLLOW) != 0 || again.st_dev != st.st_dev ||
            again.st_ino != st.st_ino)
            continue;
        ::unlinkat(dirFd, name.constData(), 0);
    }
}

}  // namespace

bool TrustedTarget(const QString& path, QString& target, QString* error) {
    QByteArray resolved;
    if (!ResolveTrusted(path, resolved, error)) return false;
    target = QFile::decodeName(resolved);
    return true;
}

int RenameToFreeName(const QString& from, const QString& to) {
    const QByteArray source = QFile::encodeName(from), name = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, name.constData(), RENAME_NOREPLACE) == 0) return 0;
    // A file system that cannot rename without replacing: a hard link is
    // refused on a taken name just the same.
    if (errno != EINVAL && errno != ENOSYS) return errno;
    if (::link(source.constData(), name.constData()) != 0) return errno;
    ::unlink(source.constData());
    return 0;
}

QString AtomicTemporaryPrefix(const QString& path) { return QFile::decodeName(TemporaryPrefix(ResolveTarget(path))); }

FileWrite WriteFileAtomically(const QString& path, const QByteArray& bytes, QString* error, Links links) {
    IgnoreFileSizeSignal();
    if (path.isEmpty()) {
        SetError(error, SystemError(ENOENT));
        return FileWrite::OpenFailed;
    }
    QByteArray target;
    if (links != Links::Any && !ResolveTrusted(path, target, error)) return FileWrite::OpenFailed;
    const QByteArray given = links != Links::Any ? target : QFile::encodeName(path);
    mode_t mode = NewFileMode();
    struct stat st {};
    if (::stat(given.constData(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) {
            SetError(error, NotRegular(st));
            return FileWrite::OpenFailed;
        }
        // A file made read-only stays as it is, though its folder would let
        // a new one take its place.
        if (::access(given.constData(), W_OK) != 0) {
            SetError(error, SystemError(errno));
            return FileWrite::OpenFailed;
        }
        // Another user's mode (one that lets everyone write, say) would
        // carry over to the user's own file.
        if (links == Links::Any || st.st_uid == ::geteuid()) mode = st.st_mode & 07777;
    } else if (errno != ENOENT) {
        SetError(error, SystemError(errno));
        return FileWrite::OpenFailed;
    }
    // Through a symbolic link to the file it names, which is replaced
    // beside itself; the link stays.
    if (links == Links::Any) target = ResolveTarget(path);

    const QByteArray folder = QFile::encodeName(QFileInfo(QFile::decodeName(target)).absolutePath());
    const QByteArray prefix = TemporaryPrefix(target);
    QByteArray temporary = folder + '/' + prefix + "XXXXXX";
    Descriptor fd(::mkostemp(temporary.data(), O_CLOEXEC));
    if (fd.get() < 0) {
        SetError(error, SystemError(errno));
        return FileWrite::OpenFailed;
    }
    // Held (through a second descriptor, as fd is closed before the rename)
    // until the file has the target's name: another save then sees that
    // this temporary file is in use.
    Descriptor lock;
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) == 0) lock.reset(::dup(fd.get()));
    const auto fail = [&](int code) {
        fd.close();
        ::unlink(temporary.constData());
        SetError(error, SystemError(code));
        return FileWrite::WriteFailed;
    };
    if (::fchmod(fd.get(), mode) != 0) return fail(errno);
    if (!WriteAll(fd.get(), bytes.constData(), bytes.size())) return fail(errno);
    if (::fsync(fd.get()) != 0) return fail(errno);
    if (fd.close() != 0) return fail(errno);
    if (::rename(temporary.constData(), target.constData()) != 0) return fail(errno);
    lock.close();
    // The new name itself reaches the disk with the folder.
    Descriptor dir(::open(folder.constData(), O_RDONLY | O_CLOEXEC | O_DIRECTORY));
    if (dir.get() >= 0) {
        ::fsync(dir.get());
        RemoveStaleTemporaries(dir.get(), prefix);
    }
    return FileWrite::Ok;
}

bool FolderTakesNewFiles(const QString& folder) {
    QByteArray name = QFile::encodeName(QDir(folder).filePath(QStringLiteral(".tolmex-write-test-XXXXXX")));
    Descriptor fd(::mkostemp(name.data(), O_CLOEXEC));
    if (fd.get() < 0) return false;
    struct stat made {}, there {};
    const bool known = ::fstat(fd.get(), &made) == 0;
    fd.close();
    // Only the file the probe made, not one put in its place since.
    if (known && ::lstat(name.constData(), &there) == 0 && there.st_dev == made.st_dev && there.st_ino == made.st_ino)
        ::unlink(name.constData());
    return true;
}
