#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace orvex {

class Dialogs;
class DocumentList;
class IniFile;

// The documents open at an exit, in tab order, with their carets, and the
// one that was current; kept in the settings file for the next start.
struct SessionDocument
{
    QString path;
    int caret = 0;
    friend bool operator==(const SessionDocument &, const SessionDocument &) = default;
};

struct LastSession
{
    QList<SessionDocument> documents;
    int current = -1; // index into documents, -1 for none
    friend bool operator==(const LastSession &, const LastSession &) = default;
};

// The open documents that have a file of their own.
LastSession sessionOf(const DocumentList &documents);

LastSession readLastSession(const IniFile &ini);
// Replaces the section; an empty session leaves none.
void writeLastSession(IniFile &ini, const LastSession &session);

// Opens the documents again, in their order, each with its caret, and
// selects the one that was current. Documents already open and those in
// skip (named on the command line) are passed over. Files that are gone are
// named together in one message; any other that cannot be opened (a folder,
// a FIFO, a file over the size limit) is told on its own.
void reopenSession(DocumentList &documents, Dialogs &dialogs, const LastSession &session,
                   const QStringList &skip = {});

} // namespace orvex
