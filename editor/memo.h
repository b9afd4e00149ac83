#pragma once

#include "editor/blockindex.h"

#include <QKeySequence>
#include <QPlainTextEdit>
#include <QTextCursor>

#include <map>
#include <utility>

namespace orvex {

class HtmlHighlighter;
class LineNumberArea;

// The editor control of one document, over QPlainTextEdit.
//
// Positions follow the document's text as it is written to disk: characters
// counted one by one, each line break CR LF counting two. Qt keeps one block
// per line with no break characters, so positions are mapped through the
// block structure (never by copying the text). A position that falls between
// the CR and the LF of a break stands for the position after the break, so
// the text never holds a lone CR or LF.
class TMemo : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit TMemo(QWidget *parent = nullptr);

    int selStart() const;
    void setSelStart(int position);
    int selLength() const;
    void setSelLength(int length);
    QString selText() const;
    void setSelText(const QString &text);

    int textLength() const;
    QString text() const;
    // The first characters of the text (breaks as CR LF), read without
    // copying the rest.
    QString leadingText(int count) const;
    // Takes, while hidden and before its text comes in, the size the editor
    // will be shown at: its lines are laid out for that width once, and not
    // every one of them again when it is shown (an empty size changes
    // nothing).
    void prepareShownSize(const QSize &size);
    // Replaces the whole text without an undo step (loading a file).
    void setText(const QString &text);
    void clearText();

    bool modified() const;
    void setModified(bool modified);

    // The display lines of the editor's layout: with word wrap one text line
    // can be several.
    int displayLineCount();
    QString displayLine(int index);
    // All display lines in order, read in one pass.
    QStringList displayLines();

    int toQtPosition(int position) const;
    int fromQtPosition(int qtPosition) const;

    // Keys that belong to the main window's menu: the editor leaves them to
    // the menu even where it has a binding of its own (Ctrl+A, Ctrl+C ...).
    static void setMenuShortcuts(const QList<QKeySequence> &shortcuts);

    // Line breaks of any form (CR LF, CR, LF, U+2028, U+2029) as Qt inserts them.
    static QString normalizedBreaks(const QString &text);

    // Line numbers in a gutter at the left edge.
    void setLineNumbersShown(bool shown);
    bool lineNumbersShown() const { return m_lineNumbers != nullptr; }
    LineNumberArea *lineNumberArea() const { return m_lineNumbers; }

    // HTML colouring of the source.
    void setColouring(bool on);
    bool colouring() const;
    HtmlHighlighter *highlighter() const { return m_highlighter; }

    // The caret's line and column, both counted from 1.
    int caretLine() const;
    int caretColumn() const;

    // Extra selections in named layers (the matching tags, the spelling
    // marks ...): the editor shows all layers together, in the order of
    // their names, so that one aid setting its own leaves the others'.
    void setSelectionLayer(const QString &name, const QList<QTextEdit::ExtraSelection> &selections);
    // A layer of marks in order that the editor draws itself as a wavy line
    // in their format's underline colour (the spelling marks): extra
    // selections cost a pass over a line's rows for each mark, and a page on
    // one line has hundreds in view.
    void setUnderlineLayer(const QString &name, const QList<QTextEdit::ExtraSelection> &marks);
    QList<QTextEdit::ExtraSelection> selectionLayer(const QString &name) const;

    // The first and the last line block shown in the editor, whole or in part.
    QTextBlock firstShownBlock() const;
    QTextBlock lastShownBlock() const;
    // The characters of a line that are in view, as positions in the line
    // (from, to); a line not laid out yet is given whole.
    std::pair<int, int> shownPartOf(const QTextBlock &block) const;

Q_SIGNALS:
    // A right click, the Menu key or Shift+F10 (then at the caret).
    void keywordMenuRequested(const QPoint &globalPos);
    // Files were dropped on the editor; they open as documents, not as text.
    void filesDropped(const QStringList &paths);

protected:
    bool event(QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    friend class LineNumberArea;
    void updateGutterMargin();
    QPoint caretMenuPosition() const;

    void layOutEditedLines(int from, int to);
    QTextLayout *laidOutBlock(const QTextBlock &block) const;
    int displayLinesOf(const QTextBlock &block) const;
    void updateChangedMarks(const QList<QTextEdit::ExtraSelection> &before,
                            const QList<QTextEdit::ExtraSelection> &after);

    // Follows the document's edits; mutable as a lookup may rebuild it.
    mutable BlockIndex m_blocks;
    LineNumberArea *m_lineNumbers = nullptr;
    int m_laidOutWidth = -1; // of the viewport, at the last resize
    HtmlHighlighter *m_highlighter = nullptr;
    std::map<QString, QList<QTextEdit::ExtraSelection>> m_selectionLayers;
    std::map<QString, QList<QTextEdit::ExtraSelection>> m_underlineLayers;
};

// The local files a drag carries, in order; empty when it carries none.
QStringList droppedLocalFiles(const QMimeData *data);

// One undo step for a compound edit of an editor.
class EditBlock
{
public:
    explicit EditBlock(QPlainTextEdit *editor) : m_cursor(editor->textCursor())
    {
        m_cursor.beginEditBlock();
    }
    ~EditBlock() { m_cursor.endEditBlock(); }
    EditBlock(const EditBlock &) = delete;
    EditBlock &operator=(const EditBlock &) = delete;

private:
    QTextCursor m_cursor;
};

} // namespace orvex
