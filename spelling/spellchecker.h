#pragma once

#include <QFuture>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class Hunspell;

namespace orvex::spelling {

// One installed Hunspell dictionary: its language ("en_US", "fr") and files.
struct Dictionary
{
    QString language;
    QString affPath;
    QString dicPath;
    friend bool operator==(const Dictionary &, const Dictionary &) = default;
};

// Where the system keeps Hunspell dictionaries.
QStringList systemDictionaryFolders();

// The dictionaries in the folders (a language found twice counts once, from
// the first folder), sorted by language.
QList<Dictionary> findDictionaries(const QStringList &folders);

// A loaded Hunspell, dropped under the lock that Hunspell's shared tables
// need.
struct HunspellDeleter
{
    void operator()(Hunspell *hunspell) const;
};
using HunspellHandle = std::unique_ptr<Hunspell, HunspellDeleter>;
HunspellHandle openHunspell(const Dictionary &dictionary);

// Qt's name of the encoding a SET line of an affix file names.
QByteArray qtEncodingName(const QString &set);

class WordList;

// Which of the installed languages checks a page: the page's own language
// (its <html lang>) when a dictionary for it is installed, else the one
// chosen in the options, else the user's locale. A language matches its own
// name first ("en-GB" is en_GB), then a dictionary of the same language with
// no or the usual region. Empty when none fits.
QString pickLanguage(const QStringList &installed, const QString &pageLanguage,
                     const QString &chosen, const QString &locale);

// The value of the lang attribute of the page's <html> tag, read from the
// first characters of the page; empty when it has none.
QString pageLanguage(QStringView leadingText);

// A loaded dictionary. Words go to Hunspell in the dictionary's own
// encoding (the SET line of its .aff file); a word that encoding cannot
// hold, or one in a script the dictionary does not cover, is not checked,
// so it is never reported as misspelled. A checker made over the
// dictionary's word list answers the listed words without Hunspell, which
// it loads only for a word the list does not hold or for suggestions.
class Checker
{
public:
    ~Checker();
    Checker(const Checker &) = delete;
    Checker &operator=(const Checker &) = delete;

    // The dictionary, loaded; null with a reason for the user when it
    // cannot be used (missing, unreadable, cut short, an unknown encoding).
    static std::unique_ptr<Checker> load(const Dictionary &dictionary, QString *problem);
    // The same over the dictionary's word list, with Hunspell not loaded.
    static std::unique_ptr<Checker> withWordList(const Dictionary &dictionary,
                                                 std::unique_ptr<WordList> words, QString *problem);

    QString language() const { return m_language; }

    bool isMisspelled(const QString &word);
    // The verdict, when it needs no Hunspell still to be loaded.
    std::optional<bool> verdictIfKnown(const QString &word);
    QStringList suggestions(const QString &word);

    bool hasHunspell() const { return bool(m_hunspell); }
    // Called once when the word list turns out damaged; the checker then
    // asks Hunspell instead.
    void onWordListDamaged(std::function<void()> callback) { m_listDamaged = std::move(callback); }
    // Hunspell loads on a worker thread; the future ends when it is ready
    // to be taken with takeLoadedHunspell() (on the checker's thread).
    QFuture<void> loadHunspellInBackground();
    void takeLoadedHunspell();
    // Loads Hunspell now, or waits for its load under way.
    void loadHunspell();
    // The word counts as correct from now on (the personal list, Ignore All).
    void accept(const QString &word);

    // The words the dictionary rejected in the runs before, which then need
    // no Hunspell; they hold for the words accepted so far, and are no
    // longer believed once another word is accepted.
    void useRejectedWords(std::unique_ptr<WordList> rejected);
    // The words found misspelled in this run (in the dictionary's
    // encoding), at most MostRejectedKept; the callback follows each one
    // Hunspell decided.
    QList<QByteArray> rejectedThisRun() const { return m_rejectedNow.values(); }
    bool hasNewRejections() const { return m_newRejections; }
    void rejectionsKept() { m_newRejections = false; }
    void onNewRejections(std::function<void()> callback) { m_rejectedAdded = std::move(callback); }
    QByteArray encodingName() const { return m_encodingName; }
    static constexpr qsizetype MostRejectedKept = 50'000;

    // Longer words are in no dictionary: they are misspelled, with no
    // suggestions, and Hunspell never sees them.
    static constexpr int LongestWord = 100;

private:
    static std::unique_ptr<Checker> madeFor(const Dictionary &dictionary, QString *problem);
    Checker() = default;
    bool setEncoding(const QString &set, QString *problem);
    void useHunspell(HunspellHandle hunspell);
    bool covers(const QString &word) const;
    bool encode(const QString &word, std::string &bytes);
    QString decode(const std::string &bytes);
    bool rejectedBefore(const std::string &bytes);
    void noteRejected(const std::string &bytes, bool fromHunspell);

    Dictionary m_dictionary;
    HunspellHandle m_hunspell;
    std::unique_ptr<WordList> m_words;
    std::function<void()> m_listDamaged;
    std::unique_ptr<WordList> m_rejected;
    QSet<QByteArray> m_rejectedNow;
    bool m_newRejections = false;
    std::function<void()> m_rejectedAdded;
    QByteArray m_encodingName;
    QFuture<void> m_loading;
    HunspellHandle m_loaded; // by the worker, taken once m_loading ends
    QString m_language;
    bool m_utf8 = true;
    QStringEncoder m_encoder;
    QStringDecoder m_decoder;
    QSet<int> m_scripts; // of the letters the dictionary suggests with; empty: any
    QHash<QString, bool> m_verdicts;
    QSet<QString> m_accepted;
};

} // namespace orvex::spelling
