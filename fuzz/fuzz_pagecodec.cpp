// Reading a page in its encoding and writing it back: the encoding is chosen
// and the bytes decoded without a crash, never with a replacement character
// for bytes that were not valid, and what saving writes in that encoding
// reads back as the same text.
#include "fuzzcheck.h"
#include "pages/cp1252.h"
#include "pages/encodings.h"
#include "pages/entities.h"
#include "pages/pagecodec.h"

#include <cstdint>

namespace pagecodec = orvex::pagecodec;
namespace encodings = orvex::encodings;
namespace cp1252 = orvex::cp1252;
namespace entities = orvex::entities;

namespace {

// The text as saving leaves it: every line ended.
QString withLastBreak(const QString &text)
{
    if (text.isEmpty() || text.endsWith(QStringLiteral("\r\n")))
        return text;
    return text + QStringLiteral("\r\n");
}

bool holdsRawText(const QByteArray &bytes)
{
    const QByteArray lower = bytes.toLower();
    return lower.contains("<script") || lower.contains("<style");
}

void checkBreaks(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r')
            FUZZ_CHECK(i + 1 < text.size() && text[i + 1] == u'\n', "a CR without its LF");
        if (text[i] == u'\n')
            FUZZ_CHECK(i > 0 && text[i - 1] == u'\r', "an LF without its CR");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const pagecodec::Page page = pagecodec::readPage(bytes);
    const QString &text = page.decoded.text;
    checkBreaks(text);
    FUZZ_CHECK(encodings::isOffered(page.encoding), "an encoding that is not offered");
    FUZZ_CHECK(!page.byteOrderMark || page.reason == pagecodec::Reason::ByteOrderMark,
               "a mark that the file does not have");
    if (page.encoding == encodings::Windows1252)
        FUZZ_CHECK(!page.byteOrderMark, "Windows-1252 with a mark");
    // Reading takes short cuts; it decides as the rules do.
    const pagecodec::Detection detection = pagecodec::detectEncoding(bytes);
    FUZZ_CHECK(pagecodec::readingEncoding(bytes).encoding == page.encoding,
               "reading takes another encoding than it says");
    if (page.reason == pagecodec::Reason::InvalidBytes) {
        FUZZ_CHECK(page.rejected == detection.encoding, "rejected another encoding");
    } else {
        FUZZ_CHECK(page.encoding == detection.encoding, "read in another encoding");
        FUZZ_CHECK(page.reason == detection.reason, "read for another reason");
        FUZZ_CHECK(page.byteOrderMark == detection.byteOrderMark, "another mark");
    }

    // Read as Windows-1252, the one pass gives what the two conversions of
    // old give one after the other (the code page with its references, then
    // the entities), where no script or style keeps its entities as written.
    const std::optional<pagecodec::Decoded> asWindows1252 =
        pagecodec::decodePage(bytes, encodings::Windows1252);
    FUZZ_CHECK(asWindows1252.has_value(), "Windows-1252 refused bytes");
    if (!holdsRawText(bytes)) {
        const entities::Conversion twoPasses = entities::entitiesToChars(cp1252::loadText(bytes));
        if (asWindows1252->text != twoPasses.text)
            std::fprintf(stderr, "one pass:   %s\ntwo passes: %s\n",
                         qPrintable(visible(asWindows1252->text)),
                         qPrintable(visible(twoPasses.text)));
        FUZZ_CHECK(asWindows1252->text == twoPasses.text, "the one pass differs from the two");
        FUZZ_CHECK(asWindows1252->caret == twoPasses.caret,
                   "the caret differs from the two passes");
    }

    // The editor's form of the same reading: LF breaks, the same caret.
    const pagecodec::Page lf = pagecodec::readPage(bytes, pagecodec::Breaks::Lf);
    QString expectedLf = text;
    expectedLf.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    FUZZ_CHECK(lf.decoded.text == expectedLf, "the LF form differs");
    FUZZ_CHECK(lf.decoded.caret == page.decoded.caret, "the caret differs between the forms");
    FUZZ_CHECK(page.decoded.caret <= text.size(), "the caret beyond the text");

    // Saved in its encoding, the page reads back as the same text.
    const QByteArray saved = pagecodec::encodePage(text, page.encoding, page.byteOrderMark);
    const QByteArray mark = encodings::byteOrderMark(page.encoding);
    FUZZ_CHECK(!page.byteOrderMark || saved.startsWith(mark), "the mark was not written");
    const QByteArrayView body =
        page.byteOrderMark ? QByteArrayView(saved).sliced(mark.size()) : QByteArrayView(saved);
    const std::optional<pagecodec::Decoded> back = pagecodec::decodePage(body, page.encoding);
    FUZZ_CHECK(back.has_value(), "saved bytes are not valid in their own encoding");
    if (back->text != withLastBreak(text))
        std::fprintf(stderr, "%s\nread:     %s\nread back: %s\n", qPrintable(page.encoding),
                     qPrintable(visible(text)), qPrintable(visible(back->text)));
    FUZZ_CHECK(back->text == withLastBreak(text), "a saved page reads back differently");

    // A page in the editor's own form keeps its bytes.
    FUZZ_CHECK(pagecodec::encodePage(back->text, page.encoding, page.byteOrderMark) == saved,
               "saving the saved page again changes its bytes");
    return 0;
}
