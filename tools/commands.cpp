/*
 * Connects the tool commands to the windows and functions that carry them out. The two register
 * functions put handlers into the command table, and each handler fetches its window or editor
 * through the context when the command runs, not at registration. Commands that need a document
 * beep and stop when there is none.
 */
#include "tools/commands.h"

#include "documents/docinfo.h"
#include "documents/documents.h"
#include "editor/memo.h"
#include "pages/pagecodec.h"
#include "tags/commands.h"
#include "tools/findinfiles.h"
#include "tools/findreplace.h"
#include "tools/pagecheckpanel.h"
#include "tools/preview.h"
#include "tools/printing.h"
#include "tools/templates.h"
#include "ui/beep.h"
#include "ui/dialogs.h"
#include "ui/helpviewer.h"

#include <QLineEdit>

#include <cstddef>
#include <iterator>

namespace orvex::tools {

namespace {

// commandName indexes this array with the enum value, so the order must be that of ToolCommand:
// NewFile is 3 and gives "New1Click". The assertion below compares only the count, not the order,
// and relies on CheckLinks staying the last enumerator.
constexpr const char *Names[] = {
    "Find1Click",      "Replace1Click",           "Print1Click",
    "New1Click",       "FindInFiles1Click",       "PreviewInBrowser1Click",
    "CheckPage1Click", "CheckProjectLinks1Click", "CheckLinks1Click",
};
static_assert(std::size(Names) == std::size_t(ToolCommand::CheckLinks) + 1, "one name per command");

void showWindow(QWidget &window)
{
    window.show();
    window.raise();
    window.activateWindow();
}

// The find window's text is where a search in files starts, unless the
// window has one of its own.
void findInFiles(const ToolMenuContext &context)
{
    FindInFilesDialog &window = context.findInFilesDialog();
    window.syncChoices();
    // madeReplaceDialog gives null when there is no find window yet, so looking for a text to
    // start from does not create one. A text already in this window's field is kept.
    if (TReplaceDialog *findWindow = context.madeReplaceDialog();
        findWindow && window.findField()->text().isEmpty())
        window.findField()->setText(findWindow->findText());
    showWindow(window);
}

void previewInBrowser(const ToolMenuContext &context)
{
    TDocInfo *doc = context.documents.currentDoc();
    if (!doc) {
        messageBeep(BeepKind::Default);
        return;
    }
    const PreviewSource source{doc->Editor->text(), doc->Path, doc->Saved, doc->Editor->modified()};
    // The copy holds the bytes a save of the document would write.
    const PageEncoder encode = [doc](const QString &text) {
        return pagecodec::encodePage(text, doc->Encoding, doc->ByteOrderMark);
    };
    guarded(context.dialogs, [&] { context.preview().show(source, encode); });
}

void checkPage(const ToolMenuContext &context)
{
    TDocInfo *doc = context.documents.currentDoc();
    if (!doc) {
        messageBeep(BeepKind::Default);
        return;
    }
    // The panel is asked for only after the document test, so a beep does not create it.
    PageCheckPanel &panel = context.pageCheckPanel();
    panel.show();
    panel.raise();
    panel.setFocus(); // Return on a finding goes back to the text
    panel.check(*doc->Editor);
}

} // namespace

const char *commandName(ToolCommand command)
{
    return Names[int(command)];
}

void registerToolCommands(CommandTable &table, const ToolCommandContext &context)
{
    // Find and Replace share one window and differ only in its arrangement. The handler copies the
    // function that supplies the window, not the window itself.
    table.add(ToolCommand::Find, {"Find1", "&Find...", "Ctrl+F"}, [window = context.replaceDialog] {
        showFindWindow(window(), TReplaceDialog::Arrangement::FindOnly);
    });
    table.add(ToolCommand::Replace, {"Replace1", "&Replace...", "Ctrl+R"},
              [window = context.replaceDialog] {
                  showFindWindow(window(), TReplaceDialog::Arrangement::FindAndReplace);
              });
    table.add(ToolCommand::Print, {"Print1", "&Print", "Ctrl+P"}, [context] {
        guarded(context.dialogs, [&] { printCurrentDocument(context.currentEditor()); });
    });
}

void registerToolMenuCommands(CommandTable &table, const ToolMenuContext &context)
{
    using enum ToolCommand;
    const int previewHelp = HelpViewer::PreviewAndCheckContext;
    // Each handler copies the context, but its reference members still point to the same objects:
    // the documents, dialogs and templates must outlive the table's handlers.
    table.add(NewFile, {"New1", "&New File", "Ctrl+N", false, HelpViewer::FileCommandsContext},
              [context] { context.templates.newFile(context.templatesDialog()); });
    // Find in Files is told on the find and replace page, as F1 in its window shows.
    table.add(FindInFiles,
              {"FindInFiles1", "Find in F&iles...", "Ctrl+Shift+F", false,
               HelpViewer::FindAndReplaceContext},
              [context] { findInFiles(context); });
    table.add(PreviewInBrowser,
              {"PreviewInBrowser1", "Preview in &Browser", "F9", false, previewHelp},
              [context] { previewInBrowser(context); });
    table.add(CheckPage, {"CheckPage1", "Check &Page", "", false, previewHelp},
              [context] { checkPage(context); });
}

} // namespace orvex::tools
