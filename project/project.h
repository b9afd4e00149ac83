#pragma once

#include <QObject>
#include <QStringList>

namespace orvex {

class Dialogs;
class DocumentList;

namespace project {

// The open project: its file, its entries and whether it was loaded or
// changed, with the project commands. It opens, saves and closes the
// project's documents in the document list it is given, and tells its
// window through signals when the recent list and the project window
// should follow. Entries and document paths are compared exactly: file
// names are case-sensitive here.
class Project : public QObject
{
    Q_OBJECT

public:
    explicit Project(DocumentList &documents, QObject *parent = nullptr);

    QStringList ProjectFiles;
    QString ProjectName;
    bool ProjectLoaded = false;
    bool ProjectModified = false;

    DocumentList &documents() const { return m_documents; }
    Dialogs &dialogs() const;

    // Opens the project file at the path, closing the current project first.
    void openproject(const QString &path);
    // "Open Project...": asks for a project file and opens it.
    void openProjectFromDialog();
    // What a Cancel in the prompt of one of the project's documents does:
    // Close Project goes on with the others, and the document stays open
    // outside the project; Exit and Close All stop there, the project open.
    enum class OnDocumentCancel { GoOn, Stop };
    // "Close Project": the save prompt, then the project's documents close.
    // False when a Cancel kept the project open.
    bool closeProject(OnDocumentCancel onCancel = OnDocumentCancel::GoOn);
    // "Save Project": asks for a name when the project has none.
    void saveProject();
    // "Save Project As...": writes the list under a new name; saves no document.
    void saveProjectAs();
    // Writes the project file when it has a name, then saves every open
    // document of the project.
    void saveprojectfiles();
    void clear();
    // A page of the project was renamed or moved on disk: its entry follows.
    void entryMoved(const QString &from, const QString &to);

Q_SIGNALS:
    // A project was opened: its window comes to the front.
    void opened();
    // The project was closed: its window shows the empty list.
    void closed();
    // The project got another file name, or none (closed).
    void nameChanged(const QString &name);
    void recentEntryAdded(const QString &path);
    void recentEntryRemoved(const QString &path);

private:
    void setName(const QString &name);
    int documentOfEntry(const QString &entry) const;
    // The message for the entries that could not be opened; empty when all opened.
    QString openEntries();
    void showFirstEntry();

    DocumentList &m_documents;
};

// Whether a document path is the file of a project entry.
bool sameFile(const QString &entry, const QString &documentPath);

} // namespace project

} // namespace orvex
