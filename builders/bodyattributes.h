#pragma once

#include "builders/buildercontext.h"

#include "builders/builderstate.h"
#include "tags/edits.h"
#include "tags/markupcase.h"

#include <QColor>
#include <QString>

#include <optional>

class QAction;

namespace orvex {

namespace builders {

// Six upper-case hexadecimal digits, RRGGBB.
QString colorText(const QColor &color);

// The whole BACKGROUND attribute for the file, old one replaced.
// Where names are inserted in lower case, the tag and attribute are found
// in that form too.
std::optional<TextEdit> backgroundEdit(const QString &text, const QString &path,
                                       TagCase tagCase = TagCase::AsWritten);

// The watermark attribute added (checked) or removed (unchecked).
std::optional<TextEdit> watermarkEdit(const QString &text, bool checked,
                                      TagCase tagCase = TagCase::AsWritten);

inline constexpr const char *WatermarkAttribute = " BGPROPERTIES=FIXED";

// `InsertAttribute` on the current document: the first occurrence of the
// name (as " TEXT=") anywhere in the text gets the value in place of its
// whole old value; without one, name and value go in right after "<BODY".
void insertAttribute(const BuilderContext &context, const QString &name, const QString &value);

// The colour commands: choose in the command's colour dialog, then set the
// attribute of the BODY tag.
void colorAttribute(const BuilderContext &context, ColorDialog dialog, const char *name);
void backgroundGraphic(const BuilderContext &context);
// The menu item shows the check mark.
void watermark(const BuilderContext &context, QAction &item);
void hexColor(const BuilderContext &context);

} // namespace builders
} // namespace orvex
