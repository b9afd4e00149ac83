/*
 * Reads, changes and writes back settings text made of [section] headers and key=value lines,
 * keeping comment lines, blank lines and order. Parsing splits the bytes into sections of lines,
 * the first holding what comes before any header. Two lookups serve reads and writes:
 * m_sectionIndex leads from a folded name to the positions of its sections, and a section's
 * firstEntry from a folded key to its line. Whatever moves a section or an entry must keep these
 * positions right. Changes stay in memory until save writes the whole text.
 */
#include "files/inifile.h"

#include "files/errors.h"
#include "files/filesave.h"
#include "files/pagefile.h"
#include "pages/cp1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringDecoder>

#include <limits>

namespace orvex {

namespace {

bool isBlank(QChar ch)
{
    return ch == u' ' || ch == u'\t';
}

QStringView trimBlanks(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin])) {
        ++begin;
    }
    while (end > begin && isBlank(text[end - 1])) {
        --end;
    }
    return text.sliced(begin, end - begin);
}

// Names are matched with only A to Z folded, whatever the locale.
QString fold(QStringView name)
{
    // Names are folded the same way when stored and when looked up, so " Key " finds "key".
    QString folded = trimBlanks(name).toString();
    for (QChar &ch : folded) {
        if (ch >= u'A' && ch <= u'Z') {
            ch = QChar(ch.unicode() + (u'a' - u'A'));
        }
    }
    return folded;
}

// A written name or value must stay on its own line.
QString singleLine(QStringView text)
{
    QString line = trimBlanks(text).toString();
    line.replace(u'\r', u' ');
    line.replace(u'\n', u' ');
    return line;
}

bool isCommentLine(QStringView trimmed)
{
    return trimmed.startsWith(u';') || trimmed.startsWith(u'#');
}

int hexDigitValue(QChar ch)
{
    const char16_t c = ch.unicode();
    if (c >= u'0' && c <= u'9') {
        return c - u'0';
    }
    if (c >= u'a' && c <= u'f') {
        return c - u'a' + 10;
    }
    if (c >= u'A' && c <= u'F') {
        return c - u'A' + 10;
    }
    return -1;
}

// Digits of the given base, at least one, their value at most limit.
bool parseDigits(QStringView digits, int base, qint64 limit, qint64 *value)
{
    if (digits.isEmpty()) {
        return false;
    }
    qint64 result = 0;
    for (const QChar ch : digits) {
        const int digit = hexDigitValue(ch);
        if (digit < 0 || digit >= base) {
            return false;
        }
        result = result * base + digit;
        // Tested after each digit, so result is at most limit before the next multiplication; with
        // limits near 2^31 that cannot overflow 64 bits.
        if (result > limit) {
            return false;
        }
    }
    *value = result;
    return true;
}

QString decodeSettings(QByteArrayView bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    // hasError means something only once the bytes have been decoded. A lone byte 0xE9, say, is no
    // UTF-8, and the whole text is then decoded as cp1252.
    if (utf8.hasError()) {
        return cp1252::decode(bytes);
    }
    // The decoder drops one byte-order mark; a file written by a tool that
    // added a second would otherwise lose its first section header.
    qsizetype marks = 0;
    while (marks < text.size() && text[marks] == QChar::ByteOrderMark) {
        ++marks;
    }
    return text.remove(0, marks);
}

} // namespace

// Accepts hexadecimal after 0x or $ and decimal with an optional sign: "$1F" gives 31, while
// "-0x10", "0x" and "12 " fail. On failure *value is left as it was.
bool IniFile::parseInteger(QStringView text, int *value)
{
    constexpr qint64 Max = std::numeric_limits<int>::max();
    qint64 result = 0;
    bool ok = false;
    if (text.startsWith(u"0x", Qt::CaseInsensitive)) {
        ok = parseDigits(text.sliced(2), 16, Max, &result);
    } else if (text.startsWith(u'$')) {
        ok = parseDigits(text.sliced(1), 16, Max, &result);
    } else {
        const bool negative = text.startsWith(u'-');
        const bool sign = negative || text.startsWith(u'+');
        // The negative range reaches one further than the positive: "-2147483648" passes with the
        // limit Max + 1, "2147483648" fails.
        ok = parseDigits(text.sliced(sign ? 1 : 0), 10, negative ? Max + 1 : Max, &result);
        result = negative ? -result : result;
    }
    if (ok) {
        *value = int(result);
    }
    return ok;
}

// A missing file counts as success with no settings. On a refusal the object is left empty, as the
// old content is cleared first, and the reason goes to problem unless that is null.
bool IniFile::load(const QString &path, QString *problem)
{
    clear();
    if (!QFileInfo::exists(path)) {
        return true;
    }
    // Read as a page is: a FIFO or a device is refused without waiting on
    // it, and a file of no settings' size is not read into memory.
    QByteArray bytes;
    try {
        bytes = readPageFile(path, LargestFile);
    } catch (const PlatformError &error) {
        if (problem) {
            *problem = refusalReason(path, error.message());
        }
        return false;
    }
    parse(bytes);
    return true;
}

void IniFile::clear()
{
    m_sections.clear();
    m_sectionIndex.clear();
}

void IniFile::parse(QByteArrayView bytes)
{
    clear();
    // The section without a header is there even for empty input, so the loop below has a back()
    // to add to.
    m_sections.push_back(Section{});
    const QString text = decodeSettings(bytes);
    const QStringView view(text);
    // The next CR and the next LF are looked up with the library's search and
    // each only once it has been passed, which keeps the split linear.
    qsizetype nextCr = -1;
    qsizetype nextLf = -1;
    // A cached value of view.size() means that no such character is left, which ends the searching
    // for it. For "a\r\nb" the first round finds CR at 1 and LF at 2, takes "a" and goes on at 3;
    // there both lookups run out and "b" is the last line.
    const auto next = [&](QChar ch, qsizetype &cached, qsizetype from) {
        if (cached != view.size() && cached < from) {
            cached = view.indexOf(ch, from);
            cached = cached < 0 ? view.size() : cached;
        }
        return cached;
    };
    qsizetype start = 0;
    while (start < view.size()) {
        const qsizetype end = std::min(next(u'\r', nextCr, start), next(u'\n', nextLf, start));
        addLine(m_sections.back(), view.sliced(start, end - start));
        const bool crLf = end + 1 < view.size() && view[end] == u'\r' && view[end + 1] == u'\n';
        start = end + (crLf ? 2 : 1);
    }
}

void IniFile::addLine(Section &section, QStringView raw)
{
    const QStringView trimmed = trimBlanks(raw);
    const qsizetype close = trimmed.indexOf(u']');
    if (trimmed.startsWith(u'[') && close > 0) {
        Section header;
        header.name = trimBlanks(trimmed.sliced(1, close - 1)).toString();
        header.hasHeader = true;
        // The size before the push is the position the new section will get. The push can move the
        // sections in memory, so the reference section is not used after it.
        m_sectionIndex[fold(header.name)].append(qsizetype(m_sections.size()));
        m_sections.push_back(std::move(header));
        return;
    }
    const qsizetype equals = trimmed.indexOf(u'=');
    const QStringView key = equals > 0 ? trimBlanks(trimmed.first(equals)) : QStringView();
    // Such lines keep their raw text, blanks included, and are not found as keys: ";a=1", "=1" and
    // anything before the first header.
    if (!section.hasHeader || key.isEmpty() || isCommentLine(trimmed)) {
        section.lines.push_back({Line::Kind::Verbatim, {}, raw.toString()});
        return;
    }
    const QString folded = fold(key);
    // Of a key given twice the first is read and changed; the second stays as a line and is
    // written back.
    if (!section.firstEntry.contains(folded)) {
        section.firstEntry.insert(folded, qsizetype(section.lines.size()));
    }
    // Only the first "=" divides: "a = b=c" has the key "a" and the value "b=c", and is written
    // back as "a=b=c".
    section.lines.push_back(
        {Line::Kind::Entry, key.toString(), trimBlanks(trimmed.sliced(equals + 1)).toString()});
}

QList<qsizetype> IniFile::sectionsNamed(QStringView section) const
{
    return m_sectionIndex.value(fold(section));
}

// Sections of one name act as one: a key absent from the first is looked for in the next. The
// pointer leads into m_sections, so use it before the next change.
const QString *IniFile::findValue(QStringView section, QStringView key) const
{
    const QString folded = fold(key);
    for (const qsizetype index : sectionsNamed(section)) {
        const Section &found = m_sections[index];
        const auto entry = found.firstEntry.constFind(folded);
        if (entry != found.firstEntry.cend()) {
            return &found.lines[*entry].text;
        }
    }
    return nullptr;
}

QString IniFile::readString(QStringView section, QStringView key, const QString &defaultValue) const
{
    const QString *value = findValue(section, key);
    // A key present with nothing after its "=" gives the empty string, not the default.
    return value ? *value : defaultValue;
}

int IniFile::readInteger(QStringView section, QStringView key, int defaultValue) const
{
    const QString *text = findValue(section, key);
    int value = 0;
    return text && parseInteger(*text, &value) ? value : defaultValue;
}

bool IniFile::readBool(QStringView section, QStringView key, bool defaultValue) const
{
    // Any integer but 0 is true; text that is no integer, such as "yes", gives the default.
    return readInteger(section, key, defaultValue ? 1 : 0) != 0;
}

// Gives the first section of that name, or adds one at the end. Use the reference before sections
// are next added or removed.
IniFile::Section &IniFile::sectionForWriting(QStringView section)
{
    const QList<qsizetype> existing = sectionsNamed(section);
    if (!existing.isEmpty()) {
        return m_sections[existing.first()];
    }
    // After clear, or after loading a missing file, not even the headerless first section exists;
    // back() below needs one.
    if (m_sections.empty()) {
        m_sections.push_back(Section{});
    }
    // Keep a blank line between the last section and the new one.
    std::vector<Line> &last = m_sections.back().lines;
    const bool fileIsEmpty = last.empty() && m_sections.size() == 1;
    // An entry with an empty value has empty text too, so its kind is tested as well: "a=" still
    // needs a blank line after it.
    if (!fileIsEmpty && (last.empty() || !trimBlanks(last.back().text).isEmpty() ||
                         last.back().kind == Line::Kind::Entry)) {
        last.push_back({Line::Kind::Verbatim, {}, {}});
    }
    Section added;
    added.name = singleLine(section);
    added.hasHeader = true;
    m_sectionIndex[fold(added.name)].append(qsizetype(m_sections.size()));
    m_sections.push_back(std::move(added));
    return m_sections.back();
}

void IniFile::writeString(QStringView section, QStringView key, QStringView value)
{
    const QString name = singleLine(key);
    if (name.isEmpty()) {
        return;
    }
    const QString folded = fold(name);
    for (const qsizetype index : sectionsNamed(section)) {
        Section &found = m_sections[index];
        const auto entry = found.firstEntry.constFind(folded);
        if (entry != found.firstEntry.cend()) {
            found.lines[*entry].text = singleLine(value);
            return;
        }
    }
    // A new key goes after the section's last line that is not blank, so
    // that the blank lines before the next section stay where they are.
    Section &target = sectionForWriting(section);
    qsizetype at = qsizetype(target.lines.size());
    while (at > 0 && target.lines[at - 1].kind == Line::Kind::Verbatim &&
           trimBlanks(target.lines[at - 1].text).isEmpty()) {
        --at;
    }
    // Only blank verbatim lines move down, and firstEntry holds none of those, so its positions
    // stay right. With the lines "a=1", "" and "" the new key goes to position 1.
    target.lines.insert(target.lines.begin() + at, {Line::Kind::Entry, name, singleLine(value)});
    target.firstEntry.insert(folded, at);
}

void IniFile::writeInteger(QStringView section, QStringView key, int value)
{
    writeString(section, key, QString::number(value));
}

void IniFile::writeBool(QStringView section, QStringView key, bool value)
{
    writeString(section, key, value ? u"1" : u"0");
}

void IniFile::eraseSection(QStringView section)
{
    const QString folded = fold(section);
    // Every section of the name goes. The lines before the first header have hasHeader false and
    // stay.
    std::erase_if(m_sections,
                  [&](const Section &s) { return s.hasHeader && fold(s.name) == folded; });
    reindexSections();
}

// Needed after sections are removed, since those behind them move up. Counting upwards keeps each
// list in file order, so that the first section of a name is still found first.
void IniFile::reindexSections()
{
    m_sectionIndex.clear();
    for (qsizetype i = 0; i < qsizetype(m_sections.size()); ++i) {
        if (m_sections[i].hasHeader) {
            m_sectionIndex[fold(m_sections[i].name)].append(i);
        }
    }
}

bool IniFile::hasSection(QStringView section) const
{
    return m_sectionIndex.contains(fold(section));
}

QStringList IniFile::sectionNames() const
{
    QStringList names;
    QSet<QString> seen;
    for (const Section &section : m_sections) {
        // Repeated sections give one name, in the spelling and at the place of the first.
        if (section.hasHeader && !seen.contains(fold(section.name))) {
            seen.insert(fold(section.name));
            names.append(section.name);
        }
    }
    return names;
}

QStringList IniFile::sectionKeys(QStringView section) const
{
    QStringList keys;
    QSet<QString> seen;
    for (const qsizetype index : sectionsNamed(section)) {
        for (const Line &line : m_sections[index].lines) {
            if (line.kind == Line::Kind::Entry && !seen.contains(fold(line.key))) {
                seen.insert(fold(line.key));
                keys.append(line.key);
            }
        }
    }
    return keys;
}

// Lines end with LF and the text is UTF-8, whatever the loaded file had. Saving unchanged settings
// can thus still alter line ends and the blanks around keys and values.
QByteArray IniFile::serialize() const
{
    QString text;
    for (const Section &section : m_sections) {
        if (section.hasHeader) {
            text += u'[';
            text += section.name;
            text += u']';
            text += u'\n';
        }
        for (const Line &line : section.lines) {
            if (line.kind == Line::Kind::Entry) {
                text += line.key;
                text += u'=';
            }
            text += line.text;
            text += u'\n';
        }
    }
    return text.toUtf8();
}

bool IniFile::save(const QString &path, QString *error) const
{
    const auto fail = [error](const QString &message) {
        if (error) {
            *error = message;
        }
        return false;
    };
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder)) {
        return fail(QStringLiteral("Cannot create folder %1").arg(folder));
    }
    // Written as a page is saved, keeping the file's owner, mode, links and
    // attributes (a settings file kept in a folder of one's own and linked
    // from here stays a link). A file that must be overwritten in place is,
    // with no safety copy: the program writes it again at every change.
    const FileSave save = saveFile(path, serialize(), nullptr, WithoutCopy::Overwrite);
    if (!save.ok()) {
        return fail(save.message(path));
    }
    return true;
}

} // namespace orvex
