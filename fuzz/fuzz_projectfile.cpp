// The project file reader: any bytes give a list of entries without a fault;
// the list written and read again is the same list.
#include "fuzzcheck.h"
#include "project/projectfile.h"

#include <cstdint>

// Parses the input into entries, checks each one, then writes the list and parses it again. The
// entry checks come first because a line break inside an entry could not survive a format of
// lines.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QStringList entries = orvex::parseProjectText(bytes);
    for (const QString &entry : entries) {
        FUZZ_CHECK(!entry.contains(QLatin1Char('\r')) && !entry.contains(QLatin1Char('\n')),
                   "an entry holds a line break");
        FUZZ_CHECK(!entry.contains(QChar(0)) && !entry.contains(QChar(26)),
                   "an entry holds an end-of-text character");
    }
    const QByteArray written = orvex::projectText(entries);
    // Holds in both directions: a list with one empty string is not an empty list, so its text
    // must not be empty either.
    FUZZ_CHECK(written.isEmpty() == entries.isEmpty(), "an empty project is an empty file");
    FUZZ_CHECK(written.isEmpty() || written.endsWith("\r\n"), "the last line ends with CR LF");
    const QStringList again = orvex::parseProjectText(written);
    if (again != entries)
        std::fprintf(stderr, "%d entries read, %d after writing\n", int(entries.size()),
                     int(again.size()));
    FUZZ_CHECK(again == entries, "write-read changed the entries");
    // Compares bytes, where the check before it compares only the parsed entries.
    FUZZ_CHECK(orvex::projectText(again) == written, "writing twice gave two texts");
    return 0;
}
