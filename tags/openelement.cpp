/*
 * Finds which element is still open at the end of a piece of HTML, in one pass from left to right.
 * Start tags are pushed on a stack, and an end tag removes its match and whatever was opened
 * inside it. Comments, declarations and raw script or style text are skipped whole. The name on
 * top of the stack at the end is the answer.
 */
#include "tags/openelement.h"

#include <QLatin1StringView>

#include <vector>

namespace orvex {

namespace {

constexpr const char *VoidElements[] = {
    "area",  "base",   "basefont", "bgsound", "br",      "col",    "embed",
    "frame", "hr",     "img",      "input",   "isindex", "keygen", "link",
    "meta",  "nextid", "param",    "source",  "spacer",  "track",  "wbr",
};

constexpr const char *RawTextElements[] = {"script", "style"};

bool isAsciiLetter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z');
}

bool endsName(QChar c)
{
    return c.isSpace() || c == QLatin1Char('>') || c == QLatin1Char('/');
}

bool isOneOf(QStringView name, const auto &names)
{
    for (const char *candidate : names) {
        if (name.compare(QLatin1StringView(candidate), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// The position after the ">" that ends the tag whose name ends at `from`,
// quoted attribute values passed over; -1 when the tag does not end.
qsizetype tagEnd(QStringView text, qsizetype from)
{
    // A null quote means the scan is outside a quoted value.
    QChar quote;
    for (qsizetype i = from; i < text.size(); ++i) {
        const QChar c = text[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            // A quote only opens a value right after "=" (blanks between).
            qsizetype j = i - 1;
            // In title = "a>b" the walk back over the blank meets the equals sign, so the quote
            // opens a value and its bracket is passed over. The apostrophe in <p it's> follows a
            // letter and opens nothing.
            while (j >= from && text[j].isSpace())
                --j;
            if (j >= from && text[j] == QLatin1Char('='))
                quote = c;
        } else if (c == QLatin1Char('>')) {
            return i + 1;
        }
    }
    return -1;
}

// The name is a view into the scanned text, so it must not outlive that text; the result is copied
// into a QString for this reason.
struct OpenElement
{
    QStringView name;
};

} // namespace

QString innermostOpenElement(QStringView text)
{
    std::vector<OpenElement> open;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const qsizetype lt = text.indexOf(QLatin1Char('<'), i);
        if (lt < 0)
            break;
        const QStringView rest = text.sliced(lt);
        // Comments are tested before the general "<!" case, which would also match them and stop
        // at the first bracket inside the comment.
        if (rest.startsWith(QLatin1StringView("<!--"))) {
            const qsizetype end = text.indexOf(QLatin1StringView("-->"), lt + 4);
            if (end < 0)
                break; // the text ends inside a comment
            i = end + 3;
            continue;
        }
        if (rest.startsWith(QLatin1StringView("<!")) || rest.startsWith(QLatin1StringView("<?"))) {
            const qsizetype end = text.indexOf(QLatin1Char('>'), lt);
            if (end < 0)
                break;
            i = end + 1;
            continue;
        }
        qsizetype at = lt + 1;
        const bool closing = at < n && text[at] == QLatin1Char('/');
        if (closing)
            ++at;
        // Without a letter here the bracket is plain text, as in "a < b", and the scan goes on
        // just after it.
        if (at >= n || !isAsciiLetter(text[at])) {
            i = lt + 1;
            continue;
        }
        const qsizetype nameStart = at;
        while (at < n && !endsName(text[at]))
            ++at;
        const QStringView name = text.sliced(nameStart, at - nameStart);
        const qsizetype end = tagEnd(text, at);
        if (end < 0)
            break; // a tag still being typed
        i = end;
        if (closing) {
            for (auto it = open.rbegin(); it != open.rend(); ++it) {
                if (it->name.compare(name, Qt::CaseInsensitive) == 0) {
                    // The reverse iterator is turned into a forward one to the same element, and
                    // everything from there to the top goes. With ul, li, b open, an end tag for
                    // li leaves only ul.
                    open.erase(std::next(it).base(), open.end());
                    break;
                }
            }
            continue;
        }
        // The end position lies just past the closing bracket, so two back is the character before
        // it. A name of at least one letter keeps that index inside the tag.
        const bool selfClosed = text[end - 2] == QLatin1Char('/');
        if (selfClosed || isOneOf(name, VoidElements))
            continue;
        open.push_back({name});
        if (isOneOf(name, RawTextElements)) {
            // Its contents are not markup; it ends at its own end tag.
            const QString endTag = QStringLiteral("</") + name.toString();
            // The element is already on the stack, so if no end tag follows, the text ends inside
            // the script or style and that name is returned.
            const qsizetype close = text.indexOf(endTag, i, Qt::CaseInsensitive);
            if (close < 0)
                break;
            open.pop_back();
            const qsizetype closeEnd = text.indexOf(QLatin1Char('>'), close);
            // The end tag has begun but has no bracket yet; the element was popped above and
            // counts as closed.
            if (closeEnd < 0)
                break;
            i = closeEnd + 1;
        }
    }
    return open.empty() ? QString() : open.back().name.toString();
}

} // namespace orvex
