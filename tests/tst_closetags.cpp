// "Close tags as I type": the innermost open element before the caret, and
// the end tag that typing "</" completes.
#include "app/editorcomforts.h"
#include "files/inifile.h"
#include "formfixture.h"
#include "tags/openelement.h"
#include "tools/optionsdlg.h"
#include "widgets.h"

#include <QApplication>

// Checks the tag scanner on bare strings first, then the typing feature built on it by sending key
// strokes to the editor of a real main window. The data tables feed the tests of the same name,
// and the remaining tests cover undo, moving the caret and saving the option. In the typing tests
// a document has to be added before enable() runs, because enable() attaches the feature to the
// memo current at that moment. The last test goes without enable() and switches the option on
// through the options window instead, so it also covers the path from the check box to the open
// editor.
class TestCloseTags : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void innermostOpenElement_data();
    void innermostOpenElement();
    void typingCompletesTheEndTag_data();
    void typingCompletesTheEndTag();
    void completionIsOneUndoStep();
    void typingOverEndsWhenTheCaretMoves();
    void optionInTheOptionsWindowAndTheFile();

private:
    // Changes one field in a copy of the current settings, so the other comforts keep their
    // values. The memo is attached after the settings are in place.
    static void enable(FormFixture &f, bool on)
    {
        orvex::EditorComforts::Settings settings = f.form->comforts().settings();
        settings.closeTags = on;
        f.form->comforts().setSettings(settings);
        f.form->comforts().attach(*f.memo());
    }
};

// The expected name is spelt as in the opening tag, and an empty string means that nothing is
// open.
void TestCloseTags::innermostOpenElement_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("open");
    QTest::newRow("nested") << "<HTML><BODY><B>bold"
                            << "B";
    QTest::newRow("all closed") << "<b>x</b>"
                                << "";
    // "</B>" closes "<b>" whatever the case, and the name that remains is returned as "Em", not
    // folded to one case.
    QTest::newRow("letter case kept") << "<Em>x<b>y</B>"
                                      << "Em";
    // BR, IMG, HR and META have no end tag, so they must not count as open; otherwise the answer
    // here would be "meta" and not "p".
    QTest::newRow("void elements") << "<p>a<br>b<IMG SRC=x><hr/><meta charset=utf-8>"
                                   << "p";
    QTest::newRow("self-closed") << "<div><x/>"
                                 << "div";
    // "</div>" also closes the P left open within it, so the scan ends with BODY as the innermost.
    QTest::newRow("end tag closes those inside") << "<body><div><p>x</div>"
                                                 << "body";
    // An end tag that matches no open element closes nothing: "</span>" leaves LI open.
    QTest::newRow("stray end tag") << "<ul><li>a</span>"
                                   << "li";
    // A ">" between quotes of either kind does not end the tag.
    QTest::newRow("quoted >") << "<p><a href=\"x>y\" title='a>b'>t"
                              << "a";
    QTest::newRow("comment") << "<p><!-- <b> </p> -->"
                             << "p";
    // A comment without its end runs to the end of the text, so the "<b>" in it opens nothing.
    QTest::newRow("text ends in a comment") << "<p><!-- <b>"
                                            << "p";
    QTest::newRow("declaration") << "<!DOCTYPE html><html>"
                                 << "html";
    // Script content is plain text up to the script's own end tag: neither "<b" nor the quoted
    // "</p>" counts, and SCRIPT itself is the open element.
    QTest::newRow("inside a script") << "<div><script>if (a<b) s='</p>'"
                                     << "script";
    QTest::newRow("after a script") << "<div><script>var s='<b>';</SCRIPT>"
                                    << "div";
    QTest::newRow("style") << "<i><style>a>b{}</style>"
                           << "i";
    // A tag without its ">" is not open yet, so the DIV around it is the answer.
    QTest::newRow("tag being typed") << "<div><p class="
                                     << "div";
    // A "<" followed by a blank or a digit is text and starts no tag.
    QTest::newRow("less-than in text") << "a < b <3 <div>x"
                                       << "div";
    // The text may begin in the middle of a tag; the leftover up to the first ">" is passed over
    // as text.
    QTest::newRow("starts inside a tag") << "ef=\"x\">text<i>"
                                         << "i";
    // U+2029 is the paragraph separator that Qt puts in place of a line break in a cursor's
    // selected text. It has to end the name, like a blank, or the result would not be "B".
    QTest::newRow("break in a tag") << QStringLiteral("<B\u2029class=x>y") << "B";
    QTest::newRow("empty") << ""
                           << "";
}

void TestCloseTags::innermostOpenElement()
{
    QFETCH(QString, text);
    QFETCH(QString, open);
    QCOMPARE(orvex::innermostOpenElement(text), open);
}

// Each row gives the text before, the keys typed at its end and the text that must result.
void TestCloseTags::typingCompletesTheEndTag_data()
{
    QTest::addColumn<bool>("on");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("after");
    QTest::newRow("completes") << true << "<P>A <B>bold"
                               << "</"
                               << "<P>A <B>bold</B>";
    // The first "</" gives "</B>" with the caret behind it. The second then finds B closed and
    // completes P.
    QTest::newRow("then the outer one") << true << "<P>A <B>bold"
                                        << "</</"
                                        << "<P>A <B>bold</B></P>";
    QTest::newRow("past a void element") << true << "<P>a<BR>"
                                         << "</"
                                         << "<P>a<BR></P>";
    // With no element open the two typed characters stay as they are.
    QTest::newRow("nothing open") << true << "<P>a</P>"
                                  << "</"
                                  << "<P>a</P></";
    // A "/" completes only straight after a "<".
    QTest::newRow("slash elsewhere") << true << "<P>a"
                                     << " a/b"
                                     << "<P>a a/b";
    QTest::newRow("option off") << false << "<P>a"
                                << "</"
                                << "<P>a</";
    // What is typed after the completion goes over it.
    QTest::newRow("whole end tag typed") << true << "<p>x"
                                         << "</p>"
                                         << "<p>x</p>";
    QTest::newRow("typed in other letter case") << true << "<P>x"
                                                << "</p>"
                                                << "<P>x</P>";
    QTest::newRow("typed in part") << true << "<b>x"
                                   << "</b"
                                   << "<b>x</b>";
    // "b>" goes over the rest of "</B>" and "p>" over that of "</P>", while " end" finds nothing
    // left to go over and is inserted.
    QTest::newRow("and on") << true << "<P>A <B>bold"
                            << "</b></p> end"
                            << "<P>A <B>bold</B></P> end";
    // The blank does not match the "b" that could be typed over, so it is inserted and ends the
    // typing over. The "b>" after it is then ordinary text.
    QTest::newRow("another key ends it") << true << "<b>x"
                                         << "</ b>"
                                         << "<b>x</b> b>";
}

void TestCloseTags::typingCompletesTheEndTag()
{
    QFETCH(bool, on);
    QFETCH(QString, before);
    QFETCH(QString, typed);
    QFETCH(QString, after);
    FormFixture f;
    f.form->show();
    f.addDocument(before);
    enable(f, on);
    f.memo()->setFocus();
    f.memo()->setSelStart(f.memo()->textLength());
    QTest::keyClicks(f.memo(), typed);
    QCOMPARE(f.memo()->text(), after);
    // The caret must end behind the completed tag, or further typing would land inside it.
    QCOMPARE(f.memo()->selStart(), f.memo()->textLength());
}

void TestCloseTags::completionIsOneUndoStep()
{
    FormFixture f;
    f.form->show();
    f.addDocument(QStringLiteral("<UL><LI>one"));
    enable(f, true);
    f.memo()->setSelStart(f.memo()->textLength());
    QTest::keyClicks(f.memo(), QStringLiteral("</"));
    QCOMPARE(f.memo()->text(), QStringLiteral("<UL><LI>one</LI>"));
    // One undo takes away "LI>" as a whole but leaves the "</" that was typed by hand.
    f.memo()->undo();
    QCOMPARE(f.memo()->text(), QStringLiteral("<UL><LI>one</"));

    // A "/" that replaces a selection is only a "/".
    f.memo()->setText(QStringLiteral("<B>x<y"));
    // Position 5 with length 1 selects the "y". The "/" then stands right after a "<" with B open,
    // which would complete if nothing had been selected.
    f.memo()->setSelStart(5);
    f.memo()->setSelLength(1);
    QTest::keyClick(f.memo(), Qt::Key_Slash);
    QCOMPARE(f.memo()->text(), QStringLiteral("<B>x</"));
}

// Once the caret has moved, the keys are typed as ever.
void TestCloseTags::typingOverEndsWhenTheCaretMoves()
{
    FormFixture f;
    f.form->show();
    f.addDocument(QStringLiteral("<p>x"));
    enable(f, true);
    f.memo()->setFocus();
    f.memo()->setSelStart(f.memo()->textLength());
    QTest::keyClicks(f.memo(), QStringLiteral("</"));
    // Left and Right bring the caret back to where it was, yet the move alone has ended the typing
    // over, so "p>" is inserted a second time.
    QTest::keyClick(f.memo(), Qt::Key_Left);
    QTest::keyClick(f.memo(), Qt::Key_Right);
    QTest::keyClicks(f.memo(), QStringLiteral("p>"));
    QCOMPARE(f.memo()->text(), QStringLiteral("<p>x</p>p>"));
}

void TestCloseTags::optionInTheOptionsWindowAndTheFile()
{
    FormFixture f;
    f.addDocument(QStringLiteral("<I>x"));
    f.form->close(); // the settings file as a new user's
    {
        orvex::IniFile ini;
        QVERIFY(ini.load(f.settingsPath()));
        // With the option never touched, closing the window writes no CloseTags key.
        QVERIFY(!ini.sectionKeys(QStringLiteral("Editor Extras")).contains(u"CloseTags"));
    }
    f.restart();
    f.addDocument(QStringLiteral("<I>x"));
    f.dialogs->dialogAnswers << [](QDialog &dialog) {
        auto &options = static_cast<orvex::TOptionsDlg &>(dialog);
        // QVERIFY leaves its function with a plain return, which does not compile in a lambda that
        // returns int. The inner lambda gives it a void function to leave.
        [&] { QVERIFY(!child<QCheckBox>(options, "CloseTagsBox")->isChecked()); }();
        child<QCheckBox>(options, "CloseTagsBox")->setChecked(true);
        return int(QDialog::Accepted);
    };
    f.form->runCommand(orvex::WindowCommand::Options);
    // Position 4 is the end of "<I>x". The memo was open before the option changed, so the
    // accepted setting has to reach it without a new attach here.
    f.memo()->setSelStart(4);
    QTest::keyClicks(f.memo(), QStringLiteral("</"));
    QCOMPARE(f.memo()->text(), QStringLiteral("<I>x</I>"));

    f.memo()->setModified(false);
    f.restart();
    orvex::IniFile ini;
    QVERIFY(ini.load(f.settingsPath()));
    QCOMPARE(ini.readString(QStringLiteral("Editor Extras"), QStringLiteral("CloseTags")),
             QStringLiteral("1"));
    // The restarted window has read the option back from the file.
    QVERIFY(f.form->comforts().settings().closeTags);
}

QTEST_MAIN(TestCloseTags)
#include "tst_closetags.moc"
