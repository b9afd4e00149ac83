// Documents: opening files, the tabs and the current document, closing
// with the save prompt, and the status line.
#include "documentsfixture.h"
#include "files.h"
#include "formfixture.h"
#include "ui/tabset.h"
#include "widgets.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTimer>

using namespace orvex;

// A test works either on the whole window through window() and form() or on the bare document list
// through list(). Both are built on first use, so a test does not pay for the one it leaves alone.
// A few tests make a local fixture instead. Qt Test calls init and cleanup around each test and
// each data row, which therefore start with an empty folder and no documents.
class TestDocuments : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void openingConvertsEntitiesAndClearsModified();
    void openingTheSameFileTwiceSelectsIt();
    void namesDifferingInCaseAreTwoDocuments();
    void sameNameInTwoFolders();
    void badFiles_data();
    void badFiles();
    void lineBreaksBecomeCrLf_data();
    void lineBreaksBecomeCrLf();
    void closingMovesCurrentIndex();
    void closePrompt_data();
    void closePrompt();
    void yesThenCancelledSaveDialogKeepsTheDocument();
    void firstActivationKeepsFocusWhereItIs();
    void statusLine();
    void statusLineFollowsTheEditorWithoutPolling();
    void tabStripMirrorsTheCurrentDocument();
    void idleWindowWithoutDocumentRepaintsNothing();
    void firstPaintShowsTheStatusOfTheFirstTick();
    void commandLineFilesOpenAfterAboutWindow();
    void manyFailedFilesAreToldInOneMessage();
    void longMessageScrollsInAWindowOfUsualSize();
    void listWithoutWindowSignalsWhatChanged();

private:
    QString file(const QString &name, const QByteArray &bytes);
    // The whole window, for the tests of what it shows, made on first use.
    FormFixture &window()
    {
        // Later calls within a test return the same object, so state set through one call is seen
        // by the next until cleanup.
        if (!m_fixture)
            m_fixture = std::make_unique<FormFixture>();
        return *m_fixture;
    }
    TForm1 &form() { return *window().form; }
    // The document list alone, with the file commands, for the others.
    DocumentCommandsFixture &list()
    {
        if (!m_list)
            m_list = std::make_unique<DocumentCommandsFixture>();
        return *m_list;
    }

    std::unique_ptr<FormFixture> m_fixture;
    std::unique_ptr<DocumentCommandsFixture> m_list;
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestDocuments::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
}

void TestDocuments::cleanup()
{
    // The fixtures go before the folder, so no open document outlives the file it came from. Null
    // pointers also make the next test build new ones.
    m_fixture.reset();
    m_list.reset();
    m_dir.reset();
}

QString TestDocuments::file(const QString &name, const QByteArray &bytes)
{
    // The name may contain a folder: sameNameInTwoFolders passes a/index.htm, which needs
    // writeFileBytes to create that folder.
    const QString path = m_dir->filePath(name);
    writeFileBytes(path, bytes);
    return path;
}

void TestDocuments::openingConvertsEntitiesAndClearsModified()
{
    const QString path = file(QStringLiteral("Caf\u00E9.HTM"),
                              "caf&eacute; &#233;t&eacute; &EACUTE; &#0233; &#160;");
    list().documents.openfile(path);
    QCOMPARE(list().documents.DocList().size(), size_t(1));
    TDocInfo &doc = *list().documents.DocList()[0];
    // &eacute; and &#233; become characters. The rest stays as typed: &EACUTE; has the wrong case,
    // &#0233; a leading zero, and &#160; would turn into a no-break space that looks like a plain
    // one.
    QCOMPARE(doc.Editor->text(), QStringLiteral("café été &EACUTE; &#0233; &#160;"));
    QCOMPARE(doc.DisplayName, QStringLiteral("caf\u00E9.htm")); // A to Z lowered only
    QCOMPARE(doc.Path, path);
    QVERIFY(doc.Saved);
    QVERIFY(!doc.Editor->modified());
    // The conversion must not be an undo step, or the first undo after opening would bring the raw
    // entities back.
    QVERIFY(!doc.Editor->document()->isUndoAvailable());
    QCOMPARE(list().documents.CurrIndex(), 0);
    QCOMPARE(list().documents.currmemo(), doc.Editor);
    QCOMPARE(list().tabs.captions(), QStringList{doc.DisplayName});
    QCOMPARE(doc.Editor->accessibleName(), doc.DisplayName);
}

void TestDocuments::openingTheSameFileTwiceSelectsIt()
{
    const QString a = file(QStringLiteral("a.htm"), "a");
    const QString b = file(QStringLiteral("b.htm"), "b");
    list().documents.openfile(a);
    list().documents.openfile(b);
    QCOMPARE(list().documents.CurrIndex(), 1);
    list().documents.openfile(a);
    QCOMPARE(list().documents.DocList().size(), size_t(2));
    // The second request adds nothing: the count stays at two, the index goes back from 1 to 0,
    // and one warning is given.
    QCOMPARE(list().documents.CurrIndex(), 0);
    QCOMPARE(list().scripted.messageTexts(), QStringList{"This file is already open"});
    QCOMPARE(list().scripted.messages.first().type, MsgType::Warning);
}

void TestDocuments::namesDifferingInCaseAreTwoDocuments()
{
    // Linux file names are case-sensitive: two files, two documents.
    const QString lower = file(QStringLiteral("index.htm"), "lower");
    const QString upper = file(QStringLiteral("INDEX.HTM"), "upper");
    list().documents.openfile(lower);
    list().documents.openfile(upper);
    QCOMPARE(list().documents.DocList().size(), size_t(2));
    // GetIndexOf compares full paths with their case. The display names cannot tell the two apart,
    // since both are lowered to index.htm.
    QCOMPARE(list().documents.GetIndexOf(upper), 1);
    QCOMPARE(list().documents.GetIndexOf(lower), 0);
    QCOMPARE(list().documents.DocList()[1]->DisplayName, QStringLiteral("index.htm"));
    QVERIFY(list().scripted.messages.isEmpty());
}

void TestDocuments::sameNameInTwoFolders()
{
    list().documents.openfile(file(QStringLiteral("a/index.htm"), "one"));
    list().documents.openfile(file(QStringLiteral("b/index.htm"), "two"));
    QCOMPARE(list().tabs.captions(), QStringList({"index.htm", "index.htm"}));
    // Going back to the first tab makes the next step visible: with two tabs of the same name,
    // setfiletabs ends on the later one, index 1.
    list().documents.selectFileTab(0);
    list().documents.setfiletabs(QStringLiteral("index.htm"));
    QCOMPARE(list().documents.CurrIndex(), 1);
    QVERIFY(list().documents.isopen(QStringLiteral("index.htm")));
    // The name is compared with its case, so INDEX.HTM does not match a tab that reads index.htm.
    QVERIFY(!list().documents.isopen(QStringLiteral("INDEX.HTM")));
}

void TestDocuments::badFiles_data()
{
    QTest::addColumn<QByteArray>("content"); // "@dir" for a folder, "@none" for no file
    QTest::addColumn<QString>("message");    // empty: opens
    // The limit is lowered to 64K here (the real one is 64M).
    QTest::newRow("over the old 32K limit") << QByteArray(40000, 'x') << QString();
    // The limit is inclusive: 65536 bytes is exactly 64K and opens, while one byte more is
    // refused.
    QTest::newRow("at the limit") << QByteArray(65536, 'x') << QString();
    QTest::newRow("over the limit") << QByteArray(65537, 'x') << "Text greater than 64K";
    QTest::newRow("a folder") << QByteArray("@dir") << "Cannot open file %1";
    QTest::newRow("missing") << QByteArray("@none") << "Cannot open file %1";
    QTest::newRow("binary") << QByteArray("\x01\x02\xFF\xFE\x80\x9D\x81", 7) << QString();
}

void TestDocuments::badFiles()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    // Has to stay in scope until openfile has run, as the lowered limit is what the row named over
    // the limit depends on.
    const ScopedPageLimit limit(65536);
    QString path = m_dir->filePath(QStringLiteral("page.htm"));
    if (content == "@dir")
        QDir().mkpath(path);
    else if (content != "@none")
        writeFileBytes(path, content);

    // A document is open beforehand so that a failed open can be seen to leave the list and the
    // current index as they were.
    list().documents.openfile(file(QStringLiteral("other.htm"), "other"));
    guarded(list().scripted, [&] { list().documents.openfile(path); });
    // An empty message stands for a file that must open, as the second document and without a
    // message.
    if (message.isEmpty()) {
        QCOMPARE(list().documents.DocList().size(), size_t(2));
        QVERIFY(list().scripted.messages.isEmpty());
        return;
    }
    QCOMPARE(list().documents.DocList().size(), size_t(1));
    QCOMPARE(list().documents.CurrIndex(), 0);
    // arg() puts the path in place of %1. The size message has no such mark and comes through
    // unchanged.
    QCOMPARE(list().scripted.messageTexts(), QStringList{message.arg(path)});
    QCOMPARE(list().scripted.messages.first().type, MsgType::Error);
}

void TestDocuments::lineBreaksBecomeCrLf_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("text");
    QTest::newRow("LF only") << QByteArray("a\nb\n") << "a\r\nb\r\n";
    // Opening does not add a break after the last line; saveBytes does that when the text is
    // written.
    QTest::newRow("CR only") << QByteArray("a\rb") << "a\r\nb";
    QTest::newRow("mixed") << QByteArray("a\r\nb\rc\nd") << "a\r\nb\r\nc\r\nd";
    QTest::newRow("NUL padding ends the text") << QByteArray("abc\0\0\0", 6) << "abc";
}

void TestDocuments::lineBreaksBecomeCrLf()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, text);
    list().documents.openfile(file(QStringLiteral("p.htm"), content));
    // Reads the text from the editor, so it covers the whole way from the file through loading to
    // what the user sees.
    QCOMPARE(list().documents.currmemo()->text(), text);
}

void TestDocuments::closingMovesCurrentIndex()
{
    for (const char *name : {"d0.htm", "d1.htm", "d2.htm", "d3.htm"})
        form().documents().openfile(file(QString::fromLatin1(name), name));
    // Closing an earlier document keeps the index, which now denotes the next one.
    form().documents().selectFileTab(2);
    // The list d0 d1 d2 d3 with d2 current becomes d1 d2 d3. The index stays 2 and so now means
    // d3.
    form().documents().RemoveDocument(0);
    // Removing a document leaves no editor current until a tab is selected, hence this call with
    // the unchanged index.
    form().documents().selectFileTab(form().documents().CurrIndex());
    QCOMPARE(form().documents().CurrIndex(), 2);
    QCOMPARE(form().currentDoc()->DisplayName, QStringLiteral("d3.htm"));
    QCOMPARE(form().documents().currmemo(), form().currentDoc()->Editor);
    // Closing the current last one moves to the new last one.
    form().runCommand(orvex::DocumentCommand::CloseFile);
    // Of d1 d2 d3 the last was closed, so index 2 would lie past the end and falls back to 1,
    // which is d2.
    QCOMPARE(form().documents().CurrIndex(), 1);
    QCOMPARE(form().currentDoc()->DisplayName, QStringLiteral("d2.htm"));
    form().runCommand(orvex::DocumentCommand::CloseFile);
    form().runCommand(orvex::DocumentCommand::CloseFile);
    QCOMPARE(form().documents().CurrIndex(), -1);
    QCOMPARE(form().documents().currmemo(), nullptr);
    QVERIFY(child<orvex::TabSet>(form(), "FileTabs")->captions().isEmpty());
    // Calling the tick directly brings the status line up to date without waiting for the timer.
    form().Timer1Timer();
    QCOMPARE(child<QLabel>(form(), "Label2")->text(), QStringLiteral("No Document"));
    QVERIFY(child<QLabel>(form(), "Label1")->text().isEmpty());
}

// The status line is refreshed by a timer; with no document nothing changes
// and nothing is painted, and the timer rests.
void TestDocuments::idleWindowWithoutDocumentRepaintsNothing()
{
    form().show();
    QVERIFY(QTest::qWaitForWindowExposed(&form()));
    // Counting starts after this wait, or the paints that belong to showing the window would be
    // taken for idle ones.
    QTest::qWait(300); // the first paints and ticks
    struct PaintCounter : QObject
    {
        int paints = 0;
        // Installed on the application, the filter sees the events of all widgets. Returning false
        // lets them go on to their targets, so the window behaves as usual while it is counted.
        bool eventFilter(QObject *, QEvent *event) override
        {
            paints += event->type() == QEvent::Paint;
            return false;
        }
    } counter;
    qApp->installEventFilter(&counter);
    for (int tick = 0; tick < 10; ++tick) {
        form().Timer1Timer();
        QCoreApplication::processEvents();
    }
    // The ticks above were made by hand; this wait gives the program's own timers time to cause a
    // paint.
    QTest::qWait(500);
    qApp->removeEventFilter(&counter);
    QCOMPARE(counter.paints, 0);
    // The timer itself rests until a document is current, then follows it.
    auto *timer = form().findChild<QTimer *>(QStringLiteral("Timer1"));
    QVERIFY(!timer->isActive());
    window().addDocument(QStringLiteral("<p>a</p>"));
    // Checked without returning to the event loop, so it is adding the document that starts the
    // timer. The label then clears and, after closing, reads No Document before the timer stops
    // again.
    QVERIFY(timer->isActive());
    QTRY_COMPARE(child<QLabel>(form(), "Label2")->text(), QString());
    form().runCommand(orvex::DocumentCommand::CloseFile);
    QTRY_COMPARE(child<QLabel>(form(), "Label2")->text(), QStringLiteral("No Document"));
    QTRY_VERIFY(!timer->isActive());
}

// The status line is filled in before the window is first shown: the first
// tick, once the window is on screen, changes nothing in it and so lays out
// and paints nothing again.
void TestDocuments::firstPaintShowsTheStatusOfTheFirstTick()
{
    const QStringList names = {"Label1",         "Label2",        "CaretLabel",
                               "EncodingNotice", "EncodingLabel", "LineEndsLabel"};
    const auto texts = [&] {
        QStringList result;
        for (const QString &name : names)
            result << child<QLabel>(form(), name.toLatin1().constData())->text();
        return result;
    };
    form().FirstTick = true; // the fixture has done its start-up work
    // Taken before show(), so a text filled in late by the first tick would differ in the final
    // comparison.
    const QStringList beforeShown = texts();
    QCOMPARE(beforeShown.at(1), QStringLiteral("No Document"));
    form().show();
    QVERIFY(QTest::qWaitForWindowExposed(&form()));
    // The tick itself clears the flag, which is how the test knows that it has run.
    QTRY_VERIFY(!form().FirstTick);
    QCOMPARE(texts(), beforeShown);
}

void TestDocuments::closePrompt_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<QByteArray>("onDisk");
    // Saving ends the last line with CR LF, hence the break that the opened file did not have. No
    // and Cancel must leave the file's bytes untouched.
    QTest::newRow("Yes") << int(MsgResult::Yes) << true << QByteArray("new old\r\n");
    QTest::newRow("No") << int(MsgResult::No) << true << QByteArray("old");
    QTest::newRow("Cancel") << int(MsgResult::Cancel) << false << QByteArray("old");
}

void TestDocuments::closePrompt()
{
    QFETCH(int, answer);
    QFETCH(bool, closed);
    QFETCH(QByteArray, onDisk);
    const QString path = file(QStringLiteral("Index.htm"), "old");
    list().documents.openfile(path);
    // Inserted at the start, where the caret stands after opening, this gives "new old" and marks
    // the document as modified. Without a change there would be no question to answer.
    list().documents.currmemo()->setSelText(QStringLiteral("new "));
    list().scripted.messageAnswers << MsgResult(answer);
    // The scripted answer has to be in place before this call, because the question is asked while
    // the command runs.
    list().commands.run(orvex::DocumentCommand::CloseFile);
    QCOMPARE(list().scripted.messageTexts(), QStringList{"Save changes to INDEX.HTM?"});
    QCOMPARE(list().scripted.messages.first().buttons, MsgButtons::YesNoCancel);
    QCOMPARE(list().documents.DocList().empty(), closed);
    QCOMPARE(readFileBytes(path), onDisk);
    QVERIFY(list().scripted.fileDialogs.isEmpty()); // the file has a name already
    // The path enters the recent list before the question, whatever the answer.
    QCOMPARE(list().recentDocs, QStringList{path});
    // After Cancel the change is still unsaved, so the next attempt to close has to ask again.
    if (!closed)
        QVERIFY(list().documents.currmemo()->modified());
}

void TestDocuments::yesThenCancelledSaveDialogKeepsTheDocument()
{
    window().addDocument(QStringLiteral("unsaved work"));
    // The flag is set by hand so that closing asks its question.
    form().documents().currmemo()->setModified(true);
    window().dialogs->messageAnswers << MsgResult::Yes;
    // An empty optional plays the user cancelling the save dialog. It is needed because the
    // document has no file yet: Yes leads to a dialog that suggests the name doc1.
    window().dialogs->fileAnswers << std::nullopt;
    form().runCommand(orvex::DocumentCommand::CloseFile);
    QCOMPARE(window().dialogs->fileDialogs.size(), 1);
    QCOMPARE(window().dialogs->fileDialogs.first().fileName, QStringLiteral("doc1"));
    QCOMPARE(form().documents().DocList().size(), size_t(1));
    QCOMPARE(form().documents().currmemo()->text(), QStringLiteral("unsaved work"));
    // Still modified after the cancelled save: clearing the flag would let the next close drop the
    // work without asking.
    QVERIFY(form().documents().currmemo()->modified());

    // In Close All a cancelled save dialog ends the closing as Cancel does;
    // the next Close All asks again and No closes it.
    window().dialogs->messageAnswers << MsgResult::Yes;
    window().dialogs->fileAnswers << std::nullopt;
    form().runCommand(orvex::WindowCommand::CloseAll);
    QCOMPARE(form().documents().DocList().size(), size_t(1));
    window().dialogs->messageAnswers << MsgResult::No;
    form().runCommand(orvex::WindowCommand::CloseAll);
    QVERIFY(form().documents().DocList().empty());
    // One question came from Close File and one from each of the two Close All commands.
    QCOMPARE(window().dialogs->messages.size(), 3);
}

void TestDocuments::firstActivationKeepsFocusWhereItIs()
{
    form().show();
    QVERIFY(QTest::qWaitForWindowExposed(&form()));
    form().documents().openfile(file(QStringLiteral("a.htm"), "a"));
    // The first document opened in the shown window leaves the focus alone and uses up SkipFocus;
    // from the second one on, the editor takes it.
    QVERIFY(!form().documents().currmemo()->hasFocus());
    QVERIFY(!form().SkipFocus);
    form().documents().openfile(file(QStringLiteral("b.htm"), "b"));
    form().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form()));
    // Activation and focus arrive through the event loop, so the test retries instead of checking
    // once.
    QTRY_VERIFY(form().documents().currmemo()->hasFocus());
}

void TestDocuments::statusLine()
{
    const QString path = file(QStringLiteral("s.htm"), QByteArray(120, 'x'));
    form().documents().openfile(path);
    form().documents().currmemo()->setSelStart(0);
    form().Timer1Timer();
    QCOMPARE(child<QLabel>(form(), "Label1")->text(), QStringLiteral("0/120 bytes "));
    QVERIFY(child<QLabel>(form(), "Label2")->text().isEmpty());
    form().documents().currmemo()->setSelStart(10);
    form().documents().currmemo()->setSelLength(10);
    form().documents().currmemo()->setSelText(QStringLiteral("y"));
    form().documents().currmemo()->setSelStart(10);
    // The ten characters replaced by one leave 120 - 10 + 1 = 111. The selection now runs from 10
    // to 20, and the label shows its start.
    form().documents().currmemo()->setSelLength(10);
    form().Timer1Timer();
    QCOMPARE(child<QLabel>(form(), "Label1")->text(), QStringLiteral("10/111 bytes "));
    QCOMPARE(child<QLabel>(form(), "Label2")->text(), QStringLiteral("Modified"));
    QCOMPARE(form().TextLength, 111);
    // Past 32767 the numbers stay positive.
    form().documents().currmemo()->setText(QString(40000, QLatin1Char('z')));
    form().documents().currmemo()->setSelStart(39000);
    form().Timer1Timer();
    QCOMPARE(child<QLabel>(form(), "Label1")->text(), QStringLiteral("39000/40000 bytes "));
}

// A change to the editor asks for one tick, which shows it; an editor that
// is not current, or no change at all, leaves the timer at rest.
void TestDocuments::statusLineFollowsTheEditorWithoutPolling()
{
    auto *timer = form().findChild<QTimer *>(QStringLiteral("Timer1"));
    orvex::TDocInfo *first = window().addDocument(QStringLiteral("one"), QStringLiteral("a"));
    window().addDocument(QStringLiteral("second"), QStringLiteral("b"));
    // The second document is current with the caret at its start, and "second" has six characters.
    QTRY_COMPARE(child<QLabel>(form(), "Label1")->text(), QStringLiteral("0/6 bytes "));
    QTRY_VERIFY(!timer->isActive());
    // Resting once is not enough: a timer that started itself again would be caught during this
    // wait.
    QTest::qWait(250);
    QVERIFY(!timer->isActive());

    first->Editor->setText(QStringLiteral("changed elsewhere"));
    // Checked at once, before any event is handled, so a start caused by the change could not have
    // passed unseen.
    QVERIFY(!timer->isActive());

    // Position 6 is the end of the text, so adding one character moves caret and length together
    // from 6 to 7.
    window().memo()->setSelStart(6);
    window().memo()->setSelText(QStringLiteral("!"));
    QVERIFY(timer->isActive());
    QTRY_COMPARE(child<QLabel>(form(), "Label1")->text(), QStringLiteral("7/7 bytes "));
    QCOMPARE(child<QLabel>(form(), "Label2")->text(), QStringLiteral("Modified"));
    QTRY_VERIFY(!timer->isActive());
}

// The list makes its documents current; the tab strip shows which, and a
// click on a tab selects that document.
void TestDocuments::tabStripMirrorsTheCurrentDocument()
{
    DocumentsFixture standalone;
    orvex::TDocInfo *a = standalone.addDocument(QStringLiteral("a"), QStringLiteral("a"));
    orvex::TDocInfo *b = standalone.addDocument(QStringLiteral("b"), QStringLiteral("b"));
    QSignalSpy clicks(&standalone.tabs, &orvex::TabSet::tabClicked);
    QCOMPARE(standalone.tabs.tabIndex(), 1);
    QCOMPARE(standalone.memo(), b->Editor);

    // Selecting through the list moves the tab but sends no tabClicked. If it did, the list would
    // receive its own change back as a click.
    standalone.documents.selectFileTab(0);
    QCOMPARE(standalone.memo(), a->Editor);
    QCOMPARE(standalone.tabs.tabIndex(), 0);
    QCOMPARE(standalone.tabs.currentIndex(), 0);
    QCOMPARE(clicks.count(), 0);

    standalone.tabs.setTabIndex(1); // as a click does
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(standalone.documents.CurrIndex(), 1);
    QCOMPARE(standalone.memo(), b->Editor);

    // Rebuilt tabs have none selected: selecting the current one shows it again.
    QSignalSpy activated(&standalone.documents, &orvex::DocumentList::activated);
    // CurrIndex is still 1 here, yet the strip shows nothing selected. selectFileTab must
    // therefore act on the same index once more; when the strip already shows the tab, as in the
    // second call, it sends nothing.
    standalone.documents.DisplayTabs();
    QCOMPARE(standalone.tabs.tabIndex(), -1);
    standalone.documents.selectFileTab(1);
    QCOMPARE(activated.count(), 1);
    QCOMPARE(standalone.tabs.tabIndex(), 1);
    standalone.documents.selectFileTab(1);
    QCOMPARE(activated.count(), 1);
}

void TestDocuments::commandLineFilesOpenAfterAboutWindow()
{
    const QString first = file(QStringLiteral("start.htm"), "hello");
    const QString missing = m_dir->filePath(QStringLiteral("nothere.htm"));
    const QString last = file(QStringLiteral("second.htm"), "world");
    form().setCommandLine({first, missing, last});
    form().FirstTick = true;
    // Starts as true so that the check below also fails if the about window never appears and the
    // function is not called.
    bool openAtAbout = true;
    // Stands in for the user at the about window. It runs while Timer1Timer is still on the stack,
    // so capturing local variables by reference is fine.
    window().dialogs->dialogAnswers << [&](QDialog &) {
        openAtAbout = !form().documents().DocList().empty();
        return int(QDialog::Accepted);
    };
    form().Timer1Timer();
    // The second tick must not repeat the start-up work: the about window is listed once and each
    // file is opened or reported once.
    form().Timer1Timer();
    QVERIFY(!openAtAbout);
    QCOMPARE(window().dialogs->dialogsShown, QStringList{"splash"});
    // The missing file is reported and does not stop the one after it.
    QCOMPARE(window().dialogs->messageTexts(), QStringList{"Cannot open file " + missing});
    QCOMPARE(form().documents().DocList().size(), size_t(2));
    QCOMPARE(form().documents().DocList()[0]->Path, first);
    QCOMPARE(form().documents().DocList()[1]->Path, last);
    QCOMPARE(form().currentDoc()->Path, last);

    // With only a missing file the program goes on with no document.
    FormFixture other;
    // One tick is enough here to report the missing file and reach the No Document state.
    other.form->setCommandLine({missing});
    other.form->FirstTick = true;
    other.form->Timer1Timer();
    QCOMPARE(other.dialogs->messageTexts(), QStringList{"Cannot open file " + missing});
    QCOMPARE(child<QLabel>(*other.form, "Label2")->text(), QStringLiteral("No Document"));
}

// A thousand files handed over at once are not a thousand boxes: the files
// that open, open; one message lists the others; a file already open is
// shown, without a word.
void TestDocuments::manyFailedFilesAreToldInOneMessage()
{
    DocumentsFixture fixture;
    const QString a = file(QStringLiteral("a.htm"), "a");
    const QString b = file(QStringLiteral("b.htm"), "b");
    QStringList paths{a};
    QStringList missing;
    for (int i = 0; i < 300; ++i)
        missing << m_dir->filePath(QStringLiteral("missing%1.htm").arg(i));
    // The order is a, 300 missing files, a twice more and then b, so b opens only if neither the
    // failures nor the repeats end the loop.
    paths << missing << a << a << b;
    guarded(fixture.scripted, [&] { fixture.documents.openFiles(paths); });
    QCOMPARE(fixture.documents.DocList().size(), size_t(2));
    QCOMPARE(fixture.documents.currentDoc()->Path, b);
    QCOMPARE(fixture.scripted.messages.size(), 1);
    const QStringList lines = fixture.scripted.messages.first().text.split(u'\n');
    // The first line holds the count; the others name the files in the order in which they were
    // given.
    QCOMPARE(lines.first(), QStringLiteral("300 files could not be opened:"));
    QStringList expected;
    for (const QString &path : missing)
        expected << QStringLiteral("Cannot open file ") + path;
    QCOMPARE(lines.mid(1), expected);
}

void TestDocuments::longMessageScrollsInAWindowOfUsualSize()
{
    QStringList lines{QStringLiteral("These recovery files were skipped and kept:")};
    for (int i = 0; i < 300; ++i)
        lines << QStringLiteral("/state/orvex/%1.orvexrecovery: it is not a file").arg(i);
    QtDialogs dialogs(nullptr);
    bool seen = false;
    // messageBox does not return until its window is closed, so the checks are queued first and
    // run inside the event loop of that window.
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        seen = true;
        auto *list = dialog->findChild<QPlainTextEdit *>(QStringLiteral("MessageList"));
        QVERIFY(list);
        // The text has 301 lines. The heading is not part of the list, which holds the 300 entries
        // and scrolls, and that keeps the window below 600 pixels.
        QCOMPARE(list->blockCount(), 300);
        QVERIFY(dialog->height() < 600);
        QVERIFY(!dialog->findChildren<QLabel *>().isEmpty());
        // Closes the window and lets messageBox return. With Ok as the one button, rejecting still
        // counts as Ok, as the comparison below expects.
        dialog->reject();
    });
    QCOMPARE(dialogs.messageBox(MsgType::Warning, lines.join(u'\n'), MsgButtons::Ok),
             MsgResult::Ok);
    // Without this the test would pass even if no window had ever been found.
    QVERIFY(seen);
}

// The list on its own, as another window (or none) would use it.
void TestDocuments::listWithoutWindowSignalsWhatChanged()
{
    DocumentsFixture standalone;
    DocumentList &list = standalone.documents;
    QSignalSpy current(&list, &DocumentList::currentChanged);
    QSignalSpy closing(&list, &DocumentList::closing);
    const QString a = file(QStringLiteral("a.htm"), "a");
    const QString b = file(QStringLiteral("B.htm"), "b");
    list.openfile(a);
    list.openfile(b);
    QCOMPARE(standalone.tabs.captions(), (QStringList{"a.htm", "b.htm"}));
    QCOMPARE(list.CurrIndex(), 1);
    // Each opened file becomes current and sends one signal. The cancelled close further down adds
    // none, and the completed one brings the count to 3.
    QCOMPARE(current.count(), 2);
    QCOMPARE(list.currentEditor(), list.DocList()[1]->Editor);

    // Makes the document modified, so that RemoveDocument asks and the scripted answers come into
    // play.
    list.currmemo()->setSelText(QStringLiteral("x"));
    standalone.scripted.messageAnswers = {MsgResult::Cancel};
    list.RemoveDocument(1); // cancelled: still the recent list hears of it
    QCOMPARE(closing.count(), 1);
    QCOMPARE(current.count(), 2);
    QCOMPARE(int(list.DocList().size()), 2);

    standalone.scripted.messageAnswers = {MsgResult::No};
    list.RemoveDocument(1);
    QCOMPARE(current.count(), 3);
    // The index already points at the remaining document while no editor is current. Code that
    // removes a document has to select a tab before it uses the current editor.
    QCOMPARE(list.CurrIndex(), 0);
    QCOMPARE(list.currentEditor(), nullptr); // until a tab is selected
    // Closing was tried twice, yet the path stands in the recent list once.
    QCOMPARE(standalone.recentDocs, (QStringList{b}));
    list.selectFileTab(0);
    QCOMPARE(list.currentEditor(), list.DocList()[0]->Editor);
}

QTEST_MAIN(TestDocuments)
#include "tst_documents.moc"
