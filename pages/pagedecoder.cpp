#include "pages/asciiwords.h"
#include "pages/cp1252.h"
#include "pages/encodings.h"
#include "pages/entities.h"
#include "pages/pagecodec.h"
#include "pages/pagedetection_p.h"
#include "pages/rawtext_p.h"
#include "pages/utf8.h"

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace orvex::pagecodec {

namespace {

using namespace Qt::StringLiterals;

constexpr char16_t Cr = u'\r';
constexpr char16_t Lf = u'\n';
constexpr char16_t Ampersand = u'&';
constexpr char16_t LessThan = u'<';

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
        const Unit *begin = p;
        while (p < end) {
            p = copyPlainRun(p, end);
            if (p == end)
                break;
            const char16_t unit = char16_t(*p);
            if (unit == 0)
                break;
            if (unit == Cr || unit == Lf) {
                putBreak(unit);
                p += (unit == Cr && p + 1 < end && char16_t(p[1]) == Lf) ? 2 : 1;
            } else if (unit == Ampersand) {
                p += reference(p, end, inRawText(p - begin));
            } else if (unit == LessThan) {
                if (p - begin >= m_rawEnd)
                    noteRawText(begin, p - begin, end - begin);
                m_out.put(LessThan);
                ++p;
            } else if (!high(p, end, m_out)) {
                return false;
            }
        }
        return true;
    }

    Decoded take()
    {
        const LineEnds lineEnds =
            m_breakCount > 0 && m_crBreaks == 0 ? LineEnds::Lf : LineEnds::CrLf;
        return {m_out.take(), m_caret.caret(), lineEnds};
    }

private:
    static bool isSpecial(char16_t unit)
    {
        return unit == Cr || unit == Lf || unit == Ampersand || unit == LessThan || unit == 0 ||
               unit >= 0x80;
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
            const __m128i lt = _mm_set1_epi8('<');
            const __m128i s = _mm_set1_epi8('s');
            const __m128i caseBit = _mm_set1_epi8(0x20);
            const __m128i one = _mm_set1_epi8(1);
            const __m128i zero = _mm_setzero_si128();
            // The block stores may alias anything, so the write position is
            // kept in a local.
            char16_t *out = m_out.next();
            // A "<" matters only before an "s" (script, style): the bytes
            // one further on tell. The tests are paired so that the stop is
            // known as soon as for a block without that test: each stop
            // costs the time until the branch is decided.
            for (; end - p >= 17; p += 16, out += 16) {
                const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
                const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + 1));
                // Signed, below 1 is NUL or above ASCII.
                const __m128i nulOrHigh = _mm_cmplt_epi8(bytes, one);
                const __m128i breaks =
                    _mm_or_si128(_mm_cmpeq_epi8(bytes, cr), _mm_cmpeq_epi8(bytes, lf));
                const __m128i others = _mm_or_si128(_mm_cmpeq_epi8(bytes, amp), nulOrHigh);
                const __m128i rawStart = _mm_and_si128(
                    _mm_cmpeq_epi8(bytes, lt), _mm_cmpeq_epi8(_mm_or_si128(next, caseBit), s));
                const int mask =
                    _mm_movemask_epi8(_mm_or_si128(_mm_or_si128(breaks, others), rawStart));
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
                                        bytesEqualTo(word, '<') | bytesEqualTo(word, 0);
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

    void putBreak(char16_t first)
    {
        if (m_breaks == Breaks::CrLf)
            m_out.put(Cr);
        m_out.put(Lf);
        ++m_breakCount;
        m_crBreaks += first == Cr ? 1 : 0;
    }

    // At a "<" outside raw text: when a script or style starts there, its
    // raw text is where references stay as written.
    template <typename Unit> void noteRawText(const Unit *text, qsizetype at, qsizetype size)
    {
        if (m_entities == Entities::AsWritten)
            return;
        const detail::RawText raw = detail::rawTextAt(text, at, size);
        if (raw.begin <= size) {
            m_rawBegin = raw.begin;
            m_rawEnd = raw.end;
        }
    }
    bool inRawText(qsizetype at) const
    {
        return at >= m_rawBegin && at < m_rawEnd;
    }

    // At an "&": writes the character of an entity or reference, or the
    // "&" itself; returns the units used.
    template <typename Unit> qsizetype reference(const Unit *p, const Unit *end, bool rawText)
    {
        const bool asWritten = rawText || m_entities == Entities::AsWritten;
        if (end - p >= 4 && char16_t(p[1]) == u'#') {
            if (const qsizetype used = numericReference(p, end, asWritten))
                return used;
        } else if (!asWritten) {
            if (const qsizetype used = namedEntity(p, end))
                return used;
        }
        m_out.put(Ampersand);
        return 1;
    }

    template <typename Unit>
    qsizetype numericReference(const Unit *p, const Unit *end, bool asWritten)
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
        if (entityCode && !asWritten) {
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
    qsizetype m_crBreaks = 0;
    // The raw text of the last script or style met, as unit offsets.
    qsizetype m_rawBegin = -1;
    qsizetype m_rawEnd = -1;
};

bool putWindows1252(const uchar *&p, const uchar *, TextSink &out)
{
    out.put(cp1252::charOf(*p++).unicode());
    return true;
}

bool putUtf8(const uchar *&p, const uchar *end, TextSink &out)
{
    const utf8::Sequence sequence = utf8::sequenceAt(p, end);
    if (sequence.length == 0)
        return false;
    out.putCodePoint(sequence.codePoint);
    p += sequence.length;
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
    detail::LeadingRules rules = detail::applyLeadingRules(bytes);
    if (!rules.decided) {
        // Most pages without a declaration are ASCII: one pass reads them,
        // without looking at every byte once more for valid UTF-8 first.
        if (std::optional<Decoded> ascii = decodeAscii(bytes, breaks, entities)) {
            Page page;
            detail::applyUtf8Rule(rules.detection, false);
            page.encoding = rules.detection.encoding;
            page.reason = rules.detection.reason;
            page.label = rules.detection.label;
            page.decoded = std::move(*ascii);
            return page;
        }
        detail::applyUtf8Rule(rules.detection, detail::isValidUtf8WithHighByte(bytes));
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
    page.rejected = detection.encoding;
    page.rejectedBy = detection.reason;
    page.byteOrderMark = false;
    page.reason = Reason::InvalidBytes;
    // A declaration may name another encoding than the one the page was
    // written in, most often UTF-8.
    if (detection.reason == Reason::Declaration && detection.encoding != encodings::Utf8) {
        if (auto decoded = decodePage(bytes, encodings::Utf8, breaks, entities)) {
            page.encoding = encodings::Utf8;
            page.decoded = std::move(*decoded);
            return page;
        }
    }
    // Every byte is a character in Windows-1252, the mark's bytes included.
    page.encoding = encodings::Windows1252;
    page.decoded = *decodePage(bytes, encodings::Windows1252, breaks, entities);
    return page;
}

namespace {

Detection readingEncodingOf(QByteArrayView bytes, bool mayBeUtf8)
{
    detail::LeadingRules rules = detail::applyLeadingRules(bytes);
    if (!rules.decided)
        detail::applyUtf8Rule(rules.detection, mayBeUtf8 && detail::isValidUtf8WithHighByte(bytes));
    Detection detection = rules.detection;
    if (detection.reason == Reason::ValidUtf8)
        return detection;
    const QByteArrayView body =
        detection.byteOrderMark ? bytes.sliced(encodings::byteOrderMark(detection.encoding).size())
                                : bytes;
    const auto valid = [](QByteArrayView bytes, const QString &encoding) {
        if (encoding == encodings::Windows1252)
            return true;
        if (encoding == encodings::Utf8)
            return detail::checkUtf8(bytes) != detail::Utf8::Invalid;
        return encodings::decode(bytes, encoding).has_value();
    };
    if (valid(body, detection.encoding))
        return detection;
    const bool declared = detection.reason == Reason::Declaration;
    detection.encoding =
        declared && valid(bytes, encodings::Utf8) ? encodings::Utf8 : encodings::Windows1252;
    detection.byteOrderMark = false;
    detection.reason = Reason::InvalidBytes;
    return detection;
}

} // namespace

Detection readingEncoding(QByteArrayView bytes)
{
    return readingEncodingOf(bytes, true);
}

Detection readingEncodingNotUtf8(QByteArrayView bytes)
{
    return readingEncodingOf(bytes, false);
}

} // namespace orvex::pagecodec
