#pragma once

#include "spelling/spellchecker.h"
#include "spelling/wordlist.h"
#include "spelling/wordlistbuilder.h"

#include <QString>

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

private:
    bool folderIsOurs() const;
    QString m_folder;
};

} // namespace orvex::spelling
