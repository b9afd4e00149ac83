// The message of a second start: any bytes are a list of whole paths, a
// message on its way or nothing, without a fault; a list written and read
// again is the same list.
#include "fuzzcheck.h"
#include "singleinstance/handover.h"

#include <cstdint>

using namespace orvex::handover;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const Parsed parsed = parse(bytes);
    if (parsed.status != Status::Complete) {
        FUZZ_CHECK(parsed.paths.isEmpty(), "paths from a message that is not whole");
        return 0;
    }
    for (const QString &path : parsed.paths)
        FUZZ_CHECK(path.startsWith(QLatin1Char('/')) && !path.contains(QChar(0)),
                   "a path that is not whole");
    const QByteArray written = message(parsed.paths);
    FUZZ_CHECK(written == bytes, "a valid message has one form only");
    return 0;
}
