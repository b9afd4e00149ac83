#include "spelling/spellchecker.h"

#include "files/errors.h"
#include "files/pagefile.h"

#include <hunspell/hunspell.hxx>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>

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

// The encoding names of Hunspell's SET lines as Qt knows them.
QString codecName(const QString &set)
{
    const QString upper = set.trimmed().toUpper();
    if (upper == u"MICROSOFT-CP1251")
        return QStringLiteral("windows-1251");
    if (upper.startsWith(u"ISO8859-"))
        return QStringLiteral("ISO-8859-") + upper.mid(8);
    if (upper == u"TIS620-2533")
        return QStringLiteral("TIS-620");
    return set.trimmed();
}

// A .dic file starts with its word count; a file without it, or without a
// single word, is no dictionary Hunspell can use.
bool looksLikeWordList(const QString &path)
{
    QByteArray head;
    try {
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
    for (const QByteArray &line : head.split('\n')) {
        if (line.startsWith("TRY "))
            return line.mid(4).trimmed();
    }
    return {};
}

bool isScriptNeutral(QChar::Script script)
{
    return script == QChar::Script_Common || script == QChar::Script_Inherited ||
           script == QChar::Script_Unknown;
}

} // namespace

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
            if (language.isEmpty() || seen.contains(language) || !QFileInfo(dic).isReadable())
                continue;
            seen.insert(language);
            found.push_back({language, dir.filePath(aff), dic});
        }
    }
    std::sort(found.begin(), found.end(),
              [](const Dictionary &a, const Dictionary &b) { return a.language < b.language; });
    return found;
}

QString pickLanguage(const QStringList &installed, const QString &pageLanguage,
                     const QString &chosen, const QString &locale)
{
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
    return locale.isEmpty() ? QString() : sameLanguage(installed, locale, {});
}

QString pageLanguage(QStringView leadingText)
{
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

Checker::~Checker()
{
    const std::lock_guard lock(hunspellLifetime);
    m_hunspell.reset();
}

std::unique_ptr<Checker> Checker::load(const Dictionary &dictionary, QString *problem)
{
    auto fail = [problem](const QString &reason) {
        if (problem)
            *problem = reason;
        return std::unique_ptr<Checker>();
    };
    const QFileInfo affix(dictionary.affPath);
    if (!affix.isFile() || !affix.isReadable() || !looksLikeWordList(dictionary.dicPath))
        return fail(QStringLiteral("The dictionary %1 cannot be read.").arg(dictionary.language));

    std::unique_ptr<Checker> checker(new Checker);
    checker->m_language = dictionary.language;
    {
        const std::lock_guard lock(hunspellLifetime);
        checker->m_hunspell =
            std::make_unique<Hunspell>(QFile::encodeName(dictionary.affPath).constData(),
                                       QFile::encodeName(dictionary.dicPath).constData());
    }
    const QString set = QString::fromStdString(checker->m_hunspell->get_dict_encoding());
    checker->m_utf8 = set.compare(QStringLiteral("UTF-8"), Qt::CaseInsensitive) == 0;
    if (!checker->m_utf8) {
        const QByteArray name = codecName(set).toLatin1();
        checker->m_encoder = QStringEncoder(name.constData(), QStringConverter::Flag::Stateless);
        checker->m_decoder = QStringDecoder(name.constData(), QStringConverter::Flag::Stateless);
        if (!checker->m_encoder.isValid() || !checker->m_decoder.isValid())
            return fail(QStringLiteral("The dictionary %1 is written in %2, an encoding this "
                                       "program cannot read.")
                            .arg(dictionary.language, set));
    }
    const QByteArray letters = tryLetters(dictionary.affPath);
    const QString tryText =
        checker->m_utf8 ? QString::fromUtf8(letters) : checker->m_decoder.decode(letters);
    for (const char32_t c : tryText.toUcs4()) {
        const QChar::Script script = QChar::script(c);
        if (!isScriptNeutral(script))
            checker->m_scripts.insert(script);
    }
    return checker;
}

bool Checker::covers(const QString &word) const
{
    if (m_scripts.isEmpty())
        return true;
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

// Hunspell's dictionaries hold composed letters and the plain apostrophe.
static QString checkedForm(const QString &word)
{
    QString form = word.normalized(QString::NormalizationForm_C);
    form.replace(QChar(0x2019), u'\'');
    return form;
}

bool Checker::isMisspelled(const QString &word)
{
    if (const auto known = m_verdicts.constFind(word); known != m_verdicts.cend())
        return known.value();
    if (m_accepted.contains(word))
        return false;
    bool misspelled = false;
    const QString form = checkedForm(word);
    std::string bytes;
    if (form.size() > LongestWord)
        misspelled = covers(form);
    else if (covers(form) && encode(form, bytes))
        misspelled = !m_hunspell->spell(bytes);
    if (m_verdicts.size() >= MostVerdictsKept)
        m_verdicts.clear();
    m_verdicts.insert(word, misspelled);
    return misspelled;
}

QStringList Checker::suggestions(const QString &word)
{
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
    const QString form = checkedForm(word);
    std::string bytes;
    if (form.size() <= LongestWord && encode(form, bytes))
        m_hunspell->add(bytes);
    m_accepted.insert(word);
    m_verdicts.insert(word, false);
}

} // namespace orvex::spelling
