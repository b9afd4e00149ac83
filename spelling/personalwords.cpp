#include "spelling/personalwords.h"

#include "files/errors.h"
#include "files/filesave.h"
#include "files/pagefile.h"
#include "spelling/spellchecker.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>
#include <QStringDecoder>

namespace orvex::spelling {

namespace {

// A larger file is no word list a person keeps; only its start is read.
constexpr qsizetype LargestList = 4 * 1024 * 1024;

QByteArray readHead(const QString &path)
{
    try {
        return readFileHead(path, LargestList);
    } catch (const PlatformError &) {
        return {};
    }
}

} // namespace

QString personalWordsPath()
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return QDir(data).filePath(QStringLiteral("orvex/words.txt"));
}

bool isListableWord(const QString &word)
{
    if (word.isEmpty() || word.size() > Checker::LongestWord)
        return false;
    for (const QChar c : word) {
        if (c.isSpace() || c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

QStringList parsePersonalWords(QByteArrayView bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    QStringList words;
    QSet<QString> seen;
    qsizetype from = 0;
    while (from < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', from);
        if (end < 0)
            end = bytes.size();
        QByteArrayView line = bytes.sliced(from, end - from);
        from = end + 1;
        if (line.endsWith('\r'))
            line.chop(1);
        QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        const QString word = QString(utf8.decode(line)).trimmed();
        if (utf8.hasError() || !isListableWord(word) || seen.contains(word))
            continue;
        seen.insert(word);
        words << word;
    }
    return words;
}

QStringList readPersonalWords(const QString &path)
{
    return parsePersonalWords(readHead(path));
}

bool addPersonalWord(const QString &path, const QString &word, QString *problem)
{
    if (!isListableWord(word))
        return false;
    // The whole list is written again: one that cannot be read whole (no
    // regular file, or too large for a list) is left as it is.
    QByteArray bytes;
    if (QFileInfo::exists(path)) {
        try {
            bytes = readPageFile(path, LargestList);
        } catch (const PlatformError &error) {
            if (problem)
                *problem = refusalReason(path, error.message());
            return false;
        }
    }
    if (parsePersonalWords(bytes).contains(word))
        return true;
    if (!bytes.isEmpty() && !bytes.endsWith('\n'))
        bytes += '\n';
    bytes += word.toUtf8() + '\n';
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    // As a page is saved: the list keeps its owner, mode, links and
    // attributes.
    return saveFile(path, bytes, nullptr, WithoutCopy::Overwrite).ok();
}

} // namespace orvex::spelling
