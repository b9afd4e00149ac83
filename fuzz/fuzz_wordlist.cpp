// The spelling maps the word lists it keeps in its cache folder, whatever
// the files hold. Any bytes are a list or are refused; and a list of the
// input's lines, with one byte of it changed, answers each line as listed,
// each other word as not listed, or, once the change is seen, not at all.
// The same holds of a list of rejected words, which also gives back its
// words whole or not at all, and never opens under another identity.
#include "fuzzcheck.h"
#include "spelling/wordlist.h"

#include <QBuffer>
#include <QList>

#include <algorithm>
#include <cstdint>
#include <vector>

using namespace orvex::spelling;

namespace {

const QByteArray Identity = QByteArrayLiteral("fuzz");

void lookUpAnything(QByteArrayView bytes)
{
    std::unique_ptr<WordList> list = WordList::fromBytes(bytes, Identity);
    if (!list)
        return;
    for (const QByteArrayView word :
         {QByteArrayView("word"), bytes.first(std::min<qsizetype>(bytes.size(), 12))})
        list->contains(word);
    list->words();
}

void damagedList(QByteArrayView bytes)
{
    if (bytes.size() < 4)
        return;
    const quint32 flip =
        quint32(uchar(bytes[0])) | quint32(uchar(bytes[1])) << 8 | quint32(uchar(bytes[2])) << 16;
    const uchar mask = uchar(bytes[3]);
    // The top bit of the flipped place picks a list of rejected words.
    const WordList::Kind kind =
        (bytes[2] & 0x80) != 0 ? WordList::Kind::Rejected : WordList::Kind::Words;
    const QList<QByteArray> lines = bytes.sliced(4).toByteArray().split('\n');
    std::vector<QByteArray> words;
    PackedWords packed;
    for (const QByteArray &line : lines) {
        if (!line.isEmpty() && line.size() <= WordList::LongestWord)
            words.push_back(line);
        packed.add(line);
    }
    QByteArray file;
    QBuffer buffer(&file);
    buffer.open(QIODevice::WriteOnly);
    FUZZ_CHECK(writeWordList(buffer, Identity, kind, "UTF-8", packed), "a list is written");
    if (mask != 0)
        file[qsizetype(flip % quint32(file.size()))] ^= char(mask);
    std::unique_ptr<WordList> list = WordList::fromBytes(file, Identity);
    FUZZ_CHECK(!WordList::fromBytes(file, Identity + '!'), "no list opens as another's");
    if (!list) {
        FUZZ_CHECK(mask != 0, "a whole list opens");
        return;
    }
    FUZZ_CHECK(mask != 0 || list->kind() == kind, "a whole list is of its kind");
    if (const std::optional<QList<QByteArray>> all = list->words()) {
        for (const QByteArray &word : words)
            FUZZ_CHECK(all->contains(word), "every listed word is given back");
    } else {
        FUZZ_CHECK(mask != 0, "a whole list gives back its words");
    }
    for (const QByteArray &word : words)
        FUZZ_CHECK(list->contains(word) != false, "a listed word is never missing");
    for (const QByteArray &word : words) {
        const QByteArray other = word + '\x01';
        if (std::find(words.begin(), words.end(), other) == words.end())
            FUZZ_CHECK(list->contains(other) != true, "an unlisted word is never listed");
    }
    if (mask == 0)
        FUZZ_CHECK(!list->isDamaged(), "a whole list is not damaged");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    lookUpAnything(bytes);
    damagedList(bytes);
    return 0;
}
