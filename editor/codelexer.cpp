#include "editor/codelexer.h"

#include "editor/unitsearch.h"
#include "pages/htmlchars.h"

#include <QLatin1StringView>
#include <QStringView>

#include <algorithm>
#include <array>

namespace orvex::codelexer {

namespace {

using htmlchars::asciiLower;
using htmlchars::isAsciiDigit;
using htmlchars::isAsciiLetter;
using htmlchars::isSpace;

// JavaScript: code, where a "/" after an operand divides and elsewhere
// opens a regular expression; a block comment, a string continued with a
// backslash at the line's end and a template literal, which go on at the
// next line; code inside a template's "${ }", with the depth of its braces.
namespace js {
enum : int {
    Code = 0,
    Operand = 1,
    Comment = 2,
    CommentOperand = 3,
    DoubleString = 4,
    SingleString = 5,
    Template = 6,
    Substitution = 7, // + 2 * depth + (operand before)
    Count = 15,
};
constexpr int MaxDepth = 3;

bool inSubstitution(int sub)
{
    return sub >= Substitution;
}

bool afterOperand(int sub)
{
    return inSubstitution(sub) ? (sub - Substitution) & 1 : sub == Operand;
}

int depthOf(int sub)
{
    return (sub - Substitution) / 2;
}

// The code state of `sub`'s level with or without an operand before.
int withOperand(int sub, bool operand)
{
    if (inSubstitution(sub))
        return Substitution + 2 * depthOf(sub) + (operand ? 1 : 0);
    return operand ? Operand : Code;
}

// The state after a "{" or "}" in code: a substitution's own braces count,
// and its last "}" goes back to the template's text.
int afterBrace(int sub, char16_t brace)
{
    if (!inSubstitution(sub))
        return brace == u'{' ? Code : Operand;
    if (brace == u'{')
        return Substitution + 2 * std::min(depthOf(sub) + 1, MaxDepth);
    return depthOf(sub) == 0 ? Template : Substitution + 2 * (depthOf(sub) - 1) + 1;
}
} // namespace js

// CSS: where in a style sheet the text stands, and whether inside a
// comment or a string continued at the next line.
namespace css {
enum Context : int { Selector = 0, Property, Value, AtRule, AtGroup, ContextCount };
enum Open : int { None = 0, Comment, DoubleString, SingleString, OpenCount };
constexpr int Count = int(ContextCount) * int(OpenCount);

Context contextOf(int sub)
{
    return Context(sub % ContextCount);
}
Open openOf(int sub)
{
    return Open(sub / ContextCount);
}
int make(Context context, Open open = None)
{
    return int(context) + ContextCount * int(open);
}

// The context after a "{", "}" or ";" in `context`.
Context afterPunctuation(Context context, char16_t c)
{
    if (c == u'{')
        return context == AtGroup ? Selector : Property;
    if (c == u'}')
        return Selector;
    return context == Property || context == Value ? Property : Selector;
}
} // namespace css

bool isIdentifierStart(char16_t c)
{
    return isAsciiLetter(c) || c == u'_' || c == u'$' || c >= 0x80;
}

bool isIdentifierPart(char16_t c)
{
    return isIdentifierStart(c) || isAsciiDigit(c);
}

bool isCssNamePart(char16_t c)
{
    return isAsciiLetter(c) || isAsciiDigit(c) || c == u'-' || c == u'_' || c >= 0x80;
}

bool isOneOf(QStringView word, std::initializer_list<const char *> words)
{
    for (const char *candidate : words) {
        if (word == QLatin1StringView(candidate))
            return true;
    }
    return false;
}

enum class Keyword { None, Operand, BeforeExpression };

// The keywords of JavaScript, and whether a "/" after one opens a regular
// expression, as after an operator.
struct KeywordEntry
{
    const char *word;
    Keyword kind;
};
constexpr Keyword O = Keyword::Operand;
constexpr Keyword E = Keyword::BeforeExpression;
constexpr KeywordEntry Keywords[] = {
    {"async", O},  {"await", E},   {"break", O},    {"case", E},       {"catch", O},
    {"class", O},  {"const", O},   {"continue", O}, {"debugger", O},   {"default", O},
    {"delete", E}, {"do", E},      {"else", E},     {"export", O},     {"extends", O},
    {"false", O},  {"finally", O}, {"for", O},      {"from", O},       {"function", O},
    {"if", O},     {"import", O},  {"in", E},       {"instanceof", E}, {"let", O},
    {"new", E},    {"null", O},    {"of", E},       {"return", E},     {"static", O},
    {"super", O},  {"switch", O},  {"this", O},     {"throw", E},      {"true", O},
    {"try", O},    {"typeof", E},  {"var", O},      {"void", E},       {"while", O},
    {"with", O},   {"yield", E},
};

// The first entry of each letter's keywords, the table being in order.
struct KeywordIndex
{
    std::array<int, 27> first{};
    constexpr KeywordIndex()
    {
        int entry = 0;
        for (int letter = 0; letter < 26; ++letter) {
            first[letter] = entry;
            while (entry < int(std::size(Keywords)) && Keywords[entry].word[0] == 'a' + letter)
                ++entry;
        }
        first[26] = entry;
    }
};
constexpr KeywordIndex KeywordsByLetter;

Keyword keywordOf(const char16_t *word, int length)
{
    if (length < 2 || length > 10 || word[0] < u'a' || word[0] > u'z')
        return Keyword::None;
    const int letter = word[0] - u'a';
    for (int k = KeywordsByLetter.first[letter]; k < KeywordsByLetter.first[letter + 1]; ++k) {
        const char *candidate = Keywords[k].word;
        int i = 1;
        while (i < length && candidate[i] == word[i])
            ++i;
        if (i == length && candidate[i] == 0)
            return Keywords[k].kind;
    }
    return Keyword::None;
}

// The character that may end the code (see Source::endsAt), or `otherwise`
// where nothing does.
char16_t endUnit(const Source &source, char16_t otherwise)
{
    if (source.quote >= 0)
        return char16_t(source.quote);
    return source.quote == Source::Closer ? u'<' : otherwise;
}

struct BodyEnd
{
    int end;
    bool closed = false;    // by its own closing characters
    bool continued = false; // a backslash before the line's end
};

// A comment's text from `i`: up to and with its "*/".
BodyEnd commentBody(Source &source, int i)
{
    const char16_t end = endUnit(source, u'*');
    for (; (i = findFirstOf(source.p, i, source.n, u'*', end)) < source.n; ++i) {
        if (source.endsAt(i))
            return {i};
        if (source.p[i] == u'*' && source.at(i + 1) == u'/')
            return {i + 2, true};
    }
    return {source.n};
}

// A string's text from `i`: up to and with its closing `quote`; a string
// left open ends with the line unless a backslash continues it.
BodyEnd stringBody(Source &source, int i, char16_t quote)
{
    const char16_t end = endUnit(source, quote);
    for (; (i = findFirstOf(source.p, i, source.n, u'\\', quote, end)) < source.n; ++i) {
        if (source.endsAt(i))
            return {i};
        const char16_t c = source.p[i];
        if (c == u'\\') {
            if (i + 1 >= source.n) {
                source.at(i + 1);
                return {source.n, false, true};
            }
            if (source.endsAt(i + 1))
                return {i + 1};
            ++i;
        } else if (c == quote) {
            return {i + 1, true};
        }
    }
    return {source.n};
}

// A template literal's text from `i`: up to and with its closing "`" or
// the "${" of a substitution (`continued`).
BodyEnd templateBody(Source &source, int i, bool substitutions)
{
    const char16_t end = endUnit(source, u'`');
    const char16_t dollar = substitutions ? u'$' : u'`';
    for (; i < source.n &&
           (i = findFirstOf(source.p, i, source.n, u'\\', u'`', dollar, end)) < source.n;
         ++i) {
        if (source.endsAt(i))
            return {i};
        const char16_t c = source.p[i];
        if (c == u'\\') {
            if (i + 1 < source.n && source.endsAt(i + 1))
                return {i + 1};
            ++i;
        } else if (c == u'`') {
            return {i + 1, true};
        } else if (substitutions && c == u'$' && source.at(i + 1) == u'{') {
            return {i + 2, false, true};
        }
    }
    return {std::min(i, source.n)};
}

int spacesEnd(const Source &source, int i)
{
    while (i < source.n && isSpace(source.p[i]))
        ++i;
    return i;
}

int identifierEnd(const Source &source, int i)
{
    while (i < source.n && isIdentifierPart(source.p[i]))
        ++i;
    return i;
}

// A number of JavaScript or JSON: digits, letters of its base, suffix or
// exponent, points, and the sign of an exponent.
int numberEnd(Source &source, int i)
{
    const bool hex = source.p[i] == u'0' && (source.at(i + 1) == u'x' || source.at(i + 1) == u'X');
    while (i < source.n) {
        const char16_t c = source.p[i];
        if ((c == u'e' || c == u'E') && !hex) {
            const char16_t next = source.at(i + 1);
            i += (next == u'+' || next == u'-') ? 2 : 1;
        } else if (isIdentifierPart(c) || c == u'.') {
            ++i;
        } else {
            break;
        }
    }
    return std::min(i, source.n);
}

// A regular expression literal from its "/": to its closing "/" and flags,
// or the line's end.
int regExpEnd(Source &source, int i)
{
    bool inClass = false;
    for (++i; i < source.n; ++i) {
        if (source.endsAt(i))
            return i;
        const char16_t c = source.p[i];
        if (c == u'\\') {
            if (i + 1 < source.n && source.endsAt(i + 1))
                return i + 1;
            ++i;
        } else if (c == u'[') {
            inClass = true;
        } else if (c == u']') {
            inClass = false;
        } else if (c == u'/' && !inClass) {
            for (++i; isIdentifierPart(source.at(i));)
                ++i;
            return i;
        }
    }
    return source.n;
}

Token readJavaScript(Source &source, int i, int &sub)
{
    switch (sub) {
    case js::Comment:
    case js::CommentOperand: {
        const BodyEnd body = commentBody(source, i);
        if (body.closed)
            sub = sub == js::Comment ? js::Code : js::Operand;
        return {body.end, HtmlRole::CodeComment};
    }
    case js::DoubleString:
    case js::SingleString: {
        const BodyEnd body = stringBody(source, i, sub == js::DoubleString ? u'"' : u'\'');
        if (!body.continued)
            sub = js::Operand;
        return {body.end, HtmlRole::CodeString};
    }
    case js::Template: {
        const BodyEnd body = templateBody(source, i, true);
        if (body.closed)
            sub = js::Operand;
        else if (body.continued)
            sub = js::Substitution;
        return {body.end, HtmlRole::CodeTemplate};
    }
    default:
        break;
    }
    const char16_t c = source.p[i];
    if (isSpace(c))
        return {spacesEnd(source, i), HtmlRole::ScriptStyle};
    if (isIdentifierStart(c)) {
        const int end = identifierEnd(source, i);
        if (const Keyword keyword = keywordOf(source.p + i, end - i); keyword != Keyword::None) {
            sub = js::withOperand(sub, keyword == Keyword::Operand);
            return {end, HtmlRole::CodeKeyword};
        }
        sub = js::withOperand(sub, true);
        return {end, HtmlRole::ScriptStyle};
    }
    if (isAsciiDigit(c) || (c == u'.' && isAsciiDigit(source.at(i + 1)))) {
        sub = js::withOperand(sub, true);
        return {numberEnd(source, i), HtmlRole::CodeNumber};
    }
    switch (c) {
    case u'/': {
        const char16_t next = source.at(i + 1);
        if (next == u'/') {
            const char16_t closer = endUnit(source, u'\n');
            int end = i + 2;
            while ((end = findFirstOf(source.p, end, source.n, closer)) < source.n &&
                   !source.endsAt(end))
                ++end;
            return {end, HtmlRole::CodeComment};
        }
        if (next == u'*') {
            const BodyEnd body = commentBody(source, i + 2);
            if (!body.closed && body.end >= source.n && !js::inSubstitution(sub))
                sub = js::afterOperand(sub) ? js::CommentOperand : js::Comment;
            return {body.end, HtmlRole::CodeComment};
        }
        if (!js::afterOperand(sub)) {
            sub = js::withOperand(sub, true);
            return {regExpEnd(source, i), HtmlRole::CodeRegExp};
        }
        sub = js::withOperand(sub, false);
        return {i + 1, HtmlRole::ScriptStyle};
    }
    case u'"':
    case u'\'': {
        const BodyEnd body = stringBody(source, i + 1, c);
        sub = body.continued && !js::inSubstitution(sub)
                  ? (c == u'"' ? js::DoubleString : js::SingleString)
                  : js::withOperand(sub, true);
        return {body.end, HtmlRole::CodeString};
    }
    case u'`': {
        if (js::inSubstitution(sub)) { // one inside another: its own substitutions stay text
            sub = js::withOperand(sub, true);
            return {templateBody(source, i + 1, false).end, HtmlRole::CodeTemplate};
        }
        const BodyEnd body = templateBody(source, i + 1, true);
        sub = body.closed      ? js::Operand
              : body.continued ? int(js::Substitution)
                               : int(js::Template);
        return {body.end, HtmlRole::CodeTemplate};
    }
    case u'{':
    case u'}': {
        const bool endsSubstitution = c == u'}' && js::inSubstitution(sub) && js::depthOf(sub) == 0;
        sub = js::afterBrace(sub, c);
        return {i + 1, endsSubstitution ? HtmlRole::CodeTemplate : HtmlRole::ScriptStyle};
    }
    case u')':
    case u']':
        sub = js::withOperand(sub, true);
        return {i + 1, HtmlRole::ScriptStyle};
    default:
        sub = js::withOperand(sub, false);
        return {i + 1, HtmlRole::ScriptStyle};
    }
}

// Blanks and what ends a selector or opens something else.
bool endsSelector(char16_t c)
{
    constexpr quint64 ends = (quint64(1) << ' ') | (quint64(1) << '\t') | (quint64(1) << '\n') |
                             (quint64(1) << '\f') | (quint64(1) << '\r') | (quint64(1) << ';') |
                             (quint64(1) << '"') | (quint64(1) << '\'') | (quint64(1) << '<') |
                             (quint64(1) << '/');
    if (c < 64)
        return (ends >> c) & 1;
    return c == u'{' || c == u'}' || c == u'@';
}

bool isGroupRule(QStringView name)
{
    return name.endsWith(QLatin1StringView("keyframes"), Qt::CaseInsensitive) ||
           isOneOf(name.toString().toLower(), {"media", "supports", "document", "layer",
                                               "container", "scope", "starting-style"});
}

// "!important", with blanks after the "!" or without.
int importantEnd(Source &source, int i)
{
    const int word = spacesEnd(source, i + 1);
    static constexpr QLatin1StringView important("important");
    for (int k = 0; k < int(important.size()); ++k) {
        if (asciiLower(source.at(word + k)) != important[k].unicode())
            return -1;
    }
    const int end = word + int(important.size());
    return isCssNamePart(source.at(end)) ? -1 : end;
}

// A number with its unit or "%"; `i` at its sign, point or first digit.
int cssNumberEnd(Source &source, int i)
{
    if (source.p[i] == u'+' || source.p[i] == u'-')
        ++i;
    while (i < source.n && (isAsciiDigit(source.p[i]) || source.p[i] == u'.'))
        ++i;
    const char16_t e = source.at(i);
    if ((e == u'e' || e == u'E') && isAsciiDigit(source.at(i + 1))) {
        for (i += 1; i < source.n && isAsciiDigit(source.p[i]);)
            ++i;
    }
    if (source.at(i) == u'%')
        return i + 1;
    while (i < source.n && isCssNamePart(source.p[i]))
        ++i;
    return i;
}

bool startsCssNumber(Source &source, int i)
{
    const char16_t c = source.p[i];
    if (isAsciiDigit(c))
        return true;
    const char16_t next = source.at(i + 1);
    if (c == u'.')
        return isAsciiDigit(next);
    if (c == u'+' || c == u'-')
        return isAsciiDigit(next) || (next == u'.' && isAsciiDigit(source.at(i + 2)));
    return false;
}

// An unquoted url( ... ): to its ")" or the line's end.
int urlEnd(Source &source, int i)
{
    for (; i < source.n; ++i) {
        if (source.endsAt(i))
            return i;
        if (source.p[i] == u')')
            return i + 1;
    }
    return source.n;
}

Token readCss(Source &source, int i, int &sub)
{
    const css::Context context = css::contextOf(sub);
    switch (css::openOf(sub)) {
    case css::Comment: {
        const BodyEnd body = commentBody(source, i);
        if (body.closed)
            sub = css::make(context);
        return {body.end, HtmlRole::CodeComment};
    }
    case css::DoubleString:
    case css::SingleString: {
        const BodyEnd body =
            stringBody(source, i, css::openOf(sub) == css::DoubleString ? u'"' : u'\'');
        if (!body.continued)
            sub = css::make(context);
        return {body.end, HtmlRole::CodeString};
    }
    case css::None:
    case css::OpenCount:
        break;
    }
    const char16_t c = source.p[i];
    if (isSpace(c))
        return {spacesEnd(source, i), HtmlRole::ScriptStyle};
    switch (c) {
    case u'/':
        if (source.at(i + 1) == u'*') {
            const BodyEnd body = commentBody(source, i + 2);
            if (!body.closed && body.end >= source.n)
                sub = css::make(context, css::Comment);
            return {body.end, HtmlRole::CodeComment};
        }
        break;
    case u'"':
    case u'\'': {
        const BodyEnd body = stringBody(source, i + 1, c);
        if (body.continued)
            sub = css::make(context, c == u'"' ? css::DoubleString : css::SingleString);
        return {body.end, HtmlRole::CodeString};
    }
    case u'@': {
        int end = i + 1;
        while (end < source.n && isCssNamePart(source.p[end]))
            ++end;
        const QStringView name(source.p + i + 1, end - i - 1);
        sub = css::make(isGroupRule(name) ? css::AtGroup : css::AtRule);
        return {end, HtmlRole::CssAtRule};
    }
    case u'{':
    case u'}':
    case u';':
        sub = css::make(css::afterPunctuation(context, c));
        return {i + 1, HtmlRole::ScriptStyle};
    default:
        break;
    }
    switch (context) {
    case css::Selector: {
        int end = i;
        while (end < source.n && !endsSelector(source.p[end]))
            ++end;
        return {std::max(end, i + 1), HtmlRole::CssSelector};
    }
    case css::Property:
        if (isCssNamePart(c)) {
            int end = i;
            while (end < source.n && isCssNamePart(source.p[end]))
                ++end;
            return {end, HtmlRole::CssProperty};
        }
        if (c == u':')
            sub = css::make(css::Value);
        return {i + 1, HtmlRole::ScriptStyle};
    case css::Value:
    case css::AtRule:
    case css::AtGroup:
    case css::ContextCount:
        break;
    }
    if (startsCssNumber(source, i))
        return {cssNumberEnd(source, i), HtmlRole::CodeNumber};
    if (c == u'#' && isCssNamePart(source.at(i + 1))) {
        int end = i + 1;
        while (end < source.n && isCssNamePart(source.p[end]))
            ++end;
        return {end, HtmlRole::CodeNumber};
    }
    if (c == u'!') {
        const int end = importantEnd(source, i);
        if (end > i)
            return {end, HtmlRole::CssImportant};
    }
    if (isCssNamePart(c)) {
        int end = i;
        while (end < source.n && isCssNamePart(source.p[end]))
            ++end;
        const QStringView name(source.p + i, end - i);
        if (name.compare(QLatin1StringView("url"), Qt::CaseInsensitive) == 0 &&
            source.at(end) == u'(') {
            const int inside = spacesEnd(source, end + 1);
            const char16_t first = source.at(inside);
            if (first != u'"' && first != u'\'')
                return {urlEnd(source, end + 1), HtmlRole::CodeString};
        }
        return {end, HtmlRole::CssValue};
    }
    return {i + 1, HtmlRole::ScriptStyle};
}

Token readJson(Source &source, int i)
{
    const char16_t c = source.p[i];
    if (isSpace(c))
        return {spacesEnd(source, i), HtmlRole::ScriptStyle};
    if (c == u'"')
        return {stringBody(source, i + 1, c).end, HtmlRole::CodeString};
    if (isAsciiDigit(c) || (c == u'-' && isAsciiDigit(source.at(i + 1))))
        return {numberEnd(source, c == u'-' ? i + 1 : i), HtmlRole::CodeNumber};
    if (isAsciiLetter(c)) {
        const int end = identifierEnd(source, i);
        const QStringView word(source.p + i, end - i);
        const bool literal = isOneOf(word, {"true", "false", "null"});
        return {end, literal ? HtmlRole::CodeKeyword : HtmlRole::ScriptStyle};
    }
    return {i + 1, HtmlRole::ScriptStyle};
}

// Whether the JavaScript tokens of [i, end), which hold nothing that
// skipStates stops at, leave an operand before `end`: a "/" there divides.
bool operandBefore(Source &source, int i, int end, int sub)
{
    int last = end - 1;
    while (last >= i && isSpace(source.p[last]))
        --last;
    if (last < i)
        return js::afterOperand(sub);
    const char16_t c = source.p[last];
    if (c == u')' || c == u']')
        return true;
    // A name or a keyword after anything that a number cannot hold: it is a
    // token of its own, and its own kind tells.
    if (isIdentifierStart(c)) {
        int word = last;
        while (word > i && isIdentifierPart(source.p[word - 1]))
            --word;
        const char16_t before = word > i ? source.p[word - 1] : u' ';
        if (isIdentifierStart(source.p[word]) && before != u'.' && before != u'+' && before != u'-')
            return keywordOf(source.p + word, last + 1 - word) != Keyword::BeforeExpression;
    }
    // The end of a number, or a sign or point that may belong to one: the
    // tokens themselves tell.
    if (isIdentifierPart(c) || c == u'.' || c == u'+' || c == u'-') {
        while (i < end)
            i = readJavaScript(source, i, sub).end;
        return js::afterOperand(sub);
    }
    return false; // an operator of its own
}

// Whether CSS at `sub` reads a token for its state alone: outside comments
// and strings.
bool isPlainCss(int sub)
{
    return css::openOf(sub) == css::None;
}

// The first character at or after `i` that may change the state of plain
// CSS in `context`. Selectors, property names, values and numbers hold none
// of them, but an unquoted url( ... ) holds anything up to its ")".
int nextCssStop(const Source &source, int i, css::Context context)
{
    switch (context) {
    case css::Selector:
        return findFirstIn<u'/', u'"', u'\'', u'@', u'{', u'}', u';', u'<'>(source.p, i, source.n);
    case css::Property:
        return findFirstIn<u'/', u'"', u'\'', u'@', u'{', u'}', u';', u'<', u':'>(source.p, i,
                                                                                  source.n);
    case css::Value:
    case css::AtRule:
    case css::AtGroup:
    case css::ContextCount:
        break;
    }
    return findFirstIn<u'/', u'"', u'\'', u'@', u'{', u'}', u';', u'<', u'('>(source.p, i,
                                                                              source.n);
}

bool isUrlBefore(const Source &source, int at)
{
    return at >= 3 && asciiLower(source.p[at - 3]) == u'u' &&
           asciiLower(source.p[at - 2]) == u'r' && asciiLower(source.p[at - 1]) == u'l';
}

} // namespace

bool Source::closerAt(int i)
{
    static constexpr QLatin1StringView script("</script");
    static constexpr QLatin1StringView styleCloser("</style");
    const QLatin1StringView closer = style ? styleCloser : script;
    for (int k = 1; k < int(closer.size()); ++k) {
        if (i + k >= n) {
            at(i + k);
            return false;
        }
        if (asciiLower(p[i + k]) != closer[k].unicode())
            return false;
    }
    return true;
}

int initialSub(Language language, bool inAttribute)
{
    return language == Language::Css && inAttribute ? css::make(css::Property) : 0;
}

int canonicalSub(Language language, int sub)
{
    switch (language) {
    case Language::JavaScript:
        return sub >= 0 && sub < js::Count ? sub : 0;
    case Language::Css:
        return sub >= 0 && sub < css::Count ? sub : 0;
    case Language::None:
    case Language::Json:
        break;
    }
    return 0;
}

int subAtLineEnd(Language language, int sub)
{
    if (language != Language::JavaScript)
        return sub;
    if (sub == js::CommentOperand)
        return js::Comment;
    if (sub == js::Operand || js::inSubstitution(sub))
        return js::withOperand(sub, false);
    return sub;
}

int subAfterReference(Language language, int sub)
{
    switch (language) {
    case Language::JavaScript:
        if (sub == js::Code || sub == js::Operand || js::inSubstitution(sub))
            return js::withOperand(sub, true);
        return -1;
    case Language::Css:
        return css::openOf(sub) == css::None ? sub : -1;
    case Language::None:
    case Language::Json:
        break;
    }
    return -1;
}

int skipStates(Language language, Source &source, int i, int until, int &sub)
{
    if (source.quote != Source::Closer ||
        (language != Language::JavaScript && language != Language::Css))
        return i;
    const bool javaScript = language == Language::JavaScript;
    while (i < until) {
        const bool plain =
            javaScript ? sub <= js::Operand || js::inSubstitution(sub) : isPlainCss(sub);
        if (!plain) {
            // A comment, a string or a template literal: one token, which
            // ends at the code's end too.
            if (source.endsAt(i))
                return i;
            i = readToken(language, source, i, sub).end;
            continue;
        }
        const int stop =
            javaScript
                ? findFirstIn<u'/', u'"', u'\'', u'`', u'{', u'}', u'<'>(source.p, i, source.n)
                : nextCssStop(source, i, css::contextOf(sub));
        if (stop >= until) {
            if (stop < source.n || until < source.n)
                return i; // the tokens before `until` tell where a scan stops
            // At the line's end, where an operand before it is forgotten.
            if (javaScript)
                sub = js::withOperand(sub, false);
            return source.n;
        }
        if (source.endsAt(stop))
            return stop;
        const char16_t c = source.p[stop];
        if (javaScript) {
            if (c == u'{' || c == u'}') {
                sub = js::afterBrace(sub, c);
                i = stop + 1;
                continue;
            }
            if (c == u'/')
                sub = js::withOperand(sub, operandBefore(source, i, stop, sub));
        } else {
            const css::Context context = css::contextOf(sub);
            if (c == u'{' || c == u'}' || c == u';' || c == u':' || c == u'(') {
                if (c == u'(' && isUrlBefore(source, stop)) {
                    // Perhaps an unquoted address, which its tokens tell.
                    while (i < stop)
                        i = readToken(language, source, i, sub).end;
                    if (i > stop)
                        continue;
                }
                // A ":" stops the search in a property alone, a "(" in a
                // value alone.
                if (c == u':')
                    sub = css::make(css::Value);
                else if (c != u'(')
                    sub = css::make(css::afterPunctuation(context, c));
                i = stop + 1;
                continue;
            }
        }
        i = readToken(language, source, stop, sub).end;
    }
    return i;
}

Token readToken(Language language, Source &source, int i, int &sub)
{
    Token token{i + 1, HtmlRole::ScriptStyle};
    switch (language) {
    case Language::JavaScript:
        token = readJavaScript(source, i, sub);
        break;
    case Language::Css:
        token = readCss(source, i, sub);
        break;
    case Language::Json:
        token = readJson(source, i);
        break;
    case Language::None:
        break;
    }
    token.end = std::clamp(token.end, i + 1, std::max(source.n, i + 1));
    return token;
}

} // namespace orvex::codelexer
