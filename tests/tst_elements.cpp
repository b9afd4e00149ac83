// The prompted element commands: texts, placement, the radio group, the
// title and the background sound.
#include "builders/elements.h"
#include "toolbarfixture.h"
#include "widgets.h"

#include <QToolButton>

using orvex::builders::Element;

// Clicks the toolbar's element buttons with the answers to their prompts queued beforehand, then
// compares the memo's text, caret and undo with what the element should leave. The answers go into
// the scripted dialogs before the click, because the handler asks for them while click() runs; a
// prompt that finds no answer counts as cancelled. The element texts and the integer conversion
// are also checked on the builder functions directly, which separates a wrong text from a wrong
// prompt or placement.
class TestElements : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before each data row too, so no text, caret or queued answer passes from
    // one row to the next.
    void init() { m_fixture = std::make_unique<ToolBarFixture>(); }
    void cleanup() { m_fixture.reset(); }
    void elementText_data();
    void elementText();
    void buttonPromptsAndPlaces_data();
    void buttonPromptsAndPlaces();
    void wrapWithoutSelectionPutsCaretBetween_data();
    void wrapWithoutSelectionPutsCaretBetween();
    void valueWithLineBreakKeepsCaretRight();
    void cancelAndNoDocumentChangeNothing();
    void integerConversion_data();
    void integerConversion();
    void radioGroup_data();
    void radioGroup();
    void title_data();
    void title();
    void backgroundSound();

private:
    // Valid only between init and cleanup; m_fixture is null outside them.
    ToolBarFixture &f() { return *m_fixture; }
    std::unique_ptr<ToolBarFixture> m_fixture;
};

void TestElements::elementText_data()
{
    // The enum travels as an int and is cast back in elementText.
    QTest::addColumn<int>("element");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("open");
    QTest::addColumn<QString>("close");
    // Rows that leave out the closing text describe elements put in at the caret; those that give
    // one describe a pair that wraps the selection.
    const auto row = [](const char *name, Element e, const QString &v, const QString &open,
                        const QString &close = {}) {
        QTest::newRow(name) << int(e) << v << open << close;
    };
    // clang-format off
    row("anchor", Element::Anchor, "top", "<A NAME=\"top\"></A>\r\n");
    row("anchor empty", Element::Anchor, "", "<A NAME=\"\"></A>\r\n");
    // The value goes in exactly as typed: its quote and angle brackets are neither escaped nor
    // dropped.
    row("anchor quotes", Element::Anchor, "a\"<b>", "<A NAME=\"a\"<b>\"></A>\r\n");
    row("spot", Element::Spot, "s1", "<SPOT ID=s1>");
    row("input", Element::Input, "nm", "<INPUT TYPE=\"edit\" NAME=\"nm\" WIDTH=30 MAXLENGTH=30>");
    // The blanks after the equals signs belong to the expected text. The comparison is exact, so
    // this row differs from the one for input in more than the type.
    row("password", Element::Password, "pw", "<INPUT TYPE=\"password\" NAME=\"pw\" WIDTH= 30 MAXLENGTH= 30>");
    row("check", Element::Check, "c", "<INPUT TYPE=\"checkbox\" NAME=\"c\">");
    row("option repeats value", Element::SelectOption, "Red", "<OPTION VALUE=\"Red\">Red\r\n");
    row("option empty", Element::SelectOption, "", "<OPTION VALUE=\"\">\r\n");
    row("text area", Element::TextArea, "t", "<TEXTAREA NAME=\"t\" ROWS=4 COLUMNS=40></TEXTAREA>");
    row("submit", Element::Submit, "Go", "<INPUT TYPE=submit VALUE=\"Go\">\r\n");
    row("reset", Element::Reset, "Clear", "<INPUT TYPE=reset VALUE=\"Clear\">\r\n");
    row("frame", Element::Frame, "a.htm", "<FRAME SRC=\"a.htm\">\r\n");
    // The opening text ends with a line break and the closing one begins with one, so the wrapped
    // selection stands on lines of its own.
    row("form", Element::Form, "/cgi", "<HR><FORM METHOD=POST ACTION=\"/cgi\">\r\n", "\r\n</FORM><HR>");
    row("select", Element::Select, "s", "<SELECT NAME=\"s\">\r\n", "\r\n</SELECT>");
    row("map", Element::Map, "m", "<MAP NAME=\"m\">\r\n", "\r\n</MAP>");
    row("style", Element::Style, "css", "<STYLE NOTATION=css>", "</STYLE>");
    row("style empty", Element::Style, "", "<STYLE NOTATION=>", "</STYLE>");
    // A text filled in by one QString::arg call after another would take the %1 inside the value
    // for a place to fill. Both copies of the value must come through untouched.
    row("value with %1 kept", Element::SelectOption, "%1%2", "<OPTION VALUE=\"%1%2\">%1%2\r\n");
    // 300 characters, to show that the value is not cut to a fixed length.
    row("long value kept whole", Element::Frame, QString(300, QLatin1Char('v')), "<FRAME SRC=\"" + QString(300, QLatin1Char('v')) + "\">\r\n");
    // clang-format on
}

void TestElements::elementText()
{
    QFETCH(int, element);
    QFETCH(QString, value);
    QFETCH(QString, open);
    QFETCH(QString, close);
    const auto composed = orvex::builders::composeElement(Element(element), value);
    QCOMPARE(composed.open, open);
    QCOMPARE(composed.close, close);
}

void TestElements::buttonPromptsAndPlaces_data()
{
    // The number by which tagButton finds the button. The typed value is v in each row, so the
    // expected texts can be written out whole.
    QTest::addColumn<int>("tag");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<QString>("open");
    QTest::addColumn<QString>("close"); // empty: inserted at the caret
    // clang-format off
    QTest::newRow("style") << 19 << "Style" << "Style Name:" << "<STYLE NOTATION=v>" << "</STYLE>";
    QTest::newRow("anchor") << 63 << "Anchor" << "Enter Name:" << "<A NAME=\"v\"></A>\r\n" << "";
    QTest::newRow("spot") << 64 << "Spot" << "Enter ID:" << "<SPOT ID=v>" << "";
    QTest::newRow("map") << 74 << "Map" << "Enter map name" << "<MAP NAME=\"v\">\r\n" << "\r\n</MAP>";
    QTest::newRow("form") << 82 << "Form Action" << "Enter Action:" << "<HR><FORM METHOD=POST ACTION=\"v\">\r\n" << "\r\n</FORM><HR>";
    // Input, password, check, select and text area share this caption and prompt; the text
    // inserted is what tells their buttons apart.
    QTest::newRow("input") << 83 << "Input" << "Enter variable name" << "<INPUT TYPE=\"edit\" NAME=\"v\" WIDTH=30 MAXLENGTH=30>" << "";
    QTest::newRow("password") << 84 << "Input" << "Enter variable name" << "<INPUT TYPE=\"password\" NAME=\"v\" WIDTH= 30 MAXLENGTH= 30>" << "";
    QTest::newRow("check") << 85 << "Input" << "Enter variable name" << "<INPUT TYPE=\"checkbox\" NAME=\"v\">" << "";
    QTest::newRow("select") << 87 << "Input" << "Enter variable name" << "<SELECT NAME=\"v\">\r\n" << "\r\n</SELECT>";
    QTest::newRow("option") << 88 << "Select Option" << "Enter Select Option" << "<OPTION VALUE=\"v\">v\r\n" << "";
    QTest::newRow("text area") << 89 << "Input" << "Enter variable name" << "<TEXTAREA NAME=\"v\" ROWS=4 COLUMNS=40></TEXTAREA>" << "";
    QTest::newRow("submit") << 90 << "Submit Button" << "Enter Button Caption:" << "<INPUT TYPE=submit VALUE=\"v\">\r\n" << "";
    QTest::newRow("reset") << 91 << "Reset Button" << "Enter Button Caption:" << "<INPUT TYPE=reset VALUE=\"v\">\r\n" << "";
    QTest::newRow("frame") << 94 << "Frame" << "Enter Frame Source:" << "<FRAME SRC=\"v\">\r\n" << "";
    // clang-format on
}

// With "y" of "xyz" selected: an element at the caret goes in before "y",
// which is no longer selected; a wrap puts "y" between the two texts.
void TestElements::buttonPromptsAndPlaces()
{
    QFETCH(int, tag);
    QFETCH(QString, caption);
    QFETCH(QString, prompt);
    QFETCH(QString, open);
    QFETCH(QString, close);
    f().addDocument(QStringLiteral("xyz"));
    f().memo()->setSelStart(1);
    f().memo()->setSelLength(1);
    // Queued before the click, since click() returns only after the handler has run.
    f().dialogs->inputAnswers << QStringLiteral("v");
    f().tagButton(tag)->click();
    QCOMPARE(f().dialogs->inputs.size(), 1);
    QCOMPARE(f().dialogs->inputs[0].caption, caption);
    QCOMPARE(f().dialogs->inputs[0].prompt, prompt);
    // One expression serves both kinds, because an empty close adds nothing: a wrap gives x, open,
    // y, close, z, while an insertion gives x, open, y, z.
    QCOMPARE(f().memo()->text(), QStringLiteral("x") + open + QStringLiteral("y") + close + "z");
    // A wrap leaves the caret after the wrapped y, an insertion right after the new text. For
    // style the opening text has 18 characters, so the caret is 1 + 18 + 1 = 20; for spot it has
    // 11, so the caret is 1 + 11 = 12.
    const int caret = 1 + int(open.size()) + (close.isEmpty() ? 0 : 1);
    QCOMPARE(f().memo()->selStart(), caret);
    QCOMPARE(f().memo()->selLength(), 0);
}

void TestElements::wrapWithoutSelectionPutsCaretBetween_data()
{
    QTest::addColumn<int>("tag");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("caret");
    // The caret is the length of the opening text, with the line break counted as two characters:
    // 16 for the select tag with its empty name, plus 2, gives 18.
    QTest::newRow("select") << 87 << "<SELECT NAME=\"\">\r\n\r\n</SELECT>" << 18;
    QTest::newRow("map") << 74 << "<MAP NAME=\"\">\r\n\r\n</MAP>" << 15;
    QTest::newRow("form") << 82 << "<HR><FORM METHOD=POST ACTION=\"\">\r\n\r\n</FORM><HR>" << 34;
    // No line break in this pair, so the caret is just the 17 characters of the opening tag.
    QTest::newRow("style") << 19 << "<STYLE NOTATION=></STYLE>" << 17;
}

void TestElements::wrapWithoutSelectionPutsCaretBetween()
{
    QFETCH(int, tag);
    QFETCH(QString, expected);
    QFETCH(int, caret);
    f().addDocument(QString());
    // An empty string is an accepted prompt with nothing typed. Cancelling is a different answer,
    // std::nullopt.
    f().dialogs->inputAnswers << QString();
    f().tagButton(tag)->click();
    QCOMPARE(f().memo()->text(), expected);
    QCOMPARE(f().memo()->selStart(), caret);
    // One undo must take back the opening and the closing text together.
    f().memo()->undo();
    QCOMPARE(f().memo()->text(), QString());
}

// The typed value holds a bare line feed, which the memo stores as a carriage return and line
// feed. The text in the memo is therefore one character longer than the text composed from the
// answer, and the caret has to be counted in the memo's form.
void TestElements::valueWithLineBreakKeepsCaretRight()
{
    f().addDocument(QStringLiteral("abc"));
    f().memo()->setSelStart(0);
    f().memo()->setSelLength(3);
    f().dialogs->inputAnswers << QStringLiteral("a\nb");
    f().runCommand(orvex::builders::BuilderCommand::InsertForm);
    const QString open = QStringLiteral("<HR><FORM METHOD=POST ACTION=\"a\r\nb\">\r\n");
    QCOMPARE(f().memo()->text(), open + QStringLiteral("abc\r\n</FORM><HR>"));
    // The opening text is 38 characters in the memo, so the caret is 38 + 3 = 41, after abc.
    // Counting the value as typed would give 40, one short.
    QCOMPARE(f().memo()->selStart(), int(open.size()) + 3);
}

void TestElements::cancelAndNoDocumentChangeNothing()
{
    // With no document open the commands must stop before they ask anything. Button 98 opens a
    // file dialog instead of a prompt, hence the second check.
    for (const int tag : {19, 63, 82, 86, 3, 98})
        f().tagButton(tag)->click();
    QVERIFY(f().dialogs->inputs.isEmpty());
    QVERIFY(f().dialogs->fileDialogs.isEmpty());

    f().addDocument(QStringLiteral("abc"));
    // Button 86 is left out here because it asks twice; its case follows with the first prompt
    // answered.
    for (const int tag : {19, 63, 82, 3, 98})
        f().tagButton(tag)->click(); // every prompt cancelled
    // The name is accepted and the count cancelled: the first answer alone must not insert
    // anything.
    f().dialogs->inputAnswers << QStringLiteral("name") << std::nullopt;
    f().runCommand(orvex::builders::BuilderCommand::InsertRadioButtons);
    QCOMPARE(f().memo()->text(), QStringLiteral("abc"));
    // Equal text is not enough, since a change made and taken back could still mark the document
    // as modified.
    QVERIFY(!f().memo()->modified());
}

void TestElements::integerConversion_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    // Compared only in valid rows; the 0 in the others is a filler.
    QTest::addColumn<int>("value");
    QTest::newRow("3") << "3" << true << 3;
    QTest::newRow("plus") << "+5" << true << 5;
    QTest::newRow("minus") << "-2" << true << -2;
    QTest::newRow("leading blanks") << "  4" << true << 4;
    QTest::newRow("hex") << "$A" << true << 10;
    // Hexadecimal digits give the 32 bits of the int, so a number above the largest int is
    // accepted here and all bits set reads as -1.
    QTest::newRow("hex all bits") << "$FFFFFFFF" << true << -1;
    // The lowest int is accepted although its digits without the sign are one above the largest
    // int, the very number the next row refuses.
    QTest::newRow("lowest") << "-2147483648" << true << std::numeric_limits<int>::min();
    QTest::newRow("too large") << "2147483648" << false << 0;
    // Blanks are skipped before the number but not after it.
    QTest::newRow("trailing blank") << "4 " << false << 0;
    QTest::newRow("word") << "abc" << false << 0;
    QTest::newRow("empty") << "" << false << 0;
    QTest::newRow("sign only") << "-" << false << 0;
    QTest::newRow("dollar only") << "$" << false << 0;
    QTest::newRow("sign before dollar") << "-$A" << false << 0;
}

void TestElements::integerConversion()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(int, value);
    const std::optional<int> result = orvex::builders::integerValue(text);
    QCOMPARE(result.has_value(), valid);
    if (valid)
        QCOMPARE(*result, value);
}

void TestElements::radioGroup_data()
{
    QTest::addColumn<QString>("count");
    QTest::addColumn<int>("lines");
    QTest::addColumn<QString>("error");
    QTest::newRow("3") << "3" << 3 << "";
    // Zero and negative counts are valid integers: nothing is inserted and no message appears.
    QTest::newRow("0") << "0" << 0 << "";
    QTest::newRow("-2") << "-2" << 0 << "";
    QTest::newRow("blanks") << "  4" << 4 << "";
    QTest::newRow("hex") << "$A" << 10 << "";
    QTest::newRow("word") << "abc" << 0 << "'abc' is not a valid integer value";
    QTest::newRow("empty") << "" << 0 << "'' is not a valid integer value";
}

void TestElements::radioGroup()
{
    QFETCH(QString, count);
    QFETCH(int, lines);
    QFETCH(QString, error);
    f().addDocument(QStringLiteral("ab"));
    f().memo()->setSelStart(1);
    // Taken in order: the name for the first prompt, the count for the second.
    f().dialogs->inputAnswers << QStringLiteral("grp") << count;
    f().tagButton(86)->click();
    QCOMPARE(f().dialogs->inputs.size(), 2);
    QCOMPARE(f().dialogs->inputs[0].caption, QStringLiteral("Radio Group"));
    QCOMPARE(f().dialogs->inputs[0].prompt, QStringLiteral("Enter variable name"));
    QCOMPARE(f().dialogs->inputs[1].prompt, QStringLiteral("How many buttons?"));
    QString group;
    // The values run from 1, so a count of 3 gives lines with VALUE 1, 2 and 3. With no lines the
    // group is empty and the expected text is the old ab.
    for (int i = 1; i <= lines; ++i)
        group += QStringLiteral("<INPUT TYPE=\"radio\" NAME=\"grp\" VALUE=%1>\r\n").arg(i);
    QCOMPARE(f().memo()->text(), QStringLiteral("a") + group + QStringLiteral("b"));
    QCOMPARE(f().dialogs->messageTexts(), error.isEmpty() ? QStringList() : QStringList{error});
    // Without inserted lines there is no insertion for undo to take back.
    if (lines > 0) {
        QCOMPARE(f().memo()->selStart(), 1 + int(group.size()));
        // A single undo removes the whole group, also the ten lines that $A asks for.
        f().memo()->undo();
        QCOMPARE(f().memo()->text(), QStringLiteral("ab"));
    }
}

void TestElements::title_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("caretAfter");
    // clang-format off
    QTest::newRow("replaces old") << "<HEAD><TITLE>Old</TITLE></HEAD>" << 0 << "New" << "<HEAD><TITLE>New</TITLE></HEAD>" << 16;
    // A replaced title leaves the caret after the new value, before the closing tag: 7 for the
    // opening tag plus 0 characters here.
    QTest::newRow("empty clears") << "<TITLE>Old</TITLE>" << 0 << "" << "<TITLE></TITLE>" << 7;
    // The caret starts at the end of the text, 17, and still moves to the title: 7 + 14 = 21.
    QTest::newRow("longer value") << "<TITLE>x</TITLE>y" << 17 << "A \"long\" title" << "<TITLE>A \"long\" title</TITLE>y" << 21;
    // An inserted title leaves the caret behind the closing tag instead: 1 + 16 = 17.
    QTest::newRow("no title inserts at caret") << "abc" << 1 << "T" << "a<TITLE>T</TITLE>bc" << 17;
    // An opening tag that is never closed is not a title to replace, so a whole new element goes
    // in at the caret: 10 + 16 = 26.
    QTest::newRow("only opening tag") << "<TITLE>abc" << 10 << "T" << "<TITLE>abc<TITLE>T</TITLE>" << 26;
    // Both tags are there but in the wrong order, which does not make a title either.
    QTest::newRow("closing before opening") << "</TITLE>x<TITLE>" << 0 << "T" << "<TITLE>T</TITLE></TITLE>x<TITLE>" << 16;
    // clang-format on
}

void TestElements::title()
{
    QFETCH(QString, text);
    QFETCH(int, caret);
    QFETCH(QString, value);
    QFETCH(QString, expected);
    QFETCH(int, caretAfter);
    f().addDocument(text);
    f().memo()->setSelStart(caret);
    f().dialogs->inputAnswers << value;
    child<QAction>(f().actionOwner, "Title1")->trigger();
    // value(0) gives an empty record when no prompt came up, so the comparison fails instead of
    // reading past the end of the list.
    QCOMPARE(f().dialogs->inputs.value(0).caption, QStringLiteral("Document Title"));
    QCOMPARE(f().dialogs->inputs.value(0).prompt, QStringLiteral("Enter Title"));
    QCOMPARE(f().memo()->text(), expected);
    QCOMPARE(f().memo()->selStart(), caretAfter);
}

void TestElements::backgroundSound()
{
    f().addDocument(QStringLiteral("ab"));
    f().memo()->setSelStart(1);
    // The first answer serves the button click, the second the command run further down.
    f().dialogs->fileAnswers << QStringLiteral("/home/u/Music/THEME.MID")
                             << QStringLiteral("/x/Other.Wav");
    f().tagButton(98)->click();
    // Only the last part of the chosen path goes into the page, in lower case.
    const QString line = QStringLiteral("\r\n<BGSOUND SRC=\"theme.mid\" LOOP=INFINITE>\r\n");
    QCOMPARE(f().memo()->text(), QStringLiteral("a") + line + QStringLiteral("b"));
    QCOMPARE(f().memo()->selStart(), 1 + int(line.size()));
    const orvex::FileDialogOptions options = f().dialogs->fileDialogs.value(0);
    QCOMPARE(options.title, QStringLiteral("Choose File"));
    QCOMPARE(options.filter,
             QStringLiteral("Audio Files (*.wav, *.mid)|*.wav;*.mid|All Files (*.*)|*.*"));
    QCOMPARE(options.fileName, QString());
    f().runCommand(orvex::builders::BuilderCommand::InsertBackgroundSound);
    // The second dialog starts from the file chosen before, with its full path and its own
    // capitals, not from the shortened name written into the page.
    QCOMPARE(f().dialogs->fileDialogs.value(1).fileName, QStringLiteral("/home/u/Music/THEME.MID"));
    QVERIFY(f().memo()->text().contains(QStringLiteral("SRC=\"other.wav\"")));
}

QTEST_MAIN(TestElements)
#include "tst_elements.moc"
