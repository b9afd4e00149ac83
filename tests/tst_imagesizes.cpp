// Image sizes from the files: the image chooser's box and Update Image
// Sizes over a page's IMG tags.
#include "builders/imagesizes.h"
#include "builders/references.h"
#include "commandsfixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <sys/stat.h>

using orvex::builders::imageSizeEdits;

namespace {

// A GIF whose screen and image descriptor give the size, with one colour
// table and a picture of one byte: the size alone must be read.
QByteArray gifHeader(int width, int height)
{
    // Two bytes, low byte first: 640 is 0x0280 and becomes 80 02, 480 is 0x01E0 and becomes E0 01.
    // Values above 65535 do not fit.
    const auto little = [](int value) {
        return QByteArray(1, char(value & 0xFF)) + QByteArray(1, char(value >> 8));
    };
    // The explicit lengths are needed because the literals contain zero bytes, where a plain C
    // string would end. They must be adjusted whenever a literal changes.
    return QByteArray("GIF89a") + little(width) + little(height) +
           QByteArray("\x80\x00\x00\x00\x00\x00\xff\xff\xff", 9) + QByteArray(",\0\0\0\0", 5) +
           little(width) + little(height) + QByteArray("\x00\x02\x02\x44\x01\x00;", 7);
}

// Creates the parent folder first, so a path such as sub/logo.gif works in an empty directory. A
// failing QVERIFY here marks the test as failed but returns only from this helper; the caller runs
// on.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Applies the edits from last to first, so that a change never shifts the position of one still to
// come. Going forwards, replacing 10 by 3 in a WIDTH would shorten the text by one and put a later
// HEIGHT edit one character off. This relies on the edits being in ascending order without
// overlap.
QString applied(QString text, const std::vector<orvex::TextEdit> &edits)
{
    for (auto edit = edits.rbegin(); edit != edits.rend(); ++edit)
        text.replace(edit->position, edit->length, edit->text);
    return text;
}

} // namespace

// Each test, and each data row, gets its own CommandsFixture from init. The folder with the sample
// pictures is filled once and shared by all of them, so files a test leaves there are visible to
// the later ones.
class TestImageSizes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init() { m_fixture = std::make_unique<CommandsFixture>(); }
    void cleanup() { m_fixture.reset(); }

    void sizeFromHeaderAlone();
    void realChooserShowsTheBox();
    void chooserBoxOffKeepsMarkup();
    void chooserBoxTickedAddsSize();
    void edits_data();
    void edits();
    void updateIsOneUndoStepAndListsUnread();
    void untitledPageIsTold();

private:
    // Valid only between init and cleanup; outside them the pointer is null.
    CommandsFixture &f() { return *m_fixture; }
    std::unique_ptr<CommandsFixture> m_fixture;
    QTemporaryDir m_dir;
};

void TestImageSizes::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Width and height differ so that swapping them anywhere would show.
    QImage png(3, 2, QImage::Format_RGB32);
    png.fill(Qt::red);
    QVERIFY(png.save(m_dir.filePath(QStringLiteral("a.png"))));
    // The blank in the name is for the row that refers to this file as a%20b.png.
    QVERIFY(png.save(m_dir.filePath(QStringLiteral("a b.png"))));
    writeFile(m_dir.filePath(QStringLiteral("sub/logo.gif")), gifHeader(640, 480));
    // Exists but cannot be decoded, which is a different case from missing.png, a name that is
    // never created.
    writeFile(m_dir.filePath(QStringLiteral("broken.png")), "not a picture");
}

void TestImageSizes::sizeFromHeaderAlone()
{
    QCOMPARE(orvex::builders::imageFileSize(m_dir.filePath(QStringLiteral("sub/logo.gif"))),
             QSize(640, 480));
    QCOMPARE(orvex::builders::imageFileSize(m_dir.filePath(QStringLiteral("broken.png"))),
             std::nullopt);
    QCOMPARE(orvex::builders::imageFileSize(m_dir.path()), std::nullopt);
    // A FIFO named as a picture is never opened: nothing would ever answer.
    const QString fifo = m_dir.filePath(QStringLiteral("pipe.gif"));
    // Opening a FIFO for reading waits until somebody opens it for writing, so a wrong
    // implementation would hang here and not merely fail.
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QCOMPARE(orvex::builders::imageFileSize(fifo), std::nullopt);
    QFile::remove(fifo);
}

// Qt's own file dialog carries the box; its state comes back with the file,
// and not after Cancel.
void TestImageSizes::realChooserShowsTheBox()
{
    orvex::QtDialogs dialogs(nullptr);
    const QString file = m_dir.filePath(QStringLiteral("a.png"));
    // Cancel comes first, then acceptance, each round with a fresh flag.
    for (const bool accept : {false, true}) {
        bool checked = false;
        bool seen = false;
        // openFileName does not return until the dialog closes, so the steps that operate the
        // dialog are queued beforehand and run inside its event loop. The captured locals are
        // still alive then, because this function is waiting in that call.
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            auto *box = dialog->findChild<QCheckBox *>(QStringLiteral("FileDialogCheckBox"));
            QVERIFY(box);
            QCOMPARE(box->text(), QStringLiteral("Width and height from the file"));
            QVERIFY(!box->isChecked());
            // A failed check in the lambda leaves only the lambda. This flag tells the code after
            // the dialog that the box was really found and was unticked at first.
            seen = true;
            // Ticked in both rounds, so the cancelled one proves that the tick is dropped and not
            // just that nobody set it.
            box->setChecked(true);
            if (!accept) {
                dialog->reject();
                return;
            }
            dialog->selectFile(file);
            // accept is protected in QFileDialog but public in QDialog. The cast makes the call
            // possible, and as the method is virtual, QFileDialog's own version still runs.
            static_cast<QDialog *>(dialog)->accept();
        });
        orvex::FileDialogOptions options{QStringLiteral("Choose Image"), QStringLiteral("All|*"),
                                         QString(), QString()};
        options.checkBoxText = QStringLiteral("Width and height from the file");
        // The dialog reports the state of the box through this pointer, so the bool must outlive
        // the call.
        options.checkBox = &checked;
        const std::optional<QString> chosen = dialogs.openFileName(options);
        QVERIFY(seen);
        QCOMPARE(chosen.has_value(), accept);
        QCOMPARE(checked, accept);
    }
}

void TestImageSizes::chooserBoxOffKeepsMarkup()
{
    f().addDocument(QString());
    f().dialogs->fileAnswers << m_dir.filePath(QStringLiteral("a.png"));
    f().runCommand(orvex::builders::BuilderCommand::InsertGraphic);
    QCOMPARE(f().memo()->text(), QStringLiteral("<IMG SRC=\"a.png\" ALT=\"[IMAGE]\">"));
    QCOMPARE(f().dialogs->fileDialogs.size(), 1);
    // A reference into the list of recorded dialogs, so it is read before the next command can
    // append to that list.
    const orvex::FileDialogOptions &asked = f().dialogs->fileDialogs.constFirst();
    QCOMPARE(asked.checkBoxText, QStringLiteral("Width and height from the file"));
    QVERIFY(asked.checkBox);
    QVERIFY(!f().builders.options.imageSizesFromFile);

    // The background graphic shares the chooser, without the box.
    f().dialogs->fileAnswers << std::nullopt;
    // The answer nullopt stands for Cancel. The chooser is still recorded, which is all the next
    // check needs, and a null checkBox pointer there means no box was offered.
    f().runCommand(orvex::builders::BuilderCommand::SetBackgroundGraphic);
    QVERIFY(!f().dialogs->fileDialogs.constLast().checkBox);
}

void TestImageSizes::chooserBoxTickedAddsSize()
{
    f().addDocument(QString());
    f().dialogs->fileAnswers << m_dir.filePath(QStringLiteral("sub/logo.gif"));
    f().dialogs->checkBoxAnswers << true;
    f().runCommand(orvex::builders::BuilderCommand::InsertGraphic);
    // SRC holds only the file's name, without the sub folder it was chosen from. The size follows
    // in the same upper case and double quotes.
    QCOMPARE(f().memo()->text(),
             QStringLiteral("<IMG SRC=\"logo.gif\" ALT=\"[IMAGE]\" WIDTH=\"640\" HEIGHT=\"480\">"));
    QVERIFY(f().builders.options.imageSizesFromFile);

    // The box stays ticked; a file without a size is inserted plainly and told.
    f().memo()->clearText();
    f().dialogs->fileAnswers << m_dir.filePath(QStringLiteral("broken.png"));
    // No new answer for the box was queued, so its state comes from the option stored by the first
    // insertion.
    f().runCommand(orvex::builders::BuilderCommand::InsertGraphic);
    QCOMPARE(f().memo()->text(), QStringLiteral("<IMG SRC=\"broken.png\" ALT=\"[IMAGE]\">"));
    // One message in total, so the first insertion, which did find a size, said nothing.
    QCOMPARE(f().dialogs->messages.size(), 1);
    QVERIFY(f().dialogs->messages.constFirst().text.contains(QStringLiteral("broken.png")));
}

void TestImageSizes::edits_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QStringList>("unread");
    // clang-format off
    QTest::newRow("added, page's case") << R"(<IMG SRC="a.png" ALT="x">)" << R"(<IMG SRC="a.png" ALT="x" WIDTH="3" HEIGHT="2">)" << QStringList();
    // Added attributes copy the letter case and the quoting that the tag already uses.
    QTest::newRow("added, lower case, single quotes") << R"(<img src='a.png'>)" << R"(<img src='a.png' width='3' height='2'>)" << QStringList();
    QTest::newRow("added, unquoted") << R"(<img src=a.png alt=x>)" << R"(<img src=a.png alt=x width=3 height=2>)" << QStringList();
    QTest::newRow("self-closing") << R"(<img src="a.png" />)" << R"(<img src="a.png" width="3" height="2" />)" << QStringList();
    // Each existing value keeps its own quoting: '10' becomes '3' while the bare 20 becomes a bare
    // 2, and neither attribute moves.
    QTest::newRow("replaced in own quotes") << R"(<IMG Width='10' SRC="a.png" height=20>)" << R"(<IMG Width='3' SRC="a.png" height=2>)" << QStringList();
    QTest::newRow("one set, one added") << "<IMG\r\nSRC=\"a.png\"\r\nWIDTH=\"3\">" << "<IMG\r\nSRC=\"a.png\"\r\nWIDTH=\"3\" HEIGHT=\"2\">" << QStringList();
    // A WIDTH without a value gets one in place, so the tag does not end up with the attribute
    // twice.
    QTest::newRow("attribute without value") << R"(<img width src="a.png">)" << R"(<img width="3" src="a.png" height="2">)" << QStringList();
    // To find the file, &amp; is read as &, the query and the fragment are dropped and %20 becomes
    // a blank, which leads to "a b.png". The SRC in the page stays as it was written.
    QTest::newRow("folder, percent, entity") << R"(<img src="sub/logo.gif"><img src="a%20b.png?v=1&amp;w=2#top">)" << R"(<img src="sub/logo.gif" width="640" height="480"><img src="a%20b.png?v=1&amp;w=2#top" width="3" height="2">)" << QStringList();
    QTest::newRow("base href") << R"(<base href="sub/"><img src="logo.gif">)" << R"(<base href="sub/"><img src="logo.gif" width="640" height="480">)" << QStringList();
    // a.png does exist in the page's folder, but the base makes the address a remote one. The tag
    // stays unchanged and is listed as unread.
    QTest::newRow("remote base") << R"(<BASE HREF="http://example.org/"><IMG SRC="a.png">)" << R"(<BASE HREF="http://example.org/"><IMG SRC="a.png">)" << QStringList{"a.png"};
    QTest::newRow("comment, script, style") << R"(<!-- <img src="a.png"> --><script>x="<img src='a.png'>"</script><style>/*<img src=a.png>*/</style>)" << R"(<!-- <img src="a.png"> --><script>x="<img src='a.png'>"</script><style>/*<img src=a.png>*/</style>)" << QStringList();
    // Unread sources are listed in page order and as written. A backslash does not separate
    // folders, so sub\logo.gif is not found although sub/logo.gif exists, and an image without SRC
    // is not listed at all.
    QTest::newRow("unreadable") << R"(<img src="missing.png"><img src="broken.png"><img src="http://x/a.png"><img src="sub\logo.gif"><img alt=no-src>)" << R"(<img src="missing.png"><img src="broken.png"><img src="http://x/a.png"><img src="sub\logo.gif"><img alt=no-src>)" << QStringList{"missing.png", "broken.png", "http://x/a.png", "sub\\logo.gif"};
    QTest::newRow("already right") << R"(<img src="a.png" width="3" height="2">)" << R"(<img src="a.png" width="3" height="2">)" << QStringList();
    // A tag that never closes is neither edited nor reported.
    QTest::newRow("unclosed tag") << R"(<img src="a.png)" << R"(<img src="a.png)" << QStringList();
    // clang-format on
}

void TestImageSizes::edits()
{
    QFETCH(QString, page);
    QFETCH(QString, expected);
    QFETCH(QStringList, unread);
    const auto update = imageSizeEdits(page, m_dir.path());
    QCOMPARE(applied(page, update.edits), expected);
    QCOMPARE(update.unread, unread);
}

void TestImageSizes::updateIsOneUndoStepAndListsUnread()
{
    const QString pagePath = m_dir.filePath(QStringLiteral("page.html"));
    const QString page = QStringLiteral(
        "<P><IMG SRC=\"a.png\"> <IMG SRC=\"sub/logo.gif\" WIDTH=1>\r\n<IMG SRC=\"gone.gif\">");
    writeFile(pagePath, page.toLatin1());
    f().documents.openfile(pagePath);
    orvex::TMemo *editor = f().memo();
    QVERIFY(editor);
    // Position 3 is just behind <P>, before the first change, so the caret must still be there
    // after the update.
    editor->setSelStart(3);
    f().runCommand(orvex::builders::BuilderCommand::UpdateImageSizes);
    // The bare WIDTH=1 stays unquoted as 640, while the new HEIGHT beside it takes the double
    // quotes of SRC.
    QCOMPARE(editor->text(), QStringLiteral("<P><IMG SRC=\"a.png\" WIDTH=\"3\" HEIGHT=\"2\"> <IMG "
                                            "SRC=\"sub/logo.gif\" WIDTH=640 "
                                            "HEIGHT=\"480\">\r\n<IMG SRC=\"gone.gif\">"));
    QVERIFY(editor->modified());
    QCOMPARE(editor->selStart(), 3);
    QCOMPARE(f().dialogs->messages.size(), 1);
    QVERIFY(f().dialogs->messages.constFirst().text.endsWith(QStringLiteral("\ngone.gif")));
    // A single undo has to take back the changes in both tags together.
    editor->undo();
    QCOMPARE(editor->text(), page);
}

void TestImageSizes::untitledPageIsTold()
{
    f().addDocument(QStringLiteral("<IMG SRC=\"a.png\">"));
    // A page without a file has no folder to resolve a.png against, so the command leaves the text
    // alone and shows one message.
    f().runCommand(orvex::builders::BuilderCommand::UpdateImageSizes);
    QCOMPARE(f().memo()->text(), QStringLiteral("<IMG SRC=\"a.png\">"));
    QCOMPARE(f().dialogs->messages.size(), 1);
}

QTEST_MAIN(TestImageSizes)
#include "tst_imagesizes.moc"
