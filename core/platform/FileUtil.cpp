#include "core/platform/FileUtil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString SystemError(int code) { return QString::fromLocal8Bit(std::strerror(code)); }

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

// Beyond the process's file size limit a write fails with EFBIG only when
// SIGXFSZ does not end the process first.
void IgnoreFileSizeSignal() {
    static std::once_flag once;
    std::call_once(once, [] { std::signal(SIGXFSZ, SIG_IGN); });
}

mode_t NewFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

}  // namespace

bool FileExists(const QString& path) {
    if (path.isEmpty()) return false;
    const QFileInfo fi(path);
    return fi.exists() && !fi.isDir();
}

FileRead ReadRegularFile(const QString& path, QByteArray& bytes, QString* error, qint64 maxBytes) {
    // Non-blocking, so opening a named pipe returns at once and is refused.
    Descriptor fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (fd.get() < 0) {
        SetError(error, SystemError(errno));
        return FileRead::OpenFailed;
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) {
        SetError(error, SystemError(errno));
        return FileRead::OpenFailed;
    }
    if (!S_ISREG(st.st_mode)) {
        SetError(error, NotRegular(st));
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

FileWrite WriteFileAtomically(const QString& path, const QByteArray& bytes, QString* error) {
    IgnoreFileSizeSignal();
    if (path.isEmpty()) {
        SetError(error, SystemError(ENOENT));
        return FileWrite::OpenFailed;
    }
    QByteArray target = QFile::encodeName(path);
    mode_t mode = NewFileMode();
    struct stat st {};
    if (::stat(target.constData(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) {
            SetError(error, NotRegular(st));
            return FileWrite::OpenFailed;
        }
        // A file made read-only stays as it is, though its folder would let
        // a new one take its place.
        if (::access(target.constData(), W_OK) != 0) {
            SetError(error, SystemError(errno));
            return FileWrite::OpenFailed;
        }
        mode = st.st_mode & 07777;
        // Through a symbolic link to the file it names, which is replaced
        // beside itself; the link stays.
        if (char* real = ::realpath(target.constData(), nullptr)) {
            target = real;
            std::free(real);
        }
    } else if (errno != ENOENT) {
        SetError(error, SystemError(errno));
        return FileWrite::OpenFailed;
    } else {
        const QFileInfo link(path);
        if (link.isSymLink()) target = QFile::encodeName(link.symLinkTarget());
    }

    const QByteArray folder = QFile::encodeName(QFileInfo(QFile::decodeName(target)).absolutePath());
    QByteArray temporary = folder + "/.tolmex-XXXXXX";
    Descriptor fd(::mkostemp(temporary.data(), O_CLOEXEC));
    if (fd.get() < 0) {
        SetError(error, SystemError(errno));
        return FileWrite::OpenFailed;
    }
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
    // The new name itself reaches the disk with the folder.
    Descriptor dir(::open(folder.constData(), O_RDONLY | O_CLOEXEC | O_DIRECTORY));
    if (dir.get() >= 0) ::fsync(dir.get());
    return FileWrite::Ok;
}
