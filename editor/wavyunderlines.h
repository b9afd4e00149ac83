#pragma once

#include <QPointF>
#include <QRegion>
#include <QTextBlock>
#include <QTextEdit>

class QPainter;

namespace orvex {

// Draws the marks (in order, apart) that fall in `area` as wavy lines in
// their format's underline colour, over the lines from `first` down, whose
// top left corner is at `origin`. Qt's extra selections would do it at a
// cost of a pass over the line's rows for each mark, and a page on one line
// holds hundreds in view.
void paintWavyUnderlines(QPainter &painter, QTextBlock first, QPointF origin, const QRegion &area,
                         const QList<QTextEdit::ExtraSelection> &marks);

} // namespace orvex
