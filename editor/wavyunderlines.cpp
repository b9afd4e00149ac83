#include "editor/wavyunderlines.h"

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

QPixmap drawWaveTile(const QColor &colour, qreal scale)
{
    QPixmap tile(QSize(TileWidth, TileHeight) * scale);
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
    return tile;
}

// The tile last drawn is found again by its cache key, without a lookup by
// name at every paint.
QPixmap waveTile(const QColor &colour, qreal scale)
{
    static QRgb lastColour = 0;
    static qreal lastScale = 0.;
    static QPixmapCache::Key lastKey;
    QPixmap tile;
    if (colour.rgba() == lastColour && scale == lastScale && QPixmapCache::find(lastKey, &tile))
        return tile;
    tile = drawWaveTile(colour, scale);
    lastColour = colour.rgba();
    lastScale = scale;
    lastKey = QPixmapCache::insert(tile);
    return tile;
}

// The pixel rows the wave of a row with its baseline mark at `y` covers.
QRect waveBand(int from, int to, qreal y)
{
    return QRect(from, int(std::lround(y)) - TileHeight / 2, to - from, TileHeight);
}

struct Stretch
{
    int start;
    int end;
};

void paintInLine(QPainter &painter, const QTextBlock &block, QPointF origin, const QRegion &area,
                 Stretch underline, qreal below, const QPixmap &tile)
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
        painter.drawTiledPixmap(waveBand(left, right, y), tile);
    }
}

} // namespace

void paintWavyUnderlines(QPainter &painter, QTextBlock first, QPointF origin, const QRegion &area,
                         const QList<QTextEdit::ExtraSelection> &marks)
{
    if (!first.isValid() || marks.empty())
        return;
    QAbstractTextDocumentLayout *layout = first.document()->documentLayout();
    const qreal below =
        std::max<qreal>(1., QFontMetricsF(first.document()->defaultFont()).underlinePos());
    auto next = std::lower_bound(marks.cbegin(), marks.cend(), first.position(),
                                 [](const QTextEdit::ExtraSelection &mark, int position) {
                                     return mark.cursor.selectionEnd() <= position;
                                 });
    const QRect bounds = area.boundingRect();
    const qreal scale = painter.device() ? painter.device()->devicePixelRatioF() : 1.;
    QColor tileColour;
    QPixmap tile;
    qreal top = origin.y();
    for (QTextBlock block = first;
         block.isValid() && next != marks.cend() && top <= bounds.bottom(); block = block.next()) {
        const qreal height = layout->blockBoundingRect(block).height();
        const int blockEnd = block.position() + block.length();
        const bool shown =
            area.intersects(QRect(bounds.left(), int(top), bounds.width(), int(height) + 1));
        for (; next != marks.cend() && next->cursor.selectionStart() < blockEnd; ++next) {
            if (!shown)
                continue;
            const QColor colour = next->format.underlineColor();
            if (colour != tileColour) {
                tileColour = colour;
                tile = waveTile(tileColour, scale);
            }
            paintInLine(painter, block, QPointF(origin.x(), top), area,
                        {next->cursor.selectionStart(), next->cursor.selectionEnd()}, below, tile);
        }
        top += height;
    }
}

} // namespace orvex
