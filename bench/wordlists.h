#pragma once

// The word lists of the installed dictionaries, built before a benchmark's
// clock starts, in the cache folder the program uses: a start-up after the
// first one finds them there. With "--no-word-lists" the folder is left
// where the program will not use it (others may write it), so every
// dictionary is checked by Hunspell alone, as before the lists.
#include "spelling/spellchecker.h"
#include "spelling/wordlistbuilder.h"
#include "spelling/wordlistcache.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <cstdio>
#include <cstring>

#include <sys/stat.h>

namespace benchtools {

inline bool wantsWordLists(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--no-word-lists") == 0)
            return false;
    }
    return true;
}

inline bool hasFlag(int argc, char **argv, const char *flag)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], flag) == 0)
            return true;
    }
    return false;
}

// The words the dictionaries rejected in the runs before, forgotten: the
// next start opens its page for the first time.
inline void forgetRejectedWords()
{
    QDir folder(orvex::spelling::WordListCache().folder());
    for (const QString &name : folder.entryList({QStringLiteral("*.rejected")}, QDir::Files))
        folder.remove(name);
}

inline void prepareWordLists(bool wanted, const QStringList &languages)
{
    using namespace orvex::spelling;
    const WordListCache cache;
    if (!wanted) {
        QDir().mkpath(cache.folder());
        ::chmod(QFile::encodeName(cache.folder()).constData(), 0777);
        std::printf("Word lists: none (Hunspell alone)\n");
        return;
    }
    for (const Dictionary &dictionary : findDictionaries(systemDictionaryFolders())) {
        if (!languages.contains(dictionary.language))
            continue;
        const std::atomic<bool> cancel = false;
        std::optional<BuiltWordList> built = buildWordList(dictionary, cancel);
        const QByteArray identity = dictionaryIdentity(dictionary.affPath, dictionary.dicPath);
        const qsizetype words = built ? built->words.count() : 0;
        if (!built || !cache.store(dictionary, identity, std::move(*built)))
            std::printf("Word list of %s: not built\n", qPrintable(dictionary.language));
        else
            std::printf("Word list of %s: %lld words, %lld bytes\n",
                        qPrintable(dictionary.language), static_cast<long long>(words),
                        static_cast<long long>(QFileInfo(cache.pathFor(dictionary)).size()));
    }
}

} // namespace benchtools
