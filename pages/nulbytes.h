#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace orvex {

// Where a page holds NUL characters. The text of a page ends at its first
// NUL; that is safe only when nothing but NULs follows (the padding some old
// editors leave at the end of a file). Anything after them would be lost
// without a word, so such a file is not opened as a page at all.
enum class NulBytes { None, Padding, Inside };

// The NUL characters of a page's bytes in its encoding: single bytes, or in
// UTF-16 the code units 0x0000 after the mark.
NulBytes findNulBytes(QByteArrayView bytes, const QString &encoding, bool byteOrderMark);
NulBytes findNulBytes(QStringView text);

// "%s is not a text file: it holds NUL bytes"
QString nulBytesMessage(const QString &path);
// The status notice of a page whose padding was dropped.
QString nulPaddingNotice();

} // namespace orvex
