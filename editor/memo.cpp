/*
 * Extends a plain text editor with positions that count a line break as two characters, and with a
 * gutter, colouring, layered marks and file drops. Text coming in passes through
 * normalizedBreaks(), so that a break is a block boundary in the document, and text going out gets
 * CR LF back. Position lookups rest on the block index, which has to follow each edit, also one
 * made inside an unfinished edit block. Code that reads rows first makes sure that the block is
 * laid out, and resizing avoids laying out again for an unchanged width. Marks are kept by layer
 * name: some become Qt's extra selections, others are painted over the text.
 */
#include "editor/memo.h"

#include "editor/editorlayout.h"
#include "editor/htmlhighlighter.h"
#include "editor/linenumberarea.h"
#include "editor/wavyunderlines.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextDocumentLayout>
#include <QTextBlock>
#include <QTextLayout>
#include <QUrl>

#include <algorithm>

namespace orvex {

namespace {
constexpr QChar ParagraphSeparator(0x2029);
constexpr QChar LineSeparator(0x2028);
const QString CrLf = QStringLiteral("\r\n");

// One list serves all editors; as a local static it is created at the first call.
QList<QKeySequence> &menuShortcuts()
{
    static QList<QKeySequence> shortcuts;
    return shortcuts;
}
} // namespace

TMemo::TMemo(QWidget *parent) : QPlainTextEdit(parent)
{
    // A layout that repaints a line alone when only its colours change, put
    // in before any text or caret exists, measuring on the viewport as the
    // one it replaces did. The editor takes it up at its first layout pass
    // (setDocument() would lay the empty page out for the viewport's width
    // now, before the editor is shown).
    document()->setDocumentLayout(new EditorLayout(document()));
    document()->documentLayout()->setPaintDevice(viewport());
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A bar that is always there keeps the viewport's width, and with it the wrapping, from
    // changing as the text grows past one page.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setTabChangesFocus(true);
    setContextMenuPolicy(Qt::DefaultContextMenu);
    m_blocks.attach(document());
}

// Maps a position counted with CR LF breaks to Qt's, which count a break as one. Anything at or
// below 0 gives the start, anything at or past the text's length gives the end.
int TMemo::toQtPosition(int position) const
{
    QTextDocument *doc = document();
    if (position <= 0)
        return 0;
    if (position >= textLength())
        return doc->characterCount() - 1;

    const BlockIndex::Span block = m_blocks.blockAt(doc, position);
    // Each earlier line adds one character, so the line starts at qtStart + number in the text as
    // written. In "ab", CR LF, "cd", position 4 lies in block 1 with qtStart 3: the offset is 4 -
    // (3 + 1) = 0 and the result 3. Position 3, inside the break, has offset 3 in a line of length
    // 2 and also gives 3.
    const int offset = position - (block.qtStart + block.number);
    if (offset > block.lineLength) // between CR and LF: after the break
        return block.qtStart + block.lineLength + 1;
    return block.qtStart + offset;
}

int TMemo::fromQtPosition(int qtPosition) const
{
    // The block number equals the count of breaks before the position, each one character longer
    // in the written text: Qt's 3 at the start of the second line becomes 4.
    return qtPosition + document()->findBlock(qtPosition).blockNumber();
}

int TMemo::selStart() const
{
    return fromQtPosition(textCursor().selectionStart());
}

void TMemo::setSelStart(int position)
{
    QTextCursor cursor = textCursor();
    cursor.setPosition(toQtPosition(position));
    setTextCursor(cursor);
    ensureCursorVisible();
}

int TMemo::selLength() const
{
    const QTextCursor cursor = textCursor();
    return fromQtPosition(cursor.selectionEnd()) - fromQtPosition(cursor.selectionStart());
}

void TMemo::setSelLength(int length)
{
    QTextCursor cursor = textCursor();
    const int start = cursor.selectionStart();
    // The length counts a break as two, so the end is worked out in written positions and mapped
    // back. A length that ends between CR and LF takes in the whole break; a negative one selects
    // nothing. The caret ends up at the selection's end.
    const int end = toQtPosition(fromQtPosition(start) + qMax(0, length));
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

QString TMemo::selText() const
{
    // Qt gives the breaks of a selection as U+2029, not as LF.
    QString text = textCursor().selectedText();
    text.replace(ParagraphSeparator, CrLf);
    return text;
}

QString TMemo::normalizedBreaks(const QString &text)
{
    // A text in the editor's own form (LF breaks only) is taken as it is.
    const bool editorForm = std::none_of(text.cbegin(), text.cend(), [](QChar c) {
        return c == QLatin1Char('\r') || c == ParagraphSeparator || c == LineSeparator;
    });
    if (editorForm)
        return text;
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r')) {
            // The LF of a pair is skipped with its CR, so that CR LF gives one break, while CR CR
            // LF gives two. The result is never longer than the input, which makes the reserve
            // above sufficient.
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            result += QLatin1Char('\n');
        } else if (c == ParagraphSeparator || c == LineSeparator) {
            result += QLatin1Char('\n');
        } else {
            result += c;
        }
    }
    return result;
}

// Replaces the selection, or inserts at the caret, and leaves the caret behind the new text.
void TMemo::setSelText(const QString &text)
{
    QTextCursor cursor = textCursor();
    const int position = cursor.selectionStart();
    const QString inserted = normalizedBreaks(text);
    // The count is taken before the insertion: if it is the same afterwards, the index has not
    // heard of the edit and is told by hand. Both the index and the rows must be up to date before
    // setTextCursor() places the caret.
    const quint64 reported = m_blocks.reportedChanges();
    cursor.insertText(inserted);
    if (m_blocks.reportedChanges() == reported) { // inside an unfinished edit block
        m_blocks.follow(document(), position, int(inserted.size()));
        layOutEditedLines(position, cursor.position());
    }
    setTextCursor(cursor);
}

// Inside an edit block the document tells its layout of the changes only at
// the block's end, and until then the changed lines keep the rows of their
// old text: the editor, placing the caret in one of them, would look for a
// row that is not there.
void TMemo::layOutEditedLines(int from, int to)
{
    auto *layout = qobject_cast<QPlainTextDocumentLayout *>(document()->documentLayout());
    if (!layout)
        return;
    const QTextBlock last = document()->findBlock(to);
    for (QTextBlock block = document()->findBlock(from); block.isValid(); block = block.next()) {
        // ensureBlockLayout() lays out only a block that has no rows, so the old rows have to go
        // first.
        block.layout()->clearLayout();
        layout->ensureBlockLayout(block);
        if (block == last)
            break;
    }
}

int TMemo::textLength() const
{
    const QTextDocument *doc = document();
    // characterCount() includes the separator that ends the last block, which is taken off; each
    // real break then counts once more for its LF. "ab" and "cd" on two lines: 6 - 1 + 2 - 1 = 6.
    return doc->characterCount() - 1 + doc->blockCount() - 1;
}

// One pass over the raw text, into a string reserved at its final size.
QString TMemo::text() const
{
    // The raw text keeps no-break spaces, which toPlainText() would turn into ordinary ones.
    const QString raw = document()->toRawText();
    QString text;
    text.reserve(raw.size() + document()->blockCount() - 1);
    const QStringView rawView(raw);
    for (qsizetype from = 0;;) {
        const qsizetype separator = raw.indexOf(ParagraphSeparator, from);
        if (separator < 0) {
            text += rawView.mid(from);
            return text;
        }
        text += rawView.mid(from, separator - from);
        text += CrLf;
        from = separator + 1;
    }
}

// The count is in Qt's characters, a break being one, and is cut to the text's length. The result
// can thus be longer than asked for: 3 characters of "ab", break, "cd" give "ab" with CR LF, 4 in
// all.
QString TMemo::leadingText(int count) const
{
    QTextCursor cursor(document());
    cursor.setPosition(qBound(0, count, document()->characterCount() - 1), QTextCursor::KeepAnchor);
    QString text = cursor.selectedText();
    text.replace(ParagraphSeparator, CrLf);
    return text;
}

void TMemo::setText(const QString &text)
{
    setPlainText(normalizedBreaks(text));
}

// Removes the text through a cursor, so that, unlike setText(), it can be undone.
void TMemo::clearText()
{
    QTextCursor cursor = textCursor();
    cursor.select(QTextCursor::Document);
    cursor.removeSelectedText();
    setTextCursor(cursor);
}

bool TMemo::modified() const
{
    return document()->isModified();
}

void TMemo::setModified(bool modified)
{
    document()->setModified(modified);
}

// Qt lays blocks out lazily, as they come into view: every block is laid
// out before its lines are read.
QTextLayout *TMemo::laidOutBlock(const QTextBlock &block) const
{
    if (auto *layout = qobject_cast<QPlainTextDocumentLayout *>(document()->documentLayout()))
        layout->ensureBlockLayout(block);
    return block.layout();
}

int TMemo::displayLinesOf(const QTextBlock &block) const
{
    const QTextLayout *layout = laidOutBlock(block);
    // A block without rows still counts as one line, as displayLine() and displayLines() also
    // treat it.
    return (layout && layout->lineCount() > 0) ? layout->lineCount() : 1;
}

// An empty last line is not counted, so an empty text has no lines.
int TMemo::displayLineCount()
{
    int count = 0;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        // A block's length includes its separator, so an empty block has length 1.
        if (!block.next().isValid() && block.length() <= 1)
            break;
        count += displayLinesOf(block);
    }
    return count;
}

// Counts the index down block by block. With blocks of 3 and 2 rows, index 4 becomes 1 after the
// first block and names the second row of the next. An index out of range gives an empty string.
QString TMemo::displayLine(int index)
{
    if (index < 0)
        return {};
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        const int lines = displayLinesOf(block);
        if (index < lines) {
            const QTextLayout *layout = block.layout();
            if (!layout || layout->lineCount() == 0)
                return block.text();
            const QTextLine line = layout->lineAt(index);
            // A row's start and length refer to its block's text, not to the document.
            return block.text().mid(line.textStart(), line.textLength());
        }
        index -= lines;
    }
    return {};
}

QStringList TMemo::displayLines()
{
    QStringList lines;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        if (!block.next().isValid() && block.length() <= 1)
            break;
        // The same last empty line is left out as in displayLineCount(), so the list has as many
        // entries as that count.
        const QTextLayout *layout = laidOutBlock(block);
        if (!layout || layout->lineCount() == 0) {
            lines << block.text();
            continue;
        }
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            lines << block.text().mid(line.textStart(), line.textLength());
        }
    }
    return lines;
}

void TMemo::setMenuShortcuts(const QList<QKeySequence> &shortcuts)
{
    menuShortcuts() = shortcuts;
}

bool TMemo::event(QEvent *event)
{
    // The gutter's width is measured in digits of the editor's font.
    if (event->type() == QEvent::FontChange && m_lineNumbers)
        updateGutterMargin();
    // Qt asks the focused widget first whether it wants a shortcut's key, and accepting turns it
    // into an ordinary key press. The base class would accept its own bindings, such as copy, so
    // the event is ignored here without reaching it, and the menu's shortcut fires.
    if (event->type() == QEvent::ShortcutOverride) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const QKeySequence pressed(key->keyCombination());
        if (menuShortcuts().contains(pressed)) {
            event->ignore();
            return false;
        }
    }
    return QPlainTextEdit::event(event);
}

void TMemo::contextMenuEvent(QContextMenuEvent *event)
{
    Q_EMIT keywordMenuRequested(
        event->reason() == QContextMenuEvent::Keyboard ? caretMenuPosition() : event->globalPos());
    event->accept();
}

QPoint TMemo::caretMenuPosition() const
{
    // cursorRect() is in the viewport's coordinates, which the gutter's margin shifts from the
    // editor's own.
    return viewport()->mapToGlobal(cursorRect().bottomLeft());
}

void TMemo::keyPressEvent(QKeyEvent *event)
{
    // The modifiers must match exactly; with others held, the key goes on to the base class.
    const bool menuKey = event->key() == Qt::Key_Menu && event->modifiers() == Qt::NoModifier;
    const bool shiftF10 = event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier;
    if (menuKey || shiftF10) {
        Q_EMIT keywordMenuRequested(caretMenuPosition());
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

// --- line numbers and colouring ---------------------------------------------

void TMemo::setLineNumbersShown(bool shown)
{
    if (shown == lineNumbersShown())
        return;
    if (shown) {
        m_lineNumbers = new LineNumberArea(this);
        connect(this, &QPlainTextEdit::blockCountChanged, this, &TMemo::updateGutterMargin);
        connect(this, &QPlainTextEdit::updateRequest, m_lineNumbers, &LineNumberArea::follow);
        m_lineNumbers->show();
    } else {
        // This connection has the editor itself at both ends and must be cut by hand; the one to
        // the gutter ends with the gutter's deletion.
        disconnect(this, &QPlainTextEdit::blockCountChanged, this, &TMemo::updateGutterMargin);
        delete m_lineNumbers;
        m_lineNumbers = nullptr;
    }
    updateGutterMargin();
}

void TMemo::updateGutterMargin()
{
    // The margin narrows the viewport to make room, and the gutter is then placed in that room.
    // Without a gutter the margin goes back to 0.
    setViewportMargins(m_lineNumbers ? m_lineNumbers->neededWidth() : 0, 0, 0, 0);
    if (m_lineNumbers)
        m_lineNumbers->placeBeside();
}

void TMemo::prepareShownSize(const QSize &size)
{
    // A hidden widget gets its resize event only when it is shown, so both events are sent by
    // hand. The viewport's size is read after the first event, which may have changed it.
    if (isVisible() || size.isEmpty())
        return;
    // The editor's own resize places the viewport; the viewport's resize
    // lays the (empty) page out.
    resize(size);
    QResizeEvent editorResize(size, QSize());
    QCoreApplication::sendEvent(this, &editorResize);
    QResizeEvent viewportResize(viewport()->size(), QSize());
    QCoreApplication::sendEvent(viewport(), &viewportResize);
}

// A hidden editor (or its viewport) is resized when it is shown, with no
// old size, and QPlainTextEdit then lays out every line again, making a
// QTextLayout for each line of the page, although the lines are laid out
// for the width the viewport has: that pass is left out.
void TMemo::resizeEvent(QResizeEvent *event)
{
    if (!event->oldSize().isValid() && m_laidOutWidth > 0 &&
        viewport()->width() == m_laidOutWidth) {
        // With equal old and new widths the base class skips the new layout but still adjusts its
        // scroll bars. The initial width of -1 never passes the test, so the first resize does lay
        // out.
        QResizeEvent sameWidth(event->size(), event->size());
        QPlainTextEdit::resizeEvent(&sameWidth);
    } else {
        QPlainTextEdit::resizeEvent(event);
    }
    m_laidOutWidth = viewport()->width();
    if (m_lineNumbers)
        m_lineNumbers->placeBeside();
}

// The highlighter is made when colouring is first turned on. Turning it off only detaches it, so
// that it can be attached again.
void TMemo::setColouring(bool on)
{
    if (on && !m_highlighter)
        m_highlighter = new HtmlHighlighter(this);
    if (!m_highlighter)
        return;
    if (on)
        m_highlighter->attach();
    else
        m_highlighter->detach();
}

bool TMemo::colouring() const
{
    return m_highlighter && m_highlighter->isAttached();
}

int TMemo::caretLine() const
{
    // Counts text lines, not display rows: a wrapped line keeps one number.
    return textCursor().blockNumber() + 1;
}

int TMemo::caretColumn() const
{
    return textCursor().positionInBlock() + 1;
}

void TMemo::setSelectionLayer(const QString &name,
                              const QList<QTextEdit::ExtraSelection> &selections)
{
    // Clearing a layer that does not exist ends here, without setting all the selections anew.
    if (selections.isEmpty() && !m_selectionLayers.contains(name))
        return;
    if (selections.isEmpty())
        m_selectionLayers.erase(name);
    else
        m_selectionLayers[name] = selections;
    // setExtraSelections() replaces the editor's whole list, so each change passes all layers
    // again, joined in the map's name order.
    QList<QTextEdit::ExtraSelection> all;
    for (const auto &[layer, marks] : m_selectionLayers)
        all += marks;
    setExtraSelections(all);
}

void TMemo::setUnderlineLayer(const QString &name, const QList<QTextEdit::ExtraSelection> &marks)
{
    // The old marks are fetched before the map changes, for the comparison that decides what to
    // repaint.
    const QList<QTextEdit::ExtraSelection> before = selectionLayer(name);
    if (marks.isEmpty())
        m_underlineLayers.erase(name);
    else
        m_underlineLayers[name] = marks;
    updateChangedMarks(before, marks);
}

QList<QTextEdit::ExtraSelection> TMemo::selectionLayer(const QString &name) const
{
    // Underline layers are searched first, so they win where a name is in both maps.
    if (const auto found = m_underlineLayers.find(name); found != m_underlineLayers.end())
        return found->second;
    const auto found = m_selectionLayers.find(name);
    return found == m_selectionLayers.end() ? QList<QTextEdit::ExtraSelection>() : found->second;
}

// Repaints the rows of the marks that came or went (both lists in order).
void TMemo::updateChangedMarks(const QList<QTextEdit::ExtraSelection> &before,
                               const QList<QTextEdit::ExtraSelection> &after)
{
    constexpr int ManyChanges = 64;
    const auto key = [](const QTextEdit::ExtraSelection &mark) {
        return std::pair{mark.cursor.selectionStart(), mark.cursor.selectionEnd()};
    };
    std::vector<std::pair<int, int>> changed;
    auto old = before.cbegin();
    auto now = after.cbegin();
    // Walks both lists side by side, which needs them sorted by start and end. From (0,3), (10,14)
    // to (0,3), (20,25) the first pair matches and is skipped, and the other two are collected.
    // The walk stops at the 65th change, since the whole viewport is then repainted anyway.
    while ((old != before.cend() || now != after.cend()) && changed.size() <= ManyChanges) {
        if (now == after.cend() || (old != before.cend() && key(*old) < key(*now))) {
            changed.push_back(key(*old++));
        } else if (old == before.cend() || key(*now) < key(*old)) {
            changed.push_back(key(*now++));
        } else {
            ++old;
            ++now;
        }
    }
    if (changed.size() > ManyChanges) {
        viewport()->update();
        return;
    }
    for (const auto &[start, end] : changed) {
        QTextCursor at(document());
        // Positions are held to the last valid one, as setPosition() refuses any beyond it.
        at.setPosition(std::min(start, document()->characterCount() - 1));
        const QRect first = cursorRect(at);
        at.setPosition(std::min(end, document()->characterCount() - 1));
        const QRect last = cursorRect(at);
        // The wave hangs below the row.
        viewport()->update(QRect(0, first.top(), viewport()->width(),
                                 last.bottom() - first.top() + first.height() / 2 + 1));
    }
}

void TMemo::paintEvent(QPaintEvent *event)
{
    // The text is painted first, so that the waves lie over it.
    QPlainTextEdit::paintEvent(event);
    if (m_underlineLayers.empty())
        return;
    QPainter painter(viewport());
    const QTextBlock first = firstVisibleBlock();
    // The first visible block's corner in the viewport, above its top edge when the block is
    // partly scrolled out.
    const QPointF origin = blockBoundingGeometry(first).translated(contentOffset()).topLeft();
    for (const auto &[name, marks] : m_underlineLayers)
        paintWavyUnderlines(painter, first, origin, event->region(), marks);
}

QTextBlock TMemo::firstShownBlock() const
{
    return firstVisibleBlock();
}

QTextBlock TMemo::lastShownBlock() const
{
    // Heights are added up line by line: blockBoundingGeometry() walks down
    // from the first shown line at every call.
    const qreal bottom = viewport()->height();
    // Starting from the first visible block, a line counts as shown while its top is above the
    // viewport's bottom. With tops at 0, 20 and 40 and a height of 35, the second line is the last
    // one.
    QTextBlock block = firstVisibleBlock();
    QTextBlock last = block;
    qreal top = blockBoundingGeometry(block).translated(contentOffset()).top();
    while (block.isValid() && top < bottom) {
        last = block;
        top += blockBoundingRect(block).height();
        block = block.next();
    }
    return last;
}

std::pair<int, int> TMemo::shownPartOf(const QTextBlock &block) const
{
    const QTextLayout *layout = block.layout();
    const int length = block.length() - 1;
    if (!layout || layout->lineCount() == 0)
        return {0, length};
    // The viewport's edges in the block's own coordinates: a block starting 300 above a viewport
    // 200 high is in view from 300 to 500.
    const qreal top = -blockBoundingGeometry(block).translated(contentOffset()).top();
    const qreal bottom = top + viewport()->height();
    // These start crossed over, so that a line with text but no row in view ends with from > to
    // and gives an empty part.
    int from = length;
    int to = 0;
    for (int number = firstRowEndingBelow(*layout, top); number < layout->lineCount(); ++number) {
        const QTextLine line = layout->lineAt(number);
        if (line.y() >= bottom)
            break;
        from = std::min(from, line.textStart());
        to = std::max(to, line.textStart() + line.textLength());
    }
    return from <= to ? std::pair{from, to} : std::pair{0, 0};
}

void TMemo::insertFromMimeData(const QMimeData *source)
{
    if (!source || !source->hasText())
        return;
    // Only the plain text is taken, and its breaks are normalized so that each one becomes a block
    // boundary.
    textCursor().insertText(normalizedBreaks(source->text()));
    ensureCursorVisible();
}

QStringList droppedLocalFiles(const QMimeData *data)
{
    QStringList paths;
    if (!data || !data->hasUrls())
        return paths;
    for (const QUrl &url : data->urls()) {
        // Links that are not local files are skipped, so a drag holding only those counts as
        // having no files.
        if (url.isLocalFile())
            paths << url.toLocalFile();
    }
    return paths;
}

void TMemo::dragEnterEvent(QDragEnterEvent *event)
{
    // File drags are accepted here and in dragMoveEvent(), as Qt delivers a drop only where the
    // drag was accepted. Other drags, such as text, follow the base class.
    if (!droppedLocalFiles(event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
        return;
    }
    QPlainTextEdit::dragEnterEvent(event);
}

void TMemo::dragMoveEvent(QDragMoveEvent *event)
{
    if (!droppedLocalFiles(event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
        return;
    }
    QPlainTextEdit::dragMoveEvent(event);
}

void TMemo::dropEvent(QDropEvent *event)
{
    const QStringList paths = droppedLocalFiles(event->mimeData());
    if (paths.isEmpty()) {
        QPlainTextEdit::dropEvent(event);
        return;
    }
    // Dropped files are only announced by the signal; the base class is not called, so nothing is
    // inserted into the text.
    event->acceptProposedAction();
    Q_EMIT filesDropped(paths);
}

} // namespace orvex
