#include "app/resources.h"

#include "icons/icons.h"

namespace orvex {

void initResources()
{
    orvexInitIconResources();
}

} // namespace orvex
