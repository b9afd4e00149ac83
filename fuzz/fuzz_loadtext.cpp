// Loading a page file: the bytes become the document text (code page, line
// breaks), then the entity texts become characters. Both are checked against
// plain, slow models written straight from their definitions.
#include "fuzzcheck.h"
#include "pages/cp1252.h"
#include "pages/entities.h"

#include <cstdint>

namespace cp1252 = orvex::cp1252;
namespace entities = orvex::entities;

namespace {

// A decimal reference "&#N;" with N written without leading zeros.
bool referenceAt(const QString &text, qsizetype at, char32_t *codePoint, qsizetype *length)
{
    if (!QStringView(text).sliced(at).startsWith(u"&#"))
        return false;
    qsizetype i = at + 2;
    char32_t value = 0;
    while (i < text.size() && text[i].isDigit() && text[i].unicode() < 0x80 && i - at < 10) {
        value = value * 10 + (text[i].unicode() - u'0');
        ++i;
    }
    const qsizetype digits = i - at - 2;
    if (digits == 0 || i >= text.size() || text[i] != u';' || (digits > 1 && text[at + 2] == u'0'))
        return false;
    *codePoint = value;
    *length = i + 1 - at;
    return true;
}

// A character the file cannot hold as a byte of its own goes to disk as its
// decimal reference; loading turns exactly those references back.
bool writtenAsReference(char32_t codePoint)
{
    if (codePoint == 0)
        return true;
    if (codePoint > 0x10FFFF)
        return false;
    if (codePoint > 0xFFFF)
        return true;
    return cp1252::byteOf(QChar(char16_t(codePoint))) < 0;
}

QString modelLoadText(const QByteArray &fileBytes)
{
    QByteArray bytes = fileBytes;
    const qsizetype nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes.truncate(nul);
    QString decoded;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char byte = bytes[i];
        if (byte == '\r' || byte == '\n') {
            decoded += QStringLiteral("\r\n");
            if (byte == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
        } else {
            decoded += cp1252::charOf(uchar(byte));
        }
    }
    QString text;
    for (qsizetype i = 0; i < decoded.size();) {
        char32_t codePoint = 0;
        qsizetype length = 0;
        if (referenceAt(decoded, i, &codePoint, &length) && writtenAsReference(codePoint)) {
            if (codePoint > 0xFFFF) {
                text += QChar::highSurrogate(codePoint);
                text += QChar::lowSurrogate(codePoint);
            } else {
                text += QChar(char16_t(codePoint));
            }
            i += length;
        } else {
            text += decoded[i++];
        }
    }
    return text;
}

// The conversion as defined: for each code, replace its numeric reference
// and then its entity text, each search starting again at the beginning.
entities::Conversion modelEntitiesToChars(QString text)
{
    entities::Conversion result;
    for (int code = entities::FirstCode; code <= entities::LastCode; ++code) {
        const QString patterns[] = {QStringLiteral("&#%1;").arg(code), entities::entityText(code)};
        for (const QString &pattern : patterns) {
            for (qsizetype at; (at = text.indexOf(pattern)) >= 0;) {
                text.replace(at, pattern.size(), QChar(char16_t(code)));
                ++result.replacements;
                result.caret = int(at + 1);
            }
        }
    }
    result.text = text;
    return result;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString text = cp1252::loadText(bytes);
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r')
            FUZZ_CHECK(i + 1 < text.size() && text[i + 1] == u'\n', "a CR without its LF");
        if (text[i] == u'\n')
            FUZZ_CHECK(i > 0 && text[i - 1] == u'\r', "an LF without its CR");
    }
    const QString expectedText = modelLoadText(bytes);
    if (text != expectedText)
        std::fprintf(stderr, "loaded:   %s\nexpected: %s\n", qPrintable(visible(text)),
                     qPrintable(visible(expectedText)));
    FUZZ_CHECK(text == expectedText, "loadText differs from its definition");

    const entities::Conversion converted = entities::entitiesToChars(text);
    const entities::Conversion expected = modelEntitiesToChars(text);
    if (converted.text != expected.text)
        std::fprintf(stderr, "converted: %s\nexpected:  %s\n", qPrintable(visible(converted.text)),
                     qPrintable(visible(expected.text)));
    FUZZ_CHECK(converted.text == expected.text, "entitiesToChars differs from its definition");
    FUZZ_CHECK(converted.replacements == expected.replacements, "wrong number of replacements");
    FUZZ_CHECK(converted.caret == expected.caret, "caret not after the last replacement");
    return 0;
}
