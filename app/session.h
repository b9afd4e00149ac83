#pragma once

#include "app/settingsfile.h"

#include <QStringList>

namespace orvex {

class Dialogs;
class DocumentList;

// The open documents that have a file of their own.
LastSession sessionOf(const DocumentList &documents);

// Opens the documents again, in their order, each with its caret, and
// selects the one that was current. Documents already open and those in
// skip (named on the command line) are passed over. Files that are gone are
// named together in one message, and those that cannot be opened (a folder,
// a FIFO, a file over the size limit) together in another.
void reopenSession(DocumentList &documents, Dialogs &dialogs, const LastSession &session,
                   const QStringList &skip = {});

} // namespace orvex
