/*
 * Brings the WIDTH and HEIGHT of a page's images in line with the image files. The text is scanned
 * tag by tag, each image address is resolved to a local file, the size is read from it, and the
 * differences are collected as edits against the unchanged text. Only then are the edits applied
 * to the editor together, so positions found during the scan stay valid. Images that give no size
 * are collected along the way and reported at the end.
 */
#include "builders/imagesizes.h"

#include "builders/commands.h"
#include "documents/docinfo.h"
#include "documents/documents.h"
#include "editor/memo.h"
#include "pages/starttags.h"
#include "tags/commands.h"
#include "ui/dialogs.h"
#include "ui/helpviewer.h"

#include <QFileInfo>
#include <QImageReader>
#include <QUrl>

#include <algorithm>

namespace orvex::builders {

namespace {

using starttags::Attribute;
using starttags::attributeNamed;
using starttags::StartTag;

// The local file an image's address leads to; empty when it leads to none.
QString localFileOf(const QUrl &base, const QString &address)
{
    const QUrl url(address);
    if (!url.isValid())
        return {};
    // A relative address such as pics/a.gif ends up below the base folder, while a full web
    // address stays what it is and so yields no local file.
    const QUrl target = base.resolved(url);
    return target.isLocalFile() ? target.toLocalFile() : QString();
}

// Only a model name entirely in lower case gives a lower-case result: src leads to width, but SRC
// and Src both lead to WIDTH.
QString caseAsIn(QStringView text, const Attribute &model, const char *upperName)
{
    const QString name = QString::fromLatin1(upperName);
    const QStringView modelName = text.mid(model.nameStart, model.nameEnd - model.nameStart);
    return modelName == modelName.toString().toLower() ? name.toLower() : name;
}

// A null quote means that the model value had none, so the number goes in bare.
QString quoted(QChar quote, int number)
{
    const QString digits = QString::number(number);
    return quote.isNull() ? digits : quote + digits + quote;
}

// The edits that give one IMG tag the size, its SRC the model of the case
// and the quotes of what is added.
void addSizeEdits(QStringView text, const StartTag &tag, const Attribute &source, QSize size,
                  std::vector<TextEdit> &edits)
{
    // Missing attributes are gathered here and inserted as one edit. Two insertions at the same
    // position could change places in the later sort.
    QString added;
    const auto set = [&](const char *upperName, QLatin1StringView lowered, int number) {
        const Attribute *old = attributeNamed(text, tag, lowered);
        if (!old) {
            added += u' ' + caseAsIn(text, source, upperName) + u'=' + quoted(source.quote, number);
        } else if (old->valueStart < 0) {
            // The attribute is there without a value, so its name is kept as written and the
            // equals sign and number are added.
            edits.push_back({int(old->nameStart), int(old->nameEnd - old->nameStart),
                             text.mid(old->nameStart, old->nameEnd - old->nameStart).toString() +
                                 u'=' + quoted(source.quote, number)});
        } else {
            const QString value = QString::number(number);
            // A value that is already right makes no edit.
            if (text.mid(old->valueStart, old->valueEnd - old->valueStart) != value)
                edits.push_back(
                    {int(old->valueStart), int(old->valueEnd - old->valueStart), value});
        }
    };
    set("WIDTH", QLatin1StringView("width"), size.width());
    set("HEIGHT", QLatin1StringView("height"), size.height());
    // For a 40 by 30 image whose tag has neither attribute, width 40 and height 30 go in together
    // after the last attribute. There is at least one, since SRC was found.
    if (!added.isEmpty())
        edits.push_back({int(tag.attributes.back().end), 0, added});
}

} // namespace

std::optional<QSize> imageFileSize(const QString &path)
{
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    QImageReader reader(path);
    // The format is judged by the file's content, so an image with the wrong extension can still
    // be read.
    reader.setDecideFormatFromContent(true);
    const QSize size = reader.size();
    // A width or height of zero is treated like an unreadable file.
    if (!size.isValid() || size.isEmpty())
        return std::nullopt;
    return size;
}

ImageSizeUpdate imageSizeEdits(const QString &text, const QString &pageFolder)
{
    ImageSizeUpdate update;
    // Resolving drops whatever follows the last slash of the base. Without the slash added here,
    // a.gif on a page in /site/docs would be looked for in /site.
    QUrl base = QUrl::fromLocalFile(pageFolder.endsWith(u'/') ? pageFolder : pageFolder + u'/');
    bool baseSeen = false;
    starttags::forEachStartTag(text, [&](const StartTag &tag) {
        // Only the first BASE with an HREF counts. It is resolved against the page's folder, so it
        // may be relative itself, and it affects only the images after it.
        if (tag.name == u"base" && !baseSeen) {
            if (const Attribute *href = attributeNamed(text, tag, QLatin1StringView("href"))) {
                baseSeen = true;
                base = base.resolved(QUrl(starttags::attributeValue(text, *href)));
            }
            return;
        }
        if (tag.name != u"img" || !tag.closed)
            return;
        const Attribute *source = attributeNamed(text, tag, QLatin1StringView("src"));
        if (!source)
            return;
        const QString address = starttags::attributeValue(text, *source);
        if (address.isEmpty())
            return;
        const QString file = localFileOf(base, address);
        const std::optional<QSize> size = file.isEmpty() ? std::nullopt : imageFileSize(file);
        if (!size) {
            // Web addresses land here as well as missing files, once for each tag that uses them.
            update.unread << address;
            return;
        }
        addSizeEdits(text, tag, *source, *size, update.edits);
    });
    // WIDTH is handled before HEIGHT even when the tag has them the other way round, so the edits
    // can arrive out of order.
    std::sort(update.edits.begin(), update.edits.end(),
              [](const TextEdit &a, const TextEdit &b) { return a.position < b.position; });
    return update;
}

void updateImageSizes(DocumentList &documents, Dialogs &dialogs)
{
    TDocInfo *doc = documents.currentDoc();
    if (!doc || !doc->Editor)
        return;
    // Without a path there is no folder to resolve the image addresses from.
    if (!doc->Saved || doc->Path.isEmpty()) {
        dialogs.messageBox(MsgType::Information,
                           QStringLiteral("Save the page first: its images are found from the "
                                          "page's folder."),
                           MsgButtons::Ok);
        return;
    }
    TMemo &editor = *doc->Editor;
    const ImageSizeUpdate update =
        imageSizeEdits(editor.text(), QFileInfo(doc->Path).absolutePath());
    applyEdits(editor, update.edits);
    if (!update.unread.isEmpty()) {
        dialogs.messageBox(MsgType::Warning,
                           QStringLiteral("The size of these images could not be read:\n%1")
                               .arg(update.unread.join(u'\n')),
                           MsgButtons::Ok);
    }
}

void registerImageSizeCommand(CommandTable &table, DocumentList &documents, Dialogs &dialogs)
{
    // The handler keeps references, so the documents and dialogs must outlive the table's use of
    // it.
    table.add(
        BuilderCommand::UpdateImageSizes,
        {"UpdateImageSizes1", "Update &Image Sizes", "", false, HelpViewer::ImageSizesContext},
        [&documents, &dialogs] {
            guarded(dialogs, [&] { updateImageSizes(documents, dialogs); });
        });
}

} // namespace orvex::builders
