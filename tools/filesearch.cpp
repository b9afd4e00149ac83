#include "tools/filesearch.h"

#include "files/errors.h"
#include "files/pagefile.h"
#include "files/wholefile.h"
#include "pages/encodings.h"
#include "pages/pagecodec.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>
#include <cstring>
#include <functional>
#include <numeric>
#include <optional>
#include <sys/stat.h>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace orvex::filesearch {

namespace {

// How much of a long line the list shows on each side of a match.
constexpr qsizetype ShownAround = 80;

// A stored text: the decoded characters with their own line ends.
struct Stored
{
    QString encoding;
    // Length in bytes of the byte order mark, which is not part of the decoded text; byte
    // positions in replaceInBytes start after it.
    qsizetype markLength = 0;
    QString decoded;
    // When this is set, the decoded text is left empty.
    QString problem;
};

Stored decodeStored(QByteArrayView bytes)
{
    Stored stored;
    const pagecodec::Detection detection = pagecodec::detectEncoding(bytes);
    stored.encoding = detection.encoding;
    if (detection.byteOrderMark)
        stored.markLength = encodings::byteOrderMark(detection.encoding).size();
    const QByteArrayView body = bytes.sliced(stored.markLength);
    std::optional<QString> decoded = encodings::decode(body, stored.encoding);
    if (!decoded) {
        // Bytes not valid in the encoding: every byte is a character of
        // Windows-1252, as when the editor opens such a page.
        stored.encoding = encodings::Windows1252;
        // The fallback decodes all the bytes, a mark's included, so the text now starts at byte 0
        // and the length must say so.
        stored.markLength = 0;
        decoded = encodings::decode(bytes, stored.encoding);
    }
    // Tested after decoding, since plain UTF-16 text has NUL bytes but no NUL characters.
    if (!decoded || decoded->contains(QChar(0)))
        stored.problem = QStringLiteral("binary file");
    else
        stored.decoded = std::move(*decoded);
    return stored;
}

// The text with every line end one LF, and where a CR of a CR LF was taken
// out (the position of its LF in the result).
struct Searchable
{
    QString text;
    // In ascending order, which decodedOf in replaceInBytes relies on.
    std::vector<qsizetype> removedCr;
};

// "a\r\nb\rc" becomes "a\nb\nc" with one entry, 1: the CR of the pair is taken out and its LF
// lands at position 1. The lone CR is swapped one for one and shifts nothing, so it is not
// recorded.
Searchable searchableOf(const QString &decoded)
{
    Searchable result;
    if (!decoded.contains(u'\r')) {
        result.text = decoded;
        return result;
    }
    // The result is at most as long as the input, so it is written in place and cut to its length
    // at the end.
    result.text.resize(decoded.size());
    QChar *out = result.text.data();
    qsizetype n = 0;
    for (qsizetype i = 0; i < decoded.size(); ++i) {
        const QChar c = decoded[i];
        if (c == u'\r') {
            if (i + 1 < decoded.size() && decoded[i + 1] == u'\n') {
                result.removedCr.push_back(n);
                continue;
            }
            out[n++] = u'\n';
        } else {
            out[n++] = c;
        }
    }
    result.text.truncate(n);
    return result;
}

// Encodings in which an ASCII byte is always that ASCII character.
bool asciiSafe(const QString &encoding)
{
    static const QStringList unsafe = {QStringLiteral("Shift_JIS"), QStringLiteral("ISO-2022-JP"),
                                       QStringLiteral("GBK"), QStringLiteral("gb18030"),
                                       QStringLiteral("Big5")};
    // UTF-16 stores an ASCII character in two bytes, so a search for the single bytes would miss
    // real matches. Answering false only costs time: the file is then decoded and searched in
    // full.
    return !encodings::isUtf16(encoding) && !unsafe.contains(encoding);
}

// The bytes every match holds as they are, in an encoding where an ASCII
// byte is always that character: the literal find text when it is all ASCII
// and has no line break; empty otherwise.
QByteArray asciiLiteral(const search::Pattern &pattern)
{
    const std::optional<QString> literal = pattern.literal();
    if (!literal || literal->contains(u'\n') || literal->contains(u'\r'))
        return {};
    for (const QChar c : *literal) {
        if (c.unicode() >= 0x80)
            return {};
    }
    return literal->toLatin1();
}

// How seldom a byte stands in a page's text, roughly: the letters by their
// frequency in prose, markup and blanks the most common.
int rarity(uchar c)
{
    static constexpr char byFrequency[] = " e<>/=\"taoinsrhldcumfpgwybvkxjqz";
    const char lower = char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    const char *at = static_cast<const char *>(memchr(byFrequency, lower, sizeof byFrequency - 1));
    if (!at)
        return c >= 0x80 ? 40 : 30; // digits, punctuation, bytes beyond ASCII
    return int(at - byFrequency) + (lower != char(c) ? 10 : 0);
}

// Finds a text in bytes as glibc's memmem does, but skips with memchr to the
// needle's rarest byte, which a page holds seldom: far fewer places to look
// at than a search that restarts its tables at every match.
class BytesFinder
{
public:
    explicit BytesFinder(const QByteArray &needle) : m_needle(needle)
    {
        for (qsizetype i = 1; i < needle.size(); ++i) {
            if (rarity(uchar(needle[i])) > rarity(uchar(needle[m_rareAt])))
                m_rareAt = i;
        }
    }

    // The first place at or after from, or nullptr.
    const char *find(QByteArrayView bytes, qsizetype from = 0) const
    {
        const qsizetype length = m_needle.size();
        if (length == 0 || bytes.size() - from < length)
            return nullptr;
        const char rare = m_needle[m_rareAt];
        const char *at = bytes.data() + from + m_rareAt;
        const char *end = bytes.data() + bytes.size() - length + m_rareAt + 1;
        while (at < end) {
            at = static_cast<const char *>(memchr(at, rare, size_t(end - at)));
            if (!at)
                return nullptr;
            const char *start = at - m_rareAt;
            if (memcmp(start, m_needle.constData(), size_t(length)) == 0)
                return start;
            ++at;
        }
        return nullptr;
    }

private:
    QByteArray m_needle;
    qsizetype m_rareAt = 0;
};

bool isAscii(QByteArrayView bytes)
{
    // Eight bytes at a time: no byte of the word has its high bit set.
    quint64 any = 0;
    qsizetype i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        quint64 word;
        memcpy(&word, bytes.data() + i, sizeof word);
        any |= word;
    }
    for (; i < bytes.size(); ++i)
        any |= quint64(uchar(bytes[i]));
    return (any & 0x8080808080808080ULL) == 0;
}

// Whether the ASCII characters of the decoded text are the ASCII bytes of
// the file, one for one: an all-ASCII file in an ASCII-safe encoding; a
// Windows-1252 file (every byte one character, those beyond ASCII beyond
// it); a UTF-8 file, where no byte of a longer sequence is ASCII, and whose
// bytes, when they are not valid, are read as Windows-1252.
bool asciiBytesAreCharacters(QByteArrayView bytes, const QString &encoding)
{
    return encoding == encodings::Utf8 || encoding == encodings::Windows1252 || isAscii(bytes);
}

// What the bytes alone tell of the matches, before any decoding.
enum class RawVerdict {
    CannotMatch, // no match: the file is neither decoded nor searched further
    Counted,     // counted in the bytes, as the decoded text would count them
    Decode,      // the file is decoded and searched
};

// A file whose bytes lack the ASCII text every match holds cannot match
// (most files of a folder). The matches of an exact pattern are counted in
// the bytes when no hit is listed and each ASCII byte of the file, which has
// no NUL, is that character of its decoded text (which is then never a
// binary file); line ends, which the searched text makes LFs, are not in the
// pattern.
RawVerdict rawVerdict(QByteArrayView bytes, const search::Pattern &pattern, int maxHits, int &count)
{
    const QByteArray literal = asciiLiteral(pattern);
    if (literal.isEmpty())
        return RawVerdict::Decode;
    // Left undecided, the file reads as UTF-8 or Windows-1252: both read an
    // ASCII byte as that character (see asciiBytesAreCharacters()).
    const std::optional<pagecodec::Detection> decided = pagecodec::decidedEncoding(bytes);
    const QString encoding = decided ? decided->encoding : encodings::Utf8;
    if (!asciiSafe(encoding))
        return RawVerdict::Decode;
    // A NUL byte makes a binary file, which is reported as such.
    if (memchr(bytes.data(), 0, size_t(bytes.size())))
        return RawVerdict::Decode;
    const BytesFinder finder(literal);
    const char *at = finder.find(bytes);
    if (!at)
        return RawVerdict::CannotMatch;
    if (maxHits > 0 || !pattern.options().isExact() || !asciiBytesAreCharacters(bytes, encoding))
        return RawVerdict::Decode;
    // Without overlaps, as the search of the text finds them.
    count = 0;
    for (; at; at = finder.find(bytes, at - bytes.data() + literal.size()))
        ++count;
    return RawVerdict::Counted;
}

// When a file was last changed, and its size, to see whether it changed
// while it was read; a plain stat, which costs far less than a QFileInfo.
struct Stamp
{
    qint64 modifiedNs = -1;
    qint64 size = -1;
};

Stamp stampOf(const QString &path)
{
    struct stat status
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return {};
    return {qint64(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec,
            qint64(status.st_size)};
}

// The hash in hexadecimal, a colon and the length in bytes. The seed is fixed so that the same
// bytes give the same digest at search and at replace time; it is meant for comparing within one
// run, not for storing.
QByteArray digestOf(QByteArrayView bytes)
{
    const size_t hash = qHashBits(bytes.data(), size_t(bytes.size()), 0x5eed);
    return QByteArray::number(qulonglong(hash), 16) + ':' + QByteArray::number(bytes.size());
}

// The first line end found stands for the whole file, even when others follow: "a\rb\nc" gives CR.
// A text without one gives CR LF.
QString lineEndOf(const QString &decoded)
{
    const qsizetype at = decoded.indexOf(QRegularExpression(QStringLiteral("[\\r\\n]")));
    if (at < 0)
        return QStringLiteral("\r\n");
    if (decoded[at] == u'\n')
        return QStringLiteral("\n");
    return at + 1 < decoded.size() && decoded[at + 1] == u'\n' ? QStringLiteral("\r\n")
                                                               : QStringLiteral("\r");
}

// The replacement as a save writes the same change (see replaceInBytes()),
// its breaks as the file's.
pagecodec::Encoded encodeReplacement(QString text, const QString &encoding, const QString &lineEnd,
                                     pagecodec::Entities entities, bool inRawText)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    const QByteArray end = encodings::encode(lineEnd, encoding);
    pagecodec::Encoded encoded;
    const QStringList pieces = text.split(u'\n');
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        if (i > 0)
            encoded.bytes += end;
        const pagecodec::Encoded piece =
            pagecodec::encodeFragment(pieces[i], encoding, entities, inRawText);
        encoded.bytes += piece.bytes;
        encoded.rawTextLacked = encoded.rawTextLacked || piece.rawTextLacked;
    }
    return encoded;
}

// Whether a position of the text stands in raw text; asked in ascending
// order, so that the text is looked through once, and only up to the last
// position asked.
class RawTextWalk
{
public:
    explicit RawTextWalk(QStringView text) : m_text(text), m_range(pagecodec::nextRawText(text, 0))
    {
    }
    bool inRawText(qsizetype position)
    {
        while (m_range.end <= position && m_range.end < m_text.size())
            m_range = pagecodec::nextRawText(m_text, m_range.end);
        return m_range.begin <= position && position < m_range.end;
    }

private:
    QStringView m_text;
    pagecodec::RawTextRange m_range;
};

QString lackedNotice(const QString &encoding)
{
    return QStringLiteral("A script or style held characters that %1 cannot hold: they were "
                          "written as numeric references.")
        .arg(encoding);
}

// The file's own identity, and whether the name is a symbolic link (then
// the identity is that of the file it leads to).
FileIdentity nameIdentity(const QString &path, bool &link)
{
    struct stat status
    {
    };
    link = false;
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return {};
    link = S_ISLNK(status.st_mode);
    return link ? identityOf(path) : FileIdentity{quint64(status.st_dev), quint64(status.st_ino)};
}

// Why a link is not followed by Replace in Files of a folder; empty when it
// may be.
QString linkRefused(const QString &path, const QString &root, const NameFilter &filter)
{
    const QString target = QFileInfo(path).canonicalFilePath();
    if (target.isEmpty())
        return {}; // broken or a loop: reading it says so
    if (!target.startsWith(root + u'/'))
        return QStringLiteral("a link to %1, outside the searched folder").arg(target);
    if (!filter.matches(QFileInfo(target).fileName()))
        return QStringLiteral("a link to %1, which the file filter does not take").arg(target);
    return {};
}

// The column a stored line's prefix has in the editor, where the entities
// it holds read as one character each.
int editorColumnOf(QStringView prefix, const QString &encoding)
{
    if (!prefix.contains(u'&'))
        return int(prefix.size()) + 1;
    const std::optional<pagecodec::Decoded> decoded =
        pagecodec::decodePage(encodings::encode(prefix, encoding), encoding, pagecodec::Breaks::Lf);
    return decoded ? int(decoded->text.size()) + 1 : int(prefix.size()) + 1;
}

// Lists a folder and its subfolders by their names as stored: a name whose
// bytes are not UTF-8 is listed too (with replacement characters, so that
// the search reports the file it cannot open), and so is what is under a
// folder of such a name. Links to folders are not followed.
void addFilesIn(const QByteArray &folder, const NameFilter &filter,
                const std::function<bool()> &cancelled, QStringList &files)
{
    DIR *dir = ::opendir(folder.constData());
    if (!dir)
        return;
    const int fd = ::dirfd(dir);
    while (const dirent *entry = ::readdir(dir)) {
        if (cancelled && cancelled())
            break;
        const char *name = entry->d_name;
        if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0')))
            continue;
        bool isFolder = entry->d_type == DT_DIR;
        bool leadsToFolder = false;
        if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK) {
            struct stat status
            {
            };
            isFolder =
                ::fstatat(fd, name, &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(status.st_mode);
            leadsToFolder =
                !isFolder && ::fstatat(fd, name, &status, 0) == 0 && S_ISDIR(status.st_mode);
        }
        const QByteArray path = folder.endsWith('/') ? folder + name : folder + '/' + name;
        if (isFolder)
            addFilesIn(path, filter, cancelled, files);
        else if (!leadsToFolder && filter.matches(QFile::decodeName(name)))
            files << QFile::decodeName(path);
    }
    ::closedir(dir);
}

} // namespace

NameFilter::NameFilter(const QString &filter)
{
    static const QRegularExpression separators(QStringLiteral("[;,\\s]+"));
    bool allEndings = true;
    for (const QString &part : filter.split(separators, Qt::SkipEmptyParts)) {
        m_patterns << QRegularExpression::fromWildcard(
            part, Qt::CaseSensitive, QRegularExpression::DefaultWildcardConversion);
        const QStringView ending = QStringView(part).mid(1);
        static const QRegularExpression wild(QStringLiteral("[*?\\[\\]\\\\]"));
        if (part.startsWith(u'*') && !ending.isEmpty() && !wild.match(ending).hasMatch())
            m_endings << ending.toString();
        else
            allEndings = false;
    }
    if (!allEndings)
        m_endings.clear();
}

bool NameFilter::matches(const QString &fileName) const
{
    if (m_patterns.isEmpty())
        return true;
    if (!m_endings.isEmpty()) {
        return std::any_of(m_endings.cbegin(), m_endings.cend(),
                           [&](const QString &ending) { return fileName.endsWith(ending); });
    }
    return std::any_of(m_patterns.cbegin(), m_patterns.cend(),
                       [&](const QRegularExpression &re) { return re.match(fileName).hasMatch(); });
}

QStringList filesInFolder(const QString &folder, const NameFilter &filter,
                          const std::function<bool()> &cancelled)
{
    QStringList files;
    addFilesIn(QFile::encodeName(folder), filter, cancelled, files);
    std::sort(files.begin(), files.end());
    return files;
}

QList<FileResult> oneNamePerFile(QStringList &files, const QString &folder,
                                 const NameFilter *filter)
{
    QList<FileResult> refused;
    const QString root = folder.isEmpty() ? QString() : QFileInfo(folder).canonicalFilePath();
    // A char for each name, not a bit, as the names are looked at on all
    // cores.
    std::vector<char> links(size_t(files.size()));
    std::vector<FileIdentity> identities(size_t(files.size()));
    std::vector<bool> kept(size_t(files.size()), true);
    std::vector<qsizetype> indices(size_t(files.size()));
    std::iota(indices.begin(), indices.end(), qsizetype(0));
    QtConcurrent::blockingMap(indices, [&](qsizetype i) {
        bool link = false;
        identities[size_t(i)] = nameIdentity(files[i], link);
        links[size_t(i)] = link;
    });
    QSet<FileIdentity> seen;
    for (const bool linksNow : {false, true}) {
        for (qsizetype i = 0; i < files.size(); ++i) {
            if (bool(links[size_t(i)]) != linksNow)
                continue;
            if (linksNow && !root.isEmpty() && filter) {
                const QString why = linkRefused(files[i], root, *filter);
                if (!why.isEmpty()) {
                    FileResult result;
                    result.path = files[i];
                    result.problem = why;
                    refused << result;
                    kept[size_t(i)] = false;
                    continue;
                }
            }
            const FileIdentity identity = identities[size_t(i)];
            if (!identity.isValid())
                continue; // reading it says what is wrong
            if (seen.contains(identity))
                kept[size_t(i)] = false;
            else
                seen.insert(identity);
        }
    }
    QStringList left;
    left.reserve(files.size());
    for (qsizetype i = 0; i < files.size(); ++i) {
        if (kept[size_t(i)])
            left << files[i];
    }
    files = std::move(left);
    return refused;
}

// The line count goes forward with the matches instead of starting over for each, so the whole
// text is scanned for breaks at most once. This needs the matches in ascending order.
FileResult searchText(const QString &text, const search::Pattern &pattern, int maxHits)
{
    FileResult result;
    qsizetype lineStart = 0;
    qsizetype scanned = 0;
    int line = 1;
    const search::Outcome outcome = pattern.findAll(text, [&](const search::Match &match) {
        ++result.count;
        // Returning true keeps the scan going, so matches past the limit are still counted. A
        // limit of 0 gives a count without a list.
        if (result.hits.size() >= std::min(maxHits, MaxHitsListed))
            return true;
        for (; scanned < match.start; ++scanned) {
            if (text[scanned] == u'\n') {
                ++line;
                lineStart = scanned + 1;
            }
        }
        // Looked for from the end of the match, so that a match over several lines is shown whole.
        qsizetype lineEnd = text.indexOf(u'\n', match.start + match.length);
        if (lineEnd < 0)
            lineEnd = text.size();
        // With a match 200 characters into a long line, the shown text starts at 120 and the mark
        // stands at 80 in it.
        const qsizetype shownStart = std::max(lineStart, match.start - ShownAround);
        const qsizetype shownEnd = std::min(lineEnd, match.start + match.length + ShownAround);
        Hit hit;
        hit.line = line;
        hit.column = int(match.start - lineStart) + 1;
        hit.start = match.start;
        hit.length = match.length;
        hit.lineText = text.mid(shownStart, shownEnd - shownStart);
        // One character for one, so the mark's position and length still fit.
        hit.lineText.replace(u'\n', QChar(0x21B5)); // a match that spans lines
        hit.markStart = int(match.start - shownStart);
        hit.markLength = int(std::min(match.length, shownEnd - match.start));
        result.hits << hit;
        return true;
    });
    // Matches found before the limit was reached stay in the result, so a caller has to look at
    // the problem as well as the count.
    if (outcome == search::Outcome::TooComplex)
        result.problem = QStringLiteral("the pattern needs too much backtracking here");
    return result;
}

StoredText readStoredText(const QString &path)
{
    StoredText result;
    try {
        Stored stored = decodeStored(readPageFile(path));
        result.text = std::move(stored.decoded);
        result.problem = std::move(stored.problem);
    } catch (const PlatformError &error) {
        result.problem = error.message();
    }
    return result;
}

FileResult searchFile(const QString &path, const search::Pattern &pattern, int maxHits)
{
    FileResult result;
    result.path = path;
    result.identity = identityOf(path);
    QByteArray bytes;
    const Stamp before = stampOf(path);
    try {
        bytes = readPageFile(path);
    } catch (const PlatformError &error) {
        result.problem = error.message();
        return result;
    }
    const Stamp after = stampOf(path);
    if (after.modifiedNs != before.modifiedNs || after.size != bytes.size()) {
        result.problem = QStringLiteral("changed while it was searched");
        return result;
    }
    // Only a file with matches is replaced in, and needs what was read.
    switch (rawVerdict(bytes, pattern, maxHits, result.count)) {
    case RawVerdict::CannotMatch:
        return result;
    case RawVerdict::Counted:
        result.digest = digestOf(bytes);
        return result;
    case RawVerdict::Decode:
        result.digest = digestOf(bytes);
        break;
    }
    const Stored stored = decodeStored(bytes);
    if (!stored.problem.isEmpty()) {
        result.problem = stored.problem;
        return result;
    }
    const Searchable searchable = searchableOf(stored.decoded);
    FileResult found = searchText(searchable.text, pattern, maxHits);
    result.count = found.count;
    result.hits = std::move(found.hits);
    result.problem = found.problem;
    return result;
}

int editorColumn(const QString &path, int line, int column)
{
    QByteArray bytes;
    try {
        bytes = readPageFile(path);
    } catch (const PlatformError &) {
        return column;
    }
    const Stored stored = decodeStored(bytes);
    const QString text = searchableOf(stored.decoded).text;
    qsizetype lineStart = 0;
    // Skips line - 1 breaks. A line past the end of the text leaves lineStart at -1, and the
    // stored column is returned.
    for (int l = 1; l < line && lineStart >= 0; ++l) {
        lineStart = text.indexOf(u'\n', lineStart);
        if (lineStart >= 0)
            ++lineStart;
    }
    if (lineStart < 0)
        return column;
    return editorColumnOf(QStringView(text).mid(lineStart, column - 1), stored.encoding);
}

namespace {

// Each span of the searchable text, in ascending order, and what goes in its
// place; returns Outcome::TooComplex to give up.
using SpanWalk = std::function<search::Outcome(
    const QString &searchable,
    const std::function<bool(qsizetype start, qsizetype length, const QString &text)> &)>;

Replaced replaceSpans(const QByteArray &bytes, const SpanWalk &walk, pagecodec::Entities entities)
{
    Replaced result;
    const Stored stored = decodeStored(bytes);
    if (!stored.problem.isEmpty()) {
        result.problem = stored.problem;
        return result;
    }
    const Searchable searchable = searchableOf(stored.decoded);
    const QString lineEnd = lineEndOf(stored.decoded);
    const QString &encoding = stored.encoding;

    // The position in the decoded text of a position in the searchable one;
    // asked in ascending order.
    std::size_t crsBefore = 0;
    const auto decodedOf = [&](qsizetype position) {
        while (crsBefore < searchable.removedCr.size() &&
               searchable.removedCr[crsBefore] < position)
            ++crsBefore;
        return position + qsizetype(crsBefore);
    };

    QByteArray out = bytes.left(stored.markLength);
    out.reserve(bytes.size());
    qsizetype bytePosition = stored.markLength;
    qsizetype decodedPosition = 0;
    // The bytes of a stretch of the decoded text, which must be the file's
    // own bytes at the place reached: otherwise changing the file would
    // change more than the matches.
    const auto passOver = [&](qsizetype decodedEnd) {
        const QByteArray own = encodings::encode(
            QStringView(stored.decoded).mid(decodedPosition, decodedEnd - decodedPosition),
            encoding);
        if (QByteArrayView(bytes)
                .sliced(bytePosition)
                .first(std::min(own.size(), bytes.size() - bytePosition)) != own)
            return false;
        bytePosition += own.size();
        decodedPosition = decodedEnd;
        return true;
    };
    bool faithful = true;
    bool rawTextLacked = false;
    // Only a character beyond ASCII (or NUL) is written otherwise in script
    // and style: the page is looked through for them only then.
    std::optional<RawTextWalk> rawText;
    const auto inRawText = [&](const QString &replacement, qsizetype position) {
        const bool ascii = std::all_of(replacement.cbegin(), replacement.cend(), [](QChar c) {
            return c.unicode() != 0 && c.unicode() < 0x80;
        });
        if (ascii)
            return false;
        if (!rawText)
            rawText.emplace(stored.decoded);
        return rawText->inRawText(position);
    };
    const search::Outcome outcome =
        walk(searchable.text, [&](qsizetype spanStart, qsizetype spanLength, const QString &text) {
            const qsizetype start = decodedOf(spanStart);
            const qsizetype end = decodedOf(spanStart + spanLength);
            const qsizetype copyFrom = bytePosition;
            if (start < decodedPosition || !passOver(start)) {
                faithful = false;
                return false;
            }
            out += QByteArrayView(bytes).sliced(copyFrom, bytePosition - copyFrom);
            if (!passOver(end)) {
                faithful = false;
                return false;
            }
            const pagecodec::Encoded replacement =
                encodeReplacement(text, encoding, lineEnd, entities, inRawText(text, start));
            out += replacement.bytes;
            rawTextLacked = rawTextLacked || replacement.rawTextLacked;
            ++result.count;
            return true;
        });
    if (outcome == search::Outcome::TooComplex) {
        result =
            Replaced{{}, 0, QStringLiteral("the pattern needs too much backtracking here"), {}};
        return result;
    }
    if (!faithful) {
        result = Replaced{{},
                          0,
                          QStringLiteral("its bytes do not read back the same in %1, so it "
                                         "cannot be changed without changing other text")
                              .arg(encoding),
                          {}};
        return result;
    }
    out += QByteArrayView(bytes).sliced(bytePosition);
    result.bytes = std::move(out);
    if (rawTextLacked)
        result.notice = lackedNotice(encoding);
    return result;
}

} // namespace

Replaced replaceInBytes(const QByteArray &bytes, const search::Pattern &pattern,
                        const QString &replaceText, pagecodec::Entities entities)
{
    const SpanWalk walk = [&](const QString &searchable, const auto &replace) {
        return pattern.findAll(searchable, [&](const search::Match &m) {
            return replace(m.start, m.length, pattern.replacementFor(searchable, m, replaceText));
        });
    };
    return replaceSpans(bytes, walk, entities);
}

Replaced replaceSpansInBytes(const QByteArray &bytes, const QList<SpanReplacement> &spans,
                             pagecodec::Entities entities)
{
    const SpanWalk walk = [&](const QString &searchable, const auto &replace) {
        for (const SpanReplacement &span : spans) {
            if (span.start < 0 || span.length < 0 || span.start + span.length > searchable.size() ||
                !replace(span.start, span.length, span.text))
                return search::Outcome::Found;
        }
        return search::Outcome::Found;
    };
    Replaced replaced = replaceSpans(bytes, walk, entities);
    if (replaced.problem.isEmpty() && replaced.count != spans.size())
        replaced = Replaced{{}, 0, QStringLiteral("the changes do not fit the file's text"), {}};
    return replaced;
}

SearchedText readSearchedText(const QString &path)
{
    SearchedText stored;
    stored.file.path = path;
    stored.file.identity = identityOf(path);
    QByteArray bytes;
    const Stamp before = stampOf(path);
    try {
        bytes = readPageFile(path);
    } catch (const PlatformError &error) {
        stored.file.problem = error.message();
        return stored;
    }
    const Stamp after = stampOf(path);
    if (after.modifiedNs != before.modifiedNs || after.size != bytes.size()) {
        stored.file.problem = QStringLiteral("changed while it was read");
        return stored;
    }
    stored.file.digest = digestOf(bytes);
    const Stored decoded = decodeStored(bytes);
    if (!decoded.problem.isEmpty()) {
        stored.file.problem = decoded.problem;
        return stored;
    }
    stored.text = searchableOf(decoded.decoded).text;
    return stored;
}

QString unchangedProblem(const FileResult &read)
{
    QByteArray bytes;
    try {
        bytes = readPageFile(read.path);
    } catch (const PlatformError &error) {
        return error.message();
    }
    if (digestOf(bytes) != read.digest || identityOf(read.path) != read.identity)
        return QStringLiteral("changed since it was read");
    return {};
}

namespace {

QString replaceProblem(const FileSave &save)
{
    const QString reason = QString::fromLocal8Bit(std::strerror(save.error));
    switch (save.status) {
    case FileSave::Status::Written:
        break;
    case FileSave::Status::NoSafetyCopy:
        return QStringLiteral("no safety copy of it can be kept, and a new file would lose its "
                              "other hard links, its owner or its permissions; the file is as "
                              "it was");
    case FileSave::Status::CannotCreate:
        return QStringLiteral("cannot be written (%1); the file is as it was").arg(reason);
    case FileSave::Status::WriteFailed:
        return QStringLiteral("could not be written (%1); the file is as it was").arg(reason);
    }
    return {};
}

} // namespace

namespace {

FileReplaced replaceInFileWith(const FileResult &searched, const WriteChoices &choices,
                               const std::function<Replaced(const QByteArray &)> &replace)
{
    FileReplaced result;
    const QString &path = searched.path;
    result.path = path;
    QByteArray bytes;
    try {
        bytes = readPageFile(path);
    } catch (const PlatformError &error) {
        result.problem = error.message();
        return result;
    }
    // Another file put at the name (a link planted since) is not written.
    if (digestOf(bytes) != searched.digest || identityOf(path) != searched.identity) {
        result.problem = QStringLiteral("changed since the search; not replaced");
        return result;
    }
    // A file nobody may write counts as read-only also for root, who could.
    const QFileInfo info(path);
    const QFile::Permissions writeBits = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    if (!info.isWritable() || !(info.permissions() & writeBits)) {
        result.problem = QStringLiteral("the file is read-only");
        return result;
    }
    Replaced replaced = replace(bytes);
    if (!replaced.problem.isEmpty() || replaced.count == 0) {
        result.problem = replaced.problem;
        return result;
    }
    const FileSave save = saveFile(path, replaced.bytes, choices.copies);
    if (!save.ok()) {
        result.problem = replaceProblem(save);
        return result;
    }
    result.count = replaced.count;
    result.notice = replaced.notice;
    return result;
}

} // namespace

FileReplaced replaceInFile(const FileResult &searched, const search::Pattern &pattern,
                           const QString &replaceText, const WriteChoices &choices)
{
    return replaceInFileWith(searched, choices, [&](const QByteArray &bytes) {
        return replaceInBytes(bytes, pattern, replaceText, choices.entities);
    });
}

FileReplaced replaceSpansInFile(const FileResult &read, const QList<SpanReplacement> &spans,
                                const WriteChoices &choices)
{
    return replaceInFileWith(read, choices, [&](const QByteArray &bytes) {
        return replaceSpansInBytes(bytes, spans, choices.entities);
    });
}

} // namespace orvex::filesearch
