// The BODY attribute commands, the colour texts and the watermark.
#include "builders/bodyattributes.h"
#include "toolbarfixture.h"
#include "widgets.h"

#include <QToolButton>

// Runs the BODY attribute commands on small HTML texts and compares the resulting text, caret,
// modified flag and check mark with what is expected. A test that needs a dialog answer queues it
// in the fixture's fake dialogs before it starts the command, and the answers are used up in the
// order they were queued. Commands are started by tag button, menu action, handler name or
// BuilderCommand, so the ways in are covered along with the edits. The fixture is rebuilt for each
// test and each table row, so remembered colours and the watermark's check mark do not carry over.
class TestBodyAttributes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { m_fixture = std::make_unique<ToolBarFixture>(); }
    void cleanup() { m_fixture.reset(); }
    void colorText_data();
    void colorText();
    void colourCommandsBuildTheTag();
    void attributeCommandChangesTheText_data();
    void attributeCommandChangesTheText();
    void attributeChangeIsOneUndoStep();
    void colourDialogsKeepTheirOwnColour();
    void backgroundGraphic_data();
    void backgroundGraphic();
    void backgroundGraphicUsesImageChooser();
    void watermarkTogglesAttributeAndCheckMark();
    void watermarkCheckMarkIsGlobal();
    void hexColourGoesInAtCaret();
    void cancelAndNoDocumentChangeNothing();

private:
    ToolBarFixture &f() { return *m_fixture; }
    // Set by init and dropped by cleanup, so f() may only be called while a test function runs.
    std::unique_ptr<ToolBarFixture> m_fixture;
};

void TestBodyAttributes::colorText_data()
{
    QTest::addColumn<QColor>("color");
    QTest::addColumn<QString>("text");
    QTest::newRow("red") << QColor(255, 0, 0) << "FF0000";
    QTest::newRow("blue") << QColor(0, 0, 255) << "0000FF";
    QTest::newRow("green") << QColor(0, 128, 0) << "008000";
    // Two upper-case hex digits for each channel and no leading '#': 171 is AB, 205 is CD and 14
    // is 0E, so the zero in front of a small channel has to stay.
    QTest::newRow("mixed") << QColor(171, 205, 14) << "ABCD0E";
    QTest::newRow("black") << QColor(Qt::black) << "000000";
    QTest::newRow("white") << QColor(Qt::white) << "FFFFFF";
    // A colour held as hue, saturation and value has to be converted to RGB before its channels
    // are written; hue 0 at full saturation and value is pure red.
    QTest::newRow("hsv resolved") << QColor::fromHsv(0, 255, 255) << "FF0000";
}

void TestBodyAttributes::colorText()
{
    QFETCH(QColor, color);
    QFETCH(QString, text);
    QCOMPARE(orvex::builders::colorText(color), text);
}

void TestBodyAttributes::colourCommandsBuildTheTag()
{
    f().addDocument(QStringLiteral("<HTML>\r\n<BODY>\r\nHi\r\n</BODY>"));
    // Red answers the first text colour command, blue the link command and green the second text
    // colour command.
    f().dialogs->colorAnswers << QColor(255, 0, 0) << QColor(0, 0, 255) << QColor(0, 128, 0);
    f().tagButton(8)->click(); // text colour
    QCOMPARE(f().memo()->text(), QStringLiteral("<HTML>\r\n<BODY TEXT=FF0000>\r\nHi\r\n</BODY>"));
    // The caret ends up behind the new attribute: 8 characters for the first line with its CR LF,
    // 5 for "<BODY" and 12 for " TEXT=FF0000".
    QCOMPARE(f().memo()->selStart(), 8 + 5 + 12);
    // A new attribute goes in directly behind "<BODY", so LINK lands in front of the TEXT that was
    // set before it.
    child<QAction>(f().actionOwner, "LinkColor1")->trigger();
    QCOMPARE(f().memo()->text(),
             QStringLiteral("<HTML>\r\n<BODY LINK=0000FF TEXT=FF0000>\r\nHi\r\n</BODY>"));
    f().runCommand(orvex::builders::BuilderCommand::SetTextColor);
    QCOMPARE(f().memo()->text(),
             QStringLiteral("<HTML>\r\n<BODY LINK=0000FF TEXT=008000>\r\nHi\r\n</BODY>"));
    // The replaced value now lies behind " LINK=0000FF" as well, which adds another 12 characters
    // to the caret's position.
    QCOMPARE(f().memo()->selStart(), 8 + 5 + 12 + 12);
}

void TestBodyAttributes::attributeCommandChangesTheText_data()
{
    QTest::addColumn<QString>("handler");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // clang-format off
    QTest::newRow("link not inside vlink") << "LinkColor1Click" << "<BODY VLINK=00FF00>" << "<BODY LINK=0000FF VLINK=00FF00>";
    // "LINK=" is also the tail of "ALINK=" and "VLINK=". A plain search for it would overwrite the
    // other attribute's colour instead of adding a new one.
    QTest::newRow("link not inside alink") << "LinkColor1Click" << "<BODY ALINK=00FF00>" << "<BODY LINK=0000FF ALINK=00FF00>";
    QTest::newRow("vlink replaced") << "VLinkColor1Click" << "<BODY VLINK=00FF00>" << "<BODY VLINK=0000FF>";
    QTest::newRow("alink") << "ALinkColor1Click" << "<BODY>" << "<BODY ALINK=0000FF>";
    QTest::newRow("background colour") << "Background1Click" << "<BODY>" << "<BODY BGCOLOR=0000FF>";
    // The search for the tag minds upper and lower case, so this text stays as it is, although the
    // colour dialog is still shown.
    QTest::newRow("lower-case body left alone") << "TextColor1Click" << "<body>x</body>" << "<body>x</body>";
    QTest::newRow("no body") << "TextColor1Click" << "<P>x" << "<P>x";
    // The whole old value goes, whatever its length.
    QTest::newRow("short unquoted value") << "TextColor1Click" << "<BODY TEXT=red>Hello" << "<BODY TEXT=0000FF>Hello";
    QTest::newRow("long unquoted value") << "TextColor1Click" << "<BODY TEXT=darkslateblue LINK=1>" << "<BODY TEXT=0000FF LINK=1>";
    QTest::newRow("quoted value") << "TextColor1Click" << "<BODY TEXT=\"#ff0000\" LINK=1>" << "<BODY TEXT=0000FF LINK=1>";
    QTest::newRow("empty value") << "TextColor1Click" << "<BODY TEXT=>" << "<BODY TEXT=0000FF>";
    // A line break ends an unquoted value just as a blank does, and the CR LF itself is kept.
    QTest::newRow("value at line end") << "TextColor1Click" << "<BODY TEXT=red\r\nLINK=1>" << "<BODY TEXT=0000FF\r\nLINK=1>";
    // The attribute is searched in the whole text and not just inside the BODY tag, so the TEXT of
    // an earlier FONT tag is the one that changes.
    QTest::newRow("first occurrence anywhere") << "TextColor1Click" << "<FONT TEXT=1><BODY>" << "<FONT TEXT=0000FF><BODY>";
    // On a large page the text is read in leading parts: what decides the
    // edit lies past the first of them.
    const QString lines = QStringLiteral("<P>some text</P>\r\n").repeated(40000);
    // Each line has 18 characters, so the attribute comes after about 720000 of them.
    QTest::newRow("first occurrence far from the body") << "TextColor1Click" << "<BODY>" + lines + "<FONT TEXT=1>" << "<BODY>" + lines + "<FONT TEXT=0000FF>";
    // "<BODY" and the filler take up 65533 characters, so " TEXT=" starts at offset 65533 and runs
    // across offset 65536. A search that looked at each part by itself would miss the name.
    QTest::newRow("name across a part's end") << "TextColor1Click" << "<BODY" + QString(65536 - 8, 'x') + " TEXT=red>" << "<BODY" + QString(65536 - 8, 'x') + " TEXT=0000FF>";
    // The blank after 100 characters does not end the value, because a closing quote follows 5000
    // characters later.
    QTest::newRow("long quoted value with a space") << "TextColor1Click" << "<BODY TEXT=\"" + QString(100, 'y') + " " + QString(5000, 'y') + "\" LINK=1>" << "<BODY TEXT=0000FF LINK=1>";
    QTest::newRow("unquoted value to the end") << "TextColor1Click" << "<BODY TEXT=" + QString(3000, 'y') << "<BODY TEXT=0000FF";
    // Without a closing quote the value is taken as unquoted: it ends at the first blank, and the
    // 3000 characters behind that stay.
    QTest::newRow("quote never closed") << "TextColor1Click" << "<BODY TEXT=\"" + QString(100, 'y') + " " + QString(3000, 'y') << "<BODY TEXT=0000FF " + QString(3000, 'y');
    // clang-format on
}

void TestBodyAttributes::attributeCommandChangesTheText()
{
    QFETCH(QString, handler);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    f().addDocument(text);
    f().dialogs->colorAnswers << QColor(0, 0, 255);
    // run() has to report the command as handled in the rows where the text stays unchanged, too.
    QVERIFY(f().commands.run(orvex::CommandId(handler.toLatin1().constData())));
    // The colour is asked for exactly once, even where there turns out to be no tag to change.
    QCOMPARE(f().dialogs->colorRequests.size(), 1);
    QCOMPARE(f().memo()->text(), expected);
    // A command that finds nothing to change must not mark the document as modified.
    QCOMPARE(f().memo()->modified(), text != expected);
}

void TestBodyAttributes::attributeChangeIsOneUndoStep()
{
    f().addDocument(QStringLiteral("<BODY TEXT=red>Hello"));
    f().dialogs->colorAnswers << QColor(0, 0, 255);
    f().runCommand(orvex::builders::BuilderCommand::SetTextColor);
    // The old value is replaced by the new one, and a single undo has to reverse all of it, not
    // stop at a half-changed tag.
    f().memo()->undo();
    QCOMPARE(f().memo()->text(), QStringLiteral("<BODY TEXT=red>Hello"));
}

void TestBodyAttributes::colourDialogsKeepTheirOwnColour()
{
    f().addDocument(QStringLiteral("<BODY>"));
    f().dialogs->colorAnswers << QColor(1, 2, 3) << std::nullopt << std::nullopt << QColor(9, 9, 9)
                              << std::nullopt;
    f().runCommand(orvex::builders::BuilderCommand::SetTextColor);
    f().runCommand(orvex::builders::BuilderCommand::SetTextColor);
    f().runCommand(orvex::builders::BuilderCommand::SetLinkColor);
    f().runCommand(orvex::builders::BuilderCommand::InsertHexColor);
    f().runCommand(orvex::builders::BuilderCommand::InsertHexColor);
    // Each command remembers its own last accepted colour and starts with black. The text colour
    // dialog opens with black, then with (1, 2, 3). The link and hex dialogs still open with
    // black, and the second hex dialog with (9, 9, 9). A cancelled dialog leaves the remembered
    // colour alone.
    const QList<QColor> expected = {Qt::black, QColor(1, 2, 3), Qt::black, Qt::black,
                                    QColor(9, 9, 9)};
    QCOMPARE(f().dialogs->colorRequests, expected);
}

void TestBodyAttributes::backgroundGraphic_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // clang-format off
    QTest::newRow("new attribute") << "<BODY>" << "<BODY BACKGROUND=\"logo.gif\">";
    QTest::newRow("shorter old name") << "<BODY BACKGROUND=\"a.gif\" TEXT=000000>" << "<BODY BACKGROUND=\"logo.gif\" TEXT=000000>";
    QTest::newRow("longer old name") << "<BODY BACKGROUND=\"a-very-long-name.jpeg\">x" << "<BODY BACKGROUND=\"logo.gif\">x";
    // Unlike an unclosed colour value, an unclosed file name leaves the whole text untouched.
    QTest::newRow("no closing quote") << "<BODY BACKGROUND=\"a.gif>" << "<BODY BACKGROUND=\"a.gif>";
    QTest::newRow("no body") << "<P>" << "<P>";
    // clang-format on
}

void TestBodyAttributes::backgroundGraphic()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    f().addDocument(text);
    // Only the file name goes into the tag, in lower case and without its folder, so the rows
    // expect logo.gif.
    f().dialogs->fileAnswers << QStringLiteral("/home/u/Pictures/LOGO.GIF");
    f().tagButton(5)->click();
    QCOMPARE(f().memo()->text(), expected);
}

void TestBodyAttributes::backgroundGraphicUsesImageChooser()
{
    f().addDocument(QStringLiteral("<BODY>"));
    // The second answer cancels the image command, so the text at the end shows the first
    // command's work alone.
    f().dialogs->fileAnswers << QStringLiteral("/p/One.GIF") << std::nullopt;
    f().runCommand(orvex::builders::BuilderCommand::SetBackgroundGraphic);
    f().runCommand(
        orvex::builders::BuilderCommand::InsertGraphic); // the image command shares the chooser
    QCOMPARE(f().dialogs->fileDialogs.size(), 2);
    QCOMPARE(f().dialogs->fileDialogs[0].title, QStringLiteral("Choose Image"));
    QCOMPARE(f().dialogs->fileDialogs[0].filter,
             QStringLiteral("Image Files (*.gif, *.jpg, *.jpeg)|*.gif;*.jpg;*.jpeg|"
                            "Web Images (*.gif, *.jpg, *.jpeg, *.png, *.svg, *.webp)|"
                            "*.gif;*.jpg;*.jpeg;*.png;*.svg;*.webp|All Files (*.*)|*.*"));
    // The chooser reopens with the full path as it was picked; the lower-casing applies just to
    // the name written into the tag.
    QCOMPARE(f().dialogs->fileDialogs[1].fileName, QStringLiteral("/p/One.GIF"));
    QCOMPARE(f().memo()->text(), QStringLiteral("<BODY BACKGROUND=\"one.gif\">"));
}

void TestBodyAttributes::watermarkTogglesAttributeAndCheckMark()
{
    QAction *item = child<QAction>(f().actionOwner, "Watermark1");
    f().addDocument(QStringLiteral("<BODY>"));
    QVERIFY(!item->isChecked());
    f().tagButton(6)->click();
    QCOMPARE(f().memo()->text(), QStringLiteral("<BODY BGPROPERTIES=FIXED>"));
    QVERIFY(item->isChecked());
    item->trigger(); // the menu item toggles itself before the command runs
    QCOMPARE(f().memo()->text(), QStringLiteral("<BODY>"));
    QVERIFY(!item->isChecked());

    // The new text has the attribute while the check mark is off. Switching the mark on must then
    // leave the one attribute there and not add a second.
    f().memo()->setText(QStringLiteral("<BODY BGPROPERTIES=FIXED>"));
    item->trigger();
    QVERIFY(item->isChecked());
    QCOMPARE(f().memo()->text(), QStringLiteral("<BODY BGPROPERTIES=FIXED>"));
}

void TestBodyAttributes::watermarkCheckMarkIsGlobal()
{
    QAction *item = child<QAction>(f().actionOwner, "Watermark1");
    // Triggering a checkable action flips its mark first, so the command has to take that back
    // when there is no document.
    item->trigger(); // no document: nothing, not even the check mark
    f().runCommand(orvex::builders::BuilderCommand::SetWatermark);
    QVERIFY(!item->isChecked());

    f().addDocument(QStringLiteral("<BODY>"), QStringLiteral("a"));
    f().runCommand(orvex::builders::BuilderCommand::SetWatermark);
    QVERIFY(item->isChecked());
    f().addDocument(QStringLiteral("<BODY BGPROPERTIES=FIXED>"), QStringLiteral("b"));
    QVERIFY(item->isChecked());
    // The mark is on from document a, so this switches the watermark off, and it does so in the
    // current document b. Document a keeps its attribute.
    f().runCommand(orvex::builders::BuilderCommand::SetWatermark);
    QVERIFY(!item->isChecked());
    QCOMPARE(f().memo()->text(), QStringLiteral("<BODY>"));
    QCOMPARE(f().documents.DocList()[0]->Editor->text(),
             QStringLiteral("<BODY BGPROPERTIES=FIXED>"));
}

void TestBodyAttributes::hexColourGoesInAtCaret()
{
    f().addDocument(QStringLiteral("color=;"));
    f().memo()->setSelStart(6);
    // The selection covers the ";", yet it is not replaced: the six digits go in at offset 6 and
    // the caret moves to 12, in front of the ";".
    f().memo()->setSelLength(1);
    f().dialogs->colorAnswers << QColor(0, 128, 0);
    f().tagButton(76)->click();
    QCOMPARE(f().memo()->text(), QStringLiteral("color=008000;"));
    QCOMPARE(f().memo()->selStart(), 12);
}

void TestBodyAttributes::cancelAndNoDocumentChangeNothing()
{
    for (const int tag : {5, 7, 8, 9, 10, 11, 76})
        f().tagButton(tag)->click();
    // Without a document the commands have to stop before they open any dialog.
    QVERIFY(f().dialogs->colorRequests.isEmpty());
    QVERIFY(f().dialogs->fileDialogs.isEmpty());

    f().addDocument(QStringLiteral("<BODY>"));
    for (const int tag : {5, 7, 8, 9, 10, 11, 76})
        f().tagButton(tag)->click();
    // Button 5 opens the file chooser and the other six ask for a colour. No answers are queued,
    // so all of the dialogs count as cancelled.
    QCOMPARE(f().dialogs->colorRequests.size(), 6);
    QCOMPARE(f().memo()->text(), QStringLiteral("<BODY>"));
    QVERIFY(!f().memo()->modified());
}

QTEST_MAIN(TestBodyAttributes)
#include "tst_bodyattributes.moc"
