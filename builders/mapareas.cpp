/*
 * Asks for a rectangle and a link in a dialog and inserts them as one image map area at the caret.
 * Without an editor the dialog is not even requested.
 */
#include "builders/mapareas.h"

#include "builders/tinputdlg.h"
#include "editor/memo.h"
#include "tags/edits.h"
#include "ui/dialogs.h"

namespace orvex::builders {

QString areaText(const AreaRect &rect, const QString &link)
{
    // The link is appended after the four numbers are filled in, so a "%1" within it is not taken
    // for a place to fill.
    return QStringLiteral("<AREA SHAPE=RECT COORDS=\"%1,%2,%3,%4\" HREF=")
               .arg(rect.left)
               .arg(rect.top)
               .arg(rect.right)
               .arg(rect.bottom) +
           typedValue(link) + QStringLiteral(">\r\n");
}

void insertArea(const BuilderContext &context, const std::function<TInputDlg &()> &window)
{
    TMemo *editor = context.editor;
    if (!editor)
        return;
    TInputDlg &dialog = window();
    if (context.dialogs.execDialog(dialog) != QDialog::Accepted)
        return;
    const AreaRect rect{dialog.left(), dialog.top(), dialog.right(), dialog.bottom()};
    insertAtCaret(*editor, areaText(rect, dialog.link()));
}

} // namespace orvex::builders
