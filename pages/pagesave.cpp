#include "pages/pagesave.h"

#include "pages/encodings.h"

namespace orvex::pagecodec {

namespace {

using namespace Qt::StringLiterals;

void takeEncoding(SavedPage &page, const QString &encoding)
{
    page.byteOrderMark = byteOrderMarkAfterChange(encoding, page.byteOrderMark);
    page.encoding = encoding;
}

void addNotice(SavedPage &page, const QString &notice)
{
    if (!page.notice.isEmpty())
        page.notice += u' ';
    page.notice += notice;
}

// ASCII bytes without a declaration read as Windows-1252, and read the same
// as in UTF-8 but for references to characters Windows-1252 lacks: a UTF-8
// page that is ASCII for now stays UTF-8.
bool readsAlike(const Detection &reading, const QString &encoding, const QString &declared)
{
    // A declaration that disagrees with an encoding chosen in the Encoding
    // menu is the user's to correct; the notice said so when it was chosen.
    // But only the text's own declaration: the bytes of some encodings hide
    // the text's "<body>" from the search of the bytes (a "<" inside a
    // character of ISO-2022-JP or Shift_JIS), so that it finds one the text
    // does not make, which then decides.
    if (reading.reason == Reason::Declaration)
        return reading.encoding == declared || reading.encoding == encoding;
    if (reading.reason == Reason::InvalidBytes)
        return true;
    const bool asciiRule =
        reading.reason == Reason::Fallback || reading.reason == Reason::UnknownDeclaration;
    return reading.encoding == encoding ||
           (asciiRule && reading.encoding == encodings::Windows1252 && encoding == encodings::Utf8);
}

} // namespace

bool byteOrderMarkAfterChange(const QString &encoding, bool hadMark)
{
    return encodings::isUtf16(encoding) ||
           (hadMark && !encodings::byteOrderMark(encoding).isEmpty());
}

QString declaredEncodingOfText(QStringView text)
{
    const std::optional<Declaration> declaration = findDeclaration(text);
    return declaration ? declaration->encoding : QString();
}

SavedPage savePage(QStringView text, const SaveRequest &request)
{
    SavedPage page;
    page.encoding = request.encoding;
    page.byteOrderMark = request.byteOrderMark;
    const std::optional<Declaration> declaration = findDeclaration(text);
    page.declared = declaration ? declaration->encoding : QString();
    // A page in UTF-16 may say so: read by its mark, it means no change.
    const std::optional<QString> named =
        declaration ? encodings::encodingOfLabel(declaration->label) : std::nullopt;
    const bool sayUtf16 = named && encodings::isUtf16(*named) && encodings::isUtf16(page.encoding);
    if (!page.declared.isEmpty() && page.declared != request.declared &&
        page.declared != page.encoding && !sayUtf16) {
        takeEncoding(page, page.declared);
        addNotice(page, u"Saved as %1, as the page's declaration says."_s.arg(page.encoding));
    }
    Encoded encoded = encodePageReporting(text, page.encoding, page.byteOrderMark, request.form);
    // What reading will make of the bytes: a page it would read in another
    // encoding is written in that one (UTF-16 gets its mark). Each change
    // leads to an encoding reading keeps, UTF-8 at the latest.
    for (int change = 0; change < 3 && !page.byteOrderMark; ++change) {
        const Detection reading = encoded.neverUtf8 ? readingEncodingNotUtf8(encoded.bytes)
                                                    : readingEncoding(encoded.bytes);
        if (readsAlike(reading, page.encoding, page.declared))
            break;
        if (request.encodingChosen) {
            page.warning = u"Without a declaration of %1 the page is read as %2: add <meta "
                           u"charset=\"%1\">."_s.arg(page.encoding, reading.encoding);
            addNotice(page, page.warning);
            break;
        }
        if (encodings::isUtf16(page.encoding))
            page.byteOrderMark = true;
        else
            takeEncoding(page, reading.encoding);
        encoded = encodePageReporting(text, page.encoding, page.byteOrderMark, request.form);
        addNotice(page,
                  u"Saved as %1, the encoding the page is read in."_s.arg(
                      page.byteOrderMark ? u"%1 with mark"_s.arg(page.encoding) : page.encoding));
    }
    if (encoded.rawTextLacked)
        addNotice(page, u"A script or style held characters that %1 cannot hold: they were "
                        u"written as numeric references."_s.arg(page.encoding));
    page.bytes = std::move(encoded.bytes);
    return page;
}

} // namespace orvex::pagecodec
