#include "builders/references.h"

#include "builders/builderstate.h"
#include "builders/treferencedlg.h"
#include "editor/memo.h"
#include "files/filenames.h"
#include "tags/edits.h"
#include "ui/dialogs.h"

namespace orvex::builders {

QStringList referenceProtocols()
{
    return {QStringLiteral("(none)"),    QStringLiteral("#"),       QStringLiteral("ftp://"),
            QStringLiteral("gopher://"), QStringLiteral("http://"), QStringLiteral("https://"),
            QStringLiteral("mailto:"),   QStringLiteral("news:"),   QStringLiteral("wais://")};
}

QString linkAddress(int protocolRow, const QString &remote, const QString &local)
{
    QString address;
    const QStringList protocols = referenceProtocols();
    if (protocolRow > 0 && protocolRow < protocols.size())
        address += protocols.at(protocolRow);
    address += remote;
    address += local;
    return address;
}

QString linkOpenText(const QString &address)
{
    return QStringLiteral("<A HREF=\"") + typedValue(address) + QStringLiteral("\">");
}

QString fileReference(const QString &path)
{
    return lowerAscii(fileNamePart(path));
}

QString imageText(const QString &path)
{
    return QStringLiteral("<IMG SRC=\"") + typedValue(fileReference(path)) +
           QStringLiteral("\" ALT=\"[IMAGE]\">");
}

std::optional<QString> chooseImage(const BuilderContext &context)
{
    QString &lastFile = context.state.imageFile;
    const std::optional<QString> path =
        context.dialogs.openFileName({QString::fromLatin1(ImageDialogTitle),
                                      QString::fromLatin1(ImageFilter), QString(), lastFile});
    if (path)
        lastFile = *path;
    return path;
}

void insertLink(const BuilderContext &context, const std::function<TReferenceDlg &()> &window)
{
    TMemo *editor = context.editor;
    if (!editor)
        return;
    TReferenceDlg &dialog = window();
    if (context.dialogs.execDialog(dialog) != QDialog::Accepted)
        return;
    const QString address = linkAddress(dialog.protocolRow(), dialog.remote(), dialog.local());
    wrapWith(*editor, linkOpenText(address), QString::fromLatin1(LinkCloseText));
}

void insertImage(const BuilderContext &context)
{
    TMemo *editor = context.editor;
    if (!editor)
        return;
    const std::optional<QString> path = chooseImage(context);
    if (!path)
        return;
    insertAtCaret(*editor, imageText(*path));
}

} // namespace orvex::builders
