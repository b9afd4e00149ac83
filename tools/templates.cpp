/*
 * Keeps the templates as two parallel lists and turns the chosen one into a new, unsaved document.
 * newFile() runs the chooser and stores the picked row in TemplateIndex, from which
 * CreateTemplateDoc() takes the file. Adding, removing or replacing templates emits changed(),
 * while clear() empties the lists without a signal.
 */
#include "tools/templates.h"

#include "documents/docinfo.h"
#include "documents/documents.h"
#include "editor/memo.h"
#include "pages/pagecodec.h"
#include "tools/ttemplatesdlg.h"
#include "ui/dialogs.h"

namespace orvex::tools {

QString newDocumentName(int count)
{
    return QStringLiteral("doc%1").arg(count);
}

Templates::Templates(DocumentList &documents, Dialogs &dialogs)
    : m_documents(documents), m_dialogs(dialogs)
{
}

void Templates::newFile(TTemplatesDlg &chooser)
{
    chooser.FormActivate();
    if (m_dialogs.execDialog(chooser) != QDialog::Accepted)
        return;
    const int row = chooser.selectedRow();
    if (row < 0)
        return;
    TemplateIndex = row;
    guarded(m_dialogs, [this] { CreateTemplateDoc(); });
    if (m_documents.CurrIndex() != -1 && m_documents.currmemo())
        m_documents.currmemo()->setFocus();
}

void Templates::CreateTemplateDoc()
{
    const int number = m_documents.nextNewDocNumber();
    // An index outside the list gives an empty string here, and so a blank document.
    const QString file = TemplateFiles.value(TemplateIndex);
    const bool blank = file.isEmpty() || file == QLatin1String(NoTemplateFile);
    // The template's text stays as written: no entity conversion here.
    auto doc = std::make_unique<TDocInfo>(m_documents.host(), blank ? QString() : file);
    // A template says its encoding with a mark or a declaration; without
    // either, a new document is Windows-1252.
    if (!doc->ByteOrderMark &&
        !pagecodec::declaredLabel(doc->Editor->leadingText(pagecodec::DeclarationWindow)))
        doc->Encoding = encodings::Windows1252;
    doc->DisplayName = newDocumentName(number);
    // The document was loaded from the template's path; without it, the new document does not pass
    // for the template file itself.
    doc->Path.clear();
    doc->Editor->setModified(false);
    doc->Saved = false;
    m_documents.addDocument(std::move(doc));
}

void Templates::addTemplate(const QString &description, const QString &file)
{
    TemplateNames.append(description);
    TemplateFiles.append(file);
    Q_EMIT changed();
}

void Templates::removeTemplate(int index)
{
    if (index < 0 || index >= TemplateNames.size())
        return;
    TemplateNames.removeAt(index);
    // Both lists are public and may differ in length, so the files are checked on their own.
    if (index < TemplateFiles.size())
        TemplateFiles.removeAt(index);
    Q_EMIT changed();
}

void Templates::setTemplates(const QStringList &names, const QStringList &files)
{
    // Setting equal lists stays silent, so listeners have nothing to save.
    if (names == TemplateNames && files == TemplateFiles)
        return;
    TemplateNames = names;
    TemplateFiles = files;
    Q_EMIT changed();
}

void Templates::clear()
{
    TemplateNames.clear();
    TemplateFiles.clear();
    TemplateIndex = 0;
}

} // namespace orvex::tools
