#pragma once

#include <QColor>
#include <QPointF>
#include <QRegion>
#include <QTextBlock>

#include <vector>

class QPainter;

namespace orvex {

// A stretch of the document to underline with a wavy line, as spelling
// marks are shown.
struct WavyUnderline
{
    int start;
    int end;
    QColor colour;
};

// Draws the underlines (in the order of their starts) that fall in `area`,
// over the lines from `first` down, whose top left corner is at `origin`.
// Qt's extra selections would do it at a cost of a pass over the line's rows
// for each mark, and a page on one line holds hundreds in view.
void paintWavyUnderlines(QPainter &painter, QTextBlock first, QPointF origin, const QRegion &area,
                         const std::vector<WavyUnderline> &underlines);

} // namespace orvex
