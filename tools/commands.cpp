#include "tools/commands.h"

#include "tags/commands.h"
#include "tools/findreplace.h"
#include "tools/printing.h"
#include "ui/dialogs.h"

namespace orvex::tools {

void registerToolCommands(CommandTable &table, const ToolCommandContext &context)
{
    table.add(Command::Find, {"Find1", "&Find...", "Ctrl+F"}, [window = context.replaceDialog] {
        showFindWindow(window(), TReplaceDialog::Arrangement::FindOnly);
    });
    table.add(Command::Replace, {"Replace1", "&Replace...", "Ctrl+R"},
              [window = context.replaceDialog] {
                  showFindWindow(window(), TReplaceDialog::Arrangement::FindAndReplace);
              });
    table.add(Command::Print, {"Print1", "&Print", "Ctrl+P"}, [context] {
        guarded(context.dialogs, [&] { printCurrentDocument(context.currentEditor()); });
    });
}

} // namespace orvex::tools
