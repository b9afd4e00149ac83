#include "editor/editorlayout.h"

#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>
#include <utility>
#include <vector>

namespace orvex {

EditorLayout::EditorLayout(QTextDocument *document)
    : QPlainTextDocumentLayout(document), m_blockCount(document->blockCount())
{
}

void EditorLayout::Range::add(int start, int end)
{
    from = from < 0 ? start : std::min(from, start);
    to = std::max(to, end);
}

void EditorLayout::noteEdit(int position, int removed, int added)
{
    m_edit = {position, removed, added};
}

void EditorLayout::noteNewColours(const QTextBlock &block, bool inView)
{
    m_coloured.add(block.position(), block.position() + block.length());
    if (inView)
        m_colouredInView.add(block.position(), block.position() + block.length());
}

// The document sums every change it records into one span, and a line's new
// colours count as a change of the whole line with its break. When the span
// holds nothing but the noted edit and the noted lines, each is handled on
// its own; anything else goes to Qt's layout as it came.
void EditorLayout::documentChanged(int from, int removed, int added)
{
    followChange(from, removed, added);
    // Taken first: laying out and repainting can colour more lines, whose
    // changes come back here.
    const Edit edit = std::exchange(m_edit, {});
    const Range coloured = std::exchange(m_coloured, {});
    const Range inView = std::exchange(m_colouredInView, {});
    const int blockCount = std::exchange(m_blockCount, document()->blockCount());
    Range explained = coloured;
    if (edit.position >= 0)
        explained.add(edit.position, edit.position + edit.added);
    if (coloured.isEmpty() || from < explained.from || from + added > explained.to) {
        QPlainTextDocumentLayout::documentChanged(from, removed, added);
        return;
    }
    // New colours drop a line's layout, so the height it had is read from
    // the line count the document keeps, before the edit is laid out. The
    // lines out of view are laid out when they come into it, as Qt's layout
    // does with lines it has not shown yet.
    std::vector<std::pair<QTextBlock, int>> lines;
    if (!inView.isEmpty()) {
        for (QTextBlock block = document()->findBlock(inView.from);
             block.isValid() && block.position() < inView.to; block = block.next())
            lines.emplace_back(block, block.lineCount());
    }
    if (edit.position >= 0 && (inView.isEmpty() || !isWithinColouredLine(edit, inView, blockCount)))
        QPlainTextDocumentLayout::documentChanged(edit.position, edit.removed, edit.added);
    layOutNewColours(lines, edit);
}

// An edit inside one line that got new colours is laid out with them, once:
// Qt's layout would lay the line out twice, as it finds its layout dropped.
bool EditorLayout::isWithinColouredLine(const Edit &edit, const Range &coloured,
                                        int blockCount) const
{
    if (document()->blockCount() != blockCount)
        return false;
    const QTextBlock first = document()->findBlock(edit.position);
    const QTextBlock last =
        document()->findBlock(std::max(0, edit.position + edit.removed + edit.added - 1));
    return first == last && first.position() >= coloured.from &&
           first.position() + first.length() <= coloured.to;
}

// A line that grows or shrinks moves the lines below it, and then
// everything is repainted.
void EditorLayout::layOutNewColours(const std::vector<std::pair<QTextBlock, int>> &lines,
                                    const Edit &edit)
{
    bool heightChanged = false;
    for (const auto &[block, lineCount] : lines) {
        if (edit.position >= 0 && block.contains(edit.position))
            keepGlyphsOf(block);
        // New colours leave a line's rows as they were, and an edit inside
        // the line left to this pass changed its text: its rows are made
        // anew, as Qt's layout makes them for a changed line.
        block.layout()->clearLayout();
        ensureBlockLayout(block);
        if (block.lineCount() != lineCount)
            heightChanged = true;
        else
            Q_EMIT updateBlock(block);
    }
    if (heightChanged)
        Q_EMIT update(QRectF(0., -document()->documentMargin(), 1000000000., 1000000000.));
}

int firstRowEndingBelow(const QTextLayout &layout, qreal y)
{
    int low = 0;
    int high = layout.lineCount();
    while (low < high) {
        const int middle = (low + high) / 2;
        const QTextLine row = layout.lineAt(middle);
        if (row.y() + row.height() <= y)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

// A QTextLayout drops its shaped glyphs once laid out, and a line in many
// colours is shaped again, run by run, at every paint. The line being typed
// in keeps them, and so do the lines above and below it, whose edge rows the
// line's repaint takes in; the ones before give them back, and a very long
// line never keeps them (they take many times the text's size).
void EditorLayout::keepGlyphsOf(const QTextBlock &block)
{
    std::vector<int> wanted;
    for (const QTextBlock &line : {block.previous(), block, block.next()}) {
        if (line.isValid() && line.length() <= GlyphsKeptUpTo)
            wanted.push_back(line.position());
    }
    for (const int at : m_glyphsKeptAt) {
        if (std::find(wanted.cbegin(), wanted.cend(), at) == wanted.cend())
            dropGlyphsOf(document()->findBlock(at));
    }
    // The next paint shapes them, once.
    for (const int at : wanted)
        document()->findBlock(at).layout()->setCacheEnabled(true);
    m_glyphsKeptAt = std::move(wanted);
}

void EditorLayout::dropGlyphsOf(const QTextBlock &line)
{
    if (!line.isValid() || !line.layout()->cacheEnabled())
        return;
    line.layout()->setCacheEnabled(false);
    line.layout()->clearLayout();
    ensureBlockLayout(line);
}

// The lines that keep their glyphs are known by where they start, moved
// along with every change: no QTextBlock or QTextCursor is a safe handle here
// (a removed line's block names nothing, and a cursor made or dropped inside
// the document's own clear() is written to after it is gone). A line whose
// start was removed went into the line before, where it is looked for.
void EditorLayout::followChange(int from, int removed, int added)
{
    for (int &at : m_glyphsKeptAt) {
        if (from >= at)
            continue;
        if (from + removed < at)
            at += added - removed;
        else
            at = from;
    }
}

} // namespace orvex
