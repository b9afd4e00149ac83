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
