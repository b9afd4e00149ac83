#pragma once

#include "documents/docinfo.h"
#include "pages/encodings.h"

#include <QByteArray>

namespace orvex {

// The page encoding a document is saved in, as a recovery file names it.
inline QByteArray documentEncoding(const TDocInfo &doc)
{
    return doc.Encoding.toLatin1();
}

// Gives a recovered document the encoding it had. A name this program does
// not offer (a damaged file, another version) leaves the document's own.
inline void setDocumentEncoding(TDocInfo &doc, const QByteArray &name, bool byteOrderMark)
{
    const QString encoding = QString::fromLatin1(name);
    if (!encodings::isOffered(encoding))
        return;
    doc.Encoding = encoding;
    doc.ByteOrderMark = byteOrderMark && !encodings::byteOrderMark(encoding).isEmpty();
}

} // namespace orvex
