/*
 * Holds a project's list of files and opens, saves and closes them as a group, leaving the pages
 * themselves to the document list. Opening first closes the current project, then reads the
 * project file, opens its entries and reports failures last; closing asks about unsaved changes,
 * removes the documents and then resets the state. Entries and open documents are tied together by
 * path alone, looked up anew when needed, so no document index is stored in the project. Signals
 * carry changes of the name, the recent list and the open state to whoever listens.
 */
#include "project/project.h"

#include "documents/docinfo.h"
#include "documents/documenthost.h"
#include "documents/documents.h"
#include "editor/memo.h"
#include "files/errors.h"
#include "project/projectfile.h"
#include "ui/dialogs.h"

#include <algorithm>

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

} // namespace

bool sameFile(const QString &entry, const QString &documentPath)
{
    // An empty entry names no file; it must not match a document that has none.
    return !entry.isEmpty() && entry == documentPath;
}

Project::Project(DocumentList &documents, QObject *parent) : QObject(parent), m_documents(documents)
{
}

Dialogs &Project::dialogs() const
{
    return m_documents.host().dialogs();
}

// The first open document, in tab order, holding the entry's file.
int Project::documentOfEntry(const QString &entry) const
{
    for (int i = 0; i < int(m_documents.DocList().size()); ++i) {
        if (sameFile(entry, m_documents.DocList()[i]->Path))
            return i;
    }
    return -1;
}

// Every entry that can be opened opens; the others are told in one message.
QString Project::openEntries()
{
    // Failures are gathered instead of thrown at once, so one missing file does not keep the
    // entries after it from opening.
    QStringList failures;
    QString first;
    for (const QString &entry : ProjectFiles) {
        if (entry.isEmpty())
            continue;
        try {
            m_documents.appendFile(entry);
        } catch (const PlatformError &error) {
            // The bare message serves the case of a single failure, which is returned without a
            // heading or a count.
            if (failures.isEmpty())
                first = error.message();
            // The path goes in front only when the message does not hold it already, so a line of
            // the list does not name its file twice.
            failures << (error.message().contains(entry)
                             ? error.message()
                             : QStringLiteral("%1: %2").arg(entry, error.message()));
        }
    }
    // Covers no failure as well: first is then still empty, which openproject takes as success.
    if (failures.size() <= 1)
        return first;
    // One line for each; the message box scrolls a long list.
    return QStringLiteral("%1 files of the project could not be opened:\n\n%2")
        .arg(failures.size())
        .arg(failures.join(u'\n'));
}

void Project::showFirstEntry()
{
    if (ProjectFiles.isEmpty())
        return;
    // The first entry that opened (the first one, unless it could not be).
    const auto opened =
        std::find_if(ProjectFiles.cbegin(), ProjectFiles.cend(),
                     [this](const QString &entry) { return documentOfEntry(entry) >= 0; });
    m_documents.setfiletabs(
        displayNameOf(opened == ProjectFiles.cend() ? ProjectFiles.first() : *opened));
    if (m_documents.currentDoc() && m_documents.currmemo())
        m_documents.currmemo()->setFocus();
}

void Project::openproject(const QString &path)
{
    closeProject();
    setName(path);
    ProjectFiles = readProjectFile(path);
    ProjectLoaded = true;
    // The failures are held back until the first entry is shown and opened() is sent, so a project
    // with a missing file is fully open when the caller gets the error.
    const QString failures = openEntries();
    showFirstEntry();
    Q_EMIT opened();
    if (!failures.isEmpty())
        throw PlatformError(failures);
}

void Project::openProjectFromDialog()
{
    if (const auto path = dialogs().openFileName(projectOpenDialog()))
        openproject(*path);
}

bool Project::closeProject(OnDocumentCancel onCancel)
{
    if (ProjectModified) {
        const QString question = QStringLiteral("Save changes to %1?").arg(ProjectName);
        switch (dialogs().messageBox(MsgType::Confirmation, question, MsgButtons::YesNoCancel)) {
        case MsgResult::Cancel:
            return false;
        case MsgResult::Yes:
            saveProject();
            break;
        default:
            break;
        }
    }
    if (ProjectLoaded)
        Q_EMIT recentEntryAdded(ProjectName);
    // The loop runs over a copy, so it does not depend on ProjectFiles staying unchanged while
    // documents close and signal handlers run.
    const QStringList entries = ProjectFiles;
    for (const QString &entry : entries) {
        // Looked up again for each entry, because a removal shifts the indexes of the documents
        // behind it.
        const int index = documentOfEntry(entry);
        if (index < 0)
            continue;
        // A cancelled close is recognised by the number of documents staying the same.
        const size_t before = m_documents.DocList().size();
        m_documents.RemoveDocument(index);
        if (m_documents.DocList().size() == before && onCancel == OnDocumentCancel::Stop) {
            m_documents.selectFileTab(index);
            return false;
        }
        // The project file stands on the recent list for its documents.
        Q_EMIT recentEntryRemoved(entry);
    }
    setName(QString());
    ProjectFiles.clear();
    // Sent once the name and the list are empty, so a handler that reads them finds the closed
    // project.
    Q_EMIT closed();
    ProjectLoaded = false;
    ProjectModified = false;
    m_documents.selectFileTab(m_documents.CurrIndex());
    return true;
}

void Project::saveProject()
{
    if (ProjectName.isEmpty()) {
        const auto path = dialogs().saveFileName(projectSaveDialog(QStringLiteral("Project1")));
        if (!path)
            return;
        setName(*path);
        writeProjectFile(ProjectName, ProjectFiles);
        ProjectLoaded = true;
    }
    saveprojectfiles();
    // Not reached when a write throws, so the project then stays marked as modified.
    ProjectModified = false;
}

void Project::saveProjectAs()
{
    const auto path = dialogs().saveFileName(projectSaveDialog(ProjectName));
    if (!path)
        return;
    setName(*path);
    writeProjectFile(ProjectName, ProjectFiles);
    ProjectLoaded = true;
    ProjectModified = false;
}

void Project::saveprojectfiles()
{
    if (!ProjectName.isEmpty())
        writeProjectFile(ProjectName, ProjectFiles);
    const QStringList entries = ProjectFiles;
    for (const QString &entry : entries) {
        for (const auto &doc : m_documents.DocList()) {
            if (sameFile(entry, doc->Path))
                doc->SaveDocument(false);
        }
    }
}

void Project::setName(const QString &name)
{
    // Compared before the assignment and signalled after it: setting the same name again sends
    // nothing, and a handler already reads the new name from the project.
    const bool changed = name != ProjectName;
    ProjectName = name;
    if (changed)
        Q_EMIT nameChanged(ProjectName);
}

// Empties the state silently: unlike closeProject, it asks nothing, closes no document and sends
// no signal.
void Project::clear()
{
    ProjectFiles.clear();
    ProjectName.clear();
    ProjectModified = false;
}

void Project::entryMoved(const QString &from, const QString &to)
{
    // The loop does not stop at the first match, so a path listed twice is changed in both places;
    // without a match the project stays unmodified.
    for (QString &entry : ProjectFiles) {
        if (entry == from) {
            entry = to;
            ProjectModified = true;
        }
    }
}

} // namespace orvex::project
