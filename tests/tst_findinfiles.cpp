// Find in Files and Replace in Files over a fixture folder: pages in several
// encodings and line ends, a read-only file, files that are no pages, and an
// open document with unsaved changes. Expected bytes come from Python's
// codecs and re (support/replaceoracle.py).
#include "files.h"
#include "formfixture.h"
#include "pages/encodings.h"
#include "pages/pagesave.h"
#include "tools/filesearch.h"
#include "tools/findinfiles.h"

#include <QCheckBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QStringEncoder>
#include <QTreeWidget>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace orvex;
using namespace Qt::StringLiterals;

// Qt Test moves table cells through QVariant, so the options struct is registered as a metatype
// for addColumn<search::Options> and QFETCH in the counting test. The macro specialises a Qt
// template and has to stand at global scope, outside the namespaces.
Q_DECLARE_METATYPE(orvex::search::Options)

class TestFindInFiles : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs these private slots in the order declared. A slot whose name ends in _data is
    // not run as a test; it fills the table for the slot with the same name, so the two have to be
    // renamed together.
    void replaceInBytesAgreesWithPython_data();
    void replaceInBytesAgreesWithPython();
    void replacementIsWrittenAsASaveWritesIt();
    void replaceInFilesWritesWhatSaveWrites_data();
    void replaceInFilesWritesWhatSaveWrites();
    void nameFilter_data();
    void nameFilter();
    void countsFromTheBytesAgreeWithTheSearchedText_data();
    void countsFromTheBytesAgreeWithTheSearchedText();
    void findAndReplaceOverAFolder();
    void fileChangedBeforeTheReplacementIsLeftAlone();
    void aNameThatIsNotUtf8IsListedAsSkipped();
    void projectFilesAndOpenDocuments();
    void cancelStopsALongRun();
    void openDocumentsReplaceWhatTheQuestionCounted();
    void menuItemHasAFreeShortcut();
    void panelShowsNamesAndMarksReplacements_data();
    void panelShowsNamesAndMarksReplacements();
};

namespace {

// Asks the Python script what the bytes should be after the replacement, independently of the C++
// code under test. The request is one JSON object on standard input and the answer is hex on
// standard output. An empty optional means that no answer could be had (no interpreter, a timeout
// of 20 seconds, a non-zero exit), which callers turn into a skip and not into a failure.
std::optional<QByteArray> pythonReplaced(const QByteArray &bytes, const QString &codec, bool bom,
                                         const QString &find, const QString &replace)
{
    QProcess python;
    python.start(u"python3"_s,
                 {qEnvironmentVariable("ORVEX_SOURCE_DIR") + u"/tests/support/replaceoracle.py"_s});
    if (!python.waitForStarted())
        return std::nullopt;
    // The page travels as hex because a JSON string holds text and could not carry arbitrary
    // bytes, such as a lone E9 of Windows-1252.
    const QJsonObject ask{{u"hex"_s, QString::fromLatin1(bytes.toHex())},
                          {u"codec"_s, codec},
                          {u"bom"_s, bom},
                          {u"find"_s, find},
                          {u"replace"_s, replace}};
    python.write(QJsonDocument(ask).toJson());
    // Closing the channel gives the script end of file on its standard input; a reader that waits
    // for the end of the input would otherwise hang until the timeout below.
    python.closeWriteChannel();
    if (!python.waitForFinished(20000) || python.exitCode() != 0)
        return std::nullopt;
    // fromHex passes over characters that are not hex digits, so a line end printed after the
    // answer does no harm.
    return QByteArray::fromHex(python.readAllStandardOutput());
}

// Encodes the text in the named encoding, with a byte order mark on request: "a" in UTF-16LE with
// the mark gives FF FE 61 00, without it 61 00. Line ends are encoded as they stand in the text,
// so the caller decides between CR LF, LF and CR.
QByteArray inCodec(const QString &text, const char *codec, bool bom)
{
    QStringEncoder encoder(codec, bom ? QStringConverter::Flag::WriteBom
                                      : QStringConverter::Flag::Default);
    return encoder(text);
}

// The rows of the panel: file name and the shown text.
QStringList panelRows(const tools::FindInFilesPanel &panel)
{
    // Only top-level items are read. Column 0 holds the path, which is cut to the file name here,
    // so a row for sub/c-utf16.xhtml starts with "c-utf16.xhtml: "; column 3 holds the line or the
    // message.
    QStringList rows;
    for (int i = 0; i < panel.list()->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *row = panel.list()->topLevelItem(i);
        rows << QFileInfo(row->text(0)).fileName() + u": "_s + row->text(3);
    }
    return rows;
}

} // namespace

// One page text in several encodings and line ends. The codec and bom columns are for the Python
// side alone: replaceInBytes gets nothing but the bytes and has to work out the encoding itself.
void TestFindInFiles::replaceInBytesAgreesWithPython_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("codec");
    QTest::addColumn<bool>("bom");
    // Holds three matches of colou?r when case counts: "colour", the start of "colours", and the
    // last word, which ends the file without a line end. "COLOUR" has to stay as it is.
    const QString page = u"<p>The colour of caf\u00e9</p>\r\n<p>COLOUR colours\r\nend colour"_s;
    QString lf = page;
    lf.replace(u"\r\n"_s, u"\n"_s);
    QString mixed = page;
    // Only the first CR LF becomes LF, since the replacement is limited to two characters at its
    // index. The second CR LF stays, which makes the line ends mixed.
    mixed.replace(mixed.indexOf(u"\r\n"_s), 2, u"\n"_s);
    QString cr = page;
    cr.replace(u"\r\n"_s, u"\r"_s);
    QTest::newRow("UTF-8, CR LF") << inCodec(page, "UTF-8", false) << u"utf-8"_s << false;
    QTest::newRow("UTF-8 with mark, LF") << inCodec(lf, "UTF-8", true) << u"utf-8"_s << true;
    QTest::newRow("UTF-8, LF and CR LF mixed")
        << inCodec(mixed, "UTF-8", false) << u"utf-8"_s << false;
    QTest::newRow("Windows-1252, CR")
        << inCodec(cr, "windows-1252", false) << u"windows-1252"_s << false;
    QTest::newRow("UTF-16LE with mark")
        << inCodec(page, "UTF-16LE", true) << u"utf-16-le"_s << true;
    QTest::newRow("UTF-16BE with mark") << inCodec(lf, "UTF-16BE", true) << u"utf-16-be"_s << true;
    // The declaration in the page names the encoding. The match stands between double-byte
    // characters, which have to come through unchanged.
    const QString japanese = u"<meta charset=\"shift_jis\">\r\n\u65e5\u672c colour \u8a9e\r\n"_s;
    QTest::newRow("Shift_JIS") << inCodec(japanese, "Shift_JIS", false) << u"shift_jis"_s << false;
}

void TestFindInFiles::replaceInBytesAgreesWithPython()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, codec);
    QFETCH(bool, bom);
    const QString find = u"colou?r"_s;
    // The same pattern goes to both sides, so it has to mean the same in Python's re and in
    // search::Pattern.
    const std::optional<QByteArray> expected = pythonReplaced(bytes, codec, bom, find, u"hue"_s);
    if (!expected)
        QSKIP("python3 is needed for the oracle");
    // The options are, in order, match case, whole words and regular expression.
    const search::Pattern pattern(find, search::Options{true, false, true});
    const filesearch::Replaced replaced = filesearch::replaceInBytes(bytes, pattern, u"hue"_s);
    QVERIFY2(replaced.problem.isEmpty(), qPrintable(replaced.problem));
    // Without this check a pattern that matched nothing on either side would pass, as both results
    // would be the unchanged input.
    QVERIFY(replaced.count > 0);
    // Compared as spaced hex, so that a failure shows differences in line ends and marks that
    // plain text would hide.
    QCOMPARE(replaced.bytes.toHex(' '), expected->toHex(' '));
}

// The replacement goes to disk as a save writes text: 161 to 255 as named
// entities, a character the encoding cannot hold as a reference, a break as
// the file's own line end; the untouched bytes (a raw é of another program)
// stay.
void TestFindInFiles::replacementIsWrittenAsASaveWritesIt()
{
    // The é here is the raw pair C3 A9, which also makes the file UTF-8. The replacement brings
    // its own é, a character outside Latin-1 and a CR LF, so the three rules can be told apart in
    // one result.
    const QByteArray bytes = "caf\xc3\xa9 X\nnext X\n";
    const search::Pattern pattern(u"X"_s, search::Options{});
    const filesearch::Replaced replaced =
        filesearch::replaceInBytes(bytes, pattern, u"\u00e9\u4e2d\r\nz"_s);
    QCOMPARE(replaced.count, 2);
    // The old é keeps its two bytes while the new one becomes &eacute;. U+4E2D fits in UTF-8 and
    // is written as E4 B8 AD, and the CR LF of the replacement becomes the bare LF that this file
    // uses.
    QCOMPARE(replaced.bytes,
             QByteArray("caf\xc3\xa9 &eacute;\xe4\xb8\xad\nz\nnext &eacute;\xe4\xb8\xad\nz\n"));
    const QByteArray latin = "A X\r\n";
    // This page is plain ASCII, and here the same character is written as a reference: 4E2D in hex
    // is 20013 in decimal.
    QCOMPARE(filesearch::replaceInBytes(latin, pattern, u"\u4e2d"_s).bytes,
             QByteArray("A &#20013;\r\n"));
    // The length is given because the constructor would otherwise stop at the NUL byte and pass a
    // one-letter text, which is not binary.
    QCOMPARE(filesearch::replaceInBytes(QByteArray("a\0X", 3), pattern, u"y"_s).problem,
             u"binary file"_s);
}

// Replace in Files of a file that a save wrote writes the bytes a save of
// the same change writes, in every context of the page and with both
// settings of "Convert characters to and from entities": the save itself is
// the oracle.
void TestFindInFiles::replaceInFilesWritesWhatSaveWrites_data()
{
    // Builds 7 encodings x 2 settings x 4 contexts = 56 rows. Some of the encodings can hold the è
    // of the replacement (UTF-8, windows-1252, UTF-16LE) and some cannot (ISO-8859-2, KOI8-R), so
    // both ways of writing it are reached.
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<bool>("convert");
    QTest::addColumn<QString>("context");
    // Each context holds "library" exactly once, which the status "1 replaced in 1 file" relies
    // on; the "lib" of the script line is no match.
    const QStringList contexts = {u"<p>the library</p>"_s,
                                  u"<script>var lib = \"library\";</script>"_s,
                                  u"<style>p.library{}</style>"_s, u"<!-- library -->"_s};
    // Runs parallel to contexts, as one index picks from both; keep the order the same.
    const char *names[] = {"text", "script", "style", "comment"};
    for (const char *encoding : {"UTF-8", "windows-1252", "ISO-8859-2", "KOI8-R", "Shift_JIS",
                                 "ISO-2022-JP", "UTF-16LE"}) {
        for (const bool convert : {true, false}) {
            for (int c = 0; c < 4; ++c) {
                QTest::addRow("%s, %s, %s", encoding, convert ? "entities" : "as written", names[c])
                    << QString::fromLatin1(encoding) << convert << contexts[c];
            }
        }
    }
}

void TestFindInFiles::replaceInFilesWritesWhatSaveWrites()
{
    QFETCH(QString, encoding);
    QFETCH(bool, convert);
    QFETCH(QString, context);
    // Fails early and clearly if an encoding of the table is not offered, before the longer steps
    // run into it.
    QVERIFY(encodings::isOffered(encoding));
    // A UTF-16 page gets no charset declaration in its text; the flag is handed to savePage in its
    // place.
    const bool utf16 = encodings::isUtf16(encoding);
    const QString declaration = utf16 ? QString() : u"<meta charset=\"%1\">\n"_s.arg(encoding);
    const QString text = declaration + u"<body>\n"_s + context + u"\n</body>\n"_s;
    const pagecodec::Entities entities =
        convert ? pagecodec::Entities::ToCharacters : pagecodec::Entities::AsWritten;
    // The starting file is itself written by the save code, so the later comparison shows only
    // differences made by the change and not by how the fixture was typed.
    const pagecodec::SavedPage file = pagecodec::savePage(
        text, {encoding, utf16, pagecodec::declaredEncodingOfText(text), {{}, entities}});
    // If savePage had settled on another encoding, the row would test something other than its
    // name says.
    QCOMPARE(file.encoding, encoding);
    // Two folders start with identical bytes: one page is changed in the editor and saved, the
    // other is changed on disk by Replace in Files.
    QTemporaryDir saved, replaced;
    writeFileBytes(saved.filePath(u"page.htm"_s), file.bytes);
    writeFileBytes(replaced.filePath(u"page.htm"_s), file.bytes);

    FormFixture fixture;
    // Has to agree with the entities setting used for savePage above, or the editor's save would
    // follow another rule than the one that wrote the file.
    fixture.form->PageFiles.convertEntities = convert;
    fixture.form->documents().openfile(saved.filePath(u"page.htm"_s));
    TDocInfo *doc = fixture.form->currentDoc();
    QVERIFY(doc);
    doc->Editor->setText(doc->Editor->text().replace(u"library"_s, u"biblioth\u00e8que"_s));
    // Marks the document as changed explicitly, without relying on setText to do so before the
    // save.
    doc->Editor->setModified(true);
    QVERIFY(doc->SaveDocument(false));
    // Remembers whether the save reported characters that a script or style could not hold; the
    // replacement has to report the same further down.
    const bool saveLacked = doc->Notice.contains(u"A script or style held characters"_s);

    tools::FindInFilesDialog &window = *fixture.form->findInFilesDlg();
    window.setLookIn(tools::LookIn::Folder);
    window.folderField()->setText(replaced.path());
    window.findField()->setText(u"library"_s);
    window.replaceField()->setText(u"biblioth\u00e8que"_s);
    // The scripted answer to the question that comes before files are changed.
    fixture.dialogs->messageAnswers = {MsgResult::Yes};
    // Created before the run starts, so that a signal sent early is caught too.
    QSignalSpy done(&window, &tools::FindInFilesDialog::searchEnded);
    window.replaceInFiles();
    QVERIFY(done.wait(10000));
    QCOMPARE(window.statusLine()->text(), u"1 replaced in 1 file"_s);
    QCOMPARE(readFileBytes(replaced.filePath(u"page.htm"_s)),
             readFileBytes(saved.filePath(u"page.htm"_s)));
    const QStringList notices =
        panelRows(*fixture.form->findInFilesPanel()).filter(u"A script or style held"_s);
    // Compares two truth values: a loss told by the save has to be told in the panel, and a panel
    // that warns when the save did not fails as well.
    QCOMPARE(!notices.isEmpty(), saveLacked);
    // panelRows put "page.htm: " in front, so section drops everything up to the first ": " before
    // the message is looked for in the save's notice.
    if (saveLacked)
        QVERIFY2(doc->Notice.contains(notices.first().section(u": "_s, 1)),
                 qPrintable(notices.first()));
}

void TestFindInFiles::nameFilter_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("matches");
    // The default filter minds case and looks at the end of the name: index.html and a.xhtml
    // match, while A.HTML and a.html.bak do not.
    QTest::newRow("default, .html") << filesearch::DefaultFilter << u"index.html"_s << true;
    QTest::newRow("default, .xhtml") << filesearch::DefaultFilter << u"a.xhtml"_s << true;
    QTest::newRow("default, .HTML") << filesearch::DefaultFilter << u"A.HTML"_s << false;
    QTest::newRow("default, .html.bak") << filesearch::DefaultFilter << u"a.html.bak"_s << false;
    QTest::newRow("default, .txt") << filesearch::DefaultFilter << u"notes.txt"_s << false;
    // An empty filter lets through every name, also one without an ending.
    QTest::newRow("empty filter") << QString() << u"anything"_s << true;
    QTest::newRow("question mark") << u"page?.htm"_s << u"page1.htm"_s << true;
    // Patterns may be separated by a comma and a blank; the rows further down use a semicolon. One
    // matching pattern is enough.
    QTest::newRow("commas and blanks") << u"*.css, *.js"_s << u"site.js"_s << true;
    QTest::newRow("a dot is a dot") << u"*.htm"_s << u"xhtm"_s << false;
    // The star may stand for nothing, so ".htm" matches "*.htm".
    QTest::newRow("an ending that is the whole name") << u"*.htm"_s << u".htm"_s << true;
    QTest::newRow("endings and a pattern") << u"*.css;p*.htm"_s << u"page.htm"_s << true;
    QTest::newRow("endings and a pattern, neither") << u"*.css;p*.htm"_s << u"index.htm"_s << false;
    // The name does end in .htm but has no "a". Taking the part after the last star for a plain
    // ending would wrongly accept it.
    QTest::newRow("a star within an ending") << u"*a*.htm"_s << u"index.htm"_s << false;
}

void TestFindInFiles::nameFilter()
{
    QFETCH(QString, filter);
    QFETCH(QString, name);
    QFETCH(bool, matches);
    QCOMPARE(filesearch::NameFilter(filter).matches(name), matches);
}

// Pages that are easy to miscount when matches are looked for in raw bytes: three line ends,
// partial matches, several encodings and malformed UTF-8. The count column is written by hand, so
// the two ways of counting cannot agree on a wrong number unnoticed.
void TestFindInFiles::countsFromTheBytesAgreeWithTheSearchedText_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("find");
    QTest::addColumn<search::Options>("options");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("problem");
    const search::Options exact;
    // Exact search finds 5: the first word, two in "orvexorvex", one after the lone CR and one
    // after the entity. "Orvex" is the sixth when case is ignored. Whole words leave 3, since the
    // two joined ones drop out and the semicolon of the entity counts as a word edge.
    const QByteArray ascii = "<p>orvex, Orvex\r\nand orvexorvex\rorvex\n&eacute;orvex";
    QTest::newRow("ASCII, all three line ends") << ascii << u"orvex"_s << exact << 5 << QString();
    // The search goes on after the end of a match: "aa" is found at 0 and 2, and the single letter
    // left at 4 is not enough.
    QTest::newRow("no overlaps") << QByteArray("aaaaa") << u"aa"_s << exact << 2 << QString();
    // In the middle, a word lacking its last letter runs straight into a complete one. After the
    // failed comparison the search must not jump past the start of the real match; the cut-off
    // word at the very end must not count.
    QTest::newRow("at both ends, a part cut off")
        << QByteArray("quetzalcoatl quetzalcoatl quetzalcoatquetzalcoatl quetzalcoat")
        << u"quetzalcoatl"_s << exact << 3 << QString();
    QTest::newRow("longer than the file")
        << QByteArray("quetzal") << u"quetzalcoatl"_s << exact << 0 << QString();
    QTest::newRow("none") << ascii << u"zyzzyva"_s << exact << 0 << QString();
    QTest::newRow("whole words") << ascii << u"orvex"_s << search::Options{true, true, false} << 3
                                 << QString();
    QTest::newRow("any case") << ascii << u"ORVEX"_s << search::Options{false, false, false} << 6
                              << QString();
    // The NUL makes the file binary, so the count is 0 although the word stands on both sides of
    // it. The length of 11 keeps the part after the NUL in the array.
    QTest::newRow("a NUL byte") << QByteArray("orvex\0orvex", 11) << u"orvex"_s << exact << 0
                                << u"binary file"_s;
    // The lone E9 bytes are not valid UTF-8, and there is no declaration to say what they are.
    QTest::newRow("Windows-1252 letters")
        << QByteArray("caf\xe9 orvex \xe9orvex") << u"orvex"_s << exact << 2 << QString();
    QTest::newRow("UTF-8 letters")
        << QByteArray("caf\xc3\xa9 orvex\xc3\xa9orvex") << u"orvex"_s << exact << 2 << QString();
    // Put in front of the malformed rows below, so that bad bytes are met in a page that says it
    // is UTF-8, unlike the undeclared Windows-1252 row above.
    const QByteArray declared = "<meta charset=\"utf-8\">";
    // Sequences of two (é), three (€) and four bytes (an emoji) stand next to ASCII, and the last
    // becomes two UTF-16 units once decoded. Matches directly after the longer sequences still
    // count.
    QTest::newRow("UTF-8, every length of sequence, CR LF")
        << QByteArray("orvex \xc3\xa9\r\n\xe2\x82\xacorvex\xf0\x9f\x98\x80orvex\r\n") << u"orvex"_s
        << exact << 3 << QString();
    QTest::newRow("UTF-8 with a mark") << QByteArray("\xef\xbb\xbforvex caf\xc3\xa9 orvex")
                                       << u"orvex"_s << exact << 2 << QString();
    // Only the first mark is a byte order mark; the second belongs to the text and stands right
    // before a match.
    QTest::newRow("UTF-8 with two marks")
        << QByteArray("\xef\xbb\xbf\xef\xbb\xbforvex caf\xc3\xa9 orvex") << u"orvex"_s << exact << 2
        << QString();
    // In this row and the three after it the odd bytes touch the second match, so a decoder that
    // swallowed one byte too many would lose it and count 1.
    QTest::newRow("UTF-8 declared, a lone continuation byte")
        << declared + "orvex \xa9orvex" << u"orvex"_s << exact << 2 << QString();
    // C0 AF is a two-byte form of the slash, which UTF-8 forbids because one byte is enough.
    QTest::newRow("UTF-8 declared, an overlong form")
        << declared + "orvex \xc0\xaforvex" << u"orvex"_s << exact << 2 << QString();
    // ED A0 80 would be U+D800, half of a surrogate pair and no character in UTF-8.
    QTest::newRow("UTF-8 declared, a surrogate")
        << declared + "orvex \xed\xa0\x80orvex" << u"orvex"_s << exact << 2 << QString();
    // EF BF BE is U+FFFE, well-formed UTF-8 for a code point that is not a character, so this row
    // differs from the malformed ones around it.
    QTest::newRow("UTF-8 declared, a noncharacter")
        << declared + "orvex \xef\xbf\xbeorvex" << u"orvex"_s << exact << 2 << QString();
    // E2 82 begins a three-byte sequence that the file ends without finishing.
    QTest::newRow("UTF-8 declared, cut off at the end")
        << declared + "orvex orvex\xe2\x82" << u"orvex"_s << exact << 2 << QString();
    // In UTF-16 the letters have NUL bytes between them. The page still must not be taken for
    // binary, and its matches cannot be found as a run of ASCII bytes.
    QTest::newRow("UTF-16") << inCodec(u"orvex and orvex"_s, "UTF-16LE", true) << u"orvex"_s
                            << exact << 2 << QString();
    QTest::newRow("Shift_JIS declared, ASCII text")
        << QByteArray("<meta charset=\"shift_jis\">orvex orvex") << u"orvex"_s << exact << 2
        << QString();
}

// A file's matches counted from its bytes, once no more hits are listed,
// are those the search of its decoded text counts.
void TestFindInFiles::countsFromTheBytesAgreeWithTheSearchedText()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, find);
    QFETCH(search::Options, options);
    QFETCH(int, count);
    QFETCH(QString, problem);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"page.html"_s);
    writeFileBytes(path, bytes);
    const search::Pattern pattern(find, options);
    const filesearch::FileResult listed = filesearch::searchFile(path, pattern);
    // The limit of 0 asks for no listed hits, while the call above keeps its default limit; the
    // count and the problem have to be the same both ways.
    const filesearch::FileResult counted = filesearch::searchFile(path, pattern, 0);
    QCOMPARE(listed.count, count);
    QCOMPARE(listed.problem, problem);
    QCOMPARE(counted.count, count);
    QCOMPARE(counted.problem, problem);
    QVERIFY(counted.hits.isEmpty());
    // The digest must not depend on how the matches were counted, or one unchanged file would look
    // like two different ones.
    QCOMPARE(counted.digest, listed.digest);
}

void TestFindInFiles::findAndReplaceOverAFolder()
{
    QTemporaryDir dir;
    // Saved in two encodings below, so the b and c pages have rows with the same text and differ
    // only in bytes.
    const QString crLfPage = u"<p>colour</p>\r\n<p>caf\u00e9 colour</p>\r\n"_s;
    const QByteArray utf8 = inCodec(u"<p>colour</p>\n<p>colours</p>\n"_s, "UTF-8", false);
    const QByteArray cp1252 = inCodec(crLfPage, "windows-1252", false);
    const QByteArray utf16 = inCodec(crLfPage, "UTF-16LE", true);
    const QByteArray readOnly = "<p>colour</p>\r\n";
    const QByteArray openOnDisk = "<p>colour</p>\r\n";
    const QByteArray notes = "colour\n";
    writeFileBytes(dir.filePath(u"a-utf8.html"_s), utf8);
    writeFileBytes(dir.filePath(u"b-cp1252.htm"_s), cp1252);
    // Also brings the folder sub into being, which the link to the parent folder further down
    // needs.
    writeFileBytes(dir.filePath(u"sub/c-utf16.xhtml"_s), utf16);
    writeFileBytes(dir.filePath(u"d-readonly.html"_s), readOnly);
    writeFileBytes(dir.filePath(u"e-open.html"_s), openOnDisk);
    // The word stands before the NUL, so the file would give a match if it were not recognised as
    // binary first.
    writeFileBytes(dir.filePath(u"f-binary.html"_s), QByteArray("colour\0\1\2", 9));
    writeFileBytes(dir.filePath(u"notes.txt"_s), notes);
    QFile::setPermissions(dir.filePath(u"d-readonly.html"_s), QFile::ReadOwner);
    // The link points at itself, so opening it fails and the search has to list it as skipped.
    QVERIFY(QFile::link(u"g-loop.html"_s, dir.filePath(u"g-loop.html"_s)));
    QVERIFY(QFile::link(u".."_s, dir.filePath(u"sub/up"_s))); // a folder loop, never followed
    // Opening a FIFO for reading normally blocks until a writer comes, and none does here: a
    // search that simply opened it would hang.
    QCOMPARE(mkfifo(QFile::encodeName(dir.filePath(u"h-fifo.html"_s)).constData(), 0600), 0);

    FormFixture fixture;
    fixture.form->documents().openfile(dir.filePath(u"e-open.html"_s));
    TMemo &open = *fixture.memo();
    // With the selection at the end, setSelText appends. The editor then holds two matches while
    // the file on disk holds one, which shows which of the two was searched.
    open.setSelStart(open.textLength());
    open.setSelText(u"<p>more colour</p>"_s); // unsaved
    tools::FindInFilesDialog &window = *fixture.form->findInFilesDlg();
    tools::FindInFilesPanel &panel = *fixture.form->findInFilesPanel();
    window.setLookIn(tools::LookIn::Folder);
    window.folderField()->setText(dir.path());
    window.findField()->setText(u"colour"_s);
    window.wholeWordsBox()->setChecked(true);
    QSignalSpy done(&window, &tools::FindInFilesDialog::searchEnded);

    window.findInFiles();
    QVERIFY(done.wait(10000));
    const QStringList rows = panelRows(panel);
    // The two e-open rows include the unsaved line, so an open document is searched in its editor
    // and not on disk.
    const QStringList expected = {
        u"a-utf8.html: <p>colour</p>"_s,
        u"b-cp1252.htm: <p>colour</p>"_s,
        u"b-cp1252.htm: <p>caf\u00e9 colour</p>"_s,
        u"d-readonly.html: <p>colour</p>"_s,
        u"e-open.html: <p>colour</p>"_s,
        u"e-open.html: <p>more colour</p>"_s,
        u"f-binary.html: Skipped: binary file"_s,
    };
    for (const QString &row : expected)
        QVERIFY2(rows.contains(row), qPrintable(rows.join(u'\n')));
    QVERIFY2(rows.filter(u"g-loop.html: Skipped: "_s).size() == 1, qPrintable(rows.join(u'\n')));
    QVERIFY2(rows.filter(u"h-fifo.html: Skipped: "_s).size() == 1, qPrintable(rows.join(u'\n')));
    QCOMPARE(rows.filter(u"c-utf16.xhtml: "_s).size(), 2);
    QCOMPARE(rows.filter(u"notes.txt"_s).size(), 0);
    QCOMPARE(rows.filter(u"colours"_s).size(), 0); // whole words
    // The sum is 1 in a, 2 in b, 2 in c, 1 in d and 2 in e, which makes 8 in 5 files. Skipped are
    // the binary file, the looping link and the FIFO.
    QCOMPARE(window.statusLine()->text(), u"8 matches in 5 files, 3 skipped"_s);

    // Return on a row shows the file at the match.
    QList<QTreeWidgetItem *> second =
        panel.list()->findItems(u"<p>caf\u00e9 colour</p>"_s, Qt::MatchExactly, 3);
    // The c page has a row with the same text, so the rows are narrowed down by path.
    second.removeIf([](QTreeWidgetItem *row) { return !row->text(0).endsWith(u"cp1252.htm"_s); });
    QCOMPARE(second.size(), 1);
    panel.goToMatch(second.first());
    QCOMPARE(QFileInfo(fixture.form->currentDoc()->Path).fileName(), u"b-cp1252.htm"_s);
    QCOMPARE(fixture.memo()->selText(), u"colour"_s);
    // The first line takes 13 characters and its CR LF two more, which gives 15; "<p>café " adds
    // 8. Positions count characters and not bytes, and a line end counts as two.
    QCOMPARE(fixture.memo()->selStart(), 15 + 8);

    // The b page is open now too: close it, so that it is changed on disk.
    fixture.form->documents().RemoveDocument(fixture.form->documents().CurrIndex());
    fixture.form->documents().selectFileTab(0);
    window.replaceField()->setText(u"color"_s);
    fixture.dialogs->messageAnswers = {MsgResult::Yes};
    // Drops earlier messages, so that the one checked below is the question of the replacement.
    fixture.dialogs->messages.clear();
    window.replaceInFiles();
    QVERIFY(done.wait(10000));
    // The spy still holds the signal of the find run, so two in all means that the replacement has
    // ended.
    QVERIFY(done.size() == 2 || done.wait(10000));
    QCOMPARE(fixture.dialogs->messages.size(), 1);
    // The question is asked before anything is written, so the read-only page is still counted. Of
    // the 5 files only e-open.html is open, which leaves 4 that cannot be undone.
    QCOMPARE(fixture.dialogs->messages.first().text,
             u"Replace 8 occurrences in 5 files? 4 files are not open: their changes cannot be "
             "undone."_s);

    // Compares a file on disk with what Python makes of its former bytes. The plain word with the
    // whole-words choice is given to Python as \bcolour\b, so "colours" stays on both sides.
    const auto expectBytes = [&](const QString &name, const QByteArray &before,
                                 const QString &codec, bool bom) {
        const std::optional<QByteArray> oracle =
            pythonReplaced(before, codec, bom, u"\\bcolour\\b"_s, u"color"_s);
        if (!oracle)
            QSKIP("python3 is needed for the oracle");
        QCOMPARE(readFileBytes(dir.filePath(name)).toHex(' '), oracle->toHex(' '));
    };
    expectBytes(u"a-utf8.html"_s, utf8, u"utf-8"_s, false);
    expectBytes(u"b-cp1252.htm"_s, cp1252, u"windows-1252"_s, false);
    expectBytes(u"sub/c-utf16.xhtml"_s, utf16, u"utf-16-le"_s, true);
    // The read-only page, the open page and the file outside the name filter keep their bytes on
    // disk.
    QCOMPARE(readFileBytes(dir.filePath(u"d-readonly.html"_s)), readOnly);
    QCOMPARE(readFileBytes(dir.filePath(u"e-open.html"_s)), openOnDisk);
    QCOMPARE(readFileBytes(dir.filePath(u"notes.txt"_s)), notes);
    QVERIFY2(panelRows(panel).contains(u"d-readonly.html: Not replaced: the file is read-only"_s),
             qPrintable(panelRows(panel).join(u'\n')));
    // The 8 matches less the one in the read-only page are 7, in a, b, c and e; the read-only page
    // is the one not changed.
    QCOMPARE(window.statusLine()->text(), u"7 replaced in 4 files, 1 not changed"_s);

    // The open document changed in its editor, in one undo step, unsaved.
    QCOMPARE(open.text(), u"<p>color</p>\r\n<p>more color</p>"_s);
    QVERIFY(open.modified());
    // One undo brings both occurrences back and leaves the line appended earlier, so the
    // replacement is a step apart from the typing before it.
    open.undo();
    QCOMPARE(open.text(), u"<p>colour</p>\r\n<p>more colour</p>"_s);
}

// Names reach the search decoded as UTF-8; one whose bytes are not names no
// file the search can open, and is told, not passed over.
void TestFindInFiles::aNameThatIsNotUtf8IsListedAsSkipped()
{
    QTemporaryDir dir;
    writeFileBytes(dir.filePath(u"b.htm"_s), "<p>colour</p>\n");
    const QByteArray root = QFile::encodeName(dir.path());
    // The byte FF, like the FE of the folder below, cannot occur in UTF-8. These names are built
    // as raw bytes and used with POSIX calls, because a QString could not carry them unchanged.
    const QByteArray oddFile = root + "/a\xff.htm";
    const QByteArray oddFolder = root + "/d\xfe";
    const QByteArray inOddFolder = oddFolder + "/e.htm";
    QCOMPARE(::mkdir(oddFolder.constData(), 0700), 0);
    for (const QByteArray &name : {oddFile, inOddFolder}) {
        QFile file;
        // O_EXCL makes the call fail if the name already exists. AutoCloseHandle lets QFile close
        // the descriptor when it goes out of scope at the end of each turn.
        QVERIFY(file.open(::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600),
                          QIODevice::WriteOnly, QFileDevice::AutoCloseHandle));
        file.write("<p>colour</p>\n");
    }

    FormFixture fixture;
    tools::FindInFilesDialog &window = *fixture.form->findInFilesDlg();
    window.setLookIn(tools::LookIn::Folder);
    window.folderField()->setText(dir.path());
    window.findField()->setText(u"colour"_s);
    QSignalSpy done(&window, &tools::FindInFilesDialog::searchEnded);
    window.findInFiles();
    QVERIFY(done.wait(10000));
    // The odd names are then removed by their raw bytes ahead of the checks, since a failing check
    // leaves the function at once and would leave them behind.
    const QStringList rows = panelRows(*fixture.form->findInFilesPanel());
    ::unlink(oddFile.constData());
    ::unlink(inOddFolder.constData());
    ::rmdir(oddFolder.constData());
    // The byte FF shows as U+FFFD. The name e.htm is itself valid, but the folder above it is not,
    // so the whole path cannot be opened and that file is skipped as well.
    QVERIFY2(rows.filter(u"a\ufffd.htm: Skipped: "_s).size() == 1 &&
                 rows.filter(u"e.htm: Skipped: "_s).size() == 1 &&
                 rows.filter(u"its name is not valid UTF-8"_s).size() == 2,
             qPrintable(rows.join(u'\n')));
    QCOMPARE(window.statusLine()->text(), u"1 match in 1 file, 2 skipped"_s);
}

// A file written by another program between the search and the answer to
// the question keeps what that program wrote.
void TestFindInFiles::fileChangedBeforeTheReplacementIsLeftAlone()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"page.html"_s);
    writeFileBytes(path, "old old\n");
    writeFileBytes(dir.filePath(u"other.html"_s), "old\n");

    // Changes the page from within the question itself: by then the search has counted, and the
    // replacement has not begun. The Yes returned here takes the place of whatever the base class
    // answers.
    struct ChangingDialogs : ScriptedDialogs
    {
        QString path;
        MsgResult messageBox(MsgType type, const QString &text, MsgButtons buttons) override
        {
            writeFileBytes(path, "old changed\n");
            ScriptedDialogs::messageBox(type, text, buttons);
            return MsgResult::Yes;
        }
    };
    auto dialogs = std::make_unique<ChangingDialogs>();
    // The path is set before the object is moved into the switch below; after that move the local
    // pointer is empty.
    dialogs->path = path;
    FormFixture fixture;
    DialogsSwitch &switcher = static_cast<DialogsSwitch &>(fixture.form->dialogs());
    switcher.setTarget(std::move(dialogs));

    tools::FindInFilesDialog &window = *fixture.form->findInFilesDlg();
    window.setLookIn(tools::LookIn::Folder);
    window.folderField()->setText(dir.path());
    window.findField()->setText(u"old"_s);
    window.replaceField()->setText(u"new"_s);
    QSignalSpy done(&window, &tools::FindInFilesDialog::searchEnded);
    window.replaceInFiles();
    QVERIFY(done.wait(10000));
    // The new content still has "old" at its start, so replacing by the remembered position, or
    // searching again, would have given "new changed".
    QCOMPARE(readFileBytes(path), QByteArray("old changed\n"));
    // A file that is refused does not stop the run; the other one is still replaced.
    QCOMPARE(readFileBytes(dir.filePath(u"other.html"_s)), QByteArray("new\n"));
    QVERIFY(panelRows(*fixture.form->findInFilesPanel())
                .contains(u"page.html: Not replaced: changed since the search; not replaced"_s));
}

void TestFindInFiles::projectFilesAndOpenDocuments()
{
    QTemporaryDir dir;
    // With case ignored the two files hold 2 matches each: "Bold" and the start of "bolder" here,
    // "bold" and "BOLD" in the other.
    writeFileBytes(dir.filePath(u"one.html"_s), "<b>Bold</b> bolder\r\n");
    writeFileBytes(dir.filePath(u"two.html"_s), "<B>bold</B> BOLD\r\n");
    FormFixture fixture;
    fixture.form->project().ProjectFiles = {dir.filePath(u"one.html"_s),
                                            dir.filePath(u"two.html"_s)};
    fixture.addDocument(u"bold and BOLD"_s, u"New1"_s);
    tools::FindInFilesDialog &window = *fixture.form->findInFilesDlg();
    QSignalSpy done(&window, &tools::FindInFilesDialog::searchEnded);
    window.findField()->setText(u"bold"_s);
    window.matchCaseBox()->setChecked(false);
    // Unchecking the box reaches the options kept on the form at once, before a search is started.
    QVERIFY(!fixture.form->FindOptions.matchCase); // shared with the find window

    window.setLookIn(tools::LookIn::ProjectFiles);
    window.findInFiles();
    QVERIFY(done.wait(10000));
    QCOMPARE(window.statusLine()->text(), u"4 matches in 2 files"_s);

    window.setLookIn(tools::LookIn::OpenDocuments);
    window.findInFiles();
    QVERIFY(done.wait(10000));
    QCOMPARE(window.statusLine()->text(), u"2 matches in 1 file"_s);
    // A document without a file is listed under its tab name, and the line is shown as it stands
    // in the editor.
    QCOMPARE(panelRows(*fixture.form->findInFilesPanel()).first(), u"New1: bold and BOLD"_s);

    // The reasons that keep a search from starting.
    window.regularExpressionBox()->setChecked(true);
    // The group is not closed, so the pattern cannot be compiled. The status is checked without
    // waiting, as the refusal comes before findInFiles returns.
    window.findField()->setText(u"b(old"_s);
    window.findInFiles();
    QVERIFY(window.statusLine()->text().startsWith(u"Invalid pattern: "_s));
    QVERIFY(!window.isRunning());
    window.findField()->clear();
    window.findInFiles();
    QCOMPARE(window.statusLine()->text(), u"Type the text to find."_s);
    QVERIFY(!window.isRunning());
}

// A long run (a runaway pattern over many files) is cancelled from the
// window; the editor's event loop keeps running meanwhile.
void TestFindInFiles::cancelStopsALongRun()
{
    QTemporaryDir dir;
    // The "!" keeps $ from matching after the letters, which is what drives the pattern below into
    // backtracking.
    const QByteArray line = QByteArray(20000, 'a') + "!\n";
    for (int i = 0; i < 200; ++i)
        writeFileBytes(dir.filePath(u"p%1.html"_s.arg(i)), line);
    FormFixture fixture;
    tools::FindInFilesDialog &window = *fixture.form->findInFilesDlg();
    window.setLookIn(tools::LookIn::Folder);
    window.folderField()->setText(dir.path());
    window.regularExpressionBox()->setChecked(true);
    // A run of n letters can be split between the inner and the outer plus in 2^(n-1) ways: 4
    // letters in 8 ways, 20000 in far too many to try. This keeps the search busy while the test
    // presses Cancel.
    window.findField()->setText(u"(\\w+\\s?)+$"_s);
    QSignalSpy done(&window, &tools::FindInFilesDialog::searchEnded);
    window.findInFiles();
    // Still running right after the call, so findInFiles starts the work and returns without
    // waiting for it.
    QVERIFY(window.isRunning());
    QVERIFY(window.cancelButton()->isEnabled());
    // Runs the event loop for a moment, so that the cancel meets a search already under way.
    QTest::qWait(50);
    window.cancelButton()->click();
    // A cancelled run sends searchEnded too, so whoever waits for the signal is not left waiting.
    QVERIFY(done.wait(10000));
    QVERIFY(!window.isRunning());
    QVERIFY2(window.statusLine()->text().endsWith(u"(cancelled)"_s),
             qPrintable(window.statusLine()->text()));
}

// In an open document every match counted by the question is replaced, also
// with the exact choices, where the find window's own Replace All passes
// over an occurrence right after the one it replaced.
void TestFindInFiles::openDocumentsReplaceWhatTheQuestionCounted()
{
    FormFixture fixture;
    fixture.addDocument(u"xaaaa"_s, u"New1"_s);
    tools::FindInFilesDialog &window = *fixture.form->findInFilesDlg();
    QSignalSpy done(&window, &tools::FindInFilesDialog::searchEnded);
    window.setLookIn(tools::LookIn::OpenDocuments);
    window.findField()->setText(u"a"_s);
    window.replaceField()->setText(u"b"_s);
    fixture.dialogs->messageAnswers = {MsgResult::Yes};
    window.replaceInFiles();
    // The run may end before wait is entered, and wait looks only for a new signal; the second
    // half accepts one that the spy has already caught.
    QVERIFY(done.wait(10000) || done.size() == 1);
    // The question has no sentence about changes that cannot be undone, because no closed file is
    // involved.
    QCOMPARE(fixture.dialogs->messages.first().text, u"Replace 4 occurrences in 1 file?"_s);
    // The four matches touch one another, so passing over the neighbour of a replaced one would
    // leave an "a" behind.
    QCOMPARE(fixture.memo()->text(), u"xbbbb"_s);
    QVERIFY(fixture.memo()->modified());
    QCOMPARE(window.statusLine()->text(), u"4 replaced in 1 file"_s);
}

void TestFindInFiles::menuItemHasAFreeShortcut()
{
    FormFixture fixture;
    QAction *item = fixture.form->action("FindInFiles1");
    QVERIFY(item);
    QCOMPARE(item->text(), u"Find in F&iles..."_s);
    QCOMPARE(item->shortcut(), QKeySequence(u"Ctrl+Shift+F"_s));
    int holders = 0;
    // Counts the actions under the form that hold this shortcut. The item counts itself, so 1
    // means that no other action shares it; Qt treats a shared shortcut as ambiguous and triggers
    // neither action.
    for (const QAction *action : fixture.form->findChildren<QAction *>())
        holders += action->shortcut() == item->shortcut() ? 1 : 0;
    QCOMPARE(holders, 1);
    item->trigger();
    QVERIFY(fixture.form->findInFilesDlg()->isVisible());
    QCOMPARE(fixture.form->findInFilesDlg()->accessibleName(), u"Find in Files"_s);
}

void TestFindInFiles::panelShowsNamesAndMarksReplacements_data()
{
    QTest::addColumn<QString>("find");
    QTest::addColumn<bool>("pattern");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<QString>("replaced"); // what the first match became
    // A longer or shorter replacement moves the matches after it on the same line, so their
    // positions from the search no longer hold afterwards.
    QTest::newRow("longer") << u"lib"_s << false << u"library"_s << u"library"_s;
    QTest::newRow("shorter") << u"lib"_s << false << u"l"_s << u"l"_s;
    // Group 2 is "ib" and group 1 is "l", so \2\1\1 gives "ib" + "l" + "l" = "ibll".
    QTest::newRow("groups") << u"(l)(ib)"_s << true << u"\\2\\1\\1"_s << u"ibll"_s;
}

// The File column shows each file's path from the searched folder, its
// name first to be seen, with the whole path as its tip. After Replace in
// Files the rows read "Replaced:", show the lines as they now are, and a
// row selects the replacement where it now stands.
void TestFindInFiles::panelShowsNamesAndMarksReplacements()
{
    QFETCH(QString, find);
    QFETCH(bool, pattern);
    QFETCH(QString, replacement);
    QFETCH(QString, replaced);
    QTemporaryDir dir;
    // Two matches on the first line and one on the second make 3 a file, and 9 over the three
    // files.
    const QByteArray page = "<p>lib x lib</p>\n<p>y lib</p>\n";
    writeFileBytes(dir.filePath(u"top.html"_s), page);
    writeFileBytes(dir.filePath(u"sub/deeper/inner.html"_s), page);
    writeFileBytes(dir.filePath(u"open.html"_s), page);
    FormFixture fixture;
    fixture.form->documents().openfile(dir.filePath(u"open.html"_s));
    tools::FindInFilesDialog &window = *fixture.form->findInFilesDlg();
    tools::FindInFilesPanel &panel = *fixture.form->findInFilesPanel();
    window.setLookIn(tools::LookIn::Folder);
    window.folderField()->setText(dir.path());
    window.findField()->setText(find);
    window.regularExpressionBox()->setChecked(pattern);
    window.replaceField()->setText(replacement);
    QSignalSpy done(&window, &tools::FindInFilesDialog::searchEnded);
    fixture.dialogs->messageAnswers = {MsgResult::Yes};
    window.replaceInFiles();
    QVERIFY(done.wait(10000));
    QCOMPARE(fixture.dialogs->messages.size(), 1);
    QCOMPARE(fixture.dialogs->messages.first().text,
             u"Replace 9 occurrences in 3 files? 2 files are not open: their changes cannot be "
             "undone."_s);

    QTreeWidget *list = panel.list();
    QCOMPARE(list->topLevelItemCount(), 9);
    QSet<QString> shown;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *row = list->topLevelItem(i);
        shown << row->text(0);
        // The shown path is relative to the searched folder; joined to that folder again it has to
        // give the tip.
        QCOMPARE(row->toolTip(0), QFileInfo(dir.filePath(row->text(0))).absoluteFilePath());
    }
    // The extra parentheses keep the commas within the braces from being read as further arguments
    // of the macro.
    QCOMPARE(shown, (QSet<QString>{u"open.html"_s, u"sub/deeper/inner.html"_s, u"top.html"_s}));
    // Eliding on the left cuts the leading folders of a long path, so the file name at its end
    // stays visible.
    QCOMPARE(list->textElideMode(), Qt::ElideLeft);

    // Each file's rows as its lines now read, checked against the file (or
    // the open document) itself.
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem *row = list->topLevelItem(i);
        const QString text = row->text(3);
        QVERIFY2(text.startsWith(u"Replaced: "_s), qPrintable(text));
        // "Replaced: " is 10 characters long; the rest is the line itself.
        const QString line = text.mid(10);
        QCOMPARE(line.count(replaced), row->text(1) == u"1"_s ? 2 : 1);
        panel.goToMatch(row);
        // Fetched after goToMatch, which may bring another document to the front.
        TMemo *memo = fixture.memo();
        QCOMPARE(memo->selText(), replaced);
        // If there is no earlier line end, lastIndexOf gives -1 and the line starts at 0. The
        // matches stand after "<p>", so selStart - 1 does not become negative.
        const int lineStart = memo->text().lastIndexOf(u'\n', memo->selStart() - 1) + 1;
        // Cutting at the CR relies on the editor holding CR LF, although the file on disk has bare
        // LF.
        QCOMPARE(memo->text().mid(lineStart).section(u'\r', 0, 0), line);
        QCOMPARE(memo->selStart() - lineStart + 1, row->text(2).toInt());
    }
}

// Supplies main with the application object that the windows need. The moc output is included
// after it because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestFindInFiles)
#include "tst_findinfiles.moc"
