// Pages in their encodings, opened and saved through the main window: the
// detection rules, the characters shown, the bytes written back. The bytes
// the rules call for come from Python's codecs (support/pageoracle.py), an
// oracle independent of the editor's own converters.
#include "documentsfixture.h"
#include "files.h"
#include "files/errors.h"
#include "files/pagefile.h"
#include "formfixture.h"
#include "pageoracle.h"
#include "pages/encodings.h"
#include "pages/pagecodec.h"
#include "tools/templates.h"
#include "widgets.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QStandardPaths>

#include <sys/stat.h>

using orvex::TDocInfo;
using namespace orvex;
using namespace Qt::StringLiterals;

namespace {

// Python's name of each encoding the table uses.
QString pythonCodec(const QString &encoding)
{
    // The utf-16-le and utf-16-be codecs write no byte-order mark, so a mark is asked for
    // separately, through the last argument of oracleBytes.
    static const QHash<QString, QString> names = {
        {u"UTF-8"_s, u"utf-8"_s},
        {u"UTF-16LE"_s, u"utf-16-le"_s},
        {u"UTF-16BE"_s, u"utf-16-be"_s},
        {u"windows-1252"_s, u"cp1252"_s},
        {u"Shift_JIS"_s, u"shift_jis"_s},
        {u"EUC-JP"_s, u"euc_jp"_s},
        {u"KOI8-R"_s, u"koi8_r"_s},
        {u"windows-1251"_s, u"cp1251"_s},
        {u"ISO-8859-2"_s, u"iso8859_2"_s},
        {u"gb18030"_s, u"gb18030"_s},
        {u"Big5"_s, u"big5"_s},
        {u"EUC-KR"_s, u"euc_kr"_s},
        {u"ISO-8859-15"_s, u"iso8859_15"_s},
    };
    // A name missing from the table gives an empty string, so a row with a new encoding needs an
    // entry here first.
    return names.value(encoding);
}

// The snowman, U+2603, is outside windows-1252 while the other characters are in it. The rows that
// use this text are all in Unicode encodings, which hold it whole.
const QString Page = u"<p>Caf\u00e9 \u2014 na\u00efve \u2603 \u20ac</p>\r\n"_s;

} // namespace

// The tests write bytes to a page in a temporary folder, open it, and look at the text, the
// encoding, the mark and the notice; those that save compare the bytes on disk as well. open()
// goes to the whole window if the test has already made it and to the bare document list
// otherwise. A test that needs the window must therefore call f() before open(), and one that uses
// list() afterwards must not call f() at all, or it would look at a different set of documents.
class TestEncodings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void openAndSave_data();
    void openAndSave();
    void declarationForms_data();
    void declarationForms();
    void changingTheEncoding();
    void encodingMenuAndStatusLine();
    void badInput_data();
    void badInput();
    void filesThatAreNotPages();
    void sizeLimit();
    void templateEncoding_data();
    void templateEncoding();

private:
    // The document list with its file commands, made on first use; the
    // tests of the Encoding menu, the status line and the templates make
    // the whole window instead.
    DocumentCommandsFixture &list()
    {
        if (!m_list)
            m_list = std::make_unique<DocumentCommandsFixture>();
        return *m_list;
    }
    FormFixture &f()
    {
        if (!m_fixture)
            m_fixture = std::make_unique<FormFixture>();
        return *m_fixture;
    }
    QString path(const QString &name) const { return m_dir->filePath(name); }
    TDocInfo *open(const QByteArray &bytes);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<FormFixture> m_fixture;
    std::unique_ptr<DocumentCommandsFixture> m_list;
};

void TestEncodings::init()
{
    // A new folder for each data row, so a page saved by one row cannot be read by the next.
    m_dir = std::make_unique<QTemporaryDir>();
}

void TestEncodings::cleanup()
{
    // The fixtures go before the folder, since they may still have a page from it open.
    m_fixture.reset();
    m_list.reset();
    m_dir.reset();
}

TDocInfo *TestEncodings::open(const QByteArray &bytes)
{
    const QString file = path(u"page.htm"_s);
    writeFileBytes(file, bytes);
    // Tests the pointer and not f(), which would make the window here.
    if (m_fixture) {
        f().form->guarded([&] { f().form->documents().openfile(file); });
        return f().form->currentDoc();
    }
    guarded(list().scripted, [&] { list().documents.openfile(file); });
    return list().documents.currentDoc();
}

void TestEncodings::openAndSave_data()
{
    QTest::addColumn<QString>("shown");    // the characters the editor shows
    // When empty, openAndSave opens the bytes Python gives for the shown text. A row gives its own
    // bytes when the page comes in a form other than the one the editor writes.
    QTest::addColumn<QByteArray>("file");  // empty: the editor's own form of `shown`
    QTest::addColumn<bool>("bom");         // the file (and the saved file) has a mark
    QTest::addColumn<QString>("encoding"); // what the rules choose
    QTest::addColumn<int>("reason");

    using R = pagecodec::Reason;
    const QString utf8Meta = u"<meta charset=\"utf-8\">\r\n"_s;
    QTest::newRow("UTF-8 mark") << Page << QByteArray() << true << u"UTF-8"_s
                                << int(R::ByteOrderMark);
    QTest::newRow("UTF-16LE mark")
        << Page << QByteArray() << true << u"UTF-16LE"_s << int(R::ByteOrderMark);
    QTest::newRow("UTF-16BE mark")
        << Page << QByteArray() << true << u"UTF-16BE"_s << int(R::ByteOrderMark);
    // No mark and no declaration: the zero byte after each ASCII letter is the only sign of
    // UTF-16. The page must also be saved without a mark.
    QTest::newRow("UTF-16LE without mark") << u"<html>\r\n"_s + Page << QByteArray() << false
                                           << u"UTF-16LE"_s << int(R::Utf16WithoutMark);
    QTest::newRow("UTF-16BE without mark") << u"<html>\u4e2d\u6587\r\n"_s << QByteArray() << false
                                           << u"UTF-16BE"_s << int(R::Utf16WithoutMark);
    // These bytes are valid UTF-8 too, but the declaration is looked at first and is the reason
    // given.
    QTest::newRow("meta charset") << utf8Meta + Page << QByteArray() << false << u"UTF-8"_s
                                  << int(R::Declaration);
    // Shift_JIS has no e with an acute accent, so the file holds a reference for it, which the
    // editor shows as the letter.
    QTest::newRow("meta http-equiv")
        << u"<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=Shift_JIS\">\r\n"
           u"<p>\u65e5\u672c\u8a9e\u306e\u30da\u30fc\u30b8 \u00e9</p>\r\n"_s
        << QByteArray() << false << u"Shift_JIS"_s << int(R::Declaration);
    QTest::newRow("xml declaration")
        << u"<?xml version=\"1.0\" encoding='EUC-JP'?>\r\n<p>\u65e5\u672c\u8a9e</p>\r\n"_s
        << QByteArray() << false << u"EUC-JP"_s << int(R::Declaration);
    // The curly quote and the euro sign are the bytes 92 and 80 in windows-1252. True ISO-8859-1
    // has control characters there, so this text would not come out if the label were taken at its
    // word.
    QTest::newRow("label iso-8859-1 is windows-1252")
        << u"<meta charset=\"ISO-8859-1\"><p>\u2019\u00e9\u20ac</p>\r\n"_s << QByteArray() << false
        << u"windows-1252"_s << int(R::Declaration);
    QTest::newRow("label us-ascii is windows-1252")
        << u"<meta charset=us-ascii><p>\u0153</p>\r\n"_s << QByteArray() << false
        << u"windows-1252"_s << int(R::Declaration);
    // The label is matched without its blanks, without regard to capitals, and under a spelling
    // other than the usual name.
    QTest::newRow("label with spaces and capitals")
        << u"<meta charset=\" UTF8 \"><p>\u2603</p>\r\n"_s << QByteArray() << false << u"UTF-8"_s
        << int(R::Declaration);
    // The Cyrillic letters are single bytes in KOI8-R, while the euro sign and the accented letter
    // are outside it and must be written as references.
    QTest::newRow("KOI8-R") << u"<meta charset=koi8-r><p>\u041f\u0440\u0438\u0432\u0435\u0442 "
                               u"\u20ac \u00e9</p>\r\n"_s
                            << QByteArray() << false << u"KOI8-R"_s << int(R::Declaration);
    QTest::newRow("windows-1251") << u"<meta charset=cp1251><p>\u041c\u0438\u0440</p>\r\n"_s
                                  << QByteArray() << false << u"windows-1251"_s
                                  << int(R::Declaration);
    QTest::newRow("ISO-8859-2") << u"<meta charset=latin2><p>\u0141\u00f3d\u017a</p>\r\n"_s
                                << QByteArray() << false << u"ISO-8859-2"_s << int(R::Declaration);
    // gb18030 covers all of Unicode, so the emoji is stored as bytes of its own and needs no
    // reference.
    QTest::newRow("gb18030") << u"<meta charset=gb18030><p>\u4e2d\u6587 \U0001F600</p>\r\n"_s
                             << QByteArray() << false << u"gb18030"_s << int(R::Declaration);
    QTest::newRow("Big5") << u"<meta charset=big5><p>\u4e2d\u6587\u7db2\u9801</p>\r\n"_s
                          << QByteArray() << false << u"Big5"_s << int(R::Declaration);
    QTest::newRow("EUC-KR") << u"<meta charset=euc-kr><p>\ud55c\uad6d\uc5b4</p>\r\n"_s
                            << QByteArray() << false << u"EUC-KR"_s << int(R::Declaration);
    QTest::newRow("valid UTF-8 without declaration")
        << Page << QByteArray() << false << u"UTF-8"_s << int(R::ValidUtf8);
    QTest::newRow("raw accented letters in UTF-8")
        << u"<p>Caf\u00e9 \u2603</p>\r\n"_s << QByteArray("<p>Caf\xc3\xa9 \xe2\x98\x83</p>\r\n")
        << false << u"UTF-8"_s << int(R::ValidUtf8);
    // Plain ASCII is valid UTF-8 as well, but without a byte above 7F nothing speaks for UTF-8,
    // and the page gets the fallback.
    QTest::newRow("ASCII only") << u"<p>plain &amp; simple</p>\r\n"_s << QByteArray() << false
                                << u"windows-1252"_s << int(R::Fallback);
    // The byte 92 cannot begin a UTF-8 sequence, which rules UTF-8 out; in windows-1252 it is the
    // curly quote.
    QTest::newRow("invalid UTF-8 without declaration")
        << u"<p>caf\u00e9 \u2019</p>\r\n"_s << QByteArray("<p>caf&eacute; \x92</p>\r\n") << false
        << u"windows-1252"_s << int(R::Fallback);
    // The page declares UTF-8, but a lone 92 is not valid there. It is read as windows-1252
    // instead, and this is the one row here that expects a notice.
    QTest::newRow("declaration that lies")
        << utf8Meta + u"<p>\u2019quoted\u2019 \u00e9</p>\r\n"_s
        << (utf8Meta.toLatin1() + "<p>\x92quoted\x92 &eacute;</p>\r\n") << false
        << u"windows-1252"_s << int(R::InvalidBytes);
    // The Chinese, the Cyrillic and the emoji have no byte in windows-1252, so the file holds
    // references for them. Opening must turn these into characters and saving must write them back
    // the same.
    QTest::newRow("characters outside windows-1252")
        << u"<p>\u4e2d\u6587 \u0416 \U0001F600 \u20ac</p>\r\n"_s << QByteArray() << false
        << u"windows-1252"_s << int(R::Fallback);
}

void TestEncodings::openAndSave()
{
    QFETCH(QString, shown);
    QFETCH(QByteArray, file);
    QFETCH(bool, bom);
    QFETCH(QString, encoding);
    QFETCH(int, reason);

    const QString codec = pythonCodec(encoding);
    const QByteArray ownForm = oracleBytes(shown, codec, bom);
    // A null result means that Python did not run, and without the oracle there is nothing to
    // compare with.
    if (ownForm.isNull())
        QSKIP("python3 cannot be run");
    if (file.isEmpty())
        file = ownForm;

    // Rows with InvalidBytes pass whatever detectEncoding answers; what they expect is checked on
    // the opened document, by its encoding and its notice.
    QCOMPARE(int(pagecodec::detectEncoding(file).reason) == reason ||
                 reason == int(pagecodec::Reason::InvalidBytes),
             true);
    TDocInfo *doc = open(file);
    QVERIFY(doc);
    QCOMPARE(doc->Editor->text(), shown);
    QCOMPARE(doc->Encoding, encoding);
    QCOMPARE(doc->ByteOrderMark, bom);
    // A notice must be there exactly when the declared encoding was given up for invalid bytes.
    QCOMPARE(doc->Notice.isEmpty(), reason != int(pagecodec::Reason::InvalidBytes));
    // Turning references into characters while opening must not count as an edit.
    QVERIFY(!doc->Editor->modified());

    list().runCommand(orvex::DocumentCommand::SaveFile);
    QVERIFY(list().dialogs->messages.isEmpty());
    // Compared with the editor's own form and not with the bytes opened, which differ in the rows
    // that give their own.
    QCOMPARE(readFileBytes(doc->Path), ownForm);
}

void TestEncodings::declarationForms_data()
{
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<QString>("label"); // empty: none found

    QTest::newRow("charset unquoted") << QByteArray("<meta charset=utf-8>") << u"utf-8"_s;
    QTest::newRow("charset self-closing") << QByteArray("<meta charset='koi8-r'/>") << u"koi8-r"_s;
    QTest::newRow("content with http-equiv")
        << QByteArray("<meta content=\"text/html;charset = 'gbk'\" http-equiv=content-type>")
        << u"gbk"_s;
    // A content attribute counts only in a tag that also has http-equiv; the row before has both,
    // in the reverse of the usual order.
    QTest::newRow("content without http-equiv")
        << QByteArray("<meta content=\"text/html; charset=gbk\">") << QString();
    QTest::newRow("in a comment") << QByteArray("<!-- <meta charset=utf-8> --><p>") << QString();
    // The tag with big5 has a name and no http-equiv, so the search passes over it and takes the
    // charset that follows.
    QTest::newRow("after other tags")
        << QByteArray("<!DOCTYPE html><html lang=\"en\"><head><title>t</title>"
                      "<meta name=x content=\"charset=big5\"><meta charset=\"euc-kr\">")
        << u"euc-kr"_s;
    // The tag stands inside a quoted attribute value, so it is text and not a tag.
    QTest::newRow("in an attribute value")
        << QByteArray("<a title=\"<meta charset=utf-8>\">") << QString();
    QTest::newRow("beyond the window")
        << QByteArray(pagecodec::DeclarationWindow, ' ') + "<meta charset=utf-8>" << QString();
    // The window's edge may cut a label short ("iso-8859-15" to "iso-8859-1",
    // "koi8-u" to "koi8"): only a value that ends inside it counts.
    const auto atTheEdge = [](const QByteArray &declaration, qsizetype cut) {
        // Pads with blanks so that exactly the first cut bytes of the declaration lie inside the
        // window and the rest beyond it.
        return QByteArray(pagecodec::DeclarationWindow - cut, ' ') + declaration;
    };
    // 15 bytes up to and including the quote, plus the 10 of iso-8859-1, make 25: the last digit
    // and the closing quote fall outside.
    QTest::newRow("quoted value cut at the edge")
        << atTheEdge("<meta charset=\"iso-8859-15\">", 25) << QString();
    // 14 bytes up to the value plus the 4 of koi8 make 18. Without a quote, the end of the window
    // must not be taken for the end of the value.
    QTest::newRow("unquoted value cut at the edge")
        << atTheEdge("<meta charset=koi8-u>", 18) << QString();
    // The value starts after 60 bytes, so 70 again ends at iso-8859-1.
    QTest::newRow("content cut at the edge")
        << atTheEdge(
               "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-15\">", 70)
        << QString();
    // The whole declaration is 23 bytes long, so its last byte is also the last in the window and
    // the label counts.
    QTest::newRow("whole at the edge") << atTheEdge("<meta charset=\"koi8-u\">", 23) << u"koi8-u"_s;
    // The label comes back as it is written, capitals included; finding the encoding it stands for
    // is a separate step.
    QTest::newRow("xml double-quoted")
        << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") << u"UTF-8"_s;
}

void TestEncodings::declarationForms()
{
    QFETCH(QByteArray, head);
    QFETCH(QString, label);
    const std::optional<QString> found = pagecodec::declaredLabel(head);
    // No label found becomes a null string, which compares equal to the empty one in the table.
    QCOMPARE(found.value_or(QString()), label);
}

// The encoding menu's change: saved in the new encoding, with references for
// what it cannot hold, and one notice about the declaration.
void TestEncodings::changingTheEncoding()
{
    // windows-1252 holds the accented letter and the euro sign and needs references for the rest;
    // KOI8-R holds the Cyrillic word and needs them for the others. The change of encoding thus
    // swaps which characters are written as references.
    const QString text =
        u"<meta charset=\"windows-1252\">\r\n<p>\u00e9 \u20ac \u041c\u0438\u0440 \u4e2d</p>\r\n"_s;
    const QByteArray file = oracleBytes(text, u"cp1252"_s, false);
    if (file.isNull())
        QSKIP("python3 cannot be run");
    TDocInfo *doc = open(file);
    QVERIFY(doc && doc->Notice.isEmpty());
    QCOMPARE(doc->Editor->text(), text);

    doc->setEncoding(u"KOI8-R"_s);
    // The text is the same, but the bytes to be saved are not, so the document counts as modified.
    QVERIFY(doc->Editor->modified());
    // The text still declares windows-1252, which no longer agrees with the encoding chosen; the
    // notice names it.
    QVERIFY2(doc->Notice.contains(u"windows-1252"_s), qPrintable(doc->Notice));
    list().runCommand(orvex::DocumentCommand::SaveFile);
    QCOMPARE(readFileBytes(doc->Path), oracleBytes(text, u"koi8_r"_s, false));
    QVERIFY(doc->Notice.isEmpty());

    doc->setEncoding(u"UTF-16LE"_s);
    // Choosing UTF-16 also turns the mark on. The declaration left in the text names another
    // encoding, so the mark is what identifies the page when it is opened again.
    QVERIFY(doc->ByteOrderMark);
    list().runCommand(orvex::DocumentCommand::SaveFile);
    QCOMPARE(readFileBytes(doc->Path), oracleBytes(text, u"utf-16-le"_s, true));

    // Opened again: the same text, from the bytes the editor wrote.
    const QString saved = doc->Path;
    list().runCommand(orvex::DocumentCommand::CloseFile);
    list().documents.openfile(saved);
    QCOMPARE(list().documents.currentDoc()->Editor->text(), text);
    // The mark wins over the windows-1252 still declared in the text.
    QCOMPARE(list().documents.currentDoc()->Encoding, u"UTF-16LE"_s);
}

void TestEncodings::encodingMenuAndStatusLine()
{
    // Made before open(), which then puts the page into this window.
    f(); // the whole window
    TDocInfo *doc = open("<meta charset=windows-1252>\r\n<p>caf&eacute;</p>\r\n");
    QVERIFY(doc);
    auto *menu = f().form->findChild<QMenu *>(u"Encoding1"_s);
    QVERIFY(menu);
    Q_EMIT menu->aboutToShow(); // the items are made when it is first shown
    QAction *utf8 = nullptr;
    for (QAction *item : menu->actions()) {
        QVERIFY(!item->text().isEmpty());
        // The item is found by the encoding stored in its property, so the test does not depend on
        // the wording of the menu.
        if (item->property("encoding").toString() == encodings::Utf8)
            utf8 = item;
    }
    QVERIFY(utf8 && utf8->isCheckable());
    // One item for each encoding offered, with no separators among them.
    QCOMPARE(menu->actions().size(), encodings::offered().size());
    const auto *encodingField = f().form->findChild<QLabel *>(u"EncodingLabel"_s);
    const auto *noticeField = f().form->findChild<QLabel *>(u"EncodingNotice"_s);
    QVERIFY(encodingField && noticeField);

    // The status line is filled by the timer's handler. Calling it directly shows the new state
    // without waiting for the timer.
    f().form->Timer1Timer();
    QCOMPARE(encodingField->text(), u"windows-1252"_s);
    QCOMPARE(noticeField->text(), QString());
    QCOMPARE(child<QLabel>(*f().form, "Label2")->text(), QString());

    utf8->trigger();
    f().form->Timer1Timer();
    QCOMPARE(doc->Encoding, encodings::Utf8);
    QCOMPARE(encodingField->text(), u"UTF-8"_s);
    // The page declares windows-1252 but is now to be saved as UTF-8.
    QVERIFY(noticeField->text().contains(u"declaration"_s));
    QCOMPARE(child<QLabel>(*f().form, "Label2")->text(), u"Modified"_s);
    QCOMPARE(child<QLabel>(*f().form, "Label1")->text(), u"36/42 bytes "_s);

    // The document is modified, so closing it asks whether to save; the answer has to be queued
    // before the command runs.
    f().dialogs->messageAnswers << MsgResult::No; // nothing saved
    f().form->runCommand(orvex::DocumentCommand::CloseFile);
    f().form->Timer1Timer();
    QCOMPARE(encodingField->text(), QString());
    // With no document left there is nothing whose encoding could be changed.
    QVERIFY(!menu->isEnabled());
}

void TestEncodings::badInput_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<QString>("notice"); // a part of the notice; empty: none

    // An unknown label does not end the detection: the bytes are valid UTF-8 and are read so, and
    // the notice names the label.
    QTest::newRow("unknown encoding declared")
        << QByteArray("<meta charset=\"klingon\"><p>caf\xc3\xa9</p>")
        << u"<meta charset=\"klingon\"><p>caf\u00e9</p>"_s << u"UTF-8"_s << u"klingon"_s;
    // C3 opens a two-byte sequence that never ends, so the whole file is read as windows-1252. The
    // three bytes of the mark then show up as characters too.
    QTest::newRow("sequence cut at the end")
        << QByteArray("\xEF\xBB\xBFz\xC3") << u"\u00ef\u00bb\u00bfz\u00c3"_s << u"windows-1252"_s
        << u"byte-order mark"_s;
    QTest::newRow("mark and nothing else")
        << QByteArray("\xEF\xBB\xBF") << QString() << u"UTF-8"_s << QString();
    // The length is given because the bytes contain zeros, at which a plain C string would stop.
    // After the mark come one whole unit and a single byte, which cannot be UTF-16; in the
    // fallback the text ends at the first NUL.
    QTest::newRow("UTF-16 mark and odd byte")
        << QByteArray("\xFF\xFE<\0\0", 5) << u"\u00ff\u00fe<"_s << u"windows-1252"_s
        << u"UTF-16LE"_s;
    // The unit D800 is the first half of a surrogate pair, and the unit after it is 0000, not a
    // second half.
    QTest::newRow("UTF-16 surrogate alone")
        << QByteArray("\xFE\xFF\xD8\x00\x00\x00", 6) << u"\u00fe\u00ff\u00d8"_s << u"windows-1252"_s
        << u"UTF-16BE"_s;
    // The literal is split after FE because the letter a is a hexadecimal digit and would be read
    // as part of the escape. The zero byte within a unit belongs to its letter; the two zero units
    // at the end are the padding the notice speaks of.
    QTest::newRow("NUL in UTF-16 is a character, not the end")
        << QByteArray("\xFF\xFE"
                      "a\0b\0\0\0\0\0",
                      10)
        << u"ab"_s << u"UTF-16LE"_s << u"padded"_s;
    // Without a mark, UTF-16 is told by its first units; a pair of
    // surrogates across the end of those units is still UTF-16.
    const QString pairAcross = u'<' + QString(2046, u'a') + u"\U0001F600p>"_s;
    // utf16() gives the units in the machine's own byte order, so the expected UTF-16LE holds on a
    // little-endian machine.
    QTest::newRow("UTF-16 without a mark, a pair across the first units")
        << QByteArray(reinterpret_cast<const char *>(pairAcross.utf16()), pairAcross.size() * 2)
        << pairAcross << u"UTF-16LE"_s << QString();
    // The entity name is broken off by the NUL and stays as typed; it is neither completed nor
    // turned into a character.
    QTest::newRow("NUL inside an entity ends the text")
        << QByteArray("a&shy\0\0", 7) << u"a&shy"_s << u"windows-1252"_s << u"padded"_s;
    // 82 begins a two-byte character whose second byte is missing. In windows-1252 it is the low
    // quote, U+201A.
    QTest::newRow("Shift_JIS cut at the end")
        << QByteArray("<meta charset=sjis>\x82") << u"<meta charset=sjis>\u201a"_s
        << u"windows-1252"_s << u"Shift_JIS"_s;
    // Valid bytes whose characters the encoding writes as other bytes (the
    // duplicate rows of Shift_JIS, EUC-JP and Big5): reading them so would
    // change the bytes at the next save.
    QTest::newRow("Shift_JIS NEC row 13 duplicate")
        << QByteArray("<meta charset=sjis>\x87\x90") << u"<meta charset=sjis>\u2021\u0090"_s
        << u"windows-1252"_s << u"Shift_JIS"_s;
    QTest::newRow("Shift_JIS NEC-selected IBM duplicate")
        << QByteArray("<meta charset=sjis>\xED\x40") << u"<meta charset=sjis>\u00ed@"_s
        << u"windows-1252"_s << u"Shift_JIS"_s;
    QTest::newRow("EUC-JP duplicate")
        << QByteArray("<meta charset=euc-jp>\xAD\xF0") << u"<meta charset=euc-jp>\u00ad\u00f0"_s
        << u"windows-1252"_s << u"EUC-JP"_s;
    QTest::newRow("Big5 duplicate")
        << QByteArray("<meta charset=big5>\xA2\xCC") << u"<meta charset=big5>\u00a2\u00cc"_s
        << u"windows-1252"_s << u"Big5"_s;
}

// Never a replacement character, never a lost byte: the fallback keeps every
// byte as a character, and the notice says which encoding and why.
void TestEncodings::badInput()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, shown);
    QFETCH(QString, encoding);
    QFETCH(QString, notice);
    TDocInfo *doc = open(file);
    QVERIFY(doc);
    QCOMPARE(doc->Editor->text(), shown);
    QCOMPARE(doc->Encoding, encoding);
    if (notice.isEmpty())
        QCOMPARE(doc->Notice, QString());
    else
        QVERIFY2(doc->Notice.contains(notice), qPrintable(doc->Notice));
    // U+FFFD would stand for bytes that could no longer be written back.
    QVERIFY(!doc->Editor->text().contains(QChar(0xFFFD)));
    // Holds only for the page that is a mark and nothing else.
    if (shown.isEmpty()) {
        list().runCommand(orvex::DocumentCommand::SaveFile); // an empty page keeps its mark
        QCOMPARE(readFileBytes(doc->Path), file);
    }
}

void TestEncodings::filesThatAreNotPages()
{
    const QString fifo = path(u"fifo.htm"_s);
    // Opening a fifo that has no writer would normally block. The mode lets the owner read it, so
    // a refusal comes from the kind of file and not from its permissions.
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString folder = path(u"folder.htm"_s);
    QVERIFY(QDir().mkpath(folder));
    // /dev/zero never ends, so an attempt to read it to its end would not finish either.
    for (const QString &file : {fifo, folder, u"/dev/zero"_s}) {
        QElapsedTimer timer;
        timer.start();
        guarded(list().scripted, [&] { list().documents.openfile(file); });
        QVERIFY(timer.elapsed() < 5000);
        QCOMPARE(list().dialogs->messageTexts(), QStringList{u"Cannot open file %1"_s.arg(file)});
        QVERIFY(list().documents.DocList().empty());
        // Cleared so that the next file is compared with its own message alone.
        list().dialogs->messages.clear();
    }
}

void TestEncodings::sizeLimit()
{
    const QString file = path(u"big.htm"_s);
    // One byte more than 4K, to test both sides of the limit: a file exactly as long as the limit
    // is still read.
    writeFileBytes(file, QByteArray(4097, 'x'));
    QCOMPARE(readPageFile(file, 4097).size(), 4097);
    try {
        readPageFile(file, 4096);
        QFAIL("a file over the limit was read");
    } catch (const PlatformError &error) {
        QCOMPARE(error.message(), u"Text greater than 4K"_s);
    }
    // A file whose size says nothing of its content (it grows as it is
    // read): read to its end, and refused past the limit all the same.
    const QByteArray status = readPageFile(u"/proc/self/status"_s);
    QVERIFY(status.startsWith("Name:"));
    QVERIFY(status.size() > 100);
    // The limit applies to the bytes actually read: the content was just seen to be longer than
    // 100.
    QVERIFY_THROWS_EXCEPTION(PlatformError, readPageFile(u"/proc/self/status"_s, 100));
    QCOMPARE(tooLargeMessage(DefaultPageLimit), u"Text greater than 64M"_s);
    QVERIFY(DefaultPageLimit >= 64 * 1024 * 1024);
}

void TestEncodings::templateEncoding_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("encoding");
    QTest::newRow("mark") << QByteArray("\xEF\xBB\xBF<p>\xC3\xA9</p>") << u"UTF-8"_s;
    QTest::newRow("declaration") << QByteArray("<meta charset=koi8-r><p>\xF0</p>") << u"KOI8-R"_s;
    // The bytes are valid UTF-8, and an opened page with such bytes and no declaration is taken as
    // UTF-8. A template is not: without a mark or a declaration it gets windows-1252.
    QTest::newRow("neither") << QByteArray("<p>\xC3\xA9</p>") << u"windows-1252"_s;
}

void TestEncodings::templateEncoding()
{
    f(); // the whole window
    QFETCH(QByteArray, file);
    QFETCH(QString, encoding);
    const QString templateFile = path(u"template.htm"_s);
    writeFileBytes(templateFile, file);
    // The names and the files are parallel lists, so both need an entry at the same index. Index 0
    // is the blank document without a file, index 1 the file just written.
    f().form->templates().TemplateNames = QStringList{u"Blank Document"_s, u"Mine"_s};
    f().form->templates().TemplateFiles =
        QStringList{QString::fromLatin1(tools::NoTemplateFile), templateFile};
    f().form->templates().TemplateIndex = 1;
    f().form->CreateTemplateDoc();
    TDocInfo *doc = f().form->currentDoc();
    QVERIFY(doc);
    QCOMPARE(doc->Encoding, encoding);
}

QTEST_MAIN(TestEncodings)
#include "tst_encodings.moc"
