#pragma once

namespace orvex {

// Registers the bundled pictures and help pages; resources compiled into a
// static library need this once at start.
void initResources();

} // namespace orvex
