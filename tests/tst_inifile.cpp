/*
 * Fixes the rules by which settings text is read, changed and written back. Section and key names
 * are matched without regard to case, the first of several equal keys wins, and a value that
 * cannot be used gives the caller's default. Many tests parse bytes in memory; the strings,
 * integers and rewriting tests share one messy sample, so a change to it touches all three. The
 * others go through a temporary folder to check loading and saving, including links, file modes,
 * failing saves and large files. The last one lets Python's configparser read a saved file, as an
 * independent judge of the format.
 */
#include "files/inifile.h"

#include "timebounds.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

using namespace orvex;
using namespace Qt::StringLiterals;

namespace {

// Long enough to show a fixed buffer or a length limit anywhere in parsing, saving or loading.
const QByteArray LongValue(100000, 'v');

// A settings file as a user's editor or an old program may leave it.
QByteArray messyFile()
{
    // Mixes CRLF, LF and lone CR as line ends. [Editor] returns at the end as [editor] with a
    // second FontName, and FontSize occurs twice within the first one, so both kinds of duplicate
    // are covered.
    return "; written by hand\r\n"
           "orphan=before any section\r\n"
           "[Editor]\r\n"
           "  FontName =  Courier New  \r\n"
           "FontSize=0x0C\r\n"
           "fontsize=99\r\n"
           "this line is garbage\r\n"
           "=no key\r\n"
           "# FontColor=255\r\n"
           "BackgroundColor=$1F\n"
           "Offset=-7\n"
           "Plus=+\n"
           "BareHex=0x\n"
           "BareDollar=$\n"
           "Mixed=12abc\n"
           "Big=99999999999\n"
           "Empty=\n"
           "Long=" +
           LongValue +
           "\n"
           "[Recent Docs]\r"
           "1=C:\\WEB\\B.HTM\r"
           "\r"
           "[editor]\n"
           "Extra=yes\n"
           "FontName=Second\n";
}

IniFile parsed(const QByteArray &bytes)
{
    IniFile ini;
    ini.parse(bytes);
    return ini;
}

} // namespace

class TestIniFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void readsStrings_data();
    void readsStrings();
    void readsIntegers_data();
    void readsIntegers();
    void parsesIntegers_data();
    void parsesIntegers();
    void readsBooleans();
    void listsKeysInFileOrder();
    void keepsLinesOnRewrite();
    void writesIntoSections();
    void erasesEveryOccurrenceOfASection();
    void decodesUtf8OrWindows1252();
    void loadsAndSaves();
    void reportsFailures();
    void keepsOldFileWhenSaveFails();
    void keepsTheFileAsSaveDoes();
    void largeFilesLoadFast();
    void pythonReadsWhatIsWritten();

private:
    // Shared by all tests. Each one uses names of its own below it, so they do not depend on one
    // another's files.
    QTemporaryDir m_dir;
};

void TestIniFile::initTestCase()
{
    // Sends Qt's standard locations to test folders, away from the real settings of whoever runs
    // the test.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
}

void TestIniFile::readsStrings_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");
    QTest::newRow("blanks trimmed") << u"Editor"_s << u"FontName"_s << u"Courier New"_s;
    QTest::newRow("case ignored") << u"EDITOR"_s << u"fontNAME"_s << u"Courier New"_s;
    // The value comes back as the text 0x0C. Only the integer functions interpret it, and the
    // later fontsize=99 is ignored.
    QTest::newRow("first duplicate wins") << u"Editor"_s << u"FontSize"_s << u"0x0C"_s;
    // Extra stands only in the second [editor], so reading must go on past the end of the first
    // one.
    QTest::newRow("duplicate section read as one") << u"Editor"_s << u"Extra"_s << u"yes"_s;
    // A key that is present with nothing after the equals sign gives an empty string, not the
    // default.
    QTest::newRow("empty value") << u"Editor"_s << u"Empty"_s << QString();
    QTest::newRow("comment is no entry") << u"Editor"_s << u"# FontColor"_s << u"default"_s;
    QTest::newRow("garbage is no entry")
        << u"Editor"_s << u"this line is garbage"_s << u"default"_s;
    // Lines before the first header belong to no section and cannot be reached through an empty
    // section name.
    QTest::newRow("entry before sections") << QString() << u"orphan"_s << u"default"_s;
    QTest::newRow("missing key") << u"Editor"_s << u"FontColor"_s << u"default"_s;
    QTest::newRow("missing section") << u"Templates"_s << u"FontName"_s << u"default"_s;
    QTest::newRow("CR line ends") << u"Recent Docs"_s << u"1"_s << u"C:\\WEB\\B.HTM"_s;
    QTest::newRow("long value not cut")
        << u"Editor"_s << u"Long"_s << QString::fromLatin1(LongValue);
}

void TestIniFile::readsStrings()
{
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    // The text "default" does not occur in the sample, so getting it back proves that no entry was
    // found.
    QCOMPARE(parsed(messyFile()).readString(section, key, u"default"_s), expected);
}

void TestIniFile::readsIntegers_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("expected");
    QTest::newRow("0x") << u"FontSize"_s << 12;
    QTest::newRow("$") << u"BackgroundColor"_s << 31;
    QTest::newRow("negative") << u"Offset"_s << -7;
    // From here on 10 is the default passed by the test and means that the value was refused. No
    // valid row expects 10, so the two outcomes cannot be confused.
    QTest::newRow("sign only") << u"Plus"_s << 10;
    QTest::newRow("0x only") << u"BareHex"_s << 10;
    QTest::newRow("$ only") << u"BareDollar"_s << 10;
    QTest::newRow("trailing letters") << u"Mixed"_s << 10;
    // 99999999999 does not fit an int. It is refused as a whole, neither cut short nor wrapped
    // round.
    QTest::newRow("overflow") << u"Big"_s << 10;
    QTest::newRow("empty") << u"Empty"_s << 10;
    QTest::newRow("missing") << u"Nothing"_s << 10;
    QTest::newRow("text") << u"FontName"_s << 10;
}

void TestIniFile::readsIntegers()
{
    QFETCH(QString, key);
    QFETCH(int, expected);
    QCOMPARE(parsed(messyFile()).readInteger(u"Editor", key, 10), expected);
}

void TestIniFile::parsesIntegers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("value");
    QTest::newRow("0x0C") << u"0x0C"_s << true << 12;
    QTest::newRow("0X0c") << u"0X0c"_s << true << 12;
    QTest::newRow("$1F") << u"$1F"_s << true << 31;
    QTest::newRow("$ff") << u"$ff"_s << true << 255;
    QTest::newRow("-7") << u"-7"_s << true << -7;
    QTest::newRow("+7") << u"+7"_s << true << 7;
    QTest::newRow("int max") << u"2147483647"_s << true << 2147483647;
    // The LL suffix matters: 2147483648 is read before the minus is applied and is one too large
    // for int.
    QTest::newRow("int min") << u"-2147483648"_s << true << int(-2147483648LL);
    QTest::newRow("hex max") << u"0x7FFFFFFF"_s << true << 2147483647;
    QTest::newRow("above int max") << u"2147483648"_s << false << 0;
    // One above the largest int. Hexadecimal values are not reinterpreted as negative numbers.
    QTest::newRow("hex above int max") << u"0x80000000"_s << false << 0;
    QTest::newRow("0x") << u"0x"_s << false << 0;
    QTest::newRow("$") << u"$"_s << false << 0;
    QTest::newRow("+") << u"+"_s << false << 0;
    QTest::newRow("-") << u"-"_s << false << 0;
    QTest::newRow("12abc") << u"12abc"_s << false << 0;
    QTest::newRow("0xG") << u"0xG"_s << false << 0;
    // A sign goes with decimal digits only; it is refused both after and before the 0x prefix.
    QTest::newRow("sign after 0x") << u"0x-1"_s << false << 0;
    QTest::newRow("sign before 0x") << u"-0x1"_s << false << 0;
    // Without 0x or $ the text is read as decimal, so the F makes all of it invalid.
    QTest::newRow("decimal is not hex") << u"1F"_s << false << 0;
    QTest::newRow("empty") << QString() << false << 0;
}

void TestIniFile::parsesIntegers()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(int, value);
    int result = 0;
    QCOMPARE(IniFile::parseInteger(text, &result), ok);
    // result starts at 0, so the refused rows also show that a failed call leaves no half-read
    // number behind.
    QCOMPARE(result, value);
}

void TestIniFile::readsBooleans()
{
    const IniFile ini = parsed("[S]\nOn=1\nOff=0\nHex=0x10\nBad=yes\n");
    QCOMPARE(ini.readBool(u"S", u"On", false), true);
    QCOMPARE(ini.readBool(u"S", u"Off", true), false);
    // Booleans are read as integers, so 0x10, which is 16, counts as true like any value other
    // than 0.
    QCOMPARE(ini.readBool(u"S", u"Hex", false), true);
    // The word yes is no number, so the default decides. Asking once with true and once with false
    // shows that nothing else does.
    QCOMPARE(ini.readBool(u"S", u"Bad", true), true);
    QCOMPARE(ini.readBool(u"S", u"Bad", false), false);
    QCOMPARE(ini.readBool(u"S", u"Missing", true), true);
}

void TestIniFile::listsKeysInFileOrder()
{
    const IniFile ini = parsed("[Templates]\nBlank Document=(none)\nZebra=z.htm\n"
                               "Apple=a.htm\nblank document=again\n"
                               "[Other]\nx=1\n[TEMPLATES]\nMango=m.htm\nzebra=dup\n");
    // Both Templates sections are read as one list. The repeated "blank document" and "zebra" are
    // left out, the spelling of the first occurrence stays, and Mango follows from the second
    // section.
    QCOMPARE(ini.sectionKeys(u"templates"),
             QStringList({u"Blank Document"_s, u"Zebra"_s, u"Apple"_s, u"Mango"_s}));
    QCOMPARE(ini.sectionKeys(u"Missing"), QStringList());
    QVERIFY(ini.hasSection(u"other"));
    QVERIFY(!ini.hasSection(u"Missing"));
}

void TestIniFile::keepsLinesOnRewrite()
{
    // Rewriting changes only line ends and the blanks around key and value. Comments, garbage,
    // duplicates and lines before the first section survive, so a user's own notes are not lost
    // when the program saves.
    const QByteArray expected = "; written by hand\n"
                                "orphan=before any section\n"
                                "[Editor]\n"
                                "FontName=Courier New\n"
                                "FontSize=0x0C\n"
                                "fontsize=99\n"
                                "this line is garbage\n"
                                "=no key\n"
                                "# FontColor=255\n";
    QVERIFY(parsed(messyFile()).serialize().startsWith(expected));

    // Blanks inside a value and empty lines between sections are kept; only the blanks after the
    // equals sign go.
    const QByteArray tidy = "[A]\nk=v\n\n[B]\nx=  y z\n";
    QCOMPARE(parsed(tidy).serialize(), "[A]\nk=v\n\n[B]\nx=y z\n");
}

void TestIniFile::writesIntoSections()
{
    IniFile ini =
        parsed("[Editor]\nFontSize=8\nfontsize=9\n; end of editor\n\n[Recent Docs]\n1=A\n");
    // Changes the first of the two entries and keeps its spelling. fontsize=9 stays in the file
    // but remains hidden behind it.
    ini.writeInteger(u"EDITOR", u"FONTSIZE", 12);
    // A new key goes behind the last line of its section that is not empty, here the comment, so
    // the empty line before the next header stays where it was.
    ini.writeBool(u"editor", u"FontBold", true);
    ini.writeString(u"Recent Docs", u"2", u"B");
    ini.writeString(u"Templates", u"Blank Document", u"(none)");
    // A line end inside a value is written as a blank. Left as it is, it would split the entry and
    // "lines" would be read back as a line of its own.
    ini.writeString(u"Templates", u"Bad", u"two\nlines");
    QCOMPARE(ini.serialize(), "[Editor]\n"
                              "FontSize=12\n"
                              "fontsize=9\n"
                              "; end of editor\n"
                              "FontBold=1\n"
                              "\n"
                              "[Recent Docs]\n"
                              "1=A\n"
                              "2=B\n"
                              "\n"
                              "[Templates]\n"
                              "Blank Document=(none)\n"
                              "Bad=two lines\n");
    QCOMPARE(ini.readInteger(u"Editor", u"FontSize", 0), 12);

    // In an empty object the first section is written without an empty line before it.
    IniFile fresh;
    fresh.writeString(u"Editor", u"FontName", u"Courier New");
    fresh.writeBool(u"Editor", u"FontItalic", false);
    QCOMPARE(fresh.serialize(), "[Editor]\nFontName=Courier New\nFontItalic=0\n");
}

void TestIniFile::erasesEveryOccurrenceOfASection()
{
    IniFile ini = parsed("[Templates]\nA=a\n\n[Editor]\nx=1\n[templates]\nB=b\n");
    // Removes both [Templates] and [templates]. Had only the first gone, B would show up again as
    // a current entry.
    ini.eraseSection(u"TEMPLATES");
    QVERIFY(!ini.hasSection(u"Templates"));
    QCOMPARE(ini.readString(u"Templates", u"B", u"gone"_s), u"gone"_s);
    QCOMPARE(ini.readString(u"Editor", u"x"), u"1"_s);
    ini.writeString(u"Templates", u"Blank Document", u"(none)");
    QCOMPARE(ini.serialize(), "[Editor]\nx=1\n\n[Templates]\nBlank Document=(none)\n");
    // Erasing a section that does not exist does nothing, and the entry written just before is
    // still there.
    ini.eraseSection(u"Missing");
    QCOMPARE(ini.sectionKeys(u"Templates"), QStringList{u"Blank Document"_s});
}

void TestIniFile::decodesUtf8OrWindows1252()
{
    QCOMPARE(parsed("[S]\nk=Caf\xc3\xa9\n").readString(u"S", u"k"), u"Café"_s);
    // E9 followed by a blank is not valid UTF-8, so the text is taken as Windows-1252, where E9 is
    // é and 80 is the euro sign.
    QCOMPARE(parsed("[S]\nk=Caf\xe9 \x80\n").readString(u"S", u"k"), u"Café €"_s);
    const IniFile withBom = parsed("\xef\xbb\xbf[S]\nk=v\n");
    QCOMPARE(withBom.readString(u"S", u"k"), u"v"_s);
    // A byte order mark left in front of the bracket would keep the header from being recognised.
    // Even two of them are dropped, and none is written back.
    const IniFile twoBoms = parsed("\xef\xbb\xbf\xef\xbb\xbf[S]\nk=v\n");
    QCOMPARE(twoBoms.readString(u"S", u"k"), u"v"_s);
    QCOMPARE(twoBoms.serialize(), "[S]\nk=v\n");
    // Ignoring case does not extend to accented letters: the key in the file is É, and asking for
    // é does not find it.
    QCOMPARE(parsed("[S]\n\xc3\x89=1\n").readString(u"S", u"\u00e9", u"none"_s), u"none"_s);
    QCOMPARE(parsed("[S]\nk=\xc3\xa9\n").serialize(), "[S]\nk=\xc3\xa9\n");
}

void TestIniFile::loadsAndSaves()
{
    const QString path = m_dir.filePath(u"new/folder/orvex16.ini"_s);
    IniFile ini;
    // A file that does not exist yet loads successfully as empty settings, which is what a first
    // start needs.
    QVERIFY(ini.load(path));
    QVERIFY(!ini.hasSection(u"Editor"));
    ini.writeString(u"Editor", u"FontName", u"Courier New");
    ini.writeString(u"Editor", u"Long", QString::fromLatin1(LongValue));
    QString error;
    // The folders new and folder do not exist either, so save has to create them.
    QVERIFY2(ini.save(path, &error), qPrintable(error));

    IniFile reloaded;
    QVERIFY(reloaded.load(path));
    QCOMPARE(reloaded.readString(u"editor", u"fontname"), u"Courier New"_s);
    QCOMPARE(reloaded.readString(u"Editor", u"Long").size(), LongValue.size());
    // Comparing the written form of both objects covers the order of the lines as well as the
    // values.
    QCOMPARE(reloaded.serialize(), ini.serialize());
}

void TestIniFile::reportsFailures()
{
    IniFile ini;
    // A path that exists but cannot be read as a file is a failure, unlike a missing one.
    QVERIFY(!ini.load(m_dir.path()));

    QFile blocker(m_dir.filePath(u"plainfile"_s));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ini.writeString(u"S", u"k", u"v");
    QString error;
    // A plain file stands where a folder is needed, so the path below it cannot be created,
    // whatever rights the test runs with.
    QVERIFY(!ini.save(m_dir.filePath(u"plainfile/sub/orvex16.ini"_s), &error));
    QVERIFY(!error.isEmpty());
}

void TestIniFile::keepsOldFileWhenSaveFails()
{
    // The old file stays whole when the new one cannot replace it.
    IniFile ini;
    ini.writeString(u"S", u"k", u"v");
    QString error;
    const QString readOnlyDir = m_dir.filePath(u"locked"_s);
    QVERIFY(QDir().mkpath(readOnlyDir));
    const QString path = readOnlyDir + u"/orvex16.ini"_s;
    QVERIFY(ini.save(path));
    // Without the write right on the folder, no file can be created in it or renamed into place.
    QFile::setPermissions(readOnlyDir, QFile::ReadOwner | QFile::ExeOwner);
    IniFile other;
    other.writeString(u"S", u"k", u"changed");
    const bool written = other.save(path, &error);
    // The rights are given back before any check can leave the function; otherwise the temporary
    // folder could not be cleaned up.
    QFile::setPermissions(readOnlyDir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // A user such as root can write in spite of the permissions, so the failure this test needs
    // does not come about.
    if (written) {
        QSKIP("running with rights that ignore folder permissions");
    }
    IniFile reloaded;
    QVERIFY(reloaded.load(path));
    QCOMPARE(reloaded.readString(u"S", u"k"), u"v"_s);
}

// A settings file kept elsewhere and linked from the settings folder, with a
// second hard link and a private mode: the settings are written into that
// file, which keeps its links and its mode.
void TestIniFile::keepsTheFileAsSaveDoes()
{
    const QString kept = m_dir.filePath(u"dotfiles/orvex16.ini"_s);
    const QString second = m_dir.filePath(u"dotfiles/second.ini"_s);
    const QString linked = m_dir.filePath(u"config/orvex16.ini"_s);
    QVERIFY(QDir().mkpath(m_dir.filePath(u"dotfiles"_s)));
    QVERIFY(QDir().mkpath(m_dir.filePath(u"config"_s)));
    IniFile ini;
    ini.writeString(u"S", u"k", u"v");
    QVERIFY(ini.save(kept));
    QVERIFY(QFile::setPermissions(kept, QFile::ReadOwner | QFile::WriteOwner));
    // Gives the same file a second name. Both names show new contents only if save writes into
    // that file; a replacement would leave second.ini with the old value.
    QCOMPARE(::link(QFile::encodeName(kept).constData(), QFile::encodeName(second).constData()), 0);
    QVERIFY(QFile::link(kept, linked));

    ini.writeString(u"S", u"k", u"changed");
    QString error;
    QVERIFY2(ini.save(linked, &error), qPrintable(error));
    // The name in the settings folder must still be a symbolic link, not a plain file put in its
    // place.
    QCOMPARE(QFileInfo(linked).symLinkTarget(), kept);
    IniFile reloaded;
    QVERIFY(reloaded.load(second));
    QCOMPARE(reloaded.readString(u"S", u"k"), u"changed"_s);
    // The mask keeps the bits for owner, group and others and leaves out 0x0700, the bits in which
    // Qt reports the rights of the current user.
    QCOMPARE(QFile::permissions(kept) & 0x7077,
             QFile::ReadOwner | QFile::WriteOwner); // owner, group, others
}

void TestIniFile::largeFilesLoadFast()
{
    const QByteArray Value = "a value of some forty characters or so";
    QByteArray big;
    big.reserve(11 * 1024 * 1024);
    int sections = 0;
    // Each section takes about 99 kB, so this makes roughly a hundred sections of 2000 keys. The
    // space reserved above also covers the overshoot of the last round and the long value.
    while (big.size() < 10 * 1024 * 1024) {
        big += "[Section " + QByteArray::number(sections++) + "]\r\n";
        for (int k = 0; k < 2000; ++k) {
            big += "Key" + QByteArray::number(k) + " = " + Value + "\r\n";
        }
    }
    big += "[Last]\r\nLong=" + LongValue + "\r\n";

    QElapsedTimer timer;
    timer.start();
    IniFile ini;
    ini.parse(big);
    int total = 0;
    const QString middle = u"Section %1"_s.arg(sections / 2);
    // Reads all 2000 keys of a section in the middle of the file. If each lookup searched the
    // lines from the start, that would take about two million comparisons for this section alone,
    // and the time limit is meant to notice it.
    for (const QString &key : ini.sectionKeys(middle)) {
        total += ini.readString(middle, key).size();
    }
    const QString last = ini.readString(u"Last", u"Long");
    const qint64 elapsed = timer.elapsed();
    qInfo("%d sections parsed and one read in full in %lld ms", sections, elapsed);
    // Contents are checked before the time, so a quick but incomplete read is reported as wrong.
    QCOMPARE(total, 2000 * Value.size());
    QCOMPARE(last.size(), LongValue.size());
    QVERIFY2(elapsed < timeBoundMs(1000), qPrintable(u"%1 ms"_s.arg(elapsed)));
}

void TestIniFile::pythonReadsWhatIsWritten()
{
    const QString python = QStandardPaths::findExecutable(u"python3"_s);
    if (python.isEmpty()) {
        QSKIP("python3 is not installed");
    }
    IniFile ini = parsed("; settings\n[Editor]\nFontName=Arial\n");
    ini.writeString(u"Editor", u"FontName", u"Courier New");
    ini.writeInteger(u"Editor", u"FontSize", 10);
    ini.writeBool(u"Editor", u"FontBold", false);
    ini.writeString(u"Templates", u"Blank Document", u"(none)");
    ini.writeString(u"Templates", u"Café 100% page", u"/home/u/t/café.htm");
    ini.writeString(u"Recent Docs", u"1", u"C:\\WEB\\B.HTM");
    const QString path = m_dir.filePath(u"python.ini"_s);
    QVERIFY(ini.save(path));

    // RawConfigParser leaves percent signs alone, and setting optionxform to str keeps the case of
    // the keys, which configparser would otherwise turn to lower case.
    const QString script = u"import configparser, json, sys\n"
                           "p = configparser.RawConfigParser()\n"
                           "p.optionxform = str\n"
                           "p.read(sys.argv[1], encoding='utf-8')\n"
                           "print(json.dumps({s: dict(p.items(s)) for s in p.sections()}))\n"_s;
    QProcess process;
    process.start(python, {u"-c"_s, script, path});
    QVERIFY(process.waitForFinished(10000));
    QVERIFY2(process.exitCode() == 0, process.readAllStandardError().constData());
    // json.dumps escapes letters beyond ASCII, so the result does not depend on the encoding of
    // Python's output. Output that is not JSON gives an empty object and fails the comparison.
    const QJsonObject read = QJsonDocument::fromJson(process.readAllStandardOutput()).object();
    // Python returns every value as text, hence "10" and "0" in quotes. The json delimiter is
    // needed because (none)" contains the two characters that would end a plain raw string.
    const QJsonObject expected = QJsonDocument::fromJson(R"json({
        "Editor": {"FontName": "Courier New", "FontSize": "10", "FontBold": "0"},
        "Templates": {"Blank Document": "(none)", "Café 100% page": "/home/u/t/café.htm"},
        "Recent Docs": {"1": "C:\\WEB\\B.HTM"}
    })json")
                                     .object();
    QCOMPARE(read, expected);
}

// Only a core application is created, so these tests run without a display.
QTEST_GUILESS_MAIN(TestIniFile)
#include "tst_inifile.moc"
