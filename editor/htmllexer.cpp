#include "editor/htmllexer.h"

#include "pages/htmlchars.h"

#include <QLatin1StringView>
#include <QString>

#include <algorithm>
#include <bit>
#include <limits>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace orvex {

namespace {

constexpr int RawShift = 4;
constexpr int LexMask = 0xF;

using htmlchars::isAsciiDigit;
using htmlchars::isAsciiLetter;
using htmlchars::isHexDigit;
using htmlchars::isSpace;

// Characters of tag and attribute names.
bool isNameChar(QChar c)
{
    return !isSpace(c) && c != QLatin1Char('>') && c != QLatin1Char('/') && c != QLatin1Char('=') &&
           c != QLatin1Char('<') && c != QLatin1Char('"') && c != QLatin1Char('\'');
}

// The end of an entity or character reference starting at `at` ("&"), or
// `at` when there is none. A named entity needs its ";", a numeric one not.
// `lookedToEnd` tells whether the answer took a look at the line's end.
int entityEnd(QStringView line, int at, bool *lookedToEnd = nullptr)
{
    const int n = int(line.size());
    struct EndWatch
    {
        const int &i;
        int n;
        bool *lookedToEnd;
        ~EndWatch()
        {
            if (lookedToEnd)
                *lookedToEnd = i >= n;
        }
    };
    int i = at + 1;
    const EndWatch watch{i, n, lookedToEnd};
    if (i < n && line[i] == QLatin1Char('#')) {
        ++i;
        const bool hex = i < n && (line[i] == QLatin1Char('x') || line[i] == QLatin1Char('X'));
        if (hex)
            ++i;
        const int digitsFrom = i;
        while (i < n && (hex ? isHexDigit(line[i]) : isAsciiDigit(line[i])))
            ++i;
        if (i == digitsFrom)
            return at;
        return (i < n && line[i] == QLatin1Char(';')) ? i + 1 : i;
    }
    if (i >= n || !isAsciiLetter(line[i]))
        return at;
    while (i < n && (isAsciiLetter(line[i]) || isAsciiDigit(line[i])))
        ++i;
    return (i < n && line[i] == QLatin1Char(';')) ? i + 1 : at;
}

int indexOfLatin1(QStringView line, const char *needle, int from, Qt::CaseSensitivity cs)
{
    return int(line.indexOf(QLatin1StringView(needle), from, cs));
}

class LineScanner
{
public:
    // Spans are kept only where they fall inside [keepFrom, keepTo), cut to
    // it; without `spans` the scanner only follows the state.
    // `endsLine` false: the line goes on after `line`, and a scan that
    // needs what follows stops short (see ranShort()).
    LineScanner(QStringView line, int state, std::vector<RoleSpan> *spans, int keepFrom = 0,
                int keepTo = std::numeric_limits<int>::max(), bool endsLine = true)
        : m_line(line), m_n(int(line.size())), m_spans(spans), m_keepFrom(keepFrom),
          m_keepTo(keepTo), m_endsLine(endsLine)
    {
        if (state < 0)
            state = 0;
        m_lex = HtmlLineState(state & LexMask);
        m_raw = RawElement((state >> RawShift) & 0x3);
        if (m_lex > HtmlLineState::RawText)
            m_lex = HtmlLineState::Text;
        if (m_raw > RawElement::Style)
            m_raw = RawElement::None;
    }

    // Scans from the step at `from` to the first step at or after `until`.
    int run(int from = 0, int until = std::numeric_limits<int>::max())
    {
        m_i = from;
        m_segment = from;
        while (m_i < m_n && m_i < until)
            step();
        if (m_i >= m_n && !m_endsLine)
            m_short = true;
        addOpenSegment();
        return packLineState(m_lex, m_raw);
    }

    // Steps from the line's start and stops before the step that would pass
    // `position`: between steps, the position and the state are all the
    // scanner carries.
    ScanPoint runTo(int position)
    {
        m_i = 0;
        m_segment = 0;
        ScanPoint point{0, packLineState(m_lex, m_raw)};
        while (m_i < m_n && m_i <= position) {
            point = {m_i, packLineState(m_lex, m_raw)};
            step();
        }
        if (m_i <= position)
            point = {m_i, packLineState(m_lex, m_raw)};
        return point;
    }

    int position() const { return m_i; }
    // The scan needed characters after the part of the line it was given.
    bool ranShort() const { return m_short; }

private:
    void step()
    {
        switch (m_lex) {
        case HtmlLineState::Text:
            scanText();
            break;
        case HtmlLineState::InTag:
            scanInTag();
            break;
        case HtmlLineState::AfterEquals:
            scanAfterEquals();
            break;
        case HtmlLineState::DoubleQuoted:
            scanQuoted(QLatin1Char('"'));
            break;
        case HtmlLineState::SingleQuoted:
            scanQuoted(QLatin1Char('\''));
            break;
        case HtmlLineState::Comment:
            scanUntil("-->", HtmlRole::Comment);
            break;
        case HtmlLineState::Declaration:
            scanUntil(">", HtmlRole::Doctype);
            break;
        case HtmlLineState::RawText:
            scanRawText();
            break;
        }
    }

    // Whether `i` lies inside the line; a look past the part given counts
    // as running short.
    bool inLine(int i)
    {
        if (i < m_n)
            return true;
        if (!m_endsLine)
            m_short = true;
        return false;
    }

    int entityEndAt(int at)
    {
        bool lookedToEnd = false;
        const int end = entityEnd(m_line, at, &lookedToEnd);
        if (lookedToEnd && !m_endsLine)
            m_short = true; // what follows may change the reference
        return end;
    }

    void add(int start, int end, HtmlRole role)
    {
        if (!m_spans)
            return;
        start = std::max(start, m_keepFrom);
        end = std::min(end, m_keepTo);
        if (end <= start)
            return;
        if (!m_spans->empty()) {
            RoleSpan &last = m_spans->back();
            if (last.role == role && last.start + last.length == start) {
                last.length += end - start;
                return;
            }
        }
        m_spans->push_back({start, end - start, role});
    }

    // A scan that stops inside a comment, a declaration or a quoted value
    // (at `until`, or at the line's end just after it opened): what it read
    // of it and has not shown yet.
    void addOpenSegment()
    {
        switch (m_lex) {
        case HtmlLineState::Comment:
            add(m_segment, m_i, HtmlRole::Comment);
            break;
        case HtmlLineState::Declaration:
            add(m_segment, m_i, HtmlRole::Doctype);
            break;
        case HtmlLineState::DoubleQuoted:
        case HtmlLineState::SingleQuoted:
            addWithEntities(m_segment, m_i, HtmlRole::AttributeValue);
            break;
        default:
            break;
        }
    }

    // A value's text, with the references inside it shown as entities.
    void addWithEntities(int start, int end, HtmlRole role)
    {
        if (!m_spans || end <= m_keepFrom || start >= m_keepTo)
            return;
        int from = start;
        for (int i = start; i < end; ++i) {
            if (m_line[i] != QLatin1Char('&'))
                continue;
            const int stop = std::min(entityEndAt(i), end);
            if (stop > i + 1) {
                add(from, i, role);
                add(i, stop, HtmlRole::Entity);
                from = stop;
                i = stop - 1;
            }
        }
        add(from, end, role);
    }

    bool startsWithAt(int at, const char *text)
    {
        if (!inLine(at + int(qstrlen(text)) - 1))
            return false;
        return m_line.sliced(at).startsWith(QLatin1StringView(text));
    }

    void scanText()
    {
        int i = m_i;
        while (i < m_n && m_line[i] != QLatin1Char('<') && m_line[i] != QLatin1Char('&'))
            ++i;
        m_i = i;
        if (i >= m_n)
            return;
        if (m_line[i] == QLatin1Char('&')) {
            const int end = entityEndAt(i);
            add(i, end, HtmlRole::Entity);
            m_i = std::max(end, i + 1);
            return;
        }
        m_segment = i;
        if (startsWithAt(i, "<!--")) {
            m_lex = HtmlLineState::Comment;
            m_i = i + 4;
            return;
        }
        const QChar next = inLine(i + 1) ? m_line[i + 1] : QChar();
        if (next == QLatin1Char('!') || next == QLatin1Char('?')) {
            m_lex = HtmlLineState::Declaration;
            m_i = i + 2;
            return;
        }
        const bool closing = next == QLatin1Char('/');
        const int nameStart = closing ? i + 2 : i + 1;
        if (!inLine(nameStart) || !isAsciiLetter(m_line[nameStart])) {
            m_i = i + 1; // a lone "<" is text
            return;
        }
        int nameEnd = nameStart;
        while (nameEnd < m_n && isNameChar(m_line[nameEnd]))
            ++nameEnd;
        const QStringView name = m_line.sliced(nameStart, nameEnd - nameStart);
        m_raw = RawElement::None;
        if (!closing && name.compare(QLatin1StringView("script"), Qt::CaseInsensitive) == 0)
            m_raw = RawElement::Script;
        else if (!closing && name.compare(QLatin1StringView("style"), Qt::CaseInsensitive) == 0)
            m_raw = RawElement::Style;
        add(i, nameEnd, HtmlRole::Tag);
        m_lex = HtmlLineState::InTag;
        m_i = nameEnd;
    }

    // Moves past blanks; false at the end of the line.
    bool skipSpaces()
    {
        while (m_i < m_n && isSpace(m_line[m_i]))
            ++m_i;
        return m_i < m_n;
    }

    void scanInTag()
    {
        if (!skipSpaces())
            return;
        const int i = m_i;
        const QChar c = m_line[i];
        if (c == QLatin1Char('>')) {
            add(i, i + 1, HtmlRole::Tag);
            m_i = i + 1;
            m_lex = m_raw == RawElement::None ? HtmlLineState::Text : HtmlLineState::RawText;
            return;
        }
        if (c == QLatin1Char('/') && inLine(i + 1) && m_line[i + 1] == QLatin1Char('>')) {
            add(i, i + 2, HtmlRole::Tag);
            m_i = i + 2;
            m_raw = RawElement::None;
            m_lex = HtmlLineState::Text;
            return;
        }
        if (c == QLatin1Char('=')) {
            m_i = i + 1;
            m_lex = HtmlLineState::AfterEquals;
            return;
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            startQuoted(i);
            return;
        }
        int end = i;
        while (end < m_n && isNameChar(m_line[end]))
            ++end;
        if (end == i) { // a stray "/" or "<"
            m_i = i + 1;
            return;
        }
        add(i, end, HtmlRole::AttributeName);
        m_i = end;
    }

    void startQuoted(int at)
    {
        m_segment = at;
        m_lex = m_line[at] == QLatin1Char('"') ? HtmlLineState::DoubleQuoted
                                               : HtmlLineState::SingleQuoted;
        m_i = at + 1;
    }

    void scanAfterEquals()
    {
        if (!skipSpaces())
            return;
        const int i = m_i;
        const QChar c = m_line[i];
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            startQuoted(i);
            return;
        }
        m_lex = HtmlLineState::InTag;
        if (c == QLatin1Char('>'))
            return;
        int end = i;
        while (end < m_n && !isSpace(m_line[end]) && m_line[end] != QLatin1Char('>'))
            ++end;
        addWithEntities(i, end, HtmlRole::AttributeValue);
        m_i = end;
    }

    void scanQuoted(QChar quote)
    {
        const int from = std::min(m_segment, m_i);
        const int close = int(m_line.indexOf(quote, m_i));
        const int end = close < 0 ? m_n : close + 1;
        addWithEntities(from, end, HtmlRole::AttributeValue);
        m_i = end;
        m_segment = end;
        if (close >= 0)
            m_lex = HtmlLineState::InTag;
    }

    void scanUntil(const char *terminator, HtmlRole role)
    {
        const int from = std::min(m_segment, m_i);
        const int found = indexOfLatin1(m_line, terminator, m_i, Qt::CaseSensitive);
        const int end = found < 0 ? m_n : found + int(qstrlen(terminator));
        add(from, end, role);
        m_i = end;
        m_segment = end;
        if (found >= 0)
            m_lex = HtmlLineState::Text;
    }

    void scanRawText()
    {
        const char *closer = m_raw == RawElement::Style ? "</style" : "</script";
        const int found = indexOfLatin1(m_line, closer, m_i, Qt::CaseInsensitive);
        const int end = found < 0 ? m_n : found;
        add(m_i, end, HtmlRole::ScriptStyle);
        m_i = end;
        if (found >= 0) {
            m_raw = RawElement::None;
            m_lex = HtmlLineState::Text;
        }
    }

    QStringView m_line;
    int m_n;
    std::vector<RoleSpan> *m_spans;
    int m_keepFrom;
    int m_keepTo;
    bool m_endsLine;
    bool m_short = false;
    HtmlLineState m_lex = HtmlLineState::Text;
    RawElement m_raw = RawElement::None;
    int m_i = 0;
    int m_segment = 0; // where the comment, declaration or quoted value began
};

// Follows the state alone, as LineScanner does without spans, but skips in
// one search whatever cannot change it: in text everything before the next
// "<", in a tag everything but ">", "=" and quotes, in a comment or a
// declaration everything before a ">", in SCRIPT and STYLE everything before
// a "<". It starts and stops only where LineScanner has a step too, so
// either can go on where the other stopped.
class StateScanner
{
public:
    // `endsLine` false: the line goes on after `line`, and a scan that
    // needs what follows stops short (see ranShort()).
    explicit StateScanner(QStringView line, bool endsLine = true)
        : m_p(line.utf16()), m_n(int(line.size())), m_endsLine(endsLine)
    {
    }

    bool ranShort() const { return m_short; }

    // The packed state at the first step of the line at or after `until`
    // (the line's end at the latest), starting at `at`, a step, in `state`;
    // `at` becomes the step reached.
    int run(int &at, int state, int until)
    {
        HtmlLineState lex = lineStateOf(state);
        RawElement raw = rawElementOf(state);
        int i = at;
        until = std::min(until, m_n);
        while (i < until) {
            // Text and tags take turns most of the time; they are tried
            // first, without the jump through the switch.
            if (lex == HtmlLineState::Text) {
                i = afterText(i, lex, raw);
                continue;
            }
            if (lex == HtmlLineState::InTag) {
                i = afterTagPart(i, lex, raw);
                continue;
            }
            switch (lex) {
            case HtmlLineState::Text:
            case HtmlLineState::InTag:
                break;
            case HtmlLineState::AfterEquals:
                i = afterEquals(i, lex);
                break;
            case HtmlLineState::DoubleQuoted:
            case HtmlLineState::SingleQuoted: {
                const int close = find(lex == HtmlLineState::DoubleQuoted ? u'"' : u'\'', i);
                i = close < 0 ? m_n : close + 1;
                if (close >= 0)
                    lex = HtmlLineState::InTag;
                break;
            }
            case HtmlLineState::Comment:
                i = afterComment(i, lex);
                break;
            case HtmlLineState::Declaration: {
                const int close = find(u'>', i);
                i = close < 0 ? m_n : close + 1;
                if (close >= 0)
                    lex = HtmlLineState::Text;
                break;
            }
            case HtmlLineState::RawText:
                i = rawTextEnd(i, raw);
                if (i < m_n) {
                    raw = RawElement::None;
                    lex = HtmlLineState::Text;
                }
                break;
            }
        }
        if (i >= m_n && !m_endsLine)
            m_short = true;
        at = i;
        return packLineState(lex, raw);
    }

private:
    // The next `c` at or after `from`, or -1. Most searches end a few
    // characters on, where a call into Qt's own costs more than the search.
    int find(char16_t c, int from) const
    {
        int i = from;
#ifdef __SSE2__
        const __m128i wanted = _mm_set1_epi16(short(c));
        for (; i + 8 <= m_n; i += 8) {
            const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i *>(m_p + i));
            const int hits = _mm_movemask_epi8(_mm_cmpeq_epi16(units, wanted));
            if (hits)
                return i + std::countr_zero(unsigned(hits)) / 2;
        }
#endif
        for (; i < m_n; ++i) {
            if (m_p[i] == c)
                return i;
        }
        return -1;
    }

    char16_t at(int i)
    {
        if (i < m_n)
            return m_p[i];
        if (!m_endsLine)
            m_short = true;
        return 0;
    }

    // A "<" and what it opens, as LineScanner::scanText reads it.
    int afterText(int i, HtmlLineState &lex, RawElement &raw)
    {
        i = find(u'<', i);
        if (i < 0)
            return m_n;
        const char16_t next = at(i + 1);
        if (next == u'!' || next == u'?') {
            const bool comment = next == u'!' && at(i + 2) == u'-' && at(i + 3) == u'-';
            lex = comment ? HtmlLineState::Comment : HtmlLineState::Declaration;
            return i + (comment ? 4 : 2);
        }
        const bool closing = next == u'/';
        const int nameStart = closing ? i + 2 : i + 1;
        if (!htmlchars::isAsciiLetter(at(nameStart)))
            return i + 1; // a lone "<" is text
        int nameEnd = nameStart;
        while (nameEnd < m_n && isNameUnit(m_p[nameEnd]))
            ++nameEnd;
        raw = closing ? RawElement::None : rawElementNamed(nameStart, nameEnd);
        lex = HtmlLineState::InTag;
        return nameEnd;
    }

    RawElement rawElementNamed(int from, int to) const
    {
        const QStringView name(m_p + from, to - from);
        if (name.size() == 6 && name.compare(QLatin1StringView("script"), Qt::CaseInsensitive) == 0)
            return RawElement::Script;
        if (name.size() == 5 && name.compare(QLatin1StringView("style"), Qt::CaseInsensitive) == 0)
            return RawElement::Style;
        return RawElement::None;
    }

    // Names, blanks and stray characters of a tag change nothing: only the
    // next ">", "=" or quote does, and a "/" just before a ">" read here.
    int afterTagPart(int i, HtmlLineState &lex, RawElement &raw) const
    {
        const int from = i;
        while (i < m_n && !isTagStop(m_p[i]))
            ++i;
        if (i >= m_n)
            return m_n;
        switch (m_p[i]) {
        case u'>':
            if (i > from && m_p[i - 1] == u'/') {
                raw = RawElement::None;
                lex = HtmlLineState::Text;
            } else {
                lex = raw == RawElement::None ? HtmlLineState::Text : HtmlLineState::RawText;
            }
            break;
        case u'=':
            lex = HtmlLineState::AfterEquals;
            break;
        default:
            lex = m_p[i] == u'"' ? HtmlLineState::DoubleQuoted : HtmlLineState::SingleQuoted;
        }
        return i + 1;
    }

    // isNameChar, for the characters of a tag name.
    static bool isNameUnit(char16_t c)
    {
        constexpr quint64 ends = (quint64(1) << ' ') | (quint64(1) << '\t') | (quint64(1) << '\n') |
                                 (quint64(1) << '\f') | (quint64(1) << '\r') | (quint64(1) << '>') |
                                 (quint64(1) << '/') | (quint64(1) << '=') | (quint64(1) << '<') |
                                 (quint64(1) << '"') | (quint64(1) << '\'');
        return c >= 64 || !((ends >> c) & 1);
    }

    static bool isTagStop(char16_t c)
    {
        constexpr quint64 stops =
            (quint64(1) << '>') | (quint64(1) << '=') | (quint64(1) << '"') | (quint64(1) << '\'');
        return c < 64 && ((stops >> c) & 1);
    }

    int afterEquals(int i, HtmlLineState &lex) const
    {
        while (i < m_n && isSpace(m_p[i]))
            ++i;
        if (i >= m_n)
            return m_n;
        const char16_t c = m_p[i];
        if (c == u'"' || c == u'\'') {
            lex = c == u'"' ? HtmlLineState::DoubleQuoted : HtmlLineState::SingleQuoted;
            return i + 1;
        }
        lex = HtmlLineState::InTag;
        while (i < m_n && !isSpace(m_p[i]) && m_p[i] != u'>')
            ++i;
        return i;
    }

    // A comment ends at the first "-->" after its "<!--".
    int afterComment(int i, HtmlLineState &lex) const
    {
        for (int close = find(u'>', i + 2); close >= 0; close = find(u'>', close + 1)) {
            if (m_p[close - 1] == u'-' && m_p[close - 2] == u'-') {
                lex = HtmlLineState::Text;
                return close + 1;
            }
        }
        return m_n;
    }

    // Where the raw element's closing tag begins, or the line's end.
    int rawTextEnd(int i, RawElement raw) const
    {
        const QLatin1StringView closer =
            raw == RawElement::Style ? QLatin1StringView("</style") : QLatin1StringView("</script");
        for (int open = find(u'<', i); open >= 0; open = find(u'<', open + 1)) {
            if (open + closer.size() > m_n)
                break; // the rest of the line may finish it
            if (QStringView(m_p + open, closer.size()).compare(closer, Qt::CaseInsensitive) == 0)
                return open;
        }
        return m_n;
    }

    const char16_t *m_p;
    int m_n;
    bool m_endsLine;
    bool m_short = false;
};

} // namespace

int packLineState(HtmlLineState state, RawElement raw)
{
    return int(state) | (int(raw) << RawShift);
}

HtmlLineState lineStateOf(int packed)
{
    const int lex = packed < 0 ? 0 : packed & LexMask;
    return lex > int(HtmlLineState::RawText) ? HtmlLineState::Text : HtmlLineState(lex);
}

RawElement rawElementOf(int packed)
{
    const int raw = packed < 0 ? 0 : (packed >> RawShift) & 0x3;
    return raw > int(RawElement::Style) ? RawElement::None : RawElement(raw);
}

int scanHtmlLine(QStringView line, int state, std::vector<RoleSpan> &spans)
{
    return LineScanner(line, state, &spans).run();
}

int lineEndState(QStringView line, int state)
{
    int at = 0;
    return StateScanner(line).run(at, state, std::numeric_limits<int>::max());
}

int scanHtmlLinePart(QStringView line, int state, int from, int to, std::vector<RoleSpan> &spans)
{
    return LineScanner(line, state, &spans, from, to).run();
}

ScanPoint restartPointBefore(QStringView line, int state, int position)
{
    return LineScanner(line, state, nullptr).runTo(position);
}

std::optional<ScanPoint> scanLineStates(const LinePart &part, ScanPoint from, int until)
{
    StateScanner scanner(part.text, part.endsLine);
    int at = from.position - part.offset;
    const int state = scanner.run(at, from.state, until - part.offset);
    if (scanner.ranShort())
        return std::nullopt;
    return ScanPoint{at + part.offset, state};
}

std::optional<ScanPoint> scanHtmlLineFrom(const LinePart &part, ScanPoint from, int keepFrom,
                                          int keepTo, int until, std::vector<RoleSpan> &spans)
{
    const int offset = part.offset;
    std::vector<RoleSpan> found;
    LineScanner scanner(part.text, from.state, &found, keepFrom - offset, keepTo - offset,
                        part.endsLine);
    const int state = scanner.run(from.position - offset, until - offset);
    if (scanner.ranShort())
        return std::nullopt;
    // Joined to what an earlier scan of the line found, as one scan would.
    for (RoleSpan span : found) {
        span.start += offset;
        if (!spans.empty() && spans.back().role == span.role &&
            spans.back().start + spans.back().length == span.start)
            spans.back().length += span.length;
        else
            spans.push_back(span);
    }
    return ScanPoint{scanner.position() + offset, state};
}

} // namespace orvex
