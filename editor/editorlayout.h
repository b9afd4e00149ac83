#pragma once

#include <QPlainTextDocumentLayout>
#include <QTextBlock>
#include <QTextLayout>

#include <utility>
#include <vector>

namespace orvex {

// The editor's layout of its lines. Qt's own takes new colours of a line
// (QTextLayout::setFormats) for a change that reaches the next line and
// repaints the whole view; told which lines only got new colours, this one
// lays out and repaints just those lines, and the edit itself as Qt would.
class EditorLayout : public QPlainTextDocumentLayout
{
    Q_OBJECT

public:
    explicit EditorLayout(QTextDocument *document);

    // The edit the document reports now (its contentsChange), before the
    // colours of its lines change.
    void noteEdit(int position, int removed, int added);
    // The colours of `block` changed; nothing else did. A line out of view
    // is laid out again only when it is shown.
    void noteNewColours(const QTextBlock &block, bool inView);

protected:
    void documentChanged(int from, int removed, int added) override;

private:
    struct Range
    {
        int from = -1;
        int to = -1;
        bool isEmpty() const { return from < 0; }
        void add(int start, int end);
    };
    struct Edit
    {
        int position = -1;
        int removed = 0;
        int added = 0;
    };

    bool isWithinColouredLine(const Edit &edit, const Range &coloured, int blockCount) const;
    void layOutNewColours(const std::vector<std::pair<QTextBlock, int>> &lines, const Edit &edit);
    void keepGlyphsOf(const QTextBlock &block);
    void dropGlyphsOf(const QTextBlock &line);
    void followChange(int from, int removed, int added);

    static constexpr int GlyphsKeptUpTo = 4096; // characters of a line

    Edit m_edit;
    Range m_coloured;
    Range m_colouredInView;
    int m_blockCount; // as last laid out
    // Where the line typed in last and the lines beside it start.
    std::vector<int> m_glyphsKeptAt;
};

// The first of a laid-out line's rows that reaches below `y` (in the
// line's own coordinates), found by halving: a long line has many rows.
// The row count when none does.
int firstRowEndingBelow(const QTextLayout &layout, qreal y);

} // namespace orvex
