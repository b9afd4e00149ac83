#pragma once

#include <QByteArray>
#include <QString>

namespace orvex {

// The largest page file the editor opens.
constexpr qint64 DefaultPageLimit = 64 * 1024 * 1024;

// The message that refuses a file over the limit ("Text greater than 64M").
QString tooLargeMessage(qint64 limit);

// The bytes of a page file, read in one pass. Only a regular file is read (a
// folder, a FIFO or a device is refused without waiting on it); a file of
// more than `limit` bytes, also one that grows past it while it is read, is
// refused with tooLargeMessage(). Throws PlatformError.
QByteArray readPageFile(const QString &path, qint64 limit = DefaultPageLimit);

// At most the first `limit` bytes of a file, opened as readPageFile() opens
// one: only a regular file is read, nothing waits. Throws PlatformError.
QByteArray readFileHead(const QString &path, qint64 limit);

// Why a file that readPageFile() or readFileHead() refused was refused, for a
// message after the file's name: "it is not a regular file" for a folder, a
// FIFO or a device, else the error's own message.
QString refusalReason(const QString &path, const QString &message);

} // namespace orvex
