// The NUL rule of page files: whatever the bytes, the answer is the one a
// plain walk over the characters gives, and a page that is opened (no NUL,
// or only padding) loses nothing but NULs.
#include "fuzzcheck.h"
#include "pages/encodings.h"
#include "pages/nulbytes.h"
#include "pages/pagecodec.h"

#include <cstdint>

namespace {

// The rule written out plainly, over the text's units.
orvex::NulBytes plainly(QByteArrayView bytes, bool utf16, bool mark)
{
    const qsizetype width = utf16 ? 2 : 1;
    qsizetype first = -1;
    for (qsizetype i = utf16 && mark ? 2 : 0; i + width <= bytes.size(); i += width) {
        if (bytes[i] == 0 && (!utf16 || bytes[i + 1] == 0)) {
            first = i;
            break;
        }
    }
    if (first < 0)
        return orvex::NulBytes::None;
    for (qsizetype i = first; i < bytes.size(); ++i) {
        if (bytes[i] != 0)
            return orvex::NulBytes::Inside;
    }
    return orvex::NulBytes::Padding;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const orvex::pagecodec::Page page = orvex::pagecodec::readPage(bytes);
    const bool utf16 = orvex::encodings::isUtf16(page.encoding);
    const orvex::NulBytes found = orvex::findNulBytes(bytes, page.encoding, page.byteOrderMark);
    FUZZ_CHECK(found == plainly(bytes, utf16, page.byteOrderMark),
               "the NUL rule differs from a plain walk");
    if (found == orvex::NulBytes::Inside || utf16)
        return 0;
    // Opened: the text holds every byte before the first NUL.
    const qsizetype end = bytes.indexOf('\0');
    const QByteArrayView kept = end < 0 ? bytes : bytes.first(end);
    const orvex::pagecodec::Page whole = orvex::pagecodec::readPage(kept);
    FUZZ_CHECK(whole.decoded.text == page.decoded.text || whole.encoding != page.encoding,
               "dropping the padding changed the text");
    return 0;
}
