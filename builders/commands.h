#pragma once

#include "builders/builderstate.h"
#include "tags/commands.h"
#include "tags/edits.h"

#include <functional>

class QAction;

namespace orvex {

class CommandTable;
class Dialogs;
class TInputDlg;
class TReferenceDlg;

namespace builders {

// What the builder commands run against: the current editor, the dialogs,
// what the builders' dialogs remember and the two windows of their own (made
// when first needed).
struct BuilderCommandContext
{
    CurrentEditor currentEditor;
    Dialogs &dialogs;
    BuilderState &state;
    std::function<TReferenceDlg &()> referenceDlg;
    std::function<TInputDlg &()> inputDlg;
};

// The commands of the prompted elements, links, images, map areas and the
// BODY attributes.
enum class BuilderCommand {
    SetTitle,
    SetBackgroundGraphic,
    SetWatermark,
    SetBackgroundColor,
    SetTextColor,
    SetLinkColor,
    SetActiveLinkColor,
    SetVisitedLinkColor,
    InsertStyle,
    InsertLink,
    InsertAnchor,
    InsertSpot,
    InsertGraphic,
    InsertMap,
    InsertMapArea,
    InsertHexColor,
    InsertForm,
    InsertInput,
    InsertPassword,
    InsertCheckBox,
    InsertRadioButtons,
    InsertSelect,
    InsertSelectOption,
    InsertTextArea,
    InsertSubmitButton,
    InsertResetButton,
    InsertFrame,
    InsertBackgroundSound,
    InsertVideo,
    InsertAudio,
    UpdateImageSizes, // Document > Update Image Sizes (imagesizes)
};

// The handler's name ("Title1Click" for BuilderCommand::SetTitle).
const char *commandName(BuilderCommand command);

// Registers Title1Click, the prompted elements, links, images, map areas
// and the BODY attribute commands. A failed command shows in an error box.
void registerBuilderCommands(CommandTable &table, const BuilderCommandContext &context);

} // namespace builders
} // namespace orvex
