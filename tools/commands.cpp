#include "tools/commands.h"

#include "tags/commands.h"
#include "tools/findreplace.h"
#include "tools/printing.h"
#include "ui/dialogs.h"

namespace orvex::tools {

void registerToolCommands(CommandTable &table, const ToolCommandContext &context)
{
    table.add(Command::Find1Click, [window = context.replaceDialog] {
        showFindWindow(window(), TReplaceDialog::Arrangement::FindOnly);
    });
    table.add(Command::Replace1Click, [window = context.replaceDialog] {
        showFindWindow(window(), TReplaceDialog::Arrangement::FindAndReplace);
    });
    table.add(Command::Print1Click, [context] {
        guarded(context.dialogs, [&] { printCurrentDocument(context.currentEditor()); });
    });
}

} // namespace orvex::tools
