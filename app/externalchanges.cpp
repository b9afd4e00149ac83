/*
 * Remembers, for each stamped document, which version of its file the text belongs to, and
 * compares that with the file on disk. Watcher signals, activation and checkAll lead to check,
 * which sets an entry's notice, and then to showNotice, which puts the current document's notice
 * in the one shared bar. The bar's buttons settle a notice, and mayOverwrite consults the same
 * stamps before a save. A document has to go through stamp first: without an entry, the checks
 * pass over it.
 */
#include "app/externalchanges.h"

#include "documents/docinfo.h"
#include "documents/documents.h"
#include "editor/memo.h"
#include "ui/dialogs.h"
#include "ui/notificationbar.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace orvex {

// A failed stat and an empty path both give the default stamp, so two missing files compare equal.
// The time is joined into one count of nanoseconds: 5 s and 20 ns become 5000000020.
FileStamp stampOf(const QString &path)
{
    struct stat info;
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    return {true, qint64(info.st_size),
            qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec, quint64(info.st_ino)};
}

ExternalChanges::ExternalChanges(DocumentList &documents, Dialogs &dialogs, NotificationBar &bar,
                                 QObject *parent)
    : QObject(parent), m_documents(documents), m_dialogs(dialogs), m_bar(bar)
{
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, &ExternalChanges::fileChanged);
}

void ExternalChanges::stamp(TDocInfo &doc)
{
    // Connected only on a document's first stamp; otherwise repeated saves would each add a
    // handler. The handler uses the pointer just as a key and does not read the document.
    if (!m_entries.contains(&doc)) {
        TDocInfo *key = &doc;
        // The document list may be part way through its own destruction:
        // only the bar of this document's notice is taken down.
        connect(doc.Editor, &QObject::destroyed, this, [this, key] {
            if (m_entries.take(key).notice != Notice::None)
                m_bar.dismiss();
        });
    }
    Entry &entry = m_entries[&doc];
    // An unsaved document gets an empty path, which keeps check and mayOverwrite from judging it
    // by a file.
    entry.path = doc.Saved ? doc.Path : QString();
    entry.stamp = stampOf(entry.path);
    entry.notice = Notice::None;
    watch(entry.path);
    if (&doc == m_documents.currentDoc())
        showNotice();
}

void ExternalChanges::watch(const QString &path)
{
    // A save through a new file that replaces the old one ends the watch of
    // the old file: the path is watched again.
    if (!path.isEmpty() && QFile::exists(path) && !m_watcher.files().contains(path))
        m_watcher.addPath(path);
}

bool ExternalChanges::mayOverwrite(TDocInfo &doc)
{
    const auto it = m_entries.constFind(&doc);
    // When the document's path is no longer the stamped one, there is no known version to compare
    // with, so no question is asked here.
    if (it == m_entries.cend() || it->path.isEmpty() || it->path != doc.Path)
        return true;
    const FileStamp now = stampOf(doc.Path);
    // A file that is gone or is no file at all has nothing to lose; the
    // write says what is wrong with it.
    if (now == it->stamp || !QFileInfo(doc.Path).isFile())
        return true;
    const QString question = QStringLiteral("%1 was changed by another program. Overwrite it?")
                                 .arg(fileNamePart(doc.Path));
    return m_dialogs.messageBox(MsgType::Confirmation, question, MsgButtons::YesNo) ==
           MsgResult::Yes;
}

void ExternalChanges::recovered(TDocInfo &doc, const QDateTime &lastChange)
{
    const auto it = m_entries.find(&doc);
    if (it == m_entries.end() || !it->stamp.exists || !lastChange.isValid())
        return;
    // Nanoseconds are cut to milliseconds to match QDateTime: a file time of 5000999999 ns counts
    // as 5000 ms and is not newer than a change at 5000 ms.
    if (it->stamp.modifiedNs / 1000000 > lastChange.toMSecsSinceEpoch()) {
        it->stamp = {}; // no version of the file is the document's
        check(doc);
        if (&doc == m_documents.currentDoc())
            showNotice();
    }
}

void ExternalChanges::fileChanged(const QString &path)
{
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        if (it->path == path)
            check(*it.key());
    }
    watch(path);
    showNotice();
}

void ExternalChanges::checkAll()
{
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it)
        check(*it.key());
    showNotice();
}

void ExternalChanges::documentActivated()
{
    if (TDocInfo *doc = m_documents.currentDoc())
        check(*doc);
    showNotice();
}

void ExternalChanges::check(TDocInfo &doc)
{
    const auto it = m_entries.find(&doc);
    if (it == m_entries.end())
        return;
    Entry &entry = *it;
    if (entry.path.isEmpty() || entry.path != doc.Path)
        return;
    const FileStamp now = stampOf(entry.path);
    if (now == entry.stamp)
        return;
    if (!now.exists) {
        // What the editor holds is all there is of the file now.
        entry.notice = Notice::Deleted;
        // Taking the missing state as the new stamp keeps the next check from raising this notice
        // again after OK; a file that reappears differs from it and counts as changed.
        entry.stamp = now;
        doc.Editor->setModified(true);
    } else {
        // The old stamp stays, so mayOverwrite still asks while this notice is unanswered.
        entry.notice = Notice::Changed;
    }
    watch(entry.path);
}

ExternalChanges::Notice ExternalChanges::noticeOf(const TDocInfo &doc) const
{
    return m_entries.value(const_cast<TDocInfo *>(&doc)).notice;
}

void ExternalChanges::showNotice()
{
    TDocInfo *doc = m_documents.currentDoc();
    const auto it = doc ? m_entries.constFind(doc) : m_entries.cend();
    if (it == m_entries.cend() || it->notice == Notice::None) {
        m_bar.dismiss();
        return;
    }
    const QString name = fileNamePart(it->path);
    if (it->notice == Notice::Deleted) {
        m_bar.showMessage(
            QStringLiteral("%1 was deleted.").arg(name),
            {{QStringLiteral("&OK"), [this, doc] { m_entries[doc].notice = Notice::None; }}});
        return;
    }
    m_bar.showMessage(QStringLiteral("%1 was changed by another program.").arg(name),
                      {{QStringLiteral("&Reload"), [this, doc] { reload(*doc); }},
                       {QStringLiteral("&Keep Mine"), [this, doc] { keepMine(*doc); }}});
}

void ExternalChanges::reload(TDocInfo &doc)
{
    if (doc.Editor->modified()) {
        const QString question =
            QStringLiteral("Discard your changes to %1 and reload it?").arg(fileNamePart(doc.Path));
        if (m_dialogs.messageBox(MsgType::Confirmation, question, MsgButtons::YesNo) !=
            MsgResult::Yes) {
            showNotice();
            return;
        }
    }
    guarded(m_dialogs, [&] {
        doc.reload();
        // Reached only when the reload did not throw; after a failure the old stamp and notice
        // remain.
        stamp(doc);
    });
    showNotice();
}

void ExternalChanges::keepMine(TDocInfo &doc)
{
    Entry &entry = m_entries[&doc];
    entry.notice = Notice::None;
    // The file's present version counts as seen: neither check nor mayOverwrite brings it up again
    // until the stamp changes once more.
    entry.stamp = stampOf(entry.path);
    // The text differs from the file now: closing asks to save it.
    doc.Editor->setModified(true);
}

} // namespace orvex
