// Preview in Browser: a saved page opens as its own file, any other as a
// temporary copy that resolves its relative addresses as the saved page will.
#include "files.h"
#include "pages/encodings.h"
#include "toolmenufixture.h"
#include "tools/preview.h"
#include "ui/beep.h"
#include "widgets.h"

#include <QDesktopServices>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>

#include <sys/wait.h>
#include <unistd.h>

// Stands in for the browser: records what the desktop was asked to open.
class BrowserRecorder : public QObject
{
    Q_OBJECT

public:
    // Addresses in the order they were opened. Tests compare its size with the number of previews
    // they ran, so it has to start empty.
    QList<QUrl> opened;

public Q_SLOTS:
    void open(const QUrl &url) { opened << url; }
};

// Each test builds its own ToolMenuFixture, runs the preview command and inspects the address that
// reached the recorder, then the bytes of the file behind it. The recorder and the page folder are
// shared by the whole run, so tests use file names of their own, and the data rows that share
// Index.htm rewrite it before opening it.
class TestPreview : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    // Runs before each test and each data row, so addresses from an earlier one are not counted.
    void init() { m_browser.opened.clear(); }
    void changedDocumentOpensACopy_data();
    void changedDocumentOpensACopy();
    void utf8DocumentCopyIsWhatASaveWrites();
    void savedUnchangedDocumentOpensItsFile();
    void newDocumentCopyHasNoBase();
    void copiesAreGoneWhenTheProgramEnds();
    void foldersOfKilledProgramsGo();
    void noDocumentBeeps();
    void noBrowserIsReported();

private:
    // Opens the file as a document, then replaces its text (a change).
    orvex::TDocInfo *openChanged(ToolMenuFixture &f, const QString &path, const QString &text);
    // The previews go to the recorder instead of a browser.
    void record(ToolMenuFixture &f)
    {
        // Returning true tells the preview that the page was opened; noBrowserIsReported installs
        // an opener that returns false to get the error path. The lambda holds this, which is fine
        // because the fixtures are local to the tests and go before the test object does.
        f.preview.setOpener([this](const QUrl &url) {
            m_browser.open(url);
            return true;
        });
    }

    BrowserRecorder m_browser;
    QTemporaryDir m_pages;
};

void TestPreview::initTestCase()
{
    // Keeps settings and data that go through QStandardPaths out of the user's own folders.
    QStandardPaths::setTestModeEnabled(true);
    // A second net under setOpener: a file address handed to QDesktopServices also lands in the
    // recorder and starts no browser.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &m_browser, "open");
}

void TestPreview::cleanupTestCase()
{
    // Done while m_browser still exists, so Qt keeps no handler pointing at a destroyed object.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
}

// Returns the current document with its text replaced and its modified flag set, while the file
// keeps its old bytes. That difference is what makes the preview write a copy.
orvex::TDocInfo *TestPreview::openChanged(ToolMenuFixture &f, const QString &path,
                                          const QString &text)
{
    f.documents.openfile(path);
    orvex::TDocInfo *doc = f.documents.currentDoc();
    doc->Editor->selectAll();
    doc->Editor->insertPlainText(text);
    return doc;
}

void TestPreview::changedDocumentOpensACopy_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expectedStart"); // the copy's text before the page's first line
    QTest::addColumn<bool>("baseAdded");
    // The tag goes directly behind <HEAD>, before the line break that followed it, so the expected
    // start has no CR LF between the two.
    QTest::newRow("after HEAD") << QStringLiteral("<HTML>\r\n<HEAD>\r\n<TITLE>caf\u00e9</TITLE>")
                                << QStringLiteral("<HTML>\r\n<HEAD><BASE HREF=") << true;
    // The search for HEAD has to accept lower case and attributes, and the tag goes after the
    // closing bracket of the whole element start.
    QTest::newRow("HEAD with attributes")
        << QStringLiteral("<head profile=\"x\">\r\n<IMG SRC=\"pic.gif\">")
        << QStringLiteral("<head profile=\"x\"><BASE HREF=") << true;
    // With no HEAD to follow, the tag becomes the very first text of the copy.
    QTest::newRow("no HEAD") << QStringLiteral("<P>caf\u00e9 <IMG SRC=\"pic.gif\">")
                             << QStringLiteral("<BASE HREF=") << true;
    // A page that names its own base address keeps it. A second one in front would take precedence
    // in the browser and change where the links lead.
    QTest::newRow("own BASE kept")
        << QStringLiteral("<HEAD>\r\n<BASE HREF=\"http://example.com/\">\r\n</HEAD>")
        << QStringLiteral("<HEAD>\r\n<BASE HREF=\"http://example.com/\">") << false;
    // A BASE that sets only a target gives no address, so it does not count as the page's own and
    // the folder's address is still added.
    QTest::newRow("BASE without address")
        << QStringLiteral("<HEAD>\r\n<BASE TARGET=\"_top\">\r\n</HEAD>")
        << QStringLiteral("<HEAD><BASE HREF=") << true;
}

void TestPreview::changedDocumentOpensACopy()
{
    QFETCH(QString, text);
    QFETCH(QString, expectedStart);
    QFETCH(bool, baseAdded);
    // A folder name that needs escaping in an address.
    const QString folder = m_pages.filePath(QStringLiteral("my pages #1"));
    const QString path = folder + QStringLiteral("/Index.htm");
    // Differs from the editor's text, so the last check can tell whether the preview touched the
    // file.
    const QByteArray onDisk = "<P>old\r\n";
    writeFileBytes(path, onDisk);

    ToolMenuFixture f;
    record(f);
    // U+4E2D is not in Windows-1252, so it has to come out as a decimal entity: 0x4E2D is 20013,
    // hence &#20013; below.
    orvex::TDocInfo *doc = openChanged(f, path, text + QStringLiteral(" \u4e2d"));
    QVERIFY(doc->Editor->modified());
    // Noted before the preview, because building the copy must neither add nor drop an undo step.
    const bool undoBefore = doc->Editor->document()->isUndoAvailable();
    const QString textBefore = doc->Editor->text();

    child<QAction>(f.actionOwner, "PreviewInBrowser1")->trigger();

    QCOMPARE(m_browser.opened.size(), 1);
    const QString copy = m_browser.opened.first().toLocalFile();
    // The copy lies in the preview's own folder, not beside the page, and its name still ends with
    // the page's name.
    QVERIFY2(copy.startsWith(f.preview.temporaryFolder() + QLatin1Char('/')), qPrintable(copy));
    QVERIFY(copy.endsWith(QLatin1String("Index.htm")));

    // Written as the document's save writes it: Windows-1252 with entities.
    const QByteArray bytes = readFileBytes(copy);
    // In UTF-8 the e-acute would be C3 A9, so a C3 byte would reveal the wrong encoding.
    QVERIFY(!bytes.contains("\xc3"));
    if (text.contains(u'\u00e9'))
        QVERIFY(bytes.contains("caf&eacute;"));
    // The editor's text has no final line break; writing adds the CR LF.
    QVERIFY(bytes.endsWith(" &#20013;\r\n"));
    const QString copyText = QString::fromLatin1(bytes);
    QVERIFY2(copyText.startsWith(expectedStart), qPrintable(copyText));

    // The base address makes a relative address land in the document's folder.
    static const QRegularExpression base(QStringLiteral("<BASE HREF=\"([^\"]*)\">"));
    const QRegularExpressionMatch match = base.match(copyText);
    // In the row with its own BASE the pattern matches too, but the address begins with http:, so
    // looking for file: separates an added tag from one the page brought along.
    QCOMPARE(match.hasMatch() && match.captured(1).startsWith(QLatin1String("file:")), baseAdded);
    if (baseAdded) {
        // Resolving replaces what follows the last slash of the base, so the base has to lead into
        // the folder itself. The "#" in the folder name must be escaped, or it would start a
        // fragment and cut the path at "my pages ".
        const QUrl resolved = QUrl(match.captured(1)).resolved(QUrl(QStringLiteral("pic.gif")));
        QCOMPARE(resolved.toLocalFile(), folder + QStringLiteral("/pic.gif"));
        QCOMPARE(copyText.count(QStringLiteral("<BASE HREF=\"file:")), 1);
    }

    // The document, its file and its flags are as they were.
    QCOMPARE(doc->Editor->text(), textBefore);
    QVERIFY(doc->Editor->modified());
    QCOMPARE(doc->Editor->document()->isUndoAvailable(), undoBefore);
    QVERIFY(doc->Saved);
    QCOMPARE(doc->Path, path);
    QCOMPARE(readFileBytes(path), onDisk);
}

void TestPreview::utf8DocumentCopyIsWhatASaveWrites()
{
    const QString path = m_pages.filePath(QStringLiteral("snow.htm"));
    // E2 98 83 is the snowman and E2 82 AC the euro sign. The file on disk has to be UTF-8
    // already, since the document takes its encoding when it is opened.
    writeFileBytes(path, "<HTML>\r\n<HEAD>\r\n<meta charset=\"utf-8\">\r\n"
                         "<TITLE>\xe2\x98\x83 \xe2\x82\xac</TITLE>\r\n</HEAD>\r\n"
                         "<BODY>\r\n<P>old\r\n");
    ToolMenuFixture f;
    record(f);
    orvex::TDocInfo *doc =
        openChanged(f, path,
                    QStringLiteral("<HTML>\r\n<HEAD>\r\n<meta charset=\"utf-8\">\r\n"
                                   "<TITLE>\u2603 \u20ac</TITLE>\r\n</HEAD>\r\n<BODY>\r\n"
                                   "<P>caf\u00e9 \u2603 \u20ac <IMG SRC=\"pic.gif\">"));
    QCOMPARE(doc->Encoding, orvex::encodings::Utf8);
    QVERIFY(!doc->ByteOrderMark);

    f.runCommand(orvex::tools::ToolCommand::PreviewInBrowser);
    QCOMPARE(m_browser.opened.size(), 1);
    const QByteArray copy = readFileBytes(m_browser.opened.first().toLocalFile());

    // The BASE goes in after <HEAD>, naming the document's folder.
    static const QRegularExpression base(QStringLiteral("<BASE HREF=\"([^\"]*)\">"));
    const QRegularExpressionMatch match = base.match(QString::fromUtf8(copy));
    QVERIFY2(match.hasMatch(), copy.constData());
    QVERIFY(copy.startsWith("<HTML>\r\n<HEAD><BASE HREF=\"file:"));
    QCOMPARE(QUrl(match.captured(1)).resolved(QUrl(QStringLiteral("pic.gif"))).toLocalFile(),
             m_pages.filePath(QStringLiteral("pic.gif")));

    // Without it, the copy holds the very bytes a save writes: UTF-8, the
    // accented letters as entities, the rest as themselves.
    const QByteArray baseTag = match.captured(0).toUtf8();
    // Exactly one occurrence, so cutting it out below leaves the rest of the page as it was
    // written.
    QCOMPARE(copy.count(baseTag), 1);
    // QByteArray::remove changes the array in place. Working on a second one keeps the positions
    // found in copy valid.
    QByteArray withoutBase = copy;
    withoutBase.remove(copy.indexOf(baseTag), baseTag.size());
    QVERIFY(withoutBase.contains("<TITLE>\xe2\x98\x83 \xe2\x82\xac</TITLE>"));
    QVERIFY(
        withoutBase.endsWith("<P>caf&eacute; \xe2\x98\x83 \xe2\x82\xac <IMG SRC=\"pic.gif\">\r\n"));
    const QString second = m_pages.filePath(QStringLiteral("snow-saved.htm"));
    // The answer has to be queued before SaveDocument(true) asks for a file name. Saving under a
    // second name gives a reference to compare with, written from the same unchanged text.
    f.dialogs->fileAnswers << second;
    QVERIFY(doc->SaveDocument(true));
    QCOMPARE(withoutBase, readFileBytes(second));
}

void TestPreview::savedUnchangedDocumentOpensItsFile()
{
    const QString path = m_pages.filePath(QStringLiteral("saved.htm"));
    writeFileBytes(path, "<P>caf&eacute;\r\n");
    ToolMenuFixture f;
    record(f);
    f.documents.openfile(path);
    // Both conditions matter: the document has a file and no changes. Only then may the browser
    // get the page itself.
    QVERIFY(!f.memo()->modified());
    QCOMPARE(child<QAction>(f.actionOwner, "PreviewInBrowser1")->shortcut(),
             QKeySequence(Qt::Key_F9));
    f.runCommand(orvex::tools::ToolCommand::PreviewInBrowser);
    QCOMPARE(m_browser.opened, QList<QUrl>{QUrl::fromLocalFile(path)});
    QVERIFY(f.preview.temporaryFolder().isEmpty()); // no copy, no folder
}

void TestPreview::newDocumentCopyHasNoBase()
{
    ToolMenuFixture f;
    record(f);
    // An unsaved document needs a copy even though it is unmodified, as it has no file to show.
    // The accented letter proves that the copy is encoded like a save.
    f.addDocument(QStringLiteral("<P>new \u00e9"));
    f.runCommand(orvex::tools::ToolCommand::PreviewInBrowser);
    QCOMPARE(m_browser.opened.size(), 1);
    // There is no folder the page will be saved in yet.
    QCOMPARE(readFileBytes(m_browser.opened.first().toLocalFile()),
             QByteArray("<P>new &eacute;\r\n"));
    // Writing the copy must not count as a save, so the document still has no path.
    QVERIFY(!f.memo()->modified());
    QVERIFY(!f.documents.currentDoc()->Saved);
    QVERIFY(f.documents.currentDoc()->Path.isEmpty());
}

void TestPreview::copiesAreGoneWhenTheProgramEnds()
{
    // Held by pointer so that the test can destroy the fixture midway, as the end of a program
    // would, and then look at what is left on disk.
    auto f = std::make_unique<ToolMenuFixture>();
    record(*f);
    f->addDocument(QStringLiteral("<P>one"));
    f->runCommand(orvex::tools::ToolCommand::PreviewInBrowser);
    f->addDocument(QStringLiteral("<P>two"), QStringLiteral("doc2"));
    f->runCommand(orvex::tools::ToolCommand::PreviewInBrowser);
    QCOMPARE(m_browser.opened.size(), 2);
    // Two unsaved documents need different file names, or the second preview would overwrite the
    // page shown for the first.
    QVERIFY(m_browser.opened[0] != m_browser.opened[1]);
    // Read now, because the preview object that knows the folder is gone after the reset.
    const QString folder = f->preview.temporaryFolder();
    for (const QUrl &url : m_browser.opened)
        QVERIFY(QFile::exists(url.toLocalFile()));
    f.reset();
    QVERIFY(!QFileInfo::exists(folder));
}

// A start makes no folder; the first copy makes one and takes away those of
// this user's programs that were killed, not those of programs that run.
void TestPreview::foldersOfKilledProgramsGo()
{
    QTemporaryDir temporary;
    const QByteArray oldTemporary = qgetenv("TMPDIR");
    // Qt takes its temporary folder from TMPDIR on Unix. With a private one, the folders listed
    // and removed here are just those this test made.
    qputenv("TMPDIR", QFile::encodeName(temporary.path()));
    // Yields the number of a process that has certainly ended. The child leaves by _exit, so it
    // runs none of the parent's exit handlers, and waitpid collects it; until then it would remain
    // as a zombie and its number would still be in use.
    const pid_t ended = ::fork();
    if (ended == 0)
        ::_exit(0);
    QCOMPARE(::waitpid(ended, nullptr, 0), ended);
    const QDir tmp(temporary.path());
    const QString killed = QStringLiteral("orvex-%1-aB3dE6").arg(ended);
    // The parent process stays alive throughout the test, so its number stands for a program that
    // is running.
    const QString running = QStringLiteral("orvex-%1-aB3dE6").arg(::getppid());
    // Begins like a preview folder but carries no process number, so it must be left alone.
    const QString other = QStringLiteral("orvex-notes");
    for (const QString &name : {killed, running, other}) {
        QVERIFY(tmp.mkpath(name + QStringLiteral("/inner")));
        writeFileBytes(tmp.filePath(name + QStringLiteral("/1-untitled.htm")), "<P>x");
    }
    {
        // The inner block ends the fixture before the last listing, which therefore also proves
        // that its own folder is gone.
        ToolMenuFixture f;
        record(f);
        QVERIFY(f.preview.temporaryFolder().isEmpty());
        // Still three: creating the preview has neither made a folder nor removed one.
        QCOMPARE(tmp.entryList({QStringLiteral("orvex-*")}, QDir::Dirs).size(), 3);
        f.addDocument(QStringLiteral("<P>one"));
        f.runCommand(orvex::tools::ToolCommand::PreviewInBrowser);
        const QString folder = f.preview.temporaryFolder();
        QCOMPARE(QFileInfo(folder).absolutePath(), tmp.absolutePath());
        QVERIFY(QFileInfo(folder).fileName().startsWith(
            QStringLiteral("orvex-%1-").arg(QCoreApplication::applicationPid())));
        QVERIFY(!tmp.exists(killed));
        QVERIFY(tmp.exists(running) && tmp.exists(other));
    }
    // The listing is sorted by name, and digits come before letters, so the numbered folder
    // precedes orvex-notes.
    QCOMPARE(tmp.entryList({QStringLiteral("orvex-*")}, QDir::Dirs), QStringList({running, other}));
    qputenv("TMPDIR", oldTemporary);
}

void TestPreview::noDocumentBeeps()
{
    ToolMenuFixture f;
    record(f);
    // The counter runs on across tests, so only its increase is compared.
    const int beeps = orvex::beepCount();
    child<QAction>(f.actionOwner, "PreviewInBrowser1")->trigger();
    QCOMPARE(orvex::beepCount(), beeps + 1);
    QVERIFY(m_browser.opened.isEmpty());
}

void TestPreview::noBrowserIsReported()
{
    ToolMenuFixture f;
    f.addDocument(QStringLiteral("<P>x"));
    QList<QUrl> asked;
    // Returning false plays a desktop that could not open the page. The preview has to ask once
    // and then report the path of the copy it made.
    f.preview.setOpener([&asked](const QUrl &url) {
        asked << url;
        return false;
    });
    f.runCommand(orvex::tools::ToolCommand::PreviewInBrowser);
    QCOMPARE(asked.size(), 1);
    QCOMPARE(f.dialogs->messages.size(), 1);
    QCOMPARE(f.dialogs->messages.first().type, orvex::MsgType::Error);
    QVERIFY(f.dialogs->messages.first().text.contains(asked.first().toLocalFile()));
}

QTEST_MAIN(TestPreview)
#include "tst_preview.moc"
