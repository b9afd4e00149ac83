#include "project/projectfile.h"

#include "files/errors.h"
#include "files/filesave.h"
#include "files/pagefile.h"
#include "pages/nulbytes.h"

#include <QFile>
#include <QFileInfo>

namespace orvex {

namespace {

constexpr char CtrlZ = 26;

} // namespace

// Entries are file paths: they are read and written in the file system's
// own encoding of names.
QStringList parseProjectText(const QByteArray &bytes)
{
    QStringList entries;
    QByteArray line;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes.at(i);
        if (c == '\0' || c == CtrlZ)
            break;
        if (c == '\r' || c == '\n') {
            entries << QFile::decodeName(line);
            line.clear();
            if (c == '\r' && i + 1 < bytes.size() && bytes.at(i + 1) == '\n')
                ++i;
            continue;
        }
        line += c;
    }
    if (!line.isEmpty())
        entries << QFile::decodeName(line);
    return entries;
}

QByteArray projectText(const QStringList &entries)
{
    QByteArray bytes;
    for (const QString &entry : entries)
        bytes += QFile::encodeName(entry) + "\r\n";
    return bytes;
}

QStringList readProjectFile(const QString &path)
{
    // Read as pages are: a FIFO, a device or a folder is refused without
    // waiting on it, and so is a file whose entries would end at a NUL with
    // more after it (a save would drop them).
    const QByteArray bytes = readPageFile(path);
    if (findNulBytes(bytes, QString(), false) == NulBytes::Inside)
        throw PlatformError(nulBytesMessage(path));
    return parseProjectText(bytes);
}

void writeProjectFile(const QString &path, const QStringList &entries)
{
    throwIfFailed(saveFile(path, projectText(entries)), path);
}

} // namespace orvex
