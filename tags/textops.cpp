#include "tags/textops.h"

#include "editor/memo.h"
#include "tags/catalogue.h"
#include "tags/markupcase.h"

#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

#include <optional>

namespace orvex {

void insertText(TMemo &editor, int position, const QString &text)
{
    const QString inserted = insertedMarkup(editor, position, text);
    editor.setSelStart(position);
    editor.setSelLength(0);
    editor.setSelText(inserted);
}

int findOccurrence(const QString &text, const QString &findText, int start)
{
    if (findText.isEmpty())
        return -1;
    return int(text.indexOf(findText, start >= 1 ? qsizetype(start) + 1 : 0));
}

namespace {

constexpr QChar ParagraphSeparator(0x2029);

// The find text in the form of the editor's raw text, where a line break is
// one separator; nothing when it holds a CR or LF that is not part of a CR LF
// pair (such a text can match half a break, which the raw text cannot show).
std::optional<QString> rawFindText(const QString &findText)
{
    QString raw = findText;
    raw.replace(QStringLiteral("\r\n"), QString(ParagraphSeparator));
    if (raw.contains(QLatin1Char('\r')) || raw.contains(QLatin1Char('\n')) ||
        findText.contains(ParagraphSeparator))
        return std::nullopt;
    return raw;
}

// Searches the document's raw text (one separator per break) from the Qt
// position `from` on: first in two windows read through a cursor, the second
// eight times the first, each overlapping the one before by the find text's
// length less one so that no occurrence is cut in two; then in the
// document's own copy of its text, which for that much of a page is quicker
// to take whole than any reading in pieces.
int findInRawText(const QTextDocument &document, const QString &raw, int from, int firstWindow)
{
    const int end = document.characterCount() - 1;
    const int overlap = int(raw.size()) - 1;
    qint64 window = std::max<qint64>(firstWindow, 2 * raw.size());
    QTextCursor cursor(const_cast<QTextDocument *>(&document));
    int start = from;
    for (int round = 0; round < 2 && end - start >= raw.size(); ++round, window *= 8) {
        const int stop = int(std::min<qint64>(end, start + window));
        cursor.setPosition(start);
        cursor.setPosition(stop, QTextCursor::KeepAnchor);
        const qsizetype found = cursor.selectedText().indexOf(raw);
        if (found >= 0)
            return start + int(found);
        if (stop == end)
            return -1;
        start = stop - overlap;
    }
    return int(document.toRawText().indexOf(raw, start));
}

} // namespace

int findInEditor(const TMemo &editor, const QString &findText, int from, int firstWindow)
{
    if (findText.isEmpty())
        return -1;
    const std::optional<QString> raw = rawFindText(findText);
    if (!raw)
        return int(editor.text().indexOf(findText, from));
    const int found = findInRawText(*editor.document(), *raw,
                                    from > 0 ? editor.toQtPosition(from) : 0, firstWindow);
    return found < 0 ? -1 : editor.fromQtPosition(found);
}

// Two leading parts are searched before the whole text (the raw copy is
// cheaper than a leading part as long); the first occurrence in a leading
// part is the first in the whole text, since every earlier one would end
// sooner.
int findFirstInEditor(const TMemo &editor, const QString &findText)
{
    constexpr int FirstPart = 64 * 1024;
    constexpr int LastPart = 8 * FirstPart;
    const int characters = editor.document()->characterCount() - 1;
    for (int count = FirstPart; count <= LastPart && count < characters; count *= 8) {
        const int found = findOccurrence(editor.leadingText(count), findText, 0);
        if (found >= 0)
            return found;
    }
    return findInEditor(editor, findText, 0);
}

int searchText(TMemo &editor, const QString &findText, int start, bool keepFocus)
{
    const int formerStart = editor.selStart();
    const int found = findInEditor(editor, findText, start >= 1 ? start + 1 : 0);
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
