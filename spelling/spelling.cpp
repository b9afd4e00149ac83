/*
 * Keeps one entry per requested language and hands out its checker as a plain pointer.
 * startLoading() makes the entry and loads on a worker; finishLoading() then completes it on the
 * owner's side, either from the watcher, which emits checkerReady, or at once when checker()
 * cannot wait. Entries are read only after done is set, since until then the worker fills the
 * result. Word lists and rejected words are written by m_builders, one job at a time. When the
 * files on disk change, the entry is set aside and the next request loads afresh.
 */
#include "spelling/spelling.h"

#include "spelling/personalwords.h"
#include "spelling/textwords.h"

#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QFutureWatcher>
#include <QLocale>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

namespace orvex::spelling {

namespace {

// The first characters of a page, where its <html> tag stands.
constexpr qsizetype LeadingReach = 4096;
// The rejected words are kept this long after Hunspell first found one:
// the marks of the shown lines are made by then, and their words go in one
// write.
constexpr int KeepRejectedAfterMs = 20;

// The user's locale; the C locale is the POSIX one, in English.
QString userLocale()
{
    const QString name = QLocale::system().name();
    return name == u"C" || name == u"POSIX" ? QStringLiteral("en_US") : name;
}

// Whether the checker decides every word of the text without Hunspell.
bool listHoldsAllWordsOf(Checker &checker, const QString &text)
{
    // verdictIfKnown() gives an optional, so this tests whether there is a verdict, not what it
    // is: a word known to be misspelled passes. A text without words gives true, so an empty page
    // start never forces Hunspell to load.
    for (const TextWord &word : textWordsOf(text)) {
        if (!checker.verdictIfKnown(word.word))
            return false;
    }
    return true;
}

} // namespace

// An empty locale means the user's own; a given one is taken as it stands. With one builder
// thread, list builds and writes of rejected words run one after another in the order they were
// started.
Spelling::Spelling(const QStringList &dictionaryFolders, const QString &personalList,
                   const QString &locale, QObject *parent)
    : QObject(parent), m_dictionaries(findDictionaries(dictionaryFolders)),
      m_personalList(personalList), m_locale(locale.isEmpty() ? userLocale() : locale),
      m_personalWords(readPersonalWords(personalList))
{
    // A list is built once per dictionary, beside the editing.
    m_builders.setMaxThreadCount(1);
    m_builders.setThreadPriority(QThread::LowPriority);
    m_keepRejected = new QTimer(this);
    m_keepRejected->setSingleShot(true);
    m_keepRejected->setInterval(KeepRejectedAfterMs);
    connect(m_keepRejected, &QTimer::timeout, this, &Spelling::keepRejectedWords);
}

Spelling::~Spelling()
{
    // The flag is raised before the wait so that a build under way can stop early. The last
    // rejected words must be queued before waitForDone(), or they would not be written. Retired
    // entries are waited for too, since they are no longer in m_entries.
    m_cancelBuilds->store(true);
    keepRejectedWords();
    m_builders.waitForDone();
    for (const auto &entry : std::as_const(m_entries))
        entry->loading.waitForFinished();
    for (const auto &entry : m_retired)
        entry->loading.waitForFinished();
}

void Spelling::waitForWordLists()
{
    // Blocks until the queue is empty, which includes writes of rejected words as well as list
    // builds.
    m_builders.waitForDone();
}

void Spelling::keepRejectedWords()
{
    // The destructor calls this directly, so the timer may still be running; stopping it avoids a
    // second round.
    m_keepRejected->stop();
    for (const auto &entry : std::as_const(m_entries)) {
        // Before done is set the checker may still be in use by its worker. An empty key means
        // rejected words are not kept for this dictionary.
        Checker *checker = entry->done ? entry->loaded.checker.get() : nullptr;
        if (!checker || entry->loaded.rejectedKey.isEmpty() || !checker->hasNewRejections())
            continue;
        // The flag is cleared before the job runs, so a word rejected later sets it again and
        // leads to another write. The job gets copies of everything and never touches the checker,
        // which stays in use meanwhile.
        checker->rejectionsKept();
        m_builders.start([dictionary = entry->dictionary, identity = entry->loaded.identity,
                          key = entry->loaded.rejectedKey, encoding = checker->encodingName(),
                          words = checker->rejectedThisRun(), cache = m_cache] {
            // Those of a dictionary changed since would be of its old files.
            if (dictionaryIdentity(dictionary.affPath, dictionary.dicPath) == identity)
                cache.storeRejected(dictionary, key, encoding, words);
        });
    }
}

QString Spelling::personalListPath()
{
    return personalWordsPath();
}

void Spelling::setSettings(const Settings &settings)
{
    if (settings == m_settings)
        return;
    m_settings = settings;
    Q_EMIT settingsChanged();
}

QStringList Spelling::languages() const
{
    QStringList names;
    for (const Dictionary &dictionary : m_dictionaries)
        names << dictionary.language;
    return names;
}

QString Spelling::languageFor(QStringView leadingText) const
{
    // first() must not be asked for more than the text holds, hence the min: a page of 10
    // characters gives 10, one of 10,000 gives 4096.
    return pickLanguage(languages(),
                        pageLanguage(leadingText.first(std::min(leadingText.size(), LeadingReach))),
                        m_settings.language, m_locale);
}

// Unlike languageFor(), this does not look at what is installed: a page marked "de" gives "de"
// even when only en_US is there, so the result may have no dictionary.
QString Spelling::wantedLanguage(QStringView leadingText) const
{
    const QString page =
        pageLanguage(leadingText.first(std::min(leadingText.size(), LeadingReach)));
    if (!page.isEmpty())
        return page;
    return m_settings.language.isEmpty() ? m_locale : m_settings.language;
}

Spelling::Entry *Spelling::startLoading(const QString &language, const QString &pageStart)
{
    // The page start counts only for the request that creates the entry; later ones get the same
    // entry, loading, loaded or failed.
    if (const auto found = m_entries.constFind(language); found != m_entries.cend())
        return found->get();
    auto entry = std::make_shared<Entry>();
    Dictionary &dictionary = entry->dictionary;
    for (const Dictionary &installed : m_dictionaries) {
        if (installed.language == language)
            dictionary = installed;
    }
    if (dictionary.language.isEmpty()) {
        entry->loaded.problem =
            language.isEmpty() ? QStringLiteral("No dictionary is installed.")
                               : QStringLiteral("No dictionary is installed for %1.").arg(language);
        // A failure is kept as a finished entry, so problem() can tell the reason and no worker is
        // started.
        entry->done = true;
    } else {
        // The worker gets its own copy of the accepted words, because m_personalWords and
        // m_ignored may change while it runs. finishLoading() adds those that came since.
        const QStringList accepted = m_personalWords + m_ignored.values();
        entry->loading = QtConcurrent::run([dictionary, cache = m_cache, pageStart, accepted] {
            Loaded loaded;
            // Taken before the files are read, so a change made during the load shows up later as
            // a different identity.
            loaded.identity = dictionaryIdentity(dictionary.affPath, dictionary.dicPath);
            std::unique_ptr<WordList> list = cache.open(dictionary, loaded.identity);
            loaded.listKept = bool(list);
            // Rejected words get a key when the list is a plain word list or when none is kept
            // yet. A kept list of another kind leaves the key empty, which turns off their
            // storing, and listKept stops a new build.
            const bool listable = !list || list->kind() == WordList::Kind::Words;
            if (listable)
                loaded.rejectedKey = WordListCache::rejectedKey(loaded.identity, accepted);
            if (list && list->kind() == WordList::Kind::Words) {
                loaded.checker =
                    Checker::withWordList(dictionary, std::move(list), &loaded.problem);
                if (loaded.checker) {
                    // The words are accepted before the rejected ones are handed over, because
                    // those hold only for the words accepted so far; the key was made from the
                    // same words.
                    for (const QString &word : accepted)
                        loaded.checker->accept(word);
                    loaded.checker->useRejectedWords(
                        cache.openRejected(dictionary, loaded.rejectedKey));
                }
                // A page whose first words the lists do not all hold needs
                // Hunspell at once: it loads here, while the page is shown.
                if (loaded.checker && !listHoldsAllWordsOf(*loaded.checker, pageStart)) {
                    loaded.checker->loadHunspell();
                    // Hunspell's verdicts on them are kept for the next open,
                    // also of the words the marks do not read.
                    listHoldsAllWordsOf(*loaded.checker, pageStart);
                }
            } else {
                loaded.checker = Checker::load(dictionary, &loaded.problem);
                if (loaded.checker) {
                    for (const QString &word : accepted)
                        loaded.checker->accept(word);
                }
            }
            return loaded;
        });
        auto *watcher = new QFutureWatcher<Loaded>(this);
        connect(watcher, &QFutureWatcher<Loaded>::finished, this, [this, watcher, language] {
            watcher->deleteLater();
            if (const auto found = m_entries.constFind(language); found != m_entries.cend()) {
                // checker() may have finished the entry already without waiting for this signal;
                // it is then neither finished nor announced again.
                if (!found.value()->done) {
                    finishLoading(*found.value());
                    Q_EMIT checkerReady();
                }
            }
        });
        // The connection is made first so that a load that ends at once is not missed. The signal
        // arrives through the event loop, by which time the entry is in m_entries.
        watcher->setFuture(entry->loading);
    }
    m_entries.insert(language, entry);
    return entry.get();
}

void Spelling::finishLoading(Entry &entry)
{
    // result() blocks while the worker is still running, which is how checker() gets its answer at
    // once.
    entry.loaded = entry.loading.result();
    entry.done = true;
    watch(entry.dictionary);
    if (entry.loaded.checker && !entry.loaded.listKept)
        buildWordList(entry.dictionary, entry.loaded.identity);
    if (entry.loaded.checker && !entry.loaded.rejectedKey.isEmpty()) {
        entry.loaded.checker->onNewRejections([this] {
            // A running timer is not restarted, so a steady flow of new words cannot put off the
            // write.
            if (!m_keepRejected->isActive())
                m_keepRejected->start();
        });
        // The worker may have rejected words of the page start before the callback was set, so the
        // flag is looked at once here.
        if (entry.loaded.checker->hasNewRejections())
            m_keepRejected->start();
    }
    if (entry.loaded.checker) {
        entry.loaded.checker->onWordListDamaged(
            [this, dictionary = entry.dictionary, identity = entry.loaded.identity] {
                buildWordList(dictionary, identity);
            });
    }
    if (Checker *checker = entry.loaded.checker.get()) {
        for (const QString &word : std::as_const(m_personalWords))
            checker->accept(word);
        for (const QString &word : std::as_const(m_ignored))
            checker->accept(word);
    }
}

// Waits for the load if need be and emits no checkerReady. Null means the dictionary cannot be
// used; problem() has the reason.
Checker *Spelling::checker(const QString &language)
{
    Entry *entry = startLoading(language, {});
    if (!entry->done)
        finishLoading(*entry);
    return entry->loaded.checker.get();
}

// Never waits for a load: null means either still loading or failed, and checkerReady is the sign
// to ask again.
Checker *Spelling::checkerWhenReady(const QString &language, QStringView pageStart)
{
    Entry *entry = startLoading(language, pageStart.toString());
    return entry->done ? entry->loaded.checker.get() : nullptr;
}

QStringList Spelling::requestedLanguages() const
{
    QStringList names = m_entries.keys();
    names.sort();
    return names;
}

QString Spelling::problem(const QString &language) const
{
    // Empty for a language not requested, still loading or loaded well, so it does not prove that
    // a checker is ready.
    const auto found = m_entries.constFind(language);
    return found == m_entries.cend() ? QString() : found.value()->loaded.problem;
}

void Spelling::completeChecker(const QString &language)
{
    const auto found = m_entries.constFind(language);
    if (found == m_entries.cend() || !found.value()->done || found.value()->completing)
        return;
    const std::shared_ptr<Entry> entry = found.value();
    Checker *checker = entry->loaded.checker.get();
    if (!checker || checker->hasHunspell())
        return;
    // Never reset, so an entry starts at most one such load.
    entry->completing = true;
    auto *watcher = new QFutureWatcher<void>(this);
    // Holding the entry keeps the checker alive until the load ends, even if a change on disk
    // drops it from m_entries meanwhile.
    connect(watcher, &QFutureWatcher<void>::finished, this, [this, watcher, entry] {
        watcher->deleteLater();
        entry->loaded.checker->takeLoadedHunspell();
        Q_EMIT checkerReady();
    });
    watcher->setFuture(checker->loadHunspellInBackground());
}

void Spelling::buildWordList(const Dictionary &dictionary, const QByteArray &identity)
{
    // An identity stays in m_building, so each state of the files is built at most once in this
    // object's life. A list found damaged after being opened from the cache can still be built
    // anew once.
    if (identity.isEmpty() || m_building.contains(identity) || !m_cache.canStore())
        return;
    m_building.insert(identity);
    m_builders.start([dictionary, identity, cache = m_cache, cancel = m_cancelBuilds] {
        // The full name is needed because the member function of the same name hides the free one.
        // An empty result stores nothing.
        std::optional<BuiltWordList> built = orvex::spelling::buildWordList(dictionary, *cancel);
        // A dictionary that changed while its list was built gets the list
        // of its new files, next time.
        if (built && dictionaryIdentity(dictionary.affPath, dictionary.dicPath) == identity)
            cache.store(dictionary, identity, std::move(*built));
    });
}

void Spelling::watch(const Dictionary &dictionary)
{
    if (dictionary.language.isEmpty())
        return;
    if (!m_watcher) {
        m_watcher = new QFileSystemWatcher(this);
        connect(m_watcher, &QFileSystemWatcher::fileChanged, this,
                &Spelling::dropChangedDictionaries);
        connect(m_watcher, &QFileSystemWatcher::directoryChanged, this,
                &Spelling::dropChangedDictionaries);
    }
    // The folder is watched as well because QFileSystemWatcher stops following a file that is
    // removed or renamed; the folder still reports the new one taking its place.
    QStringList paths{dictionary.affPath, dictionary.dicPath,
                      QFileInfo(dictionary.dicPath).absolutePath()};
    for (const QString &path : {dictionary.affPath, dictionary.dicPath}) {
        // For a dictionary that is a link, the file it points to and that file's folder are
        // watched too. The path is empty when the file does not exist.
        const QString real = QFileInfo(path).canonicalFilePath();
        if (!real.isEmpty())
            paths << real << QFileInfo(real).absolutePath();
    }
    paths.removeDuplicates();
    const QStringList watched = m_watcher->files() + m_watcher->directories();
    for (const QString &path : std::as_const(paths)) {
        if (!watched.contains(path) && QFileInfo::exists(path))
            m_watcher->addPath(path);
    }
}

// A dictionary replaced or edited on disk: the marks are made again with its
// new files (and a new word list), as if it had not been loaded.
void Spelling::dropChangedDictionaries()
{
    bool dropped = false;
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        const Entry &entry = *it.value();
        // An entry still loading has no identity to compare with yet, so it is left alone.
        if (entry.done && !entry.dictionary.language.isEmpty() &&
            dictionaryIdentity(entry.dictionary.affPath, entry.dictionary.dicPath) !=
                entry.loaded.identity) {
            // Kept rather than destroyed, since callers may still hold the plain pointer that
            // checker() returned.
            m_retired.push_back(it.value());
            it = m_entries.erase(it);
            dropped = true;
        } else {
            ++it;
        }
    }
    // Files replaced on disk have dropped out of the watcher, so the remaining entries add their
    // paths again; those still watched are skipped.
    for (const auto &entry : std::as_const(m_entries))
        watch(entry->dictionary);
    if (dropped)
        Q_EMIT checkerReady();
}

void Spelling::acceptEverywhere(const QString &word)
{
    for (const auto &entry : std::as_const(m_entries)) {
        // Entries still loading are passed over; finishLoading() gives them the word from
        // m_ignored or m_personalWords. Callers must therefore store it there before calling this.
        if (entry->done && entry->loaded.checker)
            entry->loaded.checker->accept(word);
    }
    Q_EMIT wordsAccepted();
}

void Spelling::ignoreAll(const QString &word)
{
    m_ignored.insert(word);
    acceptEverywhere(word);
}

bool Spelling::addToDictionary(const QString &word, QString *problem)
{
    if (!m_personalWords.contains(word))
        m_personalWords << word;
    acceptEverywhere(word);
    // The result tells only whether the list on disk was updated: on failure the word still counts
    // as correct for this run.
    return addPersonalWord(m_personalList, word, problem);
}

} // namespace orvex::spelling
