/*
 * Finds the installed Hunspell dictionaries, picks one for a page and checks words against it. A
 * Checker made by load() has Hunspell from the start; one made by withWordList() answers from a
 * list of known words, and from words rejected before, until a word needs Hunspell.
 * verdictIfKnown() is the one place where verdicts are made, and it never loads anything;
 * isMisspelled() loads Hunspell when there is no verdict yet. Once Hunspell is in use, both lists
 * are dropped and it decides the words not yet in the verdict cache.
 */
#include "spelling/spellchecker.h"

#include "files/errors.h"
#include "files/pagefile.h"
#include "spelling/wordlist.h"

#include <hunspell/hunspell.hxx>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <mutex>

namespace orvex::spelling {

namespace {

constexpr qsizetype AffixHeadBytes = 64 * 1024;
constexpr qsizetype MostVerdictsKept = 200000;
constexpr int MostSuggestions = 12;

// The language part of a name, lower case ("en" of "en_US", "en-gb").
QString languagePart(const QString &name)
{
    return name.section(QRegularExpression(QStringLiteral("[-_]")), 0, 0).toLower();
}

// Returns the name as installed, not as wanted: "en-us" finds "en_US". The other functions compare
// and look up by that spelling.
QString exactMatch(const QStringList &installed, const QString &wanted)
{
    QString normal = wanted;
    normal.replace(u'-', u'_');
    for (const QString &language : installed) {
        if (language.compare(normal, Qt::CaseInsensitive) == 0)
            return language;
    }
    return {};
}

// A dictionary of the same language: the one of the preferred region, else
// the language's own ("de_DE" for "de"), else the first.
QString sameLanguage(const QStringList &installed, const QString &wanted,
                     const QStringList &preferred)
{
    const QString language = languagePart(wanted);
    QStringList candidates;
    for (const QString &name : installed) {
        if (languagePart(name) == language)
            candidates << name;
    }
    if (candidates.isEmpty())
        return {};
    // For "en" with en_GB and en_US installed, a preferred en_US wins over the first in the list;
    // preferred names of another language are passed over.
    for (const QString &other : preferred) {
        if (languagePart(other) != language)
            continue;
        if (const QString found = exactMatch(candidates, other); !found.isEmpty())
            return found;
    }
    if (const QString own = exactMatch(candidates, language + u'_' + language.toUpper());
        !own.isEmpty())
        return own;
    return candidates.front();
}

// A .dic file starts with its word count; a file without it, or without a
// single word, is no dictionary Hunspell can use.
bool looksLikeWordList(const QString &path)
{
    QByteArray head;
    try {
        // Enough for the two lines read below, at most 256 and 4096 bytes, without loading a large
        // dictionary.
        head = readFileHead(path, 256 + 4096);
    } catch (const PlatformError &) {
        return false; // also a FIFO or a device, which Hunspell would wait on
    }
    QBuffer file(&head);
    file.open(QIODevice::ReadOnly);
    QByteArray first = file.readLine(256).trimmed();
    if (first.startsWith("\xEF\xBB\xBF"))
        first = first.mid(3);
    bool isNumber = false;
    const long count = first.toLong(&isNumber);
    return isNumber && count > 0 && !file.readLine(4096).trimmed().isEmpty();
}

// The TRY line of the affix file: the letters Hunspell builds suggestions
// from, which show the scripts the language is written in.
QByteArray tryLetters(const QString &affPath)
{
    QByteArray head;
    try {
        head = readFileHead(affPath, AffixHeadBytes);
    } catch (const PlatformError &) {
        return {};
    }
    // Only the first AffixHeadBytes are searched. Without a TRY line there the result is empty, no
    // script is recorded and covers() then accepts words of every script.
    for (const QByteArray &line : head.split('\n')) {
        if (line.startsWith("TRY "))
            return line.mid(4).trimmed();
    }
    return {};
}

bool isScriptNeutral(QChar::Script script)
{
    // Digits, punctuation and combining marks occur in text of many scripts, so they neither add a
    // script to a dictionary nor keep a word from being covered.
    return script == QChar::Script_Common || script == QChar::Script_Inherited ||
           script == QChar::Script_Unknown;
}

} // namespace

// The encoding names of Hunspell's SET lines as Qt knows them.
QByteArray qtEncodingName(const QString &set)
{
    const QString upper = set.trimmed().toUpper();
    if (upper == u"MICROSOFT-CP1251")
        return QByteArrayLiteral("windows-1251");
    // Qt's name has one more hyphen: "ISO8859-15" becomes "ISO-8859-15".
    if (upper.startsWith(u"ISO8859-"))
        return "ISO-8859-" + upper.mid(8).toLatin1();
    if (upper == u"TIS620-2533")
        return QByteArrayLiteral("TIS-620");
    return set.trimmed().toLatin1();
}

QStringList systemDictionaryFolders()
{
    return {QStringLiteral("/usr/share/hunspell")};
}

QList<Dictionary> findDictionaries(const QStringList &folders)
{
    QList<Dictionary> found;
    QSet<QString> seen;
    for (const QString &folder : folders) {
        const QDir dir(folder);
        const QStringList affixFiles =
            dir.entryList({QStringLiteral("*.aff")}, QDir::Files | QDir::Readable, QDir::Name);
        for (const QString &aff : affixFiles) {
            const QString language = QFileInfo(aff).completeBaseName();
            const QString dic = dir.filePath(language + QStringLiteral(".dic"));
            // A dictionary needs both files under one name. Where two folders hold the same
            // language, the earlier folder wins.
            if (language.isEmpty() || seen.contains(language) || !QFileInfo(dic).isReadable())
                continue;
            seen.insert(language);
            found.push_back({language, dir.filePath(aff), dic});
        }
    }
    // Folders are read one after the other, so the joined list needs sorting; pickLanguage() falls
    // back on the first match in the order it is given.
    std::sort(found.begin(), found.end(),
              [](const Dictionary &a, const Dictionary &b) { return a.language < b.language; });
    return found;
}

QString pickLanguage(const QStringList &installed, const QString &pageLanguage,
                     const QString &chosen, const QString &locale)
{
    // The choice and the locale also settle the region for a page that names only a language. With
    // de_DE, en_GB and en_US installed, de_DE chosen and the locale en_GB, a page in "en" gets
    // en_GB, and a page in "fr" falls through to de_DE.
    const QStringList preferred{chosen, locale};
    if (!pageLanguage.isEmpty()) {
        if (QString found = exactMatch(installed, pageLanguage); !found.isEmpty())
            return found;
        if (QString found = sameLanguage(installed, pageLanguage, preferred); !found.isEmpty())
            return found;
    }
    if (!chosen.isEmpty()) {
        if (QString found = exactMatch(installed, chosen); !found.isEmpty())
            return found;
    }
    if (QString found = exactMatch(installed, locale); !found.isEmpty())
        return found;
    // Without a match the result is empty.
    return locale.isEmpty() ? QString() : sameLanguage(installed, locale, {});
}

QString pageLanguage(QStringView leadingText)
{
    // The lookahead keeps longer tag names out, and the white space required before lang keeps
    // xml:lang from matching. The search ends at the first ">", so a lang on a later element is
    // not taken for the page's.
    static const QRegularExpression htmlTag(
        QStringLiteral(
            "<html(?=[\\s>/"
            "])[^>]*?\\slang\\s*=\\s*[\"']?\\s*([A-Za-z]{1,8}(?:[-_][A-Za-z0-9]{1,8})*)"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = htmlTag.match(leadingText);
    return match.hasMatch() ? match.captured(1) : QString();
}

namespace {
// Hunspell keeps one table shared by its instances, made by the first and
// freed by the last without a lock: dictionaries loaded on worker threads
// are made and dropped one at a time.
std::mutex hunspellLifetime;
} // namespace

// Hunspell's dictionaries hold composed letters and the plain apostrophe.
static QString checkedForm(const QString &word)
{
    // Done before lengths are measured and bytes are made, so a word typed with a curly apostrophe
    // and the same word with a plain one reach the dictionary as the same bytes.
    QString form = word.normalized(QString::NormalizationForm_C);
    form.replace(QChar(0x2019), u'\'');
    return form;
}

void HunspellDeleter::operator()(Hunspell *hunspell) const
{
    // The same lock as in openHunspell(): a checker dropped on one thread must not free the shared
    // table while another thread is building an instance.
    const std::lock_guard lock(hunspellLifetime);
    delete hunspell;
}

HunspellHandle openHunspell(const Dictionary &dictionary)
{
    const std::lock_guard lock(hunspellLifetime);
    return HunspellHandle(new Hunspell(QFile::encodeName(dictionary.affPath).constData(),
                                       QFile::encodeName(dictionary.dicPath).constData()));
}

Checker::~Checker()
{
    // The background task writes to m_loaded through this object, so the object must outlive it.
    m_loading.waitForFinished();
}

namespace {

bool isReadableDictionary(const Dictionary &dictionary)
{
    const QFileInfo affix(dictionary.affPath);
    return affix.isFile() && affix.isReadable() && looksLikeWordList(dictionary.dicPath);
}

QString unreadable(const Dictionary &dictionary)
{
    return QStringLiteral("The dictionary %1 cannot be read.").arg(dictionary.language);
}

} // namespace

// Needs m_dictionary and m_language, which madeFor() sets, for the affix file and the message.
// Prepares the conversion between QString and the dictionary's bytes and records the scripts of
// its TRY letters; false when Qt has no converter for the encoding.
bool Checker::setEncoding(const QString &set, QString *problem)
{
    m_encodingName = set.toLatin1();
    m_utf8 = set.compare(QStringLiteral("UTF-8"), Qt::CaseInsensitive) == 0;
    if (!m_utf8) {
        const QByteArray name = qtEncodingName(set);
        // Stateless, because each word is converted on its own and nothing may carry over from the
        // one before.
        m_encoder = QStringEncoder(name.constData(), QStringConverter::Flag::Stateless);
        m_decoder = QStringDecoder(name.constData(), QStringConverter::Flag::Stateless);
        if (!m_encoder.isValid() || !m_decoder.isValid()) {
            if (problem)
                *problem = QStringLiteral("The dictionary %1 is written in %2, an encoding this "
                                          "program cannot read.")
                               .arg(m_language, set);
            return false;
        }
    }
    const QByteArray letters = tryLetters(m_dictionary.affPath);
    const QString tryText = m_utf8 ? QString::fromUtf8(letters) : m_decoder.decode(letters);
    for (const char32_t c : tryText.toUcs4()) {
        const QChar::Script script = QChar::script(c);
        if (!isScriptNeutral(script))
            m_scripts.insert(script);
    }
    return true;
}

// A checker of the dictionary with nothing loaded yet; null, with the
// problem told, when its files cannot be read.
std::unique_ptr<Checker> Checker::madeFor(const Dictionary &dictionary, QString *problem)
{
    if (!isReadableDictionary(dictionary)) {
        if (problem)
            *problem = unreadable(dictionary);
        return nullptr;
    }
    std::unique_ptr<Checker> checker(new Checker);
    checker->m_dictionary = dictionary;
    checker->m_language = dictionary.language;
    return checker;
}

std::unique_ptr<Checker> Checker::load(const Dictionary &dictionary, QString *problem)
{
    std::unique_ptr<Checker> checker = madeFor(dictionary, problem);
    if (!checker)
        return nullptr;
    // Hunspell is opened before the encoding is set, since here the encoding's name comes from
    // Hunspell itself.
    checker->m_hunspell = openHunspell(dictionary);
    if (!checker->setEncoding(QString::fromStdString(checker->m_hunspell->get_dict_encoding()),
                              problem))
        return nullptr;
    return checker;
}

std::unique_ptr<Checker> Checker::withWordList(const Dictionary &dictionary,
                                               std::unique_ptr<WordList> words, QString *problem)
{
    std::unique_ptr<Checker> checker = madeFor(dictionary, problem);
    if (!checker)
        return nullptr;
    // The list names its encoding, so no Hunspell is needed yet. The list must not be null, and
    // its words are compared as bytes in that encoding.
    if (!checker->setEncoding(QString::fromLatin1(words->encoding()), problem))
        return nullptr;
    checker->m_words = std::move(words);
    return checker;
}

QFuture<void> Checker::loadHunspellInBackground()
{
    // Starts at most one load: later calls get the same future. When Hunspell is already there
    // without a background load, the future returned is not a valid one.
    if (!m_hunspell && !m_loading.isValid()) {
        m_loading = QtConcurrent::run(
            [this, dictionary = m_dictionary] { m_loaded = openHunspell(dictionary); });
    }
    return m_loading;
}

void Checker::takeLoadedHunspell()
{
    if (m_hunspell || !m_loading.isValid())
        return;
    // Blocks when the load is still running; after it the worker no longer touches m_loaded. A
    // second call returns above, because m_hunspell is set.
    m_loading.waitForFinished();
    useHunspell(std::move(m_loaded));
}

void Checker::loadHunspell()
{
    // A load already under way is waited for instead of reading the same dictionary twice.
    if (m_loading.isValid())
        takeLoadedHunspell();
    else
        useHunspell(openHunspell(m_dictionary));
}

// The words accepted before Hunspell was loaded count for it too.
void Checker::useHunspell(HunspellHandle hunspell)
{
    m_hunspell = std::move(hunspell);
    // Both lists only stand in for Hunspell. Verdicts already cached stay as they are.
    m_words.reset();
    m_rejected.reset();
    for (const QString &word : std::as_const(m_accepted)) {
        const QString form = checkedForm(word);
        std::string bytes;
        if (form.size() <= LongestWord && encode(form, bytes))
            m_hunspell->add(bytes);
    }
}

bool Checker::covers(const QString &word) const
{
    if (m_scripts.isEmpty())
        return true;
    // With only Latin letters in the TRY line, a Greek word is not covered and verdictIfKnown()
    // counts it as correct rather than marking it misspelled.
    for (const char32_t c : word.toUcs4()) {
        const QChar::Script script = QChar::script(c);
        if (!isScriptNeutral(script) && !m_scripts.contains(script))
            return false;
    }
    return true;
}

bool Checker::encode(const QString &word, std::string &bytes)
{
    if (m_utf8) {
        bytes = word.toStdString();
        return true;
    }
    const QByteArray encoded = m_encoder.encode(word);
    // A letter the encoding lacks does not survive the way there and back. Such a word cannot be
    // looked up, and verdictIfKnown() leaves it unmarked.
    if (m_decoder.decode(encoded) != word)
        return false;
    bytes.assign(encoded.constData(), size_t(encoded.size()));
    return true;
}

QString Checker::decode(const std::string &bytes)
{
    if (m_utf8)
        return QString::fromStdString(bytes);
    return m_decoder.decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
}

// Asks the cheapest source first: the cache, the accepted words, the word list, then Hunspell or
// the earlier rejections. Empty means that only Hunspell can tell and it is not loaded; that
// answer is not cached, so the word is asked again later.
std::optional<bool> Checker::verdictIfKnown(const QString &word)
{
    if (const auto known = m_verdicts.constFind(word); known != m_verdicts.cend())
        return known.value();
    if (m_accepted.contains(word))
        return false;
    const QString form = checkedForm(word);
    std::string bytes;
    bool misspelled = false;
    if (form.size() > LongestWord) {
        // Longer words are never passed to Hunspell: one in the dictionary's scripts counts as
        // misspelled, any other as correct.
        misspelled = covers(form);
    } else if (covers(form) && encode(form, bytes)) {
        const bool useList = bool(m_words); // until Hunspell is loaded
        const std::optional<bool> listed = useList ? m_words->contains(bytes) : std::nullopt;
        // No answer from the list means that it is damaged, which is not the same as a word it
        // does not hold. It is dropped for good, its owner is told, and this word goes on to the
        // sources below.
        if (useList && !listed) {
            m_words.reset();
            if (m_listDamaged)
                m_listDamaged();
        }
        // The list can only clear a word. One it does not hold is still open, so it goes on to
        // Hunspell or the earlier rejections.
        if (listed == true) {
            misspelled = false;
        } else if (m_hunspell) {
            misspelled = !m_hunspell->spell(bytes);
            if (misspelled)
                noteRejected(bytes, true);
        } else if (rejectedBefore(bytes)) {
            misspelled = true;
            noteRejected(bytes, false);
        } else {
            return std::nullopt;
        }
    }
    // The whole cache is emptied at the limit. Accepted words stay accepted, as m_accepted is
    // asked before the dictionary.
    if (m_verdicts.size() >= MostVerdictsKept)
        m_verdicts.clear();
    m_verdicts.insert(word, misspelled);
    return misspelled;
}

bool Checker::rejectedBefore(const std::string &bytes)
{
    if (!m_rejected)
        return false;
    const std::optional<bool> rejected =
        m_rejected->contains(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
    if (!rejected) {
        // Damaged: Hunspell decides, and the words are kept afresh.
        m_rejected.reset();
        // Marks the rejections as changed even if no new word follows, since the stored list is of
        // no more use.
        m_newRejections = true;
    }
    return rejected == true;
}

void Checker::noteRejected(const std::string &bytes, bool fromHunspell)
{
    const QByteArray word(bytes.data(), qsizetype(bytes.size()));
    // At the limit further words are simply not kept, which costs a later question to Hunspell but
    // changes no verdict.
    if (m_rejectedNow.size() >= MostRejectedKept || m_rejectedNow.contains(word))
        return;
    m_rejectedNow.insert(word);
    // A word confirmed from the earlier list is kept along with the new ones but is no news: only
    // Hunspell's own rejections set the flag and call back.
    if (fromHunspell) {
        m_newRejections = true;
        if (m_rejectedAdded)
            m_rejectedAdded();
    }
}

void Checker::useRejectedWords(std::unique_ptr<WordList> rejected)
{
    m_rejected = std::move(rejected);
}

bool Checker::isMisspelled(const QString &word)
{
    if (const std::optional<bool> known = verdictIfKnown(word))
        return *known;
    loadHunspell();
    // Has a value now: with m_hunspell set, the branch that returns nothing cannot be reached.
    return *verdictIfKnown(word);
}

QStringList Checker::suggestions(const QString &word)
{
    // The lists can only say whether a word is known, so suggestions need Hunspell, and the first
    // call may wait for it to load.
    if (!m_hunspell)
        loadHunspell();
    const QString form = checkedForm(word);
    std::string bytes;
    if (form.size() > LongestWord || !encode(form, bytes))
        return {};
    QStringList list;
    for (const std::string &suggestion : m_hunspell->suggest(bytes)) {
        list << decode(suggestion);
        if (list.size() == MostSuggestions)
            break;
    }
    return list;
}

void Checker::accept(const QString &word)
{
    // The earlier rejections may hold this word's bytes. Accepting it with a curly apostrophe puts
    // only that spelling in m_accepted, and the plain one would still be found among the
    // rejections; without them Hunspell decides, and it is given the accepted word.
    if (!m_accepted.contains(word))
        m_rejected.reset();
    const QString form = checkedForm(word);
    std::string bytes;
    if (m_hunspell && form.size() <= LongestWord && encode(form, bytes))
        m_hunspell->add(bytes);
    // Kept even when Hunspell is not loaded, as useHunspell() adds these words to it later. The
    // cache entry replaces a "misspelled" from before.
    m_accepted.insert(word);
    m_verdicts.insert(word, false);
}

} // namespace orvex::spelling
