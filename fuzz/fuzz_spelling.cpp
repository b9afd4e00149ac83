// The spelling reads the personal word list, whatever the file holds, and
// the words of any page's text: every word read from the list must be one
// the list can hold, and every text word must lie inside the text, in
// order, apart, and outside any tag.
#include "fuzzcheck.h"
#include "spelling/personalwords.h"
#include "spelling/textwords.h"

#include <QSet>

#include <cstdint>

using namespace orvex::spelling;

namespace {

void checkWordList(QByteArrayView bytes)
{
    const QStringList words = parsePersonalWords(bytes);
    QSet<QString> seen;
    for (const QString &word : words) {
        FUZZ_CHECK(isListableWord(word), "a word the list can hold");
        FUZZ_CHECK(!seen.contains(word), "each word once");
        seen.insert(word);
    }
}

void checkTextWords(QStringView text)
{
    int covered = 0;
    for (const TextWord &word : textWordsOf(text)) {
        FUZZ_CHECK(word.length > 0 && !word.word.isEmpty(), "word not empty");
        FUZZ_CHECK(word.start >= covered, "words in order and apart");
        FUZZ_CHECK(word.start + word.length <= text.size(), "word inside the text");
        const QStringView source = text.sliced(word.start, word.length);
        FUZZ_CHECK(!source.contains(u'<') && !source.contains(u'>'), "no tag in a word");
        for (const QChar c : word.word)
            FUZZ_CHECK(!c.isDigit() && !c.isSpace(), "no digit or blank in a word");
        covered = word.start + word.length;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    checkWordList(bytes);
    checkTextWords(QString::fromUtf8(bytes));
    return 0;
}
