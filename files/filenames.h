#pragma once

#include <QString>

// What several parts of the program need to know about file names.
namespace orvex {

// The file-name part of a path: the text after its last "/".
QString fileNamePart(const QString &path);

// The extension of the file-name part, in lower case, without its dot;
// empty when the name has none.
QString extensionOf(const QString &path);

// The name a document of that path shows on its tab: the file-name part in
// lower case.
QString displayNameOf(const QString &path);

// Lowering and raising change only the letters A to Z.
QString lowerAscii(const QString &text);
QString upperAscii(const QString &text);

} // namespace orvex
