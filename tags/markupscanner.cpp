/*
 * Classifies markup with a state machine that takes one character per step. feed switches on
 * m_place, the state the previous character left, updates the names gathered so far, sets the
 * state for the next character and returns the place of the present one. The two differ at
 * boundaries, such as the ">" that ends a tag. afterTag picks the state that follows a start tag,
 * and rawText takes over inside SCRIPT and STYLE. The state lasts between calls, so text can be
 * fed in pieces as long as they come in order.
 */
#include "tags/markupscanner.h"

#include "pages/htmlchars.h"

namespace orvex {

namespace {

bool isRawTextElement(const QString &name)
{
    return name.compare(QLatin1StringView("script"), Qt::CaseInsensitive) == 0 ||
           name.compare(QLatin1StringView("style"), Qt::CaseInsensitive) == 0;
}

bool isBlank(QChar c)
{
    // Text read from the editor through a cursor has U+2029 for its line breaks, and a break
    // inside a tag must separate names as a blank does.
    return htmlchars::isSpace(c) || c == QChar::ParagraphSeparator;
}

} // namespace

void MarkupScanner::feed(QStringView text)
{
    for (const QChar c : text)
        feed(c);
}

// The ">" of a start tag: SCRIPT and STYLE hold text up to their end tag.
MarkupPlace MarkupScanner::afterTag()
{
    // The ">" is reported under the state it was met in: in "<b>" it counts as StartTagName, and
    // only the character after it is Text.
    const MarkupPlace here = m_place;
    if (isRawTextElement(m_element)) {
        m_rawElement = m_element;
        m_rawAt = 0;
        m_place = MarkupPlace::RawText;
    } else {
        m_place = MarkupPlace::Text;
    }
    return here;
}

void MarkupScanner::startAttribute(QChar c)
{
    m_attribute = QString(c);
    // The last entry of m_attributes mirrors m_attribute; the AttributeName state keeps the two
    // equal as letters arrive.
    m_attributes.append(m_attribute);
    m_value.clear();
    m_place = MarkupPlace::AttributeName;
}

// Inside SCRIPT or STYLE only "</name" followed by a blank, "/" or ">"
// ends the text; the letters of a partial match count as the end tag's.
MarkupPlace MarkupScanner::rawText(QChar c)
{
    // m_rawAt counts the "<" and "/" as well, so the index into the name is two less. After
    // "</scr" it is 5, and the next letter is compared with index 3, the "i" of "script". The
    // index is negative until both signs are matched and is not used before then.
    const qsizetype nameAt = m_rawAt - 2;
    if (m_rawAt == 0) {
        m_rawAt = c == QLatin1Char('<') ? 1 : 0;
        return MarkupPlace::RawText;
    }
    if (m_rawAt == 1) {
        // In "<<" the second sign may itself begin the end tag, so the count stays at 1 instead of
        // falling to 0.
        m_rawAt = c == QLatin1Char('/') ? 2 : (c == QLatin1Char('<') ? 1 : 0);
        return MarkupPlace::RawText;
    }
    if (nameAt < m_rawElement.size()) {
        if (c.toCaseFolded() == m_rawElement[nameAt].toCaseFolded()) {
            ++m_rawAt;
            return MarkupPlace::EndTagName;
        }
        m_rawAt = c == QLatin1Char('<') ? 1 : 0;
        return MarkupPlace::RawText;
    }
    // The whole name has matched, but "</scripts" must not end a SCRIPT, so the next character
    // decides. m_rawAt is left as it is, because afterTag sets it to 0 before the next raw text.
    if (isBlank(c) || c == QLatin1Char('/') || c == QLatin1Char('>')) {
        m_element = m_rawElement;
        m_place = c == QLatin1Char('>') ? MarkupPlace::Text : MarkupPlace::EndTagRest;
        return MarkupPlace::EndTagRest;
    }
    m_rawAt = c == QLatin1Char('<') ? 1 : 0;
    return MarkupPlace::RawText;
}

MarkupPlace MarkupScanner::feed(QChar c)
{
    const bool blank = isBlank(c);
    const bool closes = c == QLatin1Char('>');
    switch (m_place) {
    case MarkupPlace::Text:
        // The "<" itself is reported as Text, as it may be no more than a less-than sign; the next
        // character settles it.
        if (c == QLatin1Char('<'))
            m_place = MarkupPlace::TagOpen;
        return MarkupPlace::Text;
    case MarkupPlace::TagOpen:
        if (htmlchars::isAsciiLetter(c)) {
            // The names of the previous tag are dropped only here, once a letter proves that a tag
            // begins. The "<" in "a < b" leaves them alone.
            m_element = QString(c);
            m_attributes.clear();
            m_attribute.clear();
            m_value.clear();
            m_place = MarkupPlace::StartTagName;
            return MarkupPlace::StartTagName;
        }
        if (c == QLatin1Char('/')) {
            m_element.clear();
            m_place = MarkupPlace::EndTagOpen;
            return MarkupPlace::EndTagOpen;
        }
        if (c == QLatin1Char('!') || c == QLatin1Char('?')) {
            m_place =
                c == QLatin1Char('!') ? MarkupPlace::DeclarationOpen : MarkupPlace::Declaration;
            m_dashes = 0;
            return m_place;
        }
        // In "<<b" the second "<" gets its own chance to open a tag; anything else, as in "< 3",
        // falls back to text.
        m_place = c == QLatin1Char('<') ? MarkupPlace::TagOpen : MarkupPlace::Text;
        return MarkupPlace::Text;
    case MarkupPlace::StartTagName:
        if (blank || c == QLatin1Char('/')) {
            m_place = MarkupPlace::BetweenAttributes;
            return MarkupPlace::BetweenAttributes;
        }
        if (closes)
            return afterTag();
        m_element += c;
        return MarkupPlace::StartTagName;
    case MarkupPlace::EndTagOpen:
        if (htmlchars::isAsciiLetter(c)) {
            m_element = QString(c);
            m_place = MarkupPlace::EndTagName;
            return MarkupPlace::EndTagName;
        }
        // "</>" is nothing, "</3" a comment of sorts: both end at ">".
        m_place = closes ? MarkupPlace::Text : MarkupPlace::Declaration;
        return MarkupPlace::Declaration;
    case MarkupPlace::EndTagName:
        if (closes || blank || c == QLatin1Char('/')) {
            m_place = closes ? MarkupPlace::Text : MarkupPlace::EndTagRest;
            return MarkupPlace::EndTagRest;
        }
        m_element += c;
        return MarkupPlace::EndTagName;
    case MarkupPlace::EndTagRest:
        if (closes)
            m_place = MarkupPlace::Text;
        return MarkupPlace::EndTagRest;
    case MarkupPlace::BetweenAttributes:
        if (closes)
            return afterTag();
        if (blank || c == QLatin1Char('/'))
            return MarkupPlace::BetweenAttributes;
        startAttribute(c);
        return MarkupPlace::AttributeName;
    case MarkupPlace::AttributeName:
        if (closes)
            return afterTag();
        if (c == QLatin1Char('=')) {
            m_place = MarkupPlace::BeforeValue;
            return MarkupPlace::BeforeValue;
        }
        if (blank || c == QLatin1Char('/')) {
            // After a blank an "=" may still belong to this name, as in "align = left"; after a
            // "/" the attribute is finished.
            m_place = blank ? MarkupPlace::AfterAttributeName : MarkupPlace::BetweenAttributes;
            return m_place;
        }
        m_attribute += c;
        m_attributes.last() = m_attribute;
        return MarkupPlace::AttributeName;
    case MarkupPlace::AfterAttributeName:
        if (closes)
            return afterTag();
        if (c == QLatin1Char('=')) {
            m_place = MarkupPlace::BeforeValue;
            return MarkupPlace::BeforeValue;
        }
        if (blank)
            return MarkupPlace::AfterAttributeName;
        if (c == QLatin1Char('/')) {
            m_place = MarkupPlace::BetweenAttributes;
            return m_place;
        }
        startAttribute(c);
        return MarkupPlace::AttributeName;
    case MarkupPlace::BeforeValue:
        if (closes)
            return afterTag();
        if (blank)
            return MarkupPlace::BeforeValue;
        // The value starts afresh here, and the opening quote is not stored in it. A ">" met
        // before any value ends the tag, as in "<a href=>".
        m_value.clear();
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            m_quote = c;
            m_place = MarkupPlace::QuotedValue;
            return MarkupPlace::QuotedValue;
        }
        m_value = QString(c);
        m_place = MarkupPlace::UnquotedValue;
        return MarkupPlace::UnquotedValue;
    case MarkupPlace::QuotedValue:
        // Only the quote that opened the value closes it, so a ">" or the other kind of quote is
        // part of the value.
        if (c == m_quote)
            m_place = MarkupPlace::BetweenAttributes;
        else
            m_value += c;
        return MarkupPlace::QuotedValue;
    case MarkupPlace::UnquotedValue:
        if (closes)
            return afterTag();
        // A "/" does not end an unquoted value, so "href=a/b" keeps its slash.
        if (blank) {
            m_place = MarkupPlace::BetweenAttributes;
            return MarkupPlace::BetweenAttributes;
        }
        m_value += c;
        return MarkupPlace::UnquotedValue;
    case MarkupPlace::DeclarationOpen:
        // In "<!--" the first dash makes the count 1 and the second makes it 2, which opens the
        // comment. The count then returns to 0 so that the opening dashes do not serve as the
        // closing ones.
        if (c == QLatin1Char('-') && ++m_dashes == 2) {
            m_dashes = 0;
            m_place = MarkupPlace::Comment;
            return MarkupPlace::Comment;
        }
        if (c == QLatin1Char('-'))
            return MarkupPlace::DeclarationOpen;
        m_place = closes ? MarkupPlace::Text : MarkupPlace::Declaration;
        return MarkupPlace::Declaration;
    case MarkupPlace::Comment:
        // The test comes before the count is updated, because m_dashes must still hold the dashes
        // just before this ">". More than two will do, so "--->" ends the comment too.
        if (closes && m_dashes >= 2)
            m_place = MarkupPlace::Text;
        m_dashes = c == QLatin1Char('-') ? m_dashes + 1 : 0;
        return MarkupPlace::Comment;
    case MarkupPlace::Declaration:
        if (closes)
            m_place = MarkupPlace::Text;
        return MarkupPlace::Declaration;
    case MarkupPlace::RawText:
        return rawText(c);
    }
    return m_place;
}

} // namespace orvex
