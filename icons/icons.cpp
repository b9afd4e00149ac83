#include "icons/icons.h"

#include <QtGlobal>

// Q_INIT_RESOURCE must be used outside any namespace.
void orvexInitIconResources()
{
    Q_INIT_RESOURCE(icons);
}
