#pragma once

#include <QByteArrayView>
#include <QHashFunctions>
#include <QString>

namespace orvex {

// Somewhere to keep the old bytes of a file while it is overwritten in place,
// so that a crash half way through loses nothing.
class SafetyCopies
{
public:
    virtual ~SafetyCopies() = default;
    // Keeps the bytes, written whole and flushed, for the file at path; the
    // copy's name, or empty when no copy could be kept.
    virtual QString keep(const QString &path, QByteArrayView oldBytes) = 0;
    // The copy is no longer needed.
    virtual void release(const QString &copy) = 0;
};

// What a save does with a file that must be overwritten in place (a new file
// would lose its other hard links, its owner or group, or its folder takes no
// new file) when no safety copy of it can be kept.
enum class WithoutCopy {
    // Nothing is written: the save fails with NoSafetyCopy, for the caller to
    // ask the user.
    Refuse,
    // Overwritten in place all the same; the user was told.
    Overwrite,
};

// How a file was saved.
enum class SaveMethod {
    // A new file, written whole, took the place of the old one.
    Replaced,
    // The old file was overwritten, because a new one would have lost
    // something of it: other hard links, its owner or group, or a folder that
    // takes no new file.
    InPlace,
};

struct FileSave
{
    enum class Status { Written, CannotCreate, WriteFailed, NoSafetyCopy };
    Status status = Status::Written;
    int error = 0; // the system's errno for a failure
    SaveMethod method = SaveMethod::Replaced;

    bool ok() const { return status == Status::Written; }
    // "Cannot create file %s", or "Stream write error" with the file and the
    // system's reason, or why a file was not overwritten without a copy.
    QString message(const QString &path) const;
};

// The question asked before a file is overwritten in place without a safety
// copy (after a save failed with NoSafetyCopy).
QString withoutCopyQuestion(const QString &path);

// Writes the bytes as the file at path (a symbolic link is followed) so that
// a failed write leaves the old content whole, and keeps what belongs to the
// file: its owner and group, its mode, its access control lists and extended
// attributes, its other hard links. A file that has to be overwritten in
// place gets a safety copy first; when none can be kept (or copies is null),
// withoutCopy decides. Never is the file replaced by one that loses any of
// these.
FileSave saveFile(const QString &path, QByteArrayView bytes, SafetyCopies *copies = nullptr,
                  WithoutCopy withoutCopy = WithoutCopy::Refuse);

// Where a file is, told apart from every other: its device and inode (a link
// followed). Two names with one identity are one file.
struct FileIdentity
{
    quint64 device = 0;
    quint64 inode = 0;
    bool isValid() const { return inode != 0; }
    friend bool operator==(const FileIdentity &, const FileIdentity &) = default;
};
// The identity of the file at path; invalid when there is none.
FileIdentity identityOf(const QString &path);
inline size_t qHash(const FileIdentity &id, size_t seed = 0)
{
    return ::qHash(id.device, seed) ^ ::qHash(id.inode, seed);
}

// What the link at path leads to, as written in it; empty when path is no
// symbolic link.
QString linkTargetOf(const QString &path);

// Throws PlatformError with the message of a failed save.
void throwIfFailed(const FileSave &save, const QString &path);

} // namespace orvex
