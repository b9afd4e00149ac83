#pragma once

#include <span>

namespace orvex::htmlindex {

// The elements and attributes of HTML as the HTML Living Standard's indexes
// list them, with the obsolete elements and attributes that this program's
// tool bar and builders still write. Names are in lower case; lists of
// names are one text, separated by spaces.

struct Element
{
    const char *name;
    const char *attributes; // its own, as the element index lists them
    bool obsolete = false;
    const char *obsoleteAttributes = ""; // written by a builder, no longer in HTML
};

// The values of an attribute whose value is one of a set (or, for a list
// attribute such as rel, several of it separated by spaces).
struct EnumeratedValues
{
    const char *elements; // the elements whose attribute takes them; "*" for all
    const char *attribute;
    const char *values;
    bool list = false; // a value holds several, separated by spaces
};

std::span<const Element> elements();
// Every element takes these, after its own.
const char *globalAttributes();
const char *eventAttributes();
// The events of the window, which BODY takes.
const char *windowEventAttributes();
std::span<const EnumeratedValues> enumeratedValues();

} // namespace orvex::htmlindex
