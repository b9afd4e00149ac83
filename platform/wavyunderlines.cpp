#include "platform/wavyunderlines.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>

namespace orvex {

namespace {

// The row of a laid-out line that holds `position`, found by halving: a
// long line has many rows.
int rowOf(const QTextLayout &layout, int position)
{
    int low = 0;
    int high = layout.lineCount() - 1;
    while (low < high) {
        const int middle = (low + high + 1) / 2;
        if (layout.lineAt(middle).textStart() <= position)
            low = middle;
        else
            high = middle - 1;
    }
    return low;
}

void drawWave(QPainter &painter, qreal from, qreal to, qreal y)
{
    constexpr qreal Half = 2.; // of a wave's length, and its height
    QPainterPath wave(QPointF(from, y));
    bool up = true;
    for (qreal x = from; x < to; x += Half, up = !up) {
        const qreal end = std::min(x + Half, to);
        wave.quadTo(QPointF((x + end) / 2, y + (up ? -Half : Half) / 2), QPointF(end, y));
    }
    painter.drawPath(wave);
}

void paintInLine(QPainter &painter, const QTextBlock &block, QPointF origin, const QRegion &area,
                 const WavyUnderline &underline, qreal below)
{
    const QTextLayout *layout = block.layout();
    if (!layout || layout->lineCount() == 0)
        return;
    const int from = std::max(0, underline.start - block.position());
    const int to = std::min(underline.end - block.position(), block.length() - 1);
    const QRect bounds = area.boundingRect();
    painter.setPen(QPen(underline.colour, 1.));
    for (int row = rowOf(*layout, from); row < layout->lineCount(); ++row) {
        const QTextLine line = layout->lineAt(row);
        if (line.textStart() >= to)
            break;
        const qreal y = origin.y() + line.y() + line.ascent() + below;
        const QRect band(bounds.left(), int(y - 2 * below), bounds.width(), int(4 * below) + 1);
        if (band.top() > bounds.bottom())
            break;
        if (!area.intersects(band))
            continue;
        const int end = std::min(to, line.textStart() + line.textLength());
        const qreal x1 = origin.x() + line.cursorToX(std::max(from, line.textStart()));
        const qreal x2 = origin.x() + line.cursorToX(end);
        drawWave(painter, std::min(x1, x2), std::max(x1, x2), y);
    }
}

} // namespace

void paintWavyUnderlines(QPainter &painter, QTextBlock first, QPointF origin, const QRegion &area,
                         const std::vector<WavyUnderline> &underlines)
{
    if (!first.isValid() || underlines.empty())
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    QAbstractTextDocumentLayout *layout = first.document()->documentLayout();
    const qreal below =
        std::max<qreal>(1., QFontMetricsF(first.document()->defaultFont()).underlinePos());
    auto next = std::lower_bound(
        underlines.cbegin(), underlines.cend(), first.position(),
        [](const WavyUnderline &underline, int position) { return underline.end <= position; });
    const QRect bounds = area.boundingRect();
    qreal top = origin.y();
    for (QTextBlock block = first;
         block.isValid() && next != underlines.cend() && top <= bounds.bottom();
         block = block.next()) {
        const qreal height = layout->blockBoundingRect(block).height();
        const int blockEnd = block.position() + block.length();
        const bool shown =
            area.intersects(QRect(bounds.left(), int(top), bounds.width(), int(height) + 1));
        for (; next != underlines.cend() && next->start < blockEnd; ++next) {
            if (shown)
                paintInLine(painter, block, QPointF(origin.x(), top), area, *next, below);
        }
        top += height;
    }
}

} // namespace orvex
