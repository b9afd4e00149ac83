#pragma once

#include <span>

namespace orvex {

// The tag buttons that show a text instead of a picture, and the font each
// text is drawn in (sizes in pixels; an empty family is the window's font).
struct ButtonFace
{
    int tag;
    const char *text; // UTF-8
    const char *family;
    int pixelSize;
    bool bold;
    bool italic;
    const char *color;
};

std::span<const ButtonFace> buttonFaces();
const ButtonFace *buttonFace(int tag);

} // namespace orvex
