#pragma once

#include <QByteArray>
#include <QStringList>

namespace orvex {

// The project file: one entry per line, each followed by CR LF; an empty
// project is a file of zero bytes.

// Lines end at CR LF, a lone LF or a lone CR; a NUL or a Ctrl-Z ends the
// text. Empty lines are empty entries. Entries are kept whole.
QStringList parseProjectText(const QByteArray &bytes);
QByteArray projectText(const QStringList &entries);

// Throw PlatformError when the file cannot be read or written; a file with
// a NUL byte that is not padding at its end is not read. Writing goes
// to a new file that replaces the old one only once it is complete.
QStringList readProjectFile(const QString &path);
void writeProjectFile(const QString &path, const QStringList &entries);

} // namespace orvex
