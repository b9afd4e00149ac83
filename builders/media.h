#pragma once

#include <QString>

namespace orvex {

namespace builders {

struct BuilderContext;

enum class Media { Video, Audio };

// The element that plays a file, with the browser's controls.
QString mediaText(Media kind, const QString &path);

// Asks for the file through the file dialog, as Insert Graphic does, and
// inserts its element at the caret.
void insertMedia(const BuilderContext &context, Media kind);

} // namespace builders
} // namespace orvex
