// The page check on any page an editor can hold: every finding lies inside
// the text, and a check repeated on the same text reports the same.
#include "fuzzcheck.h"
#include "pages/cp1252.h"
#include "tools/pagecheck.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString text = orvex::cp1252::loadText(bytes);
    const std::vector<orvex::tools::PageFinding> findings = orvex::tools::checkPage(text);
    const int lines = int(text.count(QStringLiteral("\r\n"))) + 1;
    for (const orvex::tools::PageFinding &finding : findings) {
        FUZZ_CHECK(finding.line >= 1 && finding.line <= lines + 1, "a finding outside the text");
        FUZZ_CHECK(finding.column >= 0, "a negative column");
        FUZZ_CHECK(!finding.message.isEmpty(), "a finding without a message");
    }
    const std::vector<orvex::tools::PageFinding> again = orvex::tools::checkPage(text);
    FUZZ_CHECK(again.size() == findings.size(), "a repeated check differs");
    for (std::size_t i = 0; i < again.size(); ++i) {
        FUZZ_CHECK(again[i].line == findings[i].line && again[i].column == findings[i].column &&
                       again[i].message == findings[i].message,
                   "a repeated check differs");
    }
    return 0;
}
