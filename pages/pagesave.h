#pragma once

#include "pages/pagecodec.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

// What a save writes: the bytes of a text in the document's encoding, chosen
// so that reading the file again, with the editor's own detection and
// decoding, gives back the text that was saved.
namespace orvex::pagecodec {

// The page-file choices of the Options window.
struct PageFileOptions
{
    // A file whose line breaks are all LF is saved with LF.
    bool keepLineEnds = false;
    // The characters 161..255 are shown as characters and written as
    // entities; off, the text is shown and written as it is.
    bool convertEntities = true;
};

struct SaveRequest
{
    QString encoding;
    bool byteOrderMark = false;
    // The encoding the text's declaration named when the document was
    // opened or last saved; empty for none.
    QString declared;
    SaveForm form;
    // The encoding was chosen in the Encoding menu since: it is kept even
    // where reading would take another one, and the notice says so.
    bool encodingChosen = false;
};

struct SavedPage
{
    QByteArray bytes;
    // The encoding and mark written, which the document takes.
    QString encoding;
    bool byteOrderMark = false;
    // The encoding the text's declaration names now; empty for none.
    QString declared;
    // What the user should know about this save; empty when nothing.
    QString notice;
    // Why the bytes will not read back as the text (the encoding was chosen
    // against what reading takes), to ask before they are written; empty
    // when they will.
    QString warning;
};

// The encoding of the next save changes: whether it starts with a mark.
// UTF-16 without a mark is hard to tell from other text, so it gets one.
bool byteOrderMarkAfterChange(const QString &encoding, bool hadMark);

// The encoding the text's declaration names; empty for none.
QString declaredEncodingOfText(QStringView text);

// The bytes to write for the text. A declaration the user wrote or changed
// since `request.declared` that names another offered encoding decides the
// encoding, as a choice in the Encoding menu would; and the bytes are
// written in the encoding the editor will read them in.
SavedPage savePage(QStringView text, const SaveRequest &request);

} // namespace orvex::pagecodec
