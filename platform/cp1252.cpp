#include "platform/cp1252.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <utility>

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

// The character of every byte, for decoding without a branch.
constexpr std::array<char16_t, 256> DecodeTable = [] {
    std::array<char16_t, 256> table{};
    for (int b = 0; b < 256; ++b) {
        table[b] = (b >= 0x80 && b <= 0x9F) ? HighTable[b - 0x80] : char16_t(b);
    }
    return table;
}();
constexpr uchar HighLast = 0x9F;
constexpr char Cr = '\r';
constexpr char Lf = '\n';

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

// The bytes of a conversion, written through a pointer: QByteArray::append
// of single bytes costs more than the encoding itself.
class ByteSink
{
public:
    explicit ByteSink(qsizetype expected) : m_bytes(std::max<qsizetype>(expected, 16), '\0')
    {
        m_next = m_bytes.data();
        m_end = m_next + m_bytes.size();
    }

    void put(char byte)
    {
        if (m_next == m_end) {
            grow(1);
        }
        *m_next++ = byte;
    }

    void putLineBreak()
    {
        put(Cr);
        put(Lf);
    }

    void putReference(char32_t codePoint)
    {
        const QByteArray reference = "&#" + QByteArray::number(uint(codePoint)) + ';';
        grow(reference.size());
        m_next = std::copy(reference.begin(), reference.end(), m_next);
    }

    QByteArray take()
    {
        m_bytes.truncate(m_next - m_bytes.constData());
        return std::move(m_bytes);
    }

private:
    void grow(qsizetype needed)
    {
        if (m_end - m_next >= needed) {
            return;
        }
        const qsizetype used = m_next - m_bytes.constData();
        m_bytes.resize(std::max(2 * m_bytes.size(), used + needed));
        m_next = m_bytes.data() + used;
        m_end = m_bytes.data() + m_bytes.size();
    }

    QByteArray m_bytes;
    char *m_next;
    char *m_end;
};

// Writes the encoding of the character at text[i] and moves i past it (two
// positions for a surrogate pair).
void putEncoded(ByteSink &out, QStringView text, qsizetype &i)
{
    const QChar ch = text[i];
    const int byte = byteOfUnicode(ch.unicode());
    if (byte >= 0) {
        out.put(char(byte));
        ++i;
        return;
    }
    if (ch.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
        out.putReference(QChar::surrogateToUcs4(ch, text[i + 1]));
        i += 2;
        return;
    }
    out.putReference(ch.unicode());
    ++i;
}

// A page file ends at its first NUL byte, so the file cannot hold that
// character as a byte either.
bool writtenAsReference(char32_t codePoint)
{
    return codePoint == 0 || codePoint > 0xFFFF ||
           (codePoint <= 0x10FFFF && byteOfUnicode(char16_t(codePoint)) < 0);
}

// The code point of the decimal reference "&#N;" (N without leading zeros)
// that starts at text[at], with its length; nothing when there is none.
std::optional<std::pair<char32_t, qsizetype>> referenceAt(QStringView text, qsizetype at)
{
    constexpr qsizetype MaxDigits = 7; // 1114111, the last code point
    if (at + 3 >= text.size() || text[at] != u'&' || text[at + 1] != u'#')
        return std::nullopt;
    char32_t value = 0;
    qsizetype i = at + 2;
    for (; i < text.size() && i - at - 2 < MaxDigits; ++i) {
        const char16_t ch = text[i].unicode();
        if (ch < u'0' || ch > u'9')
            break;
        value = value * 10 + (ch - u'0');
    }
    const qsizetype digits = i - at - 2;
    if (digits == 0 || i >= text.size() || text[i] != u';' || (digits > 1 && text[at + 2] == u'0'))
        return std::nullopt;
    if (value > 0x10FFFF)
        return std::nullopt;
    return std::pair{value, i + 1 - at};
}

// The inverse of the references that saveBytes() writes for the characters
// the code page cannot hold; all other references stay text.
void restoreReferences(QString &text)
{
    if (!text.contains(u"&#"))
        return;
    QString restored;
    restored.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        const auto reference = referenceAt(text, i);
        if (!reference || !writtenAsReference(reference->first)) {
            restored += text[i++];
            continue;
        }
        const char32_t codePoint = reference->first;
        if (codePoint > 0xFFFF) {
            restored += QChar::highSurrogate(codePoint);
            restored += QChar::lowSurrogate(codePoint);
        } else {
            restored += QChar(char16_t(codePoint));
        }
        i += reference->second;
    }
    text = std::move(restored);
}

} // namespace

QChar charOf(uchar byte)
{
    return QChar(DecodeTable[byte]);
}

int byteOf(QChar ch)
{
    return byteOfUnicode(ch.unicode());
}

QString decode(QByteArrayView bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    const char16_t *table = DecodeTable.data();
    for (const char byte : bytes) {
        *out++ = table[uchar(byte)];
    }
    return text;
}

QByteArray encode(QStringView text)
{
    ByteSink out(text.size());
    for (qsizetype i = 0; i < text.size();) {
        putEncoded(out, text, i);
    }
    return out.take();
}

QString loadText(QByteArrayView fileBytes)
{
    const char *begin = fileBytes.data();
    const void *nul = fileBytes.isEmpty() ? nullptr : std::memchr(begin, 0, fileBytes.size());
    const qsizetype size = nul ? static_cast<const char *>(nul) - begin : fileBytes.size();

    // A lone CR or LF grows to two characters; CR LF, the usual break, does
    // not grow, so the buffer grows only for files with lone breaks.
    QString text(size + size / 16 + 2, Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    char16_t *end = out + text.size();
    const char16_t *table = DecodeTable.data();
    for (qsizetype i = 0; i < size; ++i) {
        if (end - out < 2) {
            const qsizetype used = out - reinterpret_cast<const char16_t *>(text.constData());
            text.resize(2 * text.size() + 2);
            out = reinterpret_cast<char16_t *>(text.data()) + used;
            end = reinterpret_cast<char16_t *>(text.data()) + text.size();
        }
        const char byte = begin[i];
        if (byte != Cr && byte != Lf) {
            *out++ = table[uchar(byte)];
            continue;
        }
        *out++ = u'\r';
        *out++ = u'\n';
        if (byte == Cr && i + 1 < size && begin[i + 1] == Lf) {
            ++i;
        }
    }
    text.truncate(out - reinterpret_cast<const char16_t *>(text.constData()));
    restoreReferences(text);
    return text;
}

QByteArray saveBytes(QStringView text)
{
    ByteSink out(text.size() + 2);
    bool lineOpen = false;
    const char16_t *chars = text.utf16();
    for (qsizetype i = 0; i < text.size();) {
        const char16_t ch = chars[i];
        if (ch == Cr || ch == Lf) {
            out.putLineBreak();
            const bool pair = ch == Cr && i + 1 < text.size() && chars[i + 1] == Lf;
            i += pair ? 2 : 1;
            lineOpen = false;
        } else if (ch == 0) {
            out.putReference(0);
            ++i;
            lineOpen = true;
        } else if (ch < HighFirst) {
            out.put(char(ch));
            ++i;
            lineOpen = true;
        } else {
            putEncoded(out, text, i);
            lineOpen = true;
        }
    }
    if (lineOpen) {
        out.putLineBreak();
    }
    return out.take();
}

} // namespace orvex::cp1252
