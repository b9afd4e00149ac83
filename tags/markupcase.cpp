#include "tags/markupcase.h"

#include "editor/memo.h"
#include "tags/markupscanner.h"

#include <QVariant>

#include <algorithm>

namespace orvex {

namespace {

// The editor carries its tag case as a property, set with the other
// editing aids when it is made and when the options change.
constexpr const char *TagCaseProperty = "orvexLowerCaseTags";

// How far back an insertion looks to see whether it lands inside a tag.
constexpr int InsertionReach = 4096;

bool isNamePlace(MarkupPlace place)
{
    return place == MarkupPlace::StartTagName || place == MarkupPlace::EndTagName ||
           place == MarkupPlace::AttributeName;
}

QChar lowered(QChar c)
{
    return c >= QLatin1Char('A') && c <= QLatin1Char('Z') ? QChar(c.unicode() + 32) : c;
}

} // namespace

void setInsertedTagCase(TMemo &editor, TagCase tagCase)
{
    editor.setProperty(TagCaseProperty, tagCase == TagCase::Lower);
}

TagCase insertedTagCase(const TMemo &editor)
{
    return editor.property(TagCaseProperty).toBool() ? TagCase::Lower : TagCase::AsWritten;
}

QString lowerCaseNames(QStringView markup, QStringView before)
{
    MarkupScanner scanner;
    scanner.feed(before);
    QString result;
    result.reserve(markup.size());
    for (const QChar c : markup)
        result += isNamePlace(scanner.feed(c)) ? lowered(c) : c;
    return result;
}

QString textBefore(const TMemo &editor, int qtPosition, int reach)
{
    QTextCursor cursor(editor.document());
    cursor.setPosition(std::max(0, qtPosition - reach));
    cursor.setPosition(qtPosition, QTextCursor::KeepAnchor);
    return cursor.selectedText();
}

QString insertedMarkup(const TMemo &editor, int position, const QString &markup)
{
    if (insertedTagCase(editor) != TagCase::Lower)
        return markup;
    return lowerCaseNames(markup,
                          textBefore(editor, editor.toQtPosition(position), InsertionReach));
}

QString insertedTagName(const TMemo &editor, const QString &name)
{
    if (insertedTagCase(editor) != TagCase::Lower)
        return name;
    QString result = name;
    std::transform(result.begin(), result.end(), result.begin(), lowered);
    return result;
}

} // namespace orvex
