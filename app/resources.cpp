/*
 * Calls the icon and help initialisers in turn from one place.
 */
#include "app/resources.h"

#include "icons/icons.h"
#include "ui/helpviewer.h"

namespace orvex {

void initResources()
{
    orvexInitIconResources();
    orvexInitHelpResources();
}

} // namespace orvex
