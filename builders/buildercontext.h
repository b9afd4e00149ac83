#pragma once

#include "builders/builderstate.h"

namespace orvex {

class Dialogs;
class TMemo;

namespace builders {

// What a builder command works with: the editor of the current document
// (null when none is open), the dialogs it asks through, and what those
// dialogs remember between uses.
struct BuilderContext
{
    TMemo *editor = nullptr;
    Dialogs &dialogs;
    BuilderState &state;
};

} // namespace builders
} // namespace orvex
