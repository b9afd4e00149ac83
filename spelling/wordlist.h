#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QIODevice>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace orvex::spelling {

// Who a dictionary's two files are: their real paths, sizes, times, inodes
// and the hash of their first bytes. A word list built from them is valid
// while the files are the same.
QByteArray dictionaryIdentity(const QString &affPath, const QString &dicPath);

// The words a dictionary accepts as they are, in its own encoding, kept in a
// file that is read in pieces, never whole: a start-up looks up the words of
// the shown lines without loading the dictionary. The file is a table of
// buckets of words; every 4 KiB of it has a checksum, tested when a lookup
// first reads there, so a damaged file is noticed before it answers. (A
// memory map of it would count 64 KiB of the file as the program's own
// memory for each page touched: the whole list after a thousand words.)
class WordList
{
public:
    enum class Kind : quint32 {
        Words = 0,
        // The dictionary's forms cannot be listed: it checks on its own.
        Unlistable = 1,
        // Words the dictionary rejected, kept from the runs before.
        Rejected = 2,
    };

    ~WordList();
    WordList(const WordList &) = delete;
    WordList &operator=(const WordList &) = delete;

    // The list in the file, when the file is ours (a plain file of this
    // user's that no one else may write), whole, and built from the
    // dictionary of this identity; null otherwise.
    static std::unique_ptr<WordList> open(const QString &path, const QByteArray &identity);
    // The same over bytes in memory (the fuzz target), which must outlive it.
    static std::unique_ptr<WordList> fromBytes(QByteArrayView bytes, const QByteArray &identity);

    Kind kind() const { return m_kind; }
    // The encoding the dictionary's words are in, as Hunspell names it.
    QByteArray encoding() const { return m_encoding; }
    quint32 wordCount() const { return m_wordCount; }

    // True when the word (in the dictionary's encoding) is listed, false
    // when not, nothing once the file turned out damaged.
    std::optional<bool> contains(QByteArrayView word);
    bool isDamaged() const { return m_damaged; }
    // Every word of the list, bucket after bucket; nothing when the file
    // turned out damaged.
    std::optional<QList<QByteArray>> words();

    // Longer words are never listed.
    static constexpr qsizetype LongestWord = 255;

private:
    WordList() = default;
    bool readHeader(const QByteArray &identity);
    QByteArray readRaw(quint64 offset, quint64 size) const;
    QByteArray readChecked(quint64 from, quint64 to);

    int m_fd = -1;
    QByteArrayView m_bytes; // when not read from a file
    quint64 m_size = 0;
    Kind m_kind = Kind::Words;
    QByteArray m_encoding;
    quint32 m_wordCount = 0;
    quint32 m_bucketCount = 0;
    quint64 m_directory = 0;
    quint64 m_pool = 0;
    quint64 m_poolSize = 0;
    quint64 m_chunkTable = 0;
    QByteArray m_checksums;
    QHash<quint64, QByteArray> m_chunks; // read and tested
    bool m_damaged = false;
};

// Words one after another, each a length byte and its bytes: the million
// forms of a dictionary in one block of memory while its list is built.
class PackedWords
{
public:
    // An empty word, or one longer than WordList::LongestWord, is left out.
    void add(QByteArrayView word);
    qsizetype count() const { return m_count; }
    const QByteArray &bytes() const { return m_bytes; }
    void clear() { *this = {}; }

private:
    QByteArray m_bytes;
    qsizetype m_count = 0;
};

// Writes a word list of the words (each in the dictionary's encoding) to the
// device; false when a write failed or the words are too many for a list.
bool writeWordList(QIODevice &device, const QByteArray &identity, WordList::Kind kind,
                   const QByteArray &encoding, const PackedWords &words);

} // namespace orvex::spelling
