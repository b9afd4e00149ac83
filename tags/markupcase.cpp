/*
 * Puts tag and attribute names into the editor's chosen letter case as markup is inserted, and
 * finds again markup written in either form. The choice lives on the editor as a property.
 * insertedMarkup reads it, fetches the text before the insertion and hands both to lowerCaseNames,
 * where one MarkupScanner decides which characters are names. writtenForms gives the strings to
 * look for, and both findFirstOf overloads go through firstOf to get the earliest hit.
 */
#include "tags/markupcase.h"

#include "editor/memo.h"
#include "tags/markupscanner.h"
#include "tags/textops.h"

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
    // Adding 32 turns "A" (65) into "a" (97). One character gives exactly one, so the length of
    // the markup stays the same; wrapWith counts on that when it places the closing text.
    return c >= QLatin1Char('A') && c <= QLatin1Char('Z') ? QChar(c.unicode() + 32) : c;
}

} // namespace

void setInsertedTagCase(TMemo &editor, TagCase tagCase)
{
    editor.setProperty(TagCaseProperty, tagCase == TagCase::Lower);
}

TagCase insertedTagCase(const TMemo &editor)
{
    // An editor whose property was never set gives an invalid QVariant, which reads as false:
    // AsWritten.
    return editor.property(TagCaseProperty).toBool() ? TagCase::Lower : TagCase::AsWritten;
}

QString lowerCaseNames(QStringView markup, QStringView before)
{
    MarkupScanner scanner;
    // Only the scanner's state is wanted from this text. After "<td " the markup "ALIGN=LEFT"
    // becomes "align=LEFT"; with nothing before it, it would be plain text and stay.
    scanner.feed(before);
    QString result;
    result.reserve(markup.size());
    for (const QChar c : markup)
        result += isNamePlace(scanner.feed(c)) ? lowered(c) : c;
    return result;
}

QStringList writtenForms(const QString &markup, TagCase tagCase, QStringView before)
{
    if (tagCase != TagCase::Lower)
        return {markup};
    const QString lower = lowerCaseNames(markup, before);
    return lower == markup ? QStringList{markup} : QStringList{markup, lower};
}

namespace {

template <typename Find> Occurrence firstOf(const QStringList &forms, Find find)
{
    Occurrence first;
    for (const QString &form : forms) {
        const int found = find(form);
        // On a tie the form listed first is kept, since only a smaller position replaces it.
        if (found >= 0 && (first.position < 0 || found < first.position))
            first = {found, int(form.size())};
    }
    return first;
}

} // namespace

Occurrence findFirstOf(const TMemo &editor, const QStringList &forms)
{
    return firstOf(forms,
                   [&editor](const QString &form) { return findFirstInEditor(editor, form); });
}

Occurrence findFirstOf(const QString &text, const QStringList &forms)
{
    return firstOf(forms, [&text](const QString &form) { return findOccurrence(text, form, 0); });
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
    // A bare name has no "<" in front, so the scanner would take it for text; its letters are
    // lowered directly.
    QString result = name;
    std::transform(result.begin(), result.end(), result.begin(), lowered);
    return result;
}

} // namespace orvex
