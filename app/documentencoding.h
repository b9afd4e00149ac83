#pragma once

#include <QByteArray>

namespace orvex {

class TDocInfo;

// The page encoding a document is read and saved in.
inline QByteArray documentEncoding(const TDocInfo &)
{
    return QByteArrayLiteral("windows-1252");
}

// Gives a document the encoding it had before (a recovered document).
inline void setDocumentEncoding(TDocInfo &, const QByteArray &) {}

} // namespace orvex
