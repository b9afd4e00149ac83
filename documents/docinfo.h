#pragma once

#include "files/filenames.h"
#include "files/pagefile.h"
#include "pages/encodings.h"
#include "pages/pagecodec.h"
#include "pages/pagesave.h"

#include <QString>

namespace orvex {

class DocumentHost;
class TMemo;

// One open document: its editor, the name on its tab, its path and whether
// it is bound to a file of its own on disk.
class TDocInfo
{
public:
    // How the text of a file is taken: opened as a page (its entities
    // become characters, the caret goes after the last of them) or as
    // written (a template, a project's files).
    enum class Loading { AsWritten, AsPage };

    // Makes the record and its editor and loads the file when a path is
    // given; throws PlatformError when the file cannot be loaded.
    TDocInfo(DocumentHost &host, const QString &path, Loading loading = Loading::AsWritten);
    ~TDocInfo();
    TDocInfo(const TDocInfo &) = delete;
    TDocInfo &operator=(const TDocInfo &) = delete;

    TMemo *Editor = nullptr;
    QString DisplayName;
    QString Path;
    bool Saved = false;
    // The encoding the file was read in and is written in, and whether it
    // starts with a byte-order mark.
    QString Encoding = encodings::Windows1252;
    bool ByteOrderMark = false;
    // The encoding the text's declaration named when the file was read or
    // last written (empty for none): a declaration changed since decides
    // the encoding of the next save.
    QString DeclaredEncoding;
    // The line ends the next save writes.
    pagecodec::LineEnds LineEnds = pagecodec::LineEnds::CrLf;
    // What the user should know about how the file was read or will be
    // written; shown in the status line while the document is current.
    QString Notice;

    // The largest file a document opens.
    static inline qint64 MaxFileBytes = DefaultPageLimit;

    void Activate();
    bool CloseDocument();
    // Writes the document, asking for a name when it has no file or when
    // saveAs is set. False when the user cancelled the dialog; a failed
    // write throws PlatformError.
    bool SaveDocument(bool saveAs);
    void WrapSelection(int tagNumber);
    int Search(const QString &findText, int start, bool keepFocus);
    void InsertText(int position, const QString &text);
    void CharsToEntities();
    void EntitiesToChars();
    // Changes the encoding of the next save; marks the document modified.
    void setEncoding(const QString &encoding);
    // Changes the line ends of the next save; marks the document modified.
    void setLineEnds(pagecodec::LineEnds lineEnds);
    // Takes the line ends the "Keep each file's line ends" option gives the
    // next save (the file's own, or CR LF), unless they were chosen in the
    // Line Ends menu.
    void followLineEndsOption();
    // Where the line ends of the next save come from, for the status line.
    QString lineEndsOrigin() const;

    // The file was renamed or moved to the path: the document follows it.
    void fileMoved(const QString &path);

    // Reads the file again as Open reads it, as one undo step; the caret
    // stays where it was. Throws PlatformError when the file cannot be read.
    void reload();

private:
    void createEditor();
    void load(Loading loading);
    pagecodec::Page readFile(Loading loading);
    void takeEncodingOf(const pagecodec::Page &page);
    pagecodec::SaveForm saveForm() const;
    // Whether the path has become a symbolic link, or leads elsewhere, since
    // the file was opened or last saved.
    bool linkPlanted() const;
    bool saveUnderAnotherName();

    DocumentHost &m_host;
    bool m_paddingDropped = false; // by the last read of the file
    // The encoding was chosen in the Encoding menu since the last read or
    // write of the file.
    bool m_encodingChosen = false;
    // The line ends of the file as last read or written (CR LF for a new
    // document), and whether the Line Ends menu chose others since the
    // file was last read.
    pagecodec::LineEnds m_fileLineEnds = pagecodec::LineEnds::CrLf;
    bool m_lineEndsChosen = false;
    // What the path led to, as a link, when the file was read or last
    // written; empty when it was no link.
    QString m_linkTarget;
};

} // namespace orvex
