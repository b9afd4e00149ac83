// Recovery files: written while a document has unsaved changes, removed on
// save, close and No; the offer at start-up of what a program that did not
// exit cleanly left; two programs at once; bad recovery files.
#include "files.h"
#include "formfixture.h"
#include "recovery/recovery.h"
#include "recovery/recoveryfile.h"
#include "recovery/recoveryoffer.h"
#include "recoveryfixture.h"
#include "ui/helpviewer.h"
#include "ui/notificationbar.h"

#include <QDir>
#include <QPushButton>
#include <QSignalSpy>
#include <QTreeWidget>

using namespace orvex;
using namespace Qt::StringLiterals;

namespace {

// The folder a fixture's program keeps its recovery files in.
QString recoveryFolder(const FormFixture &fixture)
{
    return fixture.form->recoveryStore().folder();
}

QString recoveryFolder(RecoveryFixture &fixture)
{
    return fixture.store().folder();
}

// Folders are listed as well as files, so a folder that bears a recovery file's name is counted
// too. Lock files in the same folder are not, since their names end otherwise.
QStringList recoveryFiles(const QString &folder)
{
    return QDir(folder).entryList({u"*.orvexrecovery"_s},
                                  QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
}

// A recovery file as a program that has ended (no lock) left it.
QString leaveFile(const QString &folder, const QString &name, const QByteArray &bytes)
{
    const QString path = QDir(folder).filePath(name);
    writeFileBytes(path, bytes);
    return path;
}

// Builds the same record for the same arguments, so a test can work out what to expect: the caret
// is 3 and the change time 01:02:03.456 UTC. The caret does not depend on the text, so a record
// with empty text still says 3, and the round trip of such a record has to succeed.
recovery::Record record(const QString &path, const QString &text)
{
    recovery::Record result;
    result.path = path;
    // A record without a path stands for a document that was never saved, and takes its name from
    // here instead.
    result.displayName = path.isEmpty() ? u"doc1"_s : fileNamePart(path);
    result.encoding = "windows-1252";
    result.caret = 3;
    result.changed = QDateTime(QDate(2026, 12, 24), QTime(1, 2, 3, 456), Qt::UTC);
    result.text = text;
    return result;
}

// Gives the file a modification time, as if last written then.
void setModified(const QString &path, const QDateTime &time)
{
    // ReadWrite keeps the contents, where WriteOnly alone would empty the file; setting the time
    // needs the file open. A QVERIFY that fails here marks the test as failed but returns from
    // this helper, not from its caller.
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(time, QFileDevice::FileModificationTime));
}

// Sends real key events after giving the memo the focus, so the text arrives as edits made one
// character at a time, at the caret.
void typeInto(TMemo *memo, const QString &text)
{
    memo->setFocus();
    QTest::keyClicks(memo, text);
}

} // namespace

// The private slots run as tests in the order declared here, and a slot whose name ends in _data
// supplies the rows for the test of the same name. Each test builds its own fixture or store.
class TestRecovery : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void formatRoundTrip_data();
    void formatRoundTrip();
    void badRecords_data();
    void badRecords();

    void writtenAfterAChangeAndRemovedOnSave();
    void removedOnCloseAndOnNo();
    void writtenWhileTypingGoesOn();
    void cleanExitLeavesNone();
    void failedWritesAreToldOncePerRun();
    void unusableFolderAtStartIsTold();
    void editsWhileTheTextIsTakenAreKept_data();
    void editsWhileTheTextIsTakenAreKept();

    void offerRecoversPageAndUntitled();
    void offerDiscardDeletes();
    void offerClosedKeepsFiles();
    void pageWrittenAfterTheTypingIsNotOverwrittenUnasked();
    void recoveredFileStaysUntilItsCopyIsWritten();
    void offerAtStartOpensItsHelp();
    void runningProgramsFilesAreNotOffered();
    void badFilesAreSkippedAndKept_data();
    void badFilesAreSkippedAndKept();

private:
    // Shared by the tests and kept until the object goes, so page files made here outlive the test
    // that wrote them. A new test needs a file name of its own, as page.htm, offered.htm and
    // later.htm are.
    QTemporaryDir m_dir;
};

void TestRecovery::initTestCase()
{
    // Qt Test runs initTestCase before the other slots, so the variable is in place before the
    // first fixture makes a store. Tests that depend on particular intervals pass them to the
    // store directly.
    qputenv("ORVEX_RECOVERY_DELAY_MS", "30");
}

// The rows aim at what a format of key lines followed by text could confuse: a path with a colon,
// a line break and a percent sequence that must not come back as another character, and a text
// that itself looks like a header.
void TestRecovery::formatRoundTrip_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("text");
    QTest::newRow("page") << u"/home/ann/site/index.htm"_s << u"<p>caf\u00e9</p>\r\nline two"_s;
    QTest::newRow("untitled, empty") << QString() << QString();
    QTest::newRow("odd path") << u"/tmp/a b/%41:\nx\u00e9.htm"_s << u"\r\n\r\n"_s;
    QTest::newRow("text like a header") << u"/x.htm"_s << u"length: 5\n\nORVEX-RECOVERY 1\n"_s;
}

void TestRecovery::formatRoundTrip()
{
    QFETCH(QString, path);
    QFETCH(QString, text);
    const recovery::Record written = record(path, text);
    const QByteArray bytes = recovery::serialize(written);
    // Pins the first line of the format itself, which a round trip alone would not notice changing
    // on both sides at once.
    QVERIFY(bytes.startsWith("ORVEX-RECOVERY 1\n"));
    const recovery::ReadResult read = recovery::parse(bytes);
    QCOMPARE(read.error, recovery::ReadError::None);
    QVERIFY(read.record);
    QCOMPARE(*read.record, written);
    // The text is the file's tail, as UTF-8, byte for byte.
    QVERIFY(bytes.endsWith(text.toUtf8()));
}

void TestRecovery::badRecords_data()
{
    // The damaged rows start from this one valid record, so each has a single fault. Its text is
    // 11 bytes long, which is why the key to replace below reads "length: 11". A replace whose
    // pattern no longer matches would leave the record valid and the row would fail.
    const QByteArray good = recovery::serialize(record(u"/x.htm"_s, u"hello world"_s));
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<recovery::ReadError>("error");
    QTest::newRow("empty") << QByteArray() << recovery::ReadError::NotRecoveryFile;
    // The literal is in two pieces because E is a hexadecimal digit: written as one, the escape
    // would take it in.
    QTest::newRow("garbage") << QByteArray("\x7f"
                                           "ELF\x02\x01")
                             << recovery::ReadError::NotRecoveryFile;
    QTest::newRow("later version") << QByteArray(good).replace("RECOVERY 1", "RECOVERY 2")
                                   << recovery::ReadError::UnknownVersion;
    // 8 of the 11 bytes promised are left, so the file is short of its own length. One byte too
    // many, two rows down, counts as malformed instead.
    QTest::newRow("cut in the text") << good.chopped(3) << recovery::ReadError::Truncated;
    // The first line takes 17 bytes, so the cut falls 23 bytes into the keys, before any text.
    QTest::newRow("cut in the keys") << good.left(40) << recovery::ReadError::Truncated;
    QTest::newRow("longer than its length") << good + "x" << recovery::ReadError::Malformed;
    // The number does not fit in 32 bits. It has to be read whole and compared with the bytes
    // present, which gives the same error as a text cut short.
    QTest::newRow("huge length") << QByteArray(good).replace("length: 11", "length: 999999999999")
                                 << recovery::ReadError::Truncated;
    QTest::newRow("negative caret")
        << QByteArray(good).replace("caret: 3", "caret: -3") << recovery::ReadError::Malformed;
    QTest::newRow("no time") << QByteArray(good).replace("changed: ", "changed: x")
                             << recovery::ReadError::Malformed;
    // One byte is exchanged for one byte, so the length still matches at 11 and the encoding of
    // the text is what has to be noticed.
    QTest::newRow("text not UTF-8") << QByteArray(good).replace("hello world", "hello w\xffrld")
                                    << recovery::ReadError::Malformed;
}

void TestRecovery::badRecords()
{
    QFETCH(QByteArray, bytes);
    QFETCH(recovery::ReadError, error);
    const recovery::ReadResult read = recovery::parse(bytes);
    QCOMPARE(read.error, error);
    // A failed parse hands out no record, not even a partly filled one, so callers can test either
    // the error or the record.
    QVERIFY(!read.record);
}

void TestRecovery::writtenAfterAChangeAndRemovedOnSave()
{
    RecoveryFixture fixture;
    const QString path = m_dir.filePath(u"page.htm"_s);
    writeFileBytes(path, "<p>old</p>\r\n");
    fixture.documents.openfile(path);
    TMemo *memo = fixture.memo();
    QTextDocument *document = memo->document();
    RecoveryStore &store = fixture.store();
    QVERIFY(store.fileOf(document).isEmpty()); // nothing unsaved yet

    // With the caret at the end the typed letters follow the last line break, which gives the text
    // expected below.
    memo->setSelStart(memo->textLength());
    typeInto(memo, u"new"_s);
    QTRY_VERIFY(!store.fileOf(document).isEmpty());
    // The store may name the file before its bytes are on disk; waiting here makes it ready to be
    // read.
    store.waitForWrites();
    // The name is kept in a variable because the file must be looked for after the save, when the
    // document has nothing unsaved any more.
    const QString file = store.fileOf(document);
    const recovery::ReadResult read = recovery::parse(readFileBytes(file));
    QVERIFY(read.record);
    QCOMPARE(read.record->path, path);
    QCOMPARE(read.record->encoding, QByteArray("windows-1252"));
    QCOMPARE(read.record->text, u"<p>old</p>\r\nnew"_s);
    QCOMPARE(read.record->caret, memo->selStart());
    QCOMPARE(readFileBytes(path), QByteArray("<p>old</p>\r\n")); // the page is untouched

    fixture.runCommand(orvex::DocumentCommand::SaveFile);
    store.waitForWrites();
    QVERIFY(!QFile::exists(file));
    QVERIFY(recoveryFiles(recoveryFolder(fixture)).isEmpty());
}

void TestRecovery::removedOnCloseAndOnNo()
{
    RecoveryFixture fixture;
    RecoveryStore &store = fixture.store();
    // No throws the draft away and Yes saves it under the queued file name. Either way the
    // document is closed and its recovery file has to go. Both passes queue the same name, so an
    // answer that No leaves unused does no harm to the next pass.
    for (const MsgResult answer : {MsgResult::No, MsgResult::Yes}) {
        fixture.addDocument(QString());
        typeInto(fixture.memo(), u"draft"_s);
        QTRY_VERIFY(!store.fileOf(fixture.memo()->document()).isEmpty());
        store.waitForWrites();
        QCOMPARE(recoveryFiles(recoveryFolder(fixture)).size(), 1);
        // Answers are queued before the command, because the question is asked while the command
        // runs.
        fixture.dialogs->messageAnswers << answer;
        fixture.dialogs->fileAnswers << m_dir.filePath(u"saved.htm"_s);
        fixture.runCommand(orvex::DocumentCommand::CloseFile);
        QVERIFY(fixture.documents.DocList().empty());
        store.waitForWrites();
        QVERIFY2(recoveryFiles(recoveryFolder(fixture)).isEmpty(),
                 answer == MsgResult::No ? "No" : "Yes");
    }
    // Undoing back to the text as saved removes the file too.
    fixture.addDocument(u"kept"_s);
    typeInto(fixture.memo(), u"x"_s);
    QTRY_VERIFY(!store.fileOf(fixture.memo()->document()).isEmpty());
    // One key was typed, so one undo brings back the starting text.
    fixture.memo()->undo();
    store.waitForWrites();
    QVERIFY(recoveryFiles(recoveryFolder(fixture)).isEmpty());
}

void TestRecovery::writtenWhileTypingGoesOn()
{
    QTemporaryDir folder;
    RecoveryStore store(folder.path(),
                        {std::chrono::milliseconds(200), std::chrono::milliseconds(60)});
    // Declared after the store and so destroyed before it: the tracked document goes while the
    // store still exists.
    TMemo memo;
    store.track(memo.document(), [] { return RecoveryStore::Description{}; });
    // Each key comes before the quiet interval ends; the longest interval
    // still writes the file.
    QElapsedTimer typing;
    typing.start();
    // Keys come about 20 ms apart, sooner than either of the store's intervals, so a timer that
    // each key restarted would not run out. The limit of 5 seconds turns a file that is never
    // written into a failure below instead of an endless loop.
    while (store.fileOf(memo.document()).isEmpty() && typing.elapsed() < 5000) {
        QTest::keyClick(&memo, 'a');
        QTest::qWait(20);
    }
    QVERIFY(!store.fileOf(memo.document()).isEmpty());
}

void TestRecovery::cleanExitLeavesNone()
{
    // Kept outside the block, since the fixture that knows the folder is destroyed at the block's
    // end, before the folder is looked at.
    QString folder;
    {
        FormFixture fixture;
        folder = recoveryFolder(fixture);
        fixture.addDocument(QString());
        typeInto(fixture.memo(), u"typed"_s);
        QTRY_VERIFY(!fixture.form->recoveryStore().fileOf(fixture.memo()->document()).isEmpty());
        fixture.form->recoveryStore().waitForWrites();
        fixture.dialogs->messageAnswers << MsgResult::No;
        fixture.form->close();
        QVERIFY(fixture.form->documents().DocList().empty());
    }
    // No name filter here: a lock file left behind would count as well.
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList());
}

void TestRecovery::editsWhileTheTextIsTakenAreKept_data()
{
    // Edits at a line near the top (taken already) or near the end (not yet).
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("inserted");
    QTest::addColumn<int>("removed");
    QTest::newRow("typed in a line taken") << 10 << u"typed"_s << 0;
    QTest::newRow("lines added in lines taken") << 10 << u"a\r\nb\r\nc"_s << 0;
    QTest::newRow("lines joined in lines taken") << 10 << QString() << 50;
    QTest::newRow("across the end of the lines taken") << 1500 << u"x\r\ny"_s << 20000;
    QTest::newRow("typed in a line not taken yet") << 5900 << u"later"_s << 3;
    // Five characters replace five, so the length of the document stays the same and a comparison
    // of lengths alone would not show the edit.
    QTest::newRow("as many characters typed over") << 10 << u"XXXXX"_s << 5;
}

void TestRecovery::editsWhileTheTextIsTakenAreKept()
{
    QFETCH(int, line);
    QFETCH(QString, inserted);
    QFETCH(int, removed);
    QTemporaryDir folder;
    // The text is taken a slice at a time; edits come between the slices.
    RecoveryStore store(folder.path(),
                        {std::chrono::milliseconds(0), std::chrono::milliseconds(0)});
    TMemo memo;
    QString text;
    // Long enough that one slice does not hold the whole text; otherwise there would be no moment
    // between slices to edit in.
    for (int i = 0; i < 6000; ++i)
        text += u"line %1 of a page that is long enough\r\n"_s.arg(i);
    memo.setText(text);
    // Tracking starts after the text is set, so filling the memo is not the change that starts the
    // taking.
    store.track(memo.document(), [] { return RecoveryStore::Description{}; });
    QString written;
    // Holds the text of the file written last. A file that does not parse gives an empty text, so
    // the wait further down goes on instead of accepting it.
    connect(&store, &RecoveryStore::fileWritten, this, [&](const QString &file) {
        written = recovery::parse(readFileBytes(file)).record.value_or(recovery::Record{}).text;
    });
    memo.setSelStart(0);
    memo.setSelText(u"!"_s); // the change that starts taking the text
    QElapsedTimer waited;
    waited.start();
    // Passes through the event loop one at a time and stops as soon as the taking has begun, so
    // the edit below falls in the middle of it. A longer wait could let the taking finish first.
    while (!store.isTakingText(memo.document()) && waited.elapsed() < 5000)
        QCoreApplication::processEvents(); // one pass: at most the first slice
    QVERIFY(store.isTakingText(memo.document()));
    // Looked up after the "!" was inserted, which moved the lines below it by one character.
    const int position = memo.document()->findBlockByNumber(line).position();
    QTextCursor cursor(memo.document());
    cursor.setPosition(position);
    // The document's character count includes the final block separator, so the last place a
    // cursor can stand is one less. The limit keeps a removal near the end within the document.
    cursor.setPosition(std::min(position + removed, memo.document()->characterCount() - 1),
                       QTextCursor::KeepAnchor);
    cursor.insertText(TMemo::normalizedBreaks(inserted));
    QTRY_VERIFY(!written.isEmpty());
    store.waitForWrites();
    // The lengths are compared first because they make a short message. The texts run to more than
    // 200,000 characters, and QVERIFY does not print them.
    QCOMPARE(written.size(), memo.text().size());
    QVERIFY(written == memo.text());
}

void TestRecovery::failedWritesAreToldOncePerRun()
{
    FormFixture fixture;
    RecoveryStore &store = fixture.form->recoveryStore();
    const QString folder = recoveryFolder(fixture);
    auto *bar = fixture.form->findChild<NotificationBar *>(u"RecoveryNotificationBar"_s);
    QVERIFY(bar);
    QSignalSpy failed(&store, &RecoveryStore::writeFailed);
    QSignalSpy written(&store, &RecoveryStore::fileWritten);
    fixture.addDocument(QString());
    TMemo *memo = fixture.memo();
    // The folder gives way to a plain file: no file can be made in it.
    const auto breakFolder = [&] {
        QVERIFY(QDir(folder).removeRecursively());
        writeFileBytes(folder, "not a folder");
    };
    // Types one letter and waits for the next signal of the given kind. The count is taken before
    // typing, so signals from earlier letters do not satisfy the wait.
    const auto typeAndWait = [&](QSignalSpy &spy) {
        const qsizetype before = spy.size();
        typeInto(memo, u"x"_s);
        QTRY_VERIFY(spy.size() > before);
    };

    breakFolder();
    typeAndWait(failed);
    // isHidden tells whether the bar itself was hidden, where isVisible would also depend on its
    // window being shown.
    QVERIFY(!bar->isHidden());
    QVERIFY2(bar->text().contains(folder), qPrintable(bar->text()));
    QVERIFY(bar->text().contains(u"not safe from a crash"_s));
    QCOMPARE(bar->actions(), QStringList{u"OK"_s});
    QVERIFY(fixture.dialogs->messages.isEmpty());               // no modal box
    QVERIFY(fixture.form->notificationBar()->text().isEmpty()); // the other bar is free

    // Put away, it stays away while the writes go on failing.
    QVERIFY(bar->trigger(u"OK"_s));
    // A second failure in the same run: the signal comes again, but the bar that was put away must
    // not.
    typeAndWait(failed);
    QVERIFY(bar->isHidden());

    // A write that works ends the run; the next failure is told again.
    QVERIFY(QFile::remove(folder));
    QVERIFY(QDir().mkpath(folder));
    typeAndWait(written);
    QVERIFY(bar->isHidden());
    breakFolder();
    typeAndWait(failed);
    QVERIFY(!bar->isHidden());

    // Writes working again take the bar down by themselves.
    QVERIFY(QFile::remove(folder));
    QVERIFY(QDir().mkpath(folder));
    typeAndWait(written);
    QVERIFY(bar->isHidden());
}

void TestRecovery::unusableFolderAtStartIsTold()
{
    FormFixture fixture;
    const QString folder = recoveryFolder(fixture);
    // The folder is spoilt before the restart, so the new program's store meets a plain file in
    // its place from the beginning.
    QVERIFY(QDir(folder).removeRecursively());
    writeFileBytes(folder, "not a folder");
    fixture.restart();
    QVERIFY(!fixture.form->recoveryStore().isActive());
    // Looked up after the restart, because the form is a new one by then.
    auto *bar = fixture.form->findChild<NotificationBar *>(u"RecoveryNotificationBar"_s);
    QVERIFY(bar);
    fixture.addDocument(QString());
    // Gives the event loop time to show the bar too early, if it were going to.
    QTest::qWait(10);
    QVERIFY(bar->isHidden()); // nothing unsaved yet
    typeInto(fixture.memo(), u"x"_s);
    QTRY_VERIFY(!bar->isHidden());
    QVERIFY2(bar->text().contains(folder), qPrintable(bar->text()));
}

void TestRecovery::offerRecoversPageAndUntitled()
{
    const QString page = m_dir.filePath(u"offered.htm"_s);
    writeFileBytes(page, "<p>on disk</p>\r\n");
    // The record is built just for its change time. The page gets 01:01:03.456, a minute before
    // the typing at 01:02:03.456, so recovering it gives no cause for a warning about another
    // program.
    setModified(page, record(page, {}).changed.addSecs(-60)); // before the typing
    RecoveryFixture fixture;
    const QString folder = recoveryFolder(fixture);
    leaveFile(folder, u"999999-dead-1.orvexrecovery"_s,
              recovery::serialize(record(page, u"<p>typed caf\u00e9</p>"_s)));
    leaveFile(folder, u"999999-dead-2.orvexrecovery"_s,
              recovery::serialize(record(QString(), u"untitled\r\nwork"_s)));

    QStringList rows;
    QString preview;
    // Runs in place of the user while offerRecovery shows its dialog. What it sees is stored in
    // the variables outside and compared after the call, and its return value is the dialog's
    // result.
    fixture.dialogs->dialogAnswers << [&](QDialog &dialog) {
        auto *list = dialog.findChild<QTreeWidget *>(u"RecoveryList"_s);
        for (int i = 0; list && i < list->topLevelItemCount(); ++i)
            rows << list->topLevelItem(i)->text(0) + u'|' + list->topLevelItem(i)->text(1);
        // No row has been clicked, so this also shows that the dialog opens with the first file's
        // text in view.
        preview = dialog.findChild<QPlainTextEdit *>(u"RecoveryPreview"_s)->toPlainText();
        return int(RecoveryDialog::Recover);
    };
    offerRecovery(fixture.documents, fixture.store(), nullptr);
    QCOMPARE(fixture.dialogs->dialogsShown, QStringList{u"RecoveryDlg"_s});
    QCOMPARE(rows, (QStringList{u"offered.htm|"_s + page, u"doc1|(never saved)"_s}));
    QCOMPARE(preview, u"<p>typed caf\u00e9</p>"_s);

    QCOMPARE(fixture.documents.DocList().size(), size_t(2));
    TDocInfo *recovered = fixture.documents.DocList()[0].get();
    QCOMPARE(recovered->Path, page);
    // Saved goes with having a file on disk, not with the text being unchanged: the recovered page
    // is Saved and modified at once, the untitled one is not Saved.
    QVERIFY(recovered->Saved);
    QVERIFY(recovered->Editor->modified());
    QCOMPARE(recovered->Editor->text(), u"<p>typed caf\u00e9</p>"_s);
    QCOMPARE(recovered->Editor->selStart(), 3);
    TDocInfo *untitled = fixture.documents.DocList()[1].get();
    QVERIFY(!untitled->Saved);
    QCOMPARE(untitled->DisplayName, u"doc1"_s);
    QCOMPARE(untitled->Editor->text(), u"untitled\r\nwork"_s);
    QCOMPARE(fixture.documents.NewDocCount(), 1); // the next new document is doc2
    QCOMPARE(readFileBytes(page), QByteArray("<p>on disk</p>\r\n"));

    // The recovered documents are this program's now: one file each, and
    // none is offered to another start.
    fixture.store().waitForWrites();
    QCOMPARE(recoveryFiles(folder).size(), 2);
    QVERIFY(!recoveryFiles(folder).join(u' ').contains(u"dead"_s));
    {
        // A second store on the same folder plays the other program. Its block ends before the
        // save below, so it is gone by then.
        RecoveryStore other(folder);
        QVERIFY(other.leftovers().isEmpty());
    }

    // Save writes the original file without a dialog.
    fixture.documents.selectFileTab(0);
    fixture.runCommand(orvex::DocumentCommand::SaveFile);
    QVERIFY(fixture.dialogs->fileDialogs.isEmpty());
    // Saving turns the accented letter into an entity and ends the text with a line break. The
    // recovery file held the letter itself and no break, so these changes belong to the save and
    // not to the recovery.
    QCOMPARE(readFileBytes(page), QByteArray("<p>typed caf&eacute;</p>\r\n"));
}

void TestRecovery::offerDiscardDeletes()
{
    RecoveryFixture fixture;
    const QString folder = recoveryFolder(fixture);
    leaveFile(folder, u"999999-dead-1.orvexrecovery"_s,
              recovery::serialize(record(QString(), u"gone"_s)));
    // The handler stands for the dialog's exec, which returns an int, hence the conversion of the
    // button's value.
    fixture.dialogs->dialogAnswers << [](QDialog &) { return int(RecoveryDialog::Discard); };
    offerRecovery(fixture.documents, fixture.store(), nullptr);
    QVERIFY(fixture.documents.DocList().empty());
    QVERIFY(recoveryFiles(folder).isEmpty());
}

void TestRecovery::offerClosedKeepsFiles()
{
    RecoveryFixture fixture;
    const QString folder = recoveryFolder(fixture);
    leaveFile(folder, u"999999-dead-1.orvexrecovery"_s,
              recovery::serialize(record(QString(), u"later"_s)));
    offerRecovery(fixture.documents, fixture.store(), nullptr); // the window closed: Rejected
    QVERIFY(fixture.documents.DocList().empty());
    QCOMPARE(recoveryFiles(folder).size(), 1);
    // The second offer is made by a new start, which has to find the file again after the first
    // one left it undecided.
    fixture.restart();
    fixture.dialogs->dialogAnswers << [](QDialog &) { return int(RecoveryDialog::Recover); };
    offerRecovery(fixture.documents, fixture.store(), nullptr);
    QCOMPARE(fixture.documents.DocList().size(), size_t(1));
    QCOMPARE(fixture.memo()->text(), u"later"_s);
}

void TestRecovery::pageWrittenAfterTheTypingIsNotOverwrittenUnasked()
{
    // After the crash, another program wrote the page: a save of the
    // recovered text would lose that work without a word.
    const QString page = m_dir.filePath(u"later.htm"_s);
    writeFileBytes(page, "<p>written after the crash</p>\r\n");
    // The page gets 01:03:03.456, a minute after the typing, the opposite of the case where the
    // page is older.
    setModified(page, record(page, {}).changed.addSecs(60));
    FormFixture fixture;
    leaveFile(recoveryFolder(fixture), u"999999-dead-1.orvexrecovery"_s,
              recovery::serialize(record(page, u"<p>typed</p>"_s)));
    fixture.dialogs->dialogAnswers << [](QDialog &) { return int(RecoveryDialog::Recover); };
    offerRecovery(fixture.form->documents(), fixture.form->recoveryStore(), fixture.form.get());
    // The warning is there right after the recovery, before any attempt to save.
    QCOMPARE(fixture.form->notificationBar()->text(),
             u"later.htm was changed by another program."_s);

    // No refuses the overwriting, so the file must still hold the other program's text at the end.
    fixture.dialogs->messageAnswers << MsgResult::No;
    fixture.form->runCommand(orvex::DocumentCommand::SaveFile);
    QCOMPARE(fixture.dialogs->messages.size(), 1);
    QCOMPARE(fixture.dialogs->messages[0].text,
             u"later.htm was changed by another program. Overwrite it?"_s);
    QCOMPARE(readFileBytes(page), QByteArray("<p>written after the crash</p>\r\n"));
}

void TestRecovery::recoveredFileStaysUntilItsCopyIsWritten()
{
    RecoveryFixture fixture;
    const QString folder = recoveryFolder(fixture);
    leaveFile(folder, u"999999-dead-1.orvexrecovery"_s,
              recovery::serialize(record(QString(), u"only copy"_s)));
    // This program's only lock names its session; the leftover becomes its
    // file number 1 and the recovered document's own file is number 2. A
    // folder in that place makes the document's write fail.
    const QStringList locks = QDir(folder).entryList({u"*.lock"_s}, QDir::Files);
    QCOMPARE(locks.size(), 1);
    // Removes the five characters of ".lock". With a lock named abc.lock the session is abc, the
    // adopted leftover abc-1.orvexrecovery and the document's own file abc-2.orvexrecovery.
    const QString session = locks.first().chopped(5);
    QVERIFY(QDir(folder).mkdir(session + u"-2.orvexrecovery"_s));
    QSignalSpy failed(&fixture.store(), &RecoveryStore::writeFailed);

    fixture.dialogs->dialogAnswers << [](QDialog &) { return int(RecoveryDialog::Recover); };
    offerRecovery(fixture.documents, fixture.store(), nullptr);
    fixture.store().waitForWrites();
    // Shows that the obstacle worked; without a failed write the next check would prove nothing.
    QCOMPARE(failed.size(), 1);
    const QString adopted = QDir(folder).filePath(session + u"-1.orvexrecovery"_s);
    QVERIFY2(QFile::exists(adopted), "the only copy on disk went with a failed write");

    // A write that works replaces it.
    QVERIFY(QDir(folder).rmdir(session + u"-2.orvexrecovery"_s));
    // The edit brings on another write, this time to a free name. Once that copy exists the
    // adopted file may go.
    typeInto(fixture.memo(), u"x"_s);
    QTRY_VERIFY(!QFile::exists(adopted));
    QVERIFY(QFile::exists(QDir(folder).filePath(session + u"-2.orvexrecovery"_s)));
}

void TestRecovery::offerAtStartOpensItsHelp()
{
    FormFixture fixture;
    leaveFile(recoveryFolder(fixture), u"999999-dead-1.orvexrecovery"_s,
              recovery::serialize(record(QString(), u"help me"_s)));
    HelpViewer &help = fixture.form->helpViewer();
    QStringList topics;
    // Answers are used in the order queued: the first is for the splash window, the second for the
    // recovery dialog.
    fixture.dialogs->dialogAnswers << [](QDialog &) { return int(QDialog::Accepted); }; // about
    fixture.dialogs->dialogAnswers << [&](QDialog &dialog) {
        auto *button = dialog.findChild<QPushButton *>(u"HelpButton"_s);
        // Without the button the list of topics stays empty and the comparison below fails, where
        // a click on a null pointer would crash.
        if (!button)
            return int(QDialog::Rejected);
        QTest::mouseClick(button, Qt::LeftButton);
        topics << (help.isVisible() ? help.currentTopic() : QString());
        // Hidden again so that the second topic can come only from F1 and not from the viewer the
        // click had opened.
        help.hide();
        // F1 from the list, where the focus starts.
        QTest::keyClick(dialog.findChild<QTreeWidget *>(u"RecoveryList"_s), Qt::Key_F1);
        topics << (help.isVisible() ? help.currentTopic() : QString());
        return int(QDialog::Rejected);
    };
    // The timer's handler is called directly with the flag set, which runs the start-up step at
    // once instead of waiting for the timer.
    fixture.form->FirstTick = true;
    fixture.form->Timer1Timer();
    QCOMPARE(fixture.dialogs->dialogsShown, (QStringList{u"splash"_s, u"RecoveryDlg"_s}));
    QCOMPARE(topics, (QStringList{u"RecoveringWork"_s, u"RecoveringWork"_s}));
    // Help closes nothing: the window ends as closed, and the file is kept.
    QVERIFY(fixture.form->documents().DocList().empty());
    QCOMPARE(recoveryFiles(recoveryFolder(fixture)).size(), 1);
}

void TestRecovery::runningProgramsFilesAreNotOffered()
{
    // Two programs on one state folder: the first one's files are its own
    // while it runs, whatever the age of its lock.
    QTemporaryDir folder;
    RecoveryStore first(folder.path(),
                        {std::chrono::milliseconds(1), std::chrono::milliseconds(1)});
    TMemo memo;
    first.track(memo.document(), [] { return RecoveryStore::Description{}; });
    QTest::keyClicks(&memo, u"mine"_s);
    QTRY_VERIFY(!first.fileOf(memo.document()).isEmpty());
    first.waitForWrites();
    RecoveryStore second(folder.path());
    // Checked before the leftovers, since an empty list from a store that is not working would say
    // nothing about the first program's file.
    QVERIFY(second.isActive());
    QVERIFY(second.leftovers().isEmpty());
    QVERIFY(QFile::exists(first.fileOf(memo.document())));
}

void TestRecovery::badFilesAreSkippedAndKept_data()
{
    // The kind chooses how the test prepares the file, and the problem is the wording expected
    // after the file's path in the message. A new kind needs a branch in the test as well.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("problem");
    QTest::newRow("garbage") << u"garbage"_s << u"it is not a recovery file"_s;
    QTest::newRow("cut short") << u"cut short"_s << u"it was cut short"_s;
    QTest::newRow("a folder") << u"folder"_s << u"it is not a file"_s;
    QTest::newRow("names a device") << u"device"_s << u"it names a folder or a device"_s;
    QTest::newRow("names a folder") << u"names folder"_s << u"it names a folder or a device"_s;
    QTest::newRow("huge") << u"huge"_s << u"it is too large"_s;
}

void TestRecovery::badFilesAreSkippedAndKept()
{
    QFETCH(QString, kind);
    QFETCH(QString, problem);
    RecoveryFixture fixture;
    const QString folder = recoveryFolder(fixture);
    const QString name = u"999999-dead-1.orvexrecovery"_s;
    const QString path = QDir(folder).filePath(name);
    // Valid in itself. The short file is this one without its last 2 bytes, so "te" is left of
    // "text"; the two rows that name a device or a folder use equally well-formed records, where
    // the path is what gets refused.
    const QByteArray good = recovery::serialize(record(u"/tmp/x.htm"_s, u"text"_s));
    if (kind == u"garbage")
        leaveFile(folder, name, "\x00\x01garbage");
    else if (kind == u"cut short")
        leaveFile(folder, name, good.chopped(2));
    else if (kind == u"folder")
        QVERIFY(QDir().mkpath(path));
    else if (kind == u"device")
        leaveFile(folder, name, recovery::serialize(record(u"/dev/null"_s, u"x"_s)));
    else if (kind == u"names folder")
        leaveFile(folder, name, recovery::serialize(record(m_dir.path(), u"x"_s)));
    else if (kind == u"huge") {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(good);
        // One byte over the limit, the smallest size that must be refused. The file starts with a
        // valid record, so its size is what sets it apart. It is closed at the end of this block,
        // before the offer reads the folder.
        QVERIFY(file.resize(recovery::MaxFileBytes + 1)); // sparse: no disk space used
    }
    offerRecovery(fixture.documents, fixture.store(), nullptr);
    // With no usable file there is nothing to offer, so the recovery window stays away and one
    // message reports the problem.
    QVERIFY(fixture.dialogs->dialogsShown.isEmpty());
    QCOMPARE(fixture.dialogs->messages.size(), 1);
    QVERIFY2(fixture.dialogs->messages[0].text.contains(path + u": "_s + problem),
             qPrintable(fixture.dialogs->messages[0].text));
    // True for a folder as well as a file, so the check fits each of the rows.
    QVERIFY(QFileInfo::exists(path));
    QVERIFY(fixture.documents.DocList().empty());
}

// Supplies main with an application object, which the widgets need. The moc output is included
// below because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestRecovery)
#include "tst_recovery.moc"
