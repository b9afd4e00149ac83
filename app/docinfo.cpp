#include "app/docinfo.h"

#include "app/tform1.h"
#include "platform/dialogs.h"
#include "platform/errors.h"
#include "platform/memo.h"
#include "tags/textops.h"

#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QStackedWidget>

namespace orvex {

namespace {

// The largest file an editor takes.
constexpr qint64 MaxFileBytes = 32758;

// The text of a file's bytes: up to the first NUL, every line break CR LF.
QString documentText(const QByteArray &bytes)
{
    const qsizetype nul = bytes.indexOf('\0');
    return QString::fromLatin1(nul < 0 ? bytes : bytes.left(nul));
}

} // namespace

QString fileNamePart(const QString &path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString lowerAscii(const QString &text)
{
    QString result = text;
    for (QChar &c : result) {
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
            delete Editor;
            Editor = nullptr;
            throw;
        }
        Saved = true;
    }
    Editor->setModified(false);
}

TDocInfo::~TDocInfo()
{
    delete Editor;
}

void TDocInfo::createEditor()
{
    Editor = new TMemo(m_form.holdingPanel());
    Editor->hide();
    Editor->setFont(m_form.EditorFont);
    QObject::connect(Editor, &TMemo::keywordMenuRequested, &m_form,
                     [form = &m_form](const QPoint &pos) { form->keywordPopup()->popup(pos); });
}

void TDocInfo::load()
{
    QFile file(Path);
    if (QFileInfo(Path).isDir() || !file.open(QIODevice::ReadOnly))
        throw PlatformError(QStringLiteral("Cannot open file %1").arg(Path));
    if (file.size() > MaxFileBytes)
        throw PlatformError(QStringLiteral("Text greater than 32K"));
    const QByteArray bytes = file.read(MaxFileBytes + 1);
    if (bytes.size() > MaxFileBytes)
        throw PlatformError(QStringLiteral("Text greater than 32K"));
    Editor->setText(documentText(bytes));
}

void TDocInfo::Activate()
{
    QPalette palette = Editor->palette();
    palette.setColor(QPalette::Base, m_form.EditorBackgroundColor);
    palette.setColor(QPalette::Text, m_form.EditorFontColor);
    Editor->setPalette(palette);
    Editor->setFont(m_form.EditorFont);
    auto *area = static_cast<QStackedWidget *>(m_form.documentArea());
    if (area->indexOf(Editor) < 0)
        area->addWidget(Editor);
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
            m_form.dialogs().messageBox(MsgType::Confirmation, question, MsgButtons::YesNoCancel)) {
        case MsgResult::Yes:
            SaveDocument(false);
            break;
        case MsgResult::Cancel:
            result = false;
            break;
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

void TDocInfo::SaveDocument(bool) {}

void TDocInfo::WrapSelection(int tagNumber)
{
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

void TDocInfo::CharsToEntities() {}

void TDocInfo::EntitiesToChars() {}

} // namespace orvex
