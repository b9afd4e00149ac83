// The settings file and the recent list.
#include "app/settings.h"
#include "files.h"
#include "files/inifile.h"
#include "formfixture.h"
#include "tools/optionsdlg.h"
#include "tools/ttemplatesdlg.h"
#include "widgets.h"

#include <QApplication>
#include <QProcess>
#include <QStandardPaths>

#include <csignal>
#include <sys/stat.h>

using namespace orvex;

// Starts the main form on settings files of many kinds, changes settings through the form and its
// dialogs, and checks both the bytes on disk and what a later start reads from them. Each fixture
// has its own configuration folder, and XDG_CONFIG_HOME decides which file a form uses, so a test
// redirects a running form by changing that variable. Two forms pointed at one folder stand for
// two programs sharing a file. The program's own main also serves as the child process that one
// test starts and that kills itself.
class TestSettings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A new folder for each test function and each data row keeps the files of one row out of the
    // next.
    void init() { m_dir = std::make_unique<QTemporaryDir>(); }
    void cleanup() { m_dir.reset(); }

    void firstRunDefaultsAndTheFileWrittenAtExit();
    void anIndependentReaderReadsTheFile();
    void valuesRead_data();
    void valuesRead();
    void roundTripOfEditorTemplatesAndRecent();
    void blankDocumentTemplateAlwaysNamesNoFile();
    void garbageInTheFile();
    void unwritableSettingsFolder();
    void specialSettingsFiles_data();
    void specialSettingsFiles();
    void startUpWritesOnlyAChange_data();
    void startUpWritesOnlyAChange();
    void recentListRules();
    void recentEntriesOpenDocumentsOrProjects();
    void extractExtension_data();
    void extractExtension();
    void changesAreKeptWithoutAnExit_data();
    void changesAreKeptWithoutAnExit();
    void aKillAfterAddingATemplateLosesNothing();
    void anOldFileIsWrittenBackAsItWas_data();
    void anOldFileIsWrittenBackAsItWas();
    void failedWritesAreToldOnceAndLoseNothing();
    void twoProgramsWritingOftenKeepEachOthersChanges();
    void theOtherProgramsRecentOrderIsKept();

private:
    // The content defaults to a single letter for the tests in which it only matters that the file
    // exists.
    QString file(const QString &name, const QByteArray &bytes = "x")
    {
        const QString path = m_dir->filePath(name);
        writeFileBytes(path, bytes);
        return path;
    }

    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestSettings::firstRunDefaultsAndTheFileWrittenAtExit()
{
    FormFixture f;
    QCOMPARE(f.form->Appearance.EditorBackgroundColor, QColor(Qt::white));
    QCOMPARE(f.form->Appearance.EditorFont.family(), QStringLiteral("Courier New"));
    QCOMPARE(f.form->Appearance.EditorFont.pointSize(), 10);
    QCOMPARE(f.form->Appearance.EditorFontColor, QColor(Qt::black));
    // TemplateNames and TemplateFiles run in parallel: the file at an index belongs to the name at
    // the same index. The blank template is there without any settings file.
    QCOMPARE(f.form->templates().TemplateNames, QStringList{"Blank Document"});
    QCOMPARE(f.form->templates().TemplateFiles, QStringList{"(none)"});
    QVERIFY(f.form->RecentDocs.isEmpty());
    QVERIFY(!child<QAction>(*f.form, "recentdoc11")->isVisible());
    // The blank template reaches the file at start-up already.
    QVERIFY(readFileBytes(f.settingsPath()).contains("Blank Document=(none)"));

    // The page is still open when the form closes, and the expected text below shows that the
    // close enters it in the recent list.
    f.form->documents().openfile(file(QStringLiteral("page.htm")));
    f.form->close();
    const QByteArray ini = readFileBytes(f.settingsPath());
    // The whole file is compared, so the order of sections and keys, the blank line between
    // sections and the single line end at the end are all fixed here. White is 255 + 256 * 255 +
    // 65536 * 255 = 16777215.
    QCOMPARE(ini, QByteArray("[Editor]\nBackgroundColor=16777215\nFontColor=0\n"
                             "FontName=Courier New\nFontSize=10\nFontBold=0\nFontItalic=0\n"
                             "FontUnderline=0\nFontStrikeOut=0\n\n"
                             "[Templates]\nBlank Document=(none)\n\n"
                             "[Recent Docs]\n1=" +
                             m_dir->filePath(QStringLiteral("page.htm")).toUtf8() + "\n"));
}

void TestSettings::anIndependentReaderReadsTheFile()
{
    // Without an interpreter the test is skipped and not failed, as the program itself does not
    // need one.
    if (QStandardPaths::findExecutable(QStringLiteral("python3")).isEmpty())
        QSKIP("python3 is not installed");
    FormFixture f;
    // Red is the lowest byte of the stored number: 0x12 + 256 * 0x34 + 65536 * 0x56 = 18 + 13312 +
    // 5636096 = 5649426, the value expected from the script.
    f.form->Appearance.EditorBackgroundColor = QColor(0x12, 0x34, 0x56);
    f.form->Appearance.EditorFont.setBold(true);
    // The equals sign in this name ends up in the written line. A reader splits at the first one,
    // so it sees the key "My Page" and a value that begins with "Home=".
    f.form->templates().TemplateNames = {"Blank Document", "My Page = Home"};
    f.form->templates().TemplateFiles = {"(none)", "/home/u/tpl/page.htm"};
    f.form->AddRecentDoc(QStringLiteral("/home/u/Web Site/Index.htm"));
    f.form->SaveConfig();
    // By default configparser also splits at colons, gives percent signs a meaning and turns keys
    // to lower case. The settings file follows none of these rules, so all three are switched off.
    const char *script = R"(
import configparser, sys
c = configparser.ConfigParser(delimiters=('=',), interpolation=None)
c.optionxform = str
c.read(sys.argv[1], encoding='utf-8')
e = c['Editor']
print(len(e), e['BackgroundColor'], e['FontName'], e['FontBold'])
print(list(c['Templates'].items()))
print(c['Recent Docs']['1'])
)";
    QProcess python;
    python.start(QStringLiteral("python3"), {"-c", script, f.settingsPath()});
    QVERIFY(python.waitForFinished(10000));
    const QStringList lines = QString::fromUtf8(python.readAllStandardOutput()).split('\n');
    // The 8 is the number of keys in the Editor section, so a key added to that section changes
    // this line too.
    QCOMPARE(lines.value(0), QStringLiteral("8 5649426 Courier New 1"));
    QCOMPARE(lines.value(1), QStringLiteral("[('Blank Document', '(none)'), ('My Page', "
                                            "'Home=/home/u/tpl/page.htm')]"));
    QCOMPARE(lines.value(2), QStringLiteral("/home/u/Web Site/Index.htm"));
}

void TestSettings::valuesRead_data()
{
    QTest::addColumn<QByteArray>("editor");
    QTest::addColumn<int>("fontSize");
    QTest::addColumn<QColor>("background");
    // A number with the 0x prefix is read as hexadecimal. A value that is not a number as a whole
    // falls back to the default, so "12abc" gives 10 and not 12.
    QTest::newRow("hex 0x0C") << QByteArray("FontSize=0x0C") << 12 << QColor(Qt::white);
    QTest::newRow("big") << QByteArray("FontSize=big") << 10 << QColor(Qt::white);
    QTest::newRow("12abc") << QByteArray("FontSize=12abc") << 10 << QColor(Qt::white);
    // A prefix with no digits after it is no number either, and both settings keep their defaults.
    QTest::newRow("$ and 0x alone")
        << QByteArray("FontSize=$\nBackgroundColor=0x") << 10 << QColor(Qt::white);
    // $FF is 255 and fills only the lowest byte, which is red. A leading plus sign is accepted.
    QTest::newRow("$FF colour") << QByteArray("BackgroundColor=$FF\nFontSize=+14") << 14
                                << QColor(Qt::red);
    // 65280 is 255 * 256, so only the middle byte is set, which is green.
    QTest::newRow("decimal colour")
        << QByteArray("BackgroundColor=65280") << 10 << QColor(Qt::green);
}

void TestSettings::valuesRead()
{
    QFETCH(QByteArray, editor);
    QFETCH(int, fontSize);
    QFETCH(QColor, background);
    // The row's lines become the whole settings file under one section header; a key the row
    // leaves out must come back as its default.
    FormFixture f("[Editor]\n" + editor + "\n");
    QCOMPARE(f.form->Appearance.EditorFont.pointSize(), fontSize);
    QCOMPARE(f.form->Appearance.EditorBackgroundColor, background);
}

void TestSettings::roundTripOfEditorTemplatesAndRecent()
{
    FormFixture f;
    f.form->Appearance.EditorBackgroundColor = QColor(0xAB, 0xCD, 0x0E);
    f.form->Appearance.EditorFontColor = QColor(Qt::blue);
    f.form->Appearance.EditorFont.setFamily(QStringLiteral("DejaVu Sans Mono"));
    f.form->Appearance.EditorFont.setPointSize(13);
    f.form->Appearance.EditorFont.setItalic(true);
    f.form->Appearance.EditorFont.setStrikeOut(true);
    // The names are out of alphabetical order and the blank template is in the middle, so sorting
    // the list or moving the blank one to the front would show.
    f.form->templates().TemplateNames = {"Zeta", "Blank Document", "Alpha"};
    f.form->templates().TemplateFiles = {"/t/zeta.htm", "(none)", "/t/alpha.htm"};
    // The path is longer than 255 characters, the length at which a font name is cut on reading,
    // so it shows that paths are not cut in the same way.
    const QString longPath =
        QStringLiteral("/very/") + QString(300, 'l') + QStringLiteral("/p.htm");
    // The long path goes in first and therefore comes second in the list after the restart, as the
    // newest entry leads.
    f.form->AddRecentDoc(longPath);
    f.form->AddRecentDoc(QStringLiteral("/Web/Mixed Case.HTM"));
    f.restart();
    QCOMPARE(f.form->Appearance.EditorBackgroundColor, QColor(0xAB, 0xCD, 0x0E));
    QCOMPARE(f.form->Appearance.EditorFontColor, QColor(Qt::blue));
    QCOMPARE(f.form->Appearance.EditorFont.family(), QStringLiteral("DejaVu Sans Mono"));
    QCOMPARE(f.form->Appearance.EditorFont.pointSize(), 13);
    // The styles that were set and those that were not are both checked, so two mixed-up keys
    // cannot pass.
    QVERIFY(f.form->Appearance.EditorFont.italic() && f.form->Appearance.EditorFont.strikeOut());
    QVERIFY(!f.form->Appearance.EditorFont.bold() && !f.form->Appearance.EditorFont.underline());
    QCOMPARE(f.form->templates().TemplateNames, QStringList({"Zeta", "Blank Document", "Alpha"}));
    QCOMPARE(f.form->templates().TemplateFiles,
             QStringList({"/t/zeta.htm", "(none)", "/t/alpha.htm"}));
    // Paths keep their letter case and their whole length.
    QCOMPARE(f.form->RecentDocs, QStringList({"/Web/Mixed Case.HTM", longPath}));
}

void TestSettings::blankDocumentTemplateAlwaysNamesNoFile()
{
    // The blank template is recognised whatever its letter case. It keeps its spelling and place,
    // its file is replaced by "(none)", and no second blank entry is added.
    FormFixture f("[Templates]\nMine=/t/mine.htm\nblank document=/t/evil.htm\n");
    QCOMPARE(f.form->templates().TemplateNames, QStringList({"Mine", "blank document"}));
    QCOMPARE(f.form->templates().TemplateFiles, QStringList({"/t/mine.htm", "(none)"}));
}

void TestSettings::garbageInTheFile()
{
    // The header without its closing bracket opens no Editor section, so the 11 below it is not
    // used. In the real section 9 comes before 30 and wins, and the font name of 100000 letters is
    // cut to 255.
    QByteArray ini = "garbage before any section\n[Editor\nFontSize=11\n[Editor]\n"
                     "no equals sign here\nFontSize=9\nFontSize=30\n=empty key\n"
                     "FontName=" +
                     QByteArray(100000, 'F') + "\n\x01\x02\xFF binary\n";
    FormFixture f(ini);
    QCOMPARE(f.form->Appearance.EditorFont.pointSize(), 9);       // the first of duplicate keys
    QCOMPARE(f.form->Appearance.EditorFont.family().size(), 255); // a name, not a path: read cut
    QVERIFY(f.dialogs->messages.isEmpty());
    // Lines it does not understand survive the next write.
    f.form->close();
    QVERIFY(readFileBytes(f.settingsPath()).contains("no equals sign here"));
}

void TestSettings::startUpWritesOnlyAChange_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<bool>("written");
    // These are the bytes the program would write itself, so the start has nothing to change.
    QTest::newRow("as the program writes it")
        << QByteArray("[Templates]\nBlank Document=(none)\n") << false;
    // The missing blank template is added at start-up, which makes a write necessary.
    QTest::newRow("without the blank template") << QByteArray("[Find]\nMatchCase=0\n") << true;
    // The values are the same, but the file is written with plain LF line ends, so the bytes
    // differ and the file is written again.
    QTest::newRow("CR LF line ends")
        << QByteArray("[Templates]\r\nBlank Document=(none)\r\n") << true;
}

// The start-up writes the settings file only when that changes it: a write
// waits for the disk.
void TestSettings::startUpWritesOnlyAChange()
{
    QFETCH(QByteArray, settings);
    QFETCH(bool, written);
    FormFixture f;
    // The fixture's first form has written a file of its own by now; the row's bytes take its
    // place for the second start.
    writeFileBytes(f.settingsPath(), settings);
    // The inode number serves as the sign of a write: a save that puts a new file in place of the
    // old one changes it, while a start that writes nothing leaves it alone. Zero stands for a
    // failed stat and is ruled out before the restart.
    const auto inode = [&f] {
        struct stat info
        {
        };
        return ::stat(QFile::encodeName(f.settingsPath()).constData(), &info) == 0 ? info.st_ino
                                                                                   : ino_t(0);
    };
    const ino_t before = inode();
    QVERIFY(before != 0);
    f.startAgain();
    QCOMPARE(inode() != before, written);
    QVERIFY(readFileBytes(f.settingsPath()).contains("[Templates]\nBlank Document=(none)\n"));
    QVERIFY(f.dialogs->messageTexts().isEmpty());
}

void TestSettings::unwritableSettingsFolder()
{
    // A settings "folder" that is a plain file cannot take the settings file.
    QTemporaryDir home;
    // No file can be created below a plain file, whoever runs the test. Taking away write
    // permission would not stop a test run as root.
    const QString blocked = home.filePath(QStringLiteral("config"));
    writeFileBytes(blocked, "not a folder");
    FormFixture f;
    qputenv("XDG_CONFIG_HOME", blocked.toLocal8Bit());
    f.restart();
    // The expected path is worked out after the variable has changed, so it names the blocked
    // place and not the fixture's folder.
    const QString message = "Unable to write to " + settingsFilePath();
    QCOMPARE(f.dialogs->messageTexts(), QStringList{message});
    QCOMPARE(f.form->Appearance.EditorFont.pointSize(), 10);
    QVERIFY(f.form->templates().TemplateNames.isEmpty()); // reading stopped at the failed write
    f.form->close();
    // The failed start and the failed exit each tell it once, which makes two equal messages.
    QCOMPARE(f.dialogs->messageTexts(), QStringList({message, message}));
    // The variable belongs to the whole process. Left as it is, it would name a path in a
    // temporary folder that is deleted at the end of this test.
    qputenv("XDG_CONFIG_HOME", f.configHome.path().toLocal8Bit());
}

// A settings file that is no regular file, or of no settings' size: the
// start neither waits nor runs out of memory, says so once, and nothing is
// written over it.
void TestSettings::specialSettingsFiles_data()
{
    addSpecialFileRows(QStringLiteral("Text greater than 16M"));
}

void TestSettings::specialSettingsFiles()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    FormFixture f;
    // The running form goes before its file is replaced, so it cannot write over the special file
    // afterwards.
    f.form.reset();
    const QString path = f.settingsPath();
    QVERIFY(QFile::remove(path));
    // The size is 16777217 bytes, one more than 16 MiB, so the file is just over the limit and a
    // limit that is off by one would show.
    QVERIFY(makeSpecialFile(path, kind, 16 * 1024 * 1024 + 1));
    const QFileInfo before(path);

    f.startAgain();
    const QString message =
        QStringLiteral("Unable to read %1: %2. Changed settings are not kept.").arg(path, reason);
    QCOMPARE(f.dialogs->messageTexts(), QStringList{message});
    QCOMPARE(f.form->Appearance.EditorFont.pointSize(), 10);
    f.form->action("LineNumbers1")->trigger(); // a write that is not made, told already
    QCOMPARE(f.dialogs->messageTexts(), QStringList{message});
    f.form->close();
    // The close tells the failure again although the change before it stayed silent, so two
    // messages are expected in all.
    QCOMPARE(f.dialogs->messageTexts(), QStringList({message, message}));
    const QFileInfo after(path);
    QCOMPARE(after.isSymLink(), before.isSymLink());
    QCOMPARE(after.isFile(), before.isFile());
    QCOMPARE(after.size(), before.size());
    QCOMPARE(after.lastModified(), before.lastModified());
    // Only an empty folder can be removed this way, so this also shows that nothing was written
    // inside it.
    if (kind == u"folder")
        QVERIFY(QDir().rmdir(path));
}

void TestSettings::recentListRules()
{
    FormFixture f;
    const QString a = file(QStringLiteral("a.htm"));
    const QString b = file(QStringLiteral("b.htm"));
    // A document enters the recent list when it is closed. Closing a and then b puts b first, and
    // the menu numbers follow the list.
    f.form->documents().openfile(a);
    f.form->runCommand(orvex::DocumentCommand::CloseFile);
    f.form->documents().openfile(b);
    f.form->runCommand(orvex::DocumentCommand::CloseFile);
    QCOMPARE(child<QAction>(*f.form, "recentdoc11")->text(), QStringLiteral("&1 b.htm"));
    QCOMPARE(child<QAction>(*f.form, "recentdoc21")->text(), QStringLiteral("&2 a.htm"));
    QVERIFY(child<QAction>(*f.form, "recentdoc21")->isVisible() &&
            !child<QAction>(*f.form, "recentdoc31")->isVisible());

    // Adding a path that is already listed moves it to the front and makes no second entry: b, a
    // becomes a, b.
    f.form->AddRecentDoc(a);
    QCOMPARE(f.form->RecentDocs, QStringList({a, b}));
    f.form->AddRecentDoc(QString()); // an empty path enters nothing
    QCOMPARE(f.form->RecentDocs.size(), 2);

    // After these three the list in memory is e, d, c, a, b. It may hold five entries while the
    // program runs, but only four come back after a restart.
    for (const char *name : {"c.htm", "d.htm", "e.htm"})
        f.form->AddRecentDoc(file(QString::fromLatin1(name)));
    QCOMPARE(f.form->RecentDocs.size(), 5);
    QVERIFY(child<QAction>(*f.form, "recentdoc41")->isVisible());
    f.restart();
    QCOMPARE(f.form->RecentDocs.size(), 4);
    QCOMPARE(f.form->RecentDocs.first(), m_dir->filePath(QStringLiteral("e.htm")));
}

void TestSettings::recentEntriesOpenDocumentsOrProjects()
{
    FormFixture f;
    // The dot is in the folder's name and the file itself has no extension, so this entry must be
    // opened as a document.
    const QString page = file(QStringLiteral("my.web/site"));
    const QString missing = m_dir->filePath(QStringLiteral("gone.htm"));
    const QString project = file(QStringLiteral("site.oxp"), page.toUtf8() + "\r\n");
    // Each entry goes to the front, so the project, added last, has index 0 and the missing file
    // index 2.
    f.form->AddRecentDoc(missing);
    f.form->AddRecentDoc(page);
    f.form->AddRecentDoc(project);

    f.form->RecentDocClick(0); // the project
    QVERIFY(f.form->project().ProjectLoaded);
    QCOMPARE(f.form->project().ProjectName, project);
    // An entry that was opened leaves the list. The later ones move up, which is why the next
    // clicks look up their index anew.
    QVERIFY(!f.form->RecentDocs.contains(project));

    f.form->RecentDocClick(f.form->RecentDocs.indexOf(page)); // already open with the project
    QVERIFY(f.dialogs->messageTexts().contains("This file is already open"));
    // The entry goes even though nothing new was opened, because the document it names is open
    // already.
    QVERIFY(!f.form->RecentDocs.contains(page));

    f.form->RecentDocClick(f.form->RecentDocs.indexOf(missing));
    QVERIFY(f.dialogs->messageTexts().contains("Cannot open file " + missing));
    QVERIFY(f.form->RecentDocs.contains(missing)); // a failed open keeps the entry
}

void TestSettings::extractExtension_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("extension");
    // The extension comes back in lower case and without its dot, so a project is known whatever
    // the case of its name.
    QTest::newRow("project") << "/web/SITE.OXP"
                             << "oxp";
    QTest::newRow("dotted folder") << "/home/u/my.web/site.htm"
                                   << "htm";
    // Only the last part of the path counts: the dot of ".local" must not make "local/page" the
    // extension.
    QTest::newRow("dot folder, no extension") << "/home/u/.local/page"
                                              << "";
    // With several dots only the text after the last one is taken.
    QTest::newRow("two dots") << "/a/b.tar.gz"
                              << "gz";
    QTest::newRow("none") << "README"
                          << "";
}

void TestSettings::extractExtension()
{
    QFETCH(QString, path);
    QFETCH(QString, extension);
    QCOMPARE(ExtractExtension(path), extension);
}

namespace {

// One value for each way of changing a setting. The test switches on it twice, once to make the
// change and once to check it after the new start, so a new value needs a case in both switches
// and a data row.
enum class Change {
    TemplateAdded,
    TemplateRemoved,
    Options,
    LineNumbers,
    RecentEntry,
    StartUp,
    ImageSizesBox
};

// Adds a template as a user would. The file and the description are queued first, because the
// click asks for both before it returns.
void addTemplate(FormFixture &f, const QString &description, const QString &file)
{
    f.dialogs->fileAnswers << file;
    f.dialogs->inputAnswers << description;
    TTemplatesDlg &chooser = *f.form->templatesDlg();
    chooser.FormActivate();
    child<QToolButton>(chooser, "BitBtn2")->click();
}

// The row counts as in TemplateNames, so with the blank template at the top row 0 is that one and
// row 1 the first of the user's own.
void removeTemplate(FormFixture &f, int row)
{
    TTemplatesDlg &chooser = *f.form->templatesDlg();
    chooser.FormActivate();
    child<QListWidget>(chooser, "TemplateListBox")->setCurrentRow(row);
    child<QAbstractButton>(chooser, "BitBtn1")->click();
}

// Answers the next Options window: a new background colour, the Start-up
// page's boxes as given, then OK.
void changeOptions(FormFixture &f, const QColor &background, bool reopen, bool showAbout)
{
    f.dialogs->colorAnswers << background;
    // The function runs while the window is shown and returns its result. The click inside it
    // takes the colour queued above. The cast is unchecked, so the next dialog to appear has to be
    // the Options window.
    f.dialogs->dialogAnswers << [reopen, showAbout](QDialog &shown) {
        auto &options = static_cast<TOptionsDlg &>(shown);
        child<QAbstractButton>(options, "BitBtn1")->click();
        child<QCheckBox>(options, "ReopenSessionBox")->setChecked(reopen);
        child<QCheckBox>(options, "ShowAboutBox")->setChecked(showAbout);
        return int(QDialog::Accepted);
    };
    f.form->runCommand(orvex::WindowCommand::Options);
}

// The child process of aKillAfterAddingATemplateLosesNothing: adds a
// template in the settings folder it is given and kills itself.
int addTemplateAndDie()
{
    orvex::initResources();
    auto scripted = std::make_unique<ScriptedDialogs>();
    // The answers go in before the move on the way to the form, as the local pointer is empty from
    // then on.
    scripted->fileAnswers << QStringLiteral("/t/killed.htm");
    scripted->inputAnswers << QStringLiteral("Added Before The Kill");
    TForm1 form(std::move(scripted));
    TTemplatesDlg &chooser = *form.templatesDlg();
    chooser.FormActivate();
    child<QToolButton>(chooser, "BitBtn2")->click();
    // SIGKILL cannot be caught, so no destructor and no close runs after it. Only what the click
    // has already written can be found later.
    std::raise(SIGKILL);
    // Reached only if the signal could not be raised. The parent then sees a normal exit and fails
    // its check for a crash.
    return 1;
}

} // namespace

// QFETCH and the data column need the type known to Qt's meta types. The macro has to stand at
// global scope and before the first use, hence its place between the helpers and the tests.
Q_DECLARE_METATYPE(Change)

void TestSettings::changesAreKeptWithoutAnExit_data()
{
    QTest::addColumn<Change>("change");
    QTest::newRow("template added") << Change::TemplateAdded;
    QTest::newRow("template removed") << Change::TemplateRemoved;
    QTest::newRow("options") << Change::Options;
    QTest::newRow("line numbers") << Change::LineNumbers;
    QTest::newRow("recent entry") << Change::RecentEntry;
    QTest::newRow("start-up page") << Change::StartUp;
    QTest::newRow("image sizes box") << Change::ImageSizesBox;
}

void TestSettings::changesAreKeptWithoutAnExit()
{
    QFETCH(Change, change);
    // The file starts with two templates, so row 1, which the removal case takes out, is "Old".
    FormFixture f("[Templates]\nBlank Document=(none)\nOld=/t/old.htm\n");
    const QString page = file(QStringLiteral("page.htm"));
    const QColor colour(1, 2, 3);
    switch (change) {
    case Change::TemplateAdded:
        addTemplate(f, QStringLiteral("Mine"), QStringLiteral("/t/mine.htm"));
        break;
    case Change::TemplateRemoved:
        removeTemplate(f, 1);
        break;
    case Change::Options:
        // The two boxes get the values they have by default, so the colour is the change under
        // test. The Start-up case below turns both round.
        changeOptions(f, colour, false, true);
        break;
    case Change::LineNumbers:
        f.form->action("LineNumbers1")->trigger();
        break;
    case Change::RecentEntry:
        f.form->documents().openfile(page);
        f.form->runCommand(orvex::DocumentCommand::CloseFile);
        break;
    case Change::StartUp:
        changeOptions(f, colour, true, false);
        break;
    case Change::ImageSizesBox:
        // A graphic needs a document to go into. The third answer ticks the box in the file
        // dialog, and that tick is the setting to be kept.
        f.addDocument(QString());
        f.dialogs->fileAnswers << page;
        f.dialogs->checkBoxAnswers << true;
        f.form->runCommand(orvex::builders::BuilderCommand::InsertGraphic);
        break;
    }
    // The form is dropped without its normal close, so only what was written at the moment of the
    // change can come back.
    f.abandonAndStartAgain();

    const QStringList names = f.form->templates().TemplateNames;
    switch (change) {
    case Change::TemplateAdded:
        QCOMPARE(names, QStringList({"Blank Document", "Old", "Mine"}));
        QCOMPARE(f.form->templates().TemplateFiles.last(), QStringLiteral("/t/mine.htm"));
        break;
    case Change::TemplateRemoved:
        QCOMPARE(names, QStringList{"Blank Document"});
        break;
    case Change::Options:
        QCOMPARE(f.form->Appearance.EditorBackgroundColor, colour);
        break;
    case Change::LineNumbers:
        QVERIFY(f.form->comforts().settings().lineNumbers);
        break;
    case Change::RecentEntry:
        // The list held nothing else, so one entry shows that the path was both kept and not
        // entered twice.
        QCOMPARE(f.form->RecentDocs, QStringList{page});
        QCOMPARE(child<QAction>(*f.form, "recentdoc11")->text(), QStringLiteral("&1 page.htm"));
        break;
    case Change::StartUp:
        QVERIFY(f.form->startUp().reopenLastSession);
        QVERIFY(!f.form->startUp().showAboutWindow);
        break;
    case Change::ImageSizesBox:
        QVERIFY(f.form->Builders.options.imageSizesFromFile);
        break;
    }
    if (change != Change::ImageSizesBox) // the page is no picture: its size is told
        QVERIFY(f.dialogs->messages.isEmpty());
}

void TestSettings::aKillAfterAddingATemplateLosesNothing()
{
    QTemporaryDir configHome;
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The folder is set in the child's environment only. This process turns to it further down,
    // after the child has died.
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome.path());
    environment.insert(QStringLiteral("ORVEX_TEST_ADD_TEMPLATE_AND_DIE"), QStringLiteral("1"));
    child.setProcessEnvironment(environment);
    // Starts this same test program again. The variable set above makes its main add the template
    // and run no tests.
    child.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY(child.waitForFinished(30000));
    // QProcess reports a process ended by a signal as a crash, so this proves that the child got
    // as far as the kill.
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);

    qputenv("XDG_CONFIG_HOME", configHome.path().toLocal8Bit());
    orvex::initResources();
    // A new form on the same folder has to find the child's template behind the blank one.
    TForm1 form(std::make_unique<ScriptedDialogs>());
    QCOMPARE(form.templates().TemplateNames,
             QStringList({"Blank Document", "Added Before The Kill"}));
    QCOMPARE(form.templates().TemplateFiles, QStringList({"(none)", "/t/killed.htm"}));
}

void TestSettings::anOldFileIsWrittenBackAsItWas_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // Most of these values differ from the defaults, so writing defaults in place of what was read
    // would show in the bytes.
    QTest::newRow("first version")
        << QByteArray("[Editor]\nBackgroundColor=65280\nFontColor=255\nFontName=DejaVu Sans Mono\n"
                      "FontSize=12\nFontBold=1\nFontItalic=0\nFontUnderline=0\nFontStrikeOut=1\n\n"
                      "[Templates]\nBlank Document=(none)\nHome Page=/t/home.htm\n\n"
                      "[Recent Docs]\n1=/web/b.htm\n2=/web/a.htm\n");
    // The lists have always been written last.
    QTest::newRow("with the editing aids and a comment") << QByteArray(
        "; kept by hand\n[Editor]\nBackgroundColor=16777215\nFontColor=0\n"
        "FontName=Courier New\nFontSize=10\nFontBold=0\nFontItalic=0\nFontUnderline=0\n"
        "FontStrikeOut=0\n\n[Editor Extras]\nColouring=0\nLineNumbers=1\n\n"
        "[Templates]\nBlank Document=(none)\n\n[Recent Docs]\n1=/web/site.oxp\n");
}

void TestSettings::anOldFileIsWrittenBackAsItWas()
{
    QFETCH(QByteArray, bytes);
    FormFixture f(bytes);
    // Both the start and the exit may write the file, so the bytes are compared after each of
    // them.
    QCOMPARE(readFileBytes(f.settingsPath()), bytes);
    f.form->close();
    QCOMPARE(readFileBytes(f.settingsPath()), bytes);
}

void TestSettings::failedWritesAreToldOnceAndLoseNothing()
{
    // The fixture starts while its folder is still good; only the writes after the change of the
    // variable fail.
    FormFixture f;
    QTemporaryDir home;
    const QString blocked = home.filePath(QStringLiteral("config"));
    writeFileBytes(blocked, "not a folder");
    qputenv("XDG_CONFIG_HOME", blocked.toLocal8Bit());
    const QString message = "Unable to write to " + settingsFilePath();
    f.form->action("LineNumbers1")->trigger();
    addTemplate(f, QStringLiteral("Mine"), QStringLiteral("/t/mine.htm"));
    // Two changes have tried to write by now and failed, but the failure is told only once. The
    // changes themselves stay in the running form, as the next two checks show.
    QCOMPARE(f.dialogs->messageTexts(), QStringList{message});
    QVERIFY(f.form->comforts().settings().lineNumbers);
    QCOMPARE(f.form->templates().TemplateNames, QStringList({"Blank Document", "Mine"}));

    // The next write that works keeps everything changed in between.
    qputenv("XDG_CONFIG_HOME", f.configHome.path().toLocal8Bit());
    // This one addition triggers the write that also brings the line numbers and the template to
    // the file.
    f.form->AddRecentDoc(QStringLiteral("/web/page.htm"));
    const QByteArray written = readFileBytes(f.settingsPath());
    QVERIFY(written.contains("Mine=/t/mine.htm"));
    QVERIFY(written.contains("LineNumbers=1"));
    QVERIFY(written.contains("1=/web/page.htm"));

    // After a write that worked, a new failure is told again.
    qputenv("XDG_CONFIG_HOME", blocked.toLocal8Bit());
    f.form->AddRecentDoc(QStringLiteral("/web/other.htm"));
    QCOMPARE(f.dialogs->messageTexts(), QStringList({message, message}));
    qputenv("XDG_CONFIG_HOME", f.configHome.path().toLocal8Bit());
}

// Two programs on one settings file, each writing after every change: what
// one changes survives the other's later writes, and a template one of them
// removed does not come back from the other.
void TestSettings::twoProgramsWritingOftenKeepEachOthersChanges()
{
    FormFixture a;
    FormFixture b; // its own folder at first...
    qputenv("XDG_CONFIG_HOME", a.configHome.path().toLocal8Bit());
    // Both forms now share one file, but each still holds its own values in memory. A write must
    // therefore carry over only what that form changed itself.
    b.startAgain(); // ...then a second program on the first one's file
    const QColor colour(10, 20, 30);

    addTemplate(a, QStringLiteral("From A"), QStringLiteral("/t/a.htm"));
    addTemplate(b, QStringLiteral("From B"), QStringLiteral("/t/b.htm"));
    // B still has the old white background in memory. Its later writes must leave this colour in
    // the file.
    changeOptions(a, colour, false, true);
    b.form->action("LineNumbers1")->trigger();
    // "From A" was in the file when B wrote its own template, so B's three later writes, the last
    // at its close, could bring it back if they did not respect the removal.
    removeTemplate(a, 1); // "From A"
    b.form->AddRecentDoc(QStringLiteral("/web/b.htm"));
    a.form->AddRecentDoc(QStringLiteral("/web/a.htm"));
    b.form->close();
    a.form->close();

    // The file is read on its own, apart from what either form has in memory.
    IniFile ini;
    QVERIFY(ini.load(a.settingsPath()));
    QCOMPARE(ini.sectionKeys(QStringLiteral("Templates")),
             QStringList({"Blank Document", "From B"}));
    // Red counts once, green 256 times and blue 65536 times, which gives 1971210.
    QCOMPARE(ini.readInteger(QStringLiteral("Editor"), QStringLiteral("BackgroundColor"), 0),
             10 + 256 * 20 + 65536 * 30);
    QCOMPARE(ini.readString(QStringLiteral("Editor Extras"), QStringLiteral("LineNumbers")),
             QStringLiteral("1"));
    // A added its path after B did, so it comes first, and B's entry is kept behind it.
    QCOMPARE(ini.readString(QStringLiteral("Recent Docs"), QStringLiteral("1")),
             QStringLiteral("/web/a.htm"));
    QCOMPARE(ini.readString(QStringLiteral("Recent Docs"), QStringLiteral("2")),
             QStringLiteral("/web/b.htm"));
    QVERIFY(a.dialogs->messages.isEmpty() && b.dialogs->messages.isEmpty());
}

// B closes x, y and x again while A writes after each step: the file ends
// with B's order, and so does A's menu.
void TestSettings::theOtherProgramsRecentOrderIsKept()
{
    FormFixture a;
    FormFixture b;
    qputenv("XDG_CONFIG_HOME", a.configHome.path().toLocal8Bit());
    b.startAgain();
    const QString x = QStringLiteral("/web/x.htm");
    const QString y = QStringLiteral("/web/y.htm");
    // B's list goes from x to y, x and then to x, y. Switching the line numbers serves only to
    // make A write after each step, when an older order in A's memory could overwrite B's.
    for (const QString &closed : {x, y, x}) {
        b.form->AddRecentDoc(closed);
        a.form->action("LineNumbers1")->trigger();
    }
    QCOMPARE(b.form->RecentDocs, QStringList({x, y}));
    IniFile ini;
    QVERIFY(ini.load(a.settingsPath()));
    QCOMPARE(ini.readString(QStringLiteral("Recent Docs"), QStringLiteral("1")), x);
    QCOMPARE(ini.readString(QStringLiteral("Recent Docs"), QStringLiteral("2")), y);
    // A was never given these paths itself; its own list takes them over from the shared file.
    QCOMPARE(a.form->RecentDocs, QStringList({x, y}));

    // Many closed in B, none in A: the file keeps B's newest.
    for (int i = 0; i < 75; ++i) {
        // The paths run from b0 to b74. A writes after every tenth, from b0 to b70, and once more
        // after the loop.
        b.form->AddRecentDoc(QStringLiteral("/web/b%1.htm").arg(i));
        if (i % 10 == 0)
            a.form->action("LineNumbers1")->trigger();
    }
    a.form->action("LineNumbers1")->trigger();
    QVERIFY(ini.load(a.settingsPath()));
    // The newest entry is b74, so place k holds number 75 - k: b74, b73, b72 and b71 for the
    // places 1 to 4.
    for (int k = 1; k <= 4; ++k)
        QCOMPARE(ini.readString(QStringLiteral("Recent Docs"), QString::number(k)),
                 QStringLiteral("/web/b%1.htm").arg(75 - k));
    QVERIFY(a.dialogs->messages.isEmpty() && b.dialogs->messages.isEmpty());
}

// Written out in place of QTEST_MAIN because the program has a second job as the child of the kill
// test.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // The check comes after the QApplication, which the child's form needs, and before the tests,
    // which the child must not run.
    if (qEnvironmentVariableIsSet("ORVEX_TEST_ADD_TEMPLATE_AND_DIE"))
        return addTemplateAndDie();
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestSettings test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_settings.moc"
