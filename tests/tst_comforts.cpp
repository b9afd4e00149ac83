/*
 * Tests the editor's comforts at two levels. The tag search and the gutter painting are checked on
 * a bare string or a lone TMemo, while commands, menus, dialogs and settings run through a
 * FormFixture that holds a whole main window. Most of those tests add a document, place the caret
 * with setSelStart, run a command or send a key, and then read the memo back. Answers to prompts
 * and dialogs are queued before the command that asks for them, since the command returns only
 * once it has its answer. Positions given to setSelStart count a CR LF as two characters, which
 * the expected numbers rely on.
 */
#include "app/editorcomforts.h"
#include "editor/htmlhighlighter.h"
#include "editor/linenumberarea.h"
#include "files/inifile.h"
#include "formfixture.h"
#include "project/tprojectdlg.h"
#include "tags/keywordmenu.h"
#include "tags/tagmatch.h"
#include "tags/tchardlg.h"
#include "tools/optionsdlg.h"
#include "ui/beep.h"
#include "widgets.h"

#include <QAccessible>
#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTimer>

using namespace orvex;

// Line numbers, the caret's line and column, Go to Line, the matching tag,
// the keyword menu from the keyboard and the colouring switch.
class TestComforts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void matchingTag_data();
    void matchingTag();
    void jumpToMatchingTag();
    void markerReadsAroundTheCaret_data();
    void markerReadsAroundTheCaret();
    void lineNumbers();
    void lineNumbersStandBesideTheirLines();
    void caretInStatusLine();
    void goToLine_data();
    void goToLine();
    void keywordMenuByKeys();
    void keywordMenuOpensAtCaret_data();
    void keywordMenuOpensAtCaret();
    void keywordItemsAreMenuItems();
    void settingsKeptInASectionOfTheirOwn();
    void colouringSwitchedOffInOptions();
    void focusBackInTheEditor_data();
    void focusBackInTheEditor();
    void projectRowOpensOnReturn();
    void paletteReachedWithTab();
};

void TestComforts::matchingTag_data()
{
    // "|" marks the caret; [ ] the tag found, { } its match.
    QTest::addColumn<QString>("marked");
    // Shortens the table: each row is a single marked string, from which the test works out the
    // plain text and the positions.
    auto row = [](const char *name, const char *marked) {
        QTest::newRow(name) << QString::fromUtf8(marked);
    };
    row("opening tag", "[<|b>]x{</b>}");
    row("inside the name", "[<b|ig>]x{</big>}");
    // A caret right behind the ">" still belongs to that tag.
    row("just after the tag", "[<b>]|x{</b>}");
    row("closing tag", "{<b>}x[</|b>]");
    row("letter case", "{<TABLE border=1>}x[</tab|le>]");
    row("nested", "<div>[|<div>]a{</div>}</div>");
    // The inner pair is counted on the way, so the outer "<div>" matches the second "</div>" and
    // not the first.
    row("outer of nested", "[|<div>]<div>a</div>{</div>}");
    row("across lines", "[<ul\n|class=a>]\n<li>x\n{</ul>}");
    row("comment skipped", "[|<p>]<!-- </p> -->x{</p>}");
    // BR never has an end tag, so the "</br>" after it is not taken as its match. The same holds
    // for the self-closing tag below.
    row("empty element", "a[<|br>]b</br>");
    row("self-closing", "[<|x/>]</x>");
    row("unmatched", "[<|p>]text");
    // The caret touches both tags here, "<b>" with its end and "<i>" with its start.
    row("tag starting at caret wins", "<b>[|<i>]x{</i>}</b>");
}

// Turns the marked string into plain text and positions, then compares the spans found with the
// marked ones.
void TestComforts::matchingTag()
{
    QFETCH(QString, marked);
    QString text = marked;
    // Remove the marks right to left so earlier positions stay put.
    std::vector<std::pair<int, QChar>> marks;
    // Gathers the marks in ascending order, which both loops below depend on.
    for (int i = 0; i < marked.size(); ++i) {
        if (QStringLiteral("|[]{}").contains(marked[i]))
            marks.emplace_back(i, marked[i]);
    }
    int caret = -1, tagStart = -1, tagEnd = -1, matchStart = -1, matchEnd = -1;
    for (auto it = marks.rbegin(); it != marks.rend(); ++it)
        text.remove(it->first, 1);
    int removed = 0;
    for (const auto &[at, c] : marks) {
        // Each mark's place is moved back by the marks that stood before it. In "[<|b>]x{</b>}"
        // they stand at 0, 2, 5, 7 and 12, which become 0, 1, 3, 4 and 8 in "<b>x</b>".
        const int position = at - removed++;
        switch (c.unicode()) {
        case '|':
            caret = position;
            break;
        case '[':
            tagStart = position;
            break;
        case ']':
            tagEnd = position;
            break;
        case '{':
            matchStart = position;
            break;
        case '}':
            matchEnd = position;
            break;
        }
    }
    const std::optional<TagPair> pair = findMatchingTag(text, caret);
    QVERIFY(pair);
    // A span is a start and a length, so the marked ends are converted: 0 to 3 becomes {0, 3} and
    // 4 to 8 becomes {4, 4}.
    QCOMPARE(pair->tag, (TextSpan{tagStart, tagEnd - tagStart}));
    // A row without "{" expects the tag to be found but no match for it.
    if (matchStart < 0) {
        QVERIFY(!pair->match);
    } else {
        QVERIFY(pair->match);
        QCOMPARE(*pair->match, (TextSpan{matchStart, matchEnd - matchStart}));
    }
    // Outside any tag there is nothing to match.
    QVERIFY(!findMatchingTag(QStringLiteral("<b>x y</b>"), 4));
    // Position 3 is right behind a "<", but with a blank following it is no tag.
    QVERIFY(!findMatchingTag(QStringLiteral("a < b"), 3));
}

void TestComforts::jumpToMatchingTag()
{
    FormFixture fixture;
    fixture.addDocument(QStringLiteral("<table>\r\n<tr><td>x</td></tr>\r\n</table>"));
    TMemo *memo = fixture.memo();
    // The caret starts inside "<table>", not at its edge.
    memo->setSelStart(1);
    fixture.form->runCommand(orvex::WindowCommand::MatchingTag);
    // The sum is 7 for "<table>", 2 for the break, 19 for the row and 2 for the second break.
    QCOMPARE(memo->selStart(), 30); // the "</table>" after two CR LF breaks
    QCOMPARE(memo->extraSelections().size(), 2);
    // The tag at the caret is marked first and its partner second, so after the jump the end tag
    // leads the list.
    QCOMPARE(memo->extraSelections().at(0).cursor.selectedText(), QStringLiteral("</table>"));
    fixture.form->runCommand(orvex::WindowCommand::MatchingTag);
    // The way back lands on the start of the opening tag, not on position 1 where the caret first
    // stood.
    QCOMPARE(memo->selStart(), 0);
    // Marks and jumps must not count as an edit.
    QVERIFY(!memo->modified());

    const int beeps = beepCount();
    memo->setText(QStringLiteral("<p>a b"));
    memo->setSelStart(5); // in no tag
    fixture.form->runCommand(orvex::WindowCommand::MatchingTag);
    // With no tag at the caret the command beeps once and leaves the caret alone.
    QCOMPARE(beepCount(), beeps + 1);
    QCOMPARE(memo->selStart(), 5);
    QCOMPARE(fixture.form->action("MatchingTag1")->shortcut(),
             QKeySequence(QStringLiteral("Ctrl+]")));
}

void TestComforts::markerReadsAroundTheCaret_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret");
    // One run of 60000 lies within the reach of 100000 and two runs lie beyond it.
    const QString far(60000, QLatin1Char('x'));
    const QString near(3000, QLatin1Char('y'));
    const QString longValue = QStringLiteral("<a title=\"") + near + QStringLiteral("\">");
    QTest::newRow("closing tag far below")
        << (QStringLiteral("<div>") + far + QStringLiteral("</div>")) << 1;
    // "</div>" starts at 60005, so the caret at 60007 stands two characters into it.
    QTest::newRow("opening tag far above")
        << (QStringLiteral("<div>") + far + QStringLiteral("</div>")) << int(far.size()) + 7;
    // The end tag starts at 120003, too far from a caret at 1, so just the opening tag may be
    // marked.
    QTest::newRow("beyond the reach")
        << (QStringLiteral("<b>") + far + far + QStringLiteral("</b>")) << 1;
    // The tag is 10 + 3000 + 2 = 3012 characters long. The caret stands 1506 into it, far from
    // both its "<" and its ">".
    QTest::newRow("inside a long tag")
        << (near + longValue + QStringLiteral("x</a>")) << int(near.size() + longValue.size() / 2);
    QTest::newRow("just after a long tag")
        << (near + longValue + QStringLiteral("x</a>")) << int(near.size() + longValue.size());
    // The nearest tag ends at 3 and the caret is at 4000, so there must be no marks at all.
    QTest::newRow("text far from a tag") << (QStringLiteral("<p>") + near + near) << 4000;
    QTest::newRow("empty element") << (QStringLiteral("<br>") + far) << 1;
    // The outer "<i>" has to skip the end tag at 60006 and take the one at 60010.
    QTest::newRow("nested, far") << (QStringLiteral("<i><i>") + far + QStringLiteral("</i></i>"))
                                 << 1;
}

// The marks are those of a search over the whole text, however far the
// tags lie (up to the reach) and however little the marker reads.
void TestComforts::markerReadsAroundTheCaret()
{
    QFETCH(QString, text);
    QFETCH(int, caret);
    TMemo memo;
    memo.setText(text);
    auto *marker = new TagMatchMarker(memo);
    // The texts hold no line breaks, so document positions and string positions are the same and
    // the caret needs no conversion.
    QTextCursor cursor(memo.document());
    cursor.setPosition(caret);
    memo.setTextCursor(cursor);
    // The marks are read straight after this call, without running the event loop in between.
    marker->markNow();

    QList<TextSpan> expected;
    std::optional<TagPair> pair = findMatchingTag(text, caret);
    if (pair) {
        expected << pair->tag;
        // A match beyond the reach around the caret is not looked for.
        if (pair->match && std::abs(pair->match->start - caret) < 100000)
            expected << *pair->match;
    }
    // Turns the selections into spans, keeping their order, as the comparison expects the tag
    // before its match.
    QList<TextSpan> marks;
    for (const QTextEdit::ExtraSelection &mark : memo.extraSelections())
        marks << TextSpan{mark.cursor.selectionStart(),
                          mark.cursor.selectionEnd() - mark.cursor.selectionStart()};
    QCOMPARE(marks, expected);
}

namespace {
// The distance by which the text area is pushed right from the left edge of the contents; 0 when
// no gutter is shown.
int gutterMargin(const TMemo *memo)
{
    return memo->viewport()->geometry().left() - memo->contentsRect().left();
}
} // namespace

void TestComforts::lineNumbers()
{
    FormFixture fixture;
    fixture.addDocument(QStringLiteral("a\r\nb"));
    TMemo *memo = fixture.memo();
    QVERIFY(!memo->lineNumbersShown());
    QCOMPARE(gutterMargin(memo), 0);

    QAction *item = fixture.form->action("LineNumbers1");
    QVERIFY(item->isCheckable());
    item->trigger();
    QVERIFY(memo->lineNumbersShown());
    const int narrow = gutterMargin(memo);
    QVERIFY(narrow > 0);
    QCOMPARE(memo->lineNumberArea()->width(), narrow);
    memo->resize(300, 200);
    // Grabbing the widget makes it paint, so the paint code runs without a window on the screen.
    QVERIFY(!memo->lineNumberArea()->grab().isNull()); // paints its numbers

    // A thousand lines need a wider gutter; the text itself stays.
    memo->setText(QString(QStringLiteral("x\r\n")).repeated(1200));
    // The text now has 1201 lines, so the numbers need four digits where one was enough before.
    QVERIFY(gutterMargin(memo) > narrow);

    // A document opened later gets the gutter too.
    fixture.addDocument(QStringLiteral("c"), QStringLiteral("doc2"));
    QVERIFY(fixture.memo()->lineNumbersShown());

    item->trigger();
    QVERIFY(!fixture.memo()->lineNumbersShown());
    // The switch holds for every open document, so the first one, which is not current now, must
    // lose its gutter too.
    QVERIFY(!fixture.form->documents().DocList()[0]->Editor->lineNumbersShown());
    QCOMPARE(gutterMargin(fixture.memo()), 0);
}

// Each line's number is painted in the line's row, the numbers right-aligned
// ("9" ends where "10" does), and nothing below the last line.
void TestComforts::lineNumbersStandBesideTheirLines()
{
    TMemo memo;
    memo.resize(300, 400);
    // Eleven breaks make twelve lines, enough to have numbers of one and of two digits.
    memo.setText(QStringLiteral("a\r\n").repeated(11) + QStringLiteral("b"));
    memo.setLineNumbersShown(true);
    memo.show();
    // The row positions are read from the shown window, so the test waits until it is on the
    // screen.
    QVERIFY(QTest::qWaitForWindowExposed(&memo));
    const QImage gutter = memo.lineNumberArea()->grab().toImage();
    const QColor background = memo.palette().color(QPalette::Window);
    // The right end of the ink in a band of rows; -1 when there is none.
    const auto inkedRight = [&](int top, int bottom) {
        int right = -1;
        // The band is cut to the image, so a row partly outside it reads no pixel that does not
        // exist.
        for (int y = std::max(0, top); y < std::min(bottom, gutter.height()); ++y) {
            for (int x = 0; x < gutter.width(); ++x) {
                const QColor colour = gutter.pixelColor(x, y);
                // A pixel counts as ink when its lightness differs clearly from the background's.
                // Faint smoothing at the edges of the digits is left out.
                if (std::abs(colour.lightness() - background.lightness()) > 60)
                    right = std::max(right, x);
            }
        }
        return right;
    };
    QList<int> rights;
    int bottom = 0;
    for (QTextBlock block = memo.document()->firstBlock(); block.isValid(); block = block.next()) {
        // The rectangle is in the coordinates of the text viewport but is used for rows of the
        // gutter's image. That works while both start at the same height.
        const QRect row = memo.cursorRect(QTextCursor(block));
        // QRect's bottom is the last row inside the rectangle, so one is added to get the
        // exclusive end that the helper takes.
        rights << inkedRight(row.top(), row.bottom() + 1);
        QVERIFY2(rights.last() >= 0, qPrintable(QString::number(block.blockNumber() + 1)));
        bottom = row.bottom() + 1;
    }
    QVERIFY(std::abs(rights.at(8) - rights.at(9)) <= 1);
    QCOMPARE(inkedRight(bottom + 1, gutter.height()), -1);
}

void TestComforts::caretInStatusLine()
{
    FormFixture fixture;
    // The timer's handler is called directly, so the test does not wait for a tick. Without a
    // document the caret label stays empty.
    fixture.form->Timer1Timer();
    QCOMPARE(child<QLabel>(*fixture.form, "CaretLabel")->text(), QString());
    fixture.addDocument(QStringLiteral("<p>\r\nabc</p>"));
    fixture.memo()->setSelStart(7); // line 2, after "ab"
    fixture.form->Timer1Timer();
    // Lines and columns count from 1: the caret stands two characters into the second line, which
    // is column 3.
    QCOMPARE(child<QLabel>(*fixture.form, "CaretLabel")->text(), QStringLiteral("Ln 2, Col 3"));
    // The other two status texts keep their form.
    QCOMPARE(child<QLabel>(*fixture.form, "Label1")->text(), QStringLiteral("7/12 bytes "));
    QCOMPARE(child<QLabel>(*fixture.form, "Label2")->text(), QString());
}

// An answer without a value stands for a cancelled prompt. Where the answer is not taken, the
// expected line is 1, where the caret started.
void TestComforts::goToLine_data()
{
    QTest::addColumn<std::optional<QString>>("answer");
    QTest::addColumn<int>("line");
    QTest::addColumn<bool>("beeps");
    QTest::newRow("third line") << std::optional<QString>(QStringLiteral("3")) << 3 << false;
    QTest::newRow("blanks around") << std::optional<QString>(QStringLiteral(" 2 ")) << 2 << false;
    // A number past the end goes to the last line without a beep, while zero is refused with one.
    QTest::newRow("past the end") << std::optional<QString>(QStringLiteral("999")) << 5 << false;
    QTest::newRow("not a number") << std::optional<QString>(QStringLiteral("x")) << 1 << true;
    QTest::newRow("zero") << std::optional<QString>(QStringLiteral("0")) << 1 << true;
    QTest::newRow("cancelled") << std::optional<QString>() << 1 << false;
}

void TestComforts::goToLine()
{
    QFETCH(std::optional<QString>, answer);
    QFETCH(int, line);
    QFETCH(bool, beeps);
    FormFixture fixture;
    fixture.addDocument(QStringLiteral("one\r\ntwo\r\nthree\r\nfour\r\nfive"));
    TMemo *memo = fixture.memo();
    memo->setSelStart(1);
    // The answer must be queued before the command runs, because the prompt takes it from there.
    fixture.dialogs->inputAnswers << answer;
    const int beepsBefore = beepCount();
    fixture.form->runCommand(orvex::WindowCommand::GoToLine);
    QCOMPARE(fixture.dialogs->inputs.size(), 1);
    QCOMPARE(fixture.dialogs->inputs[0].caption, QStringLiteral("Go to Line"));
    QCOMPARE(memo->caretLine(), line);
    // The column is checked only when the number was taken, as a jump puts the caret at the start
    // of the line.
    if (answer && !beeps)
        QCOMPARE(memo->caretColumn(), 1);
    QCOMPARE(beepCount(), beepsBefore + (beeps ? 1 : 0));
    // Where the five lines start with CR LF counted as two: "one" and its break take 5, "two"
    // another 5, "three" 7 and "four" 6.
    const int starts[] = {0, 5, 10, 17, 23};
    if (answer && !beeps)
        QCOMPARE(memo->selStart(), starts[line - 1]);
    QCOMPARE(fixture.form->action("GoToLine1")->shortcut(), QKeySequence(QStringLiteral("Ctrl+G")));
}

// Walks the menu's three columns, which hold the indexes 0 to 23, 24 to 46 and 47 to 66. The
// expected indexes follow from these bounds: row 1 is 1, 25 or 48, depending on the column.
void TestComforts::keywordMenuByKeys()
{
    FormFixture fixture;
    fixture.form->show();
    fixture.addDocument(QStringLiteral("<IMG >"));
    fixture.memo()->setSelStart(5);
    auto *menu = qobject_cast<KeywordMenu *>(fixture.form->keywordPopup());
    QVERIFY(menu);
    menu->popup(QPoint(10, 10));
    QTRY_VERIFY(menu->isVisible());
    QCOMPARE(menu->currentIndex(), 0);

    auto press = [&](Qt::Key key) {
        // The focus is looked up again for each key, since it may have moved with the key before.
        // Without a focused widget the key goes to the menu itself.
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : menu;
        QTest::keyClick(target, key);
    };
    press(Qt::Key_Down);
    QCOMPARE(menu->currentIndex(), 1);
    press(Qt::Key_Right); // second column, same row
    QCOMPARE(menu->currentIndex(), 25);
    press(Qt::Key_Right);
    QCOMPARE(menu->currentIndex(), 48);
    press(Qt::Key_Right); // round to the first column
    QCOMPARE(menu->currentIndex(), 1);
    press(Qt::Key_Left);
    QCOMPARE(menu->currentIndex(), 48);
    press(Qt::Key_End);
    // End stays within the column: from 48 it goes to 66, the last of the third.
    QCOMPARE(menu->currentIndex(), 66);
    press(Qt::Key_Left); // the last row of the third column: same row in the second
    // 66 is row 19 of the third column, counted from 0, and so the same row of the second is 24 +
    // 19 = 43.
    QCOMPARE(menu->currentIndex(), 24 + 19);
    press(Qt::Key_Up);
    press(Qt::Key_Home);
    QCOMPARE(menu->currentIndex(), 24);
    press(Qt::Key_Up); // round to the column's end
    QCOMPARE(menu->currentIndex(), 46);
    press(Qt::Key_Tab);
    // Tab follows the plain order of the items and crosses from the end of the second column to
    // the top of the third.
    QCOMPARE(menu->currentIndex(), 47);

    // Return inserts the item and closes the menu.
    press(Qt::Key_Home);
    // From 47, the top of the third column, Left leads to 24, the top of the second.
    press(Qt::Key_Left);
    QCOMPARE(menu->item(menu->currentIndex())->text(), QStringLiteral(" METHOD="));
    press(Qt::Key_Return);
    QTRY_VERIFY(!menu->isVisible());
    // The item brings its own leading blank, so with the one already before the caret there are
    // two.
    QCOMPARE(fixture.memo()->text(), QStringLiteral("<IMG  METHOD=>"));

    // Esc closes it without inserting.
    menu->popup(QPoint(10, 10));
    QTRY_VERIFY(menu->isVisible());
    press(Qt::Key_Escape);
    QTRY_VERIFY(!menu->isVisible());
    QCOMPARE(fixture.memo()->text(), QStringLiteral("<IMG  METHOD=>"));
}

void TestComforts::keywordMenuOpensAtCaret_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Menu key") << int(Qt::Key_Menu) << int(Qt::NoModifier);
    QTest::newRow("Shift+F10") << int(Qt::Key_F10) << int(Qt::ShiftModifier);
}

void TestComforts::keywordMenuOpensAtCaret()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    FormFixture fixture;
    fixture.addDocument(QStringLiteral("<p>\r\n<b>"));
    TMemo *memo = fixture.memo();
    memo->setSelStart(6);
    // The spy has to exist before the key is sent, or it would miss the signal.
    QSignalSpy requests(memo, &TMemo::keywordMenuRequested);
    QTest::keyClick(memo, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(requests.size(), 1);
    const QPoint at = requests[0][0].toPoint();
    // The menu's point is the lower left corner of the caret in screen coordinates, not the mouse
    // position.
    QCOMPARE(at, memo->viewport()->mapToGlobal(memo->cursorRect().bottomLeft()));
    // The key asks for the menu and must not change the text.
    QCOMPARE(memo->text(), QStringLiteral("<p>\r\n<b>"));
    fixture.form->keywordPopup()->close();
}

void TestComforts::keywordItemsAreMenuItems()
{
    FormFixture fixture;
    auto *menu = qobject_cast<KeywordMenu *>(fixture.form->keywordPopup());
    QCOMPARE(menu->itemCount(), 67);
    // The first items of the first two columns and the very last item.
    for (int index : {0, 24, 66}) {
        QAccessibleInterface *item = QAccessible::queryAccessibleInterface(menu->itemButton(index));
        QVERIFY(item);
        QCOMPARE(item->role(), QAccessible::MenuItem);
        // Blanks around an item's text belong to what it inserts, so the name given to a screen
        // reader goes without them.
        QCOMPARE(item->text(QAccessible::Name), menu->item(index)->text().trimmed());
    }
    fixture.addDocument(QStringLiteral("x"));
    fixture.memo()->setSelStart(1);
    QAccessibleInterface *item = QAccessible::queryAccessibleInterface(menu->itemButton(47));
    // Presses the item through the accessibility interface, while the menu has not been opened.
    // The insertion must work that way too.
    item->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(fixture.memo()->text(), QStringLiteral("xabsbottom"));
}

void TestComforts::settingsKeptInASectionOfTheirOwn()
{
    FormFixture fixture;
    // The switch is used with no document open, so it has to be kept as a setting and not just in
    // a memo.
    fixture.form->action("LineNumbers1")->trigger();
    fixture.restart();
    QVERIFY(fixture.form->action("LineNumbers1")->isChecked());
    QVERIFY(fixture.form->comforts().settings().lineNumbers);
    fixture.addDocument(QStringLiteral("x"));
    QVERIFY(fixture.memo()->lineNumbersShown());
    fixture.form->close();

    IniFile ini;
    QVERIFY(ini.load(fixture.settingsPath()));
    // The new section comes after the old ones, which keep their keys.
    QCOMPARE(ini.sectionNames().first(), QStringLiteral("Editor"));
    QVERIFY(ini.sectionNames().contains(QStringLiteral("Editor Extras")));
    // The new settings must not add keys to the old section.
    QCOMPARE(ini.sectionKeys(QStringLiteral("Editor")).size(), 8);
    QCOMPARE(ini.readString(QStringLiteral("Editor Extras"), QStringLiteral("LineNumbers")),
             QStringLiteral("1"));

    // Colouring switched off in the file.
    FormFixture off(QByteArrayLiteral("[Editor Extras]\nColouring=0\n"));
    off.addDocument(QStringLiteral("<b>"));
    QVERIFY(!off.memo()->colouring());
    // A key that the file does not name keeps its default, so the line numbers stay off.
    QVERIFY(!off.form->action("LineNumbers1")->isChecked());
}

void TestComforts::colouringSwitchedOffInOptions()
{
    FormFixture fixture;
    fixture.addDocument(QStringLiteral("<b>x</b>"));
    QVERIFY(fixture.memo()->colouring());
    fixture.dialogs->dialogAnswers << [](QDialog &dialog) {
        auto &options = static_cast<TOptionsDlg &>(dialog);
        // The check sits in a lambda of its own because QVERIFY returns without a value, which
        // this int lambda could not do.
        [&] { QVERIFY(child<QCheckBox>(options, "ColouringBox")->isChecked()); }();
        child<QCheckBox>(options, "ColouringBox")->setChecked(false);
        return int(QDialog::Accepted);
    };
    fixture.form->runCommand(orvex::WindowCommand::Options);
    QVERIFY(!fixture.memo()->colouring());
    // Qt's highlighter keeps its colours as formats in each block's layout. Switching off has to
    // remove those already set, not merely stop adding new ones.
    QVERIFY(fixture.memo()->document()->firstBlock().layout()->formats().isEmpty());
    QVERIFY(!fixture.form->comforts().settings().colouring);

    // Cancel leaves it as it was.
    fixture.dialogs->dialogAnswers << [](QDialog &dialog) {
        child<QCheckBox>(dialog, "ColouringBox")->setChecked(true);
        return int(QDialog::Rejected);
    };
    fixture.form->runCommand(orvex::WindowCommand::Options);
    QVERIFY(!fixture.memo()->colouring());
}

// "modal" tells whether the command returns only after its window has closed, which decides how
// the test gets its Esc in.
void TestComforts::focusBackInTheEditor_data()
{
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<bool>("modal");
    QTest::newRow("options") << QByteArray("Options1Click") << true;
    QTest::newRow("templates") << QByteArray("New1Click") << true;
    QTest::newRow("link reference") << QByteArray("LinkBtnClick") << true;
    QTest::newRow("map area input") << QByteArray("AreaBtnClick") << true;
    QTest::newRow("go to line prompt") << QByteArray("GoToLine1Click") << true;
    QTest::newRow("about") << QByteArray("About1Click") << true;
    QTest::newRow("find") << QByteArray("Find1Click") << false;
    QTest::newRow("replace") << QByteArray("Replace1Click") << false;
    QTest::newRow("project manager") << QByteArray("ShowProjectInfo1Click") << false;
    QTest::newRow("palette") << QByteArray("SpecialCharacters1Click") << false;
}

// Each window closes with Esc and leaves the keyboard in the editor.
void TestComforts::focusBackInTheEditor()
{
    QFETCH(QByteArray, command);
    QFETCH(bool, modal);
    FormFixture fixture;
    // Puts real windows in place of the fixture's queued answers, as the focus can only be checked
    // with windows that open.
    fixture.form->setDialogs(std::make_unique<QtDialogs>(fixture.form.get()));
    fixture.form->show();
    fixture.form->activateWindow();
    // Qt reports no focus widget while none of the application's windows is active, so the checks
    // below need this wait.
    QVERIFY(QTest::qWaitForWindowActive(fixture.form.get()));
    fixture.addDocument(QStringLiteral("<a href=x>y</a> <map></map>"));
    TMemo *memo = fixture.memo();
    memo->setSelStart(22);
    memo->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), memo);

    QPointer<QWidget> closed; // null again once a window made for the prompt is gone
    bool sawWindow = false;
    // Sends Esc to the modal window if there is one, else to the active window, and remembers
    // which it was. The flag keeps the test from passing when no window but the main one was
    // there.
    auto pressEsc = [&closed, &sawWindow, &fixture] {
        QWidget *window = QApplication::activeModalWidget();
        if (!window)
            window = QApplication::activeWindow();
        closed = window;
        sawWindow = window && window != fixture.form.get();
        if (window)
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window,
                            Qt::Key_Escape);
    };
    // A modal command runs its own event loop and holds up this function, so the key has to be
    // scheduled before the command starts.
    if (modal)
        QTimer::singleShot(100, pressEsc);
    QVERIFY2(runHandler(*fixture.form, command), command.constData());
    if (!modal) {
        // The other windows leave the command free to return at once, so the test waits until one
        // has become active and then presses the key itself.
        QTRY_VERIFY(QApplication::activeWindow() &&
                    QApplication::activeWindow() != fixture.form.get());
        pressEsc();
    }
    QVERIFY(sawWindow);
    // The window may have been deleted or just hidden; either counts as closed.
    QTRY_VERIFY(!closed || !closed->isVisible());
    QTRY_COMPARE(QApplication::focusWidget(), memo);
    // Leaving with Esc must insert nothing, also for the commands that would add a tag.
    QCOMPARE(memo->text(), QStringLiteral("<a href=x>y</a> <map></map>"));
}

void TestComforts::projectRowOpensOnReturn()
{
    FormFixture fixture;
    const QString path = fixture.configHome.filePath(QStringLiteral("page.htm"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("<p>x</p>");
    // Closing writes the text to disk before the project list opens the file.
    file.close();
    // The path goes into the project before its window is shown, and the list must then have one
    // row for it.
    fixture.form->project().ProjectFiles << path;
    fixture.form->runCommand(orvex::project::ProjectCommand::ShowProjectManager);
    auto *list = fixture.form->projectDlg()->findChild<QListWidget *>(QStringLiteral("ListBox1"));
    QVERIFY(list && list->count() == 1);
    list->setCurrentRow(0);
    // Return goes to the list itself, with the row made current first, as a keyboard user would
    // have it.
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Return);
    QCOMPARE(int(fixture.form->documents().DocList().size()), 1);
    QCOMPARE(fixture.form->documents().DocList()[0]->Path, path);
    fixture.form->projectDlg()->hide();
}

// Checks that the palette can be used without a mouse: its buttons take the focus by Tab, and a
// key press on one inserts its character.
void TestComforts::paletteReachedWithTab()
{
    FormFixture fixture;
    fixture.addDocument(QStringLiteral("x"));
    fixture.memo()->setSelStart(1);
    fixture.form->runCommand(orvex::PaletteCommand::ShowSpecialCharacters);
    TCharDlg *palette = fixture.form->charDlg();
    int reachable = 0;
    for (QAbstractButton *button : palette->buttons())
        reachable += (button->focusPolicy() & Qt::TabFocus) ? 1 : 0;
    // A lower bound instead of an exact count, so a few buttons may stay out of the Tab order.
    QVERIFY(reachable > 90);
    QAbstractButton *first = palette->buttons().first();
    first->setFocus();
    QTest::keyClick(first, Qt::Key_Space);
    // Space presses a focused button in Qt, so the text grows from "x" to two characters.
    QCOMPARE(fixture.memo()->textLength(), 2);
    palette->hide();
}

QTEST_MAIN(TestComforts)
#include "tst_comforts.moc"
