/*
 * Binds the document commands to their menu items and to the functions that carry them out.
 * Handlers that need a document look it up when they run, not when they are registered, so they
 * follow tab changes. Opening, saving and closing go through guarded(), which is given the
 * dialogs, while the Edit commands call the editor directly. The handlers hold references to the
 * document list and the dialogs, so both must outlive the table.
 */
#include "documents/commands.h"

#include "documents/docinfo.h"
#include "documents/documents.h"
#include "editor/memo.h"
#include "ui/dialogs.h"
#include "ui/helpviewer.h"

#include <cstddef>
#include <iterator>

namespace orvex {

namespace {

// Indexed by the enum's value, so the order must be that of DocumentCommand; the check below
// catches a wrong count but not two names swapped.
constexpr const char *Names[] = {
    "Open1Click",    "Save1Click",     "SaveAs1Click",    "Close1Click",
    "Undo1Click",    "Redo1Click",     "CutBtnClick",     "CopyBtnClick",
    "PasteBtnClick", "ClearAll1Click", "SelectAll1Click",
};
static_assert(std::size(Names) == std::size_t(DocumentCommand::SelectAll) + 1,
              "one name per command");

constexpr int FileHelp = HelpViewer::FileCommandsContext;

void openFile(DocumentList &documents, Dialogs &dialogs)
{
    const FileDialogOptions options{
        QStringLiteral("Open File"),
        QStringLiteral("HTML Files (*.html, *.htm)|*.html;*.htm|XHTML Files (*.xhtml)|*.xhtml|"
                       "All Files (*.*)|*.*"),
        {},
        {},
        false};
    if (const std::optional<QString> path = dialogs.openFileName(options))
        guarded(dialogs, [&] { documents.openfile(*path); });
}

void saveFile(DocumentList &documents, Dialogs &dialogs, bool askForName)
{
    // A false from SaveDocument() means the user cancelled, which needs no message.
    if (TDocInfo *doc = documents.currentDoc())
        guarded(dialogs, [doc, askForName] { doc->SaveDocument(askForName); });
}

void closeFile(DocumentList &documents, Dialogs &dialogs)
{
    if (documents.CurrIndex() == -1)
        return;
    guarded(dialogs, [&documents] { documents.RemoveDocument(documents.CurrIndex()); });
    // After a removal the document that moved into the index is shown: closing 1 of 0 to 2 shows
    // the former 2. After a cancelled close the tab is still the selected one and nothing happens,
    // and with the list empty the index is -1 and is ignored.
    documents.selectFileTab(documents.CurrIndex());
}

void clearAll(TMemo &editor, Dialogs &dialogs)
{
    if (dialogs.messageBox(MsgType::Warning,
                           QStringLiteral("Are you sure you want to clear all text?"),
                           MsgButtons::YesNo) == MsgResult::Yes)
        editor.clearText();
}

void selectAll(TMemo &editor)
{
    // The whole text as it is now, not as the last status-line tick measured it.
    editor.setSelStart(0);
    editor.setSelLength(editor.textLength());
}

} // namespace

const char *commandName(DocumentCommand command)
{
    return Names[int(command)];
}

void registerDocumentCommands(CommandTable &table, DocumentList &documents, Dialogs &dialogs)
{
    using enum DocumentCommand;
    table.add(OpenFile, {"Open1", "&Open File...", "Ctrl+O", false, FileHelp},
              [&] { openFile(documents, dialogs); });
    table.add(SaveFile, {"Save1", "&Save File", "Ctrl+S", false, FileHelp},
              [&] { saveFile(documents, dialogs, false); });
    table.add(SaveFileAs, {"SaveAs1", "Save File &As...", "", false, FileHelp},
              [&] { saveFile(documents, dialogs, true); });
    table.add(CloseFile, {"Close1", "&Close File", "Ctrl+F4", false, FileHelp},
              [&] { closeFile(documents, dialogs); });

    // The Edit menu's commands do nothing without a document.
    const auto onEditor = [&documents](void (*edit)(TMemo &)) {
        // The function pointer is copied into the handler, because onEditor's own argument is gone
        // by the time the command runs.
        return [&documents, edit] {
            if (TMemo *editor = documents.currmemo())
                edit(*editor);
        };
    };
    table.add(Undo, {"Undo1", "&Undo", "Ctrl+Z"}, onEditor([](TMemo &e) { e.undo(); }));
    table.add(Redo, {"Redo1", "&Redo", "Ctrl+Shift+Z"}, onEditor([](TMemo &e) { e.redo(); }));
    table.add(Cut, {"Cut1", "Cu&t", "Ctrl+X"}, onEditor([](TMemo &e) { e.cut(); }));
    table.add(Copy, {"Copy1", "&Copy", "Ctrl+C"}, onEditor([](TMemo &e) { e.copy(); }));
    table.add(Paste, {"Paste1", "&Paste", "Ctrl+V"}, onEditor([](TMemo &e) { e.paste(); }));
    table.add(ClearAll, {"ClearAll1", "Clear &All"}, [&documents, &dialogs] {
        if (TMemo *editor = documents.currmemo())
            clearAll(*editor, dialogs);
    });
    table.add(SelectAll, {"SelectAll1", "&Select All"}, onEditor(selectAll));
}

} // namespace orvex
