#pragma once

#include <QByteArrayView>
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
    enum class Status { Written, CannotCreate, WriteFailed };
    Status status = Status::Written;
    int error = 0; // the system's errno for a failure
    SaveMethod method = SaveMethod::Replaced;

    bool ok() const { return status == Status::Written; }
    // "Cannot create file %s", or "Stream write error" with the file and the
    // system's reason.
    QString message(const QString &path) const;
};

// Writes the bytes as the file at path (a symbolic link is followed) so that
// a failed write leaves the old content whole, and keeps what belongs to the
// file: its owner and group, its mode, its access control lists and extended
// attributes, its other hard links. A file that has to be overwritten in
// place gets a safety copy first (when copies is null, or no copy can be
// kept, it is replaced when it can be, else not written at all).
FileSave saveFile(const QString &path, QByteArrayView bytes, SafetyCopies *copies = nullptr);

// Throws PlatformError with the message of a failed save.
void throwIfFailed(const FileSave &save, const QString &path);

} // namespace orvex
