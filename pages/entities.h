#pragma once

#include <QLatin1StringView>
#include <QString>
#include <QStringView>

#include <array>

// The characters 161..255 are kept as characters while a page is edited and
// written to its file as the HTML 3.2 Latin-1 character entities.
namespace orvex::entities {

constexpr int FirstCode = 161;
constexpr int LastCode = 255;
constexpr int EntityCount = LastCode - FirstCode + 1;

// The entity text of each code from FirstCode to LastCode, in code order.
extern const std::array<QLatin1StringView, EntityCount> Entities;

// The entity text of a code ("&eacute;" for 233); empty outside 161..255.
QString entityText(int code);

struct Conversion
{
    QString text;
    int replacements = 0;
    // The position right after the last replacement of the code-by-code
    // conversion (codes ascending, numeric references of a code before its
    // entity text, each pattern first to last); -1 when nothing was replaced.
    int caret = -1;
};

// Every character 161..255 becomes its entity text.
Conversion charsToEntities(QStringView text);

// Every entity text and every decimal reference without leading zeros of the
// codes 161..255 becomes the character. Matching is case-sensitive; all other
// references stay as they are.
Conversion entitiesToChars(QStringView text);

} // namespace orvex::entities
