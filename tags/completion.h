#pragma once

#include "tags/markupcase.h"

#include <QString>
#include <QStringList>
#include <QStringView>

namespace orvex {

// What may be typed at a caret, as the text before it says.
enum class CompletionKind {
    None,      // plain text, a comment, a script, the middle of a declaration
    Element,   // after "<"
    EndTag,    // after "</": the innermost open element
    Attribute, // inside a start tag
    Value,     // inside a value with an enumerated set
    Entity,    // after "&"
};

struct Completion
{
    CompletionKind kind = CompletionKind::None;
    // What of the name is typed already, right before the caret; a taken
    // choice replaces it.
    QString prefix;
    // The names that begin with the prefix (in any letter case), in the
    // order they are offered.
    QStringList choices;
    // A value typed after "=" without its quotes yet; an attribute right
    // after a closing quote, which needs a blank before it.
    bool quoteValue = false;
    bool spaceBefore = false;
};

// What the completion reads of the page: the text before the caret (the
// part of it that matters, breaks as U+2029), and for the letter case of
// new elements the page's first characters.
struct CompletionSource
{
    QStringView before;
    QStringView pageStart;
    TagCase tagCase = TagCase::AsWritten;
};

Completion completionAt(const CompletionSource &source);

// The text a taken choice puts in place of the prefix, and how far into it
// the caret goes: an attribute becomes name="" with the caret between the
// quotes, an entity ends with ";", an end tag with ">".
struct CompletionText
{
    QString text;
    int caret = 0;
};
CompletionText completionText(const Completion &completion, const QString &choice);

// Whether a choice is an element that HTML no longer has (one the tool bar
// still writes, such as CENTER), in any letter case.
bool isObsoleteChoice(const Completion &completion, const QString &choice);

} // namespace orvex
