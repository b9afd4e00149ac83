#pragma once

#include "editor/htmllexer.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QTextBlock>
#include <QTextCharFormat>

#include <array>
#include <vector>

class QPlainTextEdit;
class QTextDocument;
class QTimer;

namespace orvex {

struct LongLineRecord;
class LineReader;

// Colours for each role that keep a contrast ratio of at least 4.5:1 with
// the background, whatever its lightness.
std::array<QColor, HtmlRoleCount> htmlRoleColours(const QColor &background);
double contrastRatio(const QColor &a, const QColor &b);

// Colours the HTML source of one editor. It never changes the text, the undo
// stack or the modified flag: colours live in the blocks' layouts.
//
// Only what shows gets colours: the lines in view and a screen above and
// below. Each line keeps, in its user state, the lexer state it starts in,
// the state it ends in and whether its colours are current; a line's start
// state comes from the nearest line above whose state is known, carried
// down by the lexer without colours. Of a very long line only the stretch
// around what shows is coloured.
class HtmlHighlighter : public QObject
{
    Q_OBJECT

public:
    explicit HtmlHighlighter(QPlainTextEdit *editor);
    ~HtmlHighlighter() override;

    // Starts colouring the editor's document as it is now; detach() takes
    // the colours away again.
    void attach();
    void detach();
    bool isAttached() const { return !m_document.isNull(); }

    // True while the lines in view wait to be coloured (after a large edit,
    // until the next turn of the event loop).
    bool hasPendingLines() const;
    // Colours what shows now (tests, printing previews).
    void finishPending();

    // The packed lexer state at the end of a line, brought up to date.
    int lineEndState(int blockNumber);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct ShownLines
    {
        int first = 0; // with a screen above and below
        int last = -1;
        int firstVisible = 0;
        int lastVisible = -1;
    };
    struct Stretch
    {
        int from;
        int to;
    };
    // Positions of the document whose colours changed, for its layout.
    struct DirtyRange
    {
        int from = -1;
        int to = -1;
        void add(const QTextBlock &block);
    };

    // What decides which lines show.
    struct View
    {
        int firstBlock = -1;
        qreal offset = 0;
        QSize size;
        int blockCount = 0;
        int lineCount = 0;
        bool operator==(const View &) const = default;
    };

    void onContentsChange(int position, int removed, int added);
    void onUpdateRequest();
    View currentView() const;
    void colourShownLines();
    ShownLines shownLines() const;
    Stretch shownStretch(const QTextBlock &block, int blockNumber) const;
    int stateBefore(const QTextBlock &block, int blockNumber);
    int colourLine(QTextBlock &block, int blockNumber, int startState, bool withColours,
                   DirtyRange &dirty);
    int colourLongLine(QTextBlock &block, int blockNumber, int startState, bool withColours,
                       DirtyRange &dirty);
    int walkLongLine(LongLineRecord &line, LineReader &reader, Stretch colours, int length);
    void setColours(QTextBlock &block, int blockNumber, DirtyRange &dirty);
    bool colourIsCurrent(const QTextBlock &block, int blockNumber, int startState) const;
    void markDirty(DirtyRange &dirty);
    void clearColours();
    void updateFormats();
    void nextGeneration();

    QPlainTextEdit *m_editor;
    QPointer<QTextDocument> m_document;
    QTimer *m_colourTimer;
    std::vector<RoleSpan> m_spans;
    std::array<QTextCharFormat, HtmlRoleCount> m_formats;
    QColor m_background;
    int m_blockCount = 0;
    int m_knownUntil = 0;       // the lines above this one hold their right states
    int m_generation = 1;       // of the colours; a new palette makes a new one
    int m_reportedRevision = 0; // of the document, at its last reported change
    ShownLines m_shown;         // as last coloured
    View m_view;                // of the last colouring
    bool m_colouring = false;
    bool m_inContentsChange = false;
};

} // namespace orvex
