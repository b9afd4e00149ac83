// "Close tags as I type" reads the page before the caret, which may be
// anything: the element it names must be a name that the text opens.
#include "fuzzcheck.h"
#include "tags/openelement.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromLatin1(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString name = orvex::innermostOpenElement(text);
    if (name.isEmpty())
        return 0;
    FUZZ_CHECK(text.contains(QLatin1Char('<') + name, Qt::CaseSensitive),
               "the name comes from a start tag of the text");
    FUZZ_CHECK(!name.contains(u'>') && !name.contains(u'/') && !name.contains(u' '), "a bare name");
    return 0;
}
