// Saving a document and loading the file again gives back every character,
// apart from what the file format itself changes: every line break becomes
// CR LF, a last line gets one, and entity texts typed into the document come
// back as their characters.
#include "fuzzcheck.h"
#include "pages/cp1252.h"
#include "pages/entities.h"

#include <cstdint>

namespace cp1252 = orvex::cp1252;
namespace entities = orvex::entities;

namespace {

enum class TextSource : uint8_t { CodePage, Utf16, Utf8 };

// The first byte says how the rest becomes a document text, so that the
// fuzzer reaches every 8-bit character as easily as any UTF-16 unit.
QString documentText(const uint8_t *data, size_t size)
{
    if (size == 0)
        return {};
    const auto source = TextSource(data[0] % 3);
    const char *rest = reinterpret_cast<const char *>(data + 1);
    const qsizetype length = qsizetype(size - 1);
    switch (source) {
    case TextSource::CodePage:
        return cp1252::decode(QByteArrayView(rest, length));
    case TextSource::Utf16:
        return QString(reinterpret_cast<const QChar *>(rest), length / 2);
    case TextSource::Utf8:
        break;
    }
    return QString::fromUtf8(rest, length);
}

QString withFileLineBreaks(const QString &text)
{
    QString result;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r' || text[i] == u'\n') {
            result += QStringLiteral("\r\n");
            if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
        } else {
            result += text[i];
        }
    }
    if (!result.isEmpty() && !result.endsWith(QStringLiteral("\r\n")))
        result += QStringLiteral("\r\n");
    return result;
}

QByteArray save(const QString &text)
{
    return cp1252::saveBytes(entities::charsToEntities(text).text);
}

QString load(const QByteArray &bytes)
{
    return entities::entitiesToChars(cp1252::loadText(bytes)).text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = documentText(data, size);
    const QByteArray file = save(text);

    FUZZ_CHECK(file.isEmpty() == text.isEmpty(), "only an empty text gives an empty file");
    FUZZ_CHECK(file.isEmpty() || file.endsWith("\r\n"), "the file ends with CR LF");
    FUZZ_CHECK(!file.contains('\0'), "a NUL byte would cut the file short on loading");
    for (qsizetype i = 0; i < file.size(); ++i) {
        const uchar byte = uchar(file[i]);
        FUZZ_CHECK(byte < entities::FirstCode, "a character 161..255 written as a byte");
        if (byte == '\r')
            FUZZ_CHECK(i + 1 < file.size() && file[i + 1] == '\n', "a CR without its LF");
        if (byte == '\n')
            FUZZ_CHECK(i > 0 && file[i - 1] == '\r', "an LF without its CR");
    }

    const QString loaded = load(file);
    // Typed references come back as characters; everything else as it was.
    if (!text.contains(QStringLiteral("&#"))) {
        const QString expected = entities::entitiesToChars(withFileLineBreaks(text)).text;
        if (loaded != expected)
            std::fprintf(stderr, "text:     %s\nloaded:   %s\nexpected: %s\n",
                         qPrintable(visible(text)), qPrintable(visible(loaded)),
                         qPrintable(visible(expected)));
        FUZZ_CHECK(loaded == expected, "a character did not come back as it was");
    }
    FUZZ_CHECK(load(save(loaded)) == loaded, "a loaded text changes when saved again");
    return 0;
}
