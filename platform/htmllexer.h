#pragma once

#include <QStringView>
#include <QtGlobal>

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
    ScriptStyle, // the contents of SCRIPT and STYLE, as one block
};
inline constexpr int HtmlRoleCount = 8;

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
// tag spanning lines still knows what follows its ">".
enum class RawElement : int { None = 0, Script, Style };

int packLineState(HtmlLineState state, RawElement raw);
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

// A place in a line where the lexer can start again, on the rest of the
// line, and read it exactly as it does coming from the line's start.
struct LinePoint
{
    int offset;
    int state; // packed
};

// The last such place at or before `position`, found without spans: a part
// of a long line read on its own.
LinePoint restartPointBefore(QStringView line, int state, int position);

} // namespace orvex
