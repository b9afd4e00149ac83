/*
 * Carries out text changes by selecting a range of the editor and writing over it with setSelText.
 * A single edit first passes its text through insertedMarkup; a batch writes its texts as given.
 * An edit block joins the steps into one undo step.
 */
#include "tags/edits.h"

#include "editor/memo.h"
#include "tags/markupcase.h"
#include "tags/textops.h"

namespace orvex {

void applyEdit(TMemo &editor, const TextEdit &edit)
{
    const QString inserted = insertedMarkup(editor, edit.position, edit.text);
    EditBlock undoStep(&editor);
    editor.setSelStart(edit.position);
    editor.setSelLength(edit.length);
    editor.setSelText(inserted);
}

void applyEdits(TMemo &editor, const std::vector<TextEdit> &edits)
{
    if (edits.empty())
        return;
    const int caret = editor.selStart();
    int caretShift = 0;
    EditBlock undoStep(&editor);
    // From the last to the first, so that each position still holds.
    for (auto edit = edits.rbegin(); edit != edits.rend(); ++edit) {
        editor.setSelStart(edit->position);
        editor.setSelLength(edit->length);
        editor.setSelText(edit->text);
        // Only a change that ends at or before the caret moves it: with the caret at 10, putting 5
        // characters for the 3 at position 2 shifts it by 2, to 12.
        if (edit->position + edit->length <= caret)
            caretShift += int(edit->text.size()) - edit->length;
    }
    editor.setSelStart(caret + caretShift);
}

void insertAtCaret(TMemo &editor, const QString &text)
{
    insertText(editor, editor.selStart(), text);
}

QString typedValue(const QString &value)
{
    QString result = TMemo::normalizedBreaks(value);
    result.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return result;
}

} // namespace orvex
