// Saving writes what the editor shows: the bytes of a save, read again, give
// back the text; a declaration the user writes decides the encoding; script
// and style keep their characters; the declaration is found as browsers find
// it; the Saving options keep a file's line ends and its entities. The bytes
// expected are worked out by Python (tests/support/pageoracle.py).
#include "documentsfixture.h"
#include "files.h"
#include "formfixture.h"
#include "pageoracle.h"
#include "widgets.h"

#include "app/tform1.h"
#include "documents/docinfo.h"
#include "editor/memo.h"
#include "files/inifile.h"
#include "pages/encodings.h"
#include "pages/pagecodec.h"
#include "pages/pagesave.h"
#include "tools/optionsdlg.h"
#include "ui/helpviewer.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace orvex;
using namespace Qt::StringLiterals;

namespace {

// A document list whose Saving options a test sets.
class SavingFixture : public DocumentsFixture
{
public:
    // Read through the virtual pageFileOptions(), so a test sets it before it opens a page.
    pagecodec::PageFileOptions options;
    pagecodec::PageFileOptions pageFileOptions() const override { return options; }
};

// The expected texts are written with LF, while the editor may give CR LF. Only CR LF pairs
// change; a lone CR stays and would make the comparison fail.
QString withLf(QString text)
{
    text.replace(u"\r\n"_s, u"\n"_s);
    return text;
}

// 5 + 100 × 43 + 4 = 4309 characters, so a declaration after it starts past the first 4 KiB but
// well inside the 64 KiB window.
const QString Licence = u"<!--\n"_s +
                        QString(u"  Licensed under the terms of the licence.\n"_s).repeated(100) +
                        u"-->\n"_s;

} // namespace

class TestPageSave : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls init() and cleanup() around every row of a data-driven test, so no row sees
    // the files, documents or queued answers of another.
    void init();
    void cleanup();
    void savedByTheRules_data();
    void savedByTheRules();
    void detection_data();
    void detection();
    void rawText_data();
    void rawText();
    void savedTextReadsBack_data();
    void savedTextReadsBack();
    void onlyTheEditChanges_data();
    void onlyTheEditChanges();
    void lineEndsMenuAndStatusLine();
    void savingOptions();
    void lineEndsOptionReachesOpenPages();
    void warnedBeforeBytesThatReadAsOtherText();

private:
    TDocInfo *open(const QByteArray &bytes);
    bool save(TDocInfo *doc);
    QString path(const QString &name) const { return m_dir->filePath(name); }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<SavingFixture> m_fixture;
};

void TestPageSave::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_fixture = std::make_unique<SavingFixture>();
}

void TestPageSave::cleanup()
{
    // The documents go before the directory that holds their files. The members are declared in
    // the order that gives the same sequence on destruction.
    m_fixture.reset();
    m_dir.reset();
}

// Goes through a real file, so the reading under test is the one openfile() does. The list keeps
// the document; callers check the pointer before they use it.
TDocInfo *TestPageSave::open(const QByteArray &bytes)
{
    const QString file = path(u"page.htm"_s);
    writeFileBytes(file, bytes);
    m_fixture->documents.openfile(file);
    return m_fixture->documents.currentDoc();
}

// The file name is queued before the save, because a new document has no path and must ask for
// one. Tests then read doc->Path, so it does not matter whether a page that already has a file
// used the answer.
bool TestPageSave::save(TDocInfo *doc)
{
    m_fixture->scripted.fileAnswers << path(u"saved.htm"_s);
    return doc->SaveDocument(false);
}

// Each page is opened (or made new), edited, saved and compared byte for
// byte with Python's writing of the edited text in the expected encoding.
void TestPageSave::savedByTheRules_data()
{
    QTest::addColumn<QString>("original"); // the text of the file; empty: a new document
    // The codec columns hold Python's names, passed to the oracle; the encoding column holds the
    // name the program itself reports, as in koi8_r beside KOI8-R.
    QTest::addColumn<QString>("fileCodec");
    QTest::addColumn<QString>("find"); // the edit: the first `find` becomes `replace`
    QTest::addColumn<QString>("replace");
    QTest::addColumn<QString>("encoding"); // the encoding saved in
    QTest::addColumn<QString>("codec");
    // An empty value is a check too: the save must then leave no notice at all.
    QTest::addColumn<QString>("notice"); // a part of the notice after the save

    const QString prix = u"<p>Prix 10 \u20ac \u2013 \u201cbon\u201d \u4e2d</p>\n"_s;
    // For a new document `replace` is the whole text and `find` is not used.
    QTest::newRow("new document, declaration inserted")
        << QString() << QString() << QString() << u"<meta charset=\"utf-8\">\n"_s + prix
        << u"UTF-8"_s << u"utf-8"_s << u"Saved as UTF-8"_s;
    // Capitals, spaces around the equals sign and spaces inside the quotes must not keep the label
    // from being found.
    QTest::newRow("new document, declaration typed in odd case")
        << QString() << QString() << QString()
        << u"<META  Charset = ' KOI8-R '>\n<p>\u041f\u0440\u0438\u0432\u0435\u0442</p>\n"_s
        << u"KOI8-R"_s << u"koi8_r"_s << u"Saved as KOI8-R"_s;
    // KOI8-R has none of the letters Ł, ó, ź and é, so the row also checks that characters the new
    // encoding lacks come back when the saved bytes are read.
    QTest::newRow("declaration edited to another encoding")
        << u"<meta charset=\"iso-8859-2\">\n<p>\u0141\u00f3d\u017a \u00e9</p>\n"_s << u"iso8859_2"_s
        << u"iso-8859-2"_s << u"koi8-r"_s << u"KOI8-R"_s << u"koi8_r"_s << u"Saved as KOI8-R"_s;
    // A declaration that can be read as ASCII cannot be true of UTF-16 bytes, so the label is
    // taken as UTF-8. The 中 is not in windows-1252 either, yet it must be shown when the file is
    // opened.
    QTest::newRow("declaration edited to UTF-16 means UTF-8")
        << u"<meta charset=\"windows-1252\">\n<p>\u00e9 \u4e2d</p>\n"_s << u"cp1252"_s
        << u"windows-1252"_s << u"utf-16"_s << u"UTF-8"_s << u"utf-8"_s << u"Saved as UTF-8"_s;
    // The counterpart of the row above: the page already is UTF-16LE, so typing the same label
    // must not move it to UTF-8.
    QTest::newRow("UTF-16 page that says UTF-16")
        << u"<p>\u4e2d\u6587</p>\n"_s << u"utf-16-le"_s << u"<p>"_s
        << u"<meta charset=\"utf-16\"><p>"_s << u"UTF-16LE"_s << u"utf-16-le"_s << QString();
    QTest::newRow("declaration unchanged keeps the encoding")
        << u"<meta charset=\"koi8-r\">\n<p>\u041c\u0438\u0440 \u00e9</p>\n"_s << u"koi8_r"_s
        << u"<p>"_s << u"<p>x"_s << u"KOI8-R"_s << u"koi8_r"_s << QString();
    const QString scripted = u"<meta charset=\"utf-8\">\n<script>var s = \"D\u00e9j\u00e0 vu\";"
                             u"</script>\n<style>p::before{content:\"\u00ab \"}</style>\n"
                             u"<p>caf\u00e9</p>\n"_s;
    QTest::newRow("script and style in UTF-8")
        << scripted << u"utf-8"_s << u"caf"_s << u"Caf"_s << u"UTF-8"_s << u"utf-8"_s << QString();
    // Of the two characters in the script, windows-1252 holds é but not 中; the second one is what
    // brings the notice.
    QTest::newRow("script holding characters the encoding lacks")
        << u"<script>var s = \"\u00e9 \u4e2d\";</script>\n<p>\u00e9</p>\n"_s << u"cp1252"_s
        << u"<p>"_s << u"<p>x"_s << u"windows-1252"_s << u"cp1252"_s
        << u"A script or style held characters that windows-1252 cannot hold"_s;
    QTest::newRow("declaration after a 4 KiB comment")
        << Licence + u"<meta charset=\"iso-8859-2\">\n<p>\u0141\u00f3d\u017a</p>\n"_s
        << u"iso8859_2"_s << u"<p>"_s << u"<p>x"_s << u"ISO-8859-2"_s << u"iso8859_2"_s
        << QString();
    // The script itself contains "<p>", so `find` takes in the first Cyrillic letter; with "<p>"
    // alone the edit would land inside the script.
    QTest::newRow("declaration after scripts")
        << u"<script>\n"_s + QString(u"  document.write('<p>' + i + '</p>');\n"_s).repeated(60) +
               u"</script>\n<meta charset=\"koi8-r\">\n<p>\u041c\u0438\u0440</p>\n"_s
        << u"koi8_r"_s << u"<p>\u041c"_s << u"<p>x\u041c"_s << u"KOI8-R"_s << u"koi8_r"_s
        << QString();
    QTest::newRow("bogus declaration, then a valid one")
        << u"<meta charset=\"bogus\">\n<meta charset=\"windows-1251\">\n<p>\u041c\u0438\u0440"
           u"</p>\n"_s
        << u"cp1251"_s << u"<p>"_s << u"<p>x"_s << u"windows-1251"_s << u"cp1251"_s << QString();
    // ISO-2022-JP is a seven-bit encoding, so the bytes above 0x7F contradict the label and the
    // page is read as UTF-8. The edit leaves the declaration alone, and the save must keep UTF-8
    // rather than start to follow the label.
    QTest::newRow("declaration that lies over valid UTF-8")
        << u"<meta charset=\"iso-2022-jp\">\n<p>D\u00e9j\u00e0 \u4e2d</p>\n"_s << u"utf-8"_s
        << u"<p>"_s << u"<p>x"_s << u"UTF-8"_s << u"utf-8"_s << QString();
    QTest::newRow("meta declaring UTF-16")
        << u"<meta charset=\"utf-16\">\n<p>\u4e2d\u6587</p>\n"_s << u"utf-8"_s << u"<p>"_s
        << u"<p>x"_s << u"UTF-8"_s << u"utf-8"_s << QString();
    // The window's edge cuts the label: the declaration does not count, on
    // opening nor on saving.
    const QString straddling = QString(pagecodec::DeclarationWindow - 20, u' ') +
                               u"<meta charset=\"koi8-r\">\n<p>\u00e9</p>\n"_s;
    // The meta starts 20 characters before the bound and its label 15 characters later, so "koi8-"
    // lies inside the window and the "r" outside.
    QTest::newRow("declaration across the 64 KiB bound")
        << straddling << u"cp1252"_s << u"<p>"_s << u"<p>x"_s << u"windows-1252"_s << u"cp1252"_s
        << QString();
    QTest::newRow("body in a comment before the declaration")
        << u"<!-- <body> -->\n<meta charset=\"koi8-r\">\n<p>\u041c\u0438\u0440</p>\n"_s
        << u"koi8_r"_s << u"<p>"_s << u"<p>x"_s << u"KOI8-R"_s << u"koi8_r"_s << QString();
    // With no end tag, both the é and the "&eacute;" belong to the script, and each must keep its
    // own spelling through the save.
    QTest::newRow("unclosed script runs to the end")
        << u"<meta charset=\"utf-8\">\n<p>\u00e9</p>\n<script>var s = \"\u00e9 &eacute;\";\n"_s
        << u"utf-8"_s << u"<p>"_s << u"<p>x"_s << u"UTF-8"_s << u"utf-8"_s << QString();
}

void TestPageSave::savedByTheRules()
{
    QFETCH(QString, original);
    QFETCH(QString, fileCodec);
    QFETCH(QString, find);
    QFETCH(QString, replace);
    QFETCH(QString, encoding);
    QFETCH(QString, codec);
    QFETCH(QString, notice);

    TDocInfo *doc = nullptr;
    QString text;
    // An empty original stands for a new document, which has no file to open and no earlier text
    // to compare with.
    if (original.isEmpty()) {
        doc = m_fixture->documents.addDocument(std::make_unique<TDocInfo>(*m_fixture, QString()));
        text = replace;
    } else {
        const QByteArray file = oracleBytes(original, fileCodec);
        // A null result means that Python did not run, which is no failure of the code under test,
        // so the row is skipped.
        if (file.isNull())
            QSKIP("python3 cannot be run");
        doc = open(file);
        QVERIFY(doc);
        // Shown as written, in the encoding its declaration names.
        QCOMPARE(withLf(doc->Editor->text()), original);
        // Only the first match is replaced, so each row with an original must contain its `find`,
        // and contain it first at the place meant.
        text = QString(original).replace(original.indexOf(find), find.size(), replace);
    }
    doc->Editor->setText(text);
    QVERIFY(save(doc));
    const QByteArray expected = oracleBytes(text, codec);
    if (expected.isNull())
        QSKIP("python3 cannot be run");
    const QByteArray written = readFileBytes(doc->Path);
    QCOMPARE(written, expected);
    QCOMPARE(doc->Encoding, encoding);
    // The notice is given as the failure message, since a plain QVERIFY would not show which text
    // was found.
    QVERIFY2(notice.isEmpty() ? doc->Notice.isEmpty() : doc->Notice.contains(notice),
             qPrintable(doc->Notice));
    // Read again, the file gives back the text that was saved.
    const pagecodec::Page back = pagecodec::readPage(written, pagecodec::Breaks::Lf);
    QCOMPARE(back.encoding, encoding);
    QCOMPARE(back.decoded.text, withLf(text));
}

// The declaration as browsers find it, over bytes that reach the limits of
// the search.
void TestPageSave::detection_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<int>("reason");

    using R = pagecodec::Reason;
    // The bytes ED C9 D2 are "Мир" in KOI8-R and are not valid UTF-8. When the declaration does
    // not count, the page therefore cannot pass for UTF-8 and falls to windows-1252, which tells
    // the two outcomes apart.
    const QByteArray koi8 = "<meta charset=koi8-r>\n<p>\xed\xc9\xd2</p>\n";
    QTest::newRow("after <body> it does not count")
        << "<head></head><body>\n" + koi8 << u"windows-1252"_s << int(R::Fallback);
    QTest::newRow("<BODY> in capitals ends the search too")
        << "<BODY BGCOLOR=white>" + koi8 << u"windows-1252"_s << int(R::Fallback);
    // The tag's whole name must be "body"; a longer name that starts with it does not end the
    // search, and the declaration after it counts.
    QTest::newRow("<bodyx> is no body") << "<bodyx>" + koi8 << u"KOI8-R"_s << int(R::Declaration);
    // The title alone is as long as the window, so the meta lies wholly beyond it although the
    // head has not ended.
    QTest::newRow("head longer than 64 KiB")
        << "<head><title>" + QByteArray(pagecodec::DeclarationWindow, 'x') + "</title>" + koi8
        << u"windows-1252"_s << int(R::Fallback);
    QTest::newRow("unclosed comment hides the rest")
        << "<!-- licence\n" + koi8 << u"windows-1252"_s << int(R::Fallback);
    QTest::newRow("x-user-defined means windows-1252")
        << QByteArray("<meta charset=\"x-user-defined\"><p>\x80</p>") << u"windows-1252"_s
        << int(R::Declaration);
    // Neither label is known, so the bytes decide: C3 A9 is a valid UTF-8 sequence. The reason
    // still differs from a page without a declaration.
    QTest::newRow("only unknown labels")
        << QByteArray("<meta charset=bogus><meta charset=\"also-bogus\"><p>\xc3\xa9</p>")
        << u"UTF-8"_s << int(R::UnknownDeclaration);
    // E9 would begin a three-byte UTF-8 sequence, but "<" follows it, so neither the label nor
    // UTF-8 fits. The next row has C3 A9 in its place and so becomes UTF-8 for the same reason
    // code.
    QTest::newRow("declared encoding the bytes do not fit, not UTF-8 either")
        << QByteArray("<meta charset=\"iso-2022-jp\"><p>\xe9</p>") << u"windows-1252"_s
        << int(R::InvalidBytes);
    QTest::newRow("declared encoding the bytes do not fit, valid UTF-8")
        << QByteArray("<meta charset=\"iso-2022-jp\"><p>\xc3\xa9</p>") << u"UTF-8"_s
        << int(R::InvalidBytes);
}

void TestPageSave::detection()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, encoding);
    QFETCH(int, reason);
    const pagecodec::Page page = pagecodec::readPage(bytes);
    QCOMPARE(page.encoding, encoding);
    QCOMPARE(int(page.reason), reason);
    // The function that only finds the encoding must agree with the one that reads the whole page.
    const pagecodec::Detection reading = pagecodec::readingEncoding(bytes);
    QCOMPARE(reading.encoding, encoding);
    // Where the label was overruled, the notice must name the encoding that was used instead.
    if (page.reason == pagecodec::Reason::InvalidBytes)
        QVERIFY(pagecodec::noticeOf(page).contains(encoding));
}

// Opening leaves the entities of script and style as written; saving the
// text unchanged writes the same bytes.
void TestPageSave::rawText_data()
{
    // The default options write CR LF and turn characters into entities, so the files have that
    // form already; any other spelling would change on saving and break the byte comparison.
    QTest::addColumn<QByteArray>("file"); // windows-1252, in the editor's own form
    QTest::addColumn<QString>("shown");

    // The script spells é in three ways: by name, by number and as the byte E9. All three must
    // stay distinct, while the same "&eacute;" in the paragraph is shown as a character.
    QTest::newRow("script and style")
        << QByteArray("<p>&eacute;</p>\r\n<script>s = \"&eacute;&#233;\xe9\";</script>\r\n"
                      "<STYLE type=text/css>p{content:\"&laquo;\"}</STYLE>\r\n<p>&laquo;</p>\r\n")
        << u"<p>\u00e9</p>\n<script>s = \"&eacute;&#233;\u00e9\";</script>\n"
           u"<STYLE type=text/css>p{content:\"&laquo;\"}</STYLE>\n<p>\u00ab</p>\n"_s;
    // The end tag counts even between quotes, so the "&eacute;" after it is ordinary text and is
    // converted.
    QTest::newRow("\"</script\" in a string ends the script")
        << QByteArray("<script>s = \"</script>&eacute;\";</script>\r\n")
        << u"<script>s = \"</script>\u00e9\";</script>\n"_s;
    // "</scripts>" leaves the script open and its "&eacute;" untouched; "</script >", with a space
    // after the name, closes it, so the next one becomes é.
    QTest::newRow("a longer name does not end it")
        << QByteArray("<script>a</scripts>&eacute;</script >&eacute;\r\n")
        << u"<script>a</scripts>&eacute;</script >\u00e9\n"_s;
    // The quoted ">" does not end the start tag. The first "&eacute;" is still part of the
    // attribute and is converted; the raw text begins only after the real ">".
    QTest::newRow("\">\" inside a quoted attribute")
        << QByteArray("<script data-x=\"a>&eacute;\">&eacute;</script>\r\n")
        << u"<script data-x=\"a>\u00e9\">&eacute;</script>\n"_s;
    QTest::newRow("names that only start alike")
        << QByteArray("<scripts>&eacute;<styles>&eacute;<strong>&eacute;</strong>\r\n")
        << u"<scripts>\u00e9<styles>\u00e9<strong>\u00e9</strong>\n"_s;
    QTest::newRow("never closed") << QByteArray("<p>&eacute;<style>&eacute;\r\n&laquo;\r\n")
                                  << u"<p>\u00e9<style>&eacute;\n&laquo;\n"_s;
    // 20013 is U+4E2D, which windows-1252 lacks: a script can hold it only as a reference, so
    // opening shows the character and saving writes the reference back. 233 is é, which the
    // encoding has, so its reference was the writer's choice and stays.
    QTest::newRow("references of characters the encoding lacks")
        << QByteArray("<script>s = \"&#20013;&#233;\";</script>\r\n")
        << u"<script>s = \"\u4e2d&#233;\";</script>\n"_s;
}

void TestPageSave::rawText()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, shown);
    TDocInfo *doc = open(file);
    QVERIFY(doc);
    // The rows are either pure ASCII or hold a byte E9 that is not valid UTF-8, so without a
    // declaration they are read as windows-1252.
    QCOMPARE(doc->Encoding, u"windows-1252"_s);
    QCOMPARE(withLf(doc->Editor->text()), shown);
    QVERIFY(save(doc));
    QCOMPARE(readFileBytes(doc->Path), file);
}

// In every offered encoding, with and without a declaration, the saved
// bytes read back as the text: the encoding a save chooses is the one
// reading takes.
void TestPageSave::savedTextReadsBack_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("convert");
    // Western, Cyrillic, Chinese and Korean characters, an emoji that takes two UTF-16 units and a
    // NUL. The _s literal carries its length, so the NUL does not cut the text short.
    const QString mix = u"<p>ASCII \u00e9\u00ff \u20ac\u2019 \u041c\u0438\u0440 \u4e2d\u6587 "
                        u"\ud55c \U0001F600 \u0000</p>\n<script>s=\"\u00e9 \u4e2d\";</script>\n"_s;
    QTest::newRow("no declaration") << mix << true;
    QTest::newRow("no declaration, as written") << mix << false;
    QTest::newRow("ASCII only") << u"<p>plain</p>\n"_s << true;
    QTest::newRow("declaring UTF-8") << u"<meta charset=utf-8>\n"_s + mix << true;
    QTest::newRow("declaring KOI8-R, as written") << u"<meta charset=koi8-r>\n"_s + mix << false;
    // In windows-1252 these two letters are the bytes C3 A9, which are also é in UTF-8. Written
    // plainly they would be read back as another text, so the save has to avoid that.
    QTest::newRow("Latin-1 letters that look like UTF-8, as written")
        << u"<p>\u00c3\u00a9</p>\n"_s << false;
    // In ISO-2022-JP the bytes of 捨 hold a "<", which hides "<body>" from
    // the search of the bytes for a declaration: the meta after it, which
    // the text does not make, would decide the reading.
    QTest::newRow("a kanji hiding <body>, then a declaration")
        << u"\u6368<body><meta charset=\"utf-8\">\n"_s << false;
}

void TestPageSave::savedTextReadsBack()
{
    QFETCH(QString, text);
    QFETCH(bool, convert);
    // The same setting goes to the save and to the reading; with different ones, entities would be
    // turned into characters on one side only.
    const pagecodec::Entities entities =
        convert ? pagecodec::Entities::ToCharacters : pagecodec::Entities::AsWritten;
    for (const QString &encoding : encodings::offered()) {
        // The encoding as reading or a declaration gave it, not chosen in
        // the Encoding menu against the page's declaration.
        const pagecodec::SaveRequest request{encoding,
                                             pagecodec::byteOrderMarkAfterChange(encoding, false),
                                             QString(),
                                             {pagecodec::LineEnds::Lf, entities}};
        const pagecodec::SavedPage saved = pagecodec::savePage(text, request);
        // Reading gets the bytes alone and no hint of the encoding, so it must find by itself what
        // the save chose. That may differ from the encoding asked for, which is why the failure
        // message names all three.
        const pagecodec::Page back =
            pagecodec::readPage(saved.bytes, pagecodec::Breaks::Lf, entities);
        QVERIFY2(back.decoded.text == text, qPrintable(encoding + u" saved as "_s + saved.encoding +
                                                       u", read as "_s + back.encoding));
    }
}

// With both Saving options changed from their defaults, one edit changes
// the file only where it was made.
void TestPageSave::onlyTheEditChanges_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("encoding");

    // Entities and plain characters stand side by side for the same letter, in text, script and
    // comment, so any tidying of one into the other shows up as a changed byte.
    const QByteArray body =
        "<!-- &copy; caf\xc3\xa9 -->\n<p>caf&eacute; &amp; caf\xc3\xa9 &#20013;</p>"
        "\n<script>s = \"&eacute; \xc3\xa9\";</script>\n"
        "<style>p::before{content:\"\xc2\xab\"}</style>\n</body>\n";
    QTest::newRow("UTF-8, LF") << "<body>\n" + body << u"UTF-8"_s;
    QByteArray crlf = "<meta charset=utf-8>\n<body>\n" + body;
    crlf.replace("\n", "\r\n");
    QTest::newRow("UTF-8, CR LF") << crlf << u"UTF-8"_s;
    QByteArray windows1252 = "<body>\n" + body;
    // After the replacement the E9 bytes are followed by a space or a quote, which is not valid
    // UTF-8, so the file is read as windows-1252 without a declaration.
    windows1252.replace("\xc3\xa9", "\xe9").replace("\xc2\xab", "\xab");
    QTest::newRow("windows-1252, LF") << windows1252 << u"windows-1252"_s;
    // "Łódź" in ISO-8859-2 is A3 F3 64 BC. The literal is split before the "d" because a hex
    // escape takes in every hex digit that follows, and "\xf3d" would be one escape.
    QByteArray latin2 = "<meta charset=iso-8859-2>\r\n<body>\r\n<p>\xa3\xf3"
                        "d\xbc &oacute;</p>\r\n"
                        "<script>s=\"\xa3\";</script>\r\n</body>\r\n";
    QTest::newRow("ISO-8859-2, CR LF") << latin2 << u"ISO-8859-2"_s;
    const QString utf16Text = QString::fromUtf8("<body>\n" + body);
    QByteArray utf16 = encodings::byteOrderMark(encodings::Utf16LE) +
                       encodings::encode(utf16Text, encodings::Utf16LE);
    QTest::newRow("UTF-16LE with mark, LF") << utf16 << u"UTF-16LE"_s;
}

void TestPageSave::onlyTheEditChanges()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, encoding);
    // Keep line ends on, convert entities off. It is set before the page is opened, because the
    // entity option already matters for reading.
    m_fixture->options = {true, false};
    TDocInfo *doc = open(file);
    QVERIFY(doc);
    QCOMPARE(doc->Encoding, encoding);
    const QString body = u"<body>"_s;
    QTextCursor cursor(doc->Editor->document());
    // In a QTextDocument each line break counts as one position, as it does in toPlainText(), so
    // the index found in the text can serve as the cursor position whatever line ends the file
    // has.
    cursor.setPosition(int(doc->Editor->toPlainText().indexOf(body) + body.size()));
    cursor.insertText(u"\u00e9dit"_s);
    QVERIFY(doc->SaveDocument(false));

    // The place is sought again in the bytes, since offsets differ by encoding: in UTF-16LE
    // "<body>" takes 12 bytes and the inserted "édit" 8. The expected file is the original with
    // only those bytes put in.
    const QByteArray encodedBody = encodings::encode(body, encoding);
    const qsizetype at = file.indexOf(encodedBody) + encodedBody.size();
    QByteArray expected = file;
    expected.insert(at, encodings::encode(u"\u00e9dit"_s, encoding));
    QCOMPARE(readFileBytes(doc->Path), expected);
}

void TestPageSave::lineEndsMenuAndStatusLine()
{
    FormFixture fixture(QByteArrayLiteral("[Editor Extras]\nKeepLineEnds=1\n"));
    QVERIFY(fixture.form->PageFiles.keepLineEnds);
    const QString file = path(u"lf.htm"_s);
    writeFileBytes(file, "<p>one</p>\n<p>two</p>\n");
    fixture.form->documents().openfile(file);
    TDocInfo *doc = fixture.form->currentDoc();
    QVERIFY(doc);
    // Called by hand so that the status line is brought up to date without waiting for the timer.
    fixture.form->Timer1Timer();
    const auto *field = fixture.form->findChild<QLabel *>(u"LineEndsLabel"_s);
    QVERIFY(field);
    QCOMPARE(field->text(), u"LF"_s);
    auto *menu = fixture.form->findChild<QMenu *>(u"LineEnds1"_s);
    QVERIFY(menu);
    // Sent as Qt would on opening the menu, before the check marks are read, so the menu need not
    // be shown.
    Q_EMIT menu->aboutToShow();
    QAction *lf = fixture.form->findChild<QAction *>(u"LineEndsLf1"_s);
    QAction *crlf = fixture.form->findChild<QAction *>(u"LineEndsCrLf1"_s);
    QVERIFY(lf && crlf && lf->isChecked() && !crlf->isChecked());
    QCOMPARE(crlf->text(), u"CR LF"_s);
    QCOMPARE(menu->menuAction()->property("helpContext").toInt(), int(HelpViewer::SavingContext));

    // Saved untouched, the file keeps its LF line ends.
    fixture.form->runCommand(orvex::DocumentCommand::SaveFile);
    QCOMPARE(readFileBytes(file), QByteArray("<p>one</p>\n<p>two</p>\n"));

    crlf->trigger();
    // Choosing other line ends counts as a change to the page although its text stays the same.
    QVERIFY(doc->Editor->modified());
    fixture.form->Timer1Timer();
    QCOMPARE(field->text(), u"CR LF"_s);
    fixture.form->runCommand(orvex::DocumentCommand::SaveFile);
    QCOMPARE(readFileBytes(file), QByteArray("<p>one</p>\r\n<p>two</p>\r\n"));

    // A file of mixed line ends is written with CR LF.
    fixture.form->runCommand(orvex::DocumentCommand::CloseFile);
    writeFileBytes(file, "<p>one</p>\n<p>two</p>\r\n");
    fixture.form->documents().openfile(file);
    fixture.form->Timer1Timer();
    QCOMPARE(field->text(), u"CR LF"_s);
}

void TestPageSave::savingOptions()
{
    FormFixture fixture;
    QCOMPARE(fixture.form->PageFiles.keepLineEnds, false);
    QCOMPARE(fixture.form->PageFiles.convertEntities, true);
    // The answer is a function that works on the Options window, queued before the command that
    // opens the window.
    fixture.dialogs->dialogAnswers << [](QDialog &dialog) {
        auto &options = static_cast<TOptionsDlg &>(dialog);
        // QCOMPARE and QVERIFY leave the function they stand in with a plain return, which the
        // outer lambda cannot do because it returns an int. The inner one takes that return, so
        // the window is still answered after a failed check.
        [&] {
            QCOMPARE(child<QTabWidget>(options, "TabbedNotebook1")
                         ->tabText(child<QTabWidget>(options, "TabbedNotebook1")
                                       ->indexOf(child<QWidget>(options, "SavingPage"))),
                     u"Saving"_s);
            // The "&" that marks the shortcut letter is taken out, so the check does not depend on
            // which letter it is.
            QCOMPARE(child<QCheckBox>(options, "KeepLineEndsBox")->text().remove(u'&'),
                     u"Keep each file's line ends"_s);
            QCOMPARE(child<QCheckBox>(options, "ConvertEntitiesBox")->text().remove(u'&'),
                     u"Convert characters to and from entities"_s);
            QVERIFY(!child<QCheckBox>(options, "KeepLineEndsBox")->isChecked());
            QVERIFY(child<QCheckBox>(options, "ConvertEntitiesBox")->isChecked());
        }();
        child<QCheckBox>(options, "ConvertEntitiesBox")->setChecked(false);
        return int(QDialog::Accepted);
    };
    fixture.form->runCommand(orvex::WindowCommand::Options);
    QVERIFY(!fixture.form->PageFiles.convertEntities);

    // Cleared, a page opens and saves as written.
    const QString file = path(u"page.htm"_s);
    // é is spelled once as an entity and once as the byte E9; both must survive. The line end is
    // CR LF because the other option keeps its default here.
    const QByteArray bytes = "<p>caf&eacute; \xe9</p>\r\n";
    writeFileBytes(file, bytes);
    fixture.form->documents().openfile(file);
    QCOMPARE(withLf(fixture.form->currentDoc()->Editor->text()), u"<p>caf&eacute; \u00e9</p>\n"_s);
    fixture.form->runCommand(orvex::DocumentCommand::SaveFile);
    QCOMPARE(readFileBytes(file), bytes);

    // Only the key that differs from its default is written.
    fixture.form->close();
    IniFile ini;
    // Loaded after close(), so that the file holds the settings the form has written.
    QVERIFY(ini.load(fixture.settingsPath()));
    const QString extras = u"Editor Extras"_s;
    QCOMPARE(ini.readString(extras, u"ConvertEntities"_s), u"0"_s);
    QVERIFY(!ini.sectionKeys(extras).contains(u"KeepLineEnds"_s));
    fixture.restart();
    QVERIFY(!fixture.form->PageFiles.convertEntities);
}

// Ticked or cleared in the Options window, "Keep each file's line ends"
// reaches the pages already open, as the entity option does; line ends
// chosen in Document, Line Ends stay as chosen.
void TestPageSave::lineEndsOptionReachesOpenPages()
{
    FormFixture fixture;
    // Each call queues its own answer and then opens the window, so the box is set and accepted in
    // one step.
    const auto setKeepLineEnds = [&fixture](bool keep) {
        fixture.dialogs->dialogAnswers << [keep](QDialog &dialog) {
            child<QCheckBox>(dialog, "KeepLineEndsBox")->setChecked(keep);
            return int(QDialog::Accepted);
        };
        fixture.form->runCommand(orvex::WindowCommand::Options);
    };
    const QByteArray lf = "<p>one</p>\n<p>two</p>\n";
    const QByteArray crlf = "<p>one</p>\r\n<p>two</p>\r\n";
    const QString kept = path(u"kept.htm"_s);
    const QString chosen = path(u"chosen.htm"_s);
    writeFileBytes(kept, lf);
    writeFileBytes(chosen, lf);
    // The order of opening matters: this page becomes index 0 and the other index 1 for the
    // activate() calls below. The menu action works on the current page, so it is triggered before
    // the second page is opened.
    fixture.form->documents().openfile(chosen);
    fixture.form->findChild<QAction *>(u"LineEndsCrLf1"_s)->trigger();
    fixture.form->documents().openfile(kept);
    TDocInfo *doc = fixture.form->currentDoc();
    QCOMPARE(doc->Path, kept);
    const auto *field = fixture.form->findChild<QLabel *>(u"LineEndsLabel"_s);
    fixture.form->Timer1Timer();
    QCOMPARE(field->text(), u"CR LF"_s);

    setKeepLineEnds(true);
    QVERIFY(fixture.form->PageFiles.keepLineEnds);
    // Checked without calling Timer1Timer() first: accepting the window must itself refresh the
    // field.
    QCOMPARE(field->text(), u"LF"_s);
    QVERIFY(field->toolTip().contains(u"file's own"_s));
    // The page's line ends now follow the file again, so the option must not mark it as changed.
    QVERIFY(!doc->Editor->modified());
    fixture.form->runCommand(orvex::DocumentCommand::SaveFile);
    QCOMPARE(readFileBytes(kept), lf);

    // The page chosen to be CR LF stays so.
    fixture.form->documents().activate(0);
    QCOMPARE(fixture.form->currentDoc()->Path, chosen);
    fixture.form->runCommand(orvex::DocumentCommand::SaveFile);
    QCOMPARE(readFileBytes(chosen), crlf);

    // Cleared again, every save writes CR LF.
    setKeepLineEnds(false);
    fixture.form->documents().activate(1);
    fixture.form->Timer1Timer();
    QCOMPARE(field->text(), u"CR LF"_s);
    fixture.form->runCommand(orvex::DocumentCommand::SaveFile);
    QCOMPARE(readFileBytes(kept), crlf);
}

// An encoding chosen in the Encoding menu whose bytes reading would take as
// another: the save asks first, and writes nothing unless told to.
void TestPageSave::warnedBeforeBytesThatReadAsOtherText()
{
    DocumentsFixture fixture;
    const QString file = path(u"page.htm"_s);
    // The first three bytes are 捨 in UTF-8. The meta comes after "<body>" and does not count; the
    // page is read as UTF-8 because its bytes are valid.
    const QByteArray bytes = "\xe6\x8d\xa8<body><meta charset=\"utf-8\">\r\n";
    writeFileBytes(file, bytes);
    fixture.documents.openfile(file);
    TDocInfo *doc = fixture.documents.currentDoc();
    QVERIFY(doc);
    QCOMPARE(doc->Encoding, u"UTF-8"_s);
    // In ISO-2022-JP the character becomes the bytes 3C 4E, "<N", which look like a tag running to
    // the ">" of "<body>". The body tag is hidden, so the meta after it is found and reading would
    // take UTF-8.
    doc->setEncoding(u"ISO-2022-JP"_s);
    const QString warning = u"Without a declaration of ISO-2022-JP the page is read as UTF-8: add "
                            u"<meta charset=\"ISO-2022-JP\">. Save it all the same?"_s;
    fixture.scripted.messageAnswers = {MsgResult::No};
    // Refused, the save reports false, leaves the old bytes in the file and keeps the page marked
    // as changed.
    QVERIFY(!doc->SaveDocument(false));
    QCOMPARE(fixture.scripted.messageTexts(), QStringList{warning});
    QCOMPARE(readFileBytes(file), bytes);
    QVERIFY(doc->Editor->modified());

    // The earlier question is removed, so the list below proves that the second save asks once
    // more.
    fixture.scripted.messages.clear();
    fixture.scripted.messageAnswers = {MsgResult::Yes};
    QVERIFY(doc->SaveDocument(false));
    QCOMPARE(fixture.scripted.messageTexts(), QStringList{warning});
    // Agreed to, the save writes the plain encoding of the text and adds no declaration of its
    // own.
    QCOMPARE(readFileBytes(file),
             encodings::encode(u"\u6368<body><meta charset=\"utf-8\">\r\n"_s, u"ISO-2022-JP"_s));
}

// The tests build real windows and editors, which need the application object that this macro
// creates before it runs them.
QTEST_MAIN(TestPageSave)
#include "tst_pagesave.moc"
