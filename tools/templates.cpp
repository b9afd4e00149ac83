#include "tools/templates.h"

#include "app/docinfo.h"
#include "app/tform1.h"
#include "platform/dialogs.h"
#include "platform/memo.h"
#include "platform/pagecodec.h"
#include "tools/ttemplatesdlg.h"

namespace orvex::tools {

QString newDocumentName(int count)
{
    return QStringLiteral("doc%1").arg(count);
}

void newFile(TForm1 &form)
{
    TTemplatesDlg &chooser = *form.templatesDlg();
    chooser.FormActivate();
    if (form.dialogs().execDialog(chooser) != QDialog::Accepted)
        return;
    const int row = chooser.selectedRow();
    if (row < 0)
        return;
    form.TemplateIndex = row;
    form.guarded([&form] { createTemplateDoc(form); });
    if (form.CurrIndex != -1 && form.currmemo)
        form.currmemo->setFocus();
}

void createTemplateDoc(TForm1 &form)
{
    ++form.NewDocCount;
    const QString file = form.TemplateFiles.value(form.TemplateIndex);
    const bool blank = file.isEmpty() || file == QLatin1String(NoTemplateFile);
    // The template's text stays as written: no entity conversion here.
    auto doc = std::make_unique<TDocInfo>(form, blank ? QString() : file);
    // A template says its encoding with a mark or a declaration; without
    // either, a new document is Windows-1252.
    if (!doc->ByteOrderMark &&
        !pagecodec::declaredLabel(doc->Editor->leadingText(pagecodec::DeclarationWindow)))
        doc->Encoding = encodings::Windows1252;
    doc->DisplayName = newDocumentName(form.NewDocCount);
    doc->Path.clear();
    doc->Editor->setModified(false);
    doc->Saved = false;
    form.DocList.push_back(std::move(doc));
    form.DisplayTabs();
    form.selectFileTab(int(form.DocList.size()) - 1);
}

} // namespace orvex::tools
