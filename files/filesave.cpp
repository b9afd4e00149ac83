#include "files/filesave.h"

#include "files/errors.h"
#include "files/filedescriptor.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace orvex {

namespace {

using Status = FileSave::Status;

FileSave failed(Status status, int error, SaveMethod method = SaveMethod::Replaced)
{
    return {status, error, method};
}

// 0 when the whole file was read, else errno.
int readAll(int fd, QByteArray &bytes)
{
    struct stat status
    {
    };
    if (::fstat(fd, &status) != 0)
        return errno;
    bytes.resize(qsizetype(status.st_size));
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t got = ::pread(fd, bytes.data() + done, size_t(bytes.size() - done), done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return errno;
        if (got == 0)
            break;
        done += got;
    }
    bytes.truncate(done);
    return 0;
}

std::vector<QByteArray> attributeNames(int fd)
{
    std::vector<QByteArray> names;
    const ssize_t size = ::flistxattr(fd, nullptr, 0);
    if (size <= 0)
        return names;
    QByteArray list(size, '\0');
    const ssize_t got = ::flistxattr(fd, list.data(), size_t(list.size()));
    if (got <= 0)
        return names;
    for (const QByteArray &name : list.left(got).split('\0')) {
        if (!name.isEmpty())
            names.push_back(name);
    }
    return names;
}

// The labels of security modules are the system's to set, not the file's.
bool isSystemLabel(const QByteArray &name)
{
    return name.startsWith("security.");
}

// Copies the extended attributes (access control lists among them) of one
// file to another, and removes those the other has of its own (a default
// list of the folder); false when one could not be copied.
bool copyAttributes(int from, int to)
{
    const std::vector<QByteArray> names = attributeNames(from);
    for (const QByteArray &name : attributeNames(to)) {
        if (!isSystemLabel(name) && std::find(names.begin(), names.end(), name) == names.end())
            ::fremovexattr(to, name.constData());
    }
    for (const QByteArray &name : names) {
        const ssize_t size = ::fgetxattr(from, name.constData(), nullptr, 0);
        if (size < 0)
            return false;
        QByteArray value(size, '\0');
        const ssize_t got = ::fgetxattr(from, name.constData(), value.data(), size_t(size));
        if (got < 0)
            return false;
        if (::fsetxattr(to, name.constData(), value.constData(), size_t(got), 0) != 0 &&
            !isSystemLabel(name))
            return false;
    }
    return true;
}

QByteArray folderOf(const QByteArray &file)
{
    const qsizetype slash = file.lastIndexOf('/');
    if (slash < 0)
        return ".";
    return slash == 0 ? QByteArray("/") : file.left(slash);
}

// A new file beside the target, made for this save alone; -1 with errno.
int createTemporary(const QByteArray &target, QByteArray &name)
{
    const QByteArray folder = folderOf(target);
    const QByteArray base = target.mid(target.lastIndexOf('/') + 1);
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = folder + "/." + base + '.' +
               QByteArray::number(QRandomGenerator::global()->generate(), 36) + ".tmp";
        const int fd =
            ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// Gives the new file the old one's owner, group, mode and attributes; false
// when one of them cannot be given (a new file would lose it).
bool takeIdentity(int old, const struct stat &oldStatus, int fresh)
{
    struct stat freshStatus
    {
    };
    if (::fstat(fresh, &freshStatus) != 0)
        return false;
    if ((freshStatus.st_uid != oldStatus.st_uid || freshStatus.st_gid != oldStatus.st_gid) &&
        ::fchown(fresh, oldStatus.st_uid, oldStatus.st_gid) != 0)
        return false;
    // After the owner: changing it clears the set-user and set-group bits.
    if (::fchmod(fresh, oldStatus.st_mode & 07777) != 0)
        return false;
    return copyAttributes(old, fresh);
}

enum class Replace { Done, Failed, NotKept };

Replace replaceFile(const QByteArray &target, int old, const struct stat *oldStatus,
                    QByteArrayView bytes, FileSave &result)
{
    QByteArray temporary;
    FileDescriptor fresh(createTemporary(target, temporary));
    if (fresh.get() < 0) {
        result = failed(Status::CannotCreate, errno);
        return oldStatus ? Replace::NotKept : Replace::Failed;
    }
    auto discard = [&] {
        fresh.close();
        ::unlink(temporary.constData());
    };
    if (oldStatus && !takeIdentity(old, *oldStatus, fresh.get())) {
        discard();
        return Replace::NotKept;
    }
    int error = writeAll(fresh.get(), bytes, 0);
    if (error == 0 && ::fsync(fresh.get()) != 0)
        error = errno;
    if (error == 0)
        error = fresh.close();
    if (error == 0 && ::rename(temporary.constData(), target.constData()) != 0)
        error = errno;
    if (error != 0) {
        discard();
        result = failed(Status::WriteFailed, error);
        return Replace::Failed;
    }
    result = {};
    return Replace::Done;
}

// Overwrites the file with the new bytes; the copy, when there is one, goes
// once they are wholly written and flushed.
FileSave overwriteInPlace(int fd, QByteArrayView old, QByteArrayView bytes, SafetyCopies *copies,
                          const QString &copy)
{
    const SaveMethod method = SaveMethod::InPlace;
    auto release = [&] {
        if (!copy.isEmpty())
            copies->release(copy);
    };
    // Room for the new bytes first, so that a full disk stops the save before
    // anything of the old file is changed.
    if (bytes.size() > old.size()) {
        const int error = ::posix_fallocate(fd, 0, off_t(bytes.size()));
        if (error != 0 && error != EOPNOTSUPP && error != EINVAL) {
            // Where the room is made by writing zeros, some may have been.
            ::ftruncate(fd, off_t(old.size()));
            release();
            return failed(Status::WriteFailed, error, method);
        }
    }
    int error = writeAll(fd, bytes, 0);
    if (error == 0 && ::ftruncate(fd, off_t(bytes.size())) != 0)
        error = errno;
    if (error == 0 && ::fsync(fd) != 0)
        error = errno;
    if (error != 0) {
        // The old bytes go back where they were; the copy stays if they
        // cannot.
        if (writeAll(fd, old, 0) == 0 && ::ftruncate(fd, off_t(old.size())) == 0 &&
            ::fsync(fd) == 0)
            release();
        return failed(Status::WriteFailed, error, method);
    }
    release();
    return {Status::Written, 0, method};
}

} // namespace

QString FileSave::message(const QString &path) const
{
    switch (status) {
    case Status::Written:
        return {};
    case Status::CannotCreate:
        return QStringLiteral("Cannot create file %1").arg(path);
    case Status::NoSafetyCopy:
        return QStringLiteral("%1 was not saved: no safety copy of it can be kept (the recovery "
                              "folder cannot be written), and a new file would lose its other "
                              "hard links, its owner or its permissions.")
            .arg(path);
    case Status::WriteFailed:
        break;
    }
    return QStringLiteral("Stream write error\nCannot write %1: %2.")
        .arg(path, QString::fromLocal8Bit(std::strerror(error)));
}

QString withoutCopyQuestion(const QString &path)
{
    return QStringLiteral("No safety copy of %1 can be kept (the recovery folder cannot be "
                          "written). Overwrite the file in place without one? If the program "
                          "stops during the save, the file may be lost.")
        .arg(path);
}

void throwIfFailed(const FileSave &save, const QString &path)
{
    if (!save.ok())
        throw PlatformError(save.message(path));
}

FileIdentity identityOf(const QString &path)
{
    struct stat status
    {
    };
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &status) != 0)
        return {};
    return {quint64(status.st_dev), quint64(status.st_ino)};
}

QString linkTargetOf(const QString &path)
{
    if (path.isEmpty())
        return {};
    char target[PATH_MAX];
    const ssize_t length = ::readlink(QFile::encodeName(path).constData(), target, sizeof target);
    return length > 0 ? QFile::decodeName(QByteArray(target, qsizetype(length))) : QString();
}

FileSave saveFile(const QString &path, QByteArrayView bytes, SafetyCopies *copies,
                  WithoutCopy withoutCopy)
{
    if (path.isEmpty())
        return failed(Status::CannotCreate, ENOENT);
    QByteArray target = QFile::encodeName(path);
    char resolved[PATH_MAX];
    int flags = O_RDWR | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
    if (::realpath(target.constData(), resolved)) {
        target = resolved; // the file a link leads to is the one saved
        // A link put in its place since is not followed.
        flags |= O_NOFOLLOW;
    }

    FileSave result;
    FileDescriptor old(::open(target.constData(), flags));
    if (old.get() < 0) {
        if (errno != ENOENT) {
            // A file that cannot be written (or a folder) is not replaced.
            return failed(Status::CannotCreate, errno);
        }
        replaceFile(target, -1, nullptr, bytes, result);
        return result;
    }
    struct stat status
    {
    };
    if (::fstat(old.get(), &status) != 0 || !S_ISREG(status.st_mode))
        return failed(Status::CannotCreate, EINVAL);
    if (status.st_nlink <= 1 &&
        replaceFile(target, old.get(), &status, bytes, result) != Replace::NotKept)
        return result;

    QByteArray oldBytes;
    if (const int error = readAll(old.get(), oldBytes))
        return failed(Status::WriteFailed, error, SaveMethod::InPlace);
    const QString copy = copies ? copies->keep(path, oldBytes) : QString();
    // A new file made without the old one's identity would lose it (and
    // show a private file to everyone): in place without a copy only when
    // the user said so.
    if (copy.isEmpty() && withoutCopy == WithoutCopy::Refuse)
        return failed(Status::NoSafetyCopy, 0, SaveMethod::InPlace);
    return overwriteInPlace(old.get(), oldBytes, bytes, copies, copy);
}

} // namespace orvex
