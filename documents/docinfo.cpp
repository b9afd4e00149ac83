/*
 * Loads a page file into an editor, remembers its encoding and line ends, and writes it back in
 * the form these and the options give. Reading goes through readFile(), which decodes and checks
 * the bytes, then into the editor, then to takeEncodingOf(), which must come after because it
 * looks at the editor's text. SaveDocument() settles the name, puts its questions to the user, and
 * takes over the written encoding and line ends only once the file is written. The host supplies
 * dialogs, widgets and options and must outlive the record.
 */
#include "documents/docinfo.h"

#include "documents/documenthost.h"
#include "editor/editorappearance.h"
#include "editor/memo.h"
#include "files/errors.h"
#include "files/filesave.h"
#include "pages/entities.h"
#include "pages/nulbytes.h"
#include "pages/pagecodec.h"
#include "tags/catalogue.h"
#include "tags/textops.h"
#include "ui/beep.h"
#include "ui/dialogs.h"

#include <QFile>
#include <QStackedWidget>
#include <QTextCursor>

#include <algorithm>

namespace orvex {

namespace {

const QString SaveDialogTitle = QStringLiteral("Save File As");
const QString SaveDialogFilter = QStringLiteral("HTML Files|*.html, *.htm|XHTML Files|*.xhtml");
const QString SaveDialogExtension = QStringLiteral("htm");

// Puts a whole converted text into the editor as one undo step, with the
// caret after the last replacement.
void replaceText(TMemo &editor, const entities::Conversion &conversion)
{
    // With nothing replaced, the text, the undo history and the modified mark stay untouched.
    if (conversion.replacements == 0)
        return;
    QTextCursor cursor = editor.textCursor();
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.insertText(TMemo::normalizedBreaks(conversion.text));
    cursor.endEditBlock();
    editor.setTextCursor(cursor);
    // The insertion leaves the cursor at the end of the text, so the caret is placed afterwards;
    // its position counts in the converted text.
    editor.setSelStart(conversion.caret);
}

} // namespace

TDocInfo::TDocInfo(DocumentHost &host, const QString &path, Loading loading) : m_host(host)
{
    createEditor();
    Path = path;
    DisplayName = displayNameOf(path);
    Saved = false;
    if (!path.isEmpty()) {
        try {
            load(loading);
        } catch (...) {
            // The destructor does not run for a constructor that throws, so the editor has to be
            // deleted here.
            delete Editor;
            Editor = nullptr;
            throw;
        }
        Saved = true;
        m_linkTarget = linkTargetOf(path);
    }
    Editor->setModified(false);
    m_host.documentOpened(*this);
}

TDocInfo::~TDocInfo()
{
    // The editor is null after CloseDocument(), and deleting null does nothing. Otherwise it still
    // belongs to a parent widget, which must not be destroyed before this record.
    delete Editor;
}

void TDocInfo::createEditor()
{
    Editor = new TMemo(m_host.holdingPanel());
    Editor->hide();
    Editor->setFont(m_host.editorAppearance().EditorFont);
    // The handlers capture the host rather than this record, and with the editor as context they
    // are disconnected when it is deleted.
    QObject::connect(Editor, &TMemo::keywordMenuRequested, Editor,
                     [host = &m_host](const QPoint &pos) { host->showKeywordMenu(pos); });
    QObject::connect(Editor, &TMemo::filesDropped, Editor,
                     [host = &m_host](const QStringList &paths) { host->openDroppedFiles(paths); });
}

void TDocInfo::load(Loading loading)
{
    pagecodec::Page page = readFile(loading);
    // The document area's editor fills its room.
    Editor->prepareShownSize(m_host.documentArea()->contentsRect().size());
    Editor->setText(page.decoded.text);
    page.decoded.text.clear();
    if (page.decoded.caret >= 0)
        Editor->setSelStart(page.decoded.caret);
    takeEncodingOf(page);
}

pagecodec::Page TDocInfo::readFile(Loading loading)
{
    // The bytes go as soon as they are decoded: the text is decoded in the
    // editor's own form, so the editor takes it without a copy.
    const QByteArray bytes = readPageFile(Path, MaxFileBytes);
    // Entities are converted only when the file is opened as a page and the option is on; a
    // template or a project's file keeps them as written.
    const bool convert = loading == Loading::AsPage && m_host.pageFileOptions().convertEntities;
    pagecodec::Page page = pagecodec::readPage(bytes, pagecodec::Breaks::Lf,
                                               convert ? pagecodec::Entities::ToCharacters
                                                       : pagecodec::Entities::AsWritten);
    // The text ends at the first NUL: only padding may be left out.
    const NulBytes nul = findNulBytes(bytes, page.encoding, page.byteOrderMark);
    // Thrown before the new text reaches the editor: a reload that fails here leaves the old text
    // in place.
    if (nul == NulBytes::Inside)
        throw PlatformError(nulBytesMessage(Path));
    m_paddingDropped = nul == NulBytes::Padding;
    return page;
}

void TDocInfo::takeEncodingOf(const pagecodec::Page &page)
{
    Encoding = page.encoding;
    ByteOrderMark = page.byteOrderMark;
    DeclaredEncoding =
        pagecodec::declaredEncodingOfText(Editor->leadingText(pagecodec::DeclarationWindow));
    m_encodingChosen = false;
    m_fileLineEnds = page.decoded.lineEnds;
    // Cleared before followLineEndsOption(), which returns at once while a choice stands.
    m_lineEndsChosen = false;
    followLineEndsOption();
    Notice = pagecodec::noticeOf(page);
    if (Notice.isEmpty())
        Notice = pagecodec::declarationConflict(Editor->leadingText(pagecodec::DeclarationWindow),
                                                Encoding);
    if (m_paddingDropped)
        Notice = Notice.isEmpty() ? nulPaddingNotice() : nulPaddingNotice() + u' ' + Notice;
}

void TDocInfo::reload()
{
    const pagecodec::Page page = readFile(Loading::AsPage);
    const int caret = Editor->selStart();
    {
        EditBlock step(Editor);
        QTextCursor cursor = Editor->textCursor();
        cursor.select(QTextCursor::Document);
        cursor.insertText(page.decoded.text);
    }
    // The new text may be shorter: a caret at 500 in a text now 300 long goes to 300.
    Editor->setSelStart(std::min(caret, Editor->textLength()));
    // The file may be in another encoding now: the next save writes it as
    // it was read.
    takeEncodingOf(page);
    Editor->setModified(false);
}

void TDocInfo::Activate()
{
    applyEditorAppearance(*Editor, m_host.editorAppearance());
    auto *area = static_cast<QStackedWidget *>(m_host.documentArea());
    // The first activation moves the editor from the holding panel into the stack; later ones find
    // it there.
    if (area->indexOf(Editor) < 0)
        area->addWidget(Editor);
    // Set on each activation, because saving under another name or moving the file changes
    // DisplayName.
    Editor->setAccessibleName(DisplayName);
    area->setCurrentWidget(Editor);
    Editor->show();
}

bool TDocInfo::CloseDocument()
{
    bool result = true;
    if (Editor->modified()) {
        const QString question = QStringLiteral("Save changes to %1?").arg(upperAscii(DisplayName));
        switch (
            m_host.dialogs().messageBox(MsgType::Confirmation, question, MsgButtons::YesNoCancel)) {
        case MsgResult::Yes:
            // A save dialog cancelled after Yes keeps the document and its
            // changes: closing it unsaved would lose the work.
            result = SaveDocument(false);
            break;
        case MsgResult::Cancel:
            result = false;
            break;
        // No closes without saving: the result stays true and the changes go with the editor.
        default:
            break;
        }
    }
    if (result) {
        delete Editor;
        Editor = nullptr;
    }
    return result;
}

bool TDocInfo::SaveDocument(bool saveAs)
{
    // A document without a file is asked for a name even on a plain Save; cancelling here leaves
    // name and path as they were.
    if (!Saved || saveAs) {
        FileDialogOptions options{SaveDialogTitle, SaveDialogFilter, SaveDialogExtension,
                                  DisplayName, true};
        const std::optional<QString> chosen = m_host.dialogs().saveFileName(options);
        if (!chosen)
            return false;
        DisplayName = displayNameOf(*chosen);
        Path = *chosen;
        m_host.showDocumentState(QStringLiteral("Saving File..."));
    }
    // After Save As the user has just named the file, so the link check is skipped. This also ends
    // the recursion, since saveUnderAnotherName() calls SaveDocument(true).
    if (!saveAs && linkPlanted())
        return saveUnderAnotherName();
    if (!m_host.mayOverwrite(*this))
        return false;
    // The text lives until the file is written, as the bytes do: freed in
    // between, the next save's copies of a large page cost page faults.
    const QString text = Editor->text();
    const pagecodec::SavedPage page = pagecodec::savePage(
        text, {Encoding, ByteOrderMark, DeclaredEncoding, saveForm(), m_encodingChosen});
    if (!page.warning.isEmpty() &&
        m_host.dialogs().messageBox(MsgType::Warning,
                                    page.warning + QStringLiteral(" Save it all the same?"),
                                    MsgButtons::YesNo) != MsgResult::Yes)
        return false;
    // A failed save leaves the old content whole.
    FileSave save = saveFile(Path, page.bytes, m_host.safetyCopies());
    // The first try stopped for want of a safety copy; only a Yes repeats it with leave to
    // overwrite without one.
    if (save.status == FileSave::Status::NoSafetyCopy) {
        if (m_host.dialogs().messageBox(MsgType::Warning, withoutCopyQuestion(Path),
                                        MsgButtons::YesNo) != MsgResult::Yes)
            return false;
        save = saveFile(Path, page.bytes, m_host.safetyCopies(), WithoutCopy::Overwrite);
    }
    // Throws before the fields below change, so after a failed write a modified document still
    // counts as modified and keeps its encoding.
    throwIfFailed(save, Path);
    // Where the path leads now becomes what linkPlanted() compares with, so the next plain Save
    // does not ask about the same link.
    m_linkTarget = linkTargetOf(Path);
    Encoding = page.encoding;
    ByteOrderMark = page.byteOrderMark;
    DeclaredEncoding = page.declared;
    m_encodingChosen = false;
    // The line ends just written are now the file's own, which followLineEndsOption() gives back
    // while the keep option is on.
    m_fileLineEnds = LineEnds;
    Editor->setModified(false);
    Notice = page.notice;
    Saved = true;
    m_host.documentWritten(*this);
    messageBeep(BeepKind::Asterisk);
    m_host.documentSaved();
    return true;
}

void TDocInfo::fileMoved(const QString &path)
{
    Path = path;
    DisplayName = displayNameOf(path);
    m_linkTarget = linkTargetOf(path);
    // The file is the one read, under its new name: changes to it are
    // watched there.
    m_host.documentWritten(*this);
}

bool TDocInfo::linkPlanted() const
{
    if (!Saved)
        return false;
    const QString target = linkTargetOf(Path);
    // A path that was a plain file has an empty m_linkTarget, so a link found there now counts as
    // planted. A link still leading to the same place does not, nor does one replaced by a plain
    // file.
    return !target.isEmpty() && target != m_linkTarget;
}

// The name now leads elsewhere (another user may have put a link there): the
// file it leads to is not written unless the user chooses it by name.
bool TDocInfo::saveUnderAnotherName()
{
    const QString question =
        QStringLiteral("%1 is now a link to %2; it was not when the document was opened or last "
                       "saved. Orvex does not write through it. Save the document under another "
                       "name?")
            .arg(Path, linkTargetOf(Path));
    if (m_host.dialogs().messageBox(MsgType::Warning, question, MsgButtons::YesNo) !=
        MsgResult::Yes)
        return false;
    return SaveDocument(true);
}

void TDocInfo::WrapSelection(int tagNumber)
{
    if (const TTag *tag = m_host.tagCatalogue().at(tagNumber))
        wrapSelection(*Editor, *tag);
}

int TDocInfo::Search(const QString &findText, int start, bool keepFocus)
{
    return searchText(*Editor, findText, start, keepFocus);
}

void TDocInfo::InsertText(int position, const QString &text)
{
    insertText(*Editor, position, text);
}

void TDocInfo::CharsToEntities()
{
    replaceText(*Editor, entities::charsToEntities(Editor->text()));
}

void TDocInfo::EntitiesToChars()
{
    replaceText(*Editor, entities::entitiesToChars(Editor->text()));
}

void TDocInfo::setEncoding(const QString &encoding)
{
    if (encoding == Encoding)
        return;
    ByteOrderMark = pagecodec::byteOrderMarkAfterChange(encoding, ByteOrderMark);
    Encoding = encoding;
    // Passed to savePage() with the next save, and cleared once the file is written or read again.
    m_encodingChosen = true;
    Editor->setModified(true);
    Notice =
        pagecodec::declarationConflict(Editor->leadingText(pagecodec::DeclarationWindow), encoding);
}

void TDocInfo::setLineEnds(pagecodec::LineEnds lineEnds)
{
    // Chosen even where they were already: the option no longer moves them.
    m_lineEndsChosen = true;
    if (lineEnds == LineEnds)
        return;
    LineEnds = lineEnds;
    // The editor's text does not change with the line ends, so the mark is set by hand for closing
    // to offer a save.
    Editor->setModified(true);
}

void TDocInfo::followLineEndsOption()
{
    if (m_lineEndsChosen)
        return;
    // With the option on, a file read with LF is saved with LF; with it off, the same file gets CR
    // LF.
    LineEnds = m_host.pageFileOptions().keepLineEnds ? m_fileLineEnds : pagecodec::LineEnds::CrLf;
}

QString TDocInfo::lineEndsOrigin() const
{
    if (m_lineEndsChosen)
        return QStringLiteral("Chosen in Document, Line Ends");
    if (m_host.pageFileOptions().keepLineEnds)
        return Saved ? QStringLiteral("The file's own line ends (Keep each file's line ends)")
                     : QStringLiteral("A new document's line ends");
    return QStringLiteral("Every save writes CR LF (Keep each file's line ends is off)");
}

pagecodec::SaveForm TDocInfo::saveForm() const
{
    // The entity option is read at the moment of saving, so a change to it applies to documents
    // already open.
    return {LineEnds, m_host.pageFileOptions().convertEntities ? pagecodec::Entities::ToCharacters
                                                               : pagecodec::Entities::AsWritten};
}

} // namespace orvex
