#pragma once

#include "platform/htmllexer.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>

#include <array>
#include <vector>

class QPlainTextEdit;
class QTimer;

namespace orvex {

// Colours for each role that keep a contrast ratio of at least 4.5:1 with
// the background, whatever its lightness.
std::array<QColor, HtmlRoleCount> htmlRoleColours(const QColor &background);
double contrastRatio(const QColor &a, const QColor &b);

// Colours the HTML source of one editor. It never changes the text, the undo
// stack or the modified flag: colours live in the blocks' layouts.
//
// Large pages are coloured piece by piece: what shows in the editor first,
// then the rest in short idle slices; an edit recolours at most a bounded
// number of lines at once and leaves the rest to the slices.
class HtmlHighlighter : public QSyntaxHighlighter
{
    Q_OBJECT

public:
    explicit HtmlHighlighter(QPlainTextEdit *editor);
    ~HtmlHighlighter() override;

    // Starts colouring the editor's document as it is now; detach() takes
    // the colours away again.
    void attach();
    void detach();
    bool isAttached() const { return document() != nullptr; }

    // True while lines are waiting for an idle slice.
    bool hasPendingLines() const { return m_pendingFrom >= 0; }
    // Colours everything still waiting (tests, printing previews).
    void finishPending();

protected:
    void highlightBlock(const QString &text) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void onContentsChange(int position, int removed, int added);
    void colourVisibleLines();
    void colourNextSlice();
    void markPendingFrom(int blockNumber);
    void recolour(const QTextBlock &block);
    void recolourFrom(int blockNumber, int untilBlock);
    void keepCurrentFormats();
    void updateFormats();

    QPlainTextEdit *m_editor;
    QTimer *m_sliceTimer;
    std::vector<RoleSpan> m_spans;
    std::array<QTextCharFormat, HtmlRoleCount> m_formats;
    QColor m_background;
    int m_budget = 0;
    int m_pendingFrom = -1;
    int m_lastColoured = -1;
    int m_walkUntil = -1; // the slices colour at least up to this line
    bool m_colouringVisible = false;
    bool m_recolouring = false;
};

} // namespace orvex
