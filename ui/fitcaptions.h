#pragma once

class QWidget;

namespace orvex {

// The secondary windows place their controls at fixed pixel positions drawn
// for a narrow 8-point font. Where a caption of such a control does not fit
// with the desktop's font, the whole window takes a slightly smaller size of
// it (in half points, down to MinimumCaptionPoints) so that every caption
// shows whole and the window keeps one size of text. Controls placed by a
// layout are left alone: the layout sizes them to their captions.
void fitCaptions(QWidget *window);

// Whether the control is a hand-placed one with a one-line caption.
bool isPlacedCaption(const QWidget *widget);
// Whether that caption shows whole in the control's width.
bool captionFits(const QWidget *widget);

constexpr double MinimumCaptionPoints = 7.0;

} // namespace orvex
