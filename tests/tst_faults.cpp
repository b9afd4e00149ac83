// Failures of the file system while saving: a full disk (the file size limit),
// a folder that cannot be written, a file deleted or replaced by a folder
// while its document is open. Whatever fails, nothing is lost: the old file
// stays whole and the document keeps its changes.
#include "files.h"
#include "files/errors.h"
#include "filesizelimit.h"
#include "formfixture.h"
#include "project/projectfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

using orvex::MsgType;
using orvex::TDocInfo;

namespace {

using namespace Qt::StringLiterals;

// In bytes, and less than the pages of 200 and 20000 characters and the project's twenty file
// names, 290 characters in all, that are saved under it.
constexpr rlim_t SmallLimit = 64;

// A file that cannot be opened gives a marker text, so it does not pass for an empty file. Two
// such reads compare equal, though, so a test that compares before and after has to make sure that
// the file was there at first.
QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// An edit as the user makes it: one undo step that raises the modified flag.
void typeOver(orvex::TMemo *editor, const QString &text)
{
    editor->selectAll();
    editor->insertPlainText(text);
}

// A path in a folder that no process can create files in, or empty.
QString unwritableFolderPath(const QString &kind, const QTemporaryDir &dir)
{
    // A path below a regular file fails for root as well, since no name can be looked up or
    // created in something that is not a folder.
    if (kind == u"parent is a file"_s) {
        const QString blocker = dir.filePath(u"plain-file"_s);
        writeFileBytes(blocker, "not a folder");
        return blocker + u"/page.htm"_s;
    }
    if (kind == u"pseudo file system"_s)
        return QFileInfo::exists(u"/proc/self"_s) ? u"/proc/orvex-page.htm"_s : QString();
    // Permission bits stop only a process without the rights to ignore them.
    if (geteuid() == 0)
        return {};
    // The folder may be listed and entered but not written to, so creating a file in it fails. A
    // kind that matches neither test above ends up here, as the text is not checked again.
    const QString folder = dir.filePath(u"read-only"_s);
    QDir().mkpath(folder);
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
    return folder + u"/page.htm"_s;
}

} // namespace

class TestFaults : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void documentSaveAtFileSizeLimitKeepsOldFile_data();
    void documentSaveAtFileSizeLimitKeepsOldFile();
    void documentSaveIntoUnwritableFolder_data();
    void documentSaveIntoUnwritableFolder();
    void fileDeletedWhileOpenIsWrittenAgain();
    void fileReplacedByFolder();
    void settingsFileUnwritable();
    void settingsFileAtFileSizeLimit();
    void settingsUnwritableAtStartUp();
    void projectFileUnwritable();
    void projectFileAtFileSizeLimit();

private:
    TDocInfo *openDocument(FormFixture &fixture, const QString &path);
    // Shared by the whole run, so the tests need different file names. The two rows of the
    // document size limit test both use limit.htm, which each of them writes anew before opening
    // it.
    QTemporaryDir m_dir;
};

void TestFaults::initTestCase()
{
    QVERIFY(m_dir.isValid());
}

// The pointer is borrowed: the document list owns the document, so the pointer dangles once the
// document is closed. The last entry is taken for the one just opened, which suits a form with no
// other document. Clearing the flag makes a later modified() the result of the test's own edit.
TDocInfo *TestFaults::openDocument(FormFixture &fixture, const QString &path)
{
    fixture.form->documents().openfile(path);
    if (fixture.form->documents().DocList().empty())
        return nullptr;
    TDocInfo *doc = fixture.form->documents().DocList().back().get();
    doc->Editor->setModified(false);
    return doc;
}

void TestFaults::documentSaveAtFileSizeLimitKeepsOldFile_data()
{
    QTest::addColumn<int>("length");
    // Below and above the size that the file's write buffer holds.
    QTest::newRow("small page") << 200;
    // The short page can wait in the buffer, so its error may show only when the buffer is
    // flushed, while the long one reaches the disk during writing. Both must end in the same
    // message and leave the old file whole.
    QTest::newRow("large page") << 20000;
}

void TestFaults::documentSaveAtFileSizeLimitKeepsOldFile()
{
    QFETCH(int, length);
    const QString text(length, u'x');
    FormFixture fixture;
    const QString path = m_dir.filePath(u"limit.htm"_s);
    const QByteArray old = "<HTML>old content</HTML>\r\n";
    writeFileBytes(path, old);
    TDocInfo *doc = openDocument(fixture, path);
    QVERIFY(doc);
    typeOver(doc->Editor, text);
    QVERIFY(doc->Editor->modified());
    {
        // The block lifts the limit before the second save below, which has to write 202 or 20002
        // bytes: the text and a line end.
        FileSizeLimit limit(SmallLimit);
        QVERIFY(limit.active());
        fixture.form->runCommand(orvex::DocumentCommand::SaveFile);
    }
    QCOMPARE(fixture.dialogs->messages.size(), 1);
    QCOMPARE(fixture.dialogs->messages.last().type, MsgType::Error);
    QCOMPARE(fixture.dialogs->messages.last().text,
             u"Stream write error\nCannot write %1: File too large."_s.arg(path));
    QCOMPARE(contentOf(path), old);
    QVERIFY(doc->Editor->modified());
    QCOMPARE(doc->Editor->text(), text);
    // The half-written new file does not stay behind.
    QCOMPARE(QDir(m_dir.path()).entryList({u"limit.htm*"_s}, QDir::Files),
             QStringList{u"limit.htm"_s});

    fixture.form->runCommand(orvex::DocumentCommand::SaveFile); // the disk has room again
    QCOMPARE(fixture.dialogs->messages.size(), 1);
    QCOMPARE(contentOf(path), text.toLatin1() + "\r\n");
    QVERIFY(!doc->Editor->modified());
}

void TestFaults::documentSaveIntoUnwritableFolder_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("parent is a file") << u"parent is a file"_s;
    QTest::newRow("pseudo file system") << u"pseudo file system"_s;
    QTest::newRow("read-only folder") << u"read-only folder"_s;
}

void TestFaults::documentSaveIntoUnwritableFolder()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    const QString path = unwritableFolderPath(kind, dir);
    if (path.isEmpty())
        QSKIP("this fault cannot be produced here");
    FormFixture fixture;
    TDocInfo *doc = fixture.addDocument(u"some work"_s);
    // Position 4 is the end of "some", so " more" goes in before " work", and the result "some
    // more work" must survive the failed save.
    fixture.memo()->setSelStart(4);
    fixture.memo()->setSelText(u" more"_s);
    // The document has no path yet, so the save asks for one, and the answer has to be queued
    // before the command runs.
    fixture.dialogs->fileAnswers << path;
    fixture.form->runCommand(orvex::DocumentCommand::SaveFile);
    // A process can hold the right to ignore permission bits without being root. The file then
    // exists, no fault took place, and the checks below would not apply.
    if (QFileInfo::exists(path))
        QSKIP("the folder could be written after all");
    QCOMPARE(fixture.dialogs->messages.size(), 1);
    QCOMPARE(fixture.dialogs->messages.last().text, u"Cannot create file %1"_s.arg(path));
    QVERIFY(doc->Editor->modified());
    QVERIFY(!doc->Saved);
    QCOMPARE(doc->Path, path); // the name chosen in the dialog stays
    QCOMPARE(doc->Editor->text(), u"some more work"_s);
}

void TestFaults::fileDeletedWhileOpenIsWrittenAgain()
{
    FormFixture fixture;
    const QString path = m_dir.filePath(u"deleted.htm"_s);
    writeFileBytes(path, "first\r\n");
    TDocInfo *doc = openDocument(fixture, path);
    QVERIFY(doc);
    QVERIFY(QFile::remove(path));
    typeOver(doc->Editor, u"second caf\u00e9"_s);
    fixture.form->runCommand(orvex::DocumentCommand::SaveFile);
    // A missing file leaves nothing to overwrite, so the save goes through without a question.
    QVERIFY(fixture.dialogs->messages.isEmpty());
    QCOMPARE(contentOf(path), QByteArray("second caf&eacute;\r\n"));
    QVERIFY(!doc->Editor->modified());
}

void TestFaults::fileReplacedByFolder()
{
    FormFixture fixture;
    const QString path = m_dir.filePath(u"replaced.htm"_s);
    writeFileBytes(path, "first\r\n");
    TDocInfo *doc = openDocument(fixture, path);
    QVERIFY(doc);
    // The file has to go first, as mkdir fails on a name already taken.
    QVERIFY(QFile::remove(path));
    QVERIFY(QDir().mkdir(path));
    typeOver(doc->Editor, u"second"_s);
    fixture.form->runCommand(orvex::DocumentCommand::SaveFile);
    QCOMPARE(fixture.dialogs->messages.size(), 1);
    QCOMPARE(fixture.dialogs->messages.last().text, u"Cannot create file %1"_s.arg(path));
    QVERIFY(doc->Editor->modified());
    QVERIFY(QFileInfo(path).isDir());
    QVERIFY(QDir(path).isEmpty());

    // Closing asks to save, the save fails again, and the document stays.
    fixture.dialogs->messageAnswers << orvex::MsgResult::Yes;
    fixture.form->runCommand(orvex::DocumentCommand::CloseFile);
    // Checked before doc is used again: had the close gone through, the pointer would dangle.
    QCOMPARE(fixture.form->documents().DocList().size(), size_t(1));
    QCOMPARE(fixture.dialogs->messages.last().text, u"Cannot create file %1"_s.arg(path));
    QCOMPARE(doc->Editor->text(), u"second"_s);
}

void TestFaults::settingsFileUnwritable()
{
    FormFixture fixture;
    QTemporaryDir dir;
    const QString blocker = dir.filePath(u"plain-file"_s);
    writeFileBytes(blocker, "not a folder");
    const QByteArray oldConfigHome = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", (blocker + u"/config"_s).toLocal8Bit());
    fixture.form->SaveConfig();
    // Put back before the first check, because a failing QCOMPARE returns at once and would leave
    // the broken folder to later tests.
    qputenv("XDG_CONFIG_HOME", oldConfigHome);
    QCOMPARE(fixture.dialogs->messages.size(), 1);
    QCOMPARE(fixture.dialogs->messages.last().type, MsgType::Error);
    QCOMPARE(fixture.dialogs->messages.last().text,
             u"Unable to write to %1/config/orvex16.ini"_s.arg(blocker));
}

void TestFaults::settingsFileAtFileSizeLimit()
{
    FormFixture fixture;
    const QString path = fixture.configHome.filePath(u"orvex16.ini"_s);
    const QByteArray old = contentOf(path); // written by the start-up
    // Shows that the start-up did write the file. Without this, a missing file would read as
    // "<unreadable>" both here and after the save, and the comparison of the two would pass.
    QVERIFY(old.contains("Blank Document"));
    // New entries make the settings differ from the old file, so a save that got through would
    // show in the comparison.
    fixture.form->RecentDocs = QStringList{u"/HOME/A.HTM"_s, u"/HOME/B.HTM"_s};
    {
        FileSizeLimit limit(SmallLimit);
        QVERIFY(limit.active());
        fixture.form->SaveConfig();
    }
    QCOMPARE(fixture.dialogs->messages.size(), 1);
    QCOMPARE(fixture.dialogs->messages.last().text, u"Unable to write to %1"_s.arg(path));
    QCOMPARE(contentOf(path), old);
    QCOMPARE(QDir(fixture.configHome.path()).entryList(QDir::Files), QStringList{u"orvex16.ini"_s});
}

void TestFaults::settingsUnwritableAtStartUp()
{
    QTemporaryDir dir;
    const QString blocker = dir.filePath(u"plain-file"_s);
    writeFileBytes(blocker, "not a folder");
    const QByteArray oldConfigHome = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", (blocker + u"/config"_s).toLocal8Bit());
    orvex::initResources();
    auto scripted = std::make_unique<ScriptedDialogs>();
    // The form takes over the dialogs, so the plain pointer is fetched before the move and is good
    // while the form lives. The form is built by hand because its constructor must run while
    // XDG_CONFIG_HOME points below a regular file.
    ScriptedDialogs *dialogs = scripted.get();
    orvex::TForm1 form(std::move(scripted));
    qputenv("XDG_CONFIG_HOME", oldConfigHome);
    QCOMPARE(dialogs->messages.size(), 1);
    QCOMPARE(dialogs->messages.last().text,
             u"Unable to write to %1/config/orvex16.ini"_s.arg(blocker));
    // Start-up goes on with the defaults.
    QCOMPARE(form.Appearance.EditorBackgroundColor, QColor(Qt::white));
    QVERIFY(form.RecentDocs.isEmpty());
}

void TestFaults::projectFileUnwritable()
{
    FormFixture fixture;
    QTemporaryDir dir;
    // This kind gives a path on every system, so there is no empty result to skip on. The path
    // ends in "page.htm.oxp".
    const QString path = unwritableFolderPath(u"parent is a file"_s, dir) + u".oxp"_s;
    fixture.form->project().ProjectFiles = QStringList{u"/web/a.htm"_s};
    fixture.form->project().ProjectModified = true;
    fixture.dialogs->fileAnswers << path;
    fixture.form->runCommand(orvex::project::ProjectCommand::SaveProject);
    QCOMPARE(fixture.dialogs->messages.size(), 1);
    QCOMPARE(fixture.dialogs->messages.last().text, u"Cannot create file %1"_s.arg(path));
    QVERIFY(fixture.form->project().ProjectModified);
    QCOMPARE(fixture.form->project().ProjectFiles, QStringList{u"/web/a.htm"_s});
}

void TestFaults::projectFileAtFileSizeLimit()
{
    FormFixture fixture;
    const QString path = m_dir.filePath(u"limit.oxp"_s);
    const QByteArray old = "/web/old.htm\r\n";
    writeFileBytes(path, old);
    // With a name and the loaded flag set, the save goes to this path without asking for one, so
    // no file answer is queued.
    fixture.form->project().ProjectName = path;
    fixture.form->project().ProjectLoaded = true;
    fixture.form->project().ProjectModified = true;
    for (int i = 0; i < 20; ++i)
        fixture.form->project().ProjectFiles << u"/web/page%1.htm"_s.arg(i);
    {
        FileSizeLimit limit(SmallLimit);
        QVERIFY(limit.active());
        fixture.form->runCommand(orvex::project::ProjectCommand::SaveProject);
    }
    QCOMPARE(fixture.dialogs->messages.size(), 1);
    QCOMPARE(fixture.dialogs->messages.last().text,
             u"Stream write error\nCannot write %1: File too large."_s.arg(path));
    QCOMPARE(contentOf(path), old);
    QVERIFY(fixture.form->project().ProjectModified);
    // The old list must be the sole match: a partly written file beside it, named after it with a
    // suffix, would show up here.
    QCOMPARE(QDir(m_dir.path()).entryList({u"limit.oxp*"_s}, QDir::Files),
             QStringList{u"limit.oxp"_s});
}

QTEST_MAIN(TestFaults)
#include "tst_faults.moc"
