#include "ui/onscreen.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace orvex {

namespace {

// The start of a span of the given length moved into [areaStart, areaStart + areaLength);
// a span longer than the area starts where the area does.
int fittedStart(int start, int length, int areaStart, int areaLength)
{
    if (length >= areaLength)
        return areaStart;
    return std::clamp(start, areaStart, areaStart + areaLength - length);
}

} // namespace

QRect fittedIntoArea(const QRect &frame, const QRect &area, const QSize &minimum)
{
    if (area.isEmpty())
        return frame;
    const QSize size(std::min(frame.width(), std::max(area.width(), minimum.width())),
                     std::min(frame.height(), std::max(area.height(), minimum.height())));
    return {QPoint(fittedStart(frame.x(), size.width(), area.x(), area.width()),
                   fittedStart(frame.y(), size.height(), area.y(), area.height())),
            size};
}

void keepOnScreen(QWidget &window)
{
    const QScreen *screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The frame the window manager adds is known once the window has been shown.
    const QRect inner = window.geometry();
    const QRect frame = window.frameGeometry();
    const QSize margins = frame.size() - inner.size();
    const QRect fitted =
        fittedIntoArea(frame, screen->availableGeometry(), window.minimumSize() + margins);
    if (fitted == frame)
        return;
    window.setGeometry(
        QRect(fitted.topLeft() + (inner.topLeft() - frame.topLeft()), fitted.size() - margins));
}

bool OnScreenKeeper::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto *widget = static_cast<QWidget *>(watched);
        // Menus, tool tips and the like place themselves.
        if (widget->isWindow() &&
            !(widget->windowType() == Qt::Popup || widget->windowType() == Qt::ToolTip ||
              widget->windowType() == Qt::Desktop))
            keepOnScreen(*widget);
    }
    return QObject::eventFilter(watched, event);
}

} // namespace orvex
