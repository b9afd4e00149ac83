#pragma once

#include "spelling/spellchecker.h"
#include "spelling/wordlist.h"
#include "spelling/wordlistbuilder.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace orvex::spelling {

// The folder of the dictionaries' word lists, $XDG_CACHE_HOME/orvex. It is
// used only while it is a folder of this user's that no one else may write,
// not a symbolic link; lists are written only while the folder's mode lets
// its owner write, each at once under its final name.
class WordListCache
{
public:
    explicit WordListCache(const QString &folder = defaultFolder()) : m_folder(folder) {}
    static QString defaultFolder();

    QString folder() const { return m_folder; }
    // Where the dictionary's list is kept.
    QString pathFor(const Dictionary &dictionary) const;

    // The dictionary's list, when one built from the dictionary of this
    // identity is kept and whole; null otherwise.
    std::unique_ptr<WordList> open(const Dictionary &dictionary, const QByteArray &identity) const;
    // Whether a list could be kept now: the folder is ours and writable, or
    // can be made.
    bool canStore() const;
    // Keeps the list; false when the folder cannot be used or the write
    // failed (nothing is left behind then).
    bool store(const Dictionary &dictionary, const QByteArray &identity, BuiltWordList list) const;

    // Beside the list, the words the dictionary rejected in the runs
    // before, so that a page opened again is marked without Hunspell. They
    // hold for the dictionary of this identity with these words accepted
    // (the personal list and the words ignored at its load): Hunspell
    // given more words accepts more, never fewer.
    static QByteArray rejectedKey(const QByteArray &identity, QStringList accepted);
    QString rejectedPathFor(const Dictionary &dictionary) const;
    std::unique_ptr<WordList> openRejected(const Dictionary &dictionary,
                                           const QByteArray &key) const;
    // Keeps the words rejected in this run, and of those kept before as
    // many as the bounds leave room for; false when nothing could be kept.
    bool storeRejected(const Dictionary &dictionary, const QByteArray &key,
                       const QByteArray &encoding, const QList<QByteArray> &thisRun) const;
    static constexpr qsizetype MostRejectedWords = 50'000;
    static constexpr qsizetype MostRejectedBytes = 2 * 1024 * 1024;

private:
    bool folderIsOurs() const;
    bool folderIsWritable() const;
    bool write(const QString &path, const QByteArray &identity, WordList::Kind kind,
               const QByteArray &encoding, const PackedWords &words) const;
    QString m_folder;
};

} // namespace orvex::spelling
