#pragma once

// Script and style hold raw text: browsers read no entities between
// <script ...> and the next "</script" that ends it (the same for style), so
// the page reader and writer leave the characters there as they are. Both
// find these stretches with the tokenizer's rules, over bytes or characters.
#include "pages/htmlchars.h"

#include <QtGlobal>

namespace orvex::pagecodec::detail {

struct RawText
{
    qsizetype begin = 0; // after the ">" of the start tag
    qsizetype end = 0;   // at the "<" of the end tag, or the end of the text
};

template <typename Unit>
constexpr bool sameNameNoCase(const Unit *p, const char *lowered, int length)
{
    for (int i = 0; i < length; ++i) {
        if (htmlchars::asciiLower(p[i]) != char16_t(lowered[i]))
            return false;
    }
    return true;
}

template <typename Unit> constexpr bool endsTagName(Unit unit)
{
    return htmlchars::isSpace(unit) || unit == Unit('/') || unit == Unit('>');
}

// The name of the raw-text element whose start tag begins at the "<" at
// `at`, or nullptr.
template <typename Unit>
const char *rawTextElementAt(const Unit *text, qsizetype at, qsizetype size)
{
    const qsizetype left = size - at - 1;
    const Unit *name = text + at + 1;
    if (left > 6 && sameNameNoCase(name, "script", 6) && endsTagName(name[6]))
        return "script";
    if (left > 5 && sameNameNoCase(name, "style", 5) && endsTagName(name[5]))
        return "style";
    return nullptr;
}

// After the name of a start tag: the position after its ">" (a ">" inside a
// quoted attribute value does not end it), or the end of the text.
template <typename Unit> qsizetype startTagEnd(const Unit *text, qsizetype from, qsizetype size)
{
    for (qsizetype i = from; i < size; ++i) {
        if (text[i] == Unit('>'))
            return i + 1;
        if (text[i] != Unit('='))
            continue;
        qsizetype j = i + 1;
        while (j < size && htmlchars::isSpace(text[j]))
            ++j;
        if (j < size && (text[j] == Unit('"') || text[j] == Unit('\''))) {
            const Unit quote = text[j];
            for (++j; j < size && text[j] != quote; ++j) {
            }
            if (j >= size)
                return size;
            i = j;
        }
    }
    return size;
}

// The raw text of the element whose start tag begins at `at`, when it is a
// script or style; a begin past the end otherwise. The raw text ends at the
// first "</name" followed by white space, "/" or ">"; one never closed runs
// to the end, as in a browser.
template <typename Unit> RawText rawTextAt(const Unit *text, qsizetype at, qsizetype size)
{
    const char *name = rawTextElementAt(text, at, size);
    if (!name)
        return {size + 1, size + 1};
    const int length = name[1] == 'c' ? 6 : 5;
    RawText raw;
    raw.begin = startTagEnd(text, at + 1 + length, size);
    raw.end = size;
    for (qsizetype i = raw.begin; i + 2 + length < size; ++i) {
        if (text[i] == Unit('<') && text[i + 1] == Unit('/') &&
            sameNameNoCase(text + i + 2, name, length) && endsTagName(text[i + 2 + length])) {
            raw.end = i;
            break;
        }
    }
    return raw;
}

} // namespace orvex::pagecodec::detail
