#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

namespace orvex {

// Where a character of a page's text stands in its markup.
enum class MarkupPlace {
    Text,
    TagOpen,           // the "<" that may begin a tag
    StartTagName,      // a letter of "<name"
    EndTagOpen,        // the "/" of "</"
    EndTagName,        // a letter of "</name"
    EndTagRest,        // after an end tag's name, up to its ">"
    BetweenAttributes, // blanks (or "/") inside a start tag
    AttributeName,
    AfterAttributeName, // blanks after a name, before "=" or the next name
    BeforeValue,        // "=" and the blanks after it
    QuotedValue,        // the quotes and what they hold
    UnquotedValue,
    DeclarationOpen, // "<!" and the first "-" of "<!--"
    Comment,
    Declaration, // "<!DOCTYPE ...>", "<?...>"
    RawText,     // the contents of SCRIPT and STYLE
};

// Reads markup one character at a time, as a browser's tokenizer would in
// outline, and says where each stands. It keeps the names of the tag being
// read, so that the place at the end of the text before a caret tells what
// may be typed there.
class MarkupScanner
{
public:
    // The place of the character, which the scanner then moves past.
    MarkupPlace feed(QChar c);
    void feed(QStringView text);

    // Where the next character goes.
    MarkupPlace place() const { return m_place; }
    // The tag being read: its name as written so far, its attributes' names
    // (the last one perhaps still being typed) and the value being typed.
    const QString &element() const { return m_element; }
    const QString &attribute() const { return m_attribute; }
    const QStringList &attributes() const { return m_attributes; }
    const QString &value() const { return m_value; }

private:
    MarkupPlace afterTag();
    void startAttribute(QChar c);
    MarkupPlace rawText(QChar c);

    MarkupPlace m_place = MarkupPlace::Text;
    QString m_element;
    QString m_attribute;
    QStringList m_attributes;
    QString m_value;
    QChar m_quote;
    int m_dashes = 0;      // "-" seen in a row inside a comment
    QString m_rawElement;  // SCRIPT or STYLE whose contents are read
    qsizetype m_rawAt = 0; // how much of "</name" was matched in them
};

} // namespace orvex
