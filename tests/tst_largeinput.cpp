// Large and hostile input: files at the size limit, texts past it, a line
// without blanks, a huge settings file. Each one works or is refused with
// its message, without a crash and without a pathological delay (the bounds
// are generous; the real times are printed).
#include "files.h"
#include "formfixture.h"
#include "timebounds.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMenu>
#include <QPlainTextEdit>

using orvex::MsgType;
using orvex::TDocInfo;

namespace {

using namespace Qt::StringLiterals;

// The size of a page that the old limit of 32,758 bytes refused once it was
// saved; the limit is lowered to 32K where a test needs one.
constexpr int MaxFileBytes = 32758;
// 32 * 1024, which the refusal message gives as "32K". The refused file is one byte larger, 32769
// bytes, the smallest size over the limit.
constexpr qint64 LoweredLimit = 32768;
// In milliseconds, like the result of timed(). It bounds each timed step but the long typing loop,
// which has a bound of its own.
const int Bound = timeBoundMs(5000);

// Types the text key by key, accented letters included.
void typeText(QWidget *widget, const QString &text)
{
    for (const QChar ch : text) {
        if (ch.unicode() < 0x80)
            QTest::keyClick(widget, char(ch.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

// Runs the step and reports how long it took.
template <typename Step> qint64 timed(const char *what, Step &&step)
{
    // The step runs to its end before the clock is read, so a wait inside it counts too: a step
    // that calls qWait(50) reports at least about 50 ms. The caller compares the result with its
    // bound.
    QElapsedTimer timer;
    timer.start();
    step();
    const qint64 elapsed = timer.elapsed();
    qInfo("%s: %lld ms", what, elapsed);
    return elapsed;
}

} // namespace

// The slots share only the temporary folder. Each builds its own form, and each writes under its
// own file name, so they do not depend on their order; the two rows of pageAtSizeLimit write
// limit.htm anew.
class TestLargeInput : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void pageAtSizeLimit_data();
    void pageAtSizeLimit();
    void pageOverSizeLimitIsRefused();
    void documentGrownByTyping();
    void lineWithoutBlanks();
    void hugeSettingsFile_data();
    void hugeSettingsFile();

private:
    QTemporaryDir m_dir;
};

void TestLargeInput::initTestCase()
{
    // Qt Test runs this slot first and skips the test slots if it fails, so the others use the
    // folder without checking it again.
    QVERIFY(m_dir.isValid());
}

void TestLargeInput::pageAtSizeLimit_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("saved");
    // "&eacute;" takes 8 bytes and the closing "&#233;" 6: (32758 - 6) / 8 = 4094 named entities,
    // and 4094 * 8 + 6 gives 32758 again. Another MaxFileBytes may leave a remainder, which the
    // size check in pageAtSizeLimit would catch.
    const int entities = (MaxFileBytes - 6) / 8;
    // The 4095 characters are saved as 4095 * 8 + 2 = 32762 bytes: the numeric entity comes back
    // as a named one, and a line break is added at the end.
    QTest::newRow("only entities")
        << QByteArray("&eacute;").repeated(entities) + "&#233;" << QString(entities + 1, u'\u00e9')
        << QByteArray("&eacute;").repeated(entities + 1) + "\r\n";
    // The strongest growth: each byte becomes 8, so 32758 bytes are saved as 262064 and the 2 of
    // the line break.
    QTest::newRow("only accented characters")
        << QByteArray(MaxFileBytes, '\xe9') << QString(MaxFileBytes, u'\u00e9')
        << QByteArray("&eacute;").repeated(MaxFileBytes) + "\r\n";
}

// Opening converts the entities; saving writes them, so the file grows past
// the old limit of 32,758 bytes, and opens again with the same text.
void TestLargeInput::pageAtSizeLimit()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, text);
    QFETCH(QByteArray, saved);
    QCOMPARE(file.size(), MaxFileBytes);
    FormFixture fixture;
    const QString path = m_dir.filePath(u"limit.htm"_s);
    writeFileBytes(path, file);

    QVERIFY(timed("open", [&] { fixture.form->documents().openfile(path); }) < Bound);
    QCOMPARE(fixture.form->documents().DocList().size(), size_t(1));
    QCOMPARE(fixture.memo()->text(), text);
    // The timer's handler is called directly, so the test neither waits for the timer nor depends
    // on its interval. TextLength counts the characters of the text, not the bytes of the file:
    // 4095 in the entity row.
    QVERIFY(timed("status line", [&] { fixture.form->Timer1Timer(); }) < Bound);
    QCOMPARE(fixture.form->TextLength, text.size());

    QVERIFY(timed("save", [&] { fixture.form->runCommand(orvex::DocumentCommand::SaveFile); }) <
            Bound);
    QVERIFY(fixture.dialogs->messages.isEmpty());
    QCOMPARE(readFileBytes(path), saved);
    QCOMPARE(fixture.memo()->text(), text);

    // The page is closed first, so the count of one document below can only be the page opened
    // again. guarded() turns a refusal into a message, which the next check would see.
    fixture.form->runCommand(orvex::DocumentCommand::CloseFile);
    fixture.form->guarded([&] { fixture.form->documents().openfile(path); });
    QVERIFY(fixture.dialogs->messages.isEmpty());
    QCOMPARE(fixture.form->documents().DocList().size(), size_t(1));
    QCOMPARE(fixture.memo()->text(), text + u"\r\n"_s); // the break the save added
}

void TestLargeInput::pageOverSizeLimitIsRefused()
{
    FormFixture fixture;
    const ScopedPageLimit limit(LoweredLimit);
    const QString path = m_dir.filePath(u"over.htm"_s);
    writeFileBytes(path, QByteArray(LoweredLimit + 1, 'a'));
    QVERIFY(timed("refuse", [&] {
                fixture.form->guarded([&] { fixture.form->documents().openfile(path); });
            }) < Bound);
    QCOMPARE(fixture.dialogs->messages.size(), 1);
    QCOMPARE(fixture.dialogs->messages.last().type, MsgType::Error);
    QCOMPARE(fixture.dialogs->messages.last().text, u"Text greater than 32K"_s);
    // A refusal leaves nothing behind: no document in the list and no current index.
    QVERIFY(fixture.form->documents().DocList().empty());
    QCOMPARE(fixture.form->documents().CurrIndex(), -1);
}

// The limit is on the files that are opened; typing goes past it, positions
// past the 16-bit range included, and the save writes everything.
void TestLargeInput::documentGrownByTyping()
{
    // Past 32767, the top of a signed 16-bit number, yet below 65536. A round adds 62 characters
    // and a line break of 2, so the loop ends after 938 rounds with 60032 characters.
    constexpr int Target = 60000;
    FormFixture fixture;
    fixture.form->show();
    fixture.addDocument(QString());
    // The list keeps owning the document; this pointer holds only while the document stays open,
    // which it does to the end of the test.
    TDocInfo *doc = fixture.form->documents().DocList().back().get();
    const QString path = m_dir.filePath(u"typed.htm"_s);
    // Queued before the save, which takes its file name from the scripted dialogs; the file is
    // read back from this path below.
    fixture.dialogs->fileAnswers << path;

    const QString line =
        u"<p>typed na\u00efve caf\u00e9 text, line after line, until it is big</p>"_s;
    QString expected;
    const qint64 typing = timed("typing", [&] {
        while (expected.size() < Target) {
            typeText(fixture.memo(), line);
            QTest::keyClick(fixture.memo(), Qt::Key_Return);
            expected += line + u"\r\n"_s;
        }
    });
    QVERIFY(typing < timeBoundMs(60000));
    QCOMPARE(fixture.memo()->text(), expected);
    QVERIFY(expected.size() >= Target);
    QVERIFY(timed("status line", [&] { fixture.form->Timer1Timer(); }) < Bound);
    QCOMPARE(fixture.form->TextLength, expected.size());
    // The caret stands behind the last line break, so its position must equal the full length,
    // 60032, without wrapping round.
    QCOMPARE(fixture.memo()->selStart(), expected.size());

    QVERIFY(timed("save", [&] { fixture.form->runCommand(orvex::DocumentCommand::SaveFile); }) <
            Bound);
    QVERIFY(fixture.dialogs->messages.isEmpty());
    QVERIFY(!doc->Editor->modified());
    // The text already ends in a line break, so the save adds none, unlike in the tests whose text
    // ends without one. After the two replacements only ASCII is left for toLatin1().
    QString onDisk = expected;
    onDisk.replace(u"\u00ef"_s, u"&iuml;"_s).replace(u"\u00e9"_s, u"&eacute;"_s);
    QCOMPARE(readFileBytes(path), onDisk.toLatin1());
}

void TestLargeInput::lineWithoutBlanks()
{
    FormFixture fixture;
    fixture.form->show();
    const QString path = m_dir.filePath(u"oneline.htm"_s);
    // 32000 letters give the display no blank to wrap at, and the size stays below the 32758 bytes
    // of the page tests.
    const QByteArray line(32000, 'w');
    writeFileBytes(path, line);
    QVERIFY(timed("open", [&] { fixture.form->documents().openfile(path); }) < Bound);
    QCOMPARE(fixture.memo()->text(), QString::fromLatin1(line));
    // The wait runs the event loop, so that pending layout and painting happen inside the timed
    // step.
    QVERIFY(timed("show", [&] { QTest::qWait(50); }) < Bound);

    // Insertions at both ends of the line: each Ctrl key moves the caret before its three letters
    // are typed. The saved file then has 3 + 32000 + 3 + 2 bytes.
    QVERIFY(timed("type at the end", [&] {
                fixture.memo()->setFocus();
                QTest::keyClick(fixture.memo(), Qt::Key_End, Qt::ControlModifier);
                QTest::keyClicks(fixture.memo(), u"xyz"_s);
                QTest::keyClick(fixture.memo(), Qt::Key_Home, Qt::ControlModifier);
                QTest::keyClicks(fixture.memo(), u"abc"_s);
            }) < Bound);
    QVERIFY(timed("save", [&] { fixture.form->runCommand(orvex::DocumentCommand::SaveFile); }) <
            Bound);
    QCOMPARE(readFileBytes(path), "abc" + line + "xyz\r\n");
    // The display wraps the line; the file keeps it whole.
    QVERIFY(fixture.memo()->displayLineCount() > 1);
}

void TestLargeInput::hugeSettingsFile_data()
{
    constexpr int TenMegabytes = 10 * 1024 * 1024;
    QTest::addColumn<QByteArray>("settings");
    QByteArray garbage;
    // The loop stops at the first line that reaches the size, so the file is at least 10 MB and at
    // most one line more.
    for (int i = 0; garbage.size() < TenMegabytes; ++i)
        garbage += "line " + QByteArray::number(i) + " of no section at all \x01\xff==]]\r\n";
    QTest::newRow("garbage") << garbage;

    QByteArray templates = "[Templates]\r\n";
    for (int i = 0; templates.size() < TenMegabytes; ++i)
        templates += "Template " + QByteArray::number(i) + "=/home/u/templates/t.htm\r\n";
    QTest::newRow("many templates") << templates;

    // A quarter of 10 MB, used five times below: as font name, font size, template name, template
    // file and recent path. The whole file comes to about 13 MB in a handful of lines.
    const QByteArray huge(TenMegabytes / 4, 'v');
    QTest::newRow("huge values") << "[Editor]\r\nFontName=" + huge + "\r\nFontSize=" + huge +
                                        "\r\n[Templates]\r\n" + huge + "=" + huge +
                                        "\r\n[Recent Docs]\r\n1=/" + huge + "\r\n";
}

void TestLargeInput::hugeSettingsFile()
{
    QFETCH(QByteArray, settings);
    QTemporaryDir configHome;
    // The variable is set and the file written before the form is built, because the form reads
    // its settings while it is constructed. The old value is kept to be put back at the end.
    const QByteArray oldConfigHome = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", configHome.path().toLocal8Bit());
    const QString path = configHome.filePath(u"orvex16.ini"_s);
    writeFileBytes(path, settings);

    orvex::initResources();
    auto scripted = std::make_unique<ScriptedDialogs>();
    // The dialogs move into the form, so this pointer is good only until form.reset().
    ScriptedDialogs *dialogs = scripted.get();
    std::unique_ptr<orvex::TForm1> form;
    QVERIFY(timed("start-up",
                  [&] { form = std::make_unique<orvex::TForm1>(std::move(scripted)); }) < Bound);
    QVERIFY(dialogs->messages.isEmpty());
    // None of the three files names this template, so it must be there whatever the settings hold.
    QVERIFY(form->templates().TemplateNames.contains(u"Blank Document"_s));
    QVERIFY(timed("show", [&] {
                form->show();
                QTest::qWait(20);
            }) < Bound);
    auto *fileMenu = form->findChild<QMenu *>(u"File1"_s);
    QVERIFY(fileMenu);
    QVERIFY(timed("File menu with the recent entries", [&] {
                fileMenu->popup(QPoint(0, 0));
                QTest::qWait(20);
                fileMenu->hide();
            }) < Bound);
    QVERIFY(timed("shut-down", [&] { form->SaveConfig(); }) < Bound);
    QVERIFY(dialogs->messages.isEmpty());
    // Shows that the huge file was written anew with the built-in entry, not left as it was.
    QVERIFY(readFileBytes(path).contains("Blank Document=(none)"));
    // Values are read cut: names to the length of a text value, paths to the
    // longest path the system opens.
    QVERIFY(form->Appearance.EditorFont.family().size() <= 255);
    for (const QString &name : std::as_const(form->templates().TemplateNames))
        QVERIFY(name.size() <= 255);
    for (const QString &path : form->RecentDocs + form->templates().TemplateFiles)
        QVERIFY(path.size() <= 4096);
    // The form goes while the variable still points to the temporary folder, so that nothing it
    // does on its way out reaches the user's own settings.
    form.reset();
    qputenv("XDG_CONFIG_HOME", oldConfigHome);
}

QTEST_MAIN(TestLargeInput)
#include "tst_largeinput.moc"
