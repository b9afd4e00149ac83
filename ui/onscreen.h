#pragma once

#include <QObject>
#include <QRect>

class QWidget;

namespace orvex {

// The frame of a window moved, and shrunk where it is larger than the area
// (though not below minimum), so that it lies in the area. A frame that
// cannot shrink far enough keeps its top left corner, with the title bar,
// in the area.
QRect fittedIntoArea(const QRect &frame, const QRect &area, const QSize &minimum = {});

// Moves and shrinks a top-level window so that it lies wholly in the
// available area of its screen.
void keepOnScreen(QWidget &window);

// Keeps every top-level window of the program on screen as it is shown,
// whatever the scale of the desktop: install it on the application.
class OnScreenKeeper : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace orvex
