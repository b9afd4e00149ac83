#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QStringList>

#include <memory>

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
// so it is never reported as misspelled.
class Checker
{
public:
    ~Checker();
    Checker(const Checker &) = delete;
    Checker &operator=(const Checker &) = delete;

    // The dictionary, loaded; null with a reason for the user when it
    // cannot be used (missing, unreadable, cut short, an unknown encoding).
    static std::unique_ptr<Checker> load(const Dictionary &dictionary, QString *problem);

    QString language() const { return m_language; }

    bool isMisspelled(const QString &word);
    QStringList suggestions(const QString &word);
    // The word counts as correct from now on (the personal list, Ignore All).
    void accept(const QString &word);

    // Longer words are in no dictionary: they are misspelled, with no
    // suggestions, and Hunspell never sees them.
    static constexpr int LongestWord = 100;

private:
    Checker() = default;
    bool covers(const QString &word) const;
    bool encode(const QString &word, std::string &bytes);
    QString decode(const std::string &bytes);

    std::unique_ptr<Hunspell> m_hunspell;
    QString m_language;
    bool m_utf8 = true;
    QStringEncoder m_encoder;
    QStringDecoder m_decoder;
    QSet<int> m_scripts; // of the letters the dictionary suggests with; empty: any
    QHash<QString, bool> m_verdicts;
    QSet<QString> m_accepted;
};

} // namespace orvex::spelling
