// Spelling: which characters of a page are words of its text (against
// Python's html.parser), which of them are misspelled (against the hunspell
// program), the choice of dictionary, the personal word list, the Spelling
// window, the underline and what bad input does.

#include "editor/memo.h"
#include "files.h"
#include "formfixture.h"
#include "spelling/misspellings.h"
#include "spelling/personalwords.h"
#include "spelling/spellchecker.h"
#include "spelling/spelling.h"
#include "spelling/spellingunderline.h"
#include "spelling/spellingwindow.h"
#include "spelling/textwords.h"
#include "spelling/wordlistbuilder.h"
#include "tools/optionsdlg.h"
#include "ui/helpviewer.h"
#include "widgets.h"

#include <QAction>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <QTextBlock>
#include <unistd.h>

#include <sys/stat.h>

using namespace orvex;
using namespace orvex::spelling;
using namespace Qt::StringLiterals;

namespace {

// Joins a path inside the source tree to the ORVEX_SOURCE_DIR environment variable, which must be
// set for the run. With it unset the path starts at the root, so readUtf8 would find no page there
// and give an empty string.
QString sourceFile(const QString &relative)
{
    return qEnvironmentVariable("ORVEX_SOURCE_DIR") + u'/' + relative;
}

// A file that cannot be opened gives an empty string and not a test failure, so a test that
// depends on the content has to check for it, as textWordsAreHtmlParsersText does.
QString readUtf8(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// Runs a program on the input; its output lines.
QStringList run(const QString &program, const QStringList &arguments, const QString &input)
{
    QProcess process;
    process.start(program, arguments);
    // A program that does not start gives one line that no word list contains, so the comparison
    // in the calling test fails and its message names the program.
    if (!process.waitForStarted())
        return {u"<cannot start "_s + program + u'>'};
    process.write(input.toUtf8());
    // The programs read standard input to its end. Without closing the channel they would go on
    // waiting for more text and the wait below would run to its limit of 30 seconds.
    process.closeWriteChannel();
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

// Hands the page to the Python script on standard input. The script prints one word a line, so the
// result compares directly with wordsOf(textWordsOf(page)).
QStringList oracleWords(const QString &page)
{
    return run(u"python3"_s, {sourceFile(u"tests/support/textwordsoracle.py"_s)}, page);
}

// Looks for an exact name, so "fr" does not find "fr_FR". When nothing matches, the result is a
// default Dictionary with an empty language, which is what initTestCase tests for.
Dictionary systemDictionary(const QString &language)
{
    for (const Dictionary &dictionary : findDictionaries(systemDictionaryFolders())) {
        if (dictionary.language == language)
            return dictionary;
    }
    return {};
}

// The words the hunspell program finds misspelled, in their order.
QStringList hunspellMisspelled(const QStringList &words, const QString &language)
{
    // hunspell takes the dictionary as a path without its extension, so the four characters of
    // ".dic" are cut off. The words go in one a line, and -l makes it print the misspelled ones
    // alone.
    const Dictionary dictionary = systemDictionary(language);
    return run(u"hunspell"_s,
               {u"-d"_s, dictionary.dicPath.chopped(4), u"-l"_s, u"-i"_s, u"utf-8"_s},
               words.join(u'\n') + u'\n');
}

QStringList wordsOf(const std::vector<TextWord> &words)
{
    QStringList list;
    for (const TextWord &word : words)
        list << word.word;
    return list;
}

// Walks the document as the Spelling window's user would, each search starting where the last find
// ended. In "<p>teh wrold</p>" the first find is at 3 with length 3, so the next search starts at
// 6 and finds "wrold" at 7. The walk ends when find returns nothing.
std::vector<Misspelling> allMisspellings(const QTextDocument &document, Checker &checker)
{
    MisspellingFinder finder(document);
    std::vector<Misspelling> found;
    int from = 0;
    while (const std::optional<Misspelling> next = finder.find(checker, from)) {
        found.push_back(*next);
        from = next->position + next->length;
    }
    return found;
}

// WriteOnly empties a file that exists already. QVERIFY returns from this helper alone: the
// failure is recorded, but the calling test goes on to its next line.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A Spelling over the system's dictionaries with a personal list of its own.
struct SpellingFixture
{
    // The folder is declared before the Spelling that uses files in it. Members are destroyed in
    // reverse order, so the folder is removed only after the Spelling is gone.
    QTemporaryDir data;
    std::unique_ptr<Spelling> spelling;
    explicit SpellingFixture(const QStringList &folders = systemDictionaryFolders(),
                             const QByteArray &personal = {})
    {
        // The list has to be on disk before the Spelling is made, since it is read at the start.
        // With no bytes given no file is written, so most fixtures also cover a start without a
        // personal list.
        if (!personal.isEmpty())
            writeFile(list(), personal);
        spelling = std::make_unique<Spelling>(folders, list(), u"en_US"_s);
        // The cache lies in the fixture's own folder, so a test starts without word lists and
        // Hunspell alone answers unless the test sets another cache. The fixed locale en_US keeps
        // the choice of dictionary independent of the machine.
        spelling->setWordListCache(WordListCache(data.filePath(u"cache"_s)));
    }
    QString list() const { return data.filePath(u"words.txt"_s); }
};

// Finds a button by its object name, such as "ChangeBtn", not by its label. The result is null
// when the window has no button of that name, and the tests use it without a check.
QPushButton *button(SpellingWindow &window, const char *name)
{
    return window.findChild<QPushButton *>(QString::fromLatin1(name));
}

} // namespace

// Qt Test runs the private slots in the order they are declared, and a slot named X_data supplies
// the rows for X. A new test has to be declared among these slots to run at all.
class TestSpelling : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void textWordsAreHtmlParsersText();
    void textWords_data();
    void textWords();
    void misspellingsInOrderAtTheirPlaces();
    void pickLanguage_data();
    void pickLanguage();
    void langAttributePicksTheDictionary();
    void personalWordList_data();
    void personalWordList();
    void addingKeepsTheListsOtherLines();
    void specialPersonalLists_data();
    void specialPersonalLists();
    void personalListKeepsItsLinks();
    void windowSteps();
    void changeAllIsOneUndoStep();
    void missingDictionary();
    void wordsNoDictionaryCanCheck_data();
    void wordsNoDictionaryCanCheck();
    void dictionaryInAnIsoEncoding();
    void dictionaryCutShort_data();
    void dictionaryCutShort();
    void specialDictionaryFiles_data();
    void specialDictionaryFiles();
    void underlineMarksWhatHunspellMarks_data();
    void underlineMarksWhatHunspellMarks();
    void underlineMarksShownLinesOnly();
    void underlineIsDrawnUnderTheWord_data();
    void underlineIsDrawnUnderTheWord();
    void underlineOnALongLineMarksWhereItShows();
    void keyInALineMarksAsAWholeWalk_data();
    void keyInALineMarksAsAWholeWalk();
    void aMarkShowsInTheKeysOwnPaint();
    void underlineFollowsOptions();
    void dictionariesLoadForPagesOnly();
    void pageDictionaryLoadsWhileThePageShows();
    void spellingFromTheMainWindow();
};

// Runs before the other slots. If it fails, Qt Test runs none of the tests, so they can take the
// en_US and fr dictionaries as present and need not check systemDictionary's result again.
void TestSpelling::initTestCase()
{
    QVERIFY2(!systemDictionary(u"en_US"_s).language.isEmpty(), "hunspell-en-us is not installed");
    QVERIFY2(!systemDictionary(u"fr"_s).language.isEmpty(), "hunspell-fr is not installed");
}

void TestSpelling::textWordsAreHtmlParsersText()
{
    const QString page = readUtf8(sourceFile(u"tests/spelling/misspelled.html"_s));
    QVERIFY(!page.isEmpty());
    const std::vector<TextWord> words = textWordsOf(page);
    QCOMPARE(wordsOf(words), oracleWords(page));

    // Each word's source stretch, references read by Python, is the word.
    QStringList stretches;
    // The second half checks positions, not words. For "caf&eacute;" the stretch is the 11
    // characters of source, and Python turns them back into "café". A start or length that is off
    // by one would give a different word here.
    for (const TextWord &word : words)
        stretches << page.mid(word.start, word.length);
    QCOMPARE(run(u"python3"_s, {sourceFile(u"tests/support/textwordsoracle.py"_s), u"--unescape"_s},
                 stretches.join(u'\n')),
             wordsOf(words));
}

void TestSpelling::textWords_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("words"); // joined by "|"
    // Takes char16_t literals so that rows can hold accents, surrogate pairs and separators as
    // they stand. The text is read up to its terminating zero, so a row cannot contain U+0000.
    auto row = [](const char *name, const char16_t *source, const char16_t *words) {
        QTest::newRow(name) << QString::fromUtf16(source) << QString::fromUtf16(words);
    };
    // The same letter is written by name, in decimal and in hexadecimal: 239 is 0xEF, so both
    // numeric forms give ï.
    row("references inside words", u"caf&eacute; na&#239;ve na&#xEF;f", u"café|naïve|naïf");
    // The name inside a reference must not be taken for a word, known or not. &copy; stands for a
    // sign that is no letter, so it parts x from y instead of joining them.
    row("entity names are no words", u"&amp; &nbsp;&unknown;x&copy;y", u"x|y");
    row("a tag ends a word", u"wo<b>r</b>ld", u"wo|r|ld");
    // A run with a digit or an underscore is dropped whole, not cut down to "abc" or "my". Words
    // in capitals alone are left out too, and a single capital X counts as one, while the small x
    // of the row above is a word.
    row("digits, underscores, capitals", u"abc1 HTML X Html my_name", u"Html");
    // An apostrophe belongs to a word only between two letters, so the quotes around 'quoted' fall
    // away. Two in a row part the word: "it''s" gives "it" and "s".
    row("apostrophes inside only", u"don't 'quoted' rock’n’roll it''s",
        u"don't|quoted|rock’n’roll|it|s");
    // A soft hyphen is part of the source stretch but not of the word, whether written as a
    // reference or as the character itself. Were it kept, the dictionary would be asked for a word
    // it cannot hold.
    row("soft hyphens", u"hy&shy;phen hy\u00ADphen", u"hyphen|hyphen");
    row("comments and declarations", u"a<!-- bad -->b <!DOCTYPE html> c<?xml bad?>d", u"a|b|c|d");
    row("script and style", u"<script>bad</script>ok<style>worse</style>fine", u"ok|fine");
    row("attributes", u"<a title=\"bad words\" alt='worse' href=x>ok</a>", u"ok");
    // A less-than sign followed by a space opens no tag. If it did, b would be swallowed as part
    // of a tag that has no end.
    row("a lone less-than", u"a < b", u"a|b");
    // U+1D49C takes two QChars, so this word is four units long. Looking at each unit alone would
    // find no letter in either half and split the word.
    row("letters beyond the BMP", u"x\U0001D49Cy", u"x\U0001D49Cy");
    // The reader has to remember across a line break that it is inside a tag or a comment, or
    // "worse" and the second "bad" would come out as words.
    row("tags and comments over lines", u"<p\ntitle=\"bad\nworse\">ok<!--\nbad\n-->fine",
        u"ok|fine");
    // CR LF, CR and LF alone and U+2029 each part words. U+2029 is what Qt puts between paragraphs
    // in the text of a selection.
    row("any line break", u"one\r\ntwo\rthree\nfour\u2029five", u"one|two|three|four|five");
}

void TestSpelling::textWords()
{
    QFETCH(QString, source);
    QFETCH(QString, words);
    const std::vector<TextWord> found = textWordsOf(source);
    QCOMPARE(wordsOf(found).join(u'|'), words);
    for (const TextWord &word : found) {
        // Callers use start and length to select and replace text in the source, so an empty
        // stretch or one that runs past the end must not come out for any row.
        QVERIFY(word.start >= 0 && word.length > 0);
        QVERIFY(word.start + word.length <= source.size());
    }
}

void TestSpelling::misspellingsInOrderAtTheirPlaces()
{
    const QString page = readUtf8(sourceFile(u"tests/spelling/misspelled.html"_s));
    QString problem;
    const std::unique_ptr<Checker> checker = Checker::load(systemDictionary(u"en_US"_s), &problem);
    QVERIFY2(checker, qPrintable(problem));
    QTextDocument document;
    document.setPlainText(page);
    // The finder works on the document's blocks, while the expected list comes from Python and
    // hunspell over the whole page. Agreement shows that tags and comments running over several
    // lines are followed from block to block.
    const std::vector<Misspelling> found = allMisspellings(document, *checker);

    QStringList words;
    for (const Misspelling &misspelling : found) {
        words << misspelling.word;
        // The fixture's lines end with LF, so its positions are Qt's.
        const QString source = page.mid(misspelling.position, misspelling.length);
        // A stretch differs from its word only where the source writes a letter as a reference,
        // and then it contains an ampersand.
        QVERIFY2(source == misspelling.word || source.contains(u'&'), qPrintable(source));
    }
    QCOMPARE(words, hunspellMisspelled(oracleWords(page), u"en_US"_s));
    // The third find is "cafés", five letters written with twelve characters. The length has to be
    // that of the source, or a correction would replace part of the reference and leave the rest
    // in the page.
    QCOMPARE(page.mid(found.at(2).position, found.at(2).length), u"caf&eacute;s"_s);
}

// The rows go down the order of preference: the page's language, then the user's choice, then the
// locale. At each step another region of the same language is accepted before the next step is
// tried. The installed names are in pickLanguage.
void TestSpelling::pickLanguage_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("picked");
    // An exact match wins, so "fr" gives "fr" although "fr_FR" is installed as well.
    QTest::newRow("the page's own") << u"fr"_s << u"de_DE"_s << u"en_US"_s << u"fr"_s;
    // A page writes the region after a hyphen and a dictionary after an underscore, so "en-US" has
    // to match "en_US".
    QTest::newRow("page region") << u"en-US"_s << u""_s << u"fr_FR"_s << u"en_US"_s;
    // The list holds de_BE before de_DE, so this row fails if the first name that starts with the
    // language is taken.
    QTest::newRow("page language, usual region") << u"de"_s << u""_s << u"en_US"_s << u"de_DE"_s;
    // British English is not installed, but American English is nearer to the page than the user's
    // choice of French, so the choice is not reached.
    QTest::newRow("page region missing") << u"en-GB"_s << u"fr"_s << u"de_DE"_s << u"en_US"_s;
    QTest::newRow("page not installed") << u"nl"_s << u"de_DE"_s << u"en_US"_s << u"de_DE"_s;
    QTest::newRow("no page language") << u""_s << u"fr"_s << u"en_US"_s << u"fr"_s;
    QTest::newRow("the locale") << u""_s << u""_s << u"de_DE"_s << u"de_DE"_s;
    QTest::newRow("locale region missing") << u""_s << u""_s << u"en_AU"_s << u"en_US"_s;
    QTest::newRow("choice not installed") << u""_s << u"it_IT"_s << u"en_US"_s << u"en_US"_s;
    // Neither Japanese nor the locale "C" has a dictionary. The result is an empty name, not some
    // installed language that would mark the whole page as wrong.
    QTest::newRow("nothing fits") << u"ja"_s << u""_s << u"C"_s << u""_s;
}

void TestSpelling::pickLanguage()
{
    QFETCH(QString, page);
    QFETCH(QString, chosen);
    QFETCH(QString, locale);
    QFETCH(QString, picked);
    const QStringList installed{u"de_BE"_s, u"de_DE"_s, u"en_US"_s, u"fr"_s, u"fr_FR"_s};
    // The namespace has to be written out: inside this class the plain name means the test slot,
    // which hides the function under test.
    QCOMPARE(spelling::pickLanguage(installed, page, chosen, locale), picked);
}

void TestSpelling::langAttributePicksTheDictionary()
{
    // Tag and attribute names are matched in capitals too, a value needs no quotes, and a
    // declaration may stand before the html tag.
    QCOMPARE(pageLanguage(u"<!DOCTYPE html>\n<HTML LANG=fr-CA><p>x"), u"fr-CA"_s);
    // lang wins over xml:lang even when it comes second, so the search cannot stop at the first
    // attribute that ends in "lang".
    QCOMPARE(pageLanguage(u"<html xml:lang=\"de\" lang='en'>"), u"en"_s);
    // A longer tag name that begins with "html" is passed over, and its lang with it. The real
    // html tag has none, so the page names no language.
    QCOMPARE(pageLanguage(u"<htmlx lang=\"de\"><html>"), QString());

    SpellingFixture fixture;
    const QString text = u"<p>bonjour le monde, hello world</p>"_s;
    // The same sentences are checked under two languages. "bonjour" must be right in the French
    // page and wrong in the English one, which shows that the attribute, not the text or the
    // locale, picks the dictionary.
    for (const auto &[lang, misspelled] : {std::pair{u"fr"_s, false}, std::pair{u"en"_s, true}}) {
        const QString page = u"<html lang=\""_s + lang + u"\">"_s + text;
        const QString language = fixture.spelling->languageFor(page);
        Checker *checker = fixture.spelling->checker(language);
        QVERIFY2(checker, qPrintable(language));
        QTextDocument document;
        document.setPlainText(page);
        const std::vector<Misspelling> found = allMisspellings(document, *checker);
        QStringList words;
        for (const Misspelling &m : found)
            words << m.word;
        QCOMPARE(words.contains(u"bonjour"_s), misspelled);
        QCOMPARE(words, hunspellMisspelled(oracleWords(page), language));
    }
}

void TestSpelling::personalWordList_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("words");
    // Covers both kinds of line end, an empty line, spaces around a word, and a last line without
    // a break. Each of the four words has to come out bare.
    QTest::newRow("lines") << QByteArray("orvexish\r\nnaïve\n\n  spaced  \nlast")
                           << QStringList{u"orvexish"_s, u"naïve"_s, u"spaced"_s, u"last"_s};
    // The three bytes of the UTF-8 mark are not part of the first word. If they were kept, the two
    // lines "one" would differ and both would stay in the list.
    QTest::newRow("mark and duplicates")
        << QByteArray("\xEF\xBB\xBFone\none\ntwo\n") << QStringList{u"one"_s, u"two"_s};
    // Each bad line breaks UTF-8 in another way: bytes that cannot occur, an overlong form, an
    // encoded surrogate and a sequence cut off by the line end. Such a line is dropped whole, not
    // mended into a word such as "wide", and the lines after it still count.
    QTest::newRow("invalid UTF-8 lines passed over")
        << QByteArray("good\n\xFF\xFEwide\nover\xC0\xAFlong\nhalf\xED\xA0\x80\ncut\xE2\x82\nfine\n")
        << QStringList{u"good"_s, u"fine"_s};
    // A line holding a space, a run of 200 letters and a control character are each valid UTF-8,
    // yet none of them is taken as a word.
    QTest::newRow("no words") << QByteArray("two words\n") + QByteArray(200, 'a') + "\n\x01\n"
                              << QStringList{};
}

void TestSpelling::personalWordList()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, words);
    QCOMPARE(parsePersonalWords(file), words);

    // Read at start: its words are no misspellings.
    SpellingFixture fixture(systemDictionaryFolders(), file);
    Checker *checker = fixture.spelling->checker(u"en_US"_s);
    QVERIFY(checker);
    for (const QString &word : words)
        QVERIFY2(!checker->isMisspelled(word), qPrintable(word));
}

void TestSpelling::addingKeepsTheListsOtherLines()
{
    // The old list has an undecodable line and no final line break. The expected bytes below show
    // that the first stays byte for byte and that a break is put in before the new word, which
    // would otherwise be joined to "break".
    const QByteArray before("kept\n\xFF\xFE broken line\nlast without a break");
    SpellingFixture fixture(systemDictionaryFolders(), before);
    Checker *checker = fixture.spelling->checker(u"en_US"_s);
    QVERIFY(checker->isMisspelled(u"orvexish"_s));
    QVERIFY(fixture.spelling->addToDictionary(u"orvexish"_s));
    // The same Checker is asked again without being fetched anew, so a word that is added has to
    // reach the checkers already handed out.
    QVERIFY(!checker->isMisspelled(u"orvexish"_s));
    QCOMPARE(readBytes(fixture.list()), before + "\norvexish\n");
    // Once only, and the next start knows it.
    QVERIFY(fixture.spelling->addToDictionary(u"orvexish"_s));
    QCOMPARE(readBytes(fixture.list()), before + "\norvexish\n");
    Spelling next(systemDictionaryFolders(), fixture.list(), u"en_US"_s);
    QVERIFY(!next.checker(u"en_US"_s)->isMisspelled(u"orvexish"_s));

    // A list that cannot be written: false, and the word still counts for the run.
    Spelling stuck(systemDictionaryFolders(), fixture.list() + u"/cannot/be"_s, u"en_US"_s);
    // The path runs through words.txt, a regular file, as if it were a folder. Creating a file
    // there fails for root too, which a folder without write permission would not guarantee.
    QVERIFY(!stuck.addToDictionary(u"zorbish"_s));
    QVERIFY(!stuck.checker(u"en_US"_s)->isMisspelled(u"zorbish"_s));
}

// A list that is no regular file, or of no list's size: the start does not
// wait on it, Add to Dictionary says why and leaves it as it is, and the
// word counts as correct for the run all the same.
void TestSpelling::specialPersonalLists_data()
{
    // The shared rows supply the columns "kind" and "reason" that specialPersonalLists fetches.
    // The argument is the wording used for this list's size limit.
    addSpecialFileRows(QStringLiteral("Text greater than 4M"));
}

// Add to Dictionary writes into the list a second hard link also names.
void TestSpelling::personalListKeepsItsLinks()
{
    QTemporaryDir data;
    const QString path = data.filePath(u"words.txt"_s);
    const QString second = data.filePath(u"second.txt"_s);
    writeFileBytes(path, "Orvex\n");
    // Both names now lead to one file. A save that wrote a new file and renamed it over the old
    // one would part them, and the second name would still show "Orvex" alone. link returns 0 on
    // success.
    QCOMPARE(::link(QFile::encodeName(path).constData(), QFile::encodeName(second).constData()), 0);
    Spelling spelling(systemDictionaryFolders(), path, u"en_US"_s);
    QVERIFY(spelling.addToDictionary(u"Thiss"_s));
    QCOMPARE(readFileBytes(second), QByteArray("Orvex\nThiss\n"));
}

void TestSpelling::specialPersonalLists()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QTemporaryDir data;
    const QString path = data.filePath(u"words.txt"_s);
    // 4 * 1024 * 1024 + 1 is 4194305 bytes, a single byte above 4M, so the size row tests the
    // limit at its edge.
    QVERIFY(makeSpecialFile(path, kind, 4 * 1024 * 1024 + 1));
    const QFileInfo before(path);
    Spelling spelling(systemDictionaryFolders(), path, u"en_US"_s);
    QString problem;
    QVERIFY(!spelling.addToDictionary(u"orvexish"_s, &problem));
    QCOMPARE(problem, reason);
    QVERIFY(!spelling.checker(u"en_US"_s)->isMisspelled(u"orvexish"_s));
    const QFileInfo after(path);
    QCOMPARE(after.isSymLink(), before.isSymLink());
    QCOMPARE(after.isFile(), before.isFile());
    QCOMPARE(after.size(), before.size());
}

void TestSpelling::windowSteps()
{
    SpellingFixture fixture;
    TMemo editor;
    editor.setText(u"<p>one teh two wrold</p>\n<p title=teh>thre teh</p>"_s);
    QTextCursor caret = editor.textCursor();
    // The check starts at the caret, not at the top of the page. The first "teh" is therefore
    // behind it and comes up only when the search goes round to the start.
    caret.setPosition(editor.toPlainText().indexOf(u"two"_s)); // after the first "teh"
    editor.setTextCursor(caret);
    SpellingWindow window(*fixture.spelling, {});
    window.start(editor);

    QCOMPARE(window.current()->word, u"wrold"_s);
    QCOMPARE(editor.textCursor().selectedText(), u"wrold"_s);
    // The word is named, not only shown in bold inside its line.
    auto *named = window.findChild<QLabel *>(u"NotInDictionary"_s);
    // The ampersand marks the letter that reaches the field from the keyboard. The accessible
    // description below must not contain it, since a screen reader would read it out.
    QCOMPARE(named->text(), u"&Not in dictionary: wrold"_s);
    QCOMPARE(window.findChild<QWidget *>(u"WordInLine"_s)->accessibleDescription(),
             u"Not in dictionary: wrold"_s);
    QCOMPARE(window.findChild<QLabel *>(u"Status"_s)->accessibleName(), window.status());
    // Suggestions come in after the word is shown, so the test has to let events run until the
    // list has an entry. The change field then holds "world", and Change writes what is in that
    // field.
    QTRY_VERIFY(window.findChild<QListWidget *>(u"Suggestions"_s)->count() > 0);
    QCOMPARE(window.findChild<QLineEdit *>(u"ChangeTo"_s)->text(), u"world"_s);
    button(window, "ChangeBtn")->click();
    QVERIFY(editor.toPlainText().contains(u"two world"_s));

    QCOMPARE(window.current()->word, u"thre"_s);
    // Ignore passes over this one place, whereas Ignore All, clicked next, makes the word count as
    // correct wherever it stands.
    button(window, "IgnoreBtn")->click();
    QCOMPARE(window.current()->word, u"teh"_s); // the last, in the text (not the attribute)
    button(window, "IgnoreAllBtn")->click();
    // Round to the start, where "teh" now counts as correct: done.
    QVERIFY(!window.current());
    QCOMPARE(window.status(), u"The spelling check is complete."_s);
    QVERIFY(!button(window, "ChangeBtn")->isEnabled());
    QCOMPARE(named->text(), u"&Not in dictionary:"_s);

    // Every button is named for screen readers and reached by its letter.
    for (QPushButton *each : window.findChildren<QPushButton *>())
        QVERIFY2(!each->accessibleName().isEmpty(), qPrintable(each->text()));
}

void TestSpelling::changeAllIsOneUndoStep()
{
    SpellingFixture fixture;
    TMemo editor;
    // "teh" stands six times: four times in the text, once in an attribute and once in a comment.
    // Change All may touch the four alone.
    const QString before =
        u"<p>teh cat, <b title=\"teh\">teh</b> dog</p>\n<!-- teh -->teh end teh"_s;
    editor.setText(before);
    // Undo has to be on before the change is made, or the document keeps no step for undo() to
    // take back.
    editor.document()->setUndoRedoEnabled(true);
    SpellingWindow window(*fixture.spelling, {});
    window.start(editor);
    QCOMPARE(window.current()->word, u"teh"_s);
    // Writing the correction by hand spares the test the wait for suggestions. The click below
    // follows without any events in between, so nothing can overwrite the field.
    window.findChild<QLineEdit *>(u"ChangeTo"_s)->setText(u"the"_s);
    button(window, "ChangeAllBtn")->click();
    QCOMPARE(editor.toPlainText(),
             u"<p>the cat, <b title=\"teh\">the</b> dog</p>\n<!-- teh -->the end the"_s);
    QVERIFY(!window.current());
    // A single undo has to restore all four places. Had each replacement been its own step, three
    // of them would still read "the".
    editor.undo();
    QCOMPARE(editor.toPlainText(), before);
}

// Generated text: words of the language, some with a letter doubled or two
// swapped, in short paragraphs, the same for the same seed.
QString generatedText(const QStringList &words, quint32 seed)
{
    QString text;
    for (int line = 0; line < 8; ++line) {
        text += u"<p>"_s;
        for (int i = 0; i < 9; ++i) {
            // The seed is unsigned, so the product wraps at 32 bits by definition and gives the
            // same sequence on every platform. Eight lines of nine words draw 72 values.
            seed = seed * 1664525u + 1013904223u;
            // The low bits of such a generator repeat after a few steps. The shift drops them:
            // with twelve words, a plain remainder would run through the list in a pattern that
            // comes back every four draws.
            QString word = words[int((seed >> 8) % quint32(words.size()))];
            // (an entity is left whole)
            switch (word.contains(u'&') ? 3 : (seed >> 20) % 4) {
            // Puts a copy of the last letter before a chosen one: "house" at index 2 becomes
            // "hoeuse", at index 4 "housee". The index stays below the word's size, so insert does
            // not pad the word with spaces.
            case 0:
                word.insert(int((seed >> 4) % quint32(word.size())), word.back());
                break;
            case 1:
                // Swaps the second and third letters, so "house" becomes "huose". Words of three
                // letters or fewer, such as "été", are left as they are.
                if (word.size() > 3)
                    std::swap(word[1], word[2]);
                break;
            default:
                break;
            }
            // Words are parted by a space, and none follows the ninth, so the closing tag stands
            // directly after the last word.
            text += word + (i == 8 ? u""_s : u" "_s);
        }
        text += u"</p>\n"_s;
    }
    return text;
}

// Word lists of the system's English and French dictionaries, built once.
const WordListCache &systemWordLists()
{
    // The statics are set up in this order on the first call and destroyed in reverse, so the
    // folder exists as long as the cache that points into it. Later calls return the same cache
    // without building again.
    static QTemporaryDir folder;
    static const WordListCache cache(folder.filePath(u"cache"_s));
    static const bool built = [] {
        for (const QString &language : {u"en_US"_s, u"fr"_s}) {
            const Dictionary dictionary = systemDictionary(language);
            const std::atomic<bool> cancel = false;
            std::optional<BuiltWordList> list = buildWordList(dictionary, cancel);
            // A list is stored with the identity of the affix and word files it was built from, so
            // the cache can tell whether it still belongs to them. A failure in either language
            // makes the whole result false.
            if (!list ||
                !cache.store(dictionary, dictionaryIdentity(dictionary.affPath, dictionary.dicPath),
                             std::move(*list)))
                return false;
        }
        return true;
    }();
    // QVERIFY returns without a value and so cannot be used in a function that returns a
    // reference. Stopping the program keeps the tests from running on an empty cache, where they
    // would pass without using any word list.
    if (!built)
        qFatal("the word lists of the system's dictionaries cannot be built");
    return cache;
}

void TestSpelling::underlineMarksWhatHunspellMarks_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("page");
    QTest::addColumn<bool>("listed");
    // Besides plain words the lists hold an entity, accents, an apostrophe, a name and a word in
    // capitals, so generated pages mix the cases that reading a page and checking its words treat
    // differently.
    const QStringList english{u"house"_s, u"colour"_s, u"quickly"_s, u"caf&eacute;"_s,
                              u"naïve"_s, u"résumé"_s, u"garden"_s,  u"Orvex"_s,
                              u"don't"_s, u"window"_s, u"THE"_s,     u"editor"_s};
    const QStringList french{u"maison"_s,  u"été"_s,         u"garçon"_s, u"&eacute;l&egrave;ve"_s,
                             u"château"_s, u"l'école"_s,     u"œuvre"_s,  u"naïf"_s,
                             u"Noël"_s,    u"aujourd'hui"_s, u"PARIS"_s,  u"fenêtre"_s};
    // Makes ten rows: two seeds in two languages and the fixture page, each with and without word
    // lists. Both ways have to mark exactly the same words.
    for (const bool listed : {false, true}) {
        const char *how = listed ? "with word lists" : "Hunspell alone";
        for (quint32 seed : {1u, 2u}) {
            QTest::addRow("English %u, %s", seed, how)
                << u"en_US"_s << u"<html lang=\"en\">\n"_s + generatedText(english, seed) << listed;
            QTest::addRow("French %u, %s", seed, how)
                << u"fr"_s << u"<html lang=\"fr\">\n"_s + generatedText(french, seed) << listed;
        }
        const QString fixturePage = readUtf8(sourceFile(u"tests/spelling/misspelled.html"_s));
        QTest::addRow("the fixture page, %s", how) << u"en_US"_s << fixturePage << listed;
    }
}

// The words the underline marks are those the hunspell program lists, in
// their order, with the page's own language.
void TestSpelling::underlineMarksWhatHunspellMarks()
{
    QFETCH(QString, lang);
    QFETCH(QString, page);
    QFETCH(bool, listed);
    SpellingFixture fixture;
    if (listed)
        fixture.spelling->setWordListCache(systemWordLists());
    TMemo editor;
    // The expected list covers the whole page, but the underline marks only lines in view. The
    // window therefore has to be big enough to show every line; a longer generated text would need
    // a bigger one.
    editor.resize(900, 700);
    editor.setText(page);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    auto *underline = new SpellingUnderline(editor, *fixture.spelling);
    // With a word list, as in the program: Hunspell loads on a worker
    // thread for the words the list does not hold, and the marks follow.
    if (listed)
        QTRY_VERIFY_WITH_TIMEOUT(!underline->hasPendingWork(), 20000);
    else
        underline->finishPending();
    QStringList marked;
    for (const QTextEdit::ExtraSelection &mark : underline->marks())
        marked << mark.cursor.selectedText();
    const QStringList expected = hunspellMisspelled(oracleWords(page), lang);
    // If hunspell failed to run properly it could print nothing, and a page without marks would
    // then seem right. Each row has at least one misspelling, so an empty list means a broken
    // setup.
    QVERIFY(!expected.isEmpty());
    // The marks cover the page's source, where an entity stands for its letter.
    QStringList shown;
    // Reads each marked stretch as a page of its own, which turns "caf&eacute;" back into "café".
    // A mark over two words would come out as both joined by a space and fail the comparison.
    for (const QString &word : std::as_const(marked))
        shown << wordsOf(textWordsOf(word)).join(u' ');
    QCOMPARE(shown, expected);
}

void TestSpelling::missingDictionary()
{
    QTemporaryDir empty;
    SpellingFixture fixture({empty.path()});
    TMemo editor;
    editor.resize(400, 300);
    editor.setText(u"<p>teh wrold</p>"_s);
    auto *underline = new SpellingUnderline(editor, *fixture.spelling);
    // Without a dictionary the work has to end with no marks at all; it must neither wait for a
    // load that cannot come nor mark every word as unknown.
    underline->finishPending();
    QVERIFY(underline->marks().isEmpty());

    SpellingWindow window(*fixture.spelling, {});
    window.start(editor);
    // The page names no language and nothing was chosen, so the message falls back to the locale's
    // name, en_US.
    QCOMPARE(window.status(), u"No dictionary is installed for en_US."_s);
    QVERIFY(!window.current());
    QVERIFY(!button(window, "IgnoreBtn")->isEnabled());

    // A page in a language with no dictionary, where others are installed.
    SpellingFixture installed;
    editor.setText(u"<html lang=\"ja\"><p>teh</p>"_s);
    installed.spelling->setSettings({true, u"xx_YY"_s});
    Spelling none({empty.path()}, installed.list(), u"C"_s);
    window.close();
    SpellingWindow other(none, {});
    other.start(editor);
    // The message names what the page asked for, not the locale "C", so the user learns which
    // dictionary is needed.
    QCOMPARE(other.status(), u"No dictionary is installed for ja."_s);
}

void TestSpelling::wordsNoDictionaryCanCheck_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("misspelled");
    const QString en = u"en_US"_s;
    // A word of thousands of letters in the dictionary's own script is reported as wrong. The same
    // length in Han characters below is not, since an English dictionary can say nothing about
    // them.
    QTest::newRow("thousands of letters") << en << QString(5000, u'q') << true;
    QTest::newRow("thousands of Han characters") << en << QString(5000, QChar(0x6F22)) << false;
    QTest::newRow("Cyrillic") << en << u"слово"_s << false;
    QTest::newRow("Greek") << en << u"λέξη"_s << false;
    // Dictionaries commonly write the straight apostrophe. The curly one has to be read as the
    // same sign, or "don’t" would be marked throughout a well-set page.
    QTest::newRow("typographic apostrophe") << en << u"don’t"_s << false;
    // Here the accent is a separate character after the e. It has to match the dictionary's single
    // é, as the next row does.
    QTest::newRow("decomposed accent") << u"fr"_s << u"cafe\u0301"_s << false;
    QTest::newRow("composed accent") << u"fr"_s << u"caf\u00E9"_s << false;
    // The control for the two rows above: without its accent the word is wrong, so those rows
    // cannot pass just because accents are thrown away.
    QTest::newRow("accent not in the word") << u"fr"_s << u"cafe"_s << true;
}

void TestSpelling::wordsNoDictionaryCanCheck()
{
    QFETCH(QString, language);
    QFETCH(QString, word);
    QFETCH(bool, misspelled);
    SpellingFixture fixture;
    Checker *checker = fixture.spelling->checker(language);
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(checker->isMisspelled(word), misspelled);
    const QStringList suggestions = checker->suggestions(word);
    // Beyond LongestWord no suggestions are sought, as comparing thousands of letters with a whole
    // dictionary could take very long.
    if (word.size() > Checker::LongestWord)
        QVERIFY(suggestions.isEmpty());

    // In a page: found or passed over the same way, in no long time.
    QTextDocument document;
    // "xqzt" is a sure misspelling placed after the word. It shows that the finder goes on past a
    // word it reports or passes over: two finds when the word is wrong, one when it is not.
    document.setPlainText(u"<p>"_s + word + u" xqzt</p>"_s);
    const std::vector<Misspelling> found = allMisspellings(document, *checker);
    QCOMPARE(found.size(), size_t(misspelled ? 2 : 1));
    // One limit covers the check, the suggestions and the walk through the page, so a slow path in
    // any of the three fails the test. It is wide enough for a loaded machine.
    QVERIFY(clock.elapsed() < 20000);
}

void TestSpelling::dictionaryInAnIsoEncoding()
{
    QTemporaryDir folder;
    // In ISO 8859-1 the bytes E9 and EF are é and ï. TRY lists the letters Hunspell tries in place
    // of others, and é has to be among them for "café" to be suggested for "cafe" below. The first
    // line of the word file is its word count.
    writeFile(folder.filePath(u"xx_LATIN.aff"_s),
              "SET ISO8859-1\nTRY esianrtolcdugmphbyfvkw\xE9\xEF\n");
    writeFile(folder.filePath(u"xx_LATIN.dic"_s), "3\ncaf\xE9\nna\xEFve\nword\n");
    SpellingFixture fixture({folder.path()});
    Checker *checker = fixture.spelling->checker(u"xx_LATIN"_s);
    QVERIFY2(checker, qPrintable(fixture.spelling->problem(u"xx_LATIN"_s)));
    QVERIFY(!checker->isMisspelled(u"café"_s));
    QVERIFY(!checker->isMisspelled(u"naïve"_s));
    QVERIFY(checker->isMisspelled(u"cafe"_s));
    QVERIFY(checker->suggestions(u"cafe"_s).contains(u"café"_s));
    // ĕ and ł are not in ISO 8859-1: such words are never reported.
    QVERIFY(!checker->isMisspelled(u"cafĕ"_s));
    QVERIFY(!checker->isMisspelled(u"słowo"_s));

    // This encoding cannot be converted. The dictionary then gives no checker, and the problem
    // text names the encoding, instead of words being compared in the wrong letters.
    writeFile(folder.filePath(u"xx_ODD.aff"_s), "SET ISCII-DEVANAGARI\n");
    writeFile(folder.filePath(u"xx_ODD.dic"_s), "1\nword\n");
    Spelling odd({folder.path()}, fixture.list(), u"en_US"_s);
    QVERIFY(!odd.checker(u"xx_ODD"_s));
    QVERIFY(odd.problem(u"xx_ODD"_s).contains(u"ISCII-DEVANAGARI"_s));
}

void TestSpelling::dictionaryCutShort_data()
{
    // Each column is the share of the file that is kept, from 1.0 for the whole file to 0.0. A
    // dictionary cut short is what a broken download or a full disk leaves behind.
    QTest::addColumn<double>("affixPart");
    QTest::addColumn<double>("wordsPart");
    QTest::newRow("words cut in half") << 1.0 << 0.5;
    QTest::newRow("affixes cut in half") << 0.5 << 1.0;
    QTest::newRow("only the word count") << 1.0 << 0.0;
    QTest::newRow("empty affixes") << 0.0 << 1.0;
    QTest::newRow("both empty") << 0.0 << 0.0;
}

void TestSpelling::dictionaryCutShort()
{
    QFETCH(double, affixPart);
    QFETCH(double, wordsPart);
    const Dictionary system = systemDictionary(u"en_US"_s);
    const QByteArray aff = readBytes(system.affPath);
    QByteArray dic = readBytes(system.dicPath);
    QTemporaryDir folder;
    writeFile(folder.filePath(u"en_US.aff"_s), aff.left(qsizetype(aff.size() * affixPart)));
    // The first line, the word count, is kept whatever the share. With a share of 0.0 the larger
    // value is the length of that line, so the word file is not quite empty even in the last row.
    const qsizetype count = dic.indexOf('\n') + 1;
    writeFile(folder.filePath(u"en_US.dic"_s),
              dic.left(std::max(count, qsizetype(dic.size() * wordsPart))));

    SpellingFixture fixture({folder.path()});
    TMemo editor;
    editor.setText(u"<p>the quick brown fox teh wrold</p>"_s);
    SpellingWindow window(*fixture.spelling, {});
    window.start(editor);
    Checker *checker = fixture.spelling->checker(u"en_US"_s);
    // A damaged dictionary may be refused or may load in part, depending on where the cut falls.
    // Both are accepted here, but a refusal has to reach the user as this message.
    if (!checker) {
        QCOMPARE(window.status(), u"The dictionary en_US cannot be read."_s);
        return;
    }
    // What loads checks: the misspelled words are found, whatever else is.
    QVERIFY(checker->isMisspelled(u"wrold"_s));
    QVERIFY(window.current());
    // The result is not compared, since it depends on what is left of the dictionary. The call is
    // made because suggestions read the affix rules and word list in ways a plain check does not.
    checker->suggestions(u"wrold"_s);
}

// Dictionary files that are no regular files: nothing waits on them.
void TestSpelling::specialDictionaryFiles_data()
{
    QTest::addColumn<QString>("special"); // the file that is special
    QTest::addColumn<QString>("kind");
    // Opening a FIFO for reading waits until something opens it for writing, and nothing here
    // does. /dev/zero opens at once but has no end, so reading it to the end would not finish.
    QTest::newRow("words as a FIFO") << "en_US.dic"
                                     << "fifo";
    QTest::newRow("words as a link to /dev/zero") << "en_US.dic"
                                                  << "zero";
    QTest::newRow("affixes as a link to a FIFO") << "en_US.aff"
                                                 << "link to fifo";
}

void TestSpelling::specialDictionaryFiles()
{
    QFETCH(QString, special);
    QFETCH(QString, kind);
    const Dictionary system = systemDictionary(u"en_US"_s);
    QTemporaryDir folder;
    // The other file is a true copy, so the special one is the only reason for the dictionary to
    // fail.
    for (const QString &name : {u"en_US.aff"_s, u"en_US.dic"_s}) {
        if (name != special)
            QVERIFY(QFile::copy(name.endsWith(u".aff"_s) ? system.affPath : system.dicPath,
                                folder.filePath(name)));
    }
    const QString path = folder.filePath(special);
    if (kind == u"fifo" || kind == u"zero") {
        QVERIFY(makeSpecialFile(path, kind));
    } else {
        // The link and the FIFO it leads to lie in the same folder. A test of the path alone would
        // see a link, so the check has to follow it to what it names.
        const QString fifo = folder.filePath(u"fifo"_s);
        QVERIFY(makeSpecialFile(fifo, u"fifo"_s));
        QVERIFY(QFile::link(fifo, path));
    }
    SpellingFixture fixture({folder.path()});
    QVERIFY(!fixture.spelling->checker(u"en_US"_s));
    TMemo editor;
    editor.setText(u"<p>teh</p>"_s);
    SpellingWindow window(*fixture.spelling, {});
    window.start(editor);
    // The dictionary may be left out when folders are searched or be refused when it is loaded.
    // Either message will do, as long as the window comes back with one.
    QVERIFY2(window.status() == u"The dictionary en_US cannot be read."_s ||
                 window.status() == u"No dictionary is installed for en_US."_s,
             qPrintable(window.status()));
}

void TestSpelling::underlineMarksShownLinesOnly()
{
    SpellingFixture fixture;
    TMemo editor;
    editor.resize(500, 300);
    QString text;
    for (int line = 0; line < 400; ++line)
        text += u"<li title=\"teh\">line teh</li>\n"_s;
    editor.setText(text);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    auto *underline = new SpellingUnderline(editor, *fixture.spelling);
    underline->finishPending();

    auto checkMarks = [&] {
        const QList<QTextEdit::ExtraSelection> marks = underline->marks();
        const int first = editor.firstShownBlock().blockNumber();
        const int last = editor.lastShownBlock().blockNumber();
        // Every shown line's word, and at most one line beyond.
        QSet<int> marked;
        for (const QTextEdit::ExtraSelection &mark : marks)
            marked.insert(mark.cursor.block().blockNumber());
        for (int block = first; block <= last; ++block) {
            // The text ends with a line break, so block 400 exists but is empty and has no word to
            // mark.
            if (!editor.document()->findBlockByNumber(block).text().isEmpty())
                QVERIFY2(marked.contains(block), qPrintable(QString::number(block)));
        }
        QVERIFY(marks.size() <= last - first + 2);
        for (const QTextEdit::ExtraSelection &mark : marks) {
            QCOMPARE(mark.cursor.selectedText(), u"teh"_s);
            // The cursor stands at the end of its selection, so this position is just behind the
            // "teh" in the text. The one in the title attribute would end much earlier in the
            // line.
            QCOMPARE(mark.cursor.positionInBlock(), int(u"<li title=\"teh\">line teh"_s.size()));
            QCOMPARE(mark.format.underlineStyle(), QTextCharFormat::SpellCheckUnderline);
            QCOMPARE(mark.format.underlineColor(), QColor(Qt::red));
            const int block = mark.cursor.block().blockNumber();
            QVERIFY(block >= first && block <= last + 1);
        }
    };
    checkMarks();
    QVERIFY(editor.lastShownBlock().blockNumber() < 100);

    editor.verticalScrollBar()->setValue(editor.verticalScrollBar()->maximum());
    // Scrolling by itself has to leave work to do, for the lines now in view have not been checked
    // before.
    QVERIFY(underline->hasPendingWork());
    underline->finishPending();
    checkMarks();
    QCOMPARE(editor.lastShownBlock().blockNumber(), 400);

    // A jump to a line (Go to Line, Find) marks the lines it shows.
    editor.setTextCursor(QTextCursor(editor.document()->findBlockByNumber(200)));
    editor.centerCursor();
    // This time the event loop does the work, not finishPending, which shows that a jump is
    // followed without anyone asking for it.
    QTRY_VERIFY(!underline->hasPendingWork());
    QVERIFY(editor.firstShownBlock().blockNumber() > 150);
    checkMarks();

    // Typing a correction takes the mark away; the other aids' layers stay.
    QTextEdit::ExtraSelection other;
    other.cursor = QTextCursor(editor.document());
    editor.setSelectionLayer(u"tag match"_s, {other});
    QTextCursor cursor(editor.document()->findBlockByNumber(399));
    cursor.movePosition(QTextCursor::EndOfBlock);
    // The five steps left go over "</li>", so the caret stands right behind "teh". Two deletions
    // leave "t", and "he" makes it "the".
    cursor.movePosition(QTextCursor::Left, QTextCursor::MoveAnchor, 5);
    cursor.deletePreviousChar();
    cursor.deletePreviousChar();
    cursor.insertText(u"he"_s); // "teh" becomes "the"
    underline->finishPending();
    QVERIFY(!underline->marks().isEmpty());
    // The one extra selection is the layer set above. Anything that counts or clears
    // extraSelections therefore does not see the spelling marks, which are read through marks().
    QCOMPARE(editor.extraSelections().size(), 1); // the marks are drawn by the editor
    QCOMPARE(editor.selectionLayer(u"tag match"_s).size(), 1);
    for (const QTextEdit::ExtraSelection &mark : underline->marks())
        QVERIFY(mark.cursor.block().blockNumber() != 399);
}

void TestSpelling::underlineIsDrawnUnderTheWord_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("a line of its own") << u"<p>fine teh words</p>\nfine"_s;
    // 660 characters precede the word, so it falls on a later visual row of the same block. The
    // wave has to be placed by that row, not by the top of the block.
    QTest::newRow("a later row of a long line")
        << (u"fine words "_s.repeated(60) + u"<b>teh</b> "_s + u"fine words "_s.repeated(20));
    QTest::newRow("two marks on a row") << u"teh fine teh"_s;
}

// The editor draws a mark as a red wave under its word's characters, and
// nowhere else.
void TestSpelling::underlineIsDrawnUnderTheWord()
{
    QFETCH(QString, text);
    SpellingFixture fixture;
    TMemo editor;
    editor.resize(400, 200);
    editor.setText(text);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    auto *underline = new SpellingUnderline(editor, *fixture.spelling);
    underline->finishPending();
    const QList<QTextEdit::ExtraSelection> marks = underline->marks();
    QCOMPARE(marks.size(), int(text.count(u"teh"_s)));
    const QImage image = editor.viewport()->grab().toImage();
    const auto isRed = [&image](int x, int y) {
        // A margin of 50 over green and blue accepts the paler edge pixels of a smoothed wave,
        // while black, white and grey, whose three parts are equal, do not count.
        const QColor colour = image.pixelColor(x, y);
        return colour.red() > colour.green() + 50 && colour.red() > colour.blue() + 50;
    };
    QList<QRect> under;
    for (const QTextEdit::ExtraSelection &mark : marks) {
        QTextCursor at = mark.cursor;
        at.setPosition(mark.cursor.selectionStart());
        const QRect start = editor.cursorRect(at);
        at.setPosition(mark.cursor.selectionEnd());
        const QRect end = editor.cursorRect(at);
        // The rectangle below spans from the start of the word to its end, which makes sense only
        // when both lie on the same visual row.
        QCOMPARE(start.top(), end.top());
        // The place starts halfway down the row and reaches three pixels below it, which leaves
        // room for the wave whatever the font's exact baseline.
        under << QRect(QPoint(start.left(), start.top() + start.height() / 2),
                       QPoint(end.left(), start.bottom() + 3));
    }
    // Red in most columns under the word.
    for (const QRect &place : under) {
        int columns = 0;
        for (int x = place.left(); x <= place.right(); ++x) {
            bool red = false;
            for (int y = place.top(); y <= place.bottom(); ++y)
                red = red || isRed(x, y);
            columns += red ? 1 : 0;
        }
        // The wave need not touch every column, so three quarters are enough: a word 20 pixels
        // wide needs at least 15 columns with red in them.
        QVERIFY2(columns * 4 >= place.width() * 3,
                 qPrintable(u"%1 of %2"_s.arg(columns).arg(place.width())));
    }
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (isRed(x, y))
                QVERIFY2(std::any_of(under.cbegin(), under.cend(),
                                     [x, y](const QRect &place) {
                                         // One pixel of margin on each side allows for smoothing
                                         // at the wave's ends. Red anywhere else means that a mark
                                         // was drawn at the wrong place.
                                         return place.adjusted(-1, -1, 1, 1).contains(x, y);
                                     }),
                         qPrintable(u"red at %1, %2"_s.arg(x).arg(y)));
        }
    }
}

// A page on one line (a minified page) is checked where it shows, not
// through the whole line at every key.
void TestSpelling::underlineOnALongLineMarksWhereItShows()
{
    SpellingFixture fixture;
    TMemo editor;
    editor.resize(500, 300);
    // One item is 30 characters long and its word starts at 21, so the words to mark lie at 21,
    // 51, 81 and so on. With 4000 items the single line has 120000 characters.
    const QString item = u"<li title=\"teh\">line teh</li> "_s;
    const int repeats = 4000;
    editor.setText(item.repeated(repeats));
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    auto *underline = new SpellingUnderline(editor, *fixture.spelling);
    const QTextBlock line = editor.document()->firstBlock();

    auto checkMarks = [&] {
        underline->finishPending();
        const QList<QTextEdit::ExtraSelection> marks = underline->marks();
        QVERIFY(!marks.isEmpty());
        // A walk through the whole line would give 4000 marks. Fewer than 1000 proves that the
        // work is bound to the part in view, with some room around it.
        QVERIFY(marks.size() < repeats / 4);
        const auto [from, to] = editor.shownPartOf(line);
        QSet<int> marked;
        for (const QTextEdit::ExtraSelection &mark : marks) {
            QCOMPARE(mark.cursor.selectedText(), u"teh"_s);
            // The line is the document's first block and starts at 0, so a document position can
            // be compared directly with the range that shownPartOf gives within the line.
            const int at = mark.cursor.selectionStart();
            // The word in the text, never the one in the attribute.
            QCOMPARE(at % item.size(), item.indexOf(u"line teh"_s) + 5);
            marked.insert(at);
        }
        // Every word in view is marked.
        for (int at = int(item.indexOf(u"line teh"_s)) + 5; at < to; at += int(item.size())) {
            if (at >= from)
                QVERIFY2(marked.contains(at), qPrintable(QString::number(at)));
        }
    };
    checkMarks();
    QVERIFY(editor.shownPartOf(line).second < line.length() / 2);

    editor.verticalScrollBar()->setValue(editor.verticalScrollBar()->maximum());
    checkMarks();
    // A block's length counts its closing separator, so the last position in the text is one less.
    QCOMPARE(editor.shownPartOf(line).second, line.length() - 1);
}

void TestSpelling::keyInALineMarksAsAWholeWalk_data()
{
    QTest::addColumn<bool>("coloured");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column");   // -1: the line's end
    QTest::addColumn<QString>("keys"); // "\b": Backspace
    for (const bool coloured : {false, true}) {
        const auto row = [coloured](const char *name, int line, int column, const QString &keys) {
            QTest::addRow("%s%s", name, coloured ? ", coloured" : "")
                << coloured << line << column << keys;
        };
        // Even lines are paragraphs with tags and odd lines are bare text, so the line number also
        // picks the kind of line that is typed into.
        row("a misspelling typed", 5, -1, u" wrng"_s);
        row("a misspelling mended", 7, 9, u"\b\bhe"_s);
        row("words typed before the marks", 0, 0, u"ab cd "_s);
        // After "<b" the tag is open and takes in the text of the lines below, so their marks go
        // too. Each Backspace and the final ">" change that state again.
        row("a tag opened and closed at the end", 6, -1, u"<b\b\b<b>"_s);
        // Until the comment is closed it hides all that follows, so marks on lines that were not
        // typed into have to vanish and then come back.
        row("a comment opened and ended", 3, 0, u"<!--x-->"_s);
        // The line grows by 108 characters and wraps to more rows. The lines below move down, some
        // of them out of view, so the shown range changes while the scroll position does not.
        row("a line wrapped to more rows", 4, -1, u" fine teh"_s.repeated(12));
        row("the last line shown", 12, -1, u" teh"_s);
    }
}

// After each key the marks are those a walk over every shown line gives,
// in a new editor showing the same text at the same place.
void TestSpelling::keyInALineMarksAsAWholeWalk()
{
    QFETCH(bool, coloured);
    QFETCH(int, line);
    QFETCH(int, column);
    QFETCH(QString, keys);
    SpellingFixture fixture;
    QString text;
    for (int number = 0; number < 60; number += 2) {
        text += u"<p class=\"teh\">teh %1 fine wrold</p>\n"_s.arg(number);
        text += u"wrold teh %1 fine\n"_s.arg(number + 1); // text where a tag may run on
    }
    // Finishes the open work first and then reduces the marks to start and end positions. Cursors
    // of two documents cannot be compared, but positions in equal texts can.
    const auto spansOf = [](SpellingUnderline &underline) {
        underline.finishPending();
        QList<std::pair<int, int>> spans;
        for (const QTextEdit::ExtraSelection &mark : underline.marks())
            spans << std::pair{mark.cursor.selectionStart(), mark.cursor.selectionEnd()};
        return spans;
    };
    const auto shown = [coloured](TMemo &editor) {
        editor.setColouring(coloured);
        editor.resize(400, 200);
        editor.show();
        return QTest::qWaitForWindowExposed(&editor);
    };
    TMemo editor;
    editor.setText(text);
    QVERIFY(shown(editor));
    auto *underline = new SpellingUnderline(editor, *fixture.spelling);
    QVERIFY(!spansOf(*underline).isEmpty());
    QTextCursor cursor(editor.document()->findBlockByNumber(line));
    if (column < 0)
        cursor.movePosition(QTextCursor::EndOfBlock);
    else
        cursor.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, column);
    editor.setTextCursor(cursor);
    // Keys go in one at a time and the marks are compared after each, so a wrong state halfway,
    // such as an open tag, is not hidden by the final text.
    for (const QChar key : keys) {
        if (key == u'\b')
            QTest::keyClick(&editor, Qt::Key_Backspace);
        else
            QTest::keyClicks(&editor, QString(key));
        const QList<std::pair<int, int>> afterKey = spansOf(*underline);
        TMemo fresh;
        fresh.setText(editor.toPlainText());
        QVERIFY(shown(fresh));
        // Marks depend on the lines in view, so the fresh editor has to show the same part. The
        // comparison of first blocks below makes sure of it before the marks are compared.
        fresh.verticalScrollBar()->setValue(editor.verticalScrollBar()->value());
        QCOMPARE(fresh.firstShownBlock().blockNumber(), editor.firstShownBlock().blockNumber());
        QCOMPARE(afterKey, spansOf(*new SpellingUnderline(fresh, *fixture.spelling)));
    }
}

// A mark that a key makes or takes away is painted with the letter: one
// paint per key, not a second one after it.
void TestSpelling::aMarkShowsInTheKeysOwnPaint()
{
    SpellingFixture fixture;
    TMemo editor;
    editor.resize(400, 200);
    editor.setText(u"<p>the cat sat</p>\r\n<p>on teh mat</p>"_s);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    auto *underline = new SpellingUnderline(editor, *fixture.spelling);
    underline->finishPending();
    QCOMPARE(underline->marks().size(), 1);
    QTextCursor cursor(editor.document());
    cursor.setPosition(int(u"<p>the cat"_s.size()));
    editor.setTextCursor(cursor);
    editor.setFocus();
    // Setting the caret and the focus may call for work and repainting of their own. Both are let
    // run out here, so that the counts below belong to the keys alone.
    QTRY_VERIFY(!underline->hasPendingWork());
    QCoreApplication::processEvents();

    struct Paints : QObject
    {
        int count = 0;
        bool eventFilter(QObject *, QEvent *event) override
        {
            // Counts paint events on their way to the viewport. Returning false lets them go on to
            // the editor, which would otherwise not paint.
            count += event->type() == QEvent::Paint ? 1 : 0;
            return false;
        }
    } paints;
    editor.viewport()->installEventFilter(&paints);
    // "catx" is marked, "catxy" stays marked, and back to "cat" unmarked.
    const QList<std::pair<Qt::Key, int>> keys = {
        {Qt::Key_X, 2}, {Qt::Key_Y, 2}, {Qt::Key_Backspace, 2}, {Qt::Key_Backspace, 1}};
    // The expected numbers include the "teh" on the second line, which stays marked throughout: 2
    // means that the typed word is marked as well.
    for (const auto &[key, marks] : keys) {
        paints.count = 0;
        QTest::keyClick(&editor, key);
        // A second paint would be posted as an event and might need several turns to arrive. Ten
        // turns give it time to be counted.
        for (int turn = 0; turn < 10; ++turn)
            QCoreApplication::processEvents();
        QVERIFY(!underline->hasPendingWork());
        QCOMPARE(underline->marks().size(), marks);
        QCOMPARE(paints.count, 1);
    }
}

void TestSpelling::underlineFollowsOptions()
{
    SpellingFixture fixture;
    TMemo editor;
    editor.resize(400, 200);
    editor.setText(u"<p>teh</p>"_s);
    auto *underline = new SpellingUnderline(editor, *fixture.spelling);
    underline->finishPending();
    QCOMPARE(underline->marks().size(), 1);
    // Turning the option off has to clear the marks that are already there, and turning it on
    // again has to bring them back in the same underline, without a new page or editor.
    fixture.spelling->setSettings({false, QString()});
    underline->finishPending();
    QVERIFY(underline->marks().isEmpty());
    fixture.spelling->setSettings({true, QString()});
    underline->finishPending();
    QCOMPARE(underline->marks().size(), 1);
    // Ignoring a word changes what counts as correct without touching the page or the options, so
    // the underline has to notice this as well and check again.
    fixture.spelling->ignoreAll(u"teh"_s);
    underline->finishPending();
    QVERIFY(underline->marks().isEmpty());
}

// No dictionary loads before a page needs one, and a page in French loads
// the French one alone, not the locale's besides.
void TestSpelling::dictionariesLoadForPagesOnly()
{
    FormFixture fixture;
    Spelling &spelling = fixture.form->spelling();
    QSignalSpy ready(&spelling, &Spelling::checkerReady);
    // The wait is meant to run out: within 300 ms of the start no dictionary may become ready,
    // since no page is open yet.
    QVERIFY(!ready.wait(300));
    QCOMPARE(spelling.requestedLanguages(), QStringList());
    fixture.addDocument(u"<html lang=\"fr\"><p>bonjour le mnode</p>"_s);
    QVERIFY(ready.wait(30000));
    QCOMPARE(spelling.requestedLanguages(), QStringList{u"fr"_s});
}

// The load starts with the underline, before the page's first paint and the
// underline's first slice; an empty editor asks for nothing.
void TestSpelling::pageDictionaryLoadsWhileThePageShows()
{
    SpellingFixture fixture;
    fixture.spelling->setSettings({true, QString()});
    TMemo empty;
    new SpellingUnderline(empty, *fixture.spelling);
    QCOMPARE(fixture.spelling->requestedLanguages(), QStringList());
    TMemo editor;
    editor.setText(u"<html lang=\"fr\"><p>bonjour</p>"_s);
    new SpellingUnderline(editor, *fixture.spelling);
    // No events have run since the underline was made, so the request can only have come from its
    // constructor. A request left to the first slice would not be here yet.
    QCOMPARE(fixture.spelling->requestedLanguages(), QStringList{u"fr"_s});
}

void TestSpelling::spellingFromTheMainWindow()
{
    FormFixture fixture;
    QCOMPARE(child<QAction>(*fixture.form, "Spelling1")->shortcut(), QKeySequence(Qt::Key_F7));
    QCOMPARE(child<QAction>(*fixture.form, "Spelling1")->text(), u"&Spelling..."_s);
    fixture.addDocument(u"<html lang=\"en\"><p>teh wrold</p>"_s);
    child<QAction>(*fixture.form, "Spelling1")->trigger();
    auto *window = fixture.form->findChild<SpellingWindow *>(u"SpellingWindow"_s);
    // The window must not be modal, so that the user can go on editing the page while the check is
    // open.
    QVERIFY(window && window->isVisible() && !window->isModal());
    QCOMPARE(window->current()->word, u"teh"_s);
    // The help topic is found through a number kept as a property of the action. A changed number
    // would open another page of the help without any error, so the name is compared.
    QCOMPARE(HelpViewer::contextTopic(
                 child<QAction>(*fixture.form, "Spelling1")->property("helpContext").toInt()),
             u"Spelling"_s);
    QVERIFY(HelpViewer::hasTopic(u"Spelling"_s));
    window->close();

    // The options' Spelling page, kept in the settings file.
    fixture.dialogs->dialogAnswers << [](QDialog &dialog) {
        // The cast is unchecked and relies on the options dialog being the one that runCommand
        // opens below. An answer queued here for another dialog would read the wrong type.
        auto &options = static_cast<TOptionsDlg &>(dialog);
        // The checks need a lambda without a result, because QVERIFY and QCOMPARE return with no
        // value on failure while the answer itself has to return an int. After a failed check the
        // answer still fills in the dialog and closes it.
        [&] {
            QVERIFY(child<QCheckBox>(options, "SpellAsYouTypeBox")->isChecked());
            QCOMPARE(child<QTabWidget>(options, "TabbedNotebook1")
                         ->tabText(child<QTabWidget>(options, "TabbedNotebook1")
                                       ->indexOf(child<QWidget>(options, "SpellingPage"))),
                     u"Spelling"_s);
            QVERIFY(child<QComboBox>(options, "SpellLanguageBox")->findData(u"fr"_s) >= 0);
        }();
        child<QCheckBox>(options, "SpellAsYouTypeBox")->setChecked(false);
        child<QComboBox>(options, "SpellLanguageBox")
            ->setCurrentIndex(child<QComboBox>(options, "SpellLanguageBox")->findData(u"fr"_s));
        return int(QDialog::Accepted);
    };
    fixture.form->runCommand(orvex::WindowCommand::Options);
    // Accepting the dialog has to apply both values at once. The same comparison after restart
    // shows that they came back from the settings file and not from memory.
    QCOMPARE(fixture.form->spelling().settings(), (Spelling::Settings{false, u"fr"_s}));
    fixture.restart();
    QCOMPARE(fixture.form->spelling().settings(), (Spelling::Settings{false, u"fr"_s}));
    QVERIFY(readBytes(fixture.settingsPath()).contains("[Spelling]"));
}

// Makes the main function with the application object that the widgets need. The class is defined
// in a .cpp file, so the output of moc has to be included below for its signals and slots to
// exist.
QTEST_MAIN(TestSpelling)
#include "tst_spelling.moc"
