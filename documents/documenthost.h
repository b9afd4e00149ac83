#pragma once

#include "pages/pagesave.h"

#include <QDateTime>
#include <QStringList>

class QPoint;
class QWidget;

namespace orvex {

class Dialogs;
class SafetyCopies;
struct EditorAppearance;
class TagCatalogue;
class TDocInfo;

// What an open document needs from the window it is shown in: the dialogs,
// where its editor lives, the look of editors, the tag table, the status
// line and the keyword menu. The main window provides it; tests may give a
// small stand-in.
class DocumentHost
{
public:
    virtual ~DocumentHost() = default;

    virtual Dialogs &dialogs() = 0;
    // The parent of editors that are not on show.
    virtual QWidget *holdingPanel() const = 0;
    // The stacked widget the current editor is shown in.
    virtual QWidget *documentArea() const = 0;
    virtual const TagCatalogue &tagCatalogue() const = 0;
    // How editors look; each takes it when it is shown.
    virtual const EditorAppearance &editorAppearance() const = 0;
    // The state field of the status line ("Saving File...").
    virtual void showDocumentState(const QString &text) = 0;
    virtual void showKeywordMenu(const QPoint &position) = 0;
    virtual void openDroppedFiles(const QStringList &paths) = 0;
    // A document was written, possibly under a new name: the tabs follow.
    virtual void documentSaved() = 0;

    // How page files are read and written (the Options window's choices).
    virtual pagecodec::PageFileOptions pageFileOptions() const { return {}; }

    // A document holds its path and text: from now on it is followed for
    // recovery and for changes made to its file by other programs.
    virtual void documentOpened(TDocInfo &) {}
    // Asked before a save onto the document's file; false keeps the file.
    virtual bool mayOverwrite(TDocInfo &) { return true; }
    // Where the old bytes of a file overwritten in place are kept meanwhile.
    virtual SafetyCopies *safetyCopies() { return nullptr; }
    // The document's file has just been written by the document itself.
    virtual void documentWritten(TDocInfo &) {}
    // The document was given back from a recovery file whose text was last
    // changed at lastChange, after documentOpened.
    virtual void documentRecovered(TDocInfo &, const QDateTime &) {}

protected:
    DocumentHost() = default;
    DocumentHost(const DocumentHost &) = default;
    DocumentHost &operator=(const DocumentHost &) = default;
};

} // namespace orvex
