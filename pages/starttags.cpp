/*
 * Walks a page's text from left to right and hands start tags to a callback, with attribute names
 * and values kept as positions in that text. The attribute reader sets each tag's end, and the
 * walk resumes there. Lookup and value reading need the same unedited text the tag was found in,
 * since the positions mean nothing elsewhere. Only value reading makes a decoded copy.
 */
#include "pages/starttags.h"

#include "pages/entities.h"
#include "pages/htmlchars.h"

#include <QRegularExpression>

namespace orvex::starttags {

namespace {

using htmlchars::asciiLower;
using htmlchars::isSpace;

// Tests a prefix only, and just the text side is lowered, so the second string must already be in
// lower case.
bool startsWithNoCase(QStringView text, qsizetype at, QLatin1StringView lowered)
{
    if (at + lowered.size() > text.size())
        return false;
    for (qsizetype i = 0; i < lowered.size(); ++i) {
        if (asciiLower(text[at + i]) != char16_t(lowered[i].unicode()))
            return false;
    }
    return true;
}

qsizetype skipSpaces(QStringView text, qsizetype at)
{
    while (at < text.size() && isSpace(text[at]))
        ++at;
    return at;
}

bool endsName(QChar c)
{
    return isSpace(c) || c == u'>' || c == u'/' || c == u'=';
}

// The attributes of the start tag whose name ends at `at`, up to its ">".
void readAttributes(QStringView text, qsizetype at, StartTag &tag)
{
    // Each pass returns or moves at least one character on, so malformed markup cannot stall the
    // loop.
    while (true) {
        at = skipSpaces(text, at);
        if (at >= text.size()) {
            // With closed left false, an end at the text's size also makes the caller's next
            // search find nothing.
            tag.end = text.size();
            return;
        }
        if (text[at] == u'>') {
            tag.end = at + 1;
            tag.closed = true;
            return;
        }
        // A slash between attributes is skipped, but an unquoted value keeps it: <a href=x/> gives
        // "x/".
        if (text[at] == u'/') {
            ++at;
            continue;
        }
        Attribute attribute;
        attribute.nameStart = at;
        ++at; // a name may start with "=", as in the tokenizer
        while (at < text.size() && !endsName(text[at]))
            ++at;
        attribute.nameEnd = at;
        attribute.end = at;
        qsizetype next = skipSpaces(text, at);
        if (next < text.size() && text[next] == u'=') {
            next = skipSpaces(text, next + 1);
            if (next < text.size() && (text[next] == u'"' || text[next] == u'\'')) {
                attribute.quote = text[next];
                // Searching for the same quote lets a value hold ">" or the other quote. Without a
                // closing one, the value takes the rest of the text and the next pass ends the tag
                // unclosed.
                const qsizetype close = text.indexOf(attribute.quote, next + 1);
                attribute.valueStart = next + 1;
                attribute.valueEnd = close < 0 ? text.size() : close;
                attribute.end = close < 0 ? text.size() : close + 1;
            } else {
                qsizetype valueEnd = next;
                while (valueEnd < text.size() && !isSpace(text[valueEnd]) && text[valueEnd] != u'>')
                    ++valueEnd;
                attribute.valueStart = next;
                attribute.valueEnd = valueEnd;
                attribute.end = valueEnd;
            }
            at = attribute.end;
        }
        tag.attributes.push_back(attribute);
    }
}

} // namespace

// Every start tag of the text outside comments, scripts and styles.
void forEachStartTag(QStringView text, const std::function<void(const StartTag &)> &visit)
{
    qsizetype at = 0;
    while ((at = text.indexOf(u'<', at)) >= 0) {
        if (text.mid(at).startsWith(u"<!--")) {
            const qsizetype close = text.indexOf(u"-->", at + 4);
            if (close < 0)
                return;
            at = close + 3;
            continue;
        }
        qsizetype nameEnd = at + 1;
        // End tags, a doctype and a bare "<" as in "a < b" stop here.
        if (nameEnd >= text.size() || !htmlchars::isAsciiLetter(text[nameEnd])) {
            ++at;
            continue;
        }
        while (nameEnd < text.size() && !endsName(text[nameEnd]))
            ++nameEnd;
        StartTag tag;
        tag.start = at;
        tag.name = text.mid(at + 1, nameEnd - at - 1).toString().toLower();
        readAttributes(text, nameEnd, tag);
        // The tag is a local, so a visitor must copy whatever it keeps.
        visit(tag);
        at = tag.end;
        if (tag.name == u"script" || tag.name == u"style") {
            const QString close = QStringLiteral("</") + tag.name;
            const qsizetype end = text.indexOf(close, at, Qt::CaseInsensitive);
            if (end < 0)
                return;
            // Stops on the "<" of the end tag, which the letter test then steps over.
            at = end;
        }
    }
}

const Attribute *attributeNamed(QStringView text, const StartTag &tag, QLatin1StringView lowered)
{
    for (const Attribute &attribute : tag.attributes) {
        // Comparing lengths first keeps "src" from matching "srcset". The returned pointer lasts
        // only as long as the tag's attribute list.
        if (attribute.nameEnd - attribute.nameStart == lowered.size() &&
            startsWithNoCase(text, attribute.nameStart, lowered))
            return &attribute;
    }
    return nullptr;
}

// An attribute's value with its character references read.
QString attributeValue(QStringView text, const Attribute &attribute)
{
    if (attribute.valueStart < 0)
        return {};
    QString value = text.mid(attribute.valueStart, attribute.valueEnd - attribute.valueStart)
                        .toString()
                        .trimmed();
    if (!value.contains(u'&'))
        return value;
    value = entities::entitiesToChars(value).text;
    static const struct
    {
        const char16_t *entity;
        const char16_t *character;
    } Named[] = {{u"&lt;", u"<"}, {u"&gt;", u">"}, {u"&quot;", u"\""}, {u"&apos;", u"'"}};
    for (const auto &named : Named)
        value.replace(QString::fromUtf16(named.entity), QString::fromUtf16(named.character));
    static const QRegularExpression Numeric(QStringLiteral("&#(x[0-9A-Fa-f]+|[0-9]+);"));
    QRegularExpressionMatch match;
    qsizetype from = 0;
    while ((match = Numeric.match(value, from)).hasMatch()) {
        const QString digits = match.captured(1);
        bool ok = false;
        // For "&#x41;" the capture is "x41", read as hexadecimal 41, which is 65 or "A".
        const uint code =
            digits.startsWith(u'x') ? digits.mid(1).toUInt(&ok, 16) : digits.toUInt(&ok, 10);
        const char32_t character32 = code;
        // Zero, values above 0x10FFFF and numbers too large for uint leave the reference as
        // written.
        const QString character = ok && code > 0 && code <= 0x10FFFF
                                      ? QString::fromUcs4(&character32, 1)
                                      : match.captured(0);
        value.replace(match.capturedStart(), match.capturedLength(), character);
        // Going on after the inserted text keeps a reference left as written from matching
        // forever.
        from = match.capturedStart() + character.size();
    }
    // Comes last so that "&amp;lt;" reaching these steps ends as "&lt;", not "<".
    return value.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
}

} // namespace orvex::starttags
