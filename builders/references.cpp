/*
 * Builds links and images and inserts them: a link wraps the selection, an image goes in at the
 * caret. Link addresses are put together from a protocol row and two typed parts. Image commands
 * share one file chooser, which remembers the last file in the builder state and can offer a box
 * for taking the size from the file.
 */
#include "builders/references.h"

#include "builders/builderstate.h"
#include "builders/imagesizes.h"
#include "builders/treferencedlg.h"
#include "editor/memo.h"
#include "files/filenames.h"
#include "tags/edits.h"
#include "ui/dialogs.h"

namespace orvex::builders {

// The order matters: linkAddress takes the row number chosen in the dialog as an index into this
// list.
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
    // Row 0 is the "(none)" entry, and it adds no protocol, like any number outside the list. Row
    // 1 with an empty remote part and the local part top gives #top.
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

QString imageText(const QString &path, QSize size)
{
    return QStringLiteral("<IMG SRC=\"%1\" ALT=\"[IMAGE]\" WIDTH=\"%2\" HEIGHT=\"%3\">")
        .arg(typedValue(fileReference(path)))
        .arg(size.width())
        .arg(size.height());
}

std::optional<QString> chooseImage(const BuilderContext &context, bool *sizesFromFile)
{
    QString &lastFile = context.state.imageFile;
    FileDialogOptions options{QString::fromLatin1(ImageDialogTitle),
                              QString::fromLatin1(ImageFilter), QString(), lastFile};
    // The caller's flag doubles as the request for the box: a null pointer leaves the dialog
    // without one.
    if (sizesFromFile) {
        options.checkBoxText = QString::fromLatin1(ImageSizesBoxText);
        options.checkBox = sizesFromFile;
    }
    const std::optional<QString> path = context.dialogs.openFileName(options);
    // Cancelling keeps the file remembered from before.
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
    // A reference to the stored option, whose address goes to the file dialog; it must therefore
    // be read only after chooseImage returns.
    bool &sizesFromFile = context.state.options.imageSizesFromFile;
    const std::optional<QString> path = chooseImage(context, &sizesFromFile);
    if (!path)
        return;
    const std::optional<QSize> size = sizesFromFile ? imageFileSize(*path) : std::nullopt;
    insertAtCaret(*editor, size ? imageText(*path, *size) : imageText(*path));
    // The image is already in the page at this point, just without its size, so the message is a
    // warning and not a refusal.
    if (sizesFromFile && !size) {
        context.dialogs.messageBox(
            MsgType::Warning,
            QStringLiteral("The size of %1 could not be read: the image has no WIDTH and HEIGHT.")
                .arg(fileNamePart(*path)),
            MsgButtons::Ok);
    }
}

} // namespace orvex::builders
