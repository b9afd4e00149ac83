#pragma once

#include "tags/edits.h"

#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace orvex {

class CommandTable;
class Dialogs;
class DocumentList;

namespace builders {

// The size an image file states in its header, read without decoding the
// picture; nullopt when the file cannot be read as an image.
std::optional<QSize> imageFileSize(const QString &path);

// What Update Image Sizes does to a page's text.
struct ImageSizeUpdate
{
    std::vector<TextEdit> edits; // in ascending order, none overlapping
    QStringList unread;          // the SRC of each image whose file gave no size
};

// The WIDTH and HEIGHT of every IMG of the text set from its file, found
// from the page's folder (and the page's BASE HREF): a value is replaced
// within its own quotes, a missing attribute is added after the last one in
// the case of the tag's own attributes. IMG tags in comments, scripts and
// styles are left alone.
ImageSizeUpdate imageSizeEdits(const QString &text, const QString &pageFolder);

// Update Image Sizes on the current document, as one undo step; the images
// it could not read are listed in a message.
void updateImageSizes(DocumentList &documents, Dialogs &dialogs);

void registerImageSizeCommand(CommandTable &table, DocumentList &documents, Dialogs &dialogs);

} // namespace builders
} // namespace orvex
