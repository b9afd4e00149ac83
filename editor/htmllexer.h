#pragma once

#include <QStringView>
#include <QtGlobal>

#include <optional>
#include <vector>

namespace orvex {

// What a stretch of HTML source is, for colouring.
enum class HtmlRole : quint8 {
    Text,
    Tag, // "<", ">", "/" and the tag name
    AttributeName,
    AttributeValue, // quoted or unquoted
    Entity,         // &amp; &#233; &#xE9;
    Comment,
    Doctype,     // <!DOCTYPE ...>, other <!...> and <?...?>
    ScriptStyle, // the rest of SCRIPT and STYLE: names, operators, other script types
    // CSS and JavaScript, in SCRIPT and STYLE and in style and event attributes
    CodeComment,
    CodeString,
    CodeTemplate, // a template literal
    CodeNumber,   // with its unit in CSS
    CodeKeyword,  // also JSON's true, false and null
    CodeRegExp,
    CssAtRule,
    CssSelector,
    CssProperty,
    CssValue,
    CssImportant,
};
inline constexpr int HtmlRoleCount = 19;

struct RoleSpan
{
    int start;
    int length;
    HtmlRole role;
    friend bool operator==(const RoleSpan &, const RoleSpan &) = default;
};

// The lexer's state at a line break, as an editor block keeps it.
enum class HtmlLineState : int {
    Text = 0,
    InTag,        // inside a tag, between attributes
    AfterEquals,  // an attribute's "=" seen, its value not yet
    DoubleQuoted, // inside an attribute value in "..."
    SingleQuoted, // inside an attribute value in '...'
    Comment,
    Declaration,
    RawText, // inside SCRIPT or STYLE
};

// Line states carry which raw element (SCRIPT, STYLE) a tag opens, so that a
// tag spanning lines still knows what follows its ">": JavaScript, CSS, a
// script of another type (one colour) or JSON.
enum class RawElement : int { None = 0, Script, Style, OtherScript, JsonScript };

// A packed state also holds which kind of attribute a tag is at (a style, an
// event handler, a script's type) and where in its CSS or JavaScript the
// text stands; these two start out plain.
int packLineState(HtmlLineState state, RawElement raw);
// Every packed state is below 1 << PackedStateBits.
inline constexpr int PackedStateBits = 13;
HtmlLineState lineStateOf(int packed);
RawElement rawElementOf(int packed);

// Scans one line of source that begins in `state` (a packed state; -1 is
// the start of a document). Appends the stretches that are not plain text
// to `spans` and returns the packed state at the line's end.
int scanHtmlLine(QStringView line, int state, std::vector<RoleSpan> &spans);

// The packed state at the end of a line, found without collecting spans.
int lineEndState(QStringView line, int state);

// As scanHtmlLine, keeping only the stretches inside [from, to) of the line,
// cut to it: a long line coloured where it shows.
int scanHtmlLinePart(QStringView line, int state, int from, int to, std::vector<RoleSpan> &spans);

// A step of the lexer inside a line and the packed state there: a scan may
// stop at it and go on from it later.
struct ScanPoint
{
    int position;
    int state;
    friend bool operator==(const ScanPoint &, const ScanPoint &) = default;
};

// The last step at or before `position`, found without spans: the lexer
// started there reads the rest of the line exactly as it does coming from
// the line's start (a part of a long line read on its own).
ScanPoint restartPointBefore(QStringView line, int state, int position);

// A part of a line: its characters from `offset` on, up to the line's end
// when `endsLine`. Positions stay those of the whole line.
struct LinePart
{
    QStringView text;
    int offset = 0;
    bool endsLine = true;
};

// Follows the state alone from `from` to the first step at or after `until`
// (or the line's end). Empty when the scan needs more of the line than the
// part holds.
std::optional<ScanPoint> scanLineStates(const LinePart &part, ScanPoint from, int until);

// As scanHtmlLinePart from the step `from`, keeping the stretches inside
// [keepFrom, keepTo) and stopping at the first step at or after `until`;
// they join those already in `spans`, so that scans one after the other
// find what one scan would. Empty, with `spans` as it was, when the part is
// too short.
std::optional<ScanPoint> scanHtmlLineFrom(const LinePart &part, ScanPoint from, int keepFrom,
                                          int keepTo, int until, std::vector<RoleSpan> &spans);

} // namespace orvex
