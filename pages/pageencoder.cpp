/*
 * Turns the editor's text into the bytes of a saved page, and words the notices about a page's
 * encoding. A save runs through savedText(), which rewrites line breaks, entities and characters
 * the encoding lacks, and then through encodings::encode(); a Windows-1252 page with CR LF breaks,
 * entities and no script or style takes a shorter way through cp1252. Script and style text is
 * tracked because browsers decode no references in it, and rawTextLacked tells the caller when one
 * had to be written there. No state is kept between calls.
 */
#include "pages/cp1252.h"
#include "pages/encodings.h"
#include "pages/entities.h"
#include "pages/pagecodec.h"
#include "pages/rawtext_p.h"

#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace orvex::pagecodec {

namespace {

using namespace Qt::StringLiterals;

constexpr char16_t Cr = u'\r';
constexpr char16_t Lf = u'\n';
constexpr char16_t LessThan = u'<';

struct SavedText
{
    QString text;
    bool rawTextLacked = false;
};

// The text saving writes before it is encoded: the breaks of the form,
// entities for 161..255 outside raw text (when the form converts them),
// references for what the encoding cannot hold.
// A fragment starts in raw text or not, and gets no line end of its own.
struct Fragment
{
    // True makes the whole piece count as script or style text, so no entities are written and no
    // start tag is looked for in it.
    bool inRawText = false;
};

// Walks the text once, copying ASCII runs whole and deciding on other characters one by one. With
// CR LF and entities asked for, "a", LF, "é" becomes "a", CR LF, "&eacute;", CR LF: the last line
// was still open, so it gets a break too.
SavedText savedText(QStringView text, const QString &encoding, SaveForm form,
                    std::optional<Fragment> fragment = std::nullopt)
{
    encodings::Repertoire repertoire(encoding);
    SavedText saved;
    QString &out = saved.text;
    out.reserve(text.size() + text.size() / 8 + 2);
    const QStringView lineEnd = form.lineEnds == LineEnds::Lf ? u"\n" : u"\r\n";
    const bool toEntities = form.entities == Entities::ToCharacters;
    bool lineOpen = false;
    const char16_t *chars = text.utf16();
    const qsizetype size = text.size();
    // With both ends at -1 no position lies inside raw text, and the first "<" is past the end and
    // so gets looked up.
    detail::RawText raw{-1, -1};
    if (fragment && fragment->inRawText)
        raw = {0, size};
    const auto putReference = [&out](char32_t codePoint) {
        out += u"&#"_s;
        out += QString::number(uint(codePoint));
        out += u';';
    };
    for (qsizetype i = 0; i < size;) {
        const char16_t ch = chars[i];
        // CR LF, a lone CR and a lone LF each count as one break and come out in the form's own
        // kind.
        if (ch == Cr || ch == Lf) {
            out += lineEnd;
            i += (ch == Cr && i + 1 < size && chars[i + 1] == Lf) ? 2 : 1;
            lineOpen = false;
            continue;
        }
        lineOpen = true;
        // NUL is kept out of the ASCII run so that the repertoire decides on it below, as on any
        // character from 128 up.
        if (ch != 0 && ch < 0x80) {
            const qsizetype start = i;
            while (i < size && chars[i] != 0 && chars[i] < 0x80 && chars[i] != Cr &&
                   chars[i] != Lf && chars[i] != LessThan)
                ++i;
            if (i < size && chars[i] == LessThan) {
                // A "<" within the known raw text starts no element and is not looked up. A begin
                // beyond the size means none was found, and the old range stays.
                if (i >= raw.end) {
                    const detail::RawText found = detail::rawTextAt(chars, i, size);
                    if (found.begin <= size)
                        raw = found;
                }
                // The "<" is copied with its run; stepping over it also keeps the loop moving when
                // the run holds nothing else.
                ++i;
            }
            out.append(QStringView(chars + start, i - start));
            continue;
        }
        const bool inRawText = i >= raw.begin && i < raw.end;
        if (toEntities && !inRawText && ch >= entities::FirstCode && ch <= entities::LastCode) {
            out += entities::Entities[ch - entities::FirstCode];
            ++i;
            continue;
        }
        char32_t codePoint = ch;
        qsizetype units = 1;
        // A surrogate without its partner goes on as a single unit, and the repertoire is asked
        // about its own value.
        if (QChar::isHighSurrogate(ch) && i + 1 < size && QChar::isLowSurrogate(chars[i + 1])) {
            codePoint = QChar::surrogateToUcs4(ch, chars[i + 1]);
            units = 2;
        }
        if (repertoire.holds(codePoint)) {
            out.append(QStringView(chars + i, units));
        } else {
            putReference(codePoint);
            saved.rawTextLacked = saved.rawTextLacked || inRawText;
        }
        i += units;
    }
    // Empty text and text ending in a break have no open line, so they gain nothing here.
    if (lineOpen && !fragment)
        out += lineEnd;
    return saved;
}

// Whether a script or style starts anywhere in the text.
bool holdsRawText(QStringView text)
{
    const char16_t *chars = text.utf16();
    const qsizetype size = text.size();
    qsizetype i = 0;
#if defined(__SSE2__)
    // Eight places at a time: a "<" before an "s" or "S".
    const __m128i lt = _mm_set1_epi16('<');
    const __m128i s = _mm_set1_epi16('s');
    const __m128i caseBit = _mm_set1_epi16(0x20);
    // Nine units must be left, because the second load starts one unit later and reads up to i +
    // 8.
    for (; i + 9 <= size; i += 8) {
        const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i *>(chars + i));
        const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i *>(chars + i + 1));
        const int candidates = _mm_movemask_epi8(_mm_and_si128(
            _mm_cmpeq_epi16(here, lt), _mm_cmpeq_epi16(_mm_or_si128(next, caseBit), s)));
        // A match at unit 3 sets bits 6 and 7; the lowest, 6, halved gives the unit back. The body
        // clears one bit of the pair and the loop header the other.
        for (int bits = candidates; bits; bits &= bits - 1) {
            if (detail::rawTextElementAt(chars, i + std::countr_zero(unsigned(bits)) / 2, size))
                return true;
            bits &= bits - 1; // each unit has two mask bits
        }
    }
#endif
    // Takes the units too few for a full load, or the whole text without SSE2.
    for (; i < size; ++i) {
        if (chars[i] == LessThan && detail::rawTextElementAt(chars, i, size))
            return true;
    }
    return false;
}

// The middle of the sentences noticeOf() builds, which follows the word "as".
QString whatChose(Reason reason)
{
    switch (reason) {
    case Reason::ByteOrderMark:
        return u"its byte-order mark says"_s;
    case Reason::Declaration:
        return u"its declaration says"_s;
    case Reason::Utf16WithoutMark:
        return u"its zero bytes suggest"_s;
    default:
        return u"its bytes suggest"_s;
    }
}

} // namespace

Encoded encodePageReporting(QStringView text, const QString &encoding, bool byteOrderMark,
                            SaveForm form)
{
    Encoded encoded;
    // Scripts and styles rule the short way out, since it turns characters into entities wherever
    // they stand.
    if (encoding == encodings::Windows1252 && form.lineEnds == LineEnds::CrLf &&
        form.entities == Entities::ToCharacters && !holdsRawText(text)) {
        encoded.bytes = cp1252::saveBytes(entities::charsToEntities(text).text);
        // 161..255 became entities: what is left above ASCII is 128..160.
        encoded.neverUtf8 = true;
        return encoded;
    }
    if (byteOrderMark)
        encoded.bytes = encodings::byteOrderMark(encoding);
    const SavedText saved = savedText(text, encoding, form);
    encoded.bytes += encodings::encode(saved.text, encoding);
    encoded.rawTextLacked = saved.rawTextLacked;
    return encoded;
}

// Breaks come out as LF whatever the piece holds, and no byte-order mark is written. The caller
// must say whether the piece lies in a script or style, for its start tag may stand outside the
// piece.
Encoded encodeFragment(QStringView piece, const QString &encoding, Entities entities,
                       bool inRawText)
{
    const SavedText saved =
        savedText(piece, encoding, {LineEnds::Lf, entities}, Fragment{inRawText});
    Encoded encoded;
    encoded.bytes = encodings::encode(saved.text, encoding);
    encoded.rawTextLacked = saved.rawTextLacked;
    return encoded;
}

RawTextRange nextRawText(QStringView text, qsizetype from)
{
    const char16_t *chars = text.utf16();
    const qsizetype size = text.size();
    // Only a "<s" or "<S" can start one: the two are looked for apart, each
    // with the quick search of a fixed text.
    qsizetype lower = text.indexOf(u"<s", from);
    qsizetype upper = text.indexOf(u"<S", from);
    while (lower >= 0 || upper >= 0) {
        // Takes the nearer of the two hits, so that the ranges are tried in text order; a search
        // that ran out holds -1 and loses.
        const bool isLower = upper < 0 || (lower >= 0 && lower < upper);
        const qsizetype at = isLower ? lower : upper;
        const detail::RawText raw = detail::rawTextAt(chars, at, size);
        if (raw.begin <= size)
            return {raw.begin, raw.end};
        // Only the search whose hit was used moves on, as the other's hit still lies ahead.
        if (isLower)
            lower = text.indexOf(u"<s", at + 1);
        else
            upper = text.indexOf(u"<S", at + 1);
    }
    // Both ends lie beyond the text when there is no raw text left, so that no position falls
    // inside.
    return {size + 1, size + 1};
}

QByteArray encodePage(QStringView text, const QString &encoding, bool byteOrderMark, SaveForm form)
{
    return encodePageReporting(text, encoding, byteOrderMark, form).bytes;
}

QString noticeOf(const Page &page)
{
    switch (page.reason) {
    case Reason::InvalidBytes:
        if (page.encoding == encodings::Utf8)
            return u"Not valid %1 as %2: opened as UTF-8, in which its bytes are valid."_s.arg(
                page.rejected, whatChose(page.rejectedBy));
        return u"Not valid %1 as %2: opened as %3, every byte kept as a character."_s.arg(
            page.rejected, whatChose(page.rejectedBy), page.encoding);
    case Reason::UnknownDeclaration:
        // The label comes from the page and may itself hold "%2"; passing both arguments in one
        // arg() call keeps it from being replaced.
        return u"Unknown encoding \"%1\" declared: opened as %2."_s.arg(page.label.trimmed(),
                                                                        page.encoding);
    default:
        return {};
    }
}

// Returns an empty text when there is no conflict. A label of no known encoding counts as a
// conflict, since declaredEncodingOf() gives an empty name for it.
QString declarationConflict(QStringView head, const QString &encoding)
{
    const std::optional<QString> label = declaredLabel(head);
    if (!label)
        return {};
    // A UTF-16 label is read as UTF-8 by declaredEncodingOf(), so a page really saved in UTF-16,
    // in either byte order, needs this second test.
    const std::optional<QString> named = encodings::encodingOfLabel(*label);
    if (declaredEncodingOf(*label) == encoding ||
        (named && encodings::isUtf16(*named) && encodings::isUtf16(encoding)))
        return {};
    return u"The declaration says \"%1\" but the page is saved as %2: correct the declaration "
           u"(Help, Encodings)."_s.arg(label->trimmed(), encoding);
}

} // namespace orvex::pagecodec
