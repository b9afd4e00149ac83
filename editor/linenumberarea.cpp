/*
 * Draws a number beside each text line of the editor, at the line's first row even where wrapping
 * gives it several. The editor sets its viewport margin from neededWidth() and then calls
 * placeBeside(), while follow() turns its update requests into scrolls or repaints here. Painting
 * walks the blocks from the first visible one and takes its laid-out numbers from a cache tied to
 * the editor's font.
 */
#include "editor/linenumberarea.h"

#include "editor/memo.h"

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
    // The numbers' background is painted whole: nothing of the editor's
    // frame under it is painted first, at every key.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

int LineNumberArea::neededWidth() const
{
    // One digit is counted for each division by ten: 9 gives 1, 10 gives 2 and 1234 gives 4.
    int digits = 1;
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
    // Scrolling moves the pixels already drawn, so that only the uncovered strip is painted.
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

const QStaticText &LineNumberArea::numberText(int number)
{
    // The cache is emptied whole at this size or on a font change. The reference returned points
    // into it, so use it before the next call.
    constexpr qsizetype NumbersKept = 4096;
    if (m_numbersFont != m_editor->font() || m_numbers.size() >= NumbersKept) {
        m_numbers.clear();
        m_numbersFont = m_editor->font();
    }
    auto found = m_numbers.find(number);
    if (found == m_numbers.end()) {
        QStaticText text(QString::number(number));
        text.setTextFormat(Qt::PlainText);
        text.prepare(QTransform(), m_numbersFont);
        found = m_numbers.insert(number, text);
    }
    return found.value();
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
    while (block.isValid() && top <= event->rect().bottom()) {
        // Each line starts at the rounded bottom of the one before, so no block's position is
        // looked up again.
        const int bottom = top + qRound(m_editor->blockBoundingRect(block).height());
        if (block.isVisible() && bottom >= event->rect().top()) {
            const QStaticText &number = numberText(block.blockNumber() + 1);
            painter.drawStaticText(QPointF(width() - GutterPadding - number.size().width(), top),
                                   number);
        }
        block = block.next();
        top = bottom;
    }
}

} // namespace orvex
