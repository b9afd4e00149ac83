#include "tags/textops.h"

#include "platform/memo.h"
#include "tags/catalogue.h"

#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>

#include <optional>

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

// The first occurrence of the lines of a find text (split at its CR LF
// breaks) that begins at Qt position `from` or after it, read block by block
// in place: only the lines looked at are copied, never the whole text.
int findLinesInBlocks(const QTextDocument &document, const QStringList &lines, int from)
{
    const QString &first = lines.first();
    QTextBlock block = document.findBlock(from);
    for (; block.isValid(); block = block.next()) {
        const QString text = block.text();
        const int offset = std::max(0, from - block.position());
        if (lines.size() == 1) {
            const qsizetype at = text.indexOf(first, offset);
            if (at >= 0)
                return block.position() + int(at);
            continue;
        }
        // A find text that holds a break: its first line ends this block,
        // the lines between are whole blocks, and the last starts a block.
        const qsizetype start = text.size() - first.size();
        if (start < offset || !text.endsWith(first))
            continue;
        QTextBlock next = block.next();
        qsizetype line = 1;
        for (; line + 1 < lines.size() && next.isValid(); ++line, next = next.next()) {
            if (next.text() != lines[line])
                break;
        }
        if (line + 1 == lines.size() && next.isValid() && next.text().startsWith(lines.last()))
            return block.position() + int(start);
    }
    return -1;
}

} // namespace

int findInEditor(const TMemo &editor, const QString &findText, int from)
{
    if (findText.isEmpty())
        return -1;
    const std::optional<QString> raw = rawFindText(findText);
    if (!raw)
        return int(editor.text().indexOf(findText, from));
    const QStringList lines = findText.split(QStringLiteral("\r\n"));
    const int found =
        findLinesInBlocks(*editor.document(), lines, from > 0 ? editor.toQtPosition(from) : 0);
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
