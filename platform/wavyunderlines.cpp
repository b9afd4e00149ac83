#include "platform/wavyunderlines.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPixmapCache>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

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

// One stretch of the wave, drawn once for each colour and scale and tiled
// under the words: stroking a path with antialiasing for every mark at
// every paint cost more than the line's text.
constexpr qreal WaveHalf = 2.; // half of a wave's length, and its height
constexpr int TileWidth = 32;  // whole waves
constexpr int TileHeight = 2;  // the rows the stroke covers

QPixmap waveTile(const QColor &colour, qreal scale)
{
    const QString key = QStringLiteral("orvex-wave-%1-%2").arg(colour.rgba(), 0, 16).arg(scale);
    QPixmap tile;
    if (QPixmapCache::find(key, &tile))
        return tile;
    tile = QPixmap(QSize(TileWidth, TileHeight) * scale);
    tile.setDevicePixelRatio(scale);
    tile.fill(Qt::transparent);
    QPainter painter(&tile);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour, 1.));
    const qreal y = TileHeight / 2.;
    QPainterPath wave(QPointF(0., y));
    bool up = true;
    for (qreal x = 0.; x < TileWidth; x += WaveHalf, up = !up)
        wave.quadTo(QPointF(x + WaveHalf / 2, y + (up ? -WaveHalf : WaveHalf) / 2),
                    QPointF(x + WaveHalf, y));
    painter.drawPath(wave);
    painter.end();
    QPixmapCache::insert(key, tile);
    return tile;
}

// The pixel rows the wave of a row with its baseline mark at `y` covers.
QRect waveBand(int from, int to, qreal y)
{
    return QRect(from, int(std::lround(y)) - TileHeight / 2, to - from, TileHeight);
}

void paintInLine(QPainter &painter, const QTextBlock &block, QPointF origin, const QRegion &area,
                 const WavyUnderline &underline, qreal below, const QPixmap &tile)
{
    const QTextLayout *layout = block.layout();
    if (!layout || layout->lineCount() == 0)
        return;
    const int from = std::max(0, underline.start - block.position());
    const int to = std::min(underline.end - block.position(), block.length() - 1);
    const QRect bounds = area.boundingRect();
    for (int row = rowOf(*layout, from); row < layout->lineCount(); ++row) {
        const QTextLine line = layout->lineAt(row);
        if (line.textStart() >= to)
            break;
        const qreal y = origin.y() + line.y() + line.ascent() + below;
        // Placing the wave shapes the row's text when its layout keeps no
        // glyphs, so a row whose wave falls outside the area is passed by.
        const QRect band = waveBand(bounds.left(), bounds.right() + 1, y);
        if (band.top() > bounds.bottom())
            break;
        if (!area.intersects(band))
            continue;
        const int end = std::min(to, line.textStart() + line.textLength());
        const qreal x1 = origin.x() + line.cursorToX(std::max(from, line.textStart()));
        const qreal x2 = origin.x() + line.cursorToX(end);
        // On whole pixels, where a tile is copied as it is.
        const int left = int(std::lround(std::min(x1, x2)));
        const int right = int(std::lround(std::max(x1, x2)));
        painter.drawTiledPixmap(
            QRect(left, int(std::lround(y)) - TileHeight / 2, right - left, TileHeight), tile);
    }
}

} // namespace

void paintWavyUnderlines(QPainter &painter, QTextBlock first, QPointF origin, const QRegion &area,
                         const std::vector<WavyUnderline> &underlines)
{
    if (!first.isValid() || underlines.empty())
        return;
    QAbstractTextDocumentLayout *layout = first.document()->documentLayout();
    const qreal below =
        std::max<qreal>(1., QFontMetricsF(first.document()->defaultFont()).underlinePos());
    auto next = std::lower_bound(
        underlines.cbegin(), underlines.cend(), first.position(),
        [](const WavyUnderline &underline, int position) { return underline.end <= position; });
    const QRect bounds = area.boundingRect();
    const qreal scale = painter.device() ? painter.device()->devicePixelRatioF() : 1.;
    QColor tileColour;
    QPixmap tile;
    qreal top = origin.y();
    for (QTextBlock block = first;
         block.isValid() && next != underlines.cend() && top <= bounds.bottom();
         block = block.next()) {
        const qreal height = layout->blockBoundingRect(block).height();
        const int blockEnd = block.position() + block.length();
        const bool shown =
            area.intersects(QRect(bounds.left(), int(top), bounds.width(), int(height) + 1));
        for (; next != underlines.cend() && next->start < blockEnd; ++next) {
            if (!shown)
                continue;
            if (next->colour != tileColour) {
                tileColour = next->colour;
                tile = waveTile(tileColour, scale);
            }
            paintInLine(painter, block, QPointF(origin.x(), top), area, *next, below, tile);
        }
        top += height;
    }
}

} // namespace orvex
