// The find and replace window: its searches, replacements and arrangements.
#include "commandsfixture.h"
#include "formfixture.h"
#include "tags/textops.h"
#include "tools/findreplace.h"
#include "widgets.h"

#include <QAccessible>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

using namespace orvex::findreplace;
using orvex::TReplaceDialog;
using namespace Qt::StringLiterals;

// Checks searching and replacing at two levels: by calling DoFind, DoReplace and their relatives
// on the current editor, and by filling in the find window, ticking its boxes and clicking its
// buttons. A test normally opens a document, acts, then compares the text, caret and selection
// and, where the window took part, its status line. Two fixtures can supply the document: a light
// one made on demand by tools(), and a whole main window asked for by useWholeWindow(). The
// accessors memo(), editor() and window() prefer the whole window once it exists, so it has to be
// requested before they are used. Positions count a line break as two characters.
class TestFindReplace : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this after each test function and after each data row, so documents, field
    // texts and ticked boxes don't carry over from one row to the next.
    void cleanup()
    {
        m_fixture.reset();
        m_tools.reset();
    }
    void findThenFindAgainOnSingleOccurrence();
    void findIsCaseSensitive();
    void findAgainPassesMatchAtFirstCharacter_data();
    void findAgainPassesMatchAtFirstCharacter();
    void nothingFoundPutsCaretAtSelectionStart();
    void replace_data();
    void replace();
    void replaceAll_data();
    void replaceAll();
    void longFindTextIsSearchedWhole();
    void replaceAllIsOneUndoStep();
    void replaceAllMatchesItsDefinition();
    void withoutDocumentNothingHappens();
    void enterPressesDefaultButtonOfArrangement();
    void fieldsKeepTextsAndButtonsActOnCurrentDocument();
    void exactFindAgreesWithTheWholeText();
    void choicesDefaultAndAreKeptInTheSettingsFile();
    void replaceAllWithChoicesSaysHowMany_data();
    void replaceAllWithChoicesSaysHowMany();
    void invalidPatternChangesNothing();
    void findAgainAlwaysMovesOn();
    void runawayPatternInFindIsReported();
    void notFoundIsSaidAndHeard_data();
    void notFoundIsSaidAndHeard();
    void spacesMatchNoBreakSpaces_data();
    void spacesMatchNoBreakSpaces();

private:
    // The find window over the documents, without the main window, made on
    // first use; the tests of what the window adds (the settings file, its
    // status line) make the whole window instead.
    CommandsFixture &tools()
    {
        // Calling this in a test that uses the whole window would build a second, separate set of
        // documents, which memo() and editor() would not look at. Such tests add documents through
        // m_fixture and run commands through form().
        if (!m_tools)
            m_tools = std::make_unique<CommandsFixture>();
        return *m_tools;
    }
    // Call this first in a test: the accessors below choose by whether m_fixture is set, so a
    // later call would switch them to another editor halfway through.
    void useWholeWindow() { m_fixture = std::make_unique<FormFixture>(); }
    orvex::TForm1 &form() { return *m_fixture->form; }
    orvex::TMemo &memo() { return m_fixture ? *m_fixture->memo() : *tools().memo(); }
    orvex::TMemo *editor()
    {
        // Returned as a pointer, unlike memo(), because withoutDocumentNothingHappens() passes the
        // result on while no document is open.
        return m_fixture ? form().documents().currentEditor() : tools().documents.currentEditor();
    }
    TReplaceDialog &window()
    {
        return m_fixture ? *form().replaceDialog() : *tools().replaceDialog();
    }
    // Stays null unless useWholeWindow() was called; that null is what sends memo(), editor() and
    // window() to the light fixture.
    std::unique_ptr<FormFixture> m_fixture;
    std::unique_ptr<CommandsFixture> m_tools;
};

void TestFindReplace::findThenFindAgainOnSingleOccurrence()
{
    tools().addDocument(QStringLiteral("<HTML>\r\n<body>\r\n</HTML>"));
    DoFind(editor(), QStringLiteral("body"));
    // "<HTML>" takes 0 to 5, the line break 6 and 7, and "<" 8, so the word starts at 9.
    QCOMPARE(memo().selStart(), 9);
    QCOMPARE(memo().selText(), QStringLiteral("body"));
    DoFindNext(editor(), QStringLiteral("body"));
    // With no second occurrence the caret falls back to the start of the old selection and the
    // selection is dropped, which is how a failed search shows in the editor.
    QCOMPARE(memo().selStart(), 9);
    QCOMPARE(memo().selLength(), 0);
}

void TestFindReplace::findIsCaseSensitive()
{
    tools().addDocument(QStringLiteral("<BODY> and <body>"));
    DoFind(editor(), QStringLiteral("body"));
    // The capital BODY at 1 is passed over; the small one starts at 12.
    QCOMPARE(memo().selStart(), 12);
    DoFindNext(editor(), QStringLiteral("body"));
    QCOMPARE(memo().selStart(), 12);
    QCOMPARE(memo().selLength(), 0);
    // Find starts from the top of the text and not from the caret: the caret is at 12 here, yet
    // the match at 1 is found.
    DoFind(editor(), QStringLiteral("BODY"));
    QCOMPARE(memo().selStart(), 1);
    QCOMPARE(memo().selLength(), 4);
}

void TestFindReplace::findAgainPassesMatchAtFirstCharacter_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("find");
    QTest::addColumn<QList<int>>("positions"); // after Find, then each Find Again
    // The last position repeats because the final press finds nothing and leaves the caret at the
    // start of the last match: 0, then 3, then 3 again.
    QTest::newRow("two words") << "ab ab"
                               << "ab" << QList<int>{0, 3, 3};
    // A match at 0 followed directly by one at 1 shows that a search from the first character
    // neither finds the same match again nor skips its neighbour.
    QTest::newRow("next at position 1") << "aaa"
                                        << "a" << QList<int>{0, 1, 2, 2};
}

void TestFindReplace::findAgainPassesMatchAtFirstCharacter()
{
    QFETCH(QString, text);
    QFETCH(QString, find);
    QFETCH(QList<int>, positions);
    tools().addDocument(text);
    DoFind(editor(), find);
    QCOMPARE(memo().selStart(), positions.first());
    QCOMPARE(memo().selLength(), int(find.size()));
    // Starts at 1 because the first entry belongs to Find; each later entry stands for one press
    // of Find Again.
    for (int i = 1; i < positions.size(); ++i) {
        DoFindNext(editor(), find);
        QCOMPARE(memo().selStart(), positions.at(i));
    }
    QCOMPARE(memo().selLength(), 0); // the last press found nothing
}

void TestFindReplace::nothingFoundPutsCaretAtSelectionStart()
{
    tools().addDocument(QStringLiteral("some text here"));
    // Both functions have to treat a missing text and an empty find text alike, so the loop runs
    // the same two checks on each.
    for (const auto &search : {&DoFind, &DoFindNext}) {
        memo().setSelStart(5);
        memo().setSelLength(4);
        search(editor(), QStringLiteral("absent"));
        QCOMPARE(memo().selStart(), 5);
        QCOMPARE(memo().selLength(), 0);
        // The search before this collapsed the selection, so it is made again; otherwise the
        // length check after the empty search would prove nothing.
        memo().setSelStart(5);
        memo().setSelLength(4);
        search(editor(), QString());
        QCOMPARE(memo().selStart(), 5);
        QCOMPARE(memo().selLength(), 0);
    }
    // Moving the caret and searching in vain must not mark the document as changed.
    QVERIFY(!memo().modified());
}

void TestFindReplace::replace_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("find");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<QStringList>("texts"); // after each press
    // The second press finds the next "a" only because the first is gone by then: xaya, xbya,
    // xbyb.
    QTest::newRow("twice") << "xaya"
                           << "a"
                           << "b" << QStringList{"xbya", "xbyb"};
    // Each press starts again from the top and so meets the text that the last press put in: the
    // "a" at 1 becomes "aa" every time, and the text grows by one character.
    QTest::newRow("grows by one a press") << "xa"
                                          << "a"
                                          << "aa" << QStringList{"xaa", "xaaa", "xaaaa"};
    QTest::newRow("empty replacement") << "xaya"
                                       << "a"
                                       << "" << QStringList{"xya"};
    QTest::newRow("not found") << "xaya"
                               << "q"
                               << "z" << QStringList{"xaya"};
}

void TestFindReplace::replace()
{
    QFETCH(QString, text);
    QFETCH(QString, find);
    QFETCH(QString, replacement);
    QFETCH(QStringList, texts);
    tools().addDocument(text);
    for (const QString &expected : texts) {
        // Puts the caret behind every occurrence, so a replacement that searched onwards from the
        // caret would find nothing and fail the comparison.
        memo().setSelStart(memo().textLength()); // the caret plays no part
        DoReplace(editor(), find, replacement);
        QCOMPARE(memo().text(), expected);
    }
}

void TestFindReplace::replaceAll_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("find");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("caret");
    // The inserted "aa" is not searched again, or this would never end. The caret lands after the
    // last insertion: x, aa, y, aa makes 6.
    QTest::newRow("growing") << "xaya"
                             << "a"
                             << "aa"
                             << "xaayaa" << 6;
    // An occurrence that begins right where the inserted text ends is passed over. The "a" at 1
    // becomes "b", the one at 2 is left, the one at 3 becomes "b", the one at 4 is left, and the
    // caret stays at 4 after the second "b".
    QTest::newRow("adjacent passed over") << "xaaaa"
                                          << "a"
                                          << "b"
                                          << "xbaba" << 4;
    // With nothing replaced the caret goes to the start of the selection the test makes, which is
    // 2.
    QTest::newRow("not found") << "xaya"
                               << "q"
                               << "z"
                               << "xaya" << 2;
    // Here the search position stays 0 after each removal, and at 0 an occurrence does count, so
    // all three letters go, unlike the neighbours in the row "adjacent passed over".
    QTest::newRow("emptied from the first character") << "aaa"
                                                      << "a"
                                                      << ""
                                                      << "" << 0;
    // A find text may be a line break itself. After both are replaced the second blank is at 3, so
    // the caret is at 4.
    QTest::newRow("across lines") << "a\r\nb\r\na"
                                  << "\r\n"
                                  << " "
                                  << "a b a" << 4;
}

void TestFindReplace::replaceAll()
{
    QFETCH(QString, text);
    QFETCH(QString, find);
    QFETCH(QString, replacement);
    QFETCH(QString, expected);
    QFETCH(int, caret);
    tools().addDocument(text);
    // The selection covers one character in the middle, yet the rows expect changes outside it:
    // Replace All works on the whole text. It also gives the "not found" row a caret to check.
    memo().setSelStart(2);
    memo().setSelLength(1);
    DoReplaceAll(editor(), find, replacement);
    QCOMPARE(memo().text(), expected);
    QCOMPARE(memo().selStart(), caret);
    QCOMPARE(memo().selLength(), 0);
}

void TestFindReplace::longFindTextIsSearchedWhole()
{
    const QString find = QStringLiteral("0123456789").repeated(10);
    // Shares the first 79 of the 100 characters and then differs. A search that compared only that
    // much of the find text would replace this part as well.
    const QString prefixOnly = find.left(79) + QStringLiteral("#");
    tools().addDocument(find + QStringLiteral("|") + prefixOnly);
    DoReplaceAll(editor(), find, QStringLiteral("R"));
    QCOMPARE(memo().text(), QStringLiteral("R|") + prefixOnly);
}

void TestFindReplace::replaceAllIsOneUndoStep()
{
    tools().addDocument(QStringLiteral("a-a-a-a"));
    DoReplaceAll(editor(), QStringLiteral("a"), QStringLiteral("bb"));
    QCOMPARE(memo().text(), QStringLiteral("bb-bb-bb-bb"));
    QVERIFY(memo().modified());
    // One undo has to bring back all four letters; an undo step for each replacement would leave
    // some "bb" behind.
    memo().undo();
    QCOMPARE(memo().text(), QStringLiteral("a-a-a-a"));
}

void TestFindReplace::withoutDocumentNothingHappens()
{
    // Makes sure there really is no document, since the calls below would pass for other reasons
    // if one were open.
    QCOMPARE(tools().documents.CurrIndex(), -1);
    DoFind(editor(), QStringLiteral("a"));
    DoFindNext(editor(), QStringLiteral("a"));
    DoReplace(editor(), QStringLiteral("a"), QStringLiteral("b"));
    DoReplaceAll(editor(), QStringLiteral("a"), QStringLiteral("b"));
    tools().runCommand(orvex::tools::ToolCommand::Replace);
    TReplaceDialog &window = *tools().replaceDialog();
    child<QLineEdit>(window, "Find")->setText(QStringLiteral("a"));
    // The same case through the window: the button has to cope with having no editor to work on,
    // and no message box may come up.
    child<QToolButton>(window, "ReplaceAllBtn")->click();
    QVERIFY(tools().dialogs->messages.isEmpty());
}

void TestFindReplace::enterPressesDefaultButtonOfArrangement()
{
    tools().addDocument(QStringLiteral("xaya"));
    TReplaceDialog &window = *tools().replaceDialog();
    // The window already exists before any command has run, so only showing it is left to the menu
    // actions.
    QVERIFY(!window.isVisible());

    tools().action("Find1")->trigger();
    QVERIFY(window.isVisible());
    // isHidden() tells whether a widget itself was hidden, whatever the state of its parent, so it
    // tests the arrangement and not just whether the window is on screen.
    QVERIFY(child<QToolButton>(window, "ReplaceBtn")->isHidden() &&
            child<QToolButton>(window, "ReplaceAllBtn")->isHidden());
    QVERIFY(child<QLineEdit>(window, "Replace")->isHidden() &&
            child<QLabel>(window, "ReplaceLabel")->isHidden());
    QCOMPARE(window.defaultButton(), child<QToolButton>(window, "FindBtn"));
    QCOMPARE(window.windowTitle(), QStringLiteral("Find/Replace"));
    QVERIFY(window.windowFlags() & Qt::WindowStaysOnTopHint);
    QVERIFY(!window.isModal());
    child<QLineEdit>(window, "Find")->setText(QStringLiteral("a"));
    // The Replace field can be filled while hidden. With "b" in it, an Enter that wrongly pressed
    // Replace would change the text and be noticed.
    child<QLineEdit>(window, "Replace")->setText(QStringLiteral("b"));
    // Enter is sent to the Find field, not to a button, so the window has to pass it on to its
    // default button. Find then selects the "a" at 1 and leaves the text alone.
    QTest::keyClick(child<QLineEdit>(window, "Find"), Qt::Key_Return);
    QCOMPARE(memo().text(), QStringLiteral("xaya"));
    QCOMPARE(memo().selStart(), 1);
    QCOMPARE(memo().selLength(), 1);

    // Brings up the same window in its other arrangement; the texts typed earlier are still there,
    // which the next Enter relies on.
    tools().action("Replace1")->trigger();
    QVERIFY(!child<QToolButton>(window, "ReplaceBtn")->isHidden() &&
            !child<QToolButton>(window, "ReplaceAllBtn")->isHidden());
    QCOMPARE(window.defaultButton(), child<QToolButton>(window, "ReplaceBtn"));
    // The same key in the same field now replaces, because the default button has changed: xaya
    // becomes xbya.
    QTest::keyClick(child<QLineEdit>(window, "Find"), Qt::Key_Return);
    QCOMPARE(memo().text(), QStringLiteral("xbya"));

    QTest::keyClick(child<QLineEdit>(window, "Find"), Qt::Key_Escape);
    QVERIFY(!window.isVisible());
}

void TestFindReplace::fieldsKeepTextsAndButtonsActOnCurrentDocument()
{
    tools().addDocument(QStringLiteral("first a"), QStringLiteral("one.htm"));
    // The document added last is the current one, which is why Replace All below changes this text
    // and not the first.
    tools().addDocument(QStringLiteral("second a a"), QStringLiteral("two.htm"));
    TReplaceDialog &window = *tools().replaceDialog();
    tools().runCommand(orvex::tools::ToolCommand::Replace);
    child<QLineEdit>(window, "Find")->setText(QStringLiteral("a"));
    child<QLineEdit>(window, "Replace")->setText(QStringLiteral("[b]"));
    child<QToolButton>(window, "CloseBtn")->click();
    QVERIFY(!window.isVisible());
    // Reopens in the arrangement that hides the Replace field; its text has to survive that as
    // well as the closing.
    tools().runCommand(orvex::tools::ToolCommand::Find);
    QCOMPARE(child<QLineEdit>(window, "Find")->text(), QStringLiteral("a"));
    QCOMPARE(child<QLineEdit>(window, "Replace")->text(), QStringLiteral("[b]"));

    tools().runCommand(orvex::tools::ToolCommand::Replace);
    child<QToolButton>(window, "ReplaceAllBtn")->click();
    QCOMPARE(tools().documents.DocList()[1]->Editor->text(), QStringLiteral("second [b] [b]"));
    QCOMPARE(tools().documents.DocList()[0]->Editor->text(), QStringLiteral("first a"));

    // The window stays open while the tab changes; its buttons have to look up the current editor
    // at each click and not keep the one they started with.
    tools().documents.selectFileTab(0);
    child<QToolButton>(window, "FindBtn")->click();
    // "first " takes 0 to 5, so the only "a" is at 6. Find Again then finds no more and drops the
    // selection there.
    QCOMPARE(memo().selStart(), 6);
    child<QToolButton>(window, "FindAgainBtn")->click();
    QCOMPARE(memo().selStart(), 6);
    QCOMPARE(memo().selLength(), 0);
    child<QToolButton>(window, "ReplaceBtn")->click();
    QCOMPARE(memo().text(), QStringLiteral("first [b]"));
}

// This only defines main(), so it need not come last: the tests further down are slots of the
// class and run as well.
QTEST_MAIN(TestFindReplace)
// Replace All against its definition, run on a plain string: search from
// the start, replace, search again after the inserted text.
void TestFindReplace::replaceAllMatchesItsDefinition()
{
    // The pieces can form longer matches where they meet: "a" followed by "b" makes another "ab",
    // and "b", a break and "a" make the find text that spans two lines.
    const QString pieces[] = {u"a"_s, u"b"_s, u"\r\n"_s, u"ab"_s};
    const QString finds[] = {u"a"_s, u"ab"_s, u"\r\n"_s, u"b\r\na"_s, u"aa"_s};
    const QString replacements[] = {QString(), u"x"_s, u"aa"_s, u"\r\n"_s, u"a\nb"_s};
    tools().addDocument(QString());
    // A fixed seed gives the same 200 cases on every run, so a failure can be repeated.
    quint32 seed = 12345;
    // A linear congruential generator in unsigned arithmetic, where overflow wraps by definition.
    // The shift keeps the upper 16 bits, as the low bits of such a generator repeat after few
    // steps.
    const auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    for (int round = 0; round < 200; ++round) {
        QString text;
        for (int i = int(next() % 12); i > 0; --i)
            text += pieces[next() % 4];
        const QString find = finds[next() % 5];
        const QString replacement = replacements[next() % 5];

        QString expected = text;
        // Stays -1 when nothing is replaced; the caret then depends on the earlier selection and
        // is not compared.
        int caret = -1;
        for (int start = 0;;) {
            const int found = orvex::findOccurrence(expected, find, start);
            if (found < 0)
                break;
            QString inserted = replacement;
            // Line breaks in the document are "\r\n", so the expected insertion gets them too:
            // "a\nb" goes in as "a\r\nb". Turning "\r\n" into "\n" first keeps an existing pair
            // from becoming "\r\r\n".
            inserted.replace(u"\r\n"_s, u"\n"_s).replace(u"\n"_s, u"\r\n"_s);
            expected.replace(found, find.size(), inserted);
            // Uses the length of the converted text: "a\nb" inserted at 2 is four characters long,
            // so the search goes on from 6, not 5.
            start = caret = found + int(inserted.size());
        }
        memo().setText(text);
        DoReplaceAll(editor(), find, replacement);
        // The failure message carries the three texts, since the loop has no data row whose name
        // would tell which case failed.
        const QString context = u"%1 / %2 / %3"_s.arg(text, find, replacement).toHtmlEscaped();
        QVERIFY2(memo().text() == expected, qPrintable(context));
        if (caret >= 0)
            QVERIFY2(memo().selStart() == caret, qPrintable(context));
    }
}

// The exact search reads the editor's raw text in windows; it must find
// what a search of the whole text finds, also for find texts with line
// breaks.
void TestFindReplace::exactFindAgreesWithTheWholeText()
{
    const QString pieces[] = {u"a"_s, u"b"_s, u"\r\n"_s, u"ab"_s};
    // Several find texts begin or end with a break, or hold two, since matching across line ends
    // is where a search by windows could differ from a plain one.
    const QString finds[] = {u"a"_s,        u"ab"_s,           u"\r\n"_s,  u"b\r\na"_s,
                             u"\r\n\r\n"_s, u"a\r\nab\r\nb"_s, u"\r\nb"_s, u"a\r\n"_s};
    tools().addDocument(QString());
    quint32 seed = 777;
    const auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    for (int round = 0; round < 300; ++round) {
        QString text;
        for (int i = int(next() % 14); i > 0; --i)
            text += pieces[next() % 4];
        memo().setText(text);
        const QString find = finds[next() % 8];
        // Any start from 0 up to and including the end of the text can come up. The added 1 also
        // keeps the remainder defined for an empty text, where the start is 0.
        const int from = int(next() % (text.size() + 1));
        // Searches the text as the editor returns it, so both sides count positions alike; indexOf
        // gives -1 when there is none, and findInEditor has to do the same.
        const int expected = int(memo().text().indexOf(find, from));
        const QString context = u"%1 / %2 / %3"_s.arg(text, find).arg(from).toHtmlEscaped();
        QVERIFY2(orvex::findInEditor(memo(), find, from) == expected, qPrintable(context));
        // Read in small windows, an occurrence across two of them is found too.
        for (const int window : {1, 2, 3, 5})
            QVERIFY2(orvex::findInEditor(memo(), find, from, window) == expected,
                     qPrintable(context + QString::number(window)));
    }
}

void TestFindReplace::choicesDefaultAndAreKeptInTheSettingsFile()
{
    // The choices are kept by the main window's settings file, which the light fixture does not
    // have.
    useWholeWindow();
    QVERIFY(window().matchCaseBox()->isChecked());
    QVERIFY(!window().wholeWordsBox()->isChecked());
    QVERIFY(!window().regularExpressionBox()->isChecked());
    QVERIFY(!window().noBreakSpacesBox()->isChecked());
    for (QWidget *box : {static_cast<QWidget *>(window().matchCaseBox()),
                         static_cast<QWidget *>(window().wholeWordsBox()),
                         static_cast<QWidget *>(window().regularExpressionBox())})
        QVERIFY(!box->accessibleName().isEmpty());
    // The fields and buttons stay where they were; the boxes are below them.
    QCOMPARE(child<QToolButton>(window(), "FindBtn")->geometry(), QRect(4, 84, 65, 45));
    // The buttons start at 84 and are 45 high, so they end before 129; the boxes have to leave a
    // gap of at least 4 below them.
    QVERIFY(window().matchCaseBox()->geometry().top() >= 133);

    // All four boxes are set to the opposite of their defaults, so a choice that was not saved
    // would show up after the restart.
    window().matchCaseBox()->setChecked(false);
    window().wholeWordsBox()->setChecked(true);
    window().regularExpressionBox()->setChecked(true);
    window().noBreakSpacesBox()->setChecked(true);
    // window() is asked again in each line after this, so the checks read the restarted window and
    // no pointer from before is kept.
    m_fixture->restart();
    QVERIFY(!window().matchCaseBox()->isChecked());
    QVERIFY(window().wholeWordsBox()->isChecked());
    QVERIFY(window().regularExpressionBox()->isChecked());
    QVERIFY(window().noBreakSpacesBox()->isChecked());
    QFile file(m_fixture->settingsPath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Compares the raw bytes, which fixes the group name, the order of these three keys and the
    // form 0 or 1 in the file.
    QVERIFY(file.readAll().contains("[Find]\nMatchCase=0\nWholeWords=1\nRegularExpression=1\n"));
}

void TestFindReplace::replaceAllWithChoicesSaysHowMany_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("find");
    QTest::addColumn<QString>("replacement");
    // The values are bits and can be added: 5 is a pattern with case ignored.
    QTest::addColumn<int>("choices"); // 1 case ignored, 2 whole words, 4 pattern
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("status");
    QTest::newRow("exact") << u"a-a-a"_s << u"a"_s << u"b"_s << 0 << u"b-b-b"_s << u"3 replaced"_s;
    QTest::newRow("nothing found")
        << u"abc"_s << u"x"_s << u"y"_s << 0 << u"abc"_s << u"0 replaced"_s;
    QTest::newRow("case ignored") << u"Td td TD"_s << u"td"_s << u"TH"_s << 1 << u"TH TH TH"_s
                                  << u"3 replaced"_s;
    QTest::newRow("whole words at line starts and ends")
        << u"td\r\nx td\r\ntdx td"_s << u"td"_s << u"th"_s << 2 << u"th\r\nx th\r\ntdx th"_s
        << u"3 replaced"_s;
    // An accented letter counts as part of a word, so only the last "td" stands alone. If it
    // counted as a boundary, all three would be replaced.
    QTest::newRow("whole words beside accented letters")
        << u"\u00e9td td\u00e9 td"_s << u"td"_s << u"th"_s << 2 << u"\u00e9td td\u00e9 th"_s
        << u"1 replaced"_s;
    // The group holds "/" in a closing tag and nothing in an opening one, so \1 in the replacement
    // keeps the two apart; case is ignored, so <B> matches too.
    QTest::newRow("groups") << u"<B>x</B> <b>y</b>"_s << u"<(/?)b>"_s << u"<\\1strong>"_s << 5
                            << u"<strong>x</strong> <strong>y</strong>"_s << u"4 replaced"_s;
    // Not after the break that ends the text (where the matcher and Python's
    // re differ).
    QTest::newRow("every line start") << u"one\r\ntwo\r\n"_s << u"^"_s << u"> "_s << 4
                                      << u"> one\r\n> two\r\n"_s << u"2 replaced"_s;
    // The four matches are the empty one before "b", then "aa", the empty one before "c" and the
    // empty one at the end. An empty match must move the search on, or it would repeat for ever.
    QTest::newRow("empty matches end")
        << u"baac"_s << u"a*"_s << u"-"_s << 4 << u"-b--c-"_s << u"4 replaced"_s;
    // In a pattern \n stands for the whole line break: no "\r" is left in "a b c".
    QTest::newRow("lines joined") << u"a\r\nb\r\nc"_s << u"\\n"_s << u" "_s << 4 << u"a b c"_s
                                  << u"2 replaced"_s;
}

void TestFindReplace::replaceAllWithChoicesSaysHowMany()
{
    QFETCH(QString, text);
    QFETCH(QString, find);
    QFETCH(QString, replacement);
    QFETCH(int, choices);
    QFETCH(QString, expected);
    QFETCH(QString, status);
    tools().addDocument(text);
    tools().runCommand(orvex::tools::ToolCommand::Replace);
    // Turned round, because the bit says that case is ignored while the box says that it is
    // matched.
    window().matchCaseBox()->setChecked(!(choices & 1));
    window().wholeWordsBox()->setChecked(choices & 2);
    window().regularExpressionBox()->setChecked(choices & 4);
    child<QLineEdit>(window(), "Find")->setText(find);
    child<QLineEdit>(window(), "Replace")->setText(replacement);
    child<QToolButton>(window(), "ReplaceAllBtn")->click();
    QCOMPARE(memo().text(), expected);
    QCOMPARE(window().statusLine()->text(), status);
    // Undo is tried only when something changed. One step has to restore the text, however many
    // occurrences were replaced.
    if (expected != text) {
        memo().undo();
        QCOMPARE(memo().text(), text);
    }
}

void TestFindReplace::invalidPatternChangesNothing()
{
    tools().addDocument(u"(a) [b]"_s);
    // Places the caret where neither a match nor a failed search from the top would put it, so an
    // unchanged 2 shows that no search ran.
    memo().setSelStart(2);
    tools().runCommand(orvex::tools::ToolCommand::Replace);
    window().regularExpressionBox()->setChecked(true);
    // The group is never closed, so this is no valid pattern, although the document does contain
    // these two characters.
    child<QLineEdit>(window(), "Find")->setText(u"(a"_s);
    for (QToolButton *button :
         {child<QToolButton>(window(), "FindBtn"), child<QToolButton>(window(), "FindAgainBtn"),
          child<QToolButton>(window(), "ReplaceBtn"),
          child<QToolButton>(window(), "ReplaceAllBtn")}) {
        button->click();
        // Only the beginning is compared; the explanation after it is left open.
        QVERIFY2(window().statusLine()->text().startsWith(u"Invalid pattern: "_s),
                 qPrintable(window().statusLine()->text()));
        QCOMPARE(memo().text(), u"(a) [b]"_s);
        QCOMPARE(memo().selStart(), 2);
    }
    QVERIFY(!memo().modified());
    // The same text without the pattern box is searched as it is.
    window().regularExpressionBox()->setChecked(false);
    // As plain text "(a" is found at 0, and the successful search clears the message about the
    // pattern.
    child<QToolButton>(window(), "FindBtn")->click();
    QCOMPARE(memo().selStart(), 0);
    QCOMPARE(window().statusLine()->text(), QString());
}

// A pattern that matches the empty string still moves on with every press
// and ends; nothing loops.
void TestFindReplace::findAgainAlwaysMovesOn()
{
    tools().addDocument(u"ab\r\n\r\nb"_s);
    // The second value asks for whole words and the third for a pattern.
    const orvex::search::Options pattern{true, false, true};
    DoFindWith(editor(), u"x*"_s, pattern);
    QCOMPARE(memo().selStart(), 0);
    QList<int> starts{0};
    // The limit of 20 presses ends the test even if the search kept finding new positions; it
    // needs only six here.
    for (int press = 0; press < 20; ++press) {
        DoFindNextWith(editor(), u"x*"_s, pattern);
        // A press that doesn't move the caret forward is the end of the search, so the list stays
        // strictly rising.
        if (memo().selStart() <= starts.last())
            break;
        starts << memo().selStart();
    }
    // Every position a match can begin at, in order; then nothing more.
    QCOMPARE(starts, (QList<int>{0, 1, 2, 4, 6, 7}));
    // Whole words: found at a line start, not inside a word.
    DoFindWith(editor(), u"b"_s, {true, true, false});
    // The "b" at 1 is the end of the word "ab"; the one after the two line breaks is at 6.
    QCOMPARE(memo().selStart(), 6);
}

void TestFindReplace::runawayPatternInFindIsReported()
{
    // The nested repeats can divide the long run of letters in a huge number of ways, and the "!"
    // makes each of them fail at "$". The matcher gives up at its limit, and that must be reported
    // instead of passing for "Not found".
    tools().addDocument(QString(20000, u'a') + u"!"_s);
    tools().runCommand(orvex::tools::ToolCommand::Find);
    window().regularExpressionBox()->setChecked(true);
    child<QLineEdit>(window(), "Find")->setText(u"(\\w+\\s?)+$"_s);
    child<QToolButton>(window(), "FindBtn")->click();
    QVERIFY2(window().statusLine()->text().contains(u"backtracking"_s),
             qPrintable(window().statusLine()->text()));
    QCOMPARE(memo().selLength(), 0);
}

namespace {

// Asks through Qt's accessibility interface, as a screen reader would, so names that Qt derives
// from the widget's text count too. The interface belongs to Qt's own cache and must not be
// deleted here.
QString accessibleName(QWidget *widget)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(widget);
    return iface ? iface->text(QAccessible::Name) : QString();
}

} // namespace

void TestFindReplace::notFoundIsSaidAndHeard_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("exact");
    // Replace All is left out because it reports a count, "0 replaced", and not these words. The
    // other three run with and without whole words.
    for (const char *button : {"FindBtn", "FindAgainBtn", "ReplaceBtn"}) {
        QTest::addRow("%s exact", button) << QString::fromLatin1(button) << true;
        QTest::addRow("%s whole words", button) << QString::fromLatin1(button) << false;
    }
}

// The window says "Not found", which is the line's accessible name (what a
// screen reader hears), and Find Again says it on the main window's status line too; a search
// that finds takes the words away again.
void TestFindReplace::notFoundIsSaidAndHeard()
{
    // The second status line belongs to the main window, so the light fixture won't do.
    useWholeWindow();
    QFETCH(QString, button);
    QFETCH(bool, exact);
    m_fixture->addDocument(u"<P>one</P>"_s);
    form().runCommand(orvex::tools::ToolCommand::Replace);
    window().wholeWordsBox()->setChecked(!exact);
    child<QLineEdit>(window(), "Find")->setText(u"two"_s);
    child<QToolButton>(window(), qPrintable(button))->click();
    QCOMPARE(window().statusLine()->text(), u"Not found"_s);
    QCOMPARE(accessibleName(window().statusLine()), u"Not found"_s);
    auto *mainStatus = child<QLabel>(form(), "FindAgainLabel");
    // Find and Replace report in the find window alone; only Find Again writes to the main window
    // as well.
    QCOMPARE(mainStatus->text(), button == u"FindAgainBtn"_s ? u"Not found"_s : QString());
    QCOMPARE(memo().text(), u"<P>one</P>"_s);

    child<QLineEdit>(window(), "Find")->setText(u"P"_s);
    child<QToolButton>(window(), "FindBtn")->click();
    // "P" occurs at 1 and at 8, so both presses succeed. Find Again is needed here because it is
    // the one that wrote to the main window's line.
    child<QToolButton>(window(), "FindAgainBtn")->click();
    QCOMPARE(window().statusLine()->text(), QString());
    // With no text to read out, the line falls back to a fixed name and is never nameless.
    QCOMPARE(accessibleName(window().statusLine()), u"Find status"_s);
    QCOMPARE(mainStatus->text(), QString());
}

void TestFindReplace::spacesMatchNoBreakSpaces_data()
{
    QTest::addColumn<QString>("find");
    QTest::addColumn<int>("choices"); // 1 case ignored, 2 whole words, 4 pattern
    QTest::addColumn<int>("start");   // where the box finds it; -1 nowhere
    QTest::addColumn<int>("length");
    const QString text = u"a b, c\u00a0d"_s; // the page
    // The box must not lose ordinary spaces: this is found with it and without it.
    QTest::newRow("plain space") << u"a b"_s << 0 << 0 << 3;
    // In "a b, c", the "c" is at 5, the no-break space at 6 and "d" at 7, so the match starts at 5
    // and is three long.
    QTest::newRow("no-break space") << u"c d"_s << 0 << 5 << 3;
    QTest::newRow("case ignored") << u"C D"_s << 1 << 5 << 3;
    QTest::newRow("whole words") << u"c d"_s << 2 << 5 << 3;
    QTest::newRow("pattern") << u"c d$"_s << 4 << 5 << 3;
    // A space inside a character class is widened too, and the class still matches a single
    // character.
    QTest::newRow("pattern class") << u"c[ x]d"_s << 4 << 5 << 3;
    // An escaped space keeps meaning the ordinary one, so even with the box ticked this finds
    // nothing.
    QTest::newRow("pattern escape kept") << u"c\\ d"_s << 4 << -1 << 0;
    // The box widens a space that was typed; it doesn't let the search skip one that wasn't.
    QTest::newRow("no space") << u"cd"_s << 0 << -1 << 0;
}

// Off by default, the box lets a space of the find text find a no-break
// space; without it, "Not found" says that it would.
void TestFindReplace::spacesMatchNoBreakSpaces()
{
    QFETCH(QString, find);
    QFETCH(int, choices);
    QFETCH(int, start);
    QFETCH(int, length);
    tools().addDocument(u"a b, c\u00a0d"_s);
    tools().runCommand(orvex::tools::ToolCommand::Find);
    QVERIFY(!window().noBreakSpacesBox()->isChecked());
    window().matchCaseBox()->setChecked(!(choices & 1));
    window().wholeWordsBox()->setChecked(choices & 2);
    window().regularExpressionBox()->setChecked(choices & 4);
    child<QLineEdit>(window(), "Find")->setText(find);
    child<QToolButton>(window(), "FindBtn")->click();
    // Only the "plain space" row starts at 0, so the start tells whether the unticked search
    // succeeds. A new row matching a no-break space at 0 would break this.
    const bool foundWithout = start == 0;
    if (!foundWithout) {
        QCOMPARE(memo().selLength(), 0);
        // The hint appears only when ticking the box would help (start above 0); for a text that
        // is nowhere the plain words remain.
        QCOMPARE(window().statusLine()->text(),
                 start > 0
                     ? u"Not found. It would be, with \"Spaces match no-break spaces\" ticked."_s
                     : u"Not found"_s);
        QCOMPARE(accessibleName(window().statusLine()), window().statusLine()->text());
    }
    // Ticked after the first search, so the same find text is tried both ways in one document.
    window().noBreakSpacesBox()->setChecked(true);
    child<QToolButton>(window(), "FindBtn")->click();
    if (start < 0) {
        QCOMPARE(memo().selLength(), 0);
        // No hint this time, as the box it would suggest is already ticked.
        QCOMPARE(window().statusLine()->text(), u"Not found"_s);
    } else {
        QCOMPARE(memo().selStart(), start);
        QCOMPARE(memo().selLength(), length);
        QCOMPARE(window().statusLine()->text(), QString());
    }
}

#include "tst_findreplace.moc"
