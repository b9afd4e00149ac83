// The Start-up page of the options: reopening the documents of the last
// session, and the about window at start.
#include "files.h"
#include "formfixture.h"
#include "pagelimit.h"

#include <QDir>
#include <QTimer>

#include <sys/stat.h>

using namespace orvex;

// Runs the whole main form through FormFixture, closes it, starts it again on the same settings
// file and checks which documents, messages and windows appear. The documents are real files in a
// folder made anew for each test, so a test can delete or replace them between two runs. Options
// are set on the form after it is built and before startUp fires the timer handler, because the
// first tick is what acts on them. Messages and dialogs are recorded and answered by the scripted
// dialogs, so answers must be queued before the call that asks.
class TestSession : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls init and cleanup around each test function and each data row, so no row sees
    // files left by another.
    void init() { m_dir = std::make_unique<QTemporaryDir>(); }
    void cleanup() { m_dir.reset(); }

    void theLastSessionComesBack();
    void noListUnlessAsked();
    void manyBadEntriesAreOneMessage();
    void aboutWindowAtStart_data();
    void aboutWindowAtStart();
    void commandLineFilesOpenOnceTheWindowShows();

private:
    QString file(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_dir->filePath(name);
        writeFileBytes(path, bytes);
        return path;
    }
    // Runs the first tick of the timer: the about window, then the files.
    static void startUp(FormFixture &f)
    {
        // Setting the flag makes the handler take its first-tick path whether or not the real
        // timer has fired already.
        f.form->FirstTick = true;
        f.form->Timer1Timer();
    }

    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestSession::theLastSessionComesBack()
{
    // All six start as small ordinary files, since each must open in the first run to get into the
    // list; four of them change only after the close.
    const QString a = file(QStringLiteral("a.htm"), "<p>first page</p>");
    const QString b = file(QStringLiteral("b.htm"), "<p>second page</p>");
    const QString gone = file(QStringLiteral("gone.htm"), "deleted in between");
    const QString folder = file(QStringLiteral("folder.htm"), "a folder in between");
    const QString fifo = file(QStringLiteral("fifo.htm"), "a FIFO in between");
    const QString big = file(QStringLiteral("big.htm"), "grows in between");
    const QString untitledText = QStringLiteral("never saved");
    {
        FormFixture f;
        f.form->startUp().reopenLastSession = true;
        // This order gives the tabs a 0, gone 1, folder 2, b 3, fifo 4 and big 5, so index 3 below
        // means b.
        for (const QString &path : {a, gone, folder, b, fifo, big})
            f.form->documents().openfile(path);
        f.addDocument(untitledText, QStringLiteral("doc1")); // no file: not kept
        f.form->documents().DocList()[0]->Editor->setSelStart(8);
        f.form->documents().DocList()[3]->Editor->setSelStart(3);
        f.form->documents().selectFileTab(3);       // b is current
        // The answer must be waiting before close, which asks about the unsaved text; No lets the
        // close go on without a file.
        f.dialogs->messageAnswers << MsgResult::No; // the untitled one
        f.form->close();
        QVERIFY(f.form->documents().DocList().empty());

        QVERIFY(QFile::remove(gone));
        QVERIFY(QFile::remove(folder) && QDir().mkdir(folder));
        // Opening a FIFO for reading blocks while it has no writer, so a reopen that did not look
        // at the kind of file first would hang here.
        QVERIFY(QFile::remove(fifo) && ::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
        writeFileBytes(big, QByteArray(2000, 'x'));

        // The limit lies below the 2000 bytes of big and above the two small pages, so big alone
        // is refused for its size.
        ScopedPageLimit limit(1000);
        f.startAgain();
        startUp(f);
        const DocumentList &documents = f.form->documents();
        // Four of the six entries are skipped, so b moves from tab 3 to tab 1; its caret and its
        // being current must follow the document, not the old index.
        QCOMPARE(documents.captions(), QStringList({"a.htm", "b.htm"}));
        QCOMPARE(documents.DocList()[0]->Editor->selStart(), 8);
        QCOMPARE(documents.DocList()[1]->Editor->selStart(), 3);
        QCOMPARE(documents.currentDoc()->Path, b);
        QVERIFY(!documents.DocList()[0]->Editor->modified());

        // The files that could not be opened are told together, once, one
        // line each; the gone ones together, once.
        const QStringList messages = f.dialogs->messageTexts();
        QCOMPARE(messages.size(), 2);
        const QStringList lines = messages[0].split(u'\n');
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines[0], "3 documents of the last session could not be opened:");
        // The lines keep the order of the session list. The heading counts these three only, as
        // the missing file has its own message.
        QVERIFY(lines[1].contains(folder));
        QVERIFY(lines[2].contains(fifo));
        QVERIFY(lines[3].contains(big));
        QCOMPARE(messages[1], "This document of the last session is gone:\n" + gone);
    }
}

// A settings file may name the same device two thousand times: one message,
// one line for each file.
void TestSession::manyBadEntriesAreOneMessage()
{
    const QString a = file(QStringLiteral("a.htm"), "a");
    LastSession session;
    // Reading this device never reaches an end, so it has to be refused by its kind and not by
    // reading up to a limit.
    for (int i = 0; i < 2008; ++i)
        session.documents.append({QStringLiteral("/dev/zero"), 0});
    session.documents.append({m_dir->path(), 0});
    session.documents.append({a, 0});
    FormFixture f;
    reopenSession(f.form->documents(), *f.dialogs, session);
    QCOMPARE(f.form->documents().captions(), QStringList{"a.htm"});
    const QStringList messages = f.dialogs->messageTexts();
    QCOMPARE(messages.size(), 1);
    const QStringList lines = messages.first().split(u'\n');
    QCOMPARE(lines.size(), 3);
    // Of 2010 entries the 2008 equal ones count as one file and the folder is the second; the page
    // at the end still opens after all those failures.
    QCOMPARE(lines[0], "2 documents of the last session could not be opened:");
    QVERIFY(lines[1].contains(QLatin1String("/dev/zero")));
    QVERIFY(lines[2].contains(m_dir->path()));
}

void TestSession::noListUnlessAsked()
{
    const QString a = file(QStringLiteral("a.htm"), "a");
    FormFixture f;
    f.form->documents().openfile(a);
    f.form->close();
    QVERIFY(!readFileBytes(f.settingsPath()).contains("Last Session"));
    f.startAgain();
    // The option is turned on only after the close that wrote no list, so the tick finds nothing
    // to reopen and must stay silent about it.
    f.form->startUp().reopenLastSession = true; // nothing was kept to reopen
    startUp(f);
    QVERIFY(f.form->documents().DocList().empty());
    QVERIFY(f.dialogs->messages.isEmpty());

    // Asked once and no longer: the list goes from the file.
    f.form->documents().openfile(a);
    // The option is still on from the step above, so this close does write the list.
    f.form->close();
    QVERIFY(readFileBytes(f.settingsPath()).contains("[Last Session]"));
    f.startAgain();
    f.form->startUp().reopenLastSession = false;
    f.form->close();
    QVERIFY(!readFileBytes(f.settingsPath()).contains("Last Session"));
}

void TestSession::aboutWindowAtStart_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<bool>("shown");
    // With no settings at all the window is shown, just as with the box ticked.
    QTest::newRow("first run") << QByteArray() << true;
    QTest::newRow("ticked") << QByteArray("[Start-up]\nShowAboutWindow=1\n") << true;
    QTest::newRow("unticked") << QByteArray("[Start-up]\nShowAboutWindow=0\n") << false;
}

void TestSession::aboutWindowAtStart()
{
    QFETCH(QByteArray, settings);
    QFETCH(bool, shown);
    const QString a = file(QStringLiteral("a.htm"), "a");
    FormFixture f(settings);
    f.form->setCommandLine({a});
    startUp(f);
    QCOMPARE(f.dialogs->dialogsShown.contains(QStringLiteral("splash")), shown);
    QCOMPARE(f.form->documents().captions(), QStringList{"a.htm"});
}

// The files of the command line open as soon as the window is on screen,
// without waiting for the first tick of the timer.
void TestSession::commandLineFilesOpenOnceTheWindowShows()
{
    const QString a = file(QStringLiteral("a.htm"), "a");
    FormFixture f("[Start-up]\nShowAboutWindow=0\n");
    // With the timer stopped, showing the window is the only thing left that can open the file.
    f.form->findChild<QTimer *>(QStringLiteral("Timer1"))->stop();
    f.form->setCommandLine({a});
    f.form->FirstTick = true;
    f.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.form.get()));
    // The file may open in a later turn of the event loop, so the check is repeated until it holds
    // or times out.
    QTRY_COMPARE(f.form->documents().captions(), QStringList{"a.htm"});
}

QTEST_MAIN(TestSession)
#include "tst_session.moc"
