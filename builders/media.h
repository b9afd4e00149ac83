#pragma once

#include <QString>

namespace orvex {

class TForm1;

namespace builders {

enum class Media { Video, Audio };

// The element that plays a file, with the browser's controls.
QString mediaText(Media kind, const QString &path);

// Asks for the file through the file dialog, as Insert Graphic does, and
// inserts its element at the caret.
void insertMedia(TForm1 &form, Media kind);

} // namespace builders
} // namespace orvex
