/*
 * Shrinks a window's font until its hand-placed captions fit. fitCaptions() gathers the children
 * that pass isPlacedCaption(), then measures them with captionFits() after each step down. The
 * font is set on the window and reaches the children by inheritance, so each round measures the
 * new size.
 */
#include "ui/fitcaptions.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLayout>
#include <QWidget>

#include <algorithm>

namespace orvex {

namespace {

constexpr double PointStep = 0.5;
// The frame and margin a button keeps on each side of its caption.
constexpr int ButtonTextMargin = 3;

bool captionsFit(const QList<QWidget *> &captions)
{
    return std::all_of(captions.begin(), captions.end(), captionFits);
}

// The caption as shown: a "&" marks the underlined letter, "&&" shows one "&".
QString shownText(QString text)
{
    // "&&" is parked as \x01 while single marks are removed: "Save && E&xit" becomes "Save &
    // Exit".
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

} // namespace

bool isPlacedCaption(const QWidget *widget)
{
    const QWidget *parent = widget->parentWidget();
    // Controls without a parent, or managed by the parent's layout, do not count as hand-placed.
    if (!parent || (parent->layout() && parent->layout()->indexOf(widget) >= 0))
        return false;
    if (const auto *label = qobject_cast<const QLabel *>(widget))
        return !label->wordWrap() && !label->text().isEmpty() && label->pixmap().isNull();
    if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
        return !button->text().isEmpty();
    return false;
}

bool captionFits(const QWidget *widget)
{
    const QFontMetrics metrics = widget->fontMetrics();
    if (const auto *label = qobject_cast<const QLabel *>(widget)) {
        // In plain text format every "&" is measured as it stands.
        const QString text =
            label->textFormat() == Qt::PlainText ? label->text() : shownText(label->text());
        return metrics.horizontalAdvance(text) <= label->contentsRect().width();
    }
    if (const auto *button = qobject_cast<const QAbstractButton *>(widget)) {
        return metrics.horizontalAdvance(shownText(button->text())) + 2 * ButtonTextMargin <=
               button->width();
    }
    return true;
}

void fitCaptions(QWidget *window)
{
    QList<QWidget *> captions;
    for (QWidget *child : window->findChildren<QWidget *>()) {
        if (isPlacedCaption(child))
            captions << child;
    }
    QFont font = window->font();
    // From 8 points it tries 7.5 and 7, then stops, as 6.5 is below the minimum. A font set in
    // pixels reports -1 points and is left unchanged.
    while (!captionsFit(captions) && font.pointSizeF() - PointStep >= MinimumCaptionPoints) {
        font.setPointSizeF(font.pointSizeF() - PointStep);
        window->setFont(font);
    }
}

} // namespace orvex
