/*
 * Paints an editor's line numbers in a child widget at its left edge. Block positions, font and
 * palette are read from the editor at each paint, so no copy can go stale. The width follows the
 * digit count, so placeBeside() must run again when that changes.
 */
#include "platform/linenumberarea.h"

#include "platform/memo.h"

#include <QPaintEvent>
#include <QPainter>
#include <QTextBlock>

namespace orvex {

namespace {
constexpr int GutterPadding = 4;
}

LineNumberArea::LineNumberArea(TMemo *editor) : QWidget(editor), m_editor(editor)
{
    setObjectName(QStringLiteral("LineNumbers"));
    setAccessibleName(QStringLiteral("Line numbers"));
    setFocusPolicy(Qt::NoFocus);
}

int LineNumberArea::neededWidth() const
{
    int digits = 1;
    // Each division by ten adds a digit: 120 goes to 12, then 1, giving three.
    for (int count = std::max(1, m_editor->blockCount()); count >= 10; count /= 10)
        ++digits;
    return 2 * GutterPadding + m_editor->fontMetrics().horizontalAdvance(QLatin1Char('9')) * digits;
}

QSize LineNumberArea::sizeHint() const
{
    return {neededWidth(), 0};
}

void LineNumberArea::follow(const QRect &rect, int dy)
{
    // Scrolling moves the pixels already painted, so only the uncovered strip needs a repaint.
    if (dy != 0)
        scroll(0, dy);
    else
        update(0, rect.y(), width(), rect.height());
}

void LineNumberArea::placeBeside()
{
    const QRect contents = m_editor->contentsRect();
    setGeometry(QRect(contents.left(), contents.top(), neededWidth(), contents.height()));
}

void LineNumberArea::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const QPalette &colours = m_editor->palette();
    painter.fillRect(event->rect(), colours.color(QPalette::Window));
    painter.setPen(colours.color(QPalette::WindowText));
    painter.setFont(m_editor->font());

    QTextBlock block = m_editor->firstVisibleBlock();
    int top =
        qRound(m_editor->blockBoundingGeometry(block).translated(m_editor->contentOffset()).top());
    const int lineHeight = m_editor->fontMetrics().height();
    // Blocks above the exposed area are still walked, because their heights place the later ones.
    while (block.isValid() && top <= event->rect().bottom()) {
        const int bottom = top + qRound(m_editor->blockBoundingRect(block).height());
        if (block.isVisible() && bottom >= event->rect().top()) {
            // One text line high, so a wrapped block has its number beside its first row.
            painter.drawText(0, top, width() - GutterPadding, lineHeight, Qt::AlignRight,
                             QString::number(block.blockNumber() + 1));
        }
        block = block.next();
        top = bottom;
    }
}

} // namespace orvex
