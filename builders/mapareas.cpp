#include "builders/mapareas.h"

#include "app/tform1.h"
#include "builders/tinputdlg.h"
#include "platform/dialogs.h"
#include "platform/memo.h"
#include "tags/edits.h"

namespace orvex::builders {

QString areaText(const AreaRect &rect, const QString &link)
{
    return QStringLiteral("<AREA SHAPE=RECT COORDS=\"%1,%2,%3,%4\" HREF=")
               .arg(rect.left)
               .arg(rect.top)
               .arg(rect.right)
               .arg(rect.bottom) +
           typedValue(link) + QStringLiteral(">\r\n");
}

void insertArea(TForm1 &form)
{
    TMemo *editor = currentEditor(form);
    if (!editor)
        return;
    TInputDlg &dialog = *form.inputDlg();
    if (form.dialogs().execDialog(dialog) != QDialog::Accepted)
        return;
    const AreaRect rect{dialog.left(), dialog.top(), dialog.right(), dialog.bottom()};
    form.InsertTag(editor->selStart(), areaText(rect, dialog.link()));
}

} // namespace orvex::builders
