/*
 * Turns a list of whole paths into the bytes that pass between two starts of the program, and
 * reads such bytes back. parse() begins at the first byte on each call and keeps nothing between
 * calls, so the caller gathers what arrives and asks again while the answer is Incomplete. Bytes
 * that can no longer become a valid message give Invalid, the default status of an empty Parsed,
 * at the first check that fails.
 */
#include "singleinstance/handover.h"

#include <QStringDecoder>

namespace orvex::handover {

namespace {

const QByteArray Magic = QByteArrayLiteral("ORVEX-OPEN ");

// A decimal number of at most digits digits, ended by terminator; the
// position after the terminator goes to next.
enum class Read { Ok, More, Bad };
Read readNumber(QByteArrayView bytes, qsizetype from, char terminator, int digits, qint64 &value,
                qsizetype &next)
{
    value = 0;
    for (qsizetype i = from; i < bytes.size(); ++i) {
        const char c = bytes[i];
        // The terminator is looked for before the digits are counted: with digits 4, "1000:" is
        // read, while "10000:" is Bad at its fifth digit. Bytes that end before the terminator
        // give More.
        if (c == terminator) {
            if (i == from)
                return Read::Bad;
            next = i + 1;
            return Read::Ok;
        }
        // One way to write a number: no leading zeros.
        const bool leadingZero = i == from + 1 && bytes[from] == '0';
        if (c < '0' || c > '9' || i - from >= digits || leadingZero)
            return Read::Bad;
        value = value * 10 + (c - '0');
    }
    return Read::More;
}

bool isWholePath(const QString &path)
{
    return path.startsWith(QLatin1Char('/')) && !path.contains(QChar(0));
}

} // namespace

QByteArray message(const QStringList &paths)
{
    QByteArray out =
        Magic + QByteArray::number(FormatVersion) + ' ' + QByteArray::number(paths.size()) + '\n';
    for (const QString &path : paths) {
        const QByteArray bytes = path.toUtf8();
        // The length counts UTF-8 bytes, not characters: the two characters of "/é" are sent with
        // length 3.
        out += QByteArray::number(bytes.size()) + ':' + bytes + '\n';
    }
    return out;
}

Parsed parse(QByteArrayView bytes)
{
    if (bytes.size() > MaxMessageBytes)
        return {};
    const qsizetype magicPart = std::min(bytes.size(), Magic.size());
    // A short start is compared only as far as it goes: "ORV" passes here and is Incomplete below,
    // "GET" is Invalid at once.
    if (bytes.first(magicPart) != QByteArrayView(Magic).first(magicPart))
        return {};
    if (bytes.size() < Magic.size())
        return {Status::Incomplete, {}};

    qint64 version = 0;
    qint64 count = 0;
    qsizetype position = 0;
    Read read = readNumber(bytes, Magic.size(), ' ', 4, version, position);
    if (read != Read::Ok)
        return {read == Read::More ? Status::Incomplete : Status::Invalid, {}};
    if (version != FormatVersion)
        return {};
    read = readNumber(bytes, position, '\n', 4, count, position);
    if (read != Read::Ok)
        return {read == Read::More ? Status::Incomplete : Status::Invalid, {}};
    if (count > MaxFiles)
        return {};

    Parsed parsed{Status::Complete, {}};
    for (qint64 i = 0; i < count; ++i) {
        qint64 length = 0;
        read = readNumber(bytes, position, ':', 4, length, position);
        if (read != Read::Ok)
            return {read == Read::More ? Status::Incomplete : Status::Invalid, {}};
        if (length > MaxPathBytes)
            return {};
        // One byte more than the path, for the line end checked next.
        if (bytes.size() - position < length + 1)
            return {Status::Incomplete, {}};
        if (bytes[position + length] != '\n')
            return {};
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString path = decoder.decode(bytes.sliced(position, length));
        if (decoder.hasError() || !isWholePath(path))
            return {};
        parsed.paths << path;
        position += length + 1;
    }
    // Bytes after the last announced path make the whole message Invalid.
    if (position != bytes.size())
        return {};
    return parsed;
}

} // namespace orvex::handover
