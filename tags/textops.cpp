#include "tags/textops.h"

#include "platform/memo.h"
#include "tags/catalogue.h"

namespace orvex {

void insertText(TMemo &editor, int position, const QString &text)
{
    editor.setSelStart(position);
    editor.setSelLength(0);
    editor.setSelText(text);
}

int findOccurrence(const QString &text, const QString &findText, int start)
{
    if (findText.isEmpty())
        return -1;
    qsizetype found = text.indexOf(findText);
    if (start >= 1) {
        while (found >= 0 && found <= start)
            found = text.indexOf(findText, found + 1);
    }
    return int(found);
}

int searchText(TMemo &editor, const QString &findText, int start, bool keepFocus)
{
    const int formerStart = editor.selStart();
    const int found = findOccurrence(editor.text(), findText, start);
    if (found < 0) {
        editor.setSelStart(formerStart);
        return -1;
    }
    if (!keepFocus)
        editor.setFocus();
    editor.setSelStart(found);
    editor.setSelLength(int(findText.size()));
    return found;
}

void wrapWith(TMemo &editor, const QString &open, const QString &close)
{
    const int start = editor.selStart();
    const int end = start + editor.selLength() + int(open.size());
    EditBlock undoStep(&editor);
    insertText(editor, start, open);
    if (!close.isEmpty())
        insertText(editor, end, close);
    editor.setSelStart(end);
}

void wrapSelection(TMemo &editor, const TTag &tag)
{
    wrapWith(editor, tag.OpenText, tag.CloseText);
}

} // namespace orvex
