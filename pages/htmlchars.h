#pragma once

// The character classes of HTML's own syntax, all of them ASCII: the
// scanners of page text (the declaration search, the colouring lexer, tag
// matching) read markup with the same rules. Each takes a byte, a char16_t
// or a QChar.
namespace orvex::htmlchars {

template <typename Char> constexpr char16_t unitOf(Char c)
{
    if constexpr (requires { c.unicode(); })
        return c.unicode();
    else if constexpr (sizeof(Char) == 1)
        return char16_t(static_cast<unsigned char>(c));
    else
        return char16_t(c);
}

// White space as HTML knows it: space, tab, LF, FF and CR.
template <typename Char> constexpr bool isSpace(Char c)
{
    const char16_t u = unitOf(c);
    return u == ' ' || u == '\t' || u == '\n' || u == '\f' || u == '\r';
}

template <typename Char> constexpr bool isAsciiLetter(Char c)
{
    const char16_t u = unitOf(c);
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z');
}

template <typename Char> constexpr bool isAsciiDigit(Char c)
{
    const char16_t u = unitOf(c);
    return u >= '0' && u <= '9';
}

template <typename Char> constexpr bool isHexDigit(Char c)
{
    const char16_t u = unitOf(c);
    return isAsciiDigit(c) || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
}

// The ASCII letter in lower case; every other character as it is.
template <typename Char> constexpr char16_t asciiLower(Char c)
{
    const char16_t u = unitOf(c);
    return (u >= 'A' && u <= 'Z') ? char16_t(u + ('a' - 'A')) : u;
}

} // namespace orvex::htmlchars
