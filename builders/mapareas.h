#pragma once

#include "builders/buildercontext.h"

#include <functional>

#include <QString>

namespace orvex {

class TInputDlg;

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

// The area prompt comes from window(), made when first needed.
void insertArea(const BuilderContext &context, const std::function<TInputDlg &()> &window);

} // namespace builders
} // namespace orvex
