/*
 * Ties the editor of an open document to a path on disk and moves the text between the two. The
 * constructor makes a hidden editor, loads the file when a path is given and then reports to the
 * form; Activate later brings that editor to the front. Text goes through the cp1252 conversion in
 * both directions, and a save first turns characters into entities. CloseDocument may call
 * SaveDocument and then destroys the editor, after which the record can no longer be edited, shown
 * or saved.
 */
#include "app/docinfo.h"

#include "app/filewatcher.h"
#include "app/tform1.h"
#include "platform/beep.h"
#include "platform/cp1252.h"
#include "platform/dialogs.h"
#include "platform/errors.h"
#include "platform/memo.h"
#include "tags/entities.h"
#include "tags/textops.h"
#include "ui_tform1.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QSaveFile>
#include <QStackedWidget>

namespace orvex {

namespace {

// The largest file an editor takes.
constexpr qint64 MaxFileBytes = 32758;

const QString SaveDialogTitle = QStringLiteral("Save File As");
const QString SaveDialogFilter = QStringLiteral("HTML Files|*.html, *.htm");
const QString SaveDialogExtension = QStringLiteral("htm");

// Puts a whole converted text into the editor as one undo step, with the
// caret after the last replacement.
void replaceText(TMemo &editor, const entities::Conversion &conversion)
{
    // Without a replacement the editor is left alone, so no empty undo step appears and the caret
    // stays where it was.
    if (conversion.replacements == 0)
        return;
    QTextCursor cursor = editor.textCursor();
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    // Inserting over a selection of the whole document keeps the earlier undo history, which
    // setting the text anew would clear.
    cursor.insertText(TMemo::normalizedBreaks(conversion.text));
    cursor.endEditBlock();
    editor.setTextCursor(cursor);
    editor.setSelStart(conversion.caret);
}

// Writes the bytes to a new file that replaces the old one only when the
// whole write succeeded, so a failed save leaves the old content whole.
void writeFile(const QString &path, const QByteArray &bytes)
{
    if (QFileInfo(path).isDir())
        throw PlatformError(QStringLiteral("Cannot create file %1").arg(path));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw PlatformError(QStringLiteral("Cannot create file %1").arg(path));
    // commit() does not notice a failed write of the buffered bytes: it would
    // put a truncated file in place of the old one. flush() does.
    if (file.write(bytes) != bytes.size() || !file.flush() || !file.commit())
        throw PlatformError(QStringLiteral("Stream write error"));
}

} // namespace

QString fileNamePart(const QString &path)
{
    // Without a "/" lastIndexOf gives -1, so the cut starts at 0 and the whole text comes back; a
    // path ending in "/" gives an empty name.
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString lowerAscii(const QString &text)
{
    QString result = text;
    for (QChar &c : result) {
        // Comparing against plain letters keeps the result independent of the locale: "É.HTM"
        // becomes "É.htm".
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + ('a' - 'A'));
    }
    return result;
}

QString upperAscii(const QString &text)
{
    QString result = text;
    for (QChar &c : result) {
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - ('a' - 'A'));
    }
    return result;
}

TDocInfo::TDocInfo(TForm1 &form, const QString &path) : m_form(form)
{
    createEditor();
    Path = path;
    DisplayName = lowerAscii(fileNamePart(path));
    Saved = false;
    if (!path.isEmpty()) {
        try {
            load();
        } catch (...) {
            // The destructor does not run for an object whose constructor throws, so the editor
            // has to be deleted here.
            delete Editor;
            Editor = nullptr;
            throw;
        }
        Saved = true;
    }
    // A new or just loaded document counts as unchanged, so closing it straight away asks nothing.
    Editor->setModified(false);
    m_form.documentOpened(*this);
}

TDocInfo::~TDocInfo()
{
    // Editor is null after a successful CloseDocument, and deleting null does nothing.
    delete Editor;
}

void TDocInfo::createEditor()
{
    Editor = new TMemo(m_form.holdingPanel());
    Editor->hide();
    Editor->setFont(m_form.EditorFont);
    QObject::connect(Editor, &TMemo::keywordMenuRequested, &m_form,
                     [form = &m_form](const QPoint &pos) { form->keywordPopup()->popup(pos); });
    QObject::connect(Editor, &TMemo::filesDropped, &m_form, &TForm1::openDroppedFiles);
}

void TDocInfo::load()
{
    QFile file(Path);
    if (QFileInfo(Path).isDir() || !file.open(QIODevice::ReadOnly))
        throw PlatformError(QStringLiteral("Cannot open file %1").arg(Path));
    if (file.size() > MaxFileBytes)
        throw PlatformError(QStringLiteral("Text greater than 32K"));
    // Asking for one byte more than the limit catches a file that grew after the size check or
    // reports too small a size: 32758 bytes pass, 32759 are refused.
    const QByteArray bytes = file.read(MaxFileBytes + 1);
    if (bytes.size() > MaxFileBytes)
        throw PlatformError(QStringLiteral("Text greater than 32K"));
    Editor->setText(cp1252::loadText(bytes));
}

void TDocInfo::Activate()
{
    m_form.applyEditorAppearance(*Editor);
    auto *area = static_cast<QStackedWidget *>(m_form.documentArea());
    // The editor starts out in the holding panel and moves into the stack at its first activation;
    // later ones find it there. The cast above relies on the document area being a QStackedWidget.
    if (area->indexOf(Editor) < 0)
        area->addWidget(Editor);
    Editor->setAccessibleName(DisplayName);
    area->setCurrentWidget(Editor);
    Editor->show();
}

// Returns true when the document may go, and the editor is then already destroyed. If SaveDocument
// throws, the exception leaves before the delete, so the editor and its text survive.
bool TDocInfo::CloseDocument()
{
    bool result = true;
    if (Editor->modified()) {
        const QString question = QStringLiteral("Save changes to %1?").arg(upperAscii(DisplayName));
        switch (
            m_form.dialogs().messageBox(MsgType::Confirmation, question, MsgButtons::YesNoCancel)) {
        case MsgResult::Yes:
            // A save dialog cancelled after Yes keeps the document and its
            // changes: closing it unsaved would lose the work.
            result = SaveDocument(false);
            break;
        case MsgResult::Cancel:
            result = false;
            break;
        // Any other answer, such as No, leaves the result true and the changes are dropped.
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
    if (!Saved || saveAs) {
        FileDialogOptions options{SaveDialogTitle, SaveDialogFilter, SaveDialogExtension,
                                  DisplayName, true};
        const std::optional<QString> chosen = m_form.dialogs().saveFileName(options);
        if (!chosen)
            return false;
        DisplayName = lowerAscii(fileNamePart(*chosen));
        Path = *chosen;
        QLabel *state = m_form.form()->Label2;
        state->setText(QStringLiteral("Saving File..."));
        state->repaint();
    }
    // This comes after the dialog because the check compares the path about to be written with the
    // one last stamped. A refusal ends the save before anything is written.
    if (!m_form.externalChanges().mayOverwrite(*this))
        return false;
    // The conversion works on a copy of the text: the file gets the entities while the editor
    // keeps its characters.
    const entities::Conversion converted = entities::charsToEntities(Editor->text());
    writeFile(Path, cp1252::saveBytes(converted.text));
    // Reached only when the write did not throw, so a failed save leaves the document marked as
    // modified.
    Editor->setModified(false);
    Saved = true;
    // The stamp has to follow the write; an older one would make this save look like a change by
    // another program.
    m_form.externalChanges().stamp(*this);
    messageBeep(BeepKind::Asterisk);
    m_form.DisplayTabs();
    m_form.selectFileTab(m_form.CurrIndex);
    return true;
}

void TDocInfo::WrapSelection(int tagNumber)
{
    // A number without a tag gives null, and the selection then stays as it is.
    if (const TTag *tag = m_form.Tags.at(tagNumber))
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

} // namespace orvex
