// The dictionaries' word lists: a checker over a list gives the verdicts and
// suggestions of the checker over Hunspell alone, word for word, in UTF-8
// and ISO 8859-1 dictionaries; a list that is damaged, stale or not the
// user's own is never believed, and is built again where it may be.

#include "filesizelimit.h"
#include "spelling/spellchecker.h"
#include "spelling/spelling.h"
#include "spelling/wordlist.h"
#include "spelling/wordlistbuilder.h"
#include "spelling/wordlistcache.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace orvex::spelling;
using namespace Qt::StringLiterals;

namespace {

// The first match in folder order wins. When the language is not found, the result has an empty
// language, which is what initTestCase tests for.
Dictionary systemDictionary(const QString &language)
{
    for (const Dictionary &dictionary : findDictionaries(systemDictionaryFolders())) {
        if (dictionary.language == language)
            return dictionary;
    }
    return {};
}

// A file that cannot be opened and an empty one both give empty bytes.
QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// An existing file is overwritten in place and stays the same file on disk, unlike one replaced by
// rename; some tests depend on that difference. A short write counts as failure.
bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

// A small dictionary with a suffix and an elision prefix, in UTF-8 or in
// ISO 8859-1.
const QByteArray SmallAffix = "SET UTF-8\nTRY esianrtolcdugmphbyfvkw\xC3\xA9'\n"
                              "SFX S Y 1\nSFX S 0 s [^s]\n"
                              "PFX L Y 1\nPFX L 0 l' [aeiou\xC3\xA9h]\n";
// The first line is the word count. In école the c is written \x63, because a plain c after \xA9
// would be read as one more hex digit. S allows the ending s, as in maisons, and L the elision, as
// in l'école.
const QByteArray SmallWords =
    "5\nmaison/S\n\xC3\xA9\x63ole/SL\n\xC3\xA9t\xC3\xA9/L\nword/S\nhouse/S\n";

// The files are named after the language, xx, by which the tests then ask Spelling for a checker.
Dictionary writeSmallDictionary(const QString &folder, const QByteArray &encoding = "UTF-8")
{
    QByteArray aff = SmallAffix;
    QByteArray dic = SmallWords;
    if (encoding != "UTF-8") {
        QStringEncoder latin1(QStringConverter::Latin1);
        // The text is decoded before it is encoded again, so é goes from the two bytes C3 A9 to
        // the single byte E9. The SET line has to change along with it, or Hunspell would read the
        // new bytes as UTF-8.
        aff = latin1.encode(
            QString::fromUtf8(aff).replace(u"UTF-8"_s, QString::fromLatin1(encoding)));
        dic = latin1.encode(QString::fromUtf8(dic));
    }
    const Dictionary dictionary{u"xx"_s, folder + u"/xx.aff"_s, folder + u"/xx.dic"_s};
    writeBytes(dictionary.affPath, aff);
    writeBytes(dictionary.dicPath, dic);
    return dictionary;
}

// These are correct whether the dictionary holds house or mouse in its last line, so the tests can
// require them to pass after either change. For example, l'école comes from école/SL, since é is
// among the letters the prefix accepts.
const QStringList SmallListed{u"maison"_s,  u"maisons"_s, u"école"_s, u"écoles"_s,
                              u"l'école"_s, u"Maison"_s,  u"été"_s,   u"words"_s};
// Not all of these are wrong: house and houses are correct until a test changes that line. Their
// verdicts are therefore only compared with those of Hunspell alone, not fixed here.
const QStringList SmallOthers{u"maisonss"_s, u"ecole"_s,  u"l'maison"_s, u"zorblax"_s,
                              u"l'écoles"_s, u"MAISON"_s, u"Été"_s,      u"l'été"_s,
                              u"house"_s,    u"houses"_s, u"wordes"_s};

// Builds in the calling thread with a cancel flag that stays false. The list is stored under the
// identity of the files as they are at this moment, so a dictionary changed later no longer
// matches it.
bool storeList(const WordListCache &cache, const Dictionary &dictionary)
{
    const std::atomic<bool> cancel = false;
    std::optional<BuiltWordList> built = buildWordList(dictionary, cancel);
    return built &&
           cache.store(dictionary, dictionaryIdentity(dictionary.affPath, dictionary.dicPath),
                       std::move(*built));
}

// Words near a dictionary's own: its stems, some with a capital, an ending,
// an elision, a letter doubled or left out, an accent dropped.
QStringList wordsNear(const Dictionary &dictionary, int stems)
{
    const QString dic = QString::fromUtf8(readBytes(dictionary.dicPath));
    const QStringList lines = dic.split(u'\n', Qt::SkipEmptyParts);
    QStringList words{u"the"_s, u"editor"_s, u"quickly"_s, u"don't"_s, u"naïve"_s, u"résumé"_s};
    // Spreads the stems evenly over the dictionary: 50000 lines and 400 stems give a step of 125.
    // With fewer lines than stems the division gives 0, and without the lower bound of 1 the loop
    // would not advance.
    const qsizetype step = std::max<qsizetype>(1, lines.size() / stems);
    for (qsizetype i = 1; i < lines.size(); i += step) {
        // Drops the affix flags after the slash and any fields after a tab.
        const QString stem = lines[i].section(u'/', 0, 0).section(u'\t', 0, 0);
        if (stem.isEmpty() || stem.contains(u' '))
            continue;
        const QString upper = stem.left(1).toUpper() + stem.mid(1);
        QString plain = stem;
        plain.replace(u'é', u'e').replace(u'è', u'e').replace(u'à', u'a');
        // The last two entries join the halves one letter too early and one too late. For maison,
        // with its middle at 3, they give maiison, with a letter doubled, and maion, with one left
        // out.
        words << stem << upper << stem + u"s"_s << stem + u"es"_s << stem + u"ed"_s
              << stem + u"ent"_s << u"l'"_s + stem << u"d'"_s + stem << plain << stem.toUpper()
              << stem.left(stem.size() / 2) + stem.mid(stem.size() / 2 - 1)
              << stem.left(stem.size() / 2) + stem.mid(stem.size() / 2 + 1);
    }
    // Many variants coincide, such as a stem without accents and its plain form. Repeats would
    // distort the share of words counted as answered by the list.
    words.removeDuplicates();
    return words;
}

// Null when the cache gives no list for the dictionary as it is now. It does not fall back on
// Hunspell, so a caller can tell that the list was refused.
std::unique_ptr<Checker> listedChecker(const Dictionary &dictionary, const WordListCache &cache)
{
    std::unique_ptr<WordList> list =
        cache.open(dictionary, dictionaryIdentity(dictionary.affPath, dictionary.dicPath));
    return list ? Checker::withWordList(dictionary, std::move(list), nullptr) : nullptr;
}

// Each value is one state of the files, set up before the program's first start; None is the
// control case.
enum class Damage {
    None,
    CutShort,
    WrongMagic,
    FlippedWordByte,
    FlippedHeaderByte,
    DictionaryRewritten,
    DictionaryReplaced,
    FolderSymlink,
    FolderOthers,
    FolderWritableByOthers,
    FolderReadOnly,
    FileSymlink,
    FileOthers,
    DiskFull,
    RejectedDamaged,
    RejectedOfAnotherDictionary,
    RejectedOfAnotherPersonalList,
    RejectedUnderTheListsName,
};

// Neither word can be formed from the small dictionary, so keeping them as rejected agrees with
// Hunspell.
const QList<QByteArray> Rejected{"zorblax", "maisonss"};

} // namespace

// Each test works in a temporary folder of its own, so no list or rejected word passes from one to
// another. Where it can, a test takes its expected verdicts from a second checker that uses
// Hunspell alone.
class TestWordList : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void listedCheckerAnswersAsHunspell_data();
    void listedCheckerAnswersAsHunspell();
    void badListsAreNeverBelieved_data();
    void badListsAreNeverBelieved();
    void dictionaryChangedWhileRunning_data();
    void dictionaryChangedWhileRunning();
    void unlistableDictionaries_data();
    void unlistableDictionaries();
    void listIsBuiltOnceAndUsedNextTime();
    void rejectedWordsAreKeptForTheNextRun();
    void pageStartLoadsHunspellOnlyForUnlistedWords_data();
    void pageStartLoadsHunspellOnlyForUnlistedWords();
};

void TestWordList::initTestCase()
{
    // Test mode sends the standard paths to separate test locations, away from the user's own
    // settings and cache.
    QStandardPaths::setTestModeEnabled(true);
    // Qt Test runs no test function when initTestCase fails, so a missing dictionary is reported
    // once, here.
    QVERIFY2(!systemDictionary(u"en_US"_s).language.isEmpty(), "hunspell-en-us is not installed");
    QVERIFY2(!systemDictionary(u"fr"_s).language.isEmpty(), "hunspell-fr is not installed");
}

void TestWordList::listedCheckerAnswersAsHunspell_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("en_US, the whole dictionary") << u"en_US"_s;
    QTest::newRow("French, UTF-8, one word in 28") << u"fr"_s;
    QTest::newRow("a dictionary in ISO 8859-1") << u"latin1"_s;
}

// Every verdict, and the suggestions, of the checker over the word list are
// those of the checker over Hunspell alone; most of a dictionary's own
// words are answered before Hunspell is loaded.
void TestWordList::listedCheckerAnswersAsHunspell()
{
    QFETCH(QString, kind);
    QTemporaryDir folder;
    Dictionary dictionary;
    QStringList words;
    if (kind == u"latin1") {
        dictionary = writeSmallDictionary(folder.path(), "ISO8859-1");
        words = SmallListed + SmallOthers;
    } else {
        // The English dictionary is used where it is installed, while the French one is first
        // copied and thinned out.
        const Dictionary system = systemDictionary(kind);
        dictionary = system;
        if (kind == u"fr") {
            dictionary = {u"fr"_s, folder.filePath(u"fr.aff"_s), folder.filePath(u"fr.dic"_s)};
            QVERIFY(QFile::copy(system.affPath, dictionary.affPath));
            const QList<QByteArray> lines = readBytes(system.dicPath).split('\n');
            QByteArray some;
            int count = 0;
            for (qsizetype i = 1; i < lines.size(); i += 28, ++count)
                some += lines[i] + '\n';
            QVERIFY(writeBytes(dictionary.dicPath, QByteArray::number(count) + '\n' + some));
        }
        words = wordsNear(dictionary, 400);
    }
    const WordListCache cache(folder.filePath(u"cache"_s));
    QVERIFY(storeList(cache, dictionary));
    std::unique_ptr<Checker> listed = listedChecker(dictionary, cache);
    QVERIFY(listed);
    // The reference checker uses no list, so its verdicts are Hunspell's own.
    std::unique_ptr<Checker> plain = Checker::load(dictionary, nullptr);
    QVERIFY(plain);

    // verdictIfKnown must not bring Hunspell in. This pass and the check after it come before any
    // isMisspelled call, which may load it.
    int answeredByTheList = 0;
    for (const QString &word : std::as_const(words))
        answeredByTheList += listed->verdictIfKnown(word).has_value();
    QVERIFY(!listed->hasHunspell());
    // At least one word in eight must be answered: of 800 words, 100. Many of the words are
    // deliberate misspellings, which the list alone cannot settle.
    QVERIFY2(answeredByTheList * 8 >= words.size(), qPrintable(QString::number(answeredByTheList)));
    for (const QString &word : std::as_const(words))
        QVERIFY2(listed->isMisspelled(word) == plain->isMisspelled(word), qPrintable(word));
    int asked = 0;
    for (const QString &word : std::as_const(words)) {
        // The count goes up only for misspelled words, so the first 15 of those have their
        // suggestions compared, not the first 15 words.
        if (plain->isMisspelled(word) && asked++ < 15)
            QCOMPARE(listed->suggestions(word), plain->suggestions(word));
    }

    // The next run knows the rejected words without Hunspell, with the same
    // marks.
    const QByteArray key =
        WordListCache::rejectedKey(dictionaryIdentity(dictionary.affPath, dictionary.dicPath), {});
    // The key ties the rejected words to the dictionary's identity and to the personal words, here
    // none. Either one changing makes a different key.
    QVERIFY(
        cache.storeRejected(dictionary, key, listed->encodingName(), listed->rejectedThisRun()));
    // A second checker over the same cache stands for the next run of the program.
    std::unique_ptr<Checker> next = listedChecker(dictionary, cache);
    QVERIFY(next);
    next->useRejectedWords(cache.openRejected(dictionary, key));
    for (const QString &word : std::as_const(words)) {
        // Comparing with true demands an answer as well as the right one: an empty result, meaning
        // the checker does not know, fails too.
        if (plain->isMisspelled(word))
            QVERIFY2(next->verdictIfKnown(word) == true, qPrintable(word));
    }
    QVERIFY(!next->hasHunspell());
    // Every rejection came from the kept words, so there is nothing new to store.
    QVERIFY(!next->hasNewRejections());
    // Comes last, because a correct word that is not in the list may need Hunspell, which would
    // spoil the check above.
    for (const QString &word : std::as_const(words))
        QVERIFY2(next->isMisspelled(word) == plain->isMisspelled(word), qPrintable(word));
}

// The rejected column is looked at only when the list is believed, so it is false without being
// tested in the rows where believed is false.
void TestWordList::badListsAreNeverBelieved_data()
{
    QTest::addColumn<Damage>("damage");
    QTest::addColumn<bool>("believed"); // the list answers at the next start
    QTest::addColumn<bool>("rebuilt");  // a good list is kept after it
    QTest::addColumn<bool>("rejected"); // the rejected words kept are believed
    QTest::newRow("kept and whole") << Damage::None << true << true << true;
    QTest::newRow("cut short") << Damage::CutShort << false << true << false;
    QTest::newRow("wrong magic") << Damage::WrongMagic << false << true << false;
    QTest::newRow("a flipped byte among the words")
        << Damage::FlippedWordByte << false << true << false;
    QTest::newRow("a flipped byte in the header")
        << Damage::FlippedHeaderByte << false << true << false;
    QTest::newRow("dictionary rewritten between runs")
        << Damage::DictionaryRewritten << false << true << false;
    QTest::newRow("dictionary replaced between runs")
        << Damage::DictionaryReplaced << false << true << false;
    // In the folder rows nothing may be kept, so the second start has no list either. Where only
    // the list file is bad, the folder can still be used and a new list takes its place.
    QTest::newRow("cache folder is a symbolic link")
        << Damage::FolderSymlink << false << false << false;
    QTest::newRow("cache folder is another user's")
        << Damage::FolderOthers << false << false << false;
    QTest::newRow("cache folder others may write")
        << Damage::FolderWritableByOthers << false << false << false;
    QTest::newRow("cache folder read-only, no list")
        << Damage::FolderReadOnly << false << false << false;
    QTest::newRow("list is a symbolic link") << Damage::FileSymlink << false << true << false;
    QTest::newRow("list is another user's") << Damage::FileOthers << false << true << false;
    QTest::newRow("disk full while the list is written")
        << Damage::DiskFull << false << false << false;
    // The rejected words are in a file of their own, so damage to them leaves the list believed.
    QTest::newRow("rejected words damaged") << Damage::RejectedDamaged << true << true << false;
    QTest::newRow("rejected words of another dictionary")
        << Damage::RejectedOfAnotherDictionary << true << true << false;
    QTest::newRow("rejected words of another personal list")
        << Damage::RejectedOfAnotherPersonalList << true << true << false;
    QTest::newRow("rejected words under the list's name")
        << Damage::RejectedUnderTheListsName << false << true << false;
}

// Whatever became of the list, the verdicts are Hunspell's; the list is
// used only when it is whole, the user's own and of the dictionary as it
// is now, and a new one is written only where it is safe to.
void TestWordList::badListsAreNeverBelieved()
{
    QFETCH(Damage, damage);
    QFETCH(bool, believed);
    QFETCH(bool, rebuilt);
    QFETCH(bool, rejected);
    QTemporaryDir folder;
    const QString dictionaries = folder.filePath(u"dictionaries"_s);
    QDir().mkpath(dictionaries);
    const Dictionary dictionary = writeSmallDictionary(dictionaries);
    const QString cacheFolder = folder.filePath(u"cache"_s);
    const WordListCache cache(cacheFolder);
    const QString listPath = cache.pathFor(dictionary);
    const QByteArray identity = dictionaryIdentity(dictionary.affPath, dictionary.dicPath);
    const QString rejectedPath = cache.rejectedPathFor(dictionary);
    // These two cases need an empty cache, since they test a first list that cannot be written.
    if (damage != Damage::FolderReadOnly && damage != Damage::DiskFull) {
        QVERIFY(storeList(cache, dictionary));
        QVERIFY(cache.storeRejected(dictionary, WordListCache::rejectedKey(identity, {}), "UTF-8",
                                    Rejected));
    }
    QByteArray bytes = readBytes(listPath);
    const QString elsewhere = folder.filePath(u"elsewhere"_s);
    QDir().mkpath(elsewhere);
    switch (damage) {
    case Damage::None:
    case Damage::DiskFull:
        break;
    case Damage::CutShort:
        QVERIFY(writeBytes(listPath, bytes.left(bytes.size() / 2)));
        break;
    case Damage::WrongMagic:
        bytes[0] = 'X';
        QVERIFY(writeBytes(listPath, bytes));
        break;
    case Damage::FlippedWordByte:
        // One bit changes and the length stays the same, so only a check of the contents can
        // notice it.
        bytes[bytes.size() - 40] = char(bytes[bytes.size() - 40] ^ 0x20);
        QVERIFY(writeBytes(listPath, bytes));
        break;
    case Damage::FlippedHeaderByte:
        bytes[85] = char(bytes[85] ^ 0x01); // the bucket count
        QVERIFY(writeBytes(listPath, bytes));
        break;
    case Damage::DictionaryRewritten: {
        QByteArray words = readBytes(dictionary.dicPath);
        // A list of the old words would still accept house and houses. Both are in SmallOthers, so
        // believing it would show as a verdict that differs from Hunspell's.
        words.replace("house/S", "mouse/S"); // the same size
        QVERIFY(writeBytes(dictionary.dicPath, words));
        break;
    }
    case Damage::DictionaryReplaced: {
        const QString other = folder.filePath(u"xx.dic"_s);
        QVERIFY(writeBytes(other, readBytes(dictionary.dicPath).replace("house/S", "mouse/S")));
        // This time the dictionary becomes a different file, again of the same size. Both names
        // are in one temporary folder, as rename does not work across file systems.
        QVERIFY(::rename(QFile::encodeName(other), QFile::encodeName(dictionary.dicPath)) == 0);
        break;
    }
    case Damage::FolderSymlink:
        // The folder behind the link gets a whole list under the right name, so the link is the
        // one reason to refuse it.
        QVERIFY(QDir(cacheFolder).removeRecursively());
        QVERIFY(QFile::link(elsewhere, cacheFolder));
        QVERIFY(writeBytes(QDir(elsewhere).filePath(QFileInfo(listPath).fileName()), bytes));
        break;
    case Damage::FolderOthers:
        // Giving a file to another user needs root privileges, so without them this row fails
        // here, as does the one for the list file.
        QVERIFY(::chown(QFile::encodeName(cacheFolder), 65534, 65534) == 0);
        break;
    case Damage::FolderWritableByOthers:
        // The list and the owner are unchanged; only the mode lets others put files in the folder.
        QVERIFY(::chmod(QFile::encodeName(cacheFolder), 0777) == 0);
        break;
    case Damage::FolderReadOnly:
        // Nothing was stored for this case, so the folder may not exist yet.
        QVERIFY(QDir().mkpath(cacheFolder));
        QVERIFY(::chmod(QFile::encodeName(cacheFolder), 0500) == 0);
        break;
    case Damage::FileSymlink: {
        const QString target = QDir(elsewhere).filePath(u"list"_s);
        QVERIFY(writeBytes(target, bytes));
        // The old list has to go first, because link does not replace an existing file.
        QVERIFY(QFile::remove(listPath));
        QVERIFY(QFile::link(target, listPath));
        break;
    }
    case Damage::FileOthers:
        QVERIFY(::chown(QFile::encodeName(listPath), 65534, 65534) == 0);
        break;
    case Damage::RejectedDamaged: {
        QByteArray words = readBytes(rejectedPath);
        words[words.size() - 12] = char(words[words.size() - 12] ^ 0x01); // among the words
        QVERIFY(writeBytes(rejectedPath, words));
        break;
    }
    case Damage::RejectedOfAnotherDictionary: {
        // The other dictionary has the same bytes but lies in another folder. Its rejected words
        // are the same too, so the key is what has to tell them apart.
        const Dictionary other = writeSmallDictionary(elsewhere);
        const WordListCache otherCache(folder.filePath(u"other-cache"_s));
        QVERIFY(otherCache.storeRejected(
            other, WordListCache::rejectedKey(dictionaryIdentity(other.affPath, other.dicPath), {}),
            "UTF-8", Rejected));
        // QFile::copy does not overwrite, so the file in the way is removed first.
        QVERIFY(QFile::remove(rejectedPath));
        QVERIFY(QFile::copy(otherCache.rejectedPathFor(other), rejectedPath));
        break;
    }
    case Damage::RejectedOfAnotherPersonalList:
        // The same words are stored again under a key that includes a personal word. The runs
        // below have an empty personal list, so their key differs.
        QVERIFY(cache.storeRejected(
            dictionary, WordListCache::rejectedKey(identity, {u"quuxword"_s}), "UTF-8", Rejected));
        break;
    case Damage::RejectedUnderTheListsName:
        // The copied file is whole but of the wrong kind, and must not be taken for a word list.
        QVERIFY(QFile::remove(listPath));
        QVERIFY(QFile::copy(rejectedPath, listPath));
        break;
    }

    // Loaded after the damage, so it reads the dictionary as it now is, with mouse where that was
    // put in.
    std::unique_ptr<Checker> plain = Checker::load(dictionary, nullptr);
    QVERIFY(plain);
    std::unique_ptr<FileSizeLimit> full;
    // The limit starts once the dictionary files are written and lasts through both starts below.
    if (damage == Damage::DiskFull) {
        full = std::make_unique<FileSizeLimit>(300);
        QVERIFY(full->active());
    }
    bool first = true;
    // One run of the program, with an empty personal list and the shared cache. What it leaves in
    // the cache is what the next run finds.
    const auto start = [&](bool expectList) {
        QTemporaryDir personal;
        Spelling spelling({dictionaries}, personal.filePath(u"words.txt"_s), u"xx"_s);
        spelling.setWordListCache(cache);
        Checker *checker = spelling.checker(u"xx"_s);
        QVERIFY(checker);
        for (const QString &word : SmallListed)
            QVERIFY2(!checker->isMisspelled(word), qPrintable(word));
        // Only listed words have been asked so far, so a missing Hunspell means the list answered
        // them all. This must come before SmallOthers, whose words may load Hunspell.
        QCOMPARE(!checker->hasHunspell(), expectList);
        // Zorblax is not in the list, so without Hunspell it can be known only from the rejected
        // words. Only the first start is tested, as that run may itself keep new rejections.
        if (expectList && first)
            QCOMPARE(checker->verdictIfKnown(u"zorblax"_s).has_value(), rejected);
        for (const QString &word : SmallListed + SmallOthers)
            QVERIFY2(checker->isMisspelled(word) == plain->isMisspelled(word), qPrintable(word));
        // Waits for a list being built, so that it is finished before the next start looks for it.
        spelling.waitForWordLists();
    };
    // The first start meets the damaged files, the second whatever the first left behind. A
    // failure inside the lambda returns only from the lambda, hence the check that follows.
    start(believed);
    if (QTest::currentTestFailed())
        return;
    first = false;
    start(rebuilt);
    if (damage == Damage::FolderSymlink || damage == Damage::FileSymlink) {
        // Nothing was written through the link.
        QCOMPARE(QDir(elsewhere).entryList(QDir::Files).size(), 1);
    }
    // Hidden files are counted as well, so a partly written temporary file would show.
    if (damage == Damage::DiskFull || damage == Damage::FolderReadOnly)
        QCOMPARE(QDir(cacheFolder).entryList(QDir::Files | QDir::Hidden).join(u","_s), QString());
    ::chmod(QFile::encodeName(cacheFolder), 0700);
}

void TestWordList::dictionaryChangedWhileRunning_data()
{
    QTest::addColumn<bool>("inPlace");
    QTest::newRow("replaced by a new file") << false;
    QTest::newRow("rewritten in place") << true;
}

// A dictionary changed while the program runs is loaded again: the marks
// follow the new words, not the list of the old ones.
void TestWordList::dictionaryChangedWhileRunning()
{
    QFETCH(bool, inPlace);
    QTemporaryDir folder;
    const QString dictionaries = folder.filePath(u"dictionaries"_s);
    QDir().mkpath(dictionaries);
    const Dictionary dictionary = writeSmallDictionary(dictionaries);
    const WordListCache cache(folder.filePath(u"cache"_s));
    QVERIFY(storeList(cache, dictionary));
    Spelling spelling({dictionaries}, folder.filePath(u"words.txt"_s), u"xx"_s);
    spelling.setWordListCache(cache);
    Checker *before = spelling.checker(u"xx"_s);
    QVERIFY(before);
    QVERIFY(!before->isMisspelled(u"houses"_s));
    QVERIFY(before->isMisspelled(u"zorblax"_s));

    // The spy is set up before the dictionary changes, so the signal cannot be missed.
    QSignalSpy ready(&spelling, &Spelling::checkerReady);
    QByteArray words = readBytes(dictionary.dicPath);
    // This swaps one word for the other: houses was correct and becomes wrong, while zorblax does
    // the opposite. A checker still using the old list would get both wrong.
    words.replace("house/S", "zorblax");
    if (inPlace) {
        QVERIFY(writeBytes(dictionary.dicPath, words));
    } else {
        // The new file is written in full beside the old one and then renamed over it, so no
        // half-written dictionary is ever seen under the real name.
        const QString next = dictionaries + u"/xx.dic.new"_s;
        QVERIFY(writeBytes(next, words));
        QVERIFY(::rename(QFile::encodeName(next), QFile::encodeName(dictionary.dicPath)) == 0);
    }
    // The test calls nothing to start the reload: the change on disk alone has to bring the
    // signal.
    QVERIFY(ready.wait(5000));
    // The checker is asked for again because the earlier pointer still refers to the one with the
    // old words.
    Checker *after = spelling.checker(u"xx"_s);
    QVERIFY(after);
    QVERIFY(!after->isMisspelled(u"zorblax"_s));
    QVERIFY(after->isMisspelled(u"houses"_s));
    // The checker the Spelling window may still hold keeps working.
    QVERIFY(before->isMisspelled(u"zorblax"_s));
}

void TestWordList::unlistableDictionaries_data()
{
    QTest::addColumn<QByteArray>("affix");
    QTest::addColumn<qsizetype>("mostForms");
    QTest::addColumn<QStringList>("correct");
    // Compounding joins listed words freely, as in hausboot and boothaus, so the forms have no
    // useful limit however high the count allowed.
    QTest::newRow("words made by compounding")
        << QByteArray("SET UTF-8\nCOMPOUNDFLAG C\nCOMPOUNDMIN 1\n") << qsizetype(1000)
        << QStringList{u"haus"_s, u"hausboot"_s, u"boothaus"_s};
    // Three stems, each alone or with one of three endings, give 3 × 4 = 12 forms, more than the 5
    // allowed.
    QTest::newRow("more forms than a list holds")
        << QByteArray("SET UTF-8\nSFX S Y 3\nSFX S 0 s .\nSFX S 0 en .\nSFX S 0 er .\n")
        << qsizetype(5) << QStringList{u"haus"_s, u"hauser"_s, u"booten"_s};
}

// A language whose words cannot all be listed is checked by Hunspell alone.
void TestWordList::unlistableDictionaries()
{
    QFETCH(QByteArray, affix);
    QFETCH(qsizetype, mostForms);
    QFETCH(QStringList, correct);
    QTemporaryDir folder;
    const Dictionary dictionary{u"xx"_s, folder.filePath(u"xx.aff"_s),
                                folder.filePath(u"xx.dic"_s)};
    QVERIFY(writeBytes(dictionary.affPath, affix));
    QVERIFY(writeBytes(dictionary.dicPath, "3\nhaus/SC\nboot/SC\nwasser/SC\n"));
    const std::atomic<bool> cancel = false;
    // The build still returns a value here; it is the kind that says the words cannot be listed.
    std::optional<BuiltWordList> built = buildWordList(dictionary, cancel, mostForms);
    QVERIFY(built);
    QCOMPARE(built->kind, WordList::Kind::Unlistable);
    const WordListCache cache(folder.filePath(u"cache"_s));
    // That finding is stored like a list, so it is there for the Spelling below to read.
    QVERIFY(cache.store(dictionary, dictionaryIdentity(dictionary.affPath, dictionary.dicPath),
                        std::move(*built)));

    Spelling spelling({folder.path()}, folder.filePath(u"words.txt"_s), u"xx"_s);
    spelling.setWordListCache(cache);
    Checker *checker = spelling.checker(u"xx"_s);
    QVERIFY(checker);
    // No word has been asked yet, so Hunspell was there from the start and not loaded for an
    // unknown word.
    QVERIFY(checker->hasHunspell());
    for (const QString &word : std::as_const(correct))
        QVERIFY2(!checker->isMisspelled(word), qPrintable(word));
    QVERIFY(checker->isMisspelled(u"hauz"_s));
}

// The first start builds the list beside the editing; the next one answers
// from it, with Hunspell loaded only when a word is not listed.
void TestWordList::listIsBuiltOnceAndUsedNextTime()
{
    QTemporaryDir folder;
    const Dictionary dictionary = writeSmallDictionary(folder.path());
    const WordListCache cache(folder.filePath(u"cache"_s));
    {
        Spelling first({folder.path()}, folder.filePath(u"words.txt"_s), u"xx"_s);
        first.setWordListCache(cache);
        // With an empty cache there is no list to answer from, so this checker has Hunspell at
        // once.
        QVERIFY(first.checker(u"xx"_s)->hasHunspell());
        // The list is built in the background; without this wait the file might not be there for
        // the checks below.
        first.waitForWordLists();
    }
    QVERIFY(QFileInfo(cache.pathFor(dictionary)).isFile());
    // The cache refuses a folder that others may write to, so it must not create one like that
    // itself.
    QCOMPARE(QFileInfo(cache.folder()).permissions() & (QFile::WriteGroup | QFile::WriteOther),
             QFile::Permissions());

    Spelling next({folder.path()}, folder.filePath(u"words.txt"_s), u"xx"_s);
    next.setWordListCache(cache);
    next.addToDictionary(u"zorblax"_s);
    Checker *checker = next.checker(u"xx"_s);
    QVERIFY(!checker->isMisspelled(u"maisons"_s));
    QVERIFY(!checker->isMisspelled(u"zorblax"_s)); // the personal list, without Hunspell
    QVERIFY(!checker->hasHunspell());
    QSignalSpy ready(&next, &Spelling::checkerReady);
    // This tests that there is no answer at all, not that the answer is false: without Hunspell
    // the word is neither accepted nor rejected.
    QVERIFY(!checker->verdictIfKnown(u"maisonss"_s));
    // Hunspell is added to the checker already in use, so the same pointer gives full verdicts
    // once the signal has come. The personal word must still be accepted after that.
    next.completeChecker(u"xx"_s);
    QVERIFY(ready.wait(5000));
    QVERIFY(checker->hasHunspell());
    QVERIFY(checker->isMisspelled(u"maisonss"_s));
    QVERIFY(!checker->isMisspelled(u"zorblax"_s));
    QVERIFY(checker->suggestions(u"maisonss"_s).contains(u"maisons"_s));
}

// A page opened again is marked from the words rejected the time before,
// without Hunspell; a word accepted since, in the personal list or ignored
// during the run, is never marked from them.
void TestWordList::rejectedWordsAreKeptForTheNextRun()
{
    QTemporaryDir folder;
    const Dictionary dictionary = writeSmallDictionary(folder.path());
    const WordListCache cache(folder.filePath(u"cache"_s));
    QVERIFY(storeList(cache, dictionary));
    const QString personal = folder.filePath(u"words.txt"_s);
    const QString page = u"<p>Maison zorblax, Zorblax.</p>"_s;
    std::unique_ptr<Checker> plain = Checker::load(dictionary, nullptr);
    // The words differ in capitals as well as spelling, because accepting a word in one form can
    // also accept another form of it.
    const QStringList words{u"maison"_s,   u"zorblax"_s,  u"Zorblax"_s,
                            u"maisonss"_s, u"Maisonss"_s, u"ZORBLAX"_s};
    {
        // The inner block ends this run, and the rejected words must be on disk once it has
        // closed.
        Spelling first({folder.path()}, personal, u"xx"_s);
        first.setWordListCache(cache);
        Checker *checker = first.checker(u"xx"_s);
        for (const QString &word : words)
            QCOMPARE(checker->isMisspelled(word), plain->isMisspelled(word));
        QVERIFY(checker->hasHunspell());
    }
    QVERIFY(QFileInfo(cache.rejectedPathFor(dictionary)).isFile());
    {
        Spelling again({folder.path()}, personal, u"xx"_s);
        again.setWordListCache(cache);
        QSignalSpy ready(&again, &Spelling::checkerReady);
        // The first call returns null and starts the loading; the checker can be fetched after the
        // signal. The page text is passed so that its words can be looked up beforehand.
        QVERIFY(!again.checkerWhenReady(u"xx"_s, page));
        QVERIFY(ready.wait(5000));
        Checker *checker = again.checkerWhenReady(u"xx"_s);
        // The page's unlisted words, zorblax and Zorblax, were both rejected in the first run, so
        // Hunspell is not needed.
        QVERIFY(!checker->hasHunspell());
        QCOMPARE(checker->verdictIfKnown(u"Zorblax"_s), true);
        // Hunspell given "maisonss" also takes "Maisonss", rejected before.
        again.ignoreAll(u"maisonss"_s);
        // A Hunspell checker that has accepted the same word shows which of its forms must now
        // pass.
        std::unique_ptr<Checker> ignoring = Checker::load(dictionary, nullptr);
        ignoring->accept(u"maisonss"_s);
        for (const QString &word : words)
            QVERIFY2(checker->isMisspelled(word) == ignoring->isMisspelled(word), qPrintable(word));
    }
    // Written directly to the file between runs. The rejected words on disk still include zorblax
    // from when the personal list was empty, and they must not mark it now.
    QVERIFY(writeBytes(personal, "zorblax\n"));
    std::unique_ptr<Checker> withPersonal = Checker::load(dictionary, nullptr);
    withPersonal->accept(u"zorblax"_s);
    Spelling personalRun({folder.path()}, personal, u"xx"_s);
    personalRun.setWordListCache(cache);
    Checker *checker = personalRun.checker(u"xx"_s);
    for (const QString &word : words)
        QVERIFY2(checker->isMisspelled(word) == withPersonal->isMisspelled(word), qPrintable(word));
}

void TestWordList::pageStartLoadsHunspellOnlyForUnlistedWords_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<bool>("hunspell");
    // The title attribute is not page text, so its zorblax must not count as a word, and &eacute;
    // must be read as é for l'école to be found in the list.
    QTest::newRow("listed words") << u"<p title=zorblax>Maison, l'&eacute;cole.</p>"_s << false;
    QTest::newRow("a personal word") << u"<p>maisons quuxword</p>"_s << false;
    QTest::newRow("a word not listed") << u"<p>maison zorblax</p>"_s << true;
}

// A page whose first words are all listed shows without Hunspell; one with
// a word the lists do not hold has Hunspell loaded with the list, while the
// page is shown, and is shown without it the next time.
void TestWordList::pageStartLoadsHunspellOnlyForUnlistedWords()
{
    QFETCH(QString, page);
    QFETCH(bool, hunspell);
    QTemporaryDir folder;
    const Dictionary dictionary = writeSmallDictionary(folder.path());
    const WordListCache cache(folder.filePath(u"cache"_s));
    QVERIFY(storeList(cache, dictionary));
    // The personal list has to exist before Spelling is created, as it is there that quuxword is
    // accepted.
    QVERIFY(writeBytes(folder.filePath(u"words.txt"_s), "quuxword\n"));
    // Opened again, the page needs no Hunspell: its words were kept.
    for (const bool again : {false, true}) {
        // Each pass is a separate run: this object is gone before the next pass makes its own, so
        // anything carried over goes through the cache.
        Spelling spelling({folder.path()}, folder.filePath(u"words.txt"_s), u"xx"_s);
        spelling.setWordListCache(cache);
        QSignalSpy ready(&spelling, &Spelling::checkerReady);
        QVERIFY(!spelling.checkerWhenReady(u"xx"_s, page));
        QVERIFY(ready.wait(5000));
        Checker *checker = spelling.checkerWhenReady(u"xx"_s);
        QVERIFY(checker);
        // For the page with zorblax this expects true on the first pass and false on the second;
        // for the other pages it is false both times. It is checked before any word is asked,
        // which could load Hunspell.
        QCOMPARE(checker->hasHunspell(), hunspell && !again);
        QVERIFY(!checker->isMisspelled(u"quuxword"_s));
    }
}

// No widgets are used, so a QCoreApplication is enough; its event loop delivers the signals the
// tests wait for.
QTEST_GUILESS_MAIN(TestWordList)
#include "tst_wordlist.moc"
