/*
 * Turns a document's text into the bytes of a page file and words the messages about a page's
 * encoding. Windows-1252 has its own path through charsToEntities() and cp1252::saveBytes(). For
 * any other encoding savedText() first settles breaks, entities and references, so that encode()
 * is handed text already fitted to the encoding. The message functions return an empty string when
 * there is nothing to tell.
 */
#include "platform/cp1252.h"
#include "platform/encodings.h"
#include "platform/pagecodec.h"
#include "tags/entities.h"

namespace orvex::pagecodec {

namespace {

using namespace Qt::StringLiterals;

constexpr char16_t Cr = u'\r';
constexpr char16_t Lf = u'\n';

// The text saving writes before it is encoded: breaks CR LF, entities for
// 161..255, references for what the encoding cannot hold.
QString savedText(QStringView text, const QString &encoding)
{
    encodings::Repertoire repertoire(encoding);
    QString out;
    out.reserve(text.size() + text.size() / 8 + 2);
    // True while characters have been written since the last break. It decides whether a final
    // break is added, so "a" and "a\n" save alike and an empty text stays empty.
    bool lineOpen = false;
    const char16_t *chars = text.utf16();
    const qsizetype size = text.size();
    const auto putReference = [&out](char32_t codePoint) {
        out += u"&#"_s;
        out += QString::number(uint(codePoint));
        out += u';';
    };
    for (qsizetype i = 0; i < size;) {
        const char16_t ch = chars[i];
        if (ch == Cr || ch == Lf) {
            out += u"\r\n"_s;
            // CR LF is taken as one break, while LF CR is two: "a\n\r\nb" gives a, two breaks, b
            // and the closing break.
            i += (ch == Cr && i + 1 < size && chars[i + 1] == Lf) ? 2 : 1;
            lineOpen = false;
            continue;
        }
        lineOpen = true;
        // Plain ASCII is copied in runs without asking the repertoire. NUL is kept out of the run
        // and goes on to the repertoire test below.
        if (ch != 0 && ch < 0x80) {
            const qsizetype start = i;
            while (i < size && chars[i] != 0 && chars[i] < 0x80 && chars[i] != Cr && chars[i] != Lf)
                ++i;
            out.append(QStringView(chars + start, i - start));
            continue;
        }
        // Tested before the repertoire, so these characters become entities even where the
        // encoding could hold them.
        if (ch >= entities::FirstCode && ch <= entities::LastCode) {
            out += entities::Entities[ch - entities::FirstCode];
            ++i;
            continue;
        }
        char32_t codePoint = ch;
        qsizetype units = 1;
        // A pair is judged and written as one character: D83D DE00 becomes 128512, giving
        // "&#128512;" if it cannot be held. An unpaired surrogate goes through alone under its own
        // value.
        if (QChar::isHighSurrogate(ch) && i + 1 < size && QChar::isLowSurrogate(chars[i + 1])) {
            codePoint = QChar::surrogateToUcs4(ch, chars[i + 1]);
            units = 2;
        }
        if (repertoire.holds(codePoint))
            out.append(QStringView(chars + i, units));
        else
            putReference(codePoint);
        i += units;
    }
    if (lineOpen)
        out += u"\r\n"_s;
    return out;
}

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

QByteArray encodePage(QStringView text, const QString &encoding, bool byteOrderMark)
{
    // Returns before the mark is looked at, so `byteOrderMark` has no effect for this encoding.
    if (encoding == encodings::Windows1252)
        return cp1252::saveBytes(entities::charsToEntities(text).text);
    QByteArray bytes = byteOrderMark ? encodings::byteOrderMark(encoding) : QByteArray();
    bytes += encodings::encode(savedText(text, encoding), encoding);
    return bytes;
}

QString noticeOf(const Page &page)
{
    switch (page.reason) {
    case Reason::InvalidBytes:
        return u"Not valid %1 as %2: opened as %3, every byte kept as a character."_s.arg(
            page.rejected, whatChose(page.rejectedBy), page.encoding);
    case Reason::UnknownDeclaration:
        // Both values go into one arg() call, so a label that itself contains "%2" is shown as
        // written.
        return u"Unknown encoding \"%1\" declared: opened as %2."_s.arg(page.label.trimmed(),
                                                                        page.encoding);
    default:
        return {};
    }
}

QString declarationConflict(QStringView head, const QString &encoding)
{
    const std::optional<QString> label = declaredLabel(head);
    if (!label)
        return {};
    const std::optional<QString> declared = encodings::encodingOfLabel(*label);
    // UTF-16 forms count as agreeing even when their names differ. An unknown label leaves
    // `declared` empty and is reported as a conflict.
    if (declared &&
        (*declared == encoding || (encodings::isUtf16(*declared) && encodings::isUtf16(encoding))))
        return {};
    return u"The declaration says \"%1\" but the page is saved as %2: correct the declaration "
           u"(Help, Encodings)."_s.arg(label->trimmed(), encoding);
}

} // namespace orvex::pagecodec
