// The spelling maps the word lists it keeps in its cache folder, whatever
// the files hold. Any bytes are a list or are refused; and a list of the
// input's lines, with one byte of it changed, answers each line as listed,
// each other word as not listed, or, once the change is seen, not at all.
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
}

void damagedList(QByteArrayView bytes)
{
    if (bytes.size() < 4)
        return;
    const quint32 flip =
        quint32(uchar(bytes[0])) | quint32(uchar(bytes[1])) << 8 | quint32(uchar(bytes[2])) << 16;
    const uchar mask = uchar(bytes[3]);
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
    FUZZ_CHECK(writeWordList(buffer, Identity, WordList::Kind::Words, "UTF-8", packed),
               "a list is written");
    if (mask != 0)
        file[qsizetype(flip % quint32(file.size()))] ^= char(mask);
    std::unique_ptr<WordList> list = WordList::fromBytes(file, Identity);
    if (!list) {
        FUZZ_CHECK(mask != 0, "a whole list opens");
        return;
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
