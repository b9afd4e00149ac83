#pragma once

#include "spelling/spellchecker.h"
#include "spelling/spellingoptions.h"
#include "spelling/wordlistcache.h"

#include <QFuture>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QThreadPool>

#include <atomic>
#include <memory>
#include <vector>

class QFileSystemWatcher;
class QTimer;

namespace orvex::spelling {

// The spelling of pages: the installed dictionaries, the loaded ones, the
// personal word list, the words ignored for this run, and the options. A
// dictionary is first used through its word list where one is kept, and
// Hunspell is loaded when a word is in neither that list nor the words it
// rejected in the runs before; where no list is kept, one is built beside
// the program for the next start, and the words Hunspell rejects are kept
// soon after it decides them. A dictionary that changes on disk is loaded
// again.
class Spelling : public QObject
{
    Q_OBJECT

public:
    using Settings = SpellingOptions;

    explicit Spelling(const QStringList &dictionaryFolders = systemDictionaryFolders(),
                      const QString &personalList = personalListPath(),
                      const QString &locale = QString(), QObject *parent = nullptr);
    ~Spelling() override;

    static QString personalListPath();

    const Settings &settings() const { return m_settings; }
    void setSettings(const Settings &settings);

    const QList<Dictionary> &dictionaries() const { return m_dictionaries; }
    QStringList languages() const;

    // The language that checks a page, from its first characters; empty
    // when no dictionary fits. wanted() names what was looked for then.
    QString languageFor(QStringView leadingText) const;
    QString wantedLanguage(QStringView leadingText) const;

    // The language's dictionary, loaded now if need be; null when it cannot
    // be used, with the reason in problem().
    Checker *checker(const QString &language);
    // The same without waiting: null while the dictionary loads beside the
    // editor, and checkerReady() follows. Given the page's first text, it
    // loads Hunspell too unless the dictionary's word list holds its words.
    Checker *checkerWhenReady(const QString &language, QStringView pageStart = {});
    // The languages whose dictionary has been asked for, loaded or loading:
    // none before a page needs one.
    QStringList requestedLanguages() const;
    QString problem(const QString &language) const;

    // Loads the language's Hunspell on a worker thread, for the words its
    // word list does not hold; checkerReady() follows.
    void completeChecker(const QString &language);
    // Where the word lists are kept (tests).
    void setWordListCache(const WordListCache &cache) { m_cache = cache; }
    const WordListCache &wordListCache() const { return m_cache; }
    // Waits for the word lists being built and the rejected words being
    // kept (tests, benchmarks).
    void waitForWordLists();
    // Keeps the words the dictionaries rejected so far, beside the editing.
    void keepRejectedWords();

    void ignoreAll(const QString &word);
    // Into the personal list and every dictionary; false when the list could
    // not be written (the word is still accepted for this run), with why in
    // problem when the list could not be read.
    bool addToDictionary(const QString &word, QString *problem = nullptr);

Q_SIGNALS:
    void settingsChanged();
    void checkerReady();
    // Words now count as correct (Ignore All, Add to Dictionary).
    void wordsAccepted();

private:
    struct Loaded
    {
        std::shared_ptr<Checker> checker;
        QString problem;
        QByteArray identity; // of the dictionary's files when loaded
        QByteArray rejectedKey;
        bool listKept = false;
    };
    struct Entry
    {
        Dictionary dictionary;
        QFuture<Loaded> loading;
        Loaded loaded;
        bool done = false;
        bool completing = false;
    };
    Entry *startLoading(const QString &language, const QString &pageStart);
    void finishLoading(Entry &entry);
    void acceptEverywhere(const QString &word);
    void buildWordList(const Dictionary &dictionary, const QByteArray &identity);
    void watch(const Dictionary &dictionary);
    void dropChangedDictionaries();

    Settings m_settings;
    QList<Dictionary> m_dictionaries;
    QString m_personalList;
    QString m_locale;
    QStringList m_personalWords;
    QSet<QString> m_ignored;
    QHash<QString, std::shared_ptr<Entry>> m_entries;
    // Those of dictionaries changed since: a window may still hold them.
    std::vector<std::shared_ptr<Entry>> m_retired;
    WordListCache m_cache;
    QThreadPool m_builders;
    QSet<QString> m_building;
    std::shared_ptr<std::atomic<bool>> m_cancelBuilds = std::make_shared<std::atomic<bool>>(false);
    QFileSystemWatcher *m_watcher = nullptr;
    QTimer *m_keepRejected = nullptr;
};

} // namespace orvex::spelling
