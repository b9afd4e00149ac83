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

} // namespace orvex
