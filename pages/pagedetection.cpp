#include "pages/asciiwords.h"
#include "pages/encodings.h"
#include "pages/htmlchars.h"
#include "pages/pagecodec.h"
#include "pages/pagedetection_p.h"
#include "pages/utf8.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace orvex::pagecodec {

namespace {

// --- the declaration ---------------------------------------------------------

Declaration declarationOf(const QString &label)
{
    return {label, declaredEncodingOf(label)};
}

// The declaration is looked for as browsers look for it: a walk over the
// head that skips comments and other tags and reads the attributes of each
// <meta> tag, up to the first <body> tag or the edge of the window. A meta
// whose label names no encoding the editor offers is passed over. The bytes
// are ASCII-compatible here, so the walk works on Latin-1 characters.
class DeclarationScanner
{
public:
    explicit DeclarationScanner(QByteArrayView head) : m_head(head) {}

    std::optional<Declaration> declaration()
    {
        if (auto xml = xmlDeclaration())
            return declarationOf(*xml);
        if (!mayHoldMeta())
            return std::nullopt;
        std::optional<Declaration> unknown;
        for (m_pos = 0; m_pos < m_head.size(); ++m_pos) {
            if (startsWith("<!--")) {
                const qsizetype end = m_head.indexOf("-->", m_pos + 2);
                if (end < 0)
                    break;
                m_pos = end + 2;
            } else if (startsWithNoCase("<meta") && isSpaceOrSlash(at(m_pos + 5))) {
                m_pos += 5;
                if (auto found = metaLabel()) {
                    Declaration declaration = declarationOf(*found);
                    if (!declaration.encoding.isEmpty())
                        return declaration;
                    if (!unknown)
                        unknown = declaration;
                }
            } else if (at(m_pos) == '<' && (isLetter(at(m_pos + 1)) ||
                                            (at(m_pos + 1) == '/' && isLetter(at(m_pos + 2))))) {
                if (startsWithNoCase("<body") && endsTagName(at(m_pos + 5)))
                    break;
                skipTag();
            } else if (startsWith("<!") || startsWith("</") || startsWith("<?")) {
                const qsizetype end = m_head.indexOf('>', m_pos);
                if (end < 0)
                    break;
                m_pos = end;
            }
        }
        return unknown;
    }

private:
    struct Attribute
    {
        QByteArrayView name;
        QByteArrayView value;
    };

    char at(qsizetype i) const { return i < m_head.size() ? m_head[i] : '\0'; }
    static bool isSpace(char c) { return htmlchars::isSpace(c); }
    static bool isSpaceOrSlash(char c) { return isSpace(c) || c == '/'; }
    // A tag name ends at white space, "/" or ">" (or where the bytes do).
    static bool endsTagName(char c) { return isSpaceOrSlash(c) || c == '>' || c == '\0'; }
    static bool isLetter(char c) { return htmlchars::isAsciiLetter(c); }
    static char lower(char c) { return char(htmlchars::asciiLower(c)); }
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
    // "<meta" in any letter case is not walked at all. The look ends at the
    // first "<body" too, which the walk stops at (unless it stands in a
    // comment, which the walk tells), so that a page is not looked over
    // beyond its head.
    bool mayHoldMeta() const
    {
        const auto *bytes = reinterpret_cast<const uchar *>(m_head.data());
        const qsizetype size = m_head.size();
        qsizetype i = 0;
#if defined(__SSE2__)
        // Sixteen places at a time: a "<" before an "m", "b", "M" or "B".
        const __m128i lt = _mm_set1_epi8('<');
        const __m128i m = _mm_set1_epi8('m');
        const __m128i b = _mm_set1_epi8('b');
        const __m128i caseBit = _mm_set1_epi8(0x20);
        for (; i + 17 <= size; i += 16) {
            const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i *>(bytes + i));
            const __m128i next = _mm_or_si128(
                _mm_loadu_si128(reinterpret_cast<const __m128i *>(bytes + i + 1)), caseBit);
            const int candidates = _mm_movemask_epi8(
                _mm_and_si128(_mm_cmpeq_epi8(here, lt),
                              _mm_or_si128(_mm_cmpeq_epi8(next, m), _mm_cmpeq_epi8(next, b))));
            for (int bits = candidates; bits; bits &= bits - 1) {
                if (isMetaOrBodyAt(i + std::countr_zero(unsigned(bits))))
                    return true;
            }
        }
#endif
        for (; i < size; ++i) {
            if (bytes[i] == '<' && isMetaOrBodyAt(i))
                return true;
        }
        return false;
    }
    bool isMetaOrBodyAt(qsizetype i) const
    {
        return isMetaAt(i) || (i + 5 <= m_head.size() && lower(m_head[i + 1]) == 'b' &&
                               lower(m_head[i + 2]) == 'o' && lower(m_head[i + 3]) == 'd' &&
                               lower(m_head[i + 4]) == 'y');
    }
    bool isMetaAt(qsizetype i) const
    {
        return i + 5 <= m_head.size() && lower(m_head[i + 1]) == 'm' &&
               lower(m_head[i + 2]) == 'e' && lower(m_head[i + 3]) == 't' &&
               lower(m_head[i + 4]) == 'a';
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

} // namespace

namespace detail {

Utf8 checkUtf8(QByteArrayView bytes)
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
        const int length = utf8::sequenceAt(p, end).length;
        if (length == 0)
            return Utf8::Invalid;
        p += length;
    }
    return high ? Utf8::ValidWithHighByte : Utf8::Ascii;
}

LeadingRules applyLeadingRules(QByteArrayView bytes)
{
    if (const auto mark = byteOrderMarkOf(bytes))
        return {{*mark->encoding, true, Reason::ByteOrderMark, {}}, true};
    if (const auto utf16 = utf16WithoutMark(bytes))
        return {{*utf16, false, Reason::Utf16WithoutMark, {}}, true};
    LeadingRules rules;
    if (const auto declaration = findDeclaration(bytes)) {
        rules.detection.label = declaration->label;
        if (!declaration->encoding.isEmpty()) {
            rules.detection.encoding = declaration->encoding;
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

} // namespace detail

Detection detectEncoding(QByteArrayView bytes)
{
    detail::LeadingRules rules = detail::applyLeadingRules(bytes);
    if (!rules.decided)
        detail::applyUtf8Rule(rules.detection, detail::isValidUtf8WithHighByte(bytes));
    return rules.detection;
}

std::optional<Detection> decidedEncoding(QByteArrayView bytes)
{
    detail::LeadingRules rules = detail::applyLeadingRules(bytes);
    if (!rules.decided)
        return std::nullopt;
    return rules.detection;
}

std::optional<Declaration> findDeclaration(QByteArrayView bytes)
{
    return DeclarationScanner(bytes.first(std::min(bytes.size(), DeclarationWindow))).declaration();
}

std::optional<Declaration> findDeclaration(QStringView text)
{
    // A character beyond Latin-1 is written as bytes above ASCII or as a
    // reference, which the search passes over as it passes over 0xFF (not
    // as "?", which could start a "<?" and hide what follows).
    const QStringView window = text.first(std::min(text.size(), DeclarationWindow));
    QByteArray head(window.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < window.size(); ++i)
        head[i] = char(window[i].unicode() > 0xFF ? 0xFF : window[i].unicode());
    return findDeclaration(QByteArrayView(head));
}

std::optional<QString> declaredLabel(QByteArrayView bytes)
{
    if (auto declaration = findDeclaration(bytes))
        return declaration->label;
    return std::nullopt;
}

std::optional<QString> declaredLabel(QStringView text)
{
    if (auto declaration = findDeclaration(text))
        return declaration->label;
    return std::nullopt;
}

QString declaredEncodingOf(QStringView label)
{
    // As browsers read a declaration: one readable as ASCII is not in UTF-16,
    // whatever it says, and the user-defined encoding stands for Windows-1252.
    if (label.trimmed().compare(u"x-user-defined", Qt::CaseInsensitive) == 0)
        return encodings::Windows1252;
    const std::optional<QString> encoding = encodings::encodingOfLabel(label);
    if (!encoding)
        return {};
    return encodings::isUtf16(*encoding) ? encodings::Utf8 : *encoding;
}

} // namespace orvex::pagecodec
