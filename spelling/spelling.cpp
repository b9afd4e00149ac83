#include "spelling/spelling.h"

#include "spelling/personalwords.h"

#include <QFutureWatcher>
#include <QLocale>
#include <QtConcurrent/QtConcurrentRun>

namespace orvex::spelling {

namespace {

// The first characters of a page, where its <html> tag stands.
constexpr qsizetype LeadingReach = 4096;

// The user's locale; the C locale is the POSIX one, in English.
QString userLocale()
{
    const QString name = QLocale::system().name();
    return name == u"C" || name == u"POSIX" ? QStringLiteral("en_US") : name;
}

} // namespace

Spelling::Spelling(const QStringList &dictionaryFolders, const QString &personalList,
                   const QString &locale, QObject *parent)
    : QObject(parent), m_dictionaries(findDictionaries(dictionaryFolders)),
      m_personalList(personalList), m_locale(locale.isEmpty() ? userLocale() : locale),
      m_personalWords(readPersonalWords(personalList))
{
}

Spelling::~Spelling()
{
    for (const auto &entry : std::as_const(m_entries))
        entry->loading.waitForFinished();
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
    return pickLanguage(languages(),
                        pageLanguage(leadingText.first(std::min(leadingText.size(), LeadingReach))),
                        m_settings.language, m_locale);
}

QString Spelling::wantedLanguage(QStringView leadingText) const
{
    const QString page =
        pageLanguage(leadingText.first(std::min(leadingText.size(), LeadingReach)));
    if (!page.isEmpty())
        return page;
    return m_settings.language.isEmpty() ? m_locale : m_settings.language;
}

Spelling::Entry *Spelling::startLoading(const QString &language)
{
    if (const auto found = m_entries.constFind(language); found != m_entries.cend())
        return found->get();
    auto entry = std::make_shared<Entry>();
    Dictionary dictionary;
    for (const Dictionary &installed : m_dictionaries) {
        if (installed.language == language)
            dictionary = installed;
    }
    if (dictionary.language.isEmpty()) {
        entry->loaded.problem =
            language.isEmpty() ? QStringLiteral("No dictionary is installed.")
                               : QStringLiteral("No dictionary is installed for %1.").arg(language);
        entry->done = true;
    } else {
        entry->loading = QtConcurrent::run([dictionary] {
            QString problem;
            std::shared_ptr<Checker> checker = Checker::load(dictionary, &problem);
            return Loaded{std::move(checker), problem};
        });
        auto *watcher = new QFutureWatcher<Loaded>(this);
        connect(watcher, &QFutureWatcher<Loaded>::finished, this, [this, watcher, language] {
            watcher->deleteLater();
            if (const auto found = m_entries.constFind(language); found != m_entries.cend()) {
                if (!found.value()->done) {
                    finishLoading(*found.value());
                    Q_EMIT checkerReady();
                }
            }
        });
        watcher->setFuture(entry->loading);
    }
    m_entries.insert(language, entry);
    return entry.get();
}

void Spelling::finishLoading(Entry &entry)
{
    entry.loaded = entry.loading.result();
    entry.done = true;
    if (Checker *checker = entry.loaded.checker.get()) {
        for (const QString &word : std::as_const(m_personalWords))
            checker->accept(word);
        for (const QString &word : std::as_const(m_ignored))
            checker->accept(word);
    }
}

Checker *Spelling::checker(const QString &language)
{
    Entry *entry = startLoading(language);
    if (!entry->done)
        finishLoading(*entry);
    return entry->loaded.checker.get();
}

Checker *Spelling::checkerWhenReady(const QString &language)
{
    Entry *entry = startLoading(language);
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
    const auto found = m_entries.constFind(language);
    return found == m_entries.cend() ? QString() : found.value()->loaded.problem;
}

void Spelling::acceptEverywhere(const QString &word)
{
    for (const auto &entry : std::as_const(m_entries)) {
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
    return addPersonalWord(m_personalList, word, problem);
}

} // namespace orvex::spelling
