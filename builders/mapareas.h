#pragma once

#include <QString>

namespace orvex {

class TForm1;

namespace builders {

struct AreaRect
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// One rectangular AREA line; the link goes in as typed, unquoted.
QString areaText(const AreaRect &rect, const QString &link);

void insertArea(TForm1 &form);

} // namespace builders
} // namespace orvex
