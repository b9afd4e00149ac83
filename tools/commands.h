#pragma once

#include "tags/edits.h"

#include <functional>

namespace orvex {

class CommandTable;
class Dialogs;
class TReplaceDialog;

namespace tools {

// What the tools' commands run against: the current editor, the dialogs and
// the find window (made when first needed).
struct ToolCommandContext
{
    CurrentEditor currentEditor;
    Dialogs &dialogs;
    std::function<TReplaceDialog &()> replaceDialog;
};

// Registers Find1Click, Replace1Click and Print1Click.
void registerToolCommands(CommandTable &table, const ToolCommandContext &context);

} // namespace tools
} // namespace orvex
