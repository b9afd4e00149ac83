// Colouring and tag matching read whatever a page holds: the lexer's spans
// must stay inside their line, in order and apart, its states must be ones
// it knows (also inside CSS and JavaScript), and a matched tag must be a tag
// of the text.
#include "editor/htmllexer.h"
#include "fuzzcheck.h"
#include "tags/tagmatch.h"

#include <algorithm>
#include <cstdint>
#include <vector>

using namespace orvex;

namespace {

void checkLine(QStringView line, int state, std::vector<RoleSpan> &spans)
{
    spans.clear();
    const int end = scanHtmlLine(line, state, spans);
    FUZZ_CHECK(int(lineStateOf(end)) <= int(HtmlLineState::RawText), "known line state");
    FUZZ_CHECK(int(rawElementOf(end)) <= int(RawElement::JsonScript), "known raw element");
    FUZZ_CHECK(end >= 0 && end < (1 << PackedStateBits), "a state that fits a line's record");
    std::vector<RoleSpan> fromEnd;
    FUZZ_CHECK(scanHtmlLine(QStringView(), end, fromEnd) == end,
               "a state the lexer keeps as it is");
    int covered = 0;
    for (const RoleSpan &span : spans) {
        FUZZ_CHECK(span.length > 0, "span not empty");
        FUZZ_CHECK(span.start >= covered, "spans in order and apart");
        FUZZ_CHECK(span.start + span.length <= line.size(), "span inside its line");
        FUZZ_CHECK(span.role != HtmlRole::Text, "plain text is not a span");
        covered = span.start + span.length;
    }
    std::vector<RoleSpan> again;
    FUZZ_CHECK(scanHtmlLine(line, state, again) == end && again == spans, "same line, same result");
    FUZZ_CHECK(lineEndState(line, state) == end, "the state alone is the same state");

    // A part of the line holds the whole line's spans, cut to it.
    const int from = int(line.size() / 3);
    const int to = int(line.size() - line.size() / 4);
    std::vector<RoleSpan> cut;
    for (const RoleSpan &span : spans) {
        const int start = std::max(span.start, from);
        const int stop = std::min(span.start + span.length, to);
        if (stop > start)
            cut.push_back({start, stop - start, span.role});
    }
    std::vector<RoleSpan> part;
    FUZZ_CHECK(scanHtmlLinePart(line, state, from, to, part) == end && part == cut,
               "a part of a line is coloured as the whole line");

    // From a restart point the rest of the line reads as from its start.
    const int n = int(line.size());
    const ScanPoint point = restartPointBefore(line, state, from);
    FUZZ_CHECK(point.position >= 0 && point.position <= from, "restart point before the place");
    std::vector<RoleSpan> rest, restAgain;
    const int restEnd = scanHtmlLinePart(line, state, from, n, rest);
    const int againEnd = scanHtmlLinePart(line.sliced(point.position), point.state,
                                          from - point.position, n - point.position, restAgain);
    for (RoleSpan &span : restAgain)
        span.start += point.position;
    FUZZ_CHECK(againEnd == restEnd && restAgain == rest,
               "the rest reads alike from a restart point");

    // The state-only scan of the whole line as one part ends where the line does.
    const std::optional<ScanPoint> whole = scanLineStates({line, 0, true}, {0, state}, n);
    FUZZ_CHECK(whole && whole->state == end, "the state scan of a whole line");
}

void checkTag(QStringView text, const TextSpan &span)
{
    FUZZ_CHECK(span.start >= 0 && span.length >= 2 && span.start + span.length <= text.size(),
               "tag inside the text");
    FUZZ_CHECK(text[span.start] == u'<' && text[span.start + span.length - 1] == u'>',
               "tag from < to >");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    // -1 and every packed state, valid or not, with the states inside code.
    const int startState = (data[0] | (data[1] << 8)) % ((1 << PackedStateBits) + 1) - 1;
    const QString text =
        QString::fromLatin1(reinterpret_cast<const char *>(data + 2), qsizetype(size - 2));
    std::vector<RoleSpan> spans;
    int state = startState;
    for (QStringView line : QStringView(text).split(u'\n')) {
        checkLine(line, state, spans);
        state = scanHtmlLine(line, state, spans);
    }

    for (const int position : {0, int(text.size() / 3), int(text.size() / 2), int(text.size())}) {
        const std::optional<TagPair> pair = findMatchingTag(text, position);
        if (!pair)
            continue;
        checkTag(text, pair->tag);
        FUZZ_CHECK(pair->tag.start <= position && position <= pair->tag.start + pair->tag.length,
                   "the tag holds the caret");
        if (pair->match) {
            checkTag(text, *pair->match);
            const bool apart = pair->match->start + pair->match->length <= pair->tag.start ||
                               pair->tag.start + pair->tag.length <= pair->match->start;
            FUZZ_CHECK(apart, "a tag and its match do not overlap");
        }
    }
    return 0;
}
