/*
 * Turns the open documents into a list of paths and carets, and opens such a list again later.
 * sessionOf() reads the documents without changing them; reopenSession() opens entry by entry,
 * gathers what went wrong, and reports it once the loop is done, in one box for failures and one
 * for missing files. The tab to show is picked last, after the opens have changed the current
 * document.
 */
#include "app/session.h"

#include "documents/docinfo.h"
#include "documents/documents.h"
#include "editor/memo.h"
#include "files/errors.h"
#include "ui/dialogs.h"

#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace orvex {

namespace {

// The message of a failed open, naming the file when the message does not.
QString failureText(const QString &path, const QString &message)
{
    return message.contains(path) ? message : QStringLiteral("%1: %2").arg(message, path);
}

} // namespace

LastSession sessionOf(const DocumentList &documents)
{
    LastSession session;
    for (int i = 0; i < int(documents.DocList().size()); ++i) {
        const TDocInfo &doc = *documents.DocList()[i];
        if (doc.Path.isEmpty())
            continue;
        // Documents without a path are left out, so the index is counted in the saved list: with
        // A, an unsaved one and B open and B current, CurrIndex() is 2 and current becomes 1.
        if (i == documents.CurrIndex())
            session.current = int(session.documents.size());
        session.documents.append({doc.Path, doc.Editor->selStart()});
    }
    return session;
}

void reopenSession(DocumentList &documents, Dialogs &dialogs, const LastSession &session,
                   const QStringList &skip)
{
    QStringList gone;
    QStringList failures;
    QSet<QString> tried; // a file named twice is tried and told once
    QString currentPath;
    for (int i = 0; i < session.documents.size(); ++i) {
        const SessionDocument &entry = session.documents[i];
        if (tried.contains(entry.path) || skip.contains(entry.path) ||
            documents.GetIndexOf(entry.path) >= 0)
            continue;
        tried.insert(entry.path);
        const QFileInfo file(entry.path);
        if (!file.exists()) {
            gone << entry.path;
            continue;
        }
        try {
            documents.openfile(entry.path);
        } catch (const PlatformError &error) {
            failures << failureText(entry.path, error.message());
            continue;
        }
        // The check makes sure the caret goes to the document just opened. The file may have
        // shrunk since: caret 500 in a text of 120 characters becomes 120.
        if (TDocInfo *doc = documents.currentDoc(); doc && doc->Path == entry.path)
            doc->Editor->setSelStart(std::clamp(entry.caret, 0, doc->Editor->textLength()));
        if (i == session.current)
            currentPath = entry.path;
    }
    if (failures.size() == 1)
        dialogs.messageBox(MsgType::Error, failures.first(), MsgButtons::Ok);
    else if (failures.size() > 1)
        dialogs.messageBox(
            MsgType::Error,
            QStringLiteral("%1 documents of the last session could not be opened:\n%2")
                .arg(failures.size())
                .arg(failures.join(u'\n')),
            MsgButtons::Ok);
    if (!gone.isEmpty()) {
        const QString intro = gone.size() == 1
                                  ? QStringLiteral("This document of the last session is gone:")
                                  : QStringLiteral("These documents of the last session are gone:");
        dialogs.messageBox(MsgType::Warning,
                           intro + QLatin1Char('\n') + gone.join(QLatin1Char('\n')),
                           MsgButtons::Ok);
    }
    // Looked up by path, as skipped entries and documents already open shift the indexes. An empty
    // path means the session's current entry was not opened here, and the tab stays as it is.
    if (const int index = documents.GetIndexOf(currentPath); !currentPath.isEmpty() && index >= 0)
        documents.selectFileTab(index);
}

} // namespace orvex
