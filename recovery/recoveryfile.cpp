/*
 * Converts a Record to the bytes of a recovery file and back. serialize() writes the magic line,
 * the keys, an empty line and the UTF-8 text; parse() walks the same layout and hands each key
 * line to readKey(), which fills a Header. Each check that fails ends the parse with a ReadError
 * and no record, so a caller never gets a half-filled one. No state is kept between calls.
 */
#include "recovery/recoveryfile.h"

#include <QStringDecoder>

namespace orvex::recovery {

namespace {

const QByteArray Magic = QByteArrayLiteral("ORVEX-RECOVERY");
const QByteArray PathKey = QByteArrayLiteral("path");
const QByteArray NameKey = QByteArrayLiteral("name");
const QByteArray EncodingKey = QByteArrayLiteral("encoding");
const QByteArray MarkKey = QByteArrayLiteral("mark");
const QByteArray CaretKey = QByteArrayLiteral("caret");
const QByteArray ChangedKey = QByteArrayLiteral("changed");
const QByteArray LengthKey = QByteArrayLiteral("length");
// Encoding names are short tokens such as "windows-1252" or "UTF-8".
constexpr qsizetype MaxEncodingName = 64;

void appendKey(QByteArray &out, const QByteArray &key, const QByteArray &value)
{
    out += key;
    out += ": ";
    out += value;
    out += '\n';
}

// Percent-encoding turns a line break in a path into %0A, so a name cannot end its key line early
// or start another key. A percent sign becomes %25, which keeps decoding unambiguous.
QByteArray encoded(const QString &text)
{
    return text.toUtf8().toPercentEncoding(QByteArrayLiteral("/ ._-~()"));
}

std::optional<QString> decodedUtf8(QByteArrayView bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // decode() returns a lazy object and the assignment to a QString runs the conversion, so
    // hasError() means something only after this line. Being stateless, the decoder counts a
    // sequence cut off at the end as an error.
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

std::optional<qint64> number(QByteArrayView value)
{
    // Eighteen digits stay below 10^18, within the range of qint64, so the conversion cannot
    // overflow.
    if (value.isEmpty() || value.size() > 18)
        return std::nullopt;
    // toLongLong() alone would also take signs and surrounding spaces. With digits only, a caret
    // or length can never be negative.
    for (const char c : value) {
        if (c < '0' || c > '9')
            return std::nullopt;
    }
    return value.toLongLong();
}

bool isEncodingName(QByteArrayView value)
{
    if (value.size() > MaxEncodingName)
        return false;
    for (const char c : value) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.' || c == ':';
        if (!ok)
            return false;
    }
    return true;
}

// The length describes the file, not the document, so it stays out of Record. It is optional so
// that a missing key differs from a length of 0.
struct Header
{
    Record record;
    std::optional<qint64> length;
};

// Reads one "key: value" line into the header; false when it is malformed.
bool readKey(Header &header, QByteArrayView line)
{
    // The first ": " divides the line, so "name: a: b" gives the value "a: b". A line with an
    // empty key is refused too.
    const qsizetype colon = line.indexOf(QByteArrayView(": "));
    if (colon <= 0)
        return false;
    const QByteArrayView key = line.first(colon);
    const QByteArrayView value = line.sliced(colon + 2);
    Record &record = header.record;
    if (key == PathKey || key == NameKey) {
        const std::optional<QString> text =
            decodedUtf8(QByteArray::fromPercentEncoding(value.toByteArray()));
        if (!text)
            return false;
        (key == PathKey ? record.path : record.displayName) = *text;
    } else if (key == EncodingKey) {
        if (!isEncodingName(value))
            return false;
        record.encoding = value.toByteArray();
    } else if (key == MarkKey) {
        if (value != QByteArrayView("yes") && value != QByteArrayView("no"))
            return false;
        record.byteOrderMark = value == QByteArrayView("yes");
    } else if (key == CaretKey) {
        const std::optional<qint64> caret = number(value);
        // The limit keeps the cast to int exact. Whether the caret lies within the text is not
        // checked here.
        if (!caret || *caret > INT_MAX)
            return false;
        record.caret = int(*caret);
    } else if (key == ChangedKey) {
        record.changed = QDateTime::fromString(QString::fromLatin1(value), Qt::ISODateWithMs);
        if (!record.changed.isValid())
            return false;
    } else if (key == LengthKey) {
        header.length = number(value);
        if (!header.length)
            return false;
    }
    // An unknown key also ends here, unread. A repeated key has overwritten the earlier value.
    return true;
}

} // namespace

QByteArray serialize(const Record &record)
{
    // Converted first because the length key counts UTF-8 bytes, not characters: "é" counts as 2.
    const QByteArray text = record.text.toUtf8();
    QByteArray out;
    out.reserve(text.size() + 256);
    out += Magic + ' ' + QByteArray::number(FormatVersion) + '\n';
    appendKey(out, PathKey, encoded(record.path));
    appendKey(out, NameKey, encoded(record.displayName));
    appendKey(out, EncodingKey, record.encoding);
    appendKey(out, MarkKey,
              record.byteOrderMark ? QByteArrayLiteral("yes") : QByteArrayLiteral("no"));
    appendKey(out, CaretKey, QByteArray::number(record.caret));
    appendKey(out, ChangedKey, record.changed.toUTC().toString(Qt::ISODateWithMs).toLatin1());
    appendKey(out, LengthKey, QByteArray::number(text.size()));
    out += '\n';
    out += text;
    return out;
}

ReadResult parse(QByteArrayView bytes)
{
    if (bytes.size() > MaxFileBytes)
        return {std::nullopt, ReadError::TooLarge};
    qsizetype lineEnd = bytes.indexOf('\n');
    // Without any line break the whole input is tested, so a file cut just after "ORVEX-RECOVERY
    // 1" is reported as cut short, while one cut inside the magic word is not recognised at all.
    const QByteArrayView first = lineEnd < 0 ? bytes : bytes.first(lineEnd);
    if (!first.startsWith(Magic + ' '))
        return {std::nullopt, ReadError::NotRecoveryFile};
    if (lineEnd < 0)
        return {std::nullopt, ReadError::Truncated};
    // A version that is not a plain number yields an empty optional, which also compares unequal.
    if (number(first.sliced(Magic.size() + 1)) != FormatVersion)
        return {std::nullopt, ReadError::UnknownVersion};

    Header header;
    qsizetype position = lineEnd + 1;
    for (;;) {
        // This bounds where a key line may start, so endless keys cannot keep the loop going; the
        // last line may run past the limit.
        if (position > MaxHeaderBytes)
            return {std::nullopt, ReadError::Malformed};
        lineEnd = bytes.indexOf('\n', position);
        if (lineEnd < 0)
            return {std::nullopt, ReadError::Truncated};
        const QByteArrayView line = bytes.sliced(position, lineEnd - position);
        position = lineEnd + 1;
        if (line.isEmpty())
            break;
        if (!readKey(header, line))
            return {std::nullopt, ReadError::Malformed};
    }
    // Only these two keys are required; the others keep their defaults when absent.
    if (!header.length || !header.record.changed.isValid())
        return {std::nullopt, ReadError::Malformed};
    const qint64 available = bytes.size() - position;
    // With a length of 10, 7 remaining bytes mean a truncated file and 12 a malformed one.
    if (*header.length > available)
        return {std::nullopt, ReadError::Truncated};
    if (*header.length < available)
        return {std::nullopt, ReadError::Malformed};
    const std::optional<QString> text = decodedUtf8(bytes.sliced(position));
    if (!text)
        return {std::nullopt, ReadError::Malformed};
    header.record.text = *text;
    return {header.record, ReadError::None};
}

QString describe(ReadError error)
{
    switch (error) {
    case ReadError::None:
        return {};
    case ReadError::NotRecoveryFile:
        return QStringLiteral("it is not a recovery file");
    case ReadError::UnknownVersion:
        return QStringLiteral("it was written by another version of Orvex");
    case ReadError::Malformed:
        return QStringLiteral("it is damaged");
    case ReadError::Truncated:
        return QStringLiteral("it was cut short");
    case ReadError::TooLarge:
        return QStringLiteral("it is too large");
    }
    return {};
}

} // namespace orvex::recovery
