// The recovery file reader: any bytes give a record or a reason without a
// fault; a record written and read again is the same record.
#include "fuzzcheck.h"
#include "recovery/recoveryfile.h"

#include <cstdint>

using namespace orvex::recovery;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const ReadResult read = parse(bytes);
    FUZZ_CHECK(read.record.has_value() == (read.error == ReadError::None),
               "a record comes with no error, and only then");
    if (!read.record)
        return 0;
    FUZZ_CHECK(read.record->caret >= 0, "a negative caret");
    const QByteArray written = serialize(*read.record);
    const ReadResult again = parse(written);
    FUZZ_CHECK(again.record.has_value(), "a record written cannot be read");
    if (!(*again.record == *read.record))
        std::fprintf(stderr, "path %s / %s\n", qPrintable(visible(read.record->path)),
                     qPrintable(visible(again.record->path)));
    FUZZ_CHECK(*again.record == *read.record, "write-read changed the record");
    FUZZ_CHECK(serialize(*again.record) == written, "writing twice gave two texts");
    return 0;
}
