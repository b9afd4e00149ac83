#include "platform/cp1252.h"

#include <array>
#include <cstring>

namespace orvex::cp1252 {

namespace {

// The characters of the bytes 0x80..0x9F. The undefined bytes keep their own
// value (a C1 control character).
constexpr std::array<char16_t, 32> HighTable = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80..87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 88..8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90..97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 98..9F
};

constexpr uchar HighFirst = 0x80;
constexpr uchar HighLast = 0x9F;
constexpr char Cr = '\r';
constexpr char Lf = '\n';

bool isInHighRange(char16_t unicode)
{
    return unicode >= HighFirst && unicode <= HighLast;
}

int byteOfUnicode(char16_t unicode)
{
    if (unicode < HighFirst || (unicode > HighLast && unicode <= 0xFF)) {
        return unicode;
    }
    for (int i = 0; i < int(HighTable.size()); ++i) {
        if (HighTable[i] == unicode) {
            return HighFirst + i;
        }
    }
    return -1;
}

void appendReference(QByteArray &out, char32_t codePoint)
{
    out.append("&#");
    out.append(QByteArray::number(uint(codePoint)));
    out.append(';');
}

// Appends the encoding of the character at text[i] and moves i past it (two
// positions for a surrogate pair).
void appendEncoded(QByteArray &out, QStringView text, qsizetype &i)
{
    const QChar ch = text[i];
    const int byte = byteOfUnicode(ch.unicode());
    if (byte >= 0) {
        out.append(char(byte));
        ++i;
        return;
    }
    if (ch.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
        appendReference(out, QChar::surrogateToUcs4(ch, text[i + 1]));
        i += 2;
        return;
    }
    appendReference(out, ch.unicode());
    ++i;
}

} // namespace

QChar charOf(uchar byte)
{
    if (isInHighRange(byte)) {
        return QChar(HighTable[byte - HighFirst]);
    }
    return QChar(byte);
}

int byteOf(QChar ch)
{
    return byteOfUnicode(ch.unicode());
}

QString decode(QByteArrayView bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (const char byte : bytes) {
        *out++ = charOf(uchar(byte));
    }
    return text;
}

QByteArray encode(QStringView text)
{
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        appendEncoded(out, text, i);
    }
    return out;
}

QString loadText(QByteArrayView fileBytes)
{
    const char *begin = fileBytes.data();
    const void *nul = fileBytes.isEmpty() ? nullptr : std::memchr(begin, 0, fileBytes.size());
    const qsizetype size = nul ? static_cast<const char *>(nul) - begin : fileBytes.size();

    // A line break grows to at most two characters per byte.
    QString text(2 * size, Qt::Uninitialized);
    QChar *out = text.data();
    for (qsizetype i = 0; i < size; ++i) {
        const char byte = begin[i];
        if (byte == Cr || byte == Lf) {
            *out++ = QLatin1Char(Cr);
            *out++ = QLatin1Char(Lf);
            if (byte == Cr && i + 1 < size && begin[i + 1] == Lf) {
                ++i;
            }
        } else {
            *out++ = charOf(uchar(byte));
        }
    }
    text.truncate(out - text.constData());
    return text;
}

QByteArray saveBytes(QStringView text)
{
    QByteArray out;
    out.reserve(text.size() + 2);
    bool lineOpen = false;
    for (qsizetype i = 0; i < text.size();) {
        const QChar ch = text[i];
        if (ch == QLatin1Char(Cr) || ch == QLatin1Char(Lf)) {
            out.append("\r\n");
            const bool pair =
                ch == QLatin1Char(Cr) && i + 1 < text.size() && text[i + 1] == QLatin1Char(Lf);
            i += pair ? 2 : 1;
            lineOpen = false;
        } else {
            appendEncoded(out, text, i);
            lineOpen = true;
        }
    }
    if (lineOpen) {
        out.append("\r\n");
    }
    return out;
}

} // namespace orvex::cp1252
