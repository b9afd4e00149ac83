#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QChar>
#include <QString>
#include <QStringView>

// Windows-1252, the code page of the page files and of old settings files.
// Qt 6 decodes it through ICU too (QStringDecoder("windows-1252") maps the
// five undefined bytes as below); this table answers a byte or a character
// without a codec, and the page code, the INI file and the fuzz targets use it.
namespace orvex::cp1252 {

// The character of a byte. The five bytes that Windows-1252 leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 controls of the same value, so
// that they survive a round trip.
QChar charOf(uchar byte);

// The byte of a character, or -1 when Windows-1252 cannot hold it.
int byteOf(QChar ch);

// Every byte becomes one character.
QString decode(QByteArrayView bytes);

// The inverse of decode(). A character that Windows-1252 cannot hold is
// written as the numeric reference "&#N;" (N its code point in decimal; a
// surrogate pair is one code point).
QByteArray encode(QStringView text);

// The document text of a page file: the bytes up to the first NUL, decoded,
// with every line break (CR, LF or CR LF) made CR LF, and the references that
// saveBytes() writes for characters the file cannot hold turned back into
// those characters (see there); every other reference stays text.
QString loadText(QByteArrayView fileBytes);

// The bytes of a page file: every line ended by CR LF (a lone CR or LF becomes
// CR LF, a last line without a break gets one), encoded. An empty text gives
// no bytes. A character that Windows-1252 cannot hold, and the NUL character
// (a NUL byte would end the file for the reader), is written as its decimal
// reference "&#N;", so that a save followed by a load gives every character
// back.
QByteArray saveBytes(QStringView text);

} // namespace orvex::cp1252
