// The link scanner reads any page of a project: every span it gives must lie
// in the text, in order, and hold the raw text it names, at its line and
// column; the address resolves without a crash.
#include "fuzzcheck.h"
#include "pages/pagelinks.h"

#include <cstdint>

namespace {

// Line and column of a position, counted the slow way.
std::pair<int, int> placeOf(const QString &text, qsizetype at)
{
    int line = 1;
    qsizetype lineStart = 0;
    for (qsizetype i = 0; i < at; ++i) {
        if (text[i] == u'\r' && i + 1 < at && text[i + 1] == u'\n')
            ++i;
        if (text[i] == u'\r' || text[i] == u'\n') {
            ++line;
            lineStart = i + 1;
        }
    }
    return {line, int(at - lineStart + 1)};
}

void checkSpan(const QString &text, const orvex::pagelinks::Span &span, qsizetype &last)
{
    FUZZ_CHECK(span.start >= last && span.length >= 0 && span.start + span.length <= text.size(),
               "spans lie in the text, in order");
    last = span.start;
    const auto [line, column] = placeOf(text, span.start);
    FUZZ_CHECK(span.line == line && span.column == column, "the place of the span");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const orvex::pagelinks::PageLinks page = orvex::pagelinks::scanLinks(text);
    const QUrl pageUrl = QUrl::fromLocalFile(QStringLiteral("/site/page.html"));
    qsizetype last = 0;
    for (const orvex::pagelinks::Link &link : page.links) {
        checkSpan(text, link.span, last);
        FUZZ_CHECK(text.mid(link.span.start, link.span.length) == link.raw,
                   "the raw text is the span's");
        (void)orvex::pagelinks::resolvedUrl(page, link, pageUrl);
        (void)orvex::pagelinks::schemeOf(link.url);
    }
    last = 0;
    for (const orvex::pagelinks::Anchor &anchor : page.anchors)
        checkSpan(text, anchor.span, last);
    return 0;
}
