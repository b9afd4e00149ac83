#include "pages/cp1252.h"

#include "pages/asciiwords.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <optional>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
constexpr int WordSize = 8;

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
// that starts at bytes[at], with its length in bytes; nothing when there is
// none. The reference is ASCII, so its bytes are its characters.
std::optional<std::pair<char32_t, qsizetype>> referenceAt(QByteArrayView bytes, qsizetype at)
{
    constexpr qsizetype MaxDigits = 7; // 1114111, the last code point
    if (at + 3 >= bytes.size() || bytes[at] != '&' || bytes[at + 1] != '#')
        return std::nullopt;
    char32_t value = 0;
    qsizetype i = at + 2;
    for (; i < bytes.size() && i - at - 2 < MaxDigits; ++i) {
        const char ch = bytes[i];
        if (ch < '0' || ch > '9')
            break;
        value = value * 10 + (ch - '0');
    }
    const qsizetype digits = i - at - 2;
    if (digits == 0 || i >= bytes.size() || bytes[i] != ';' || (digits > 1 && bytes[at + 2] == '0'))
        return std::nullopt;
    if (value > 0x10FFFF)
        return std::nullopt;
    return std::pair{value, i + 1 - at};
}

// The characters of a page file, written through a pointer. A byte gives at
// most two characters (a lone CR or LF); CR LF, the usual break, does not
// grow, so the buffer grows only for files with lone breaks.
class CharSink
{
public:
    explicit CharSink(qsizetype bytes) : m_text(bytes + bytes / 16 + 2, Qt::Uninitialized)
    {
        m_next = data();
        m_end = m_next + m_text.size();
    }

    // Room for `count` more characters.
    void reserve(qsizetype count)
    {
        if (m_end - m_next >= count)
            return;
        const qsizetype used = m_next - data();
        m_text.resize(std::max(2 * m_text.size(), used + count));
        m_next = data() + used;
        m_end = data() + m_text.size();
    }
    void put(char16_t ch) { *m_next++ = ch; }
    // Writes the eight ASCII bytes of the word as characters but keeps only
    // the first `count`. On a little-endian machine the characters are the
    // bytes spread to sixteen bits each.
    void putAsciiOfWord(quint64 word, qsizetype count)
    {
        asciiwords::widenWord(m_next, word);
        m_next += count;
    }
    void putAscii(const char *bytes, qsizetype count)
    {
        for (qsizetype i = 0; i < count; ++i)
            m_next[i] = char16_t(bytes[i]);
        m_next += count;
    }
    QString take()
    {
        m_text.truncate(m_next - data());
        return std::move(m_text);
    }

private:
    char16_t *data() { return reinterpret_cast<char16_t *>(m_text.data()); }
    QString m_text;
    char16_t *m_next;
    char16_t *m_end;
};

// The bytes that loading does not just widen: line breaks, the "&" of a
// reference, and the bytes above ASCII.
bool isSpecialByte(char byte)
{
    return byte == Cr || byte == Lf || byte == '&' || uchar(byte) >= 0x80;
}

// Writes the ASCII bytes from p up to the first special byte, a word at a
// time, and returns their number.
qsizetype putPlainRun(CharSink &out, const char *p, const char *end)
{
    using namespace asciiwords;
    const char *const begin = p;
    if constexpr (std::endian::native == std::endian::little) {
        for (; end - p >= WordSize; p += WordSize) {
            quint64 word;
            std::memcpy(&word, p, sizeof word);
            const quint64 special = (word & Highs) | bytesEqualTo(word, Cr) |
                                    bytesEqualTo(word, Lf) | bytesEqualTo(word, '&');
            out.reserve(WordSize + 2); // and the special byte's characters
            if (special) {
                const int plain = std::countr_zero(special) / 8;
                out.putAsciiOfWord(word, plain);
                return p - begin + plain;
            }
            out.putAsciiOfWord(word, WordSize);
        }
    }
    const char *q = p;
    while (q < end && !isSpecialByte(*q))
        ++q;
    out.reserve(q - p + 2);
    out.putAscii(p, q - p);
    return q - begin;
}

void putCodePoint(CharSink &out, char32_t codePoint)
{
    if (codePoint > 0xFFFF) {
        out.put(QChar::highSurrogate(codePoint));
        out.put(QChar::lowSurrogate(codePoint));
    } else {
        out.put(char16_t(codePoint));
    }
}

// Writes the character(s) of the special byte at bytes[i] and moves i past
// the bytes they stand for.
void putSpecial(CharSink &out, QByteArrayView bytes, qsizetype &i)
{
    const char byte = bytes[i];
    if (byte == Cr || byte == Lf) {
        out.put(u'\r');
        out.put(u'\n');
        i += (byte == Cr && i + 1 < bytes.size() && bytes[i + 1] == Lf) ? 2 : 1;
        return;
    }
    if (byte == '&') {
        const auto reference = referenceAt(bytes, i);
        if (reference && writtenAsReference(reference->first)) {
            putCodePoint(out, reference->first);
            i += reference->second;
            return;
        }
    }
    out.put(DecodeTable[uchar(byte)]);
    ++i;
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

// Where the first byte 0x80..0x9F stands, the only bytes whose character
// is not the Latin-1 one; the size when there is none.
qsizetype firstHighByte(QByteArrayView bytes)
{
    const char *data = bytes.data();
    qsizetype k = 0;
#if defined(__SSE2__)
    // As signed bytes, 0x80..0x9F are the ones below -96.
    const __m128i limit = _mm_set1_epi8(-96);
    for (; k + 16 <= bytes.size(); k += 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i *>(data + k));
        const int mask = _mm_movemask_epi8(_mm_cmplt_epi8(chunk, limit));
        if (mask != 0)
            return k + std::countr_zero(unsigned(mask));
    }
#endif
    for (; k < bytes.size(); ++k) {
        if (uchar(data[k]) >= HighFirst && uchar(data[k]) <= HighLast)
            return k;
    }
    return bytes.size();
}

QString decode(QByteArrayView bytes)
{
    // Up to the first byte of the table, the text is Latin-1, which Qt
    // widens many bytes at a time.
    if (bytes.isEmpty())
        return QString(0, Qt::Uninitialized); // empty, not null
    const qsizetype latin1 = firstHighByte(bytes);
    QString text = QString::fromLatin1(bytes.data(), bytes.size());
    char16_t *out = reinterpret_cast<char16_t *>(text.data()) + latin1;
    const char16_t *table = DecodeTable.data();
    for (const char byte : bytes.sliced(latin1)) {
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

// One pass: the references that saving writes for characters the code page
// cannot hold are ASCII, so they are found in the bytes themselves, and the
// long ASCII stretches between the special bytes are only widened.
QString loadText(QByteArrayView fileBytes)
{
    const char *begin = fileBytes.data();
    const void *nul = fileBytes.isEmpty() ? nullptr : std::memchr(begin, 0, fileBytes.size());
    const QByteArrayView bytes =
        nul ? fileBytes.first(static_cast<const char *>(nul) - begin) : fileBytes;

    CharSink out(bytes.size());
    for (qsizetype i = 0; i < bytes.size();) {
        i += putPlainRun(out, begin + i, begin + bytes.size());
        if (i < bytes.size())
            putSpecial(out, bytes, i);
    }
    return out.take();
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
