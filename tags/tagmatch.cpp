/*
 * Finds the tag at a caret and the tag that pairs with it by scanning the text, with no tree built
 * and nothing kept between calls. findMatchingTag takes the tag from tagUnderCaret, then searches
 * ahead with closingTagOf or behind with openingTagOf; both step through tags with nextTag and
 * count nesting among those of the same name. Names are views into the caller's text, which must
 * stay alive during the search, while the result holds only offsets and lengths.
 */
#include "tags/tagmatch.h"

#include "pages/htmlchars.h"

#include <QLatin1StringView>

#include <vector>

namespace orvex {

namespace {

// One tag as a half-open range: a "<br>" whose "<" is at 10 has start 10 and end 14, so end is
// also where the search for the next tag goes on.
struct Tag
{
    int start = 0;
    int end = 0; // after its ">"
    QStringView name;
    bool closing = false;
    bool empty = false; // "<br/>" or an element that never has content
};

constexpr const char *EmptyElements[] = {
    "area",  "base",    "basefont", "br",   "col",    "embed", "frame",  "hr",    "img",
    "input", "isindex", "link",     "meta", "nextid", "param", "source", "track", "wbr",
};

using htmlchars::isAsciiLetter;

bool endsName(QChar c)
{
    return c.isSpace() || c == QChar(0x2029) || c == QLatin1Char('>') || c == QLatin1Char('/');
}

bool isEmptyElement(QStringView name)
{
    for (const char *empty : EmptyElements) {
        if (name.compare(QLatin1StringView(empty), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// The tag whose "<" is at `at`, if the text there is one.
std::optional<Tag> tagAt(QStringView text, int at)
{
    const int n = int(text.size());
    Tag tag;
    tag.start = at;
    int i = at + 1;
    tag.closing = i < n && text[i] == QLatin1Char('/');
    if (tag.closing)
        ++i;
    // A letter must follow "<" or "</"; this turns away "a < b", "</>" and declarations such as
    // "<!DOCTYPE>".
    if (i >= n || !isAsciiLetter(text[i]))
        return std::nullopt;
    const int nameStart = i;
    while (i < n && !endsName(text[i]))
        ++i;
    tag.name = text.sliced(nameStart, i - nameStart);
    const qsizetype close = text.indexOf(QLatin1Char('>'), i);
    if (close < 0)
        return std::nullopt;
    tag.end = int(close) + 1;
    // close is beyond at least "<" and one letter, so close - 1 is a valid index. A closing tag
    // never counts as empty, whatever its name.
    tag.empty = !tag.closing && (text[close - 1] == QLatin1Char('/') || isEmptyElement(tag.name));
    return tag;
}

// The next tag at or after `from`, passing over comments and declarations.
std::optional<Tag> nextTag(QStringView text, int from)
{
    const int n = int(text.size());
    int i = from;
    while (i < n) {
        const qsizetype open = text.indexOf(QLatin1Char('<'), i);
        if (open < 0)
            return std::nullopt;
        if (text.sliced(open).startsWith(QLatin1StringView("<!--"))) {
            // The search starts after the four characters of "<!--", so its own dashes cannot
            // close it. A comment without an end hides all the text after it.
            const qsizetype end = text.indexOf(QLatin1StringView("-->"), open + 4);
            if (end < 0)
                return std::nullopt;
            i = int(end) + 3;
            continue;
        }
        if (auto tag = tagAt(text, int(open)))
            return tag;
        // Only this "<" is skipped, so in "<<b>" the second one is still tried.
        i = int(open) + 1;
    }
    return std::nullopt;
}

// The tag holding the caret: one starting at it, inside it, or ending at it.
std::optional<Tag> tagUnderCaret(QStringView text, int position)
{
    const int n = int(text.size());
    if (position < 0 || position > n)
        return std::nullopt;
    // A caret at the end of the text has no character after it, hence n - 1; with empty text the
    // loop does not run. Starting at the caret itself lets a tag that begins there win over one
    // that ends there.
    for (int i = std::min(position, n - 1); i >= 0; --i) {
        const QChar c = text[i];
        if (c == QLatin1Char('<')) {
            auto tag = tagAt(text, i);
            if (tag && position < tag->end)
                return tag;
            break;
        }
        // A ">" right after the caret may end the tag the caret is in, so only one before the
        // caret stops the search. In "<b>" with the caret at 2, the loop passes the ">" and
        // reaches the "<" at 0.
        if (c == QLatin1Char('>') && i < position)
            break;
    }
    // Just after a tag's ">".
    if (position > 0 && text[position - 1] == QLatin1Char('>')) {
        const qsizetype open = text.lastIndexOf(QLatin1Char('<'), position - 1);
        if (open >= 0) {
            auto tag = tagAt(text, int(open));
            // The tag must end exactly here: in "<b>>" with the caret at 4 the tag found ends at 3
            // and is refused.
            if (tag && tag->end == position)
                return tag;
        }
    }
    return std::nullopt;
}

bool sameName(const Tag &a, const Tag &b)
{
    return a.name.compare(b.name, Qt::CaseInsensitive) == 0;
}

std::optional<Tag> closingTagOf(QStringView text, const Tag &opening)
{
    int depth = 1;
    for (auto tag = nextTag(text, opening.end); tag; tag = nextTag(text, tag->end)) {
        if (!sameName(*tag, opening) || tag->empty)
            continue;
        // For the first tag of "<b><b></b></b>" the depth goes 2, 1, 0, which picks the last tag
        // and not the nearer "</b>".
        depth += tag->closing ? -1 : 1;
        if (depth == 0)
            return tag;
    }
    return std::nullopt;
}

std::optional<Tag> openingTagOf(QStringView text, const Tag &closing)
{
    // nextTag only runs forward, and comments can be told only by reading from the start, so the
    // candidates are gathered in text order and then walked backwards.
    std::vector<Tag> before;
    for (auto tag = nextTag(text, 0); tag && tag->end <= closing.start;
         tag = nextTag(text, tag->end)) {
        if (sameName(*tag, closing) && !tag->empty)
            before.push_back(*tag);
    }
    int depth = 1;
    for (auto it = before.rbegin(); it != before.rend(); ++it) {
        // Going backwards the signs are reversed: a closing tag opens another level and an opening
        // tag uses one up.
        depth += it->closing ? 1 : -1;
        if (depth == 0)
            return *it;
    }
    return std::nullopt;
}

TextSpan spanOf(const Tag &tag)
{
    return {tag.start, tag.end - tag.start};
}

} // namespace

std::optional<TagPair> findMatchingTag(QStringView text, int position)
{
    const std::optional<Tag> tag = tagUnderCaret(text, position);
    if (!tag)
        return std::nullopt;
    TagPair pair{spanOf(*tag), std::nullopt, tag->empty};
    if (tag->empty)
        return pair;
    const std::optional<Tag> match =
        tag->closing ? openingTagOf(text, *tag) : closingTagOf(text, *tag);
    // A tag without a partner is still returned, with match left unset and empty false.
    if (match)
        pair.match = spanOf(*match);
    return pair;
}

} // namespace orvex
