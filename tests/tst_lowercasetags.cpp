// "Insert tags in lower case": every tool-bar button's insertion, with the
// option off and on, read by Python's html.parser (lowercaseoracle.py).
#include "app/tagcloser.h"
#include "commandsfixture.h"
#include "files/inifile.h"
#include "formfixture.h"
#include "tags/completer.h"
#include "tools/optionsdlg.h"
#include "widgets.h"

#include "tags/catalogue.h"
#include "tags/markupcase.h"
#include <QCheckBox>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

// Checks that markup the program inserts has its tag and attribute names in lower case under
// TagCase::Lower, while values, text, comments and declarations keep their letters. Small samples
// go straight to lowerCaseNames(); after that the catalogue's buttons are run on a real page
// through pageAfter() and judged by a Python script. The other tests make sure that commands find
// again what an earlier command wrote in lower case, and that the option outlives a restart. The
// case belongs to a memo, so a test sets it once the document exists and before the insertion it
// is meant for.
class TestLowerCaseTags : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void lowerCaseNames_data();
    void lowerCaseNames();
    void everyButton();
    void closedTagsFollow();
    void bodyAttributesFoundAgain_data();
    void bodyAttributesFoundAgain();
    void titleFoundAgain();
    void optionsInTheOptionsWindowAndTheFile();

private:
    static QString pageAfter(const orvex::CatalogueRow &row, orvex::TagCase tagCase);
    // "Word" stands here once, inside the body text, so that pageAfter() can find it by a plain
    // search and select it.
    static inline const QString Page =
        QStringLiteral("<HTML>\r\n<BODY>\r\nSome Word\r\n</BODY>\r\n</HTML>");
};

// The markup, the text before it, and what is inserted with the option on.
void TestLowerCaseTags::lowerCaseNames_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("inserted");
    QTest::newRow("tags") << "<P ALIGN=Center>Text</P>"
                          << ""
                          << "<p align=Center>Text</p>";
    // The ">" inside the quotes must not end the tag, and both kinds of quote protect the letters
    // of the value.
    QTest::newRow("quoted values") << "<A HREF=\"Index.HTML\" TITLE='A > B'>"
                                   << ""
                                   << "<a href=\"Index.HTML\" title='A > B'>";
    QTest::newRow("entities and text") << "&LT;B&GT; Bold"
                                       << ""
                                       << "&LT;B&GT; Bold";
    QTest::newRow("comment") << "<!--- <B>KEEP</B> --->"
                             << ""
                             << "<!--- <B>KEEP</B> --->";
    QTest::newRow("declaration") << "<!DOCTYPE HTML>"
                                 << ""
                                 << "<!DOCTYPE HTML>";
    // The text before ends inside an open tag, so the insertion starts where attribute names stand
    // although it has no "<" of its own.
    QTest::newRow("attribute into a tag") << " BGCOLOR=\"#FFFFFF\""
                                          << "<BODY"
                                          << " bgcolor=\"#FFFFFF\"";
    // Here the text before ends in "=", so the insertion is a value and FF00AA keeps its capitals.
    QTest::newRow("value in place") << "#FF00AA"
                                    << "<BODY BGCOLOR="
                                    << "#FF00AA";
    QTest::newRow("quoted value in place") << "Pic.GIF"
                                           << "<IMG SRC=\""
                                           << "Pic.GIF";
    // The tag in the text before is already closed, so the insertion starts as ordinary text and
    // its own "<" opens a tag.
    QTest::newRow("after a tag") << "<BR>"
                                 << "<P>"
                                 << "<br>";
    QTest::newRow("style stays") << "<STYLE>\r\nP { COLOR: RED }\r\n</STYLE>"
                                 << ""
                                 << "<style>\r\nP { COLOR: RED }\r\n</style>";
    // Within a script "<B" is a comparison and no tag, so only the SCRIPT tags themselves change.
    QTest::newRow("script text") << "<SCRIPT>if (a<B) X();</SCRIPT>"
                                 << ""
                                 << "<script>if (a<B) X();</script>";
    QTest::newRow("letters beyond Z") << "<EM \u00C9A=1><\u00C9M>"
                                      << ""
                                      << "<em \u00C9a=1><\u00C9M>";
    QTest::newRow("self-closed") << "<BR/><IMG SRC=x/>"
                                 << ""
                                 << "<br/><img src=x/>";
}

// The text before only tells the function where the insertion starts; it is not part of the
// result.
void TestLowerCaseTags::lowerCaseNames()
{
    QFETCH(QString, markup);
    QFETCH(QString, before);
    QFETCH(QString, inserted);
    QCOMPARE(orvex::lowerCaseNames(markup, before), inserted);
}

// Runs one button on a fresh page with "Word" selected and returns the whole text. Each call has a
// fixture of its own, so that no text, selection or unused answer of one button reaches the next.
QString TestLowerCaseTags::pageAfter(const orvex::CatalogueRow &row, orvex::TagCase tagCase)
{
    CommandsFixture f;
    f.addDocument(Page);
    orvex::TMemo *memo = f.memo();
    orvex::setInsertedTagCase(*memo, tagCase);
    // The position is taken from the memo's own text, with CR LF counted as two characters: 8 for
    // the first line, 8 for the second and 5 for "Some " give 21.
    memo->setSelStart(int(memo->text().indexOf(QStringLiteral("Word"))));
    memo->setSelLength(4);
    // Every prompt answered, with values in mixed case that must stay (the
    // second is a number: how many radio buttons).
    for (int i = 0; i < 8; ++i) {
        f.dialogs->inputAnswers.append(i == 1 ? QStringLiteral("3")
                                              : QStringLiteral("Mixed Value %1").arg(i));
        f.dialogs->fileAnswers.append(QStringLiteral("/tmp/Some Folder/Picture%1.GIF").arg(i));
        f.dialogs->colorAnswers.append(QColor(0x12, 0xAB, 0xCD));
        // Dialogs are accepted just as they open, with none of their fields changed.
        f.dialogs->dialogAnswers.append([](QDialog &) { return int(QDialog::Accepted); });
    }
    // The rows with WrapInTag share one command, so the button's number has to say which tag is
    // meant; other rows are told apart by the command alone.
    if (row.command == orvex::TagCommand::WrapInTag)
        f.TagBtnClick(row.number);
    else
        f.runCommand(row.command);
    return memo->text();
}

// Runs the buttons twice, with the option off and on, and collects the pages in one JSON array, so
// that Python is started once for all of them. The script's printed output is taken as the list of
// faults.
void TestLowerCaseTags::everyButton()
{
    QJsonArray cases;
    for (const orvex::CatalogueRow &row : orvex::catalogueRows()) {
        // The date and time are texts that change while the test runs.
        if (row.command == orvex::TagCommand::InsertDate ||
            row.command == orvex::TagCommand::InsertTime)
            continue;
        const QString off = pageAfter(row, orvex::TagCase::AsWritten);
        const QString on = pageAfter(row, orvex::TagCase::Lower);
        QVERIFY2(off.size() == on.size(), row.button); // only letters change
        QVERIFY2(off != Page, row.button);             // every button writes something
        cases.append(QJsonObject{{"button", row.button}, {"page", Page}, {"off", off}, {"on", on}});
    }
    QProcess python;
    // ORVEX_SOURCE_DIR must name the source folder. If it is not set, it reads as empty and the
    // path begins at "/tests".
    python.start(QStringLiteral("python3"), {qEnvironmentVariable("ORVEX_SOURCE_DIR") +
                                             QStringLiteral("/tests/support/lowercaseoracle.py")});
    QVERIFY(python.waitForStarted());
    python.write(QJsonDocument(cases).toJson());
    // Closing the channel marks the end of the input; a script that reads to the end would
    // otherwise wait on.
    python.closeWriteChannel();
    QVERIFY(python.waitForFinished());
    // Checked before the output, because a script that stops with an error may print nothing to
    // standard output, which would look like a page without faults.
    QCOMPARE(python.exitCode(), 0);
    const QString faults = QString::fromUtf8(python.readAllStandardOutput());
    QVERIFY2(faults.isEmpty(), qPrintable(faults));
}

// With the option on, the BODY tag's commands find the tag and the
// attributes they wrote in lower case: a second colour replaces the first
// instead of adding a second BGCOLOR, and a page whose <body> the Body
// button wrote gets its attributes.
void TestLowerCaseTags::bodyAttributesFoundAgain_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("after");
    // The BODY that was already in the page keeps its capitals; only what the commands add is in
    // lower case.
    QTest::newRow("capitals") << "<BODY>\r\n</BODY>"
                              << "<BODY bgcolor=00FF00 background=\"b.gif\">\r\n</BODY>";
    QTest::newRow("lower case") << "<body>\r\n</body>"
                                << "<body bgcolor=00FF00 background=\"b.gif\">\r\n</body>";
}

void TestLowerCaseTags::bodyAttributesFoundAgain()
{
    QFETCH(QString, page);
    QFETCH(QString, after);
    CommandsFixture f;
    f.addDocument(page);
    orvex::setInsertedTagCase(*f.memo(), orvex::TagCase::Lower);
    f.dialogs->colorAnswers = {QColor(Qt::red), QColor(Qt::green)};
    f.dialogs->fileAnswers = {QStringLiteral("/tmp/a.gif"), QStringLiteral("/tmp/b.gif")};
    // The first round writes a.gif and red, the second has to replace them with b.gif and 00FF00.
    // If the search for the attributes heeded case, the old ones would stay beside the new.
    for (int i = 0; i < 2; ++i) {
        f.runCommand(orvex::builders::BuilderCommand::SetBackgroundGraphic);
        f.runCommand(orvex::builders::BuilderCommand::SetBackgroundColor);
    }
    QCOMPARE(f.memo()->text(), after);
    // The watermark goes in and comes out again.
    f.runCommand(orvex::builders::BuilderCommand::SetWatermark);
    QVERIFY(f.memo()->text().contains(QStringLiteral(" bgproperties=FIXED")));
    // The second run must take out the attribute together with the space before it, or the text
    // would differ from the one before.
    f.runCommand(orvex::builders::BuilderCommand::SetWatermark);
    QCOMPARE(f.memo()->text(), after);
}

// The Title command finds the <title> the Head button wrote in lower case.
void TestLowerCaseTags::titleFoundAgain()
{
    CommandsFixture f;
    f.addDocument(QString());
    orvex::setInsertedTagCase(*f.memo(), orvex::TagCase::Lower);
    // On the empty page this button writes the head with an empty title in it, which the Title
    // command then has to fill.
    f.TagBtnClick(2); // Head
    f.dialogs->inputAnswers = {QStringLiteral("My Page")};
    f.runCommand(orvex::builders::BuilderCommand::SetTitle);
    QCOMPARE(f.memo()->text(), QStringLiteral("<head>\r\n<title>My Page</title>\r\n</head>"));
}

// "Close tags as I type" writes the end tag in lower case too.
void TestLowerCaseTags::closedTagsFollow()
{
    orvex::TMemo memo;
    new orvex::TagCloser(memo);
    memo.setText(QStringLiteral("<P>A <B>bold"));
    // The keys go in at the caret, so it has to stand behind "bold", where both P and B are open.
    memo.setSelStart(memo.textLength());
    // The case changes after the TagCloser was made, and again below, so it has to be looked up
    // when the keys are typed.
    orvex::setInsertedTagCase(memo, orvex::TagCase::Lower);
    QTest::keyClicks(&memo, QStringLiteral("</"));
    QCOMPARE(memo.text(), QStringLiteral("<P>A <B>bold</b>"));
    orvex::setInsertedTagCase(memo, orvex::TagCase::AsWritten);
    // The </b> written before must count as the end of <B>. The innermost open tag is then P, and
    // its end tag copies the capital.
    QTest::keyClicks(&memo, QStringLiteral("</"));
    QCOMPARE(memo.text(), QStringLiteral("<P>A <B>bold</b></P>"));
}

// Both options are off for a new user and kept in the settings file once
// chosen; "Suggest as I type" opens the list as "<" is typed.
void TestLowerCaseTags::optionsInTheOptionsWindowAndTheFile()
{
    FormFixture f;
    f.addDocument(QStringLiteral("Word"));
    // Closing the window writes the settings file that is read next.
    f.form->close();
    {
        orvex::IniFile ini;
        QVERIFY(ini.load(f.settingsPath()));
        const QStringList keys = ini.sectionKeys(QStringLiteral("Editor Extras"));
        // An option that was never chosen has no key at all, rather than a key with 0.
        QVERIFY(!keys.contains(u"LowerCaseTags") && !keys.contains(u"SuggestAsYouType"));
    }
    f.restart();
    f.addDocument(QStringLiteral("Word"));
    f.dialogs->dialogAnswers << [](QDialog &dialog) {
        auto &options = static_cast<orvex::TOptionsDlg &>(dialog);
        for (const char *box : {"LowerCaseTagsBox", "SuggestBox"}) {
            // QVERIFY leaves its function with a plain return, which does not fit a handler that
            // returns int; the inner lambda gives it a void function to leave.
            [&] { QVERIFY(!child<QCheckBox>(options, box)->isChecked()); }();
            child<QCheckBox>(options, box)->setChecked(true);
        }
        return int(QDialog::Accepted);
    };
    f.form->runCommand(orvex::CommandId("Options1Click"));
    f.memo()->setSelStart(0);
    f.memo()->setSelLength(4);
    f.form->TagBtnClick(32); // Bold
    QCOMPARE(f.memo()->text(), QStringLiteral("<b>Word</b>"));
    QTest::keyClicks(f.memo(), QStringLiteral(" <"));
    orvex::Completer *completer = orvex::Completer::of(*f.memo());
    QVERIFY(completer->isOpen());
    // In the window the list's keys still reach it.
    QTest::keyClick(f.memo(), Qt::Key_Escape);
    QVERIFY(!completer->isOpen());
    // Escape closed the list but left the "<" in the text, so Ctrl+Space can open it again at the
    // same place.
    QTest::keyClick(f.memo(), Qt::Key_Space, Qt::ControlModifier);
    QVERIFY(completer->isOpen());
    // Return takes the selected entry, "a", and writes it behind the "<" already typed.
    QTest::keyClick(f.memo(), Qt::Key_Return);
    QCOMPARE(f.memo()->text(), QStringLiteral("<b>Word <a</b>"));

    // Marked as unchanged so that the restart does not meet a document with unsaved text.
    f.memo()->setModified(false);
    f.restart();
    orvex::IniFile ini;
    QVERIFY(ini.load(f.settingsPath()));
    for (const char *key : {"LowerCaseTags", "SuggestAsYouType"})
        QCOMPARE(ini.readString(QStringLiteral("Editor Extras"), QString::fromLatin1(key)),
                 QStringLiteral("1"));
    // The file was checked above; this shows that the restarted window has read both values back.
    QVERIFY(f.form->comforts().settings().lowerCaseTags);
    QVERIFY(f.form->comforts().settings().suggestAsYouType);
}

// Supplies main() with a QApplication, which the widgets need. The moc file is included below
// because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestLowerCaseTags)
#include "tst_lowercasetags.moc"
