// The settings file and the recent list.
#include "app/settings.h"
#include "files.h"
#include "formfixture.h"
#include "platform/inifile.h"
#include "widgets.h"

#include <QProcess>
#include <QStandardPaths>

using namespace orvex;

class TestSettings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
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
    void recentListRules();
    void recentEntriesOpenDocumentsOrProjects();
    void extractExtension_data();
    void extractExtension();

private:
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
    QCOMPARE(f.form->templates().TemplateNames, QStringList{"Blank Document"});
    QCOMPARE(f.form->templates().TemplateFiles, QStringList{"(none)"});
    QVERIFY(f.form->RecentDocs.isEmpty());
    QVERIFY(!child<QAction>(*f.form, "recentdoc11")->isVisible());
    // The blank template reaches the file at start-up already.
    QVERIFY(readFileBytes(f.settingsPath()).contains("Blank Document=(none)"));

    f.form->documents().openfile(file(QStringLiteral("page.htm")));
    f.form->close();
    const QByteArray ini = readFileBytes(f.settingsPath());
    QCOMPARE(ini, QByteArray("[Editor]\nBackgroundColor=16777215\nFontColor=0\n"
                             "FontName=Courier New\nFontSize=10\nFontBold=0\nFontItalic=0\n"
                             "FontUnderline=0\nFontStrikeOut=0\n\n"
                             "[Templates]\nBlank Document=(none)\n\n"
                             "[Recent Docs]\n1=" +
                             m_dir->filePath(QStringLiteral("page.htm")).toUtf8() + "\n"));
}

void TestSettings::anIndependentReaderReadsTheFile()
{
    if (QStandardPaths::findExecutable(QStringLiteral("python3")).isEmpty())
        QSKIP("python3 is not installed");
    FormFixture f;
    f.form->Appearance.EditorBackgroundColor = QColor(0x12, 0x34, 0x56);
    f.form->Appearance.EditorFont.setBold(true);
    f.form->templates().TemplateNames = {"Blank Document", "My Page = Home"};
    f.form->templates().TemplateFiles = {"(none)", "/home/u/tpl/page.htm"};
    f.form->AddRecentDoc(QStringLiteral("/home/u/Web Site/Index.htm"));
    f.form->SaveConfig();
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
    QTest::newRow("hex 0x0C") << QByteArray("FontSize=0x0C") << 12 << QColor(Qt::white);
    QTest::newRow("big") << QByteArray("FontSize=big") << 10 << QColor(Qt::white);
    QTest::newRow("12abc") << QByteArray("FontSize=12abc") << 10 << QColor(Qt::white);
    QTest::newRow("$ and 0x alone")
        << QByteArray("FontSize=$\nBackgroundColor=0x") << 10 << QColor(Qt::white);
    QTest::newRow("$FF colour") << QByteArray("BackgroundColor=$FF\nFontSize=+14") << 14
                                << QColor(Qt::red);
    QTest::newRow("decimal colour")
        << QByteArray("BackgroundColor=65280") << 10 << QColor(Qt::green);
}

void TestSettings::valuesRead()
{
    QFETCH(QByteArray, editor);
    QFETCH(int, fontSize);
    QFETCH(QColor, background);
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
    f.form->templates().TemplateNames = {"Zeta", "Blank Document", "Alpha"};
    f.form->templates().TemplateFiles = {"/t/zeta.htm", "(none)", "/t/alpha.htm"};
    const QString longPath =
        QStringLiteral("/very/") + QString(300, 'l') + QStringLiteral("/p.htm");
    f.form->AddRecentDoc(longPath);
    f.form->AddRecentDoc(QStringLiteral("/Web/Mixed Case.HTM"));
    f.restart();
    QCOMPARE(f.form->Appearance.EditorBackgroundColor, QColor(0xAB, 0xCD, 0x0E));
    QCOMPARE(f.form->Appearance.EditorFontColor, QColor(Qt::blue));
    QCOMPARE(f.form->Appearance.EditorFont.family(), QStringLiteral("DejaVu Sans Mono"));
    QCOMPARE(f.form->Appearance.EditorFont.pointSize(), 13);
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
    FormFixture f("[Templates]\nMine=/t/mine.htm\nblank document=/t/evil.htm\n");
    QCOMPARE(f.form->templates().TemplateNames, QStringList({"Mine", "blank document"}));
    QCOMPARE(f.form->templates().TemplateFiles, QStringList({"/t/mine.htm", "(none)"}));
}

void TestSettings::garbageInTheFile()
{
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

void TestSettings::unwritableSettingsFolder()
{
    // A settings "folder" that is a plain file cannot take the settings file.
    QTemporaryDir home;
    const QString blocked = home.filePath(QStringLiteral("config"));
    writeFileBytes(blocked, "not a folder");
    FormFixture f;
    qputenv("XDG_CONFIG_HOME", blocked.toLocal8Bit());
    f.restart();
    const QString message = "Unable to write to " + settingsFilePath();
    QCOMPARE(f.dialogs->messageTexts(), QStringList{message});
    QCOMPARE(f.form->Appearance.EditorFont.pointSize(), 10);
    QVERIFY(f.form->templates().TemplateNames.isEmpty()); // reading stopped at the failed write
    f.form->close();
    QCOMPARE(f.dialogs->messageTexts(), QStringList({message, message}));
    qputenv("XDG_CONFIG_HOME", f.configHome.path().toLocal8Bit());
}

void TestSettings::recentListRules()
{
    FormFixture f;
    const QString a = file(QStringLiteral("a.htm"));
    const QString b = file(QStringLiteral("b.htm"));
    f.form->documents().openfile(a);
    f.form->Close1Click();
    f.form->documents().openfile(b);
    f.form->Close1Click();
    QCOMPARE(child<QAction>(*f.form, "recentdoc11")->text(), QStringLiteral("&1 b.htm"));
    QCOMPARE(child<QAction>(*f.form, "recentdoc21")->text(), QStringLiteral("&2 a.htm"));
    QVERIFY(child<QAction>(*f.form, "recentdoc21")->isVisible() &&
            !child<QAction>(*f.form, "recentdoc31")->isVisible());

    f.form->AddRecentDoc(a);
    QCOMPARE(f.form->RecentDocs, QStringList({a, b}));
    f.form->AddRecentDoc(QString()); // an empty path enters nothing
    QCOMPARE(f.form->RecentDocs.size(), 2);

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
    const QString page = file(QStringLiteral("my.web/site"));
    const QString missing = m_dir->filePath(QStringLiteral("gone.htm"));
    const QString project = file(QStringLiteral("site.oxp"), page.toUtf8() + "\r\n");
    f.form->AddRecentDoc(missing);
    f.form->AddRecentDoc(page);
    f.form->AddRecentDoc(project);

    f.form->RecentDocClick(0); // the project
    QVERIFY(f.form->project().ProjectLoaded);
    QCOMPARE(f.form->project().ProjectName, project);
    QVERIFY(!f.form->RecentDocs.contains(project));

    f.form->RecentDocClick(f.form->RecentDocs.indexOf(page)); // already open with the project
    QVERIFY(f.dialogs->messageTexts().contains("This file is already open"));
    QVERIFY(!f.form->RecentDocs.contains(page));

    f.form->RecentDocClick(f.form->RecentDocs.indexOf(missing));
    QVERIFY(f.dialogs->messageTexts().contains("Cannot open file " + missing));
    QVERIFY(f.form->RecentDocs.contains(missing)); // a failed open keeps the entry
}

void TestSettings::extractExtension_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("extension");
    QTest::newRow("project") << "/web/SITE.OXP"
                             << "oxp";
    QTest::newRow("dotted folder") << "/home/u/my.web/site.htm"
                                   << "htm";
    QTest::newRow("dot folder, no extension") << "/home/u/.local/page"
                                              << "";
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

QTEST_MAIN(TestSettings)
#include "tst_settings.moc"
