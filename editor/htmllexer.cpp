#include "editor/htmllexer.h"

#include "editor/codelexer.h"
#include "editor/unitsearch.h"
#include "pages/htmlchars.h"

#include <QLatin1StringView>
#include <QString>

#include <algorithm>
#include <limits>
#include <utility>

namespace orvex {

namespace {

using codelexer::Language;
using codelexer::Source;

// A packed state: the lexer's state, the raw element, the kind of attribute
// and the state of the CSS or JavaScript inside.
constexpr int LexMask = 0x7;
constexpr int RawShift = 3;
constexpr int RawMask = 0x7;
constexpr int AttributeShift = 6;
constexpr int AttributeMask = 0x3;
constexpr int SubShift = 8;
constexpr int SubMask = 0x1F;
static_assert(SubMask + 1 == 1 << (PackedStateBits - SubShift));

// What an attribute's value holds, as its name tells.
enum class AttributeKind : int { Plain = 0, Style, EventHandler, ScriptType };

// A script's type attribute whose value goes on at the next line: its
// value is not read, and the script is of another type.
constexpr int TypeAcrossLines = 1;

struct LexState
{
    HtmlLineState lex = HtmlLineState::Text;
    RawElement raw = RawElement::None;
    AttributeKind attribute = AttributeKind::Plain;
    int sub = 0;
};

bool isQuoted(HtmlLineState lex)
{
    return lex == HtmlLineState::DoubleQuoted || lex == HtmlLineState::SingleQuoted;
}

bool isInTag(HtmlLineState lex)
{
    return lex == HtmlLineState::InTag || lex == HtmlLineState::AfterEquals || isQuoted(lex);
}

Language rawLanguage(RawElement raw)
{
    switch (raw) {
    case RawElement::Script:
        return Language::JavaScript;
    case RawElement::Style:
        return Language::Css;
    case RawElement::JsonScript:
        return Language::Json;
    case RawElement::None:
    case RawElement::OtherScript:
        break;
    }
    return Language::None;
}

Language attributeLanguage(AttributeKind kind)
{
    if (kind == AttributeKind::Style)
        return Language::Css;
    return kind == AttributeKind::EventHandler ? Language::JavaScript : Language::None;
}

// The language the text is in at `state`, outside HTML's own.
Language languageOf(const LexState &state)
{
    if (state.lex == HtmlLineState::RawText)
        return rawLanguage(state.raw);
    if (isQuoted(state.lex))
        return attributeLanguage(state.attribute);
    return Language::None;
}

LexState unpackState(int packed)
{
    LexState state;
    if (packed < 0)
        return state;
    state.lex = HtmlLineState(packed & LexMask);
    const int raw = (packed >> RawShift) & RawMask;
    state.raw = raw > int(RawElement::JsonScript) ? RawElement::None : RawElement(raw);
    if (isInTag(state.lex))
        state.attribute = AttributeKind((packed >> AttributeShift) & AttributeMask);
    const int sub = (packed >> SubShift) & SubMask;
    if (sub == 0) // as most lines start
        return state;
    if (isQuoted(state.lex) && state.attribute == AttributeKind::ScriptType)
        state.sub = sub == TypeAcrossLines ? sub : 0;
    else
        state.sub = codelexer::canonicalSub(languageOf(state), sub);
    return state;
}

int packState(const LexState &state)
{
    return int(state.lex) | (int(state.raw) << RawShift) |
           (int(state.attribute) << AttributeShift) | (state.sub << SubShift);
}

// What a line's end makes of a state: the code's state as a new line starts
// it, and a script's type read no further.
LexState atLineEnd(LexState state)
{
    if (isQuoted(state.lex) && state.attribute == AttributeKind::ScriptType)
        state.sub = TypeAcrossLines;
    else if (state.sub != 0) // a plain state stays as it is
        state.sub = codelexer::subAtLineEnd(languageOf(state), state.sub);
    return state;
}

// Names of markup match in ASCII letters of either case alone, as HTML's
// do: no other letter stands in for one of them.
bool isNamed(QStringView name, QLatin1StringView wanted)
{
    if (name.size() != wanted.size())
        return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (htmlchars::asciiLower(name[i]) != wanted[i].unicode())
            return false;
    }
    return true;
}

// The element a start tag's name opens, as far as the colouring cares.
RawElement rawElementNamed(QStringView name)
{
    if (isNamed(name, QLatin1StringView("script")))
        return RawElement::Script;
    if (isNamed(name, QLatin1StringView("style")))
        return RawElement::Style;
    return RawElement::None;
}

AttributeKind attributeKind(QStringView name, RawElement raw)
{
    if (isNamed(name, QLatin1StringView("style")))
        return AttributeKind::Style;
    if (name.size() > 2 && isNamed(name.first(2), QLatin1StringView("on")))
        return AttributeKind::EventHandler;
    if (raw == RawElement::Script && isNamed(name, QLatin1StringView("type")))
        return AttributeKind::ScriptType;
    return AttributeKind::Plain;
}

// What a SCRIPT holds, by its type: no type or an empty one, a JavaScript
// MIME type and "module" are JavaScript.
RawElement scriptOfType(RawElement raw, QStringView type)
{
    if (raw != RawElement::Script)
        return raw;
    QStringView essence = type;
    if (const qsizetype semicolon = essence.indexOf(u';'); semicolon >= 0)
        essence.truncate(semicolon);
    const QString name = essence.trimmed().toString().toLower();
    static const char *const javaScript[] = {
        "",
        "module",
        "text/javascript",
        "application/javascript",
        "application/ecmascript",
        "application/x-ecmascript",
        "application/x-javascript",
        "text/ecmascript",
        "text/javascript1.0",
        "text/javascript1.1",
        "text/javascript1.2",
        "text/javascript1.3",
        "text/javascript1.4",
        "text/javascript1.5",
        "text/jscript",
        "text/livescript",
        "text/x-ecmascript",
        "text/x-javascript",
    };
    for (const char *known : javaScript) {
        if (name == QLatin1StringView(known))
            return RawElement::Script;
    }
    for (const char *json :
         {"application/ld+json", "application/json", "importmap", "speculationrules"}) {
        if (name == QLatin1StringView(json))
            return RawElement::JsonScript;
    }
    return RawElement::OtherScript;
}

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
        const LexState unpacked = unpackState(state);
        m_lex = unpacked.lex;
        m_raw = unpacked.raw;
        m_attribute = unpacked.attribute;
        m_sub = unpacked.sub;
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
        if (m_i >= m_n && m_endsLine)
            return packState(atLineEnd(current()));
        return packState(current());
    }

    // Steps from the line's start and stops before the step that would pass
    // `position`: between steps, the position and the state are all the
    // scanner carries.
    ScanPoint runTo(int position)
    {
        m_i = 0;
        m_segment = 0;
        ScanPoint point{0, packState(current())};
        while (m_i < m_n && m_i <= position) {
            point = {m_i, packState(current())};
            step();
        }
        if (m_i <= position)
            point = {m_i, packState(current())};
        return point;
    }

    int position() const { return m_i; }
    // The scan needed characters after the part of the line it was given.
    bool ranShort() const { return m_short; }

private:
    LexState current() const { return {m_lex, m_raw, m_attribute, m_sub}; }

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
            if (attributeLanguage(m_attribute) == Language::None)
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
        m_raw = closing ? RawElement::None : rawElementNamed(name);
        add(i, nameEnd, HtmlRole::Tag);
        m_lex = HtmlLineState::InTag;
        m_attribute = AttributeKind::Plain;
        m_sub = 0;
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
            m_attribute = AttributeKind::Plain;
            m_sub = codelexer::initialSub(rawLanguage(m_raw), false);
            return;
        }
        if (c == QLatin1Char('/') && inLine(i + 1) && m_line[i + 1] == QLatin1Char('>')) {
            add(i, i + 2, HtmlRole::Tag);
            m_i = i + 2;
            m_raw = RawElement::None;
            m_lex = HtmlLineState::Text;
            m_attribute = AttributeKind::Plain;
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
            m_attribute = AttributeKind::Plain;
            m_i = i + 1;
            return;
        }
        add(i, end, HtmlRole::AttributeName);
        m_attribute = attributeKind(m_line.sliced(i, end - i), m_raw);
        m_i = end;
    }

    void startQuoted(int at)
    {
        m_segment = at;
        m_lex = m_line[at] == QLatin1Char('"') ? HtmlLineState::DoubleQuoted
                                               : HtmlLineState::SingleQuoted;
        m_i = at + 1;
        m_sub = 0;
        if (const Language language = attributeLanguage(m_attribute); language != Language::None) {
            add(at, at + 1, HtmlRole::AttributeValue);
            m_segment = at + 1;
            m_sub = codelexer::initialSub(language, true);
        }
    }

    // The value's quotes stay a value's colour; a value's end ends its code.
    Source codeSource(int quote) const
    {
        return {m_line.utf16(), m_n, m_endsLine, quote, m_raw == RawElement::Style};
    }

    // One token of code, from m_i: a character reference too where the code
    // is a value's.
    void scanCodeToken(Language language, Source &source, bool references)
    {
        if (references && m_line[m_i] == QLatin1Char('&')) {
            const int after = codelexer::subAfterReference(language, m_sub);
            const int end = after < 0 ? m_i : entityEndAt(m_i);
            if (end > m_i + 1) {
                add(m_i, end, HtmlRole::Entity);
                m_sub = after;
                m_i = end;
                return;
            }
        }
        const codelexer::Token token = codelexer::readToken(language, source, m_i, m_sub);
        add(m_i, token.end, token.role);
        m_i = token.end;
        if (source.ranShort)
            m_short = true;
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
        const AttributeKind kind = std::exchange(m_attribute, AttributeKind::Plain);
        if (kind == AttributeKind::ScriptType)
            m_raw = scriptOfType(m_raw, m_line.sliced(i, end - i));
        const Language language = attributeLanguage(kind);
        if (language == Language::None) {
            addWithEntities(i, end, HtmlRole::AttributeValue);
            m_i = end;
            return;
        }
        // The whole value at once: what it leaves behind ends with it.
        Source source{m_line.utf16(), end, true, Source::NoEnd};
        m_sub = codelexer::initialSub(language, true);
        while (m_i < end)
            scanCodeToken(language, source, true);
        m_sub = 0;
    }

    void scanQuoted(QChar quote)
    {
        if (const Language language = attributeLanguage(m_attribute); language != Language::None) {
            if (m_line[m_i] == quote) {
                add(m_i, m_i + 1, HtmlRole::AttributeValue);
                closeValue(m_i + 1);
                return;
            }
            Source source = codeSource(quote.unicode());
            scanCodeToken(language, source, true);
            m_segment = m_i;
            return;
        }
        const int from = std::min(m_segment, m_i);
        const int close = int(m_line.indexOf(quote, m_i));
        const int end = close < 0 ? m_n : close + 1;
        addWithEntities(from, end, HtmlRole::AttributeValue);
        if (m_attribute == AttributeKind::ScriptType && close >= 0) {
            if (m_sub == TypeAcrossLines)
                m_raw = m_raw == RawElement::Script ? RawElement::OtherScript : m_raw;
            else
                m_raw = scriptOfType(m_raw, m_line.sliced(m_i, close - m_i));
        }
        m_i = end;
        m_segment = end;
        if (close >= 0)
            closeValue(end);
    }

    void closeValue(int after)
    {
        m_i = after;
        m_segment = after;
        m_lex = HtmlLineState::InTag;
        m_attribute = AttributeKind::Plain;
        m_sub = 0;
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

    // SCRIPT and STYLE end at their closing tag, whatever comes before it:
    // a string or a comment of their own does not hide it.
    void scanRawText()
    {
        Source source = codeSource(Source::Closer);
        const Language language = rawLanguage(m_raw);
        if (language != Language::None && !source.endsAt(m_i)) {
            scanCodeToken(language, source, false);
            return;
        }
        int end = m_i;
        while (end < m_n && !source.endsAt(end))
            ++end;
        if (source.ranShort)
            m_short = true;
        add(m_i, end, HtmlRole::ScriptStyle);
        m_i = end;
        if (end < m_n) {
            m_raw = RawElement::None;
            m_lex = HtmlLineState::Text;
            m_sub = 0;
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
    AttributeKind m_attribute = AttributeKind::Plain;
    int m_sub = 0; // of the CSS or JavaScript the line is in
    int m_i = 0;
    int m_segment = 0; // where the comment, declaration or quoted value began
};

// Follows the state alone, as LineScanner does without spans, but skips in
// one search whatever cannot change it: in text everything before the next
// "<", in a tag everything but ">", "=" and quotes, in a comment or a
// declaration everything before a ">", in a value everything before its
// quote, in a script of another type or JSON everything before a "<". CSS
// and JavaScript it reads a token at a time, as LineScanner does. It starts
// and stops only where LineScanner has a step too, so either can go on where
// the other stopped.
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
        LexState s = unpackState(state);
        int i = at;
        until = std::min(until, m_n);
        while (i < until) {
            // Text and tags take turns most of the time; they are tried
            // first, without the jump through the switch.
            if (s.lex == HtmlLineState::Text) {
                i = afterText(i, s);
                continue;
            }
            if (s.lex == HtmlLineState::InTag) {
                i = afterTagPart(i, s);
                continue;
            }
            switch (s.lex) {
            case HtmlLineState::Text:
            case HtmlLineState::InTag:
                break;
            case HtmlLineState::AfterEquals:
                i = afterEquals(i, s);
                break;
            case HtmlLineState::DoubleQuoted:
            case HtmlLineState::SingleQuoted:
                i = afterQuoted(i, s, until);
                break;
            case HtmlLineState::Comment:
                i = afterComment(i, s.lex);
                break;
            case HtmlLineState::Declaration: {
                const int close = find(u'>', i);
                i = close < 0 ? m_n : close + 1;
                if (close >= 0)
                    s.lex = HtmlLineState::Text;
                break;
            }
            case HtmlLineState::RawText:
                i = afterRawText(i, s, until);
                break;
            }
        }
        if (i >= m_n && !m_endsLine)
            m_short = true;
        if (i >= m_n && m_endsLine)
            s = atLineEnd(s);
        at = i;
        return packState(s);
    }

private:
    // The next `c` at or after `from`, or -1. Most searches end a few
    // characters on, where a call into Qt's own costs more than the search.
    int find(char16_t c, int from) const
    {
        const int i = findFirstOf(m_p, from, m_n, c);
        return i < m_n ? i : -1;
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
    int afterText(int i, LexState &s)
    {
        i = find(u'<', i);
        if (i < 0)
            return m_n;
        const char16_t next = at(i + 1);
        if (next == u'!' || next == u'?') {
            const bool comment = next == u'!' && at(i + 2) == u'-' && at(i + 3) == u'-';
            s.lex = comment ? HtmlLineState::Comment : HtmlLineState::Declaration;
            return i + (comment ? 4 : 2);
        }
        const bool closing = next == u'/';
        const int nameStart = closing ? i + 2 : i + 1;
        if (!htmlchars::isAsciiLetter(at(nameStart)))
            return i + 1; // a lone "<" is text
        int nameEnd = nameStart;
        while (nameEnd < m_n && isNameUnit(m_p[nameEnd]))
            ++nameEnd;
        s.raw = closing ? RawElement::None
                        : rawElementNamed(QStringView(m_p + nameStart, nameEnd - nameStart));
        s.lex = HtmlLineState::InTag;
        s.attribute = AttributeKind::Plain;
        s.sub = 0;
        return nameEnd;
    }

    // Names, blanks and stray characters of a tag change nothing until the
    // next ">", "=" or quote: only the name just before that (or the line's
    // end) tells what kind of attribute follows, and a "/" just before a
    // ">" ends the element.
    int afterTagPart(int i, LexState &s) const
    {
        const int from = i;
        while (i < m_n && !isTagStop(m_p[i]))
            ++i;
        if (i >= m_n) {
            s.attribute = kindBefore(from, m_n, s);
            return m_n;
        }
        switch (m_p[i]) {
        case u'>':
            if (i > from && m_p[i - 1] == u'/') {
                s.raw = RawElement::None;
                s.lex = HtmlLineState::Text;
            } else {
                s.lex = s.raw == RawElement::None ? HtmlLineState::Text : HtmlLineState::RawText;
            }
            s.attribute = AttributeKind::Plain;
            s.sub =
                s.lex == HtmlLineState::RawText ? codelexer::initialSub(languageOf(s), false) : 0;
            break;
        case u'=':
            s.attribute = kindBefore(from, i, s);
            s.lex = HtmlLineState::AfterEquals;
            break;
        default:
            s.attribute = kindBefore(from, i, s);
            startQuoted(m_p[i], s);
        }
        return i + 1;
    }

    // The kind of attribute a tag is at when it reaches `to`, read on from
    // `from`: that of the name just before it, plain after anything else.
    AttributeKind kindBefore(int from, int to, const LexState &s) const
    {
        int j = to - 1;
        while (j >= from && isSpace(m_p[j]))
            --j;
        if (j < from)
            return s.attribute;
        if (!isNameUnit(m_p[j]))
            return AttributeKind::Plain;
        const int end = j + 1;
        while (j >= from && isNameUnit(m_p[j]))
            --j;
        return attributeKind(QStringView(m_p + j + 1, end - j - 1), s.raw);
    }

    static void startQuoted(char16_t quote, LexState &s)
    {
        s.lex = quote == u'"' ? HtmlLineState::DoubleQuoted : HtmlLineState::SingleQuoted;
        s.sub = codelexer::initialSub(attributeLanguage(s.attribute), true);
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

    int afterEquals(int i, LexState &s) const
    {
        while (i < m_n && isSpace(m_p[i]))
            ++i;
        if (i >= m_n)
            return m_n;
        const char16_t c = m_p[i];
        if (c == u'"' || c == u'\'') {
            startQuoted(c, s);
            return i + 1;
        }
        s.lex = HtmlLineState::InTag;
        if (c == u'>')
            return i;
        const int from = i;
        while (i < m_n && !isSpace(m_p[i]) && m_p[i] != u'>')
            ++i;
        if (s.attribute == AttributeKind::ScriptType)
            s.raw = scriptOfType(s.raw, QStringView(m_p + from, i - from));
        s.attribute = AttributeKind::Plain;
        return i;
    }

    // A value ends at its quote; one of CSS or JavaScript that goes on at
    // the next line is read to the line's end for where it stops.
    int afterQuoted(int i, LexState &s, int until)
    {
        const char16_t quote = s.lex == HtmlLineState::DoubleQuoted ? u'"' : u'\'';
        const int close = find(quote, i);
        if (close >= 0) {
            if (s.attribute == AttributeKind::ScriptType) {
                s.raw = s.sub == TypeAcrossLines
                            ? (s.raw == RawElement::Script ? RawElement::OtherScript : s.raw)
                            : scriptOfType(s.raw, QStringView(m_p + i, close - i));
            }
            s.lex = HtmlLineState::InTag;
            s.attribute = AttributeKind::Plain;
            s.sub = 0;
            return close + 1;
        }
        const Language language = attributeLanguage(s.attribute);
        if (language == Language::None)
            return m_n;
        Source source{m_p, m_n, m_endsLine, quote};
        while (i < until)
            i = afterCodeToken(language, source, i, s.sub, true);
        return i;
    }

    // As LineScanner::scanCodeToken.
    int afterCodeToken(Language language, Source &source, int i, int &sub, bool references)
    {
        if (references && m_p[i] == u'&') {
            const int after = codelexer::subAfterReference(language, sub);
            if (after >= 0) {
                bool lookedToEnd = false;
                const int end = entityEnd(QStringView(m_p, m_n), i, &lookedToEnd);
                if (lookedToEnd && !m_endsLine)
                    m_short = true;
                if (end > i + 1) {
                    sub = after;
                    return end;
                }
            }
        }
        const int end = codelexer::readToken(language, source, i, sub).end;
        if (source.ranShort)
            m_short = true;
        return end;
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

    // SCRIPT or STYLE up to its closing tag or the line's end.
    int afterRawText(int i, LexState &s, int until)
    {
        Source source{m_p, m_n, m_endsLine, Source::Closer, s.raw == RawElement::Style};
        const Language language = rawLanguage(s.raw);
        if (language == Language::Json || language == Language::None) {
            // Nothing of these goes on at the next line but the element.
            i = find(u'<', i);
            while (i >= 0 && !source.closerAt(i))
                i = find(u'<', i + 1);
            if (source.ranShort)
                m_short = true;
            if (i < 0)
                return m_n;
        } else {
            while (i < until && !source.endsAt(i)) {
                const int skipped = codelexer::skipStates(language, source, i, until, s.sub);
                i = skipped > i ? skipped : afterCodeToken(language, source, i, s.sub, false);
            }
            if (source.ranShort)
                m_short = true;
            if (i >= m_n || !source.endsAt(i))
                return i;
        }
        s.raw = RawElement::None;
        s.lex = HtmlLineState::Text;
        s.sub = 0;
        return i;
    }

    const char16_t *m_p;
    int m_n;
    bool m_endsLine;
    bool m_short = false;
};

} // namespace

int packLineState(HtmlLineState state, RawElement raw)
{
    return packState({state, raw});
}

HtmlLineState lineStateOf(int packed)
{
    return unpackState(packed).lex;
}

RawElement rawElementOf(int packed)
{
    return unpackState(packed).raw;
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
