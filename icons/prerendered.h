#pragma once

#include <QStringView>
#include <QtGlobal>

namespace orvex {

// A picture drawn at build time: size by size pixels, premultiplied ARGB32,
// exactly as the icon engine would draw it at run time.
struct PrerenderedIcon
{
    QStringView fileName; // "BoldBtn.svg"
    int size;
    const quint32 *pixels;
};

// The picture of that file drawn at that size, or null when it was not drawn
// at build time.
const PrerenderedIcon *findPrerenderedIcon(QStringView fileName, int size);
// Whether the file is one of the bundled pictures.
bool hasPrerenderedIcon(QStringView fileName);

} // namespace orvex
