#include "settings/datafile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>

namespace record {
namespace {

QString reason(const char* step, int err) {
    return QStringLiteral("%1: %2").arg(QLatin1String(step),
                                        QString::fromLocal8Bit(std::strerror(err)));
}

bool fail(QString* error, const QString& why) {
    if (error) *error = why;
    return false;
}

// Closes a descriptor on every way out of a function.
struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
    // A close that fails can lose data written before it (network file systems report late).
    int release() {
        const int r = ::close(fd);
        fd = -1;
        return r;
    }
};

bool writeAll(int fd, const QByteArray& bytes) {
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        p += n;
        left -= n;
    }
    return true;
}

}  // namespace

std::optional<QByteArray> readFile(const QString& path, QString* error, qint64 limit) {
    auto refuse = [&](const QString& why) -> std::optional<QByteArray> {
        fail(error, why);
        return std::nullopt;
    };
    // Non-blocking, so a FIFO put in a file's place is refused instead of waiting for a writer.
    Fd f{::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    if (f.fd < 0) return refuse(reason("cannot be opened", errno));
    struct stat st {};
    if (::fstat(f.fd, &st) != 0) return refuse(reason("cannot be read", errno));
    if (!S_ISREG(st.st_mode)) return refuse(QStringLiteral("not a regular file"));
    if (st.st_size > limit)
        return refuse(QStringLiteral("%1 bytes, more than the %2 a file of this kind may have")
                          .arg(st.st_size)
                          .arg(limit));
    QByteArray out;
    out.resize(qsizetype(st.st_size));
    qsizetype got = 0;
    // A file that grows while it is read is read up to its size at opening.
    while (got < out.size()) {
        const ssize_t n = ::read(f.fd, out.data() + got, size_t(out.size() - got));
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n < 0) return refuse(reason("cannot be read", errno));
        if (n == 0) break;
        got += n;
    }
    out.truncate(got);
    return out;
}

bool writeFile(const QString& path, const QByteArray& bytes, QString* error) {
    QFileInfo info(path);
    const QString target = info.isSymLink() ? info.symLinkTarget() : path;
    QByteArray tmp = QFile::encodeName(target) + ".XXXXXX";
    Fd f{::mkstemp(tmp.data())};
    if (f.fd < 0) return fail(error, reason("cannot be created", errno));
    auto abandon = [&](const char* step) {
        const int err = errno;
        ::unlink(tmp.constData());
        return fail(error, reason(step, err));
    };
    // The new file gets the old one's permissions, or those of a new file under the umask.
    struct stat old {};
    mode_t mode = 0;
    if (::stat(QFile::encodeName(target).constData(), &old) == 0) {
        mode = old.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    if (::fchmod(f.fd, mode) != 0) return abandon("cannot be written");
    if (!writeAll(f.fd, bytes)) return abandon("cannot be written");
    if (::fsync(f.fd) != 0 && errno != EINVAL && errno != EROFS)
        return abandon("cannot be written");
    if (f.release() != 0) return abandon("cannot be written");
    if (::rename(tmp.constData(), QFile::encodeName(target).constData()) != 0)
        return abandon("cannot be replaced");
    return true;
}

bool keepBadCopy(const QString& path) {
    const QString bad = path + QStringLiteral(".bad");
    QFile::remove(bad);
    // Only a regular file of sane size is copied; anything else (a FIFO, a link to a device)
    // would block or never end, so it is moved aside instead.
    const QFileInfo info(path);
    if (info.isFile() && info.size() <= kMaxFileBytes && QFile::copy(path, bad)) return true;
    return QFile::rename(path, bad);
}

bool listsFile(const QString& folder, const QString& name) {
    QDirIterator it(folder, QDir::Files | QDir::Hidden);
    while (it.hasNext()) {
        it.next();
        if (it.fileName() == name) return true;
    }
    return false;
}

}  // namespace record
