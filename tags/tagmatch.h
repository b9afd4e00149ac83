#pragma once

#include <QStringView>

#include <optional>

namespace orvex {

struct TextSpan
{
    int start = 0;
    int length = 0;
    friend bool operator==(const TextSpan &, const TextSpan &) = default;
};

// The tag under a caret and the tag that pairs with it.
struct TagPair
{
    TextSpan tag;
    // The matching closing tag of an opening tag or the opening tag of a
    // closing one; none for an empty element or an unmatched tag.
    std::optional<TextSpan> match;
    // An element that has no closing tag ("<br>", "<img/>"): no match to
    // look for.
    bool empty = false;
};

// The tag that holds `position` (a caret between characters: a tag that
// starts there is taken first, then one that ends there) and its match.
// Tag names compare without letter case; comments are skipped; elements
// nest. Breaks may be "\n" or U+2029.
std::optional<TagPair> findMatchingTag(QStringView text, int position);

} // namespace orvex
