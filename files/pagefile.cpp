#include "files/pagefile.h"

#include "files/errors.h"
#include "files/filedescriptor.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvex {

namespace {

constexpr qint64 KiB = 1024;
constexpr qint64 MiB = 1024 * KiB;

[[noreturn]] void cannotOpen(const QString &path)
{
    throw PlatformError(QStringLiteral("Cannot open file %1").arg(path));
}

// A name whose bytes are not UTF-8 reaches the editor with replacement
// characters in place of those bytes, so it names no file; the message says
// why instead of only that it cannot be opened.
[[noreturn]] void cannotOpenByName(const QString &path, int error)
{
    if (error == ENOENT && path.contains(QChar::ReplacementCharacter))
        throw PlatformError(
            QStringLiteral("Cannot open file %1: its name is not valid UTF-8, and Orvex can open "
                           "files only by UTF-8 names")
                .arg(path));
    cannotOpen(path);
}

// Opens a regular file for reading without waiting on it (a FIFO would wait
// for a writer); the type is checked on the open descriptor, so nothing can
// be swapped in between the check and the read.
int openRegularFile(const QString &path, struct stat &status)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    const int openError = errno;
    if (path.isEmpty()) {
        if (fd >= 0)
            ::close(fd);
        cannotOpen(path);
    }
    if (fd < 0)
        cannotOpenByName(path, openError);
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        cannotOpen(path);
    }
    return fd;
}

} // namespace

QString tooLargeMessage(qint64 limit)
{
    if (limit >= MiB && limit % MiB == 0)
        return QStringLiteral("Text greater than %1M").arg(limit / MiB);
    if (limit >= KiB && limit % KiB == 0)
        return QStringLiteral("Text greater than %1K").arg(limit / KiB);
    return QStringLiteral("Text greater than %1 bytes").arg(limit);
}

QByteArray readPageFile(const QString &path, qint64 limit)
{
    struct stat status
    {
    };
    FileDescriptor file(openRegularFile(path, status));
    if (status.st_size > limit)
        throw PlatformError(tooLargeMessage(limit));

    // The size is a first guess: the file may grow or shrink while it is read.
    QByteArray bytes(qsizetype(status.st_size) + 1, Qt::Uninitialized);
    qsizetype used = 0;
    for (;;) {
        if (used == bytes.size()) {
            if (used > limit)
                throw PlatformError(tooLargeMessage(limit));
            bytes.resize(qsizetype(std::min<qint64>(limit + 1, 2 * qint64(used) + 4096)));
        }
        const ssize_t got = ::read(file.get(), bytes.data() + used, size_t(bytes.size() - used));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            cannotOpen(path);
        used += got;
        // A short read of a regular file is its end as it stands now, as
        // much as a read of nothing would be.
        if (used < bytes.size())
            break;
    }
    if (used > limit)
        throw PlatformError(tooLargeMessage(limit));
    bytes.truncate(used);
    return bytes;
}

QByteArray readFileHead(const QString &path, qint64 limit)
{
    struct stat status
    {
    };
    FileDescriptor file(openRegularFile(path, status));
    QByteArray bytes(qsizetype(std::min<qint64>(limit, status.st_size)), Qt::Uninitialized);
    qsizetype used = 0;
    while (used < bytes.size()) {
        const ssize_t got = ::read(file.get(), bytes.data() + used, size_t(bytes.size() - used));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            cannotOpen(path);
        if (got == 0)
            break;
        used += got;
    }
    bytes.truncate(used);
    return bytes;
}

QString refusalReason(const QString &path, const QString &message)
{
    struct stat status
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &status) == 0 && !S_ISREG(status.st_mode))
        return QStringLiteral("it is not a regular file");
    return message;
}

} // namespace orvex
