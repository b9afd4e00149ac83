/*
 * Stores a dictionary's words in a hashed file and looks them up again, reading just the pieces
 * needed. writeWordList sorts the packed words into buckets and adds checksums for the header, the
 * body's chunks and the checksum table. Reading starts with open or fromBytes, which give a list
 * only if the header holds together and carries the expected identity; contains and words then
 * fetch the body through readChecked. Damage found there sets m_damaged, after which both answer
 * nullopt. Writer and reader share hash64 and the offsets in `at`, so they must change together.
 */
#include "spelling/wordlist.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvex::spelling {

namespace {

// The layout: a header of HeaderSize bytes, the bucket directory (one
// 32-bit offset into the pool per bucket, and one after the last), the pool
// of words (a length byte and the word's bytes, bucket after bucket), and
// the checksums of the ChunkSize pieces of everything between the header
// and them.
constexpr char Magic[8] = {'O', 'R', 'V', 'X', 'W', 'L', '1', '\n'};
constexpr quint32 Version = 1;
constexpr quint64 HeaderSize = 256;
constexpr quint64 ChunkSize = 4096;
constexpr int WordsPerBucket = 4;
// The chunks kept once read and tested, at most.
constexpr qsizetype ChunksKept = 256;

namespace at {
constexpr quint64 Version = 8;
constexpr quint64 Kind = 12;
constexpr quint64 Identity = 16; // 32 bytes
constexpr quint64 Encoding = 48; // 32 bytes
// A length, not an offset: the field ends at 48 + 32 = 80, where WordCount begins.
constexpr quint64 EncodingSize = 32;
constexpr quint64 WordCount = 80;
constexpr quint64 BucketCount = 84;
constexpr quint64 Directory = 88;
constexpr quint64 Pool = 96;
constexpr quint64 PoolSize = 104;
constexpr quint64 ChunkTable = 112;
constexpr quint64 FileSize = 120;
constexpr quint64 ChunkTableHash = 128;
constexpr quint64 HeaderHash = 248;
} // namespace at

// Each step can be undone (a shifted xor, a product with an odd number), so two different inputs
// never give the same result.
quint64 mix(quint64 h)
{
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ULL;
    h ^= h >> 33;
    return h;
}

// A fast 64-bit hash, for the buckets and the checksums; the same on every
// run and machine, as the file keeps what it gave.
quint64 hash64(const uchar *data, quint64 size)
{
    constexpr quint64 Prime = 0x9E3779B97F4A7C15ULL;
    // The size goes in first because the tail below is padded with zeros: "a" alone and "a"
    // followed by a zero byte have the same tail but different sizes.
    quint64 h = size * Prime;
    quint64 i = 0;
    for (; i + 8 <= size; i += 8) {
        quint64 word;
        std::memcpy(&word, data + i, 8);
        h = (h ^ mix(qFromLittleEndian(word))) * Prime;
        h = (h << 29) | (h >> 35);
    }
    quint64 tail = 0;
    for (quint64 shift = 0; i < size; ++i, shift += 8)
        tail |= quint64(data[i]) << shift;
    return mix(h ^ mix(tail ^ Prime));
}

quint64 hash64(QByteArrayView bytes)
{
    return hash64(reinterpret_cast<const uchar *>(bytes.data()), quint64(bytes.size()));
}

QByteArray identityDigest(const QByteArray &identity)
{
    return QCryptographicHash::hash(identity, QCryptographicHash::Sha256);
}

// Of a regular file only: a FIFO or a device is no dictionary, and opening
// one must not wait.
QByteArray fileIdentity(const QString &path)
{
    const QString real = QFileInfo(path).canonicalFilePath();
    if (real.isEmpty())
        return {};
    const int fd = ::open(QFile::encodeName(real).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return {};
    // Zeroed so that a failed fstat leaves a mode that is no regular file, and the test after the
    // close returns empty.
    struct stat st
    {
    };
    QByteArray head;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        // The head holds the word count and the affix file's settings.
        head.resize(64 * 1024);
        // A failed read leaves the head empty without giving up; the identity then rests on the
        // path and the numbers below.
        const ssize_t got = ::pread(fd, head.data(), size_t(head.size()), 0);
        head.resize(got > 0 ? qsizetype(got) : 0);
    }
    ::close(fd);
    if (!S_ISREG(st.st_mode))
        return {};
    QByteArray id = QFile::encodeName(real);
    id += '\0';
    // Size, device, inode and times tell of changes past the head without reading the whole file.
    // The change time moves even when the modification time is set back.
    for (const qint64 number :
         {qint64(st.st_size), qint64(st.st_dev), qint64(st.st_ino), qint64(st.st_mtim.tv_sec),
          qint64(st.st_mtim.tv_nsec), qint64(st.st_ctim.tv_sec), qint64(st.st_ctim.tv_nsec)})
        id += QByteArray::number(number) + ' ';
    id += QCryptographicHash::hash(head, QCryptographicHash::Sha256).toHex();
    return id;
}

// Reads a little-endian number at any alignment. Nothing is checked here: the caller must have
// sizeof(T) bytes at the offset.
template <typename T> T readAt(const uchar *data, quint64 offset)
{
    T value;
    std::memcpy(&value, data + offset, sizeof value);
    return qFromLittleEndian(value);
}

template <typename T> void writeAt(QByteArray &bytes, quint64 offset, T value)
{
    value = qToLittleEndian(value);
    std::memcpy(bytes.data() + offset, &value, sizeof value);
}

} // namespace

QByteArray dictionaryIdentity(const QString &affPath, const QString &dicPath)
{
    const QByteArray aff = fileIdentity(affPath);
    const QByteArray dic = fileIdentity(dicPath);
    if (aff.isEmpty() || dic.isEmpty())
        return {};
    return aff + '\n' + dic;
}

WordList::~WordList()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

std::unique_ptr<WordList> WordList::open(const QString &path, const QByteArray &identity)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    std::unique_ptr<WordList> list(new WordList);
    // The list owns the descriptor from here, so each return below closes it through the
    // destructor or hands it to the caller.
    list->m_fd = fd;
    struct stat st
    {
    };
    // The file must belong to the effective user and be writable by neither group nor others.
    const bool ours = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
                      (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
    list->m_size = quint64(st.st_size);
    if (!ours || !list->readHeader(identity))
        return nullptr;
    return list;
}

// Keeps a view of the bytes and no copy, so the caller's buffer must outlive the list.
std::unique_ptr<WordList> WordList::fromBytes(QByteArrayView bytes, const QByteArray &identity)
{
    std::unique_ptr<WordList> list(new WordList);
    list->m_bytes = bytes;
    list->m_size = quint64(bytes.size());
    if (!list->readHeader(identity))
        return nullptr;
    return list;
}

QByteArray WordList::readRaw(quint64 offset, quint64 size) const
{
    // Written as a subtraction, since offset + size could wrap round. With m_size 1000, 200 bytes
    // at 900 are refused because 200 > 100.
    if (offset > m_size || size > m_size - offset)
        return {};
    if (m_fd < 0)
        return m_bytes.sliced(qsizetype(offset), qsizetype(size)).toByteArray();
    QByteArray bytes(qsizetype(size), Qt::Uninitialized);
    const ssize_t got = ::pread(m_fd, bytes.data(), size_t(size), off_t(offset));
    return got == ssize_t(size) ? bytes : QByteArray();
}

// The order matters: the hash is tested before the fields it covers are used, and the places of
// the parts before the chunk count is worked out from them.
bool WordList::readHeader(const QByteArray &identity)
{
    if (m_size < HeaderSize)
        return false;
    const QByteArray header = readRaw(0, HeaderSize);
    if (header.size() != qsizetype(HeaderSize))
        return false;
    const uchar *d = reinterpret_cast<const uchar *>(header.constData());
    if (std::memcmp(d, Magic, sizeof Magic) != 0 || readAt<quint32>(d, at::Version) != Version ||
        readAt<quint64>(d, at::HeaderHash) != hash64(d, at::HeaderHash))
        return false;
    if (std::memcmp(d + at::Identity, identityDigest(identity).constData(), 32) != 0)
        return false;
    const quint32 kind = readAt<quint32>(d, at::Kind);
    if (kind > quint32(Kind::Rejected))
        return false;
    m_kind = Kind(kind);
    const char *encoding = reinterpret_cast<const char *>(d + at::Encoding);
    m_encoding = QByteArray(encoding, qsizetype(qstrnlen(encoding, at::EncodingSize)));
    m_wordCount = readAt<quint32>(d, at::WordCount);
    m_bucketCount = readAt<quint32>(d, at::BucketCount);
    m_directory = readAt<quint64>(d, at::Directory);
    m_pool = readAt<quint64>(d, at::Pool);
    m_poolSize = readAt<quint64>(d, at::PoolSize);
    m_chunkTable = readAt<quint64>(d, at::ChunkTable);
    // Every part where it must be, in this order, with nothing after.
    if (readAt<quint64>(d, at::FileSize) != m_size || m_pool > m_size || m_poolSize > m_size ||
        m_directory != HeaderSize || m_bucketCount == 0 ||
        m_pool != m_directory + 4 * (quint64(m_bucketCount) + 1) ||
        m_pool + m_poolSize != m_chunkTable || m_chunkTable > m_size)
        return false;
    // Rounded up: a body of 10000 bytes has 3 chunks. The next test divides first, so chunks * 8
    // is known to fit in the file before it is multiplied.
    const quint64 chunks = (m_chunkTable - HeaderSize + ChunkSize - 1) / ChunkSize;
    if (chunks > (m_size - m_chunkTable) / 8 || m_chunkTable + chunks * 8 != m_size)
        return false;
    m_checksums = readRaw(m_chunkTable, chunks * 8);
    return m_checksums.size() == qsizetype(chunks * 8) &&
           readAt<quint64>(d, at::ChunkTableHash) ==
               hash64(reinterpret_cast<const uchar *>(m_checksums.constData()), chunks * 8);
}

// A piece of the file's body, each of its chunks read once and tested
// against its checksum; empty when the file turned out damaged.
QByteArray WordList::readChecked(quint64 from, quint64 to)
{
    QByteArray piece;
    // Needs from >= HeaderSize and to <= m_chunkTable. For 4300 to 4400, chunk 0 (bytes 256 to
    // 4352) gives 52 bytes and chunk 1 the other 48.
    for (quint64 chunk = (from - HeaderSize) / ChunkSize; chunk * ChunkSize + HeaderSize < to;
         ++chunk) {
        auto found = m_chunks.constFind(chunk);
        if (found == m_chunks.cend()) {
            const quint64 start = HeaderSize + chunk * ChunkSize;
            const QByteArray bytes = readRaw(start, std::min(ChunkSize, m_chunkTable - start));
            const uchar *sum = reinterpret_cast<const uchar *>(m_checksums.constData()) + chunk * 8;
            if (bytes.isEmpty() || readAt<quint64>(sum, 0) !=
                                       hash64(reinterpret_cast<const uchar *>(bytes.constData()),
                                              quint64(bytes.size()))) {
                m_damaged = true;
                return {};
            }
            // The kept chunks all go at once, at most 256 * 4096 bytes or 1 MiB. The piece has its
            // own copy of what came before, so clearing midway loses nothing.
            if (m_chunks.size() >= ChunksKept)
                m_chunks.clear();
            found = m_chunks.insert(chunk, bytes);
        }
        const quint64 start = HeaderSize + chunk * ChunkSize;
        const quint64 begin = std::max(from, start) - start;
        const quint64 end = std::min(to, start + quint64(found->size())) - start;
        piece += QByteArrayView(*found).sliced(qsizetype(begin), qsizetype(end - begin));
    }
    return piece;
}

// Three answers: true, false, or nullopt when damage means the word's absence cannot be told.
std::optional<bool> WordList::contains(QByteArrayView word)
{
    if (m_damaged)
        return std::nullopt;
    // PackedWords::add leaves empty and overlong words out, so there is no bucket to search for
    // them.
    if (m_kind == Kind::Unlistable || word.isEmpty() || word.size() > LongestWord)
        return false;
    const quint64 bucket = hash64(word) % m_bucketCount;
    // Two neighbouring offsets are read, this bucket's start and the next one's; the directory's
    // extra entry serves the last bucket. Bucket 5 reads bytes 276 to 284.
    const quint64 entry = m_directory + 4 * bucket;
    const QByteArray bounds = readChecked(entry, entry + 8);
    if (bounds.size() != 8)
        return std::nullopt;
    const uchar *b = reinterpret_cast<const uchar *>(bounds.constData());
    const quint64 from = readAt<quint32>(b, 0);
    const quint64 to = readAt<quint32>(b, 4);
    if (from > to || to > m_poolSize) {
        m_damaged = true;
        return std::nullopt;
    }
    // An empty result is no error here, as a bucket may hold no words (from == to); hence the test
    // of m_damaged and not of the size.
    const QByteArray words = readChecked(m_pool + from, m_pool + to);
    if (m_damaged)
        return std::nullopt;
    const char *p = words.constData();
    const char *end = p + words.size();
    while (p < end) {
        // Goes through uchar, or a length over 127 would come out negative where char is signed.
        const qsizetype length = uchar(*p++);
        if (length > end - p) {
            m_damaged = true;
            return std::nullopt;
        }
        if (length == word.size() && std::memcmp(p, word.data(), size_t(length)) == 0)
            return true;
        p += length;
    }
    return false;
}

// Words come in bucket order, not sorted, and the whole pool is held in memory meanwhile. An empty
// list means there are none to give; nullopt means damage.
std::optional<QList<QByteArray>> WordList::words()
{
    if (m_damaged)
        return std::nullopt;
    QList<QByteArray> all;
    if (m_kind == Kind::Unlistable || m_poolSize == 0)
        return all;
    const QByteArray pool = readChecked(m_pool, m_pool + m_poolSize);
    if (m_damaged)
        return std::nullopt;
    for (qsizetype at = 0; at < pool.size();) {
        const qsizetype length = uchar(pool[at++]);
        if (length == 0 || length > pool.size() - at) {
            m_damaged = true;
            return std::nullopt;
        }
        all << pool.sliced(at, length);
        at += length;
    }
    return all;
}

// Words that are empty or too long are left out silently and not counted. Duplicates go in and are
// counted; writeWordList drops them.
void PackedWords::add(QByteArrayView word)
{
    if (word.isEmpty() || word.size() > WordList::LongestWord)
        return;
    m_bytes += char(uchar(word.size()));
    m_bytes += word;
    ++m_count;
}

bool writeWordList(QIODevice &device, const QByteArray &identity, WordList::Kind kind,
                   const QByteArray &encoding, const PackedWords &words)
{
    const QByteArray &packed = words.bytes();
    // Directory entries and the low half of the sort keys below are 32 bits wide, so a larger pool
    // is refused.
    if (quint64(packed.size()) >= 0xFFFFFFFFULL)
        return false;
    // Four words to a bucket on average: 1000 words give 250 buckets. There is at least one, as
    // contains divides by the count and readHeader rejects zero.
    const quint32 buckets = quint32(std::max<qsizetype>(1, words.count() / WordsPerBucket));
    const auto wordAt = [&packed](quint32 offset) {
        return QByteArrayView(packed).sliced(offset + 1, uchar(packed[offset]));
    };
    // Each word's bucket and place, sorted: the words bucket after bucket.
    std::vector<quint64> order;
    order.reserve(size_t(words.count()));
    for (qsizetype at = 0; at < packed.size(); at += 1 + uchar(packed[at])) {
        const quint64 bucket = hash64(wordAt(quint32(at))) % buckets;
        // Bucket above, offset below, so one plain sort orders by bucket and, within it, by when
        // the word was added. Bucket 2 and offset 7 give 2 * 2^32 + 7.
        order.push_back(bucket << 32 | quint64(at));
    }
    std::sort(order.begin(), order.end());

    const quint64 directorySize = 4 * (quint64(buckets) + 1);
    // The directory goes in as zeros, and each entry is filled in once its bucket's start is
    // known.
    QByteArray body(qsizetype(directorySize), '\0');
    body.reserve(qsizetype(directorySize) + packed.size());
    quint32 written = 0;
    size_t next = 0;
    for (quint32 b = 0; b < buckets; ++b) {
        // An empty bucket gets the same offset as the one after it, which contains sees as from ==
        // to.
        writeAt<quint32>(body, 4 * quint64(b), quint32(body.size() - qsizetype(directorySize)));
        // Equal words hash to the same bucket, so looking back as far as its start finds every
        // duplicate.
        const qsizetype bucketStart = body.size();
        for (; next < order.size() && (order[next] >> 32) == b; ++next) {
            const QByteArrayView word = wordAt(quint32(order[next]));
            // A word listed twice is kept once.
            bool seen = false;
            for (qsizetype p = bucketStart; p < body.size() && !seen; p += 1 + uchar(body[p]))
                seen = QByteArrayView(body).sliced(p + 1, uchar(body[p])) == word;
            if (seen)
                continue;
            body += char(uchar(word.size()));
            body += word;
            ++written;
        }
    }
    const quint64 poolSize = quint64(body.size()) - directorySize;
    writeAt<quint32>(body, 4 * quint64(buckets), quint32(poolSize));

    const quint64 chunks = (quint64(body.size()) + ChunkSize - 1) / ChunkSize;
    QByteArray table(qsizetype(chunks * 8), '\0');
    for (quint64 c = 0; c < chunks; ++c) {
        const quint64 size = std::min(ChunkSize, quint64(body.size()) - c * ChunkSize);
        writeAt<quint64>(
            table, c * 8,
            hash64(reinterpret_cast<const uchar *>(body.constData()) + c * ChunkSize, size));
    }

    QByteArray header(qsizetype(HeaderSize), '\0');
    std::memcpy(header.data(), Magic, sizeof Magic);
    writeAt<quint32>(header, at::Version, Version);
    writeAt<quint32>(header, at::Kind, quint32(kind));
    std::memcpy(header.data() + at::Identity, identityDigest(identity).constData(), 32);
    // At most 31 bytes are copied, so a zero from the cleared header still ends the name.
    std::memcpy(header.data() + at::Encoding, encoding.constData(),
                size_t(std::min<qsizetype>(encoding.size(), at::EncodingSize - 1)));
    writeAt<quint32>(header, at::WordCount, written);
    writeAt<quint32>(header, at::BucketCount, buckets);
    writeAt<quint64>(header, at::Directory, HeaderSize);
    writeAt<quint64>(header, at::Pool, HeaderSize + 4 * (quint64(buckets) + 1));
    writeAt<quint64>(header, at::PoolSize, poolSize);
    writeAt<quint64>(header, at::ChunkTable, HeaderSize + quint64(body.size()));
    writeAt<quint64>(header, at::FileSize,
                     HeaderSize + quint64(body.size()) + quint64(table.size()));
    writeAt<quint64>(
        header, at::ChunkTableHash,
        hash64(reinterpret_cast<const uchar *>(table.constData()), quint64(table.size())));
    // Filled in last, since it covers every field before it, the table's hash included.
    writeAt<quint64>(header, at::HeaderHash,
                     hash64(reinterpret_cast<const uchar *>(header.constData()), at::HeaderHash));
    // Stops at the first short write, leaving what was already written in the device. A file cut
    // short this way fails the size test in readHeader.
    return device.write(header) == header.size() && device.write(body) == body.size() &&
           device.write(table) == table.size();
}

} // namespace orvex::spelling
