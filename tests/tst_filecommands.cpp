// The File and Edit commands: saving and its file format, Save As, Clear
// All, Select All, the clipboard, Close All and Exit.
#include "documentsfixture.h"
#include "files.h"
#include "formfixture.h"
#include "ui/beep.h"
#include "ui/tabset.h"
#include "widgets.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QLabel>

using namespace orvex;

// Drives each command through one of two fixtures: docs(), the document list with its commands, or
// the whole window, which window() makes on first use. Answers to dialogs are queued before the
// command runs, and what the scripted dialogs recorded is compared afterwards. QtTest calls init()
// and cleanup() around each test function and each data row, so no document, window or file passes
// from one row to the next.
class TestFileCommands : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void savedFileFormat_data();
    void savedFileFormat();
    void saveOfAFileWritesAtOnceAndBeeps();
    void saveOfANewDocumentAsksForAName();
    void saveAsCancelledKeepsNameAndPath();
    void saveErrorsKeepTheDocumentModified_data();
    void saveErrorsKeepTheDocumentModified();
    void saveKeepsPermissions();
    void saveOntoAFileChangedElsewhereAsks();
    void clearAll();
    void selectAllSelectsTheWholeCurrentText();
    void clipboard();
    void commandsWithoutDocumentDoNothing();
    void closeAllAsksForEachInTabOrder();
    void cancelEndsTheWholeClosing_data();
    void cancelEndsTheWholeClosing();
    void cancelInTheProjectEndsTheExit_data();
    void cancelInTheProjectEndsTheExit();
    void exitClosesEverythingAndWritesSettings();

private:
    // The document list with its commands, for what the commands do to a
    // document and its file.
    DocumentCommandsFixture &docs() { return *m_documents; }
    // The window, made only by the tests of its status line, its watch on
    // files changed elsewhere, Close All and Exit.
    FormFixture &window()
    {
        // Built on first use, so a test that keeps to docs() makes no window. form() and dialogs()
        // also come through here and share the same fixture, whichever is called first.
        if (!m_window)
            m_window = std::make_unique<FormFixture>();
        return *m_window;
    }
    TForm1 &form() { return *window().form; }
    ScriptedDialogs &dialogs() { return *window().dialogs; }
    QString path(const QString &name) { return m_dir->filePath(name); }

    std::unique_ptr<DocumentCommandsFixture> m_documents;
    std::unique_ptr<FormFixture> m_window;
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestFileCommands::init()
{
    // A new folder for each row, so the same file names can be used again. m_window stays null
    // until window() is called.
    m_dir = std::make_unique<QTemporaryDir>();
    m_documents = std::make_unique<DocumentCommandsFixture>();
}

void TestFileCommands::cleanup()
{
    // The window and the documents go before the folder that holds their files. The members' own
    // order of destruction would remove the folder first.
    m_window.reset();
    m_documents.reset();
    m_dir.reset();
}

void TestFileCommands::savedFileFormat_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    // A CR LF is added only when the text does not end with one: "a\r\nb" is written as 6 bytes,
    // while "a\r\n" stays at 3.
    QTest::newRow("final CR LF added") << "a\r\nb" << QByteArray("a\r\nb\r\n");
    QTest::newRow("final CR LF kept") << "a\r\n" << QByteArray("a\r\n");
    // The exception to the final line end: an empty text gives a file of zero bytes, not a lone CR
    // LF.
    QTest::newRow("empty text, empty file") << "" << QByteArray();
    QTest::newRow("entities") << "caf\u00E9 \u00A9 \u00A0x"
                              << QByteArray("caf&eacute; &copy; \xA0x\r\n");
    // The euro and trade mark signs have Windows-1252 bytes, 80 and 99, and are written as those.
    // U+4E2D has none and becomes a decimal reference: hexadecimal 4E2D is 20013.
    QTest::newRow("Windows-1252 and beyond")
        << "\u20AC \u2122 \u4E2D" << QByteArray("\x80 \x99 &#20013;\r\n");
    // Saving does not wrap: 5000 characters give 5000 bytes and one CR LF, 5002 bytes in all.
    QTest::newRow("long line stays one line")
        << QString(5000, 'w') << QByteArray(5000, 'w') + "\r\n";
}

void TestFileCommands::savedFileFormat()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    TDocInfo *doc = docs().addDocument(text);
    // The new document has no file yet, so the save takes its name from this queued answer.
    docs().scripted.fileAnswers << path(QStringLiteral("out.htm"));
    docs().runCommand(orvex::DocumentCommand::SaveFile);
    QCOMPARE(readFileBytes(path(QStringLiteral("out.htm"))), bytes);
    QCOMPARE(doc->Editor->text(), text); // the editor keeps its characters
}

void TestFileCommands::saveOfAFileWritesAtOnceAndBeeps()
{
    writeFileBytes(path(QStringLiteral("page.htm")), "x");
    form().documents().openfile(path(QStringLiteral("page.htm")));
    // The insertion goes before the x. It marks the document as modified and brings in a character
    // that the file must hold as an entity.
    form().documents().currmemo()->setSelText(QStringLiteral("\u00E9"));
    // Put at 1 and not at 0, so that a save which reset the caret to the start would show below.
    form().documents().currmemo()->setSelStart(1);
    // Compared as a difference, so beeps from earlier tests do not count.
    const int beeps = beepCount();
    // The timer's handler is called directly, so the test need not wait for a tick. A tick also
    // clears a "Saving File..." left in Label2.
    form().Timer1Timer();
    form().runCommand(orvex::DocumentCommand::SaveFile);
    QVERIFY(dialogs().fileDialogs.isEmpty());
    QCOMPARE(beepCount(), beeps + 1);
    // The entity and the final CR LF exist only in the file; the editor is checked below to hold
    // still just the two characters.
    QCOMPARE(readFileBytes(path(QStringLiteral("page.htm"))), QByteArray("&eacute;x\r\n"));
    QVERIFY(!form().documents().currmemo()->modified());
    QCOMPARE(form().documents().currmemo()->text(), QStringLiteral("\u00E9x"));
    QCOMPARE(form().documents().currmemo()->selStart(), 1);
    // No "Saving File..." without a dialog.
    QVERIFY(child<QLabel>(form(), "Label2")->text() != QStringLiteral("Saving File..."));
}

void TestFileCommands::saveOfANewDocumentAsksForAName()
{
    window().addDocument(QStringLiteral("page"));
    // Set explicitly, so that the document counts as changed however the fixture put its text in.
    form().documents().currmemo()->setModified(true);
    // Capitals in the folder and in the name show the difference between the two fields below:
    // Path keeps the chosen spelling, while DisplayName and the tab caption turn Page.HTM into
    // page.htm.
    const QString chosen = path(QStringLiteral("WEB/Page.HTM"));
    QDir().mkpath(path(QStringLiteral("WEB")));
    dialogs().fileAnswers << chosen;
    form().runCommand(orvex::DocumentCommand::SaveFile);
    const FileDialogOptions &options = dialogs().fileDialogs.first();
    QCOMPARE(options.title, QStringLiteral("Save File As"));
    // The suggestion carries no extension; htm is handed to the dialog separately as the default
    // one.
    QCOMPARE(options.fileName, QStringLiteral("doc1"));
    QCOMPARE(options.defaultExt, QStringLiteral("htm"));
    QVERIFY(options.overwritePrompt);
    QCOMPARE(qtFileFilters(options.filter),
             (QStringList{"HTML Files (*.html *.htm)", "XHTML Files (*.xhtml)"}));
    QCOMPARE(form().currentDoc()->Path, chosen);
    QCOMPARE(form().currentDoc()->DisplayName, QStringLiteral("page.htm"));
    QVERIFY(form().currentDoc()->Saved);
    QCOMPARE(child<orvex::TabSet>(form(), "FileTabs")->captions(), QStringList{"page.htm"});
    // The text shown for the dialog stays after the save has ended, until the next timer tick
    // clears it.
    QCOMPARE(child<QLabel>(form(), "Label2")->text(), QStringLiteral("Saving File..."));
    form().Timer1Timer();
    QVERIFY(child<QLabel>(form(), "Label2")->text().isEmpty());
}

void TestFileCommands::saveAsCancelledKeepsNameAndPath()
{
    writeFileBytes(path(QStringLiteral("keep.htm")), "k");
    docs().documents.openfile(path(QStringLiteral("keep.htm")));
    docs().memo()->setSelText(QStringLiteral("changed "));
    // A null answer stands for Cancel in the file dialog.
    docs().scripted.fileAnswers << std::nullopt;
    docs().runCommand(orvex::DocumentCommand::SaveFileAs);
    // Proves that the dialog was shown; without it the unchanged name and file below would also
    // pass if the command did nothing.
    QCOMPARE(docs().scripted.fileDialogs.size(), 1);
    QCOMPARE(docs().documents.currentDoc()->Path, path(QStringLiteral("keep.htm")));
    QCOMPARE(docs().documents.currentDoc()->DisplayName, QStringLiteral("keep.htm"));
    QVERIFY(docs().memo()->modified());
    // Still the single byte k: not even the final CR LF of a save has reached the file.
    QCOMPARE(readFileBytes(path(QStringLiteral("keep.htm"))), QByteArray("k"));
}

void TestFileCommands::saveErrorsKeepTheDocumentModified_data()
{
    QTest::addColumn<QString>("how");
    // Both causes make creating the file fail for root as well, which missing permissions would
    // not.
    QTest::newRow("parent is a file") << "parent-file";
    QTest::newRow("target is a folder") << "folder";
}

void TestFileCommands::saveErrorsKeepTheDocumentModified()
{
    QFETCH(QString, how);
    QString target;
    if (how == QLatin1String("parent-file")) {
        writeFileBytes(path(QStringLiteral("plain")), "not a folder");
        target = path(QStringLiteral("plain/page.htm"));
    } else {
        QDir().mkpath(path(QStringLiteral("folder.htm")));
        target = path(QStringLiteral("folder.htm"));
    }
    window().addDocument(QStringLiteral("work"));
    form().documents().currmemo()->setModified(true);
    dialogs().fileAnswers << target;
    form().runCommand(orvex::DocumentCommand::SaveFile);
    // Both causes give the same message, with the whole chosen path.
    QCOMPARE(dialogs().messageTexts(), QStringList{"Cannot create file " + target});
    QCOMPARE(dialogs().messages.first().type, MsgType::Error);
    QVERIFY(form().documents().currmemo()->modified());
    // Only a successful write sets this, as in the test of a new document above. The new path
    // alone does not.
    QVERIFY(!form().currentDoc()->Saved);
    QCOMPARE(form().currentDoc()->Path, target); // the chosen name stays
    QCOMPARE(child<QLabel>(form(), "Label2")->text(), QStringLiteral("Saving File..."));

    // Inside the close prompt a failed save stops the close.
    dialogs().messageAnswers << MsgResult::Yes;
    form().runCommand(orvex::DocumentCommand::CloseFile);
    // Yes starts another save to the same target, which fails again. The document must stay in the
    // list, since closing it would lose the text.
    QCOMPARE(form().documents().DocList().size(), size_t(1));
}

void TestFileCommands::saveKeepsPermissions()
{
    const QString file = path(QStringLiteral("script.htm"));
    writeFileBytes(file, "old");
    // Mode 0640 differs from the 0644 that a new file commonly gets, so a save which lost the old
    // mode would show.
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    // Read back instead of comparing with the flags set above, since Qt may also report the rights
    // of the current user.
    const QFile::Permissions before = QFile::permissions(file);
    docs().documents.openfile(file);
    docs().memo()->setSelText(QStringLiteral("new "));
    docs().runCommand(orvex::DocumentCommand::SaveFile);
    QCOMPARE(readFileBytes(file), QByteArray("new old\r\n"));
    QCOMPARE(QFile::permissions(file), before);
}

// The window hands its documents' loads and saves to the watch on their
// files: a save onto a file another program wrote asks first.
void TestFileCommands::saveOntoAFileChangedElsewhereAsks()
{
    const QString file = path(QStringLiteral("page.htm"));
    writeFileBytes(file, "mine\r\n");
    form().documents().openfile(file);
    form().currentDoc()->Editor->setSelText(QStringLiteral("more "));
    QTest::qWait(15); // file times may be coarse
    writeFileBytes(file, "theirs\r\n");
    // No leaves both versions in existence: the other program's bytes in the file, and the
    // document's text in the editor, still marked as modified.
    dialogs().messageAnswers << MsgResult::No;
    form().runCommand(orvex::DocumentCommand::SaveFile);
    QCOMPARE(dialogs().messageTexts(),
             QStringList{QStringLiteral("page.htm was changed by another program. Overwrite it?")});
    QCOMPARE(readFileBytes(file), QByteArray("theirs\r\n"));
    QVERIFY(form().currentDoc()->Editor->modified());
}

void TestFileCommands::clearAll()
{
    docs().addDocument(QStringLiteral("some text"));
    // The answers are used in order: the first ClearAll gets No and keeps the text, the second
    // gets Yes and empties it.
    docs().scripted.messageAnswers << MsgResult::No << MsgResult::Yes;
    docs().runCommand(orvex::DocumentCommand::ClearAll);
    QCOMPARE(docs().memo()->text(), QStringLiteral("some text"));
    docs().runCommand(orvex::DocumentCommand::ClearAll);
    QVERIFY(docs().memo()->text().isEmpty());
    QCOMPARE(docs().scripted.messages.first().text,
             QStringLiteral("Are you sure you want to clear all text?"));
    QCOMPARE(docs().scripted.messages.first().type, MsgType::Warning);
    QCOMPARE(docs().scripted.messages.first().buttons, MsgButtons::YesNo);
}

void TestFileCommands::selectAllSelectsTheWholeCurrentText()
{
    window().addDocument(QStringLiteral("ab\r\ncd"));
    form().Timer1Timer();
    // Counted over the given string, with CR and LF as a character each, 6 is the end of the text.
    form().documents().currmemo()->setSelStart(6);
    // The text grows after the last tick, so a length remembered from that tick would be too short
    // for the selection.
    form().documents().currmemo()->setSelText(QStringLiteral("typed after the tick"));
    form().runCommand(orvex::DocumentCommand::SelectAll);
    QCOMPARE(form().documents().currmemo()->selStart(), 0);
    QCOMPARE(form().documents().currmemo()->selLength(),
             form().documents().currmemo()->textLength());
}

void TestFileCommands::clipboard()
{
    docs().addDocument(QStringLiteral("one two"));
    docs().memo()->setSelStart(0);
    // Four characters take the space along, so the cut leaves exactly "two".
    docs().memo()->setSelLength(4);
    docs().runCommand(orvex::DocumentCommand::Cut);
    QCOMPARE(docs().memo()->text(), QStringLiteral("two"));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("one "));
    docs().memo()->setSelStart(3);
    // The pasted text mixes a bare LF with a CR LF. Each becomes one CR LF in the editor, and the
    // one that was complete is not doubled.
    QGuiApplication::clipboard()->setText(QStringLiteral(" x\ny\r\nz"));
    docs().runCommand(orvex::DocumentCommand::Paste);
    QCOMPARE(docs().memo()->text(), QStringLiteral("two x\r\ny\r\nz"));
    docs().memo()->setSelStart(0);
    docs().memo()->setSelLength(3);
    docs().runCommand(orvex::DocumentCommand::Copy);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("two"));
}

// The fixture starts with an empty list, so each of these commands has to return before it reaches
// for a current document or asks a question.
void TestFileCommands::commandsWithoutDocumentDoNothing()
{
    docs().runCommand(orvex::DocumentCommand::SaveFile);
    docs().runCommand(orvex::DocumentCommand::SaveFileAs);
    docs().runCommand(orvex::DocumentCommand::CloseFile);
    docs().runCommand(orvex::DocumentCommand::Cut);
    docs().runCommand(orvex::DocumentCommand::Copy);
    docs().runCommand(orvex::DocumentCommand::Paste);
    docs().runCommand(orvex::DocumentCommand::ClearAll);
    docs().runCommand(orvex::DocumentCommand::SelectAll);
    QVERIFY(docs().scripted.messages.isEmpty());
    QVERIFY(docs().scripted.fileDialogs.isEmpty());
    // The index is -1 when no document is current.
    QCOMPARE(docs().documents.CurrIndex(), -1);
}

void TestFileCommands::closeAllAsksForEachInTabOrder()
{
    for (const char *name : {"a.htm", "b.htm", "c.htm"}) {
        writeFileBytes(path(QString::fromLatin1(name)), name);
        form().documents().openfile(path(QString::fromLatin1(name)));
        // The insertion marks the document as modified, so each of the three will bring its own
        // prompt.
        form().documents().currmemo()->setSelText(QStringLiteral("x"));
    }
    // No closes a document without saving it; one answer is used up by each prompt.
    dialogs().messageAnswers << MsgResult::No << MsgResult::No << MsgResult::No;
    form().runCommand(orvex::WindowCommand::CloseAll);
    // The prompts come in the order of the tabs and show the names in capitals, unlike the tab
    // captions.
    QCOMPARE(dialogs().messageTexts(),
             QStringList(
                 {"Save changes to A.HTM?", "Save changes to B.HTM?", "Save changes to C.HTM?"}));
    QVERIFY(form().documents().DocList().empty());
    QCOMPARE(form().documents().CurrIndex(), -1);
    // The last one closed is the newest recent entry.
    QCOMPARE(form().RecentDocs.first(), path(QStringLiteral("c.htm")));
}

// The ways of closing that cancelEndsTheWholeClosing() tries.
enum class Closing { CloseAll, Exit, CloseBox };
// Makes the enum a meta type, which a QtTest column needs. It has to stand before the first
// addColumn that uses it.
Q_DECLARE_METATYPE(Closing)

void TestFileCommands::cancelEndsTheWholeClosing_data()
{
    QTest::addColumn<Closing>("closing");
    QTest::newRow("Close All") << Closing::CloseAll;
    QTest::newRow("Exit") << Closing::Exit;
    QTest::newRow("close box") << Closing::CloseBox;
}

// Cancel in a close prompt used to bring the same prompt back for ever.
void TestFileCommands::cancelEndsTheWholeClosing()
{
    QFETCH(Closing, closing);
    for (const char *name : {"a.htm", "b.htm", "c.htm"}) {
        writeFileBytes(path(QString::fromLatin1(name)), name);
        form().documents().openfile(path(QString::fromLatin1(name)));
        form().documents().currmemo()->setSelText(QStringLiteral("x"));
    }
    // The window must be visible at the start, since its visibility later tells whether it was
    // closed.
    form().show();
    const QString settings = window().settingsPath();
    // Kept to compare byte for byte: a cancelled exit must not write the settings.
    const QByteArray settingsBefore = readFileBytes(settings);
    // Closes in the way of the row and tells whether the window went. Close All gives false by
    // itself, so for that row the visibility check below is the real one.
    const auto close = [&] {
        switch (closing) {
        case Closing::CloseAll:
            form().runCommand(orvex::WindowCommand::CloseAll);
            return false;
        case Closing::Exit:
            form().runCommand(orvex::WindowCommand::Exit);
            return !form().isVisible();
        case Closing::CloseBox: {
            QCloseEvent event; // what the window manager sends
            // sendEvent delivers at once, so the event already holds the window's decision when it
            // is asked on the next line.
            QApplication::sendEvent(&form(), &event);
            return event.isAccepted();
        }
        }
        return false;
    };

    // a.htm is closed by No and b.htm stops the closing by Cancel, so c.htm is never asked about.
    dialogs().messageAnswers << MsgResult::No << MsgResult::Cancel;
    const bool windowClosed = close();
    QCOMPARE(dialogs().messageTexts(),
             QStringList({"Save changes to A.HTM?", "Save changes to B.HTM?"}));
    QVERIFY(!windowClosed);
    QVERIFY(form().isVisible());
    // The cancelled document and those after it stay open, and it is shown.
    QCOMPARE(form().documents().captions(), QStringList({"b.htm", "c.htm"}));
    QCOMPARE(form().documents().currentDoc()->Path, path(QStringLiteral("b.htm")));
    QVERIFY(form().documents().currmemo()->modified());
    QCOMPARE(readFileBytes(settings), settingsBefore);

    // The next try closes the rest; at exit the settings file is written.
    dialogs().messageAnswers << MsgResult::No << MsgResult::No;
    // Exit is used in each row, also after Close All, because the settings checked below are
    // written at exit.
    form().runCommand(orvex::WindowCommand::Exit);
    QVERIFY(form().documents().DocList().empty());
    QVERIFY(!form().isVisible());
    // c.htm is closed last and so becomes the first recent entry.
    QVERIFY(readFileBytes(settings).contains("[Recent Docs]\n1=" +
                                             path(QStringLiteral("c.htm")).toUtf8()));
}

void TestFileCommands::cancelInTheProjectEndsTheExit_data()
{
    QTest::addColumn<bool>("projectChanged");
    QTest::newRow("the project's own prompt") << true;
    QTest::newRow("a project document's prompt") << false;
}

void TestFileCommands::cancelInTheProjectEndsTheExit()
{
    QFETCH(bool, projectChanged);
    const QString a = path(QStringLiteral("a.htm"));
    const QString b = path(QStringLiteral("b.htm"));
    const QString outside = path(QStringLiteral("outside.htm"));
    for (const QString &file : {a, b, outside})
        writeFileBytes(file, "x");
    const QString project = path(QStringLiteral("site.oxp"));
    // The project file holds one path a line. a.htm and b.htm belong to the project; outside.htm
    // does not.
    writeFileBytes(project, (a + "\r\n" + b + "\r\n").toUtf8());
    // Opened before the project, so that it has the first tab and the project's documents follow
    // it. The captions expected below depend on this order.
    form().documents().openfile(outside);
    form().openproject(project);
    for (const auto &doc : form().documents().DocList())
        doc->Editor->setModified(true);
    // Set after the project is loaded, so that nothing done by loading decides which prompt comes
    // first.
    form().project().ProjectModified = projectChanged;
    form().show();

    // A changed project asks about itself first, so one Cancel leaves all three documents open. An
    // unchanged one goes straight to its documents: No closes a.htm and Cancel keeps b.htm.
    // outside.htm is not asked about in either row, since the project is closed before it.
    if (projectChanged)
        dialogs().messageAnswers << MsgResult::Cancel;
    else
        dialogs().messageAnswers << MsgResult::No << MsgResult::Cancel;
    form().runCommand(orvex::WindowCommand::Exit);
    QVERIFY(form().isVisible());
    QVERIFY(form().project().ProjectLoaded);
    // The list stays complete even in the row where a.htm was already closed: closing a document
    // does not take it out of the project.
    QCOMPARE(form().project().ProjectFiles, QStringList({a, b}));
    const QStringList expected = projectChanged ? QStringList({"outside.htm", "a.htm", "b.htm"})
                                                : QStringList({"outside.htm", "b.htm"});
    QCOMPARE(form().documents().captions(), expected);
    QCOMPARE(dialogs().messages.size(), projectChanged ? 1 : 2);
}

void TestFileCommands::exitClosesEverythingAndWritesSettings()
{
    writeFileBytes(path(QStringLiteral("a.htm")), "a");
    writeFileBytes(path(QStringLiteral("b.htm")), "b");
    form().documents().openfile(path(QStringLiteral("a.htm")));
    form().documents().openfile(path(QStringLiteral("b.htm")));
    form().show();
    // Neither document is modified, so no prompt comes and no answer is queued.
    form().runCommand(orvex::WindowCommand::Exit);
    QVERIFY(form().documents().DocList().empty());
    const QByteArray ini =
        readFileBytes(window().configHome.filePath(QStringLiteral("orvex16.ini")));
    // The documents close in tab order, so b.htm, closed last, is entry 1 and a.htm is entry 2.
    QVERIFY(ini.contains("[Recent Docs]\n1=" + path(QStringLiteral("b.htm")).toUtf8() +
                         "\n2=" + path(QStringLiteral("a.htm")).toUtf8()));
}

// Makes a main() with a QApplication, which the window and the clipboard need. The moc file is
// included below because the class is defined in this source file and not in a header.
QTEST_MAIN(TestFileCommands)
#include "tst_filecommands.moc"
