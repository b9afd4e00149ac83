// A page's rename or move rewrites the links of pages, which may hold
// anything: the edits stay inside the text, in order and apart, and no new
// address brings a quote, an angle bracket or a blank, which could end its
// attribute, where the old one had none.
#include "fuzzcheck.h"
#include "tools/pagemoves.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromLatin1(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString from = QStringLiteral("/site/about.html");
    for (const QString &page : {QStringLiteral("/site/sub/page.html"), from}) {
        const std::vector<orvex::TextEdit> edits = orvex::tools::linkEditsForMove(
            text, page, from, QStringLiteral("/site/a b/team & \"co\" 'n' <new>.html"));
        int reached = 0;
        for (const orvex::TextEdit &edit : edits) {
            FUZZ_CHECK(edit.position >= reached, "edits in order, none overlapping");
            FUZZ_CHECK(edit.length >= 0 && edit.position + edit.length <= text.size(),
                       "inside the text");
            reached = edit.position + edit.length;
            const QString old = text.mid(edit.position, edit.length);
            for (const QChar c : {u'"', u'\'', u'<', u'>', u' '}) {
                FUZZ_CHECK(!edit.text.contains(c) || old.contains(c),
                           "no character that ends an address comes in");
            }
        }
    }
    return 0;
}
