#include "platform/pagecodec.h"

#include "platform/asciiwords.h"
#include "platform/cp1252.h"
#include "platform/encodings.h"
#include "platform/entities.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace orvex::pagecodec {

namespace {

using namespace Qt::StringLiterals;

constexpr char16_t Cr = u'\r';
constexpr char16_t Lf = u'\n';
constexpr char16_t Ampersand = u'&';

// --- the declaration ---------------------------------------------------------

// The declaration is looked for as browsers look for it: a walk over the
// first bytes that skips comments and other tags and reads the attributes of
// each <meta> tag. The bytes are ASCII-compatible here, so the walk works on
// Latin-1 characters.
class DeclarationScanner
{
public:
    explicit DeclarationScanner(QByteArrayView head) : m_head(head) {}

    std::optional<QString> label()
    {
        if (auto xml = xmlDeclaration())
            return xml;
        if (!mayHoldMeta())
            return std::nullopt;
        for (m_pos = 0; m_pos < m_head.size(); ++m_pos) {
            if (startsWith("<!--")) {
                const qsizetype end = m_head.indexOf("-->", m_pos + 2);
                if (end < 0)
                    return std::nullopt;
                m_pos = end + 2;
            } else if (startsWithNoCase("<meta") && isSpaceOrSlash(at(m_pos + 5))) {
                m_pos += 5;
                if (auto found = metaLabel())
                    return found;
            } else if (at(m_pos) == '<' && (isLetter(at(m_pos + 1)) ||
                                            (at(m_pos + 1) == '/' && isLetter(at(m_pos + 2))))) {
                skipTag();
            } else if (startsWith("<!") || startsWith("</") || startsWith("<?")) {
                const qsizetype end = m_head.indexOf('>', m_pos);
                if (end < 0)
                    return std::nullopt;
                m_pos = end;
            }
        }
        return std::nullopt;
    }

private:
    struct Attribute
    {
        QByteArrayView name;
        QByteArrayView value;
    };

    char at(qsizetype i) const { return i < m_head.size() ? m_head[i] : '\0'; }
    static bool isSpace(char c)
    {
        return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r';
    }
    static bool isSpaceOrSlash(char c) { return isSpace(c) || c == '/'; }
    static bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
    static char lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c + ('a' - 'A')) : c; }
    static bool sameNoCase(QByteArrayView text, const char *lowered)
    {
        const qsizetype length = qsizetype(std::strlen(lowered));
        if (text.size() != length)
            return false;
        for (qsizetype i = 0; i < length; ++i) {
            if (lower(text[i]) != lowered[i])
                return false;
        }
        return true;
    }

    bool startsWith(const char *text) const
    {
        return m_head.sliced(std::min(m_pos, m_head.size())).startsWith(text);
    }
    bool startsWithNoCase(const char *text) const
    {
        const qsizetype length = qsizetype(std::strlen(text));
        for (qsizetype i = 0; i < length; ++i) {
            if (lower(at(m_pos + i)) != text[i])
                return false;
        }
        return true;
    }

    // Most pages declare nothing, or declare it early: a page without
    // "<meta" in any letter case is not walked at all.
    bool mayHoldMeta() const
    {
        for (qsizetype i = 0; (i = m_head.indexOf('<', i)) >= 0 && i + 5 <= m_head.size(); ++i) {
            if (lower(m_head[i + 1]) == 'm' && lower(m_head[i + 2]) == 'e' &&
                lower(m_head[i + 3]) == 't' && lower(m_head[i + 4]) == 'a')
                return true;
        }
        return false;
    }

    std::optional<QString> xmlDeclaration() const
    {
        if (!m_head.startsWith("<?xml"))
            return std::nullopt;
        const qsizetype end = m_head.indexOf("?>");
        if (end < 0)
            return std::nullopt;
        const QByteArrayView declaration = m_head.first(end);
        qsizetype i = declaration.indexOf("encoding");
        if (i < 0)
            return std::nullopt;
        i += 8;
        while (i < end && isSpace(declaration[i]))
            ++i;
        if (i >= end || declaration[i] != '=')
            return std::nullopt;
        ++i;
        while (i < end && isSpace(declaration[i]))
            ++i;
        if (i >= end || (declaration[i] != '"' && declaration[i] != '\''))
            return std::nullopt;
        const char quote = declaration[i];
        const qsizetype close = declaration.indexOf(quote, i + 1);
        if (close < 0)
            return std::nullopt;
        return QString::fromLatin1(declaration.sliced(i + 1, close - i - 1));
    }

    void skipTag()
    {
        while (m_pos < m_head.size() && !isSpace(at(m_pos)) && at(m_pos) != '>')
            ++m_pos;
        while (readAttribute()) {
        }
    }

    // Reads the attribute at m_pos; nothing at the end of the tag, with
    // m_pos on its ">".
    std::optional<Attribute> readAttribute()
    {
        while (isSpaceOrSlash(at(m_pos)))
            ++m_pos;
        if (m_pos >= m_head.size() || at(m_pos) == '>')
            return std::nullopt;
        Attribute attribute;
        const qsizetype nameStart = m_pos;
        while (m_pos < m_head.size() && at(m_pos) != '=' && !isSpaceOrSlash(at(m_pos)) &&
               at(m_pos) != '>')
            ++m_pos;
        attribute.name = m_head.sliced(nameStart, m_pos - nameStart);
        while (isSpace(at(m_pos)))
            ++m_pos;
        if (at(m_pos) != '=')
            return attribute;
        ++m_pos;
        while (isSpace(at(m_pos)))
            ++m_pos;
        const char quote = at(m_pos);
        if (quote == '"' || quote == '\'') {
            const qsizetype valueStart = ++m_pos;
            while (m_pos < m_head.size() && at(m_pos) != quote)
                ++m_pos;
            // A value the window's edge cuts short may name another encoding
            // ("iso-8859-15" read as "iso-8859-1"): it does not count.
            if (m_pos >= m_head.size())
                return std::nullopt;
            attribute.value = m_head.sliced(valueStart, m_pos - valueStart);
            ++m_pos;
        } else {
            const qsizetype valueStart = m_pos;
            while (m_pos < m_head.size() && !isSpace(at(m_pos)) && at(m_pos) != '>')
                ++m_pos;
            if (m_pos >= m_head.size())
                return std::nullopt;
            attribute.value = m_head.sliced(valueStart, m_pos - valueStart);
        }
        return attribute;
    }

    // The charset named in a content attribute ("text/html; charset=utf-8").
    static std::optional<QByteArrayView> charsetOfContent(QByteArrayView content)
    {
        for (qsizetype i = 0; i + 7 <= content.size(); ++i) {
            if (!sameNoCase(content.sliced(i, 7), "charset"))
                continue;
            qsizetype j = i + 7;
            while (j < content.size() && isSpace(content[j]))
                ++j;
            if (j >= content.size() || content[j] != '=')
                continue;
            ++j;
            while (j < content.size() && isSpace(content[j]))
                ++j;
            if (j >= content.size())
                return std::nullopt;
            const char quote = content[j];
            if (quote == '"' || quote == '\'') {
                const qsizetype close = content.indexOf(quote, j + 1);
                if (close < 0)
                    return std::nullopt;
                return content.sliced(j + 1, close - j - 1);
            }
            qsizetype end = j;
            while (end < content.size() && !isSpace(content[end]) && content[end] != ';')
                ++end;
            return content.sliced(j, end - j);
        }
        return std::nullopt;
    }

    std::optional<QString> metaLabel()
    {
        enum class Pragma { NotNeeded, Needed, Unknown };
        std::vector<QByteArray> seen;
        bool gotPragma = false;
        Pragma need = Pragma::Unknown;
        std::optional<QByteArrayView> charset;
        while (const auto attribute = readAttribute()) {
            const QByteArray name = attribute->name.toByteArray().toLower();
            if (std::find(seen.begin(), seen.end(), name) != seen.end())
                continue;
            seen.push_back(name);
            if (name == "http-equiv") {
                gotPragma = gotPragma || sameNoCase(attribute->value, "content-type");
            } else if (name == "content" && !charset) {
                if (auto found = charsetOfContent(attribute->value)) {
                    charset = found;
                    need = Pragma::Needed;
                }
            } else if (name == "charset") {
                charset = attribute->value;
                need = Pragma::NotNeeded;
            }
        }
        if (need == Pragma::Unknown || (need == Pragma::Needed && !gotPragma) || !charset)
            return std::nullopt;
        return QString::fromLatin1(*charset);
    }

    QByteArrayView m_head;
    qsizetype m_pos = 0;
};

// --- detection -------------------------------------------------------------

struct Mark
{
    const char *bytes;
    qsizetype size;
    const QString *encoding;
};

std::optional<Mark> byteOrderMarkOf(QByteArrayView bytes)
{
    static const Mark Marks[] = {
        {"\xEF\xBB\xBF", 3, &encodings::Utf8},
        {"\xFF\xFE", 2, &encodings::Utf16LE},
        {"\xFE\xFF", 2, &encodings::Utf16BE},
    };
    for (const Mark &mark : Marks) {
        if (bytes.startsWith(QByteArrayView(mark.bytes, mark.size)))
            return mark;
    }
    return std::nullopt;
}

bool isMarkupStart(char byte)
{
    return byte == '<' || byte == ' ' || byte == '\t' || byte == '\r' || byte == '\n';
}

// A page starts with markup or white space; in UTF-16 without a mark those
// ASCII characters come with a zero byte beside them.
std::optional<QString> utf16WithoutMark(QByteArrayView bytes)
{
    if (bytes.size() < 4 || bytes.size() % 2 != 0)
        return std::nullopt;
    const QString *candidate = nullptr;
    if (isMarkupStart(bytes[0]) && bytes[1] == 0 && bytes[3] == 0)
        candidate = &encodings::Utf16LE;
    else if (bytes[0] == 0 && bytes[2] == 0 && isMarkupStart(bytes[1]))
        candidate = &encodings::Utf16BE;
    if (!candidate)
        return std::nullopt;
    qsizetype probe = std::min<qsizetype>(bytes.size(), 4096);
    // The first units end after a whole pair of surrogates, never inside one.
    const uchar lastHigh =
        uchar(candidate == &encodings::Utf16BE ? bytes[probe - 2] : bytes[probe - 1]);
    if (probe < bytes.size() && lastHigh >= 0xD8 && lastHigh <= 0xDB)
        probe += 2;
    if (!encodings::decode(bytes.first(probe), *candidate))
        return std::nullopt;
    return *candidate;
}

bool isValidUtf8WithHighByte(QByteArrayView bytes)
{
    bool high = false;
    const uchar *p = reinterpret_cast<const uchar *>(bytes.data());
    const uchar *end = p + bytes.size();
    while (p < end) {
#if defined(__SSE2__)
        if (end - p >= 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
            const __m128i nul = _mm_cmpeq_epi8(bytes, _mm_setzero_si128());
            if (_mm_movemask_epi8(_mm_or_si128(bytes, nul)) == 0) {
                p += 16; // sixteen ASCII bytes, none of them NUL
                continue;
            }
        }
#endif
        if (*p == 0)
            break; // the text ends at its first NUL
        if (*p < 0x80) {
            ++p;
            continue;
        }
        high = true;
        const uchar lead = *p;
        int more = 0;
        uchar low = 0x80;
        uchar highest = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            more = 1;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            more = 2;
            if (lead == 0xE0)
                low = 0xA0;
            if (lead == 0xED)
                highest = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            more = 3;
            if (lead == 0xF0)
                low = 0x90;
            if (lead == 0xF4)
                highest = 0x8F;
        } else {
            return false;
        }
        if (end - p <= more || p[1] < low || p[1] > highest)
            return false;
        for (int i = 2; i <= more; ++i) {
            if (p[i] < 0x80 || p[i] > 0xBF)
                return false;
        }
        p += more + 1;
    }
    return high;
}

// --- decoding --------------------------------------------------------------

constexpr int LongestDigits = 7; // 1114111, the last code point
constexpr int LongestName = 7;   // "plusmn", "Agrave" ... have six letters

// The entity names packed into numbers (a byte a letter), in an open
// addressing table: one multiplication and a compare or two a lookup.
class EntityTable
{
public:
    EntityTable()
    {
        for (int i = 0; i < entities::EntityCount; ++i) {
            const QLatin1StringView text = entities::Entities[i];
            const QLatin1StringView name = text.sliced(1, text.size() - 2);
            quint64 key = 0;
            for (qsizetype j = 0; j < name.size(); ++j)
                key |= quint64(uchar(name[j].toLatin1())) << (8 * j);
            qsizetype slot = slotOf(key);
            while (m_slots[slot].key != 0)
                slot = (slot + 1) & (Size - 1);
            m_slots[slot] = {key, char16_t(entities::FirstCode + i)};
        }
    }

    char16_t codeOf(quint64 key) const
    {
        for (qsizetype slot = slotOf(key); m_slots[slot].key != 0; slot = (slot + 1) & (Size - 1)) {
            if (m_slots[slot].key == key)
                return m_slots[slot].code;
        }
        return 0;
    }

private:
    static constexpr qsizetype Size = 512;
    static qsizetype slotOf(quint64 key) { return qsizetype((key * 0x9E3779B97F4A7C15ULL) >> 55); }
    struct Slot
    {
        quint64 key = 0;
        char16_t code = 0;
    };
    std::array<Slot, Size> m_slots{};
};

const EntityTable &entityTable()
{
    static const EntityTable table;
    return table;
}

// The caret after an opening conversion stands where the code-by-code
// conversion would leave it: after the last replacement of the highest code,
// numeric references of a code coming before its entity texts.
class CaretTracker
{
public:
    void replaced(int code, bool named, qsizetype end)
    {
        const int rank = code * 2 + (named ? 1 : 0);
        if (rank >= m_rank) {
            m_rank = rank;
            m_caret = int(std::min<qsizetype>(end, INT_MAX));
        }
    }
    int caret() const { return m_caret; }

private:
    int m_rank = -1;
    int m_caret = -1;
};

// The characters of the text, written through a pointer into a buffer made
// large enough for the whole text at the start, so that no write checks for
// room.
class TextSink
{
public:
    explicit TextSink(qsizetype capacity)
        : m_text(std::max<qsizetype>(capacity, 16), Qt::Uninitialized)
    {
        m_next = data();
    }
    char16_t *next() { return m_next; }
    void setNext(char16_t *next) { m_next = next; }
    void put(char16_t ch) { *m_next++ = ch; }
    void putCodePoint(char32_t codePoint)
    {
        if (codePoint > 0xFFFF) {
            put(QChar::highSurrogate(codePoint));
            put(QChar::lowSurrogate(codePoint));
        } else {
            put(char16_t(codePoint));
        }
    }
    template <typename Unit> void putRun(const Unit *from, qsizetype count)
    {
        if constexpr (sizeof(Unit) == sizeof(char16_t)) {
            std::memcpy(m_next, from, size_t(count) * sizeof(char16_t));
        } else {
            for (qsizetype i = 0; i < count; ++i)
                m_next[i] = char16_t(from[i]);
        }
        m_next += count;
    }
    // Writes the eight ASCII bytes of the word as characters and keeps the
    // first `count`; the buffer has room for all eight. On a little-endian
    // machine the characters are the bytes spread to sixteen bits each.
    void putAsciiOfWord(quint64 word, qsizetype count)
    {
        asciiwords::widenWord(m_next, word);
        m_next += count;
    }
    qsizetype size() const
    {
        return m_next - reinterpret_cast<const char16_t *>(m_text.constData());
    }
    QString take()
    {
        m_text.truncate(size());
        return std::move(m_text);
    }

private:
    char16_t *data() { return reinterpret_cast<char16_t *>(m_text.data()); }
    QString m_text;
    char16_t *m_next;
};

// One pass over the units of a page (bytes of an ASCII-compatible encoding,
// or the characters another encoding decoded to).
class PageReader
{
public:
    // Every unit gives at most one character, or two where a lone CR or LF
    // becomes CR LF; sixteen more for the block writes.
    PageReader(qsizetype units, const QString &encoding, Breaks breaks, Entities entities)
        : m_out((breaks == Breaks::CrLf ? 2 * units : units) + 16), m_repertoire(encoding),
          m_entityTable(entityTable()), m_breaks(breaks), m_entities(entities)
    {
    }

    // Reads the units; `high` reads a unit at or above 128 and moves past
    // it, or says the bytes are not valid.
    template <typename Unit, typename High> bool read(const Unit *p, const Unit *end, High high)
    {
        while (p < end) {
            p = copyPlainRun(p, end);
            if (p == end)
                break;
            const char16_t unit = char16_t(*p);
            if (unit == 0)
                break;
            if (unit == Cr || unit == Lf) {
                putBreak();
                p += (unit == Cr && p + 1 < end && char16_t(p[1]) == Lf) ? 2 : 1;
            } else if (unit == Ampersand) {
                p += reference(p, end);
            } else if (!high(p, end, m_out)) {
                return false;
            }
        }
        return true;
    }

    Decoded take() { return {m_out.take(), m_caret.caret()}; }

private:
    static bool isSpecial(char16_t unit)
    {
        return unit == Cr || unit == Lf || unit == Ampersand || unit == 0 || unit >= 0x80;
    }

    // Copies the units up to the first special one and returns where it is.
    template <typename Unit> const Unit *copyPlainRun(const Unit *p, const Unit *end)
    {
#if defined(__SSE2__)
        if constexpr (sizeof(Unit) == 1) {
            // Sixteen bytes at a time, widened as they are scanned: the run
            // ends at the first byte that is a break, "&", NUL or above ASCII.
            const __m128i cr = _mm_set1_epi8('\r');
            const __m128i lf = _mm_set1_epi8('\n');
            const __m128i amp = _mm_set1_epi8('&');
            const __m128i zero = _mm_setzero_si128();
            // The block stores may alias anything, so the write position is
            // kept in a local.
            char16_t *out = m_out.next();
            for (; end - p >= 16; p += 16, out += 16) {
                const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
                const __m128i special = _mm_or_si128(
                    _mm_or_si128(_mm_cmpeq_epi8(bytes, cr), _mm_cmpeq_epi8(bytes, lf)),
                    _mm_or_si128(_mm_cmpeq_epi8(bytes, amp), _mm_cmpeq_epi8(bytes, zero)));
                const int mask = _mm_movemask_epi8(_mm_or_si128(special, bytes));
                _mm_storeu_si128(reinterpret_cast<__m128i *>(out), _mm_unpacklo_epi8(bytes, zero));
                _mm_storeu_si128(reinterpret_cast<__m128i *>(out + 8),
                                 _mm_unpackhi_epi8(bytes, zero));
                if (mask) {
                    const int plain = std::countr_zero(unsigned(mask));
                    m_out.setNext(out + plain);
                    return p + plain;
                }
            }
            m_out.setNext(out);
        }
#endif
        if constexpr (sizeof(Unit) == 1 && std::endian::native == std::endian::little) {
            // Eight bytes at a time, widened as they are scanned: the run
            // ends at the first byte that is a break, "&", NUL or above ASCII.
            using namespace asciiwords;
            for (; end - p >= 8; p += 8) {
                quint64 word;
                std::memcpy(&word, p, sizeof word);
                const quint64 special = (word & Highs) | bytesEqualTo(word, '\r') |
                                        bytesEqualTo(word, '\n') | bytesEqualTo(word, '&') |
                                        bytesEqualTo(word, 0);
                if (special) {
                    const int plain = std::countr_zero(special) / 8;
                    m_out.putAsciiOfWord(word, plain);
                    return p + plain;
                }
                m_out.putAsciiOfWord(word, 8);
            }
        }
        const Unit *q = p;
        while (q < end && !isSpecial(char16_t(*q)))
            ++q;
        m_out.putRun(p, q - p);
        return q;
    }

    qsizetype documentPosition() const
    {
        return m_out.size() + (m_breaks == Breaks::Lf ? m_breakCount : 0);
    }

    void putBreak()
    {
        if (m_breaks == Breaks::CrLf)
            m_out.put(Cr);
        m_out.put(Lf);
        ++m_breakCount;
    }

    // At an "&": writes the character of an entity or reference, or the
    // "&" itself; returns the units used.
    template <typename Unit> qsizetype reference(const Unit *p, const Unit *end)
    {
        if (end - p >= 4 && char16_t(p[1]) == u'#') {
            if (const qsizetype used = numericReference(p, end))
                return used;
        } else if (m_entities == Entities::ToCharacters) {
            if (const qsizetype used = namedEntity(p, end))
                return used;
        }
        m_out.put(Ampersand);
        return 1;
    }

    template <typename Unit> qsizetype numericReference(const Unit *p, const Unit *end)
    {
        char32_t value = 0;
        const Unit *q = p + 2;
        for (; q < end && q - p - 2 < LongestDigits; ++q) {
            const char16_t ch = char16_t(*q);
            if (ch < u'0' || ch > u'9')
                break;
            value = value * 10 + (ch - u'0');
        }
        const qsizetype digits = q - p - 2;
        if (digits == 0 || q >= end || char16_t(*q) != u';' ||
            (digits > 1 && char16_t(p[2]) == u'0') || value > 0x10FFFF)
            return 0;
        const bool entityCode =
            value >= char32_t(entities::FirstCode) && value <= char32_t(entities::LastCode);
        if (entityCode && m_entities == Entities::AsWritten) {
            return 0;
        } else if (entityCode) {
            m_out.put(char16_t(value));
            m_caret.replaced(int(value), false, documentPosition());
        } else if (!m_repertoire.holds(value)) {
            m_out.putCodePoint(value); // written so by a save in this encoding
        } else {
            return 0;
        }
        return q + 1 - p;
    }

    template <typename Unit> qsizetype namedEntity(const Unit *p, const Unit *end)
    {
        if constexpr (sizeof(Unit) == 1 && std::endian::native == std::endian::little) {
            if (end - p > 8) {
                // The eight bytes after the "&" at once: the name is the
                // bytes before the first ";" (a byte above ASCII makes a
                // name the table does not hold).
                quint64 word;
                std::memcpy(&word, p + 1, sizeof word);
                const quint64 diff = word ^ 0x3B3B3B3B3B3B3B3BULL; // ";"
                const quint64 semicolons =
                    (diff - 0x0101010101010101ULL) & ~diff & 0x8080808080808080ULL;
                const int length = semicolons ? std::countr_zero(semicolons) / 8 : 8;
                const quint64 zeros =
                    (word - 0x0101010101010101ULL) & ~word & 0x8080808080808080ULL;
                const int firstZero = zeros ? std::countr_zero(zeros) / 8 : 8;
                if (length == 0 || length > LongestName || firstZero < length)
                    return 0; // a NUL ends the text before any ";"
                const char16_t code = m_entityTable.codeOf(word & (~0ULL >> (64 - 8 * length)));
                if (code == 0)
                    return 0;
                m_out.put(code);
                m_caret.replaced(code, true, documentPosition());
                return length + 2;
            }
        }
        // The name up to its ";", packed as the table keeps it.
        quint64 key = 0;
        const Unit *q = p + 1;
        for (; q < end && q - p <= LongestName; ++q) {
            const char16_t ch = char16_t(*q);
            if (ch == u';')
                break;
            if (ch == 0 || ch >= 128)
                return 0;
            key |= quint64(ch) << (8 * (q - p - 1));
        }
        if (q >= end || char16_t(*q) != u';' || key == 0)
            return 0;
        const char16_t code = m_entityTable.codeOf(key);
        if (code == 0)
            return 0;
        m_out.put(code);
        m_caret.replaced(code, true, documentPosition());
        return q + 1 - p;
    }

    TextSink m_out;
    encodings::Repertoire m_repertoire;
    const EntityTable &m_entityTable;
    CaretTracker m_caret;
    Breaks m_breaks;
    Entities m_entities;
    qsizetype m_breakCount = 0;
};

bool putWindows1252(const uchar *&p, const uchar *, TextSink &out)
{
    out.put(cp1252::charOf(*p++).unicode());
    return true;
}

bool putUtf8(const uchar *&p, const uchar *end, TextSink &out)
{
    const uchar lead = *p;
    int more = 0;
    uchar low = 0x80;
    uchar highest = 0xBF;
    char32_t value = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        more = 1;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        more = 2;
        value = lead & 0x0F;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        highest = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        more = 3;
        value = lead & 0x07;
        low = lead == 0xF0 ? 0x90 : 0x80;
        highest = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return false;
    }
    if (end - p <= more || p[1] < low || p[1] > highest)
        return false;
    for (int i = 1; i <= more; ++i) {
        if (p[i] < 0x80 || p[i] > 0xBF)
            return false;
        value = (value << 6) | (p[i] & 0x3F);
    }
    out.putCodePoint(value);
    p += more + 1;
    return true;
}

bool noHighByte(const uchar *&, const uchar *, TextSink &)
{
    return false;
}

bool putUnit(const char16_t *&p, const char16_t *, TextSink &out)
{
    out.put(*p++);
    return true;
}

// The text saving writes before it is encoded: breaks CR LF, entities for
// 161..255, references for what the encoding cannot hold.
QString savedText(QStringView text, const QString &encoding)
{
    encodings::Repertoire repertoire(encoding);
    QString out;
    out.reserve(text.size() + text.size() / 8 + 2);
    bool lineOpen = false;
    const char16_t *chars = text.utf16();
    const qsizetype size = text.size();
    const auto putReference = [&out](char32_t codePoint) {
        out += u"&#"_s;
        out += QString::number(uint(codePoint));
        out += u';';
    };
    for (qsizetype i = 0; i < size;) {
        const char16_t ch = chars[i];
        if (ch == Cr || ch == Lf) {
            out += u"\r\n"_s;
            i += (ch == Cr && i + 1 < size && chars[i + 1] == Lf) ? 2 : 1;
            lineOpen = false;
            continue;
        }
        lineOpen = true;
        if (ch != 0 && ch < 0x80) {
            const qsizetype start = i;
            while (i < size && chars[i] != 0 && chars[i] < 0x80 && chars[i] != Cr && chars[i] != Lf)
                ++i;
            out.append(QStringView(chars + start, i - start));
            continue;
        }
        if (ch >= entities::FirstCode && ch <= entities::LastCode) {
            out += entities::Entities[ch - entities::FirstCode];
            ++i;
            continue;
        }
        char32_t codePoint = ch;
        qsizetype units = 1;
        if (QChar::isHighSurrogate(ch) && i + 1 < size && QChar::isLowSurrogate(chars[i + 1])) {
            codePoint = QChar::surrogateToUcs4(ch, chars[i + 1]);
            units = 2;
        }
        if (repertoire.holds(codePoint))
            out.append(QStringView(chars + i, units));
        else
            putReference(codePoint);
        i += units;
    }
    if (lineOpen)
        out += u"\r\n"_s;
    return out;
}

QString whatChose(Reason reason)
{
    switch (reason) {
    case Reason::ByteOrderMark:
        return u"its byte-order mark says"_s;
    case Reason::Declaration:
        return u"its declaration says"_s;
    case Reason::Utf16WithoutMark:
        return u"its zero bytes suggest"_s;
    default:
        return u"its bytes suggest"_s;
    }
}

// The rules before the UTF-8 one: the encoding is decided (`decided`) by a
// mark, by UTF-16 text or by a declaration of a known encoding.
struct LeadingRules
{
    Detection detection;
    bool decided = false;
};

LeadingRules applyLeadingRules(QByteArrayView bytes)
{
    if (const auto mark = byteOrderMarkOf(bytes))
        return {{*mark->encoding, true, Reason::ByteOrderMark, {}}, true};
    if (const auto utf16 = utf16WithoutMark(bytes))
        return {{*utf16, false, Reason::Utf16WithoutMark, {}}, true};
    LeadingRules rules;
    if (const auto label = declaredLabel(bytes)) {
        rules.detection.label = *label;
        if (auto encoding = encodings::encodingOfLabel(*label)) {
            // A declaration readable as ASCII is not in UTF-16, whatever it says.
            rules.detection.encoding = encodings::isUtf16(*encoding) ? encodings::Utf8 : *encoding;
            rules.detection.reason = Reason::Declaration;
            rules.decided = true;
            return rules;
        }
        rules.detection.reason = Reason::UnknownDeclaration;
    }
    return rules;
}

// The last two rules, on a detection the leading rules left open.
void applyUtf8Rule(Detection &detection, bool validUtf8WithHighByte)
{
    detection.encoding = validUtf8WithHighByte ? encodings::Utf8 : encodings::Windows1252;
    if (detection.reason != Reason::UnknownDeclaration)
        detection.reason = validUtf8WithHighByte ? Reason::ValidUtf8 : Reason::Fallback;
}

// A page of ASCII bytes is read the same in either of the last two rules'
// encodings; nothing when a byte above ASCII comes before the end (or NUL).
std::optional<Decoded> decodeAscii(QByteArrayView bytes, Breaks breaks, Entities entities)
{
    const auto *begin = reinterpret_cast<const uchar *>(bytes.data());
    PageReader reader(bytes.size(), encodings::Windows1252, breaks, entities);
    if (!reader.read(begin, begin + bytes.size(), noHighByte))
        return std::nullopt;
    return reader.take();
}

} // namespace

Detection detectEncoding(QByteArrayView bytes)
{
    LeadingRules rules = applyLeadingRules(bytes);
    if (!rules.decided)
        applyUtf8Rule(rules.detection, isValidUtf8WithHighByte(bytes));
    return rules.detection;
}

std::optional<QString> declaredLabel(QByteArrayView bytes)
{
    return DeclarationScanner(bytes.first(std::min(bytes.size(), DeclarationWindow))).label();
}

std::optional<QString> declaredLabel(QStringView text)
{
    const QByteArray head = text.first(std::min(text.size(), DeclarationWindow)).toLatin1();
    return declaredLabel(QByteArrayView(head));
}

std::optional<Decoded> decodePage(QByteArrayView bytes, const QString &encoding, Breaks breaks,
                                  Entities entities)
{
    if (encoding == encodings::Windows1252 || encoding == encodings::Utf8) {
        // The pass itself stops at the first NUL.
        const QByteArrayView text = bytes;
        const auto *begin = reinterpret_cast<const uchar *>(text.data());
        const auto *end = begin + text.size();
        PageReader reader(text.size(), encoding, breaks, entities);
        const bool valid = encoding == encodings::Utf8 ? reader.read(begin, end, putUtf8)
                                                       : reader.read(begin, end, putWindows1252);
        if (!valid)
            return std::nullopt;
        return reader.take();
    }
    std::optional<QString> chars = encodings::decode(bytes, encoding);
    if (!chars)
        return std::nullopt;
    const auto *begin = reinterpret_cast<const char16_t *>(chars->constData());
    PageReader reader(chars->size(), encoding, breaks, entities);
    reader.read(begin, begin + chars->size(), putUnit);
    return reader.take();
}

Page readPage(QByteArrayView bytes, Breaks breaks, Entities entities)
{
    LeadingRules rules = applyLeadingRules(bytes);
    if (!rules.decided) {
        // Most pages without a declaration are ASCII: one pass reads them,
        // without looking at every byte once more for valid UTF-8 first.
        if (std::optional<Decoded> ascii = decodeAscii(bytes, breaks, entities)) {
            Page page;
            applyUtf8Rule(rules.detection, false);
            page.encoding = rules.detection.encoding;
            page.reason = rules.detection.reason;
            page.label = rules.detection.label;
            page.decoded = std::move(*ascii);
            return page;
        }
        applyUtf8Rule(rules.detection, isValidUtf8WithHighByte(bytes));
    }
    const Detection &detection = rules.detection;
    Page page;
    page.encoding = detection.encoding;
    page.byteOrderMark = detection.byteOrderMark;
    page.reason = detection.reason;
    page.label = detection.label;
    const QByteArrayView body =
        detection.byteOrderMark ? bytes.sliced(encodings::byteOrderMark(detection.encoding).size())
                                : bytes;
    if (auto decoded = decodePage(body, detection.encoding, breaks, entities)) {
        page.decoded = std::move(*decoded);
        return page;
    }
    // Every byte is a character in Windows-1252, the mark's bytes included.
    page.rejected = detection.encoding;
    page.rejectedBy = detection.reason;
    page.encoding = encodings::Windows1252;
    page.byteOrderMark = false;
    page.reason = Reason::InvalidBytes;
    page.decoded = *decodePage(bytes, encodings::Windows1252, breaks, entities);
    return page;
}

QByteArray encodePage(QStringView text, const QString &encoding, bool byteOrderMark)
{
    if (encoding == encodings::Windows1252)
        return cp1252::saveBytes(entities::charsToEntities(text).text);
    QByteArray bytes = byteOrderMark ? encodings::byteOrderMark(encoding) : QByteArray();
    bytes += encodings::encode(savedText(text, encoding), encoding);
    return bytes;
}

QString noticeOf(const Page &page)
{
    switch (page.reason) {
    case Reason::InvalidBytes:
        return u"Not valid %1 as %2: opened as %3, every byte kept as a character."_s.arg(
            page.rejected, whatChose(page.rejectedBy), page.encoding);
    case Reason::UnknownDeclaration:
        return u"Unknown encoding \"%1\" declared: opened as %2."_s.arg(page.label.trimmed(),
                                                                        page.encoding);
    default:
        return {};
    }
}

QString declarationConflict(QStringView head, const QString &encoding)
{
    const std::optional<QString> label = declaredLabel(head);
    if (!label)
        return {};
    const std::optional<QString> declared = encodings::encodingOfLabel(*label);
    if (declared &&
        (*declared == encoding || (encodings::isUtf16(*declared) && encodings::isUtf16(encoding))))
        return {};
    return u"The declaration says \"%1\" but the page is saved as %2: correct the declaration "
           u"(Help, Encodings)."_s.arg(label->trimmed(), encoding);
}

} // namespace orvex::pagecodec
