#pragma once

#include <QDateTime>
#include <QFileSystemWatcher>
#include <QHash>
#include <QObject>

namespace orvex {

class Dialogs;
class DocumentList;
class NotificationBar;
class TDocInfo;

// What identifies one version of a file: a save by another program changes
// at least one of these (a save through a new file changes the inode).
struct FileStamp
{
    bool exists = false;
    qint64 size = 0;
    qint64 modifiedNs = 0;
    quint64 inode = 0;
    friend bool operator==(const FileStamp &, const FileStamp &) = default;
};
FileStamp stampOf(const QString &path);

// Notices when the file of an open document is changed, replaced or deleted
// by another program (the file system's notices, and a look at the file when
// the window or a document is activated, since those notices miss some
// changes) and says so in a bar above the editor. The editor's own saves
// are taken as the file's new version and never raise it.
class ExternalChanges : public QObject
{
    Q_OBJECT

public:
    // The notices of the documents' files show in the bar; questions go
    // through the dialogs.
    ExternalChanges(DocumentList &documents, Dialogs &dialogs, NotificationBar &bar,
                    QObject *parent = nullptr);

    // The document's file as it is now is the version the document holds:
    // after it was loaded or saved.
    void stamp(TDocInfo &doc);
    // Before a save onto the document's file: when the file changed since it
    // was loaded or saved, asks whether to overwrite it.
    bool mayOverwrite(TDocInfo &doc);
    // A document given back from a recovery file, its text last changed at
    // lastChange: a file written after that is not the one the text was
    // typed on, and counts as changed by another program.
    void recovered(TDocInfo &doc, const QDateTime &lastChange);
    // Looks at every document's file, then shows the current one's notice.
    void checkAll();
    // Shows the notice of the document made current, if any.
    void documentActivated();

    enum class Notice { None, Changed, Deleted };
    Notice noticeOf(const TDocInfo &doc) const;

private:
    struct Entry
    {
        QString path;
        FileStamp stamp;
        Notice notice = Notice::None;
    };

    void fileChanged(const QString &path);
    void check(TDocInfo &doc);
    void watch(const QString &path);
    void showNotice();
    void reload(TDocInfo &doc);
    void keepMine(TDocInfo &doc);

    DocumentList &m_documents;
    Dialogs &m_dialogs;
    NotificationBar &m_bar;
    QFileSystemWatcher m_watcher;
    QHash<TDocInfo *, Entry> m_entries;
};

} // namespace orvex
