#pragma once

#include "editor/htmllexer.h"

// The tokens of the CSS, JavaScript and JSON that a page holds in STYLE and
// SCRIPT and in its style and event attributes, one at a time, for the
// colouring lexer. What a token leaves behind for the next one (inside a
// comment, a string, a template literal; whether a "/" starts a regular
// expression; which part of a style rule) is a small number, `sub`, that
// the line states carry.
namespace orvex::codelexer {

enum class Language : quint8 { None, Css, JavaScript, Json };

// The code's characters: a line, or the part of one the lexer was given.
struct Source
{
    const char16_t *p;
    int n;
    bool endsLine;
    static constexpr int Closer = -1; // raw text, up to its element's closing tag
    static constexpr int NoEnd = -2;  // an unquoted value, as long as it is
    int quote = Closer;               // or the attribute value's quote, which ends it there
    bool style = false;               // raw text ends at "</style", else at "</script"
    bool ranShort = false;            // a look past a part that does not end the line

    char16_t at(int i)
    {
        if (i < n)
            return p[i];
        if (!endsLine)
            ranShort = true;
        return 0;
    }

    // The code ends at `i`: the value's closing quote, or the raw element's
    // closing tag, which ends it even inside a string or a comment.
    bool endsAt(int i)
    {
        if (quote >= 0)
            return p[i] == char16_t(quote);
        return quote == Closer && p[i] == u'<' && closerAt(i);
    }

    bool closerAt(int i);
};

struct Token
{
    int end;
    HtmlRole role;
};

// The state a SCRIPT or STYLE's contents or a style or event attribute's
// value starts in.
int initialSub(Language language, bool inAttribute);
// `sub` made one the language knows.
int canonicalSub(Language language, int sub);
// What a line's end makes of `sub`: a line starts where a regular
// expression may stand.
int subAtLineEnd(Language language, int sub);
// In a value, a character reference may stand where code does: the state
// after it, or -1 where it would be part of a string or a comment.
int subAfterReference(Language language, int sub);

// Reads the token at `i`, before the code's end, and moves `sub` on.
Token readToken(Language language, Source &source, int i, int &sub);

// Follows `sub` alone from the token at `i` of a SCRIPT's or STYLE's text,
// as readToken one token after another would, but passes in one search the
// tokens that cannot change it. Returns the token reached: the first at or
// after `until`, the closing tag, or the line's end (where a JavaScript
// operand before it is forgotten, as a line's end forgets it); `i` itself
// where the caller's own reading is needed.
int skipStates(Language language, Source &source, int i, int until, int &sub);

} // namespace orvex::codelexer
