/*
 * Finds the links, anchors and base address of an HTML page, and works out the full address and
 * the scheme of a link. scanLinks() runs a Scanner once over the text: each start tag is read into
 * a list of attributes, which tagLinks() sorts into anchors, plain addresses, srcset lists,
 * refreshes and CSS urls. Attributes are kept as positions in the text, so a link carries its
 * exact span and raw text beside the decoded address. The scan only moves forward, which
 * PlaceCounter needs for its lines and columns. resolvedUrl() and schemeOf() work on the results
 * without the page text.
 */
#include "pages/pagelinks.h"

#include "pages/entities.h"
#include "pages/htmlchars.h"
#include "pages/rawtext_p.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <bit>
#include <optional>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace orvex::pagelinks {

namespace {

using namespace Qt::StringLiterals;
using htmlchars::isSpace;

// An element or attribute name in lower case, kept without an allocation:
// names longer than the buffer are no name this scanner looks for.
class Name
{
public:
    Name() = default;
    // m_size keeps the full length even when the buffer holds only the first 16 characters, and
    // that is how the other methods tell a long name.
    explicit Name(QStringView text) : m_size(text.size())
    {
        for (qsizetype i = 0; i < std::min<qsizetype>(m_size, Capacity); ++i)
            m_lower[i] = htmlchars::asciiLower(text[i]);
        if (m_size > Capacity)
            m_long = text.toString().toLower();
    }
    // The word must be in lower case, since only the stored name was lowered. A word of more than
    // 16 characters would match nothing.
    bool operator==(QLatin1StringView word) const
    {
        if (m_size != word.size() || m_size > Capacity)
            return false;
        for (qsizetype i = 0; i < m_size; ++i) {
            if (m_lower[i] != char16_t(word[i].unicode()))
                return false;
        }
        return true;
    }
    // Long names are compared whole through m_long, so two that share their first 16 characters
    // stay different, as the search for repeated attributes needs.
    bool operator==(const Name &other) const
    {
        return m_size == other.m_size &&
               (m_size > Capacity ? m_long == other.m_long
                                  : std::equal(m_lower, m_lower + m_size, other.m_lower));
    }
    // The common names come from a table of literals, which no link or
    // anchor allocates a copy of.
    QString toString() const
    {
        if (m_size > Capacity)
            return m_long;
        for (const QString &known : knownNames()) {
            // QStringView, not QString::utf16(), which would copy the
            // literal into an allocation of its own, shared by every thread.
            if (known.size() == m_size && QStringView(known) == QStringView(m_lower, m_size))
                return known;
        }
        return QStringView(m_lower, m_size).toString();
    }

private:
    static const std::array<QString, 38> &knownNames()
    {
        // The array size has to grow with the list, or a name added to it does not compile. A name
        // left out still works but costs an allocation in toString().
        static const std::array<QString, 38> names = {
            u"a"_s,      u"img"_s,        u"link"_s,   u"script"_s,     u"style"_s,      u"area"_s,
            u"form"_s,   u"input"_s,      u"button"_s, u"iframe"_s,     u"frame"_s,      u"embed"_s,
            u"object"_s, u"video"_s,      u"audio"_s,  u"source"_s,     u"track"_s,      u"body"_s,
            u"table"_s,  u"td"_s,         u"th"_s,     u"blockquote"_s, u"q"_s,          u"meta"_s,
            u"map"_s,    u"href"_s,       u"src"_s,    u"action"_s,     u"poster"_s,     u"data"_s,
            u"cite"_s,   u"background"_s, u"usemap"_s, u"longdesc"_s,   u"formaction"_s, u"id"_s,
            u"name"_s,   u"srcset"_s,
        };
        return names;
    }

    // Must be at least the length of the longest word a name is compared with; "http-equiv" and
    // "blockquote" have 10.
    static constexpr qsizetype Capacity = 16;
    char16_t m_lower[Capacity] = {};
    qsizetype m_size = 0;
    QString m_long;
};

// The attributes whose values are addresses, and the one element each
// belongs to where it means something else on the others.
struct LinkAttribute
{
    QLatin1StringView attribute;
    QLatin1StringView element; // empty: on any element
};

// "data" is an address on an object only, so a "data" attribute on another element gives no link.
constexpr std::array LinkAttributes = {
    LinkAttribute{"href"_L1, {}},          LinkAttribute{"src"_L1, {}},
    LinkAttribute{"action"_L1, {}},        LinkAttribute{"poster"_L1, {}},
    LinkAttribute{"data"_L1, "object"_L1}, LinkAttribute{"cite"_L1, {}},
    LinkAttribute{"background"_L1, {}},    LinkAttribute{"usemap"_L1, {}},
    LinkAttribute{"longdesc"_L1, {}},      LinkAttribute{"formaction"_L1, {}},
};

// Each attribute is listed once, so the first match settles the answer. A second base element's
// href ends up here too, and is refused like the first.
bool isLinkAttribute(const Name &element, const Name &attribute)
{
    if (element == "base"_L1)
        return false; // its href is the base, not a link
    for (const LinkAttribute &known : LinkAttributes) {
        if (attribute == known.attribute)
            return known.element.isEmpty() || element == known.element;
    }
    return false;
}

// The named references decoded besides the Latin-1 entities.
const QHash<QString, char16_t> &namedReferences()
{
    static const QHash<QString, char16_t> table = [] {
        QHash<QString, char16_t> names{{u"amp"_s, u'&'},   {u"lt"_s, u'<'},
                                       {u"gt"_s, u'>'},    {u"quot"_s, u'"'},
                                       {u"apos"_s, u'\''}, {u"nbsp"_s, char16_t(160)}};
        for (int code = entities::FirstCode; code <= entities::LastCode; ++code) {
            // The entity text carries its "&" and ";": "&eacute;" has 8 characters, and the 6 from
            // the second on give the key "eacute". Keys keep their letter case, as "Eacute" is
            // another character.
            const QLatin1StringView text = entities::Entities[code - entities::FirstCode];
            names.insert(QString(text.mid(1, text.size() - 2)), char16_t(code));
        }
        return names;
    }();
    return table;
}

// The names a browser decodes without their ";" as well (in an attribute
// only when neither a letter, a digit nor "=" follows).
bool isLegacyName(QStringView name)
{
    // Covers every name in the table but "apos", which counts only with its ";".
    return name == u"amp" || name == u"lt" || name == u"gt" || name == u"quot" || name == u"nbsp" ||
           (name.size() > 1 && namedReferences().contains(name.toString()) && name != u"apos");
}

bool isAlphanumeric(QChar c)
{
    return htmlchars::isAsciiLetter(c) || htmlchars::isAsciiDigit(c);
}

void appendCodePoint(QString &out, char32_t code)
{
    // Zero, surrogates and numbers beyond Unicode become U+FFFD, so that no reference or CSS
    // escape can put half a pair into an address.
    if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        code = 0xFFFD;
    out.append(QStringView(QChar::fromUcs4(code)));
}

// A numeric reference at text[at] == '&', '#' next; its end, or nullopt.
std::optional<qsizetype> numericReference(QStringView text, qsizetype at, QString &out)
{
    // Appends to out only on success. For "&#xE9;" the digits start at at + 3, give 14 * 16 + 9 =
    // 233, and the end returned lies after the ";".
    qsizetype k = at + 2;
    const bool hex = k < text.size() && (text[k] == u'x' || text[k] == u'X');
    if (hex)
        ++k;
    const qsizetype digits = k;
    char32_t code = 0;
    for (; k < text.size(); ++k) {
        const QChar c = text[k];
        int digit = -1;
        if (htmlchars::isAsciiDigit(c))
            digit = c.unicode() - u'0';
        else if (hex && htmlchars::isHexDigit(c))
            digit = htmlchars::asciiLower(c) - u'a' + 10;
        if (digit < 0)
            break;
        // Once beyond 0x10FFFF the code stops growing, which keeps it from wrapping round to a
        // valid character; the remaining digits are still consumed.
        code = code > 0x10FFFF ? code : code * (hex ? 16 : 10) + char32_t(digit);
    }
    // "&#;" and "&#x;" hold no digit and stay as they are written.
    if (k == digits)
        return std::nullopt;
    // The ";" may be missing: "&#65 " still gives "A", and the space is left to the text.
    if (k < text.size() && text[k] == u';')
        ++k;
    appendCodePoint(out, code);
    return k;
}

std::optional<qsizetype> namedReference(QStringView text, qsizetype at, QString &out)
{
    qsizetype k = at + 1;
    // Names are read up to 32 characters, so a long run of letters after a "&" is not walked to
    // its end.
    while (k < text.size() && isAlphanumeric(text[k]) && k - at <= 32)
        ++k;
    const QStringView name = text.sliced(at + 1, k - at - 1);
    if (name.isEmpty())
        return std::nullopt;
    const auto found = namedReferences().constFind(name.toString());
    if (found == namedReferences().cend())
        return std::nullopt;
    if (k < text.size() && text[k] == u';') {
        out.append(QChar(*found));
        return k + 1;
    }
    // The name took in all letters and digits that follow, so only "=" is left to test. In
    // "?a=1&copy=2" the "&copy" therefore stays as written and the query keeps its parameter.
    if (!isLegacyName(name) || (k < text.size() && text[k] == u'='))
        return std::nullopt;
    out.append(QChar(*found));
    return k;
}

QString trimmedHtml(QString text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isSpace(text[begin]))
        ++begin;
    while (end > begin && isSpace(text[end - 1]))
        --end;
    // Text with nothing to trim is handed back as it came, without a new copy.
    if (begin == 0 && end == text.size())
        return text;
    return text.sliced(begin, end - begin);
}

// Whether a value reads as it is written: no reference to decode, no white
// space to take away.
bool readsAsWritten(QStringView value)
{
    // The test for empty comes first, since front() and back() need at least one character.
    return !value.contains(u'&') &&
           (value.isEmpty() || (!isSpace(value.front()) && !isSpace(value.back())));
}

// CSS escapes: a backslash and up to six hex digits (and one white space
// after them), or a backslash and the character it escapes.
QString cssUnescaped(QStringView text)
{
    // In "\26 b" the digits give 0x26, "&", the space after them is swallowed, and the result is
    // "&b". Without the space, "\26b" would be read as one number.
    if (!text.contains(u'\\'))
        return text.toString();
    QString out;
    out.reserve(text.size());
    for (qsizetype k = 0; k < text.size(); ++k) {
        // A backslash with nothing after it is kept as a character.
        if (text[k] != u'\\' || k + 1 >= text.size()) {
            out.append(text[k]);
            continue;
        }
        qsizetype h = k + 1;
        char32_t code = 0;
        // h - k counts the digits read so far plus one, so the seventh digit is left to the text.
        // Six digits give at most 0xFFFFFF, which cannot overflow the code.
        while (h < text.size() && h - k <= 6 && htmlchars::isHexDigit(text[h])) {
            const QChar c = text[h];
            code = code * 16 + char32_t(htmlchars::isAsciiDigit(c)
                                            ? c.unicode() - u'0'
                                            : htmlchars::asciiLower(c) - u'a' + 10);
            ++h;
        }
        if (h > k + 1) {
            appendCodePoint(out, code);
            if (h < text.size() && isSpace(text[h]))
                ++h;
            // Stops one short of the next character, because the loop header steps on as well.
            k = h - 1;
        } else if (text[k + 1] != u'\n') {
            out.append(text[k + 1]);
            ++k;
        } else {
            ++k; // an escaped line end continues the text
        }
    }
    return out;
}

// The value is a range of the page text, still undecoded. An attribute without a value has length
// 0 at the end of its name.
struct Attribute
{
    Name name;
    qsizetype valueStart = 0;
    qsizetype valueLength = 0;
};

// The first '<' from `from` on, or -1: as QStringView::indexOf() finds it,
// but inline, for the tags of a page stand a few dozen characters apart.
qsizetype nextTagOpen(QStringView text, qsizetype from)
{
    const char16_t *chars = reinterpret_cast<const char16_t *>(text.data());
    const qsizetype size = text.size();
    qsizetype k = from;
#if defined(__SSE2__)
    const __m128i open = _mm_set1_epi16('<');
    for (; k + 8 <= size; k += 8) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i *>(chars + k));
        const int mask = _mm_movemask_epi8(_mm_cmpeq_epi16(chunk, open));
        // Each character has two mask bits: a "<" at the sixth place sets bits 10 and 11, and 10 /
        // 2 = 5 is its offset.
        if (mask != 0)
            return k + std::countr_zero(unsigned(mask)) / 2;
    }
#endif
    for (; k < size; ++k) {
        if (chars[k] == u'<')
            return k;
    }
    return -1;
}

// The line and column of positions that come in order.
class PlaceCounter
{
public:
    explicit PlaceCounter(QStringView text) : m_text(text) {}

    // Starts must come in ascending order, equal ones included. The count does not run back, so an
    // earlier start would get the line reached last and a wrong column. Lines and columns begin at
    // 1, and columns count UTF-16 units.
    Span span(qsizetype start, qsizetype length)
    {
        countLinesUpTo(start);
        return {start, length, m_line, int(start - m_lineStart + 1)};
    }

private:
    // Counts the line ends before `to`: eight characters at a time, their
    // CRs and LFs as bit masks (two bits a character).
    void countLinesUpTo(qsizetype to)
    {
        const char16_t *text = reinterpret_cast<const char16_t *>(m_text.data());
        qsizetype k = m_at;
#if defined(__SSE2__)
        const __m128i cr = _mm_set1_epi16('\r');
        const __m128i lf = _mm_set1_epi16('\n');
        for (; k + 8 <= to; k += 8) {
            const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text + k));
            const unsigned crs = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi16(chunk, cr)));
            const unsigned lfs = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi16(chunk, lf)));
            if ((crs | lfs) == 0)
                continue;
            // The LF of a CR LF is no break of its own.
            const unsigned crBefore = (crs << 2) | (k > 0 && text[k - 1] == u'\r' ? 3u : 0u);
            // For "ab", CR, LF, "cd", LF, "e" the CR is at 2 and the LFs at 3 and 6. The LF at 3
            // is masked out, 4 bits remain, and that makes 2 lines; the last break, at 6, puts the
            // line start at k + 7.
            m_line += std::popcount(crs | (lfs & ~crBefore)) / 2;
            m_lineStart = k + (31 - std::countl_zero(crs | lfs)) / 2 + 1;
        }
#endif
        for (; k < to; ++k) {
            const char16_t c = text[k];
            if (c != u'\r' && c != u'\n')
                continue;
            // The LF of a pair adds no line but still moves the line start past itself, even when
            // the CR was counted in an earlier call.
            if (c == u'\r' || k == 0 || text[k - 1] != u'\r')
                ++m_line;
            m_lineStart = k + 1;
        }
        m_at = std::max(m_at, to);
    }

    QStringView m_text;
    qsizetype m_at = 0;
    qsizetype m_lineStart = 0;
    int m_line = 1;
};

// Serves for one run, since run() moves the result out. The text is only viewed, so it has to
// outlive the scanner.
class Scanner
{
public:
    explicit Scanner(QStringView text) : m_text(text), m_places(text) {}

    PageLinks run();

private:
    qsizetype skipMarkupDeclaration(qsizetype at) const;
    qsizetype startTag(qsizetype at);
    qsizetype attributes(qsizetype from, std::vector<Attribute> &found) const;
    void tagLinks(const Name &element, const std::vector<Attribute> &attributes);
    void attributeLink(const Name &element, const Attribute &attribute);
    void srcsetLinks(const Name &element, const Attribute &attribute);
    void refreshLink(const Attribute &content);
    void styleUrls(const Name &element, const QString &attribute, qsizetype begin, qsizetype end);
    // A link whose url is its raw text when url is nullopt.
    void addLink(LinkKind kind, const Name &element, const QString &attribute, qsizetype start,
                 qsizetype length, std::optional<QString> url);
    QStringView valueOf(const Attribute &attribute) const
    {
        return m_text.sliced(attribute.valueStart, attribute.valueLength);
    }
    bool startsWithNoCase(qsizetype at, QLatin1StringView word) const;

    QStringView m_text;
    PlaceCounter m_places;
    PageLinks m_page;
    // Kept as a member so that its storage is used again from tag to tag; attributes() empties it
    // first.
    std::vector<Attribute> m_attributes; // of the tag being read
};

bool Scanner::startsWithNoCase(qsizetype at, QLatin1StringView word) const
{
    // Looks at the end of the whole text only; a caller working in a smaller range has to check
    // that range itself. The word must be in lower case.
    if (at + word.size() > m_text.size())
        return false;
    for (qsizetype k = 0; k < word.size(); ++k) {
        if (htmlchars::asciiLower(m_text[at + k]) != char16_t(word[k].unicode()))
            return false;
    }
    return true;
}

PageLinks Scanner::run()
{
    const qsizetype size = m_text.size();
    qsizetype i = 0;
    while (i < size) {
        const qsizetype at = nextTagOpen(m_text, i);
        // A "<" as the last character starts nothing, and the methods called below read the
        // character after it without a check.
        if (at < 0 || at + 1 >= size)
            break;
        const QChar next = m_text[at + 1];
        if (htmlchars::isAsciiLetter(next))
            i = startTag(at);
        else if (next == u'!' || next == u'?' || next == u'/')
            i = skipMarkupDeclaration(at);
        else
            i = at + 1;
    }
    // A member is not moved by a plain return, so the move is asked for to spare a copy of all the
    // links.
    return std::move(m_page);
}

// A comment, a declaration, a processing instruction or an end tag: none
// holds a link. Returns the position after it.
qsizetype Scanner::skipMarkupDeclaration(qsizetype at) const
{
    const qsizetype size = m_text.size();
    if (at + 3 < size && m_text[at + 1] == u'!' && m_text[at + 2] == u'-' &&
        m_text[at + 3] == u'-') {
        // "<!-->" and "<!--->" end at once, as in a browser.
        qsizetype from = at + 4;
        if (from < size && m_text[from] == u'>')
            return from + 1;
        if (from + 1 < size && m_text[from] == u'-' && m_text[from + 1] == u'>')
            return from + 2;
        // The search starts after the opening "<!--", so its own hyphens are not taken for the
        // end. A comment that is not closed swallows the rest of the page.
        const qsizetype end = m_text.indexOf(u"-->", from);
        return end < 0 ? size : end + 3;
    }
    // A named end tag gets its end from startTagEnd(); others, such as "</>" and "</3>", end at
    // the first ">".
    if (m_text[at + 1] == u'/' && at + 2 < size && htmlchars::isAsciiLetter(m_text[at + 2]))
        return pagecodec::detail::startTagEnd(m_text.data(), at + 2, size);
    const qsizetype end = m_text.indexOf(u'>', at + 2);
    return end < 0 ? size : end + 1;
}

qsizetype Scanner::startTag(qsizetype at)
{
    const qsizetype size = m_text.size();
    qsizetype k = at + 1;
    while (k < size && !pagecodec::detail::endsTagName(m_text[k]))
        ++k;
    const Name element(m_text.sliced(at + 1, k - at - 1));
    const qsizetype end = attributes(k, m_attributes);
    if (end < 0)
        return size; // a tag the text ends in is no tag
    // The tag's own links come before those in its content, which keeps the positions ascending
    // for PlaceCounter.
    tagLinks(element, m_attributes);
    if (element == "script"_L1 || element == "style"_L1) {
        // The content of a script or style is jumped over, so a "<a href=...>" in a script's
        // string makes no link.
        const auto raw = pagecodec::detail::rawTextAt(m_text.data(), at, size);
        // The empty attribute name tells styleUrls() that this is the element's text, in which
        // references are not decoded.
        if (element == "style"_L1)
            styleUrls(element, QString(), end, raw.end);
        // The larger of the two keeps the scan from falling back into the tag just read.
        return std::max(raw.end, end);
    }
    return end;
}

// The attributes of a start tag from after its name; returns the position
// after its ">", or -1 when the text ends first.
qsizetype Scanner::attributes(qsizetype from, std::vector<Attribute> &found) const
{
    found.clear();
    const qsizetype size = m_text.size();
    qsizetype k = from;
    for (;;) {
        // A "/" between attributes counts as white space, so "<br/>" has no attribute of that
        // name.
        while (k < size && (isSpace(m_text[k]) || m_text[k] == u'/'))
            ++k;
        if (k >= size)
            return -1;
        if (m_text[k] == u'>')
            return k + 1;
        // The first character is taken unseen, which also makes sure that each round of the loop
        // moves on.
        const qsizetype nameStart = k++; // a name may begin with "="
        while (k < size && !isSpace(m_text[k]) && m_text[k] != u'/' && m_text[k] != u'>' &&
               m_text[k] != u'=')
            ++k;
        Attribute attribute{Name(m_text.sliced(nameStart, k - nameStart)), k, 0};
        // The look for "=" runs on a second index: in "disabled href=x" the space is followed by
        // no "=", and k stays at the end of "disabled".
        qsizetype j = k;
        while (j < size && isSpace(m_text[j]))
            ++j;
        if (j < size && m_text[j] == u'=') {
            ++j;
            while (j < size && isSpace(m_text[j]))
                ++j;
            if (j >= size)
                return -1;
            if (m_text[j] == u'"' || m_text[j] == u'\'') {
                const qsizetype close = m_text.indexOf(m_text[j], j + 1);
                if (close < 0)
                    return -1;
                attribute.valueStart = j + 1;
                attribute.valueLength = close - j - 1;
                k = close + 1;
            } else {
                // An unquoted value may contain "/", so "<a href=x/>" has the value "x/". For
                // "href=>" it is empty.
                qsizetype e = j;
                while (e < size && !isSpace(m_text[e]) && m_text[e] != u'>')
                    ++e;
                attribute.valueStart = j;
                attribute.valueLength = e - j;
                k = e;
            }
        }
        // The first of two attributes of one name counts, as in a browser.
        const bool repeated = std::any_of(found.cbegin(), found.cend(), [&](const Attribute &a) {
            // Names are compared in lower case, so "HREF" after "href" is dropped as well.
            return a.name == attribute.name;
        });
        if (!repeated)
            found.push_back(std::move(attribute));
    }
}

void Scanner::tagLinks(const Name &element, const std::vector<Attribute> &attributes)
{
    const auto valueIs = [&](QLatin1StringView name, QLatin1StringView wanted) {
        for (const Attribute &a : attributes) {
            if (a.name == name)
                return decodeReferences(valueOf(a))
                           .trimmed()
                           .compare(wanted, Qt::CaseInsensitive) == 0;
        }
        return false;
    };
    // Found out before the loop, because http-equiv may stand after the content attribute it gives
    // a meaning to.
    const bool refresh = element == "meta"_L1 && valueIs("http-equiv"_L1, "refresh"_L1);
    for (const Attribute &a : attributes) {
        // An id makes an anchor on any element, a name only on "a" and "map"; on an input, say,
        // the name is neither anchor nor link.
        if (a.name == "id"_L1 ||
            (a.name == "name"_L1 && (element == "a"_L1 || element == "map"_L1))) {
            m_page.anchors.append({m_places.span(a.valueStart, a.valueLength), element.toString(),
                                   a.name.toString(), decodeReferences(valueOf(a))});
        } else if (a.name == "srcset"_L1) {
            srcsetLinks(element, a);
        } else if (a.name == "style"_L1) {
            styleUrls(element, u"style"_s, a.valueStart, a.valueStart + a.valueLength);
        } else if (refresh && a.name == "content"_L1) {
            refreshLink(a);
        } else if (element == "base"_L1 && a.name == "href"_L1 && !m_page.hasBase) {
            m_page.hasBase = true;
            m_page.baseHref = trimmedHtml(decodeReferences(valueOf(a)));
        } else if (isLinkAttribute(element, a.name)) {
            attributeLink(element, a);
        }
    }
}

// The raw text and the span stay as the page has them, so they can be found again there, while the
// url is what the address means. An empty value gives a link too. Calls must follow the order of
// the text, for the span is counted by m_places.
void Scanner::addLink(LinkKind kind, const Name &element, const QString &attribute, qsizetype start,
                      qsizetype length, std::optional<QString> url)
{
    Link link;
    link.kind = kind;
    link.span = m_places.span(start, length);
    link.element = element.toString();
    link.attribute = attribute;
    link.raw = m_text.sliced(start, length).toString();
    link.url = url ? std::move(*url) : link.raw;
    m_page.links.append(std::move(link));
}

void Scanner::attributeLink(const Name &element, const Attribute &a)
{
    // For " a&amp;b " the link keeps that raw text and its span, spaces included, and gets the url
    // "a&b".
    const QStringView value = valueOf(a);
    addLink(LinkKind::Attribute, element, a.name.toString(), a.valueStart, a.valueLength,
            readsAsWritten(value) ? std::nullopt
                                  : std::optional(trimmedHtml(decodeReferences(value))));
}

// Candidates are separated by commas: an address, then descriptors ("2x",
// "480w") up to the next comma.
void Scanner::srcsetLinks(const Name &element, const Attribute &a)
{
    // The value is split before references are decoded, so that offsets in it are offsets in the
    // page once valueStart is added.
    const QStringView value = valueOf(a);
    qsizetype k = 0;
    while (k < value.size()) {
        while (k < value.size() && (isSpace(value[k]) || value[k] == u','))
            ++k;
        if (k >= value.size())
            break;
        const qsizetype start = k;
        // An address runs to white space, so commas inside it belong to it. In "a.png, b.png 2x"
        // the first piece is "a.png,", cut back to 5 characters, and the second starts at 7.
        while (k < value.size() && !isSpace(value[k]))
            ++k;
        qsizetype end = k;
        const bool commaEnds = value[end - 1] == u',';
        while (end > start && value[end - 1] == u',')
            --end;
        if (end > start) {
            const QStringView entry = value.sliced(start, end - start);
            addLink(LinkKind::SrcsetEntry, element, u"srcset"_s, a.valueStart + start, end - start,
                    entry.contains(u'&') ? std::optional(decodeReferences(entry)) : std::nullopt);
        }
        // A comma right after the address closes the candidate; reading descriptors here would
        // swallow the next address.
        if (commaEnds)
            continue;
        int depth = 0;
        // Commas within parentheses do not end the candidate. An extra ")" is ignored, so the
        // depth stays at zero or above.
        for (; k < value.size() && (depth > 0 || value[k] != u','); ++k) {
            if (value[k] == u'(')
                ++depth;
            else if (value[k] == u')' && depth > 0)
                --depth;
        }
    }
}

// "5; url=next.html", "0;URL='next.html'", "3, next.html".
void Scanner::refreshLink(const Attribute &content)
{
    // In "5; url=next.html" the number ends at 1, "url=" is passed at 7, and the link covers the 9
    // characters from there.
    const QStringView value = valueOf(content);
    qsizetype k = 0;
    const auto skipSpace = [&] {
        while (k < value.size() && isSpace(value[k]))
            ++k;
    };
    skipSpace();
    while (k < value.size() && (htmlchars::isAsciiDigit(value[k]) || value[k] == u'.'))
        ++k;
    skipSpace();
    // A delay alone, as in "30", reloads the page itself and names no address.
    if (k >= value.size() || (value[k] != u';' && value[k] != u','))
        return;
    ++k;
    skipSpace();
    const qsizetype beforeWord = k;
    if (k + 3 <= value.size() && value.sliced(k, 3).compare(u"url", Qt::CaseInsensitive) == 0) {
        k += 3;
        skipSpace();
        if (k < value.size() && value[k] == u'=') {
            ++k;
            skipSpace();
        } else {
            // "url" without a "=" is the start of the address itself, as in "5; urls.html", so the
            // reading goes back to it.
            k = beforeWord;
        }
    }
    qsizetype end = value.size();
    if (k < value.size() && (value[k] == u'"' || value[k] == u'\'')) {
        // Looked for while k is still on the quote. Text after the closing quote is dropped;
        // without one the address runs to the end of the value.
        const qsizetype close = value.indexOf(value[k], k + 1);
        ++k;
        if (close >= 0)
            end = close;
    }
    while (end > k && isSpace(value[end - 1]))
        --end;
    if (end > k)
        addLink(LinkKind::Refresh, Name(u"meta"), u"content"_s, content.valueStart + k, end - k,
                decodeReferences(value.sliced(k, end - k)));
}

// The url(...) of CSS text: in comments and strings none counts.
void Scanner::styleUrls(const Name &element, const QString &attribute, qsizetype begin,
                        qsizetype end)
{
    // begin and end are positions in the page text, and so are those of the links added.
    const bool inAttribute = !attribute.isEmpty();
    const auto decoded = [&](qsizetype start, qsizetype length) {
        const QStringView raw = m_text.sliced(start, length);
        // References are decoded first and CSS escapes after, the order in which a browser reads a
        // style attribute. The decoded text lives until the statement ends, long enough for
        // cssUnescaped() to build its own.
        return cssUnescaped(inAttribute ? QStringView(decodeReferences(raw)) : raw);
    };
    // Returns the place of the closing quote. An unclosed string gives end, or end + 1 when its
    // last character is a backslash, so callers must limit the result.
    const auto skipString = [&](qsizetype k) {
        const QChar quote = m_text[k];
        for (++k; k < end && m_text[k] != quote; ++k) {
            if (m_text[k] == u'\\')
                ++k;
        }
        return k;
    };
    for (qsizetype k = begin; k < end; ++k) {
        const QChar c = m_text[k];
        if (c == u'/' && k + 1 < end && m_text[k + 1] == u'*') {
            const qsizetype close = m_text.indexOf(u"*/", k + 2);
            k = (close < 0 || close + 2 > end) ? end : close + 1;
            continue;
        }
        if (c == u'"' || c == u'\'') {
            k = skipString(k);
            continue;
        }
        // Keeps names that merely end in "url", such as "my-url(", from counting. At begin the
        // character before lies outside the range and is not looked at.
        const bool wordStart = k == begin || !(isAlphanumeric(m_text[k - 1]) ||
                                               m_text[k - 1] == u'-' || m_text[k - 1] == u'_');
        if (!wordStart || k + 4 > end || !startsWithNoCase(k, "url("_L1))
            continue;
        qsizetype p = k + 4;
        while (p < end && isSpace(m_text[p]))
            ++p;
        if (p < end && (m_text[p] == u'"' || m_text[p] == u'\'')) {
            // The limit keeps the span within the CSS text when the string is not closed; close is
            // at least p + 1, so the length is not negative.
            const qsizetype close = std::min(skipString(p), end);
            addLink(LinkKind::StyleUrl, element, attribute, p + 1, close - p - 1,
                    decoded(p + 1, close - p - 1));
            k = close;
            while (k < end && m_text[k] != u')')
                ++k;
            continue;
        }
        qsizetype close = p;
        while (close < end && m_text[close] != u')')
            ++close;
        // For "url( a.png )" p is at 5 and the ")" at 11; trimming brings last to 10, which leaves
        // the 5 characters of "a.png".
        qsizetype last = close;
        while (last > p && isSpace(m_text[last - 1]))
            --last;
        addLink(LinkKind::StyleUrl, element, attribute, p, last - p, decoded(p, last - p));
        k = close;
    }
}

} // namespace

QString decodeReferences(QStringView text)
{
    qsizetype amp = text.indexOf(u'&');
    if (amp < 0)
        return text.toString();
    QString out;
    out.reserve(text.size());
    qsizetype copied = 0;
    while (amp >= 0) {
        out.append(text.sliced(copied, amp - copied));
        std::optional<qsizetype> end;
        // Both readers append the decoded character themselves and leave out untouched when they
        // fail, so a failed one needs just its "&" put back.
        if (amp + 1 < text.size() && text[amp + 1] == u'#')
            end = numericReference(text, amp, out);
        else
            end = namedReference(text, amp, out);
        if (!end) {
            out.append(u'&');
            end = amp + 1;
        }
        // The search goes on after the reference, so its result is not decoded again: "&amp;lt;"
        // gives "&lt;" and not "<".
        copied = *end;
        amp = text.indexOf(u'&', copied);
    }
    out.append(text.sliced(copied));
    return out;
}

PageLinks scanLinks(QStringView text)
{
    return Scanner(text).run();
}

// The base may itself be relative: "img/" on a page in the folder docs stands for docs/img/. An
// empty base href leaves the page's own address in force.
QUrl baseUrl(const PageLinks &page, const QUrl &pageUrl)
{
    if (!page.hasBase || page.baseHref.isEmpty())
        return pageUrl;
    return pageUrl.resolved(QUrl(page.baseHref, QUrl::TolerantMode));
}

QUrl resolvedUrl(const PageLinks &page, const Link &link, const QUrl &pageUrl)
{
    return baseUrl(page, pageUrl).resolved(QUrl(link.url, QUrl::TolerantMode));
}

// Expects an address without leading white space; with it no scheme is found and the answer is
// Relative.
LinkScheme schemeOf(const QString &url)
{
    // Such an address names a host and takes the scheme of its base.
    if (url.startsWith("//"_L1))
        return LinkScheme::Web;
    qsizetype k = 0;
    // A scheme starts with a letter; digits, "+", "-" and "." may follow. The walk stops at the
    // "/" of "img/a:b.png", so the later colon makes no scheme of it.
    while (k < url.size() && (htmlchars::isAsciiLetter(url[k]) ||
                              (k > 0 && (htmlchars::isAsciiDigit(url[k]) || url[k] == u'+' ||
                                         url[k] == u'-' || url[k] == u'.'))))
        ++k;
    if (k == 0 || k >= url.size() || url[k] != u':')
        return LinkScheme::Relative;
    const QString scheme = url.first(k).toLower();
    if (scheme == "http"_L1 || scheme == "https"_L1)
        return LinkScheme::Web;
    if (scheme == "file"_L1)
        return LinkScheme::File;
    if (scheme == "mailto"_L1)
        return LinkScheme::Mail;
    if (scheme == "tel"_L1)
        return LinkScheme::Telephone;
    if (scheme == "javascript"_L1)
        return LinkScheme::Script;
    if (scheme == "data"_L1)
        return LinkScheme::Data;
    return LinkScheme::Other;
}

} // namespace orvex::pagelinks
