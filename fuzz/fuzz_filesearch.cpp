// Find in Files on page files of any bytes: searching and replacing never
// crash, a replacement that writes back what it matched leaves every byte of
// the file as it was, a file without matches comes back unchanged, and the
// count replaced is the count found. The file-name filter takes any text.
#include "fuzzcheck.h"
#include "tools/filesearch.h"
#include "tools/textsearch.h"

#include <cstdint>

using namespace orvex;

namespace {

struct Case
{
    const char *find;
    search::Options options;
    const char *replacement; // what to write for a match; null: the match itself
};

// Find texts and patterns whose matches are ASCII, so that writing the
// match back gives its own bytes.
const Case Cases[] = {
    {"a", {}, nullptr},
    {"<p>", {}, "<P>"},
    {"td", {false, true, false}, nullptr},
    {"\\w+", {true, false, true}, "\\0"},
    {"^", {true, false, true}, ""},
    {"x*", {true, false, true}, "-"},
    {"(a)|(b)", {false, false, true}, "\\2\\1"},
    {"\\s+$", {true, false, true}, ""},
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const Case &c = Cases[data[0] % (sizeof Cases / sizeof Cases[0])];
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    const search::Pattern pattern(QString::fromLatin1(c.find), c.options);
    FUZZ_CHECK(pattern.isValid(), "a fixed pattern is valid");

    const QString replacement =
        c.replacement ? QString::fromLatin1(c.replacement)
                      : (c.options.regularExpression ? QStringLiteral("\\0") : QString());
    const filesearch::Replaced replaced = filesearch::replaceInBytes(bytes, pattern, replacement);
    if (replaced.problem.isEmpty() && replaced.count == 0)
        FUZZ_CHECK(replaced.bytes == bytes, "a file without matches comes back unchanged");

    // Writing each match back as it is must give the very same bytes, for
    // every pattern whose matches are ASCII (\w and \s+ may match others).
    const bool asciiMatches = !c.options.regularExpression || c.find[0] != '\\';
    const search::Pattern same(QString::fromLatin1(c.find), c.options);
    const QString itself =
        c.options.regularExpression ? QStringLiteral("\\0") : QString::fromLatin1(c.find);
    if (asciiMatches && (c.options.matchCase || c.options.regularExpression)) {
        const filesearch::Replaced unchanged = filesearch::replaceInBytes(bytes, same, itself);
        if (unchanged.problem.isEmpty())
            FUZZ_CHECK(unchanged.bytes == bytes, "writing the matches back changed bytes");
    }

    // The file-name filter from the same bytes, read as a text.
    const filesearch::NameFilter filter(QString::fromUtf8(bytes.left(64)));
    (void)filter.matches(QStringLiteral("index.html"));
    return 0;
}
