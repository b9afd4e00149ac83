#pragma once

#include "tags/edits.h"

#include <functional>

namespace orvex {

class CommandTable;
class Dialogs;
class DocumentList;
class TReplaceDialog;
class TTemplatesDlg;

namespace tools {

class FindInFilesDialog;
class PageCheckPanel;
class Preview;
class Templates;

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

// The tools' commands: those of tool-bar buttons and menu items both, then
// those that only the window's menus start.
enum class ToolCommand {
    Find,
    Replace,
    Print,
    NewFile, // from a template
    FindInFiles,
    PreviewInBrowser,
    CheckPage,
    CheckProjectLinks, // Check Links of the project's pages (linkcheckpanel)
    CheckLinks,        // Search > Check Links...
};

// The handler's name ("New1Click" for ToolCommand::NewFile).
const char *commandName(ToolCommand command);

// What they run against; each window is made when first needed.
struct ToolMenuContext
{
    DocumentList &documents;
    Dialogs &dialogs;
    Templates &templates;
    std::function<TTemplatesDlg &()> templatesDialog;
    std::function<FindInFilesDialog &()> findInFilesDialog;
    // The find window if it has been made, else null.
    std::function<TReplaceDialog *()> madeReplaceDialog;
    std::function<Preview &()> preview;
    std::function<PageCheckPanel &()> pageCheckPanel;
};

// Registers the tools of the window's menus with their menu items.
void registerToolMenuCommands(CommandTable &table, const ToolMenuContext &context);

} // namespace tools
} // namespace orvex
