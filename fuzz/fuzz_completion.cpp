// Completion reads the page before the caret, and "Insert tags in lower
// case" the markup a command inserts and the page before it; both may be
// anything. The list's names begin with what is typed, which ends the text;
// a taken name's caret stays inside its text; lowering changes only the
// letters A to Z, and once.
#include "fuzzcheck.h"
#include "tags/completion.h"
#include "tags/markupcase.h"

#include <cstdint>

namespace {

bool sameButLetterCase(const QString &a, const QString &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const char16_t x = a[i].unicode();
        const char16_t y = b[i].unicode();
        if (x != y && !(x >= u'A' && x <= u'Z' && y == x + 32))
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromLatin1(reinterpret_cast<const char *>(data), qsizetype(size));
    for (const orvex::TagCase tagCase : {orvex::TagCase::AsWritten, orvex::TagCase::Lower}) {
        const orvex::Completion completion = orvex::completionAt(
            {text, QStringView(text).first(std::min<qsizetype>(text.size(), 4096)), tagCase});
        FUZZ_CHECK(text.endsWith(completion.prefix), "the prefix ends the text");
        for (const QString &choice : completion.choices) {
            FUZZ_CHECK(choice.startsWith(completion.prefix, Qt::CaseInsensitive),
                       "a choice begins with the prefix");
            const orvex::CompletionText taken = orvex::completionText(completion, choice);
            FUZZ_CHECK(taken.caret >= 0 && taken.caret <= taken.text.size(),
                       "the caret inside the taken text");
        }
        if (completion.kind == orvex::CompletionKind::None)
            FUZZ_CHECK(completion.choices.isEmpty(), "no choices without a kind");
    }
    const qsizetype half = text.size() / 2;
    const QString lowered =
        orvex::lowerCaseNames(QStringView(text).sliced(half), QStringView(text).first(half));
    FUZZ_CHECK(sameButLetterCase(text.sliced(half), lowered), "only A to Z lowered");
    FUZZ_CHECK(orvex::lowerCaseNames(lowered, QStringView(text).first(half)) == lowered,
               "lowering twice changes nothing more");
    return 0;
}
