/*
 * Opens, saves and closes a project whose whole state sits in the main form: ProjectName,
 * ProjectFiles, ProjectLoaded and ProjectModified, beside the open documents in DocList. Opening
 * reads the entries, makes a document for each non-empty one and shows the first. Saving and
 * closing go from the entries back to the documents, matched by path through sameFile. File errors
 * are not handled here: they pass to the caller as exceptions.
 */
#include "project/projectcommands.h"

#include "app/docinfo.h"
#include "app/tform1.h"
#include "platform/dialogs.h"
#include "platform/memo.h"
#include "project/projectfile.h"
#include "project/tprojectdlg.h"

namespace orvex::project {

namespace {

FileDialogOptions projectSaveDialog(const QString &fileName)
{
    return {QStringLiteral("Save Project As"), QStringLiteral("Orvex Project|*.oxp"),
            QStringLiteral("oxp"), fileName, true};
}

FileDialogOptions projectOpenDialog()
{
    return {QStringLiteral("Open Project"),
            QStringLiteral("Project Files (*.oxp)|*.oxp|All Files (*.*)|*.*"),
            QStringLiteral("oxp"), QString(), false};
}

void refreshProjectWindow(TForm1 &form)
{
    if (TProjectDlg *window = form.projectDlg())
        window->UpdateProjectInfo();
}

// The first open document, in tab order, holding the entry's file.
int documentOfEntry(const TForm1 &form, const QString &entry)
{
    for (int i = 0; i < int(form.DocList.size()); ++i) {
        if (sameFile(entry, form.DocList[i]->Path))
            return i;
    }
    return -1;
}

// A document joins DocList only once its constructor has finished, so when one throws, those made
// for earlier entries stay in the list and the later entries are not tried.
void openEntries(TForm1 &form)
{
    for (const QString &entry : form.ProjectFiles) {
        // Blank lines in the project file come back as empty entries; they keep their place in
        // ProjectFiles but get no document.
        if (!entry.isEmpty())
            form.DocList.push_back(std::make_unique<TDocInfo>(form, entry));
    }
}

void showFirstEntry(TForm1 &form)
{
    if (form.ProjectFiles.isEmpty())
        return;
    form.setfiletabs(displayNameOf(form.ProjectFiles.first()));
    if (form.currentDoc() && form.currmemo)
        form.currmemo->setFocus();
}

} // namespace

bool sameFile(const QString &entry, const QString &documentPath)
{
    // An empty entry names no file; it must not match a document that has none.
    return !entry.isEmpty() && entry == documentPath;
}

void openproject(TForm1 &form, const QString &path)
{
    closeProject(form);
    form.ProjectName = path;
    form.ProjectFiles = readProjectFile(path);
    form.ProjectLoaded = true;
    try {
        openEntries(form);
    } catch (...) {
        // The documents made before the failing entry are shown all the same.
        showFirstEntry(form);
        throw;
    }
    showFirstEntry(form);
    showProjectWindow(form);
}

void openProjectFromDialog(TForm1 &form)
{
    if (const auto path = form.dialogs().openFileName(projectOpenDialog()))
        openproject(form, *path);
}

void closeProject(TForm1 &form)
{
    if (form.ProjectModified) {
        const QString question = QStringLiteral("Save changes to %1?").arg(form.ProjectName);
        switch (
            form.dialogs().messageBox(MsgType::Confirmation, question, MsgButtons::YesNoCancel)) {
        case MsgResult::Cancel:
            return;
        case MsgResult::Yes:
            saveProject(form);
            break;
        // No lands here: closing goes on and nothing is written.
        default:
            break;
        }
    }
    // This has to come before the name is cleared below. A project that was first named and saved
    // through the prompt counts as loaded by now, so it is listed too.
    if (form.ProjectLoaded)
        form.AddRecentDoc(form.ProjectName);
    const QStringList entries = form.ProjectFiles;
    for (const QString &entry : entries) {
        // The index is looked up afresh for each entry, since removing a document shifts those
        // behind it: with A, B and C open, B moves from 1 to 0 once A is gone. An entry without an
        // open document is skipped, and RemoveRecentDoc is not called for it.
        const int index = documentOfEntry(form, entry);
        if (index < 0)
            continue;
        form.RemoveDocument(index);
        // The project file stands on the recent list for its documents.
        form.RemoveRecentDoc(entry);
    }
    form.ProjectName.clear();
    form.ProjectFiles.clear();
    refreshProjectWindow(form);
    form.ProjectLoaded = false;
    form.ProjectModified = false;
    form.selectFileTab(form.CurrIndex);
}

void saveProject(TForm1 &form)
{
    if (form.ProjectName.isEmpty()) {
        const auto path =
            form.dialogs().saveFileName(projectSaveDialog(QStringLiteral("Project1")));
        if (!path)
            return;
        form.ProjectName = *path;
        writeProjectFile(form.ProjectName, form.ProjectFiles);
        form.ProjectLoaded = true;
    }
    saveprojectfiles(form);
    // Cleared last: a write that throws on the way leaves the project marked as changed.
    form.ProjectModified = false;
}

void saveProjectAs(TForm1 &form)
{
    const auto path = form.dialogs().saveFileName(projectSaveDialog(form.ProjectName));
    if (!path)
        return;
    form.ProjectName = *path;
    writeProjectFile(form.ProjectName, form.ProjectFiles);
    form.ProjectLoaded = true;
    form.ProjectModified = false;
}

void saveprojectfiles(TForm1 &form)
{
    if (!form.ProjectName.isEmpty())
        writeProjectFile(form.ProjectName, form.ProjectFiles);
    const QStringList entries = form.ProjectFiles;
    for (const QString &entry : entries) {
        for (const auto &doc : form.DocList) {
            if (sameFile(entry, doc->Path))
                doc->SaveDocument(false);
        }
    }
}

void showProjectWindow(TForm1 &form)
{
    if (TProjectDlg *window = form.projectDlg()) {
        window->show();
        window->raise();
        window->activateWindow();
    }
}

} // namespace orvex::project
