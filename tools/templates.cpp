#include "tools/templates.h"

#include "app/docinfo.h"
#include "app/tform1.h"
#include "platform/dialogs.h"
#include "platform/memo.h"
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
    if (form.documents().CurrIndex != -1 && form.documents().currmemo)
        form.documents().currmemo->setFocus();
}

void createTemplateDoc(TForm1 &form)
{
    ++form.documents().NewDocCount;
    const QString file = form.TemplateFiles.value(form.TemplateIndex);
    const bool blank = file.isEmpty() || file == QLatin1String(NoTemplateFile);
    // The template's text stays as written: no entity conversion here.
    auto doc = std::make_unique<TDocInfo>(form, blank ? QString() : file);
    doc->DisplayName = newDocumentName(form.documents().NewDocCount);
    doc->Path.clear();
    doc->Editor->setModified(false);
    doc->Saved = false;
    form.documents().DocList.push_back(std::move(doc));
    form.documents().DisplayTabs();
    form.documents().selectFileTab(int(form.documents().DocList.size()) - 1);
}

} // namespace orvex::tools
