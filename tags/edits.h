#pragma once

#include "tags/textops.h"

#include <QString>

#include <functional>
#include <vector>

namespace orvex {

class TMemo;

// One change of a document's text: the characters from position on, as many
// as length, give way to text. The caret ends right after text.
struct TextEdit
{
    int position = 0;
    int length = 0;
    QString text;
    friend bool operator==(const TextEdit &, const TextEdit &) = default;
};

// Applies the change as one undo step.
void applyEdit(TMemo &editor, const TextEdit &edit);
// Applies changes in ascending order, none overlapping, as one undo step;
// the caret stays where it was. Nothing happens when there are none.
void applyEdits(TMemo &editor, const std::vector<TextEdit> &edits);

// Inserts at the selection start without replacing the selection.
void insertAtCaret(TMemo &editor, const QString &text);

// A value as the user typed it, with every line break written CR LF so that
// positions computed from the composed text match the editor's.
QString typedValue(const QString &value);

// Asked for the editor of the current document when it is needed; null when
// no document is open.
using CurrentEditor = std::function<TMemo *()>;

} // namespace orvex
