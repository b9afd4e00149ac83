#pragma once

#include <QIcon>
#include <QString>

namespace orvex {

// An icon drawn from one of the bundled SVG pictures. The picture is read
// when the icon is first painted, once, and each size drawn is kept, which
// keeps the start-up short and the pictures sharp at any scale.
QIcon svgIcon(const QString &resourcePath);

} // namespace orvex
