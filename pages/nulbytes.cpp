/*
 * Finds the first NUL of a page and judges everything from there to the end. Both overloads search
 * in their own units and leave the verdict to one helper.
 */
#include "pages/nulbytes.h"

#include "pages/encodings.h"

#include <algorithm>
#include <cstring>

namespace orvex {

namespace {

// `first` is the first NUL, or `end` when the search found none. The bytes 41 00 00 give Padding,
// 41 00 42 Inside.
template <typename Unit> NulBytes classify(const Unit *first, const Unit *end)
{
    if (first == end)
        return NulBytes::None;
    return std::all_of(first, end, [](Unit unit) { return unit == Unit{}; }) ? NulBytes::Padding
                                                                             : NulBytes::Inside;
}

} // namespace

NulBytes findNulBytes(QByteArrayView bytes, const QString &encoding, bool byteOrderMark)
{
    if (encodings::isUtf16(encoding)) {
        const qsizetype skip = byteOrderMark ? 2 : 0;
        const qsizetype units = std::max<qsizetype>(0, (bytes.size() - skip) / 2);
        const auto *begin = reinterpret_cast<const uchar *>(bytes.data()) + skip;
        for (qsizetype i = 0; i < units; ++i) {
            // Zero in both bytes is a NUL in either byte order. Pairs keep 41 00 00 42 from
            // matching across two units.
            if (begin[2 * i] == 0 && begin[2 * i + 1] == 0) {
                const auto *tail = begin + 2 * i;
                // The tail includes an odd last byte, which the search skips; if nonzero, it makes
                // the result Inside.
                const auto *end = reinterpret_cast<const uchar *>(bytes.data()) + bytes.size();
                return classify(tail, end);
            }
        }
        return NulBytes::None;
    }
    const char *begin = bytes.data();
    const char *end = begin + bytes.size();
    const auto *first = static_cast<const char *>(std::memchr(begin, 0, size_t(bytes.size())));
    return classify(first ? first : end, end);
}

NulBytes findNulBytes(QStringView text)
{
    const QChar *end = text.end();
    return classify(std::find(text.begin(), end, QChar(0)), end);
}

QString nulBytesMessage(const QString &path)
{
    return QStringLiteral("%1 is not a text file: it holds NUL bytes").arg(path);
}

QString nulPaddingNotice()
{
    return QStringLiteral("The NUL bytes that padded the end of the file were dropped.");
}

} // namespace orvex
