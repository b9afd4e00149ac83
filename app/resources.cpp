/*
 * Runs the registration of icon and help resources in turn.
 */
#include "app/resources.h"

#include "icons/icons.h"
#include "platform/helpviewer.h"

namespace orvex {

void initResources()
{
    orvexInitIconResources();
    orvexInitHelpResources();
}

} // namespace orvex
