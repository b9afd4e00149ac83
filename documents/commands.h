#pragma once

#include "tags/commands.h"

namespace orvex {

class Dialogs;
class DocumentList;

// The commands of the File menu that act on one document and those of the
// Edit menu, each on the current document.
enum class DocumentCommand {
    OpenFile,
    SaveFile,
    SaveFileAs,
    CloseFile,
    Undo,
    Redo,
    Cut,
    Copy,
    Paste,
    ClearAll,
    SelectAll,
};

// The handler's name ("Save1Click" for DocumentCommand::SaveFile).
const char *commandName(DocumentCommand command);

// Registers the document commands with their menu items. A failed command
// shows in an error box.
void registerDocumentCommands(CommandTable &table, DocumentList &documents, Dialogs &dialogs);

} // namespace orvex
