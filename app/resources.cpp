#include "app/resources.h"

namespace orvex {

void initResources() {}

} // namespace orvex
