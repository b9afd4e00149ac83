// Projects: the project file, the project commands and the manager window.
#include "documentsfixture.h"
#include "files.h"
#include "files/errors.h"
#include "project/project.h"
#include "project/projectfile.h"
#include "project/tprojectdlg.h"
#include "ui/tabset.h"
#include "widgets.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QSignalSpy>

#include <sys/stat.h>

using namespace orvex;

namespace {

// Texts from top to bottom, which is the list's display order and not the order of the project's
// entries.
QStringList rowTexts(const QListWidget &list)
{
    QStringList texts;
    for (int i = 0; i < list.count(); ++i)
        texts << list.item(i)->text();
    return texts;
}

// A project, its window and its documents, wired as the main window wires them.
struct ProjectFixture
{
    // The window is the context object of these connections, so Qt drops them when it is destroyed
    // and no lambda runs on a dead window.
    ProjectFixture()
    {
        QObject::connect(&project, &project::Project::opened, &window, [this] {
            window.show();
            window.raise();
            window.activateWindow();
        });
        // Closing clears the project's entries, and this refresh then empties the rows. Without it
        // the window would go on listing the closed project.
        QObject::connect(&project, &project::Project::closed, &window,
                         [this] { window.UpdateProjectInfo(); });
        QObject::connect(&project, &project::Project::recentEntryAdded, &window,
                         [this](const QString &path) { documents.addRecent(path); });
        QObject::connect(&project, &project::Project::recentEntryRemoved, &window,
                         [this](const QString &path) { documents.recentDocs.removeAll(path); });
    }

    // The order of these members matters: the project refers to the documents and the window to
    // the project. They are built in this order and destroyed in reverse, so no reference outlives
    // its target.
    DocumentsFixture documents;
    project::Project project{documents.documents};
    TProjectDlg window{project};
};

} // namespace

// The tests go up in three layers: the reading and writing of the project file, the project
// commands, and the manager window. Dialogs are scripted: a test queues the answers first, runs
// the command, then reads back the messages and options it was shown. init gives each test, and
// each data row, a new fixture and an empty folder.
class TestProject : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void fileRoundTrip_data();
    void fileRoundTrip();
    void fileReading_data();
    void fileReading();
    void unreadableOrUnwritableFile();
    void specialProjectFiles_data();
    void specialProjectFiles();

    void openAddsDocumentsAlsoForAlreadyOpenFile();
    void openClosesOnlyPreviousProjectDocuments();
    void closeAnsweredNoAsksForEachModifiedDocument();
    void closeAnsweredYesSavesTheProject();
    void closeCancelledClosesNothing();
    void saveProposesProject1AndCancelSavesNothing();
    void saveAsWritesListAndSavesNoDocument();
    void saveProjectSavesEveryProjectDocument();
    void recentListAfterClose();
    void nameChangesAreSignalled();
    void badProjectFiles_data();
    void badProjectFiles();

    void rowsSortedAndRemoveClosesDocument();
    void removeWithCancelledPromptKeepsDocument();
    void addRejectsDuplicateAndKeepsLetterCase();
    void addAlreadyOpenFileWarnsAndAdds();
    void doubleClickSelectsByDisplayName();
    void saveAllWithoutFileWritesNoProjectFile();

private:
    // Writes the bytes unchanged into the test's folder and returns the full path, which is the
    // form that project entries have here.
    QString makeFile(const QString &name, const QByteArray &text = "<HTML></HTML>");
    QString makeProject(const QString &name, const QStringList &entries);
    ScriptedDialogs &dialogs() { return m_fixture->documents.scripted; }
    DocumentList &openDocuments() { return m_fixture->documents.documents; }
    project::Project &theProject() { return m_fixture->project; }
    TProjectDlg &window() { return m_fixture->window; }
    // A command as the main window runs it: a platform error shows in an error box.
    void run(const std::function<void()> &command) { guarded(dialogs(), command); }
    // The documents' paths in list order. A file that is open twice appears twice.
    QStringList tabPaths() const;

    std::unique_ptr<ProjectFixture> m_fixture;
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestProject::init()
{
    m_fixture = std::make_unique<ProjectFixture>();
    m_dir = std::make_unique<QTemporaryDir>();
}

void TestProject::cleanup()
{
    // The fixture goes before the folder, so the documents are gone by the time their files are
    // deleted.
    m_fixture.reset();
    m_dir.reset();
}

QString TestProject::makeFile(const QString &name, const QByteArray &text)
{
    const QString path = m_dir->filePath(name);
    writeFileBytes(path, text);
    return path;
}

QString TestProject::makeProject(const QString &name, const QStringList &entries)
{
    return makeFile(name, projectText(entries));
}

QStringList TestProject::tabPaths() const
{
    QStringList paths;
    for (const auto &doc : m_fixture->documents.documents.DocList())
        paths << doc->Path;
    return paths;
}

// --- the project file ------------------------------------------------------

void TestProject::fileRoundTrip_data()
{
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QByteArray>("bytes");
    // A project without entries is a file of zero bytes, not one with a single line break.
    QTest::newRow("empty project") << QStringList{} << QByteArray();
    QTest::newRow("two files") << QStringList{"/web/a.htm", "/web/B.htm"}
                               << QByteArray("/web/a.htm\r\n/web/B.htm\r\n");
    // Each entry is followed by CR LF, also an empty one. So an empty entry, a path and another
    // empty entry give a break, the path with its break, and a final break. Reading must bring
    // back three entries and not skip the blank lines.
    QTest::newRow("empty entries")
        << QStringList{"", "/web/a.htm", ""} << QByteArray("\r\n/web/a.htm\r\n\r\n");
}

void TestProject::fileRoundTrip()
{
    QFETCH(QStringList, entries);
    QFETCH(QByteArray, bytes);
    const QString path = m_dir->filePath(QStringLiteral("round.oxp"));
    writeProjectFile(path, entries);
    QCOMPARE(readFileBytes(path), bytes);
    QCOMPARE(readProjectFile(path), entries);
}

void TestProject::fileReading_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("entries");
    const QStringList ab{"a", "b"};
    QTest::newRow("LF only") << QByteArray("a\nb\n") << ab;
    QTest::newRow("CR only") << QByteArray("a\rb\r") << ab;
    // Ctrl-Z marks the end of the text, as in old DOS files. Standing alone after the last break,
    // it must not produce a third entry.
    QTest::newRow("Ctrl-Z after the last line") << QByteArray("a\r\nb\r\n\x1a") << ab;
    // Here it follows "b" directly: the unfinished line still counts, and "c" behind the mark is
    // ignored.
    QTest::newRow("Ctrl-Z ends the text") << QByteArray("a\r\nb\x1a\r\nc\r\n") << ab;
    // The length is passed because QByteArray would otherwise stop at the NUL itself and the
    // parser would not get to see "c". The parser simply ends at a NUL; readProjectFile is
    // stricter, as specialProjectFiles shows.
    QTest::newRow("NUL ends the text") << QByteArray("a\r\nb\0c\r\n", 9) << ab;
    QTest::newRow("no final break") << QByteArray("a\r\nb") << ab;
    // Only line breaks, Ctrl-Z and NUL are shown to have a meaning. A tab or a byte of value 1 is
    // part of the name.
    QTest::newRow("control characters stay")
        << QByteArray("a\tb\x01\r\n") << QStringList{"a\tb\x01"};
    QTest::newRow("long line kept whole")
        << QByteArray(100000, 'x') << QStringList{QString(100000, QLatin1Char('x'))};
}

void TestProject::fileReading()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, entries);
    QCOMPARE(parseProjectText(bytes), entries);
}

void TestProject::unreadableOrUnwritableFile()
{
    const QString missing = m_dir->filePath(QStringLiteral("missing.oxp"));
    // Reading must throw, not return an empty list, since an empty list is also what a valid empty
    // project gives. QFAIL leaves the test if no exception comes.
    try {
        readProjectFile(missing);
        QFAIL("a missing file was read");
    } catch (const PlatformError &error) {
        QCOMPARE(error.message(), QStringLiteral("Cannot open file %1").arg(missing));
    }
    const QString noFolder = m_dir->filePath(QStringLiteral("no/such/p.oxp"));
    // The parent folder does not exist, and writing has to report that instead of creating it. The
    // message says "create" where reading says "open".
    try {
        writeProjectFile(noFolder, {QStringLiteral("a")});
        QFAIL("a file was written into a missing folder");
    } catch (const PlatformError &error) {
        QCOMPARE(error.message(), QStringLiteral("Cannot create file %1").arg(noFolder));
    }
}

// Read as a page is read: nothing waits, nothing grows without bound.
void TestProject::specialProjectFiles_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message"); // "%p" stands for the project file
    QTest::newRow("FIFO") << "fifo"
                          << "Cannot open file %p";
    QTest::newRow("link to /dev/zero") << "zero"
                                       << "Cannot open file %p";
    QTest::newRow("folder") << "folder"
                            << "Cannot open file %p";
    QTest::newRow("over the size limit") << "sparse"
                                         << "Text greater than 64M";
    QTest::newRow("NUL inside") << "nul"
                                << "%p is not a text file: it holds NUL bytes";
    QTest::newRow("NUL padding") << "padding"
                                 << "";
}

void TestProject::specialProjectFiles()
{
    QFETCH(QString, kind);
    QFETCH(QString, message);
    const QString path = m_dir->filePath(QStringLiteral("special.oxp"));
    // The two NUL cases differ in what follows: "b.htm" after the NUL means data would be lost, so
    // the file is refused, while NULs up to the end are taken as padding and dropped. The explicit
    // lengths, 15 and 10, carry the NULs into the arrays.
    if (kind == u"nul")
        writeFileBytes(path, QByteArray("a.htm\r\n\0b.htm\r\n", 15));
    else if (kind == u"padding")
        writeFileBytes(path, QByteArray("a.htm\r\n\0\0\0", 10));
    else
        QVERIFY(makeSpecialFile(path, kind, 64 * 1024 * 1024 + 1));
    try {
        const QStringList entries = readProjectFile(path);
        // An empty message column means that reading should succeed. A row that expects an error
        // but reaches this line fails here and prints the entries.
        QVERIFY2(message.isEmpty(), qPrintable(entries.join(u'|')));
        QCOMPARE(entries, QStringList{"a.htm"});
    } catch (const PlatformError &error) {
        QCOMPARE(error.message(), QString(message).replace(QStringLiteral("%p"), path));
    }
}

// --- the project commands ----------------------------------------------------

void TestProject::openAddsDocumentsAlsoForAlreadyOpenFile()
{
    const QString a = makeFile(QStringLiteral("Alpha.htm"), "&eacute;");
    const QString b = makeFile(QStringLiteral("b.htm"));
    // Opened on its own first, so that the project meets a file that already has a tab. The
    // project opens it a second time and does not adopt the existing tab.
    openDocuments().openfile(a);
    const QString project = makeProject(QStringLiteral("p.oxp"), {a, b});
    theProject().openproject(project);
    QCOMPARE(tabPaths(), (QStringList{a, a, b}));
    // Captions are in lower case although the file is Alpha.htm; the path keeps its letters.
    QCOMPARE(m_fixture->documents.tabs.captions(),
             (QStringList{"alpha.htm", "alpha.htm", "b.htm"}));
    QCOMPARE(openDocuments().CurrIndex(), 1); // the first entry's tab, the last one of that name
    QCOMPARE(openDocuments().DocList()[1]->Editor->text(),
             QStringLiteral("&eacute;")); // unconverted
    QVERIFY(!openDocuments().DocList()[1]->Editor->modified());
    QCOMPARE(theProject().ProjectName, project);
    QVERIFY(theProject().ProjectLoaded);
    QVERIFY(!theProject().ProjectModified);
    QVERIFY(window().isVisible());
    QCOMPARE(rowTexts(*child<QListWidget>(window(), "ListBox1")),
             (QStringList{"alpha.htm", "b.htm"}));
    // The window heading shows the project's file name in capitals, without its folder.
    QCOMPARE(child<QLabel>(window(), "Panel2")->text(), QStringLiteral("P.OXP"));
}

void TestProject::openClosesOnlyPreviousProjectDocuments()
{
    const QString a = makeFile(QStringLiteral("a.htm"));
    const QString b = makeFile(QStringLiteral("b.htm"));
    const QString other = makeFile(QStringLiteral("other.htm"));
    // Opened outside any project, so it has to survive the change from the first project to the
    // second.
    openDocuments().openfile(other);
    theProject().openproject(makeProject(QStringLiteral("first.oxp"), {a}));
    // Opening closes the current project first, which takes a.htm with it. The remaining tabs are
    // other.htm, then the new b.htm.
    theProject().openproject(makeProject(QStringLiteral("second.oxp"), {b}));
    QCOMPARE(tabPaths(), (QStringList{other, b}));
    QCOMPARE(theProject().ProjectFiles, QStringList{b});
}

void TestProject::closeAnsweredNoAsksForEachModifiedDocument()
{
    const QString a = makeFile(QStringLiteral("a.htm"));
    const QString b = makeFile(QStringLiteral("b.htm"));
    // The entries are deliberately not in alphabetical order, so the prompts below show that
    // documents are asked about in entry order.
    const QString project = makeProject(QStringLiteral("p.oxp"), {b, a});
    theProject().openproject(project);
    // With nothing selected this inserts at the caret, which is enough to mark the document as
    // modified.
    for (const auto &doc : openDocuments().DocList())
        doc->Editor->setSelText(QStringLiteral("changed"));
    theProject().ProjectModified = true;
    // One answer for the project and one for each of the two documents. "No" discards the change
    // and lets the closing go on, unlike "Cancel".
    dialogs().messageAnswers = {MsgResult::No, MsgResult::No, MsgResult::No};
    run([this] { theProject().closeProject(); });
    QCOMPARE(dialogs().messageTexts(),
             (QStringList{"Save changes to " + project + "?", "Save changes to B.HTM?",
                          "Save changes to A.HTM?"}));
    // Closing resets everything together: documents, current index, entries, name and both flags.
    QVERIFY(openDocuments().DocList().empty());
    QCOMPARE(openDocuments().CurrIndex(), -1);
    QVERIFY(theProject().ProjectFiles.isEmpty() && theProject().ProjectName.isEmpty());
    QVERIFY(!theProject().ProjectLoaded && !theProject().ProjectModified);
    QCOMPARE(child<QListWidget>(window(), "ListBox1")->count(), 0);
    QCOMPARE(readFileBytes(project), projectText({b, a})); // not written
}

void TestProject::closeAnsweredYesSavesTheProject()
{
    const QString a = makeFile(QStringLiteral("a.htm"));
    const QString project = makeProject(QStringLiteral("p.oxp"), {a});
    theProject().openproject(project);
    theProject().ProjectFiles << QString(); // an empty entry, as an add would change the list
    theProject().ProjectModified = true;
    // One answer is enough, because a.htm itself is unchanged and brings no prompt.
    dialogs().messageAnswers = {MsgResult::Yes};
    run([this] { theProject().closeProject(); });
    // The path with its break, then a bare break for the empty entry. The list must be written
    // before closing clears it.
    QCOMPARE(readFileBytes(project), QByteArray(a.toUtf8() + "\r\n\r\n"));
    QVERIFY(openDocuments().DocList().empty());
    QVERIFY(theProject().ProjectFiles.isEmpty());
}

void TestProject::closeCancelledClosesNothing()
{
    const QString a = makeFile(QStringLiteral("a.htm"));
    theProject().openproject(makeProject(QStringLiteral("p.oxp"), {a}));
    theProject().ProjectModified = true;
    // Cancelling at the project's own prompt stops the command before a single document is closed,
    // so tabs, entries and the modified flag stay.
    dialogs().messageAnswers = {MsgResult::Cancel};
    run([this] { theProject().closeProject(); });
    QCOMPARE(tabPaths(), QStringList{a});
    QCOMPARE(theProject().ProjectFiles, QStringList{a});
    QVERIFY(theProject().ProjectModified);
}

void TestProject::saveProposesProject1AndCancelSavesNothing()
{
    const QString a = makeFile(QStringLiteral("a.htm"));
    // Entries without a project name, as when files are added before the project was ever saved.
    // saveProject then has to ask for a name.
    theProject().ProjectFiles = {a};
    theProject().ProjectModified = true;
    // An empty optional stands for a cancelled file dialog.
    dialogs().fileAnswers = {std::nullopt};
    run([this] { theProject().saveProject(); });
    QCOMPARE(dialogs().fileDialogs.size(), 1);
    const FileDialogOptions &options = dialogs().fileDialogs.first();
    QCOMPARE(options.title, QStringLiteral("Save Project As"));
    QCOMPARE(options.fileName, QStringLiteral("Project1"));
    QCOMPARE(options.defaultExt, QStringLiteral("oxp"));
    QCOMPARE(options.filter, QStringLiteral("Orvex Project|*.oxp"));
    QVERIFY(options.overwritePrompt);
    // After the cancel the project is still unnamed and still marked as changed, so a later save
    // asks again, as the next step shows.
    QVERIFY(theProject().ProjectModified);
    QVERIFY(theProject().ProjectName.isEmpty());

    const QString chosen = m_dir->filePath(QStringLiteral("Project1.oxp"));
    dialogs().fileAnswers = {chosen};
    run([this] { theProject().saveProject(); });
    QCOMPARE(readFileBytes(chosen), projectText({a}));
    QCOMPARE(theProject().ProjectName, chosen);
    QVERIFY(theProject().ProjectLoaded && !theProject().ProjectModified);
}

void TestProject::saveAsWritesListAndSavesNoDocument()
{
    const QString a = makeFile(QStringLiteral("a.htm"), "old");
    const QString project = makeProject(QStringLiteral("p.oxp"), {a});
    theProject().openproject(project);
    // Inserted at the caret, so the text differs from the file. Saving under a new name writes the
    // list and leaves documents to saveProject.
    openDocuments().currmemo()->setSelText(QStringLiteral("new "));
    theProject().ProjectModified = true;
    const QString renamed = m_dir->filePath(QStringLiteral("renamed.oxp"));
    dialogs().fileAnswers = {renamed};
    run([this] { theProject().saveProjectAs(); });
    // For a project that has a name, the dialog proposes its current file instead of Project1.
    QCOMPARE(dialogs().fileDialogs.first().fileName, project);
    QCOMPARE(readFileBytes(renamed), projectText({a}));
    QCOMPARE(theProject().ProjectName, renamed);
    QVERIFY(theProject().ProjectLoaded && !theProject().ProjectModified);
    QCOMPARE(readFileBytes(a), QByteArray("old"));
    QVERIFY(openDocuments().currmemo()->modified());
    QCOMPARE(child<QLabel>(window(), "Panel2")->text(),
             QStringLiteral("P.OXP")); // until next activation
}

void TestProject::saveProjectSavesEveryProjectDocument()
{
    const QString a = makeFile(QStringLiteral("a.htm"), "a");
    const QString b = makeFile(QStringLiteral("b.htm"), "b");
    const QString outside = makeFile(QStringLiteral("outside.htm"), "o");
    // Opened before the project, so it has index 0 and the project's a.htm and b.htm follow at 1
    // and 2.
    openDocuments().openfile(outside);
    openDocuments().currmemo()->setSelText(QStringLiteral("changed "));
    theProject().openproject(makeProject(QStringLiteral("p.oxp"), {a, b}));
    openDocuments().DocList()[1]->Editor->setSelText(QStringLiteral("changed "));
    run([this] { theProject().saveProject(); });
    QVERIFY(!openDocuments().DocList()[1]->Editor->modified());
    // The new text went in at the start, before "a", and saving added the final line break.
    QCOMPARE(readFileBytes(a), QByteArray("changed a\r\n"));
    QCOMPARE(readFileBytes(outside), QByteArray("o"));
    // A modified document outside the project is neither written nor marked as saved.
    QVERIFY(openDocuments().DocList()[0]->Editor->modified());
}

void TestProject::recentListAfterClose()
{
    const QString a = makeFile(QStringLiteral("a.htm"));
    const QString project = makeProject(QStringLiteral("p.oxp"), {a});
    theProject().openproject(project);
    run([this] { theProject().closeProject(); });
    // Paths keep their letter case: Linux file names are case-sensitive.
    QCOMPARE(m_fixture->documents.recentDocs.first(), project);
    // Closing the project's documents must not fill the recent list with them; the project itself
    // stands for them at the top.
    QVERIFY(!m_fixture->documents.recentDocs.contains(a));
}

void TestProject::nameChangesAreSignalled()
{
    // Created before the first opening, since a spy records only signals sent while it exists.
    QSignalSpy names(&theProject(), &project::Project::nameChanged);
    const QString project = makeProject(QStringLiteral("p.oxp"), {});
    theProject().openproject(project);
    theProject().openproject(project); // closed, then opened again
    const QString renamed = m_dir->filePath(QStringLiteral("renamed.oxp"));
    dialogs().fileAnswers = {renamed};
    run([this] { theProject().saveProjectAs(); });
    run([this] { theProject().closeProject(); });
    QStringList seen;
    for (const QList<QVariant> &arguments : names)
        seen << arguments.first().toString();
    // Reopening the project closes it first, so an empty name comes between the two equal ones.
    // Then follow the new name from saving and the empty one from closing: five signals in all.
    QCOMPARE(seen, (QStringList{project, QString(), project, renamed, QString()}));
}

void TestProject::badProjectFiles_data()
{
    QTest::addColumn<QByteArray>("content"); // "@missing" for no project file at all
    QTest::addColumn<QString>("message");    // "%1" stands for the first entry
    QTest::addColumn<int>("documents");
    QTest::newRow("unreadable project file")
        << QByteArray("@missing") << "Cannot open file %p" << 0;
    // One bad entry must not stop the rest: the first fails with a message and good.htm still
    // opens.
    QTest::newRow("missing listed file")
        << QByteArray("@dir/gone.htm\r\n@good\r\n") << "Cannot open file %1" << 1;
    // Here the good file comes first, so the two rows together cover a failure before and after a
    // success.
    QTest::newRow("listed file too large")
        << QByteArray("@good\r\n@big\r\n") << "Text greater than 16K" << 1;
    QTest::newRow("empty project") << QByteArray() << "" << 0;
    // The NUL is added as a single character, because inside the literal it would end the text.
    // The whole project is refused, so not even good.htm before the NUL opens.
    QTest::newRow("NUL inside") << (QByteArray("@good\r\n") + '\0' + "b.htm\r\nc.htm\r\n")
                                << "%p is not a text file: it holds NUL bytes" << 0;
    QByteArray binary;
    // Every byte value except NUL, CR, LF and 26, which would break or end the text. What remains
    // is one long entry.
    for (int c = 1; c < 256; ++c) {
        if (c != '\r' && c != '\n' && c != 26)
            binary += char(c);
    }
    // Its bytes above 127 are no UTF-8: the entry names no file Qt can reach.
    QTest::newRow("binary data") << binary
                                 << "Cannot open file %1: its name is not valid UTF-8, and Orvex "
                                    "can open files only by UTF-8 names"
                                 << 0;
    // Too long for a file name, so opening it fails like a missing file. It stays in the list as
    // one entry.
    QTest::newRow("100,000-character line")
        << QByteArray(100000, 'x') << "Cannot open file %1" << 0;
}

void TestProject::badProjectFiles()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    QFETCH(int, documents);
    // Lowers the page limit to 16384 bytes, so that big.htm with its 32759 bytes is over it
    // without a huge test file.
    const ScopedPageLimit limit(16384);
    const QString good = makeFile(QStringLiteral("good.htm"));
    const QString big = makeFile(QStringLiteral("big.htm"), QByteArray(32759, 'b'));
    // Puts real paths in place of the markers, which the data function could not know because the
    // folder is made anew for each row.
    content.replace("@good", good.toUtf8())
        .replace("@big", big.toUtf8())
        .replace("@dir", m_dir->path().toUtf8());
    const QString project = m_dir->filePath(QStringLiteral("bad.oxp"));
    if (content != "@missing")
        writeFileBytes(project, content);
    run([this] {
        theProject().openProjectFromDialog();
    }); // the dialog is cancelled: nothing happens
    QVERIFY(dialogs().messages.isEmpty());
    dialogs().fileAnswers = {project};
    run([this] { theProject().openProjectFromDialog(); });

    // Must be worked out before %p is replaced below, as the marker is what tells a refused
    // project file from a bad entry.
    const bool refused = message.contains(QLatin1String("%p")); // the project file itself
    const QStringList entries = theProject().ProjectFiles;
    message.replace(QStringLiteral("%p"), project);
    // %1 is filled from the entries as the project read them, so the message has to quote the
    // entry exactly. A refused project has none.
    if (!entries.isEmpty()) {
        message.replace(QStringLiteral("%1"), entries.first());
        if (entries.size() > 1)
            message.replace(QStringLiteral("%2"), entries.at(1));
    }
    QCOMPARE(dialogs().messageTexts(), message.isEmpty() ? QStringList() : QStringList{message});
    if (!message.isEmpty())
        QCOMPARE(dialogs().messages.first().type, MsgType::Error);
    QCOMPARE(int(openDocuments().DocList().size()), documents);
    // The name is set even when the file is refused; ProjectLoaded is what tells whether its
    // entries were read.
    QCOMPARE(theProject().ProjectName, project);
    // A failed entry stays in the list, so the project keeps what its file says.
    QCOMPARE(entries, refused ? QStringList() : parseProjectText(content));
    QCOMPARE(theProject().ProjectLoaded, !refused);
    // The entries that open are shown in the project window all the same.
    QCOMPARE(window().isVisible(), theProject().ProjectLoaded);
    if (documents > 0) {
        QCOMPARE(m_fixture->documents.tabs.captions(), QStringList{"good.htm"});
        QCOMPARE(openDocuments().CurrIndex(), 0);
    }
}

// --- the manager window ------------------------------------------------------

void TestProject::rowsSortedAndRemoveClosesDocument()
{
    const QString zeta = makeFile(QStringLiteral("Zeta.htm"));
    const QString alpha = makeFile(QStringLiteral("alpha.htm"));
    // Listed as zeta, alpha but shown as alpha, zeta, so a row number is not an entry number.
    theProject().openproject(makeProject(QStringLiteral("site.oxp"), {zeta, alpha}));
    QListWidget &list = *child<QListWidget>(window(), "ListBox1");
    QCOMPARE(rowTexts(list), (QStringList{"alpha.htm", "zeta.htm"}));

    // Without a selected row nothing is removed and the project is not marked as changed.
    window().SpeedButton2Click(); // no row selected
    QCOMPARE(theProject().ProjectFiles.size(), 2);
    QVERIFY(!theProject().ProjectModified);

    // Row 0 is alpha.htm, which is entry 1. Removing by row number would take zeta.htm away
    // instead.
    list.setCurrentRow(0);
    child<QToolButton>(window(), "SpeedButton2")->click();
    QCOMPARE(theProject().ProjectFiles, QStringList{zeta});
    QCOMPARE(tabPaths(), QStringList{zeta});
    QCOMPARE(rowTexts(list), QStringList{"zeta.htm"});
    QVERIFY(theProject().ProjectModified);
    QCOMPARE(openDocuments().CurrIndex(), 0);

    list.setCurrentRow(0); // the remaining row still stands for its entry
    window().SpeedButton2Click();
    QVERIFY(theProject().ProjectFiles.isEmpty());
    QVERIFY(openDocuments().DocList().empty());
}

void TestProject::removeWithCancelledPromptKeepsDocument()
{
    const QString a = makeFile(QStringLiteral("a.htm"));
    theProject().openproject(makeProject(QStringLiteral("p.oxp"), {a}));
    openDocuments().currmemo()->setSelText(QStringLiteral("x"));
    child<QListWidget>(window(), "ListBox1")->setCurrentRow(0);
    // The prompt concerns the document, not the entry: cancelling keeps the tab open with its
    // changes, but the file has already left the project.
    dialogs().messageAnswers = {MsgResult::Cancel};
    window().SpeedButton2Click();
    QCOMPARE(dialogs().messageTexts(), QStringList{"Save changes to A.HTM?"});
    QVERIFY(theProject().ProjectFiles.isEmpty());
    QCOMPARE(tabPaths(), QStringList{a});
    QCOMPARE(openDocuments().CurrIndex(), 0);
}

void TestProject::addRejectsDuplicateAndKeepsLetterCase()
{
    const QString upper = makeFile(QStringLiteral("Page.htm"));
    const QString lower = makeFile(QStringLiteral("page.htm"));
    dialogs().fileAnswers = {upper};
    child<QToolButton>(window(), "SpeedButton1")->click();
    QCOMPARE(dialogs().fileDialogs.first().title, QStringLiteral("Add File to Project"));
    QCOMPARE(dialogs().fileDialogs.first().filter,
             QStringLiteral("HTML Files|*.htm;*.html|XHTML Files|*.xhtml"));
    QCOMPARE(theProject().ProjectFiles, QStringList{upper});
    QCOMPARE(tabPaths(), QStringList{upper});

    // Cleared so that the check below shows what the next call alone does to the flag.
    theProject().ProjectModified = false;
    window().AddFileToProject(upper);
    // The second add of the same path ends in this message; the list checked further down still
    // holds it once.
    QCOMPARE(dialogs().messageTexts(), QStringList{"This file is already part of this project."});
    QCOMPARE(dialogs().messages.first().type, MsgType::Error);
    QVERIFY(theProject().ProjectModified);

    // A name differing only in letter case is another file.
    window().AddFileToProject(lower);
    QCOMPARE(theProject().ProjectFiles, (QStringList{upper, lower}));
    // The rows look the same because display names are in lower case; the entries behind them
    // differ.
    QCOMPARE(rowTexts(*child<QListWidget>(window(), "ListBox1")),
             (QStringList{"page.htm", "page.htm"}));
    QCOMPARE(tabPaths(), (QStringList{upper, lower}));
}

void TestProject::addAlreadyOpenFileWarnsAndAdds()
{
    const QString a = makeFile(QStringLiteral("a.htm"));
    const QString b = makeFile(QStringLiteral("b.htm"));
    // a.htm is opened first and b.htm becomes current, so the add has to switch back to index 0.
    openDocuments().openfile(a);
    openDocuments().openfile(b);
    window().AddFileToProject(a);
    // The file joins the project, but the existing tab is used, so there are still two documents.
    // Opening a project behaves differently and adds a second tab.
    QCOMPARE(dialogs().messageTexts(), QStringList{"This file is already open"});
    QCOMPARE(theProject().ProjectFiles, QStringList{a});
    QCOMPARE(openDocuments().CurrIndex(), 0);
    QCOMPARE(int(openDocuments().DocList().size()), 2);

    const QString gone = m_dir->filePath(QStringLiteral("gone.htm"));
    // The entry is added before the file is opened, so it stays in the list, and in the window,
    // after the error. run turns the exception into the message box.
    run([&] { window().AddFileToProject(gone); });
    QCOMPARE(dialogs().messageTexts().last(), "Cannot open file " + gone);
    QCOMPARE(theProject().ProjectFiles, (QStringList{a, gone}));
    QCOMPARE(child<QListWidget>(window(), "ListBox1")->count(), 2);
}

void TestProject::doubleClickSelectsByDisplayName()
{
    QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("a")));
    QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("b")));
    const QString inA = makeFile(QStringLiteral("a/index.htm"));
    const QString inB = makeFile(QStringLiteral("b/index.htm"));
    const QString other = makeFile(QStringLiteral("other.htm"));
    openDocuments().openfile(inB);
    openDocuments().openfile(other);
    // Set directly, so no document is opened for them: inA is an entry only, while the tab named
    // index.htm belongs to inB.
    theProject().ProjectFiles = {inA, QString(), other};
    window().UpdateProjectInfo();
    QListWidget &list = *child<QListWidget>(window(), "ListBox1");
    // Sorted by display name, which puts the empty entry at the top and moves index.htm to row 1.
    QCOMPARE(rowTexts(list), (QStringList{"", "index.htm", "other.htm"}));

    // Nothing is selected yet, so this must not change anything.
    window().ListBox1DblClick(); // no row selected
    list.setCurrentRow(1);
    // Row 1 stands for a/index.htm, but the tab is looked up by its display name, so the open
    // b/index.htm is selected and no further file is opened.
    window().ListBox1DblClick();
    QCOMPARE(tabPaths(), (QStringList{inB, other}));
    QCOMPARE(openDocuments().CurrIndex(), 0);

    list.setCurrentRow(2);
    // The button takes the same path as a double click: it selects the tab of other.htm, at index
    // 1.
    window().SpeedButton3Click();
    QCOMPARE(openDocuments().CurrIndex(), 1);

    list.setCurrentRow(0); // the empty entry opens nothing
    window().ListBox1DblClick();
    window().SpeedButton3Click();
    QCOMPARE(int(openDocuments().DocList().size()), 2);

    // Closes b/index.htm, so no tab has that display name any more. The next double click then has
    // to fall back to the entry's path and opens a/index.htm behind other.htm.
    openDocuments().RemoveDocument(0);
    list.setCurrentRow(1);
    window().ListBox1DblClick(); // not open by that name: opened from its entry
    QCOMPARE(tabPaths(), (QStringList{other, inA}));
    QCOMPARE(openDocuments().CurrIndex(), 1);
    QVERIFY(dialogs().messages.isEmpty());
}

void TestProject::saveAllWithoutFileWritesNoProjectFile()
{
    const QString a = makeFile(QStringLiteral("a.htm"));
    theProject().ProjectFiles = {a};
    theProject().ProjectModified = true;
    // The project has no name yet. This button then writes no project file and shows no dialog,
    // unlike saveProject, so the folder still holds a.htm alone and the change stays marked.
    child<QToolButton>(window(), "SpeedButton4")->click();
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{"a.htm"});
    QVERIFY(dialogs().fileDialogs.isEmpty());
    QVERIFY(theProject().ProjectModified);

    const QString project = m_dir->filePath(QStringLiteral("p.oxp"));
    // With a name set, the same button writes the list without asking. The cleared list gives a
    // file of zero bytes, which still has to be created.
    theProject().ProjectName = project;
    theProject().ProjectFiles.clear();
    window().SpeedButton4Click();
    QVERIFY(QFile::exists(project));
    QCOMPARE(readFileBytes(project), QByteArray());
    // Writing the list through this button leaves the modified flag as it was; saveProject clears
    // it.
    QVERIFY(theProject().ProjectModified);
}

QTEST_MAIN(TestProject)
#include "tst_project.moc"
