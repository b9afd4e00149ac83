// Update Image Sizes reads a page's IMG tags and its BASE HREF, which may be
// anything: its edits must stay inside the text, in order, and never
// overlap.
#include "builders/imagesizes.h"
#include "fuzzcheck.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromLatin1(reinterpret_cast<const char *>(data), qsizetype(size));
    const orvex::builders::ImageSizeUpdate update =
        orvex::builders::imageSizeEdits(text, QStringLiteral("/nonexistent-folder"));
    int reached = 0;
    for (const orvex::TextEdit &edit : update.edits) {
        FUZZ_CHECK(edit.position >= reached, "edits in order, none overlapping");
        FUZZ_CHECK(edit.length >= 0 && edit.position + edit.length <= text.size(),
                   "inside the text");
        reached = edit.position + edit.length;
    }
    return 0;
}
