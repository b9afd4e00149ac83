// Saving a text in every offered encoding: whatever the text and the
// declarations written into it, the bytes a save writes read back, with the
// editor's own detection and decoding, as the text that was saved; an
// encoding chosen in the Encoding menu is kept, and the save warns first
// where its bytes would read back as another text. The input
// is a page; its text is edited by declarations and characters taken from
// the rest of the input, as a user would type them (no "&": a typed entity
// is meant to become its character).
#include "fuzzcheck.h"
#include "pages/encodings.h"
#include "pages/pagecodec.h"
#include "pages/pagesave.h"

#include <cstdint>

namespace pagecodec = orvex::pagecodec;
namespace encodings = orvex::encodings;

namespace {

const char *const Declarations[] = {
    "<meta charset=\"utf-8\">",
    "<meta charset=windows-1252>",
    "<META CHARSET=' KOI8-R '>",
    "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=shift_jis\">",
    "<meta charset=\"utf-16\">",
    "<meta charset=\"bogus\">",
    "<meta charset=\"x-user-defined\">",
    "<meta charset=iso-8859-2>",
    "<!-- <meta charset=big5> -->",
    "<body>",
    "<script>",
    "</script>",
    "<style>",
    "<?xml version=\"1.0\" encoding=\"gb18030\"?>",
};
constexpr int DeclarationCount = int(sizeof Declarations / sizeof *Declarations);

// Reads the input a byte or a few at a time.
class Input
{
public:
    Input(const uint8_t *data, size_t size) : m_data(data), m_size(size) {}
    bool atEnd() const { return m_used >= m_size; }
    uint8_t byte() { return atEnd() ? 0 : m_data[m_used++]; }
    char32_t codePoint()
    {
        const char32_t value = (char32_t(byte()) << 16 | char32_t(byte()) << 8 | byte()) % 0x110000;
        // The editor holds no "&" typed as such here, no lone surrogate and
        // no CR: every break is one LF.
        const bool held = value != U'&' && value != U'\r' && (value < 0xD800 || value > 0xDFFF);
        return held ? value : U'?';
    }

private:
    const uint8_t *m_data;
    size_t m_size;
    size_t m_used = 0;
};

QString editedText(Input &input)
{
    QString text;
    while (!input.atEnd()) {
        const uint8_t what = input.byte();
        if (what < 24) {
            text += QString::fromLatin1(Declarations[input.byte() % DeclarationCount]);
        } else if (what < 48) {
            text += u'\n';
        } else if (what < 128) {
            text += QChar(what == '&' ? '+' : what);
        } else {
            const char32_t codePoint = input.codePoint();
            text += QString::fromUcs4(&codePoint, 1);
        }
    }
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    Input input(data, size);
    const uint8_t choices = input.byte();
    const pagecodec::Entities entities =
        choices & 1 ? pagecodec::Entities::AsWritten : pagecodec::Entities::ToCharacters;
    const pagecodec::LineEnds lineEnds =
        choices & 2 ? pagecodec::LineEnds::Lf : pagecodec::LineEnds::CrLf;
    // The declaration remembered from reading is the text's own or none.
    const QString text = editedText(input);
    const QString declared = choices & 4 ? pagecodec::declaredEncodingOfText(text) : QString();

    QString expected = text;
    if (!expected.isEmpty() && !expected.endsWith(u'\n'))
        expected += u'\n';
    for (const QString &encoding : encodings::offered()) {
        const pagecodec::SaveRequest request{
            encoding,
            pagecodec::byteOrderMarkAfterChange(encoding, choices & 8),
            declared,
            {lineEnds, entities}};
        const pagecodec::SavedPage saved = pagecodec::savePage(text, request);
        FUZZ_CHECK(encodings::isOffered(saved.encoding), "saved in an encoding not offered");
        // An unchanged declaration that names another encoding than the
        // document's is the one case reading may take another encoding: the
        // user chose the document's against it.
        const pagecodec::Page back =
            pagecodec::readPage(saved.bytes, pagecodec::Breaks::Lf, entities);
        const bool conflicting = !declared.isEmpty() && declared == saved.declared &&
                                 declared != saved.encoding && !saved.byteOrderMark;
        if (conflicting)
            continue;
        if (back.decoded.text != expected)
            std::fprintf(stderr, "%s saved as %s, read as %s\ntext: %s\nread: %s\n",
                         qPrintable(encoding), qPrintable(saved.encoding),
                         qPrintable(back.encoding), qPrintable(visible(expected)),
                         qPrintable(visible(back.decoded.text)));
        FUZZ_CHECK(back.decoded.text == expected, "a saved page reads back as another text");
        if (lineEnds == pagecodec::LineEnds::Lf)
            FUZZ_CHECK(!saved.bytes.contains('\r') || encodings::isUtf16(saved.encoding),
                       "a CR written with LF line ends");

        // Chosen in the Encoding menu, the encoding is kept; where its bytes
        // read as another text, the save warns before they are written.
        pagecodec::SaveRequest chosen = request;
        chosen.encodingChosen = true;
        const pagecodec::SavedPage kept = pagecodec::savePage(text, chosen);
        const pagecodec::Page keptBack =
            pagecodec::readPage(kept.bytes, pagecodec::Breaks::Lf, entities);
        const bool keptConflicting = !declared.isEmpty() && declared == kept.declared &&
                                     declared != kept.encoding && !kept.byteOrderMark;
        if (!keptConflicting && kept.encoding == encoding)
            FUZZ_CHECK(keptBack.decoded.text == expected || !kept.warning.isEmpty(),
                       "a page chosen in an encoding reads back as another text, unwarned");
    }
    return 0;
}
