// Completion of element, attribute, value and entity names: what the list
// holds for the text before the caret, and the list in an editor.
#include "editor/memo.h"
#include "tags/catalogue.h"
#include "tags/completer.h"
#include "tags/completion.h"
#include "tags/fixedtext.h"
#include "tags/htmlindex.h"
#include "tags/markupcase.h"
#include "timebounds.h"

#include <QElapsedTimer>
#include <QListWidget>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTest>

using orvex::Completer;
using orvex::CompletionKind;

// Checks completion at two levels: the lookup alone, fed with plain strings, and the list of a
// Completer on a memo, driven by simulated key presses. In the table tests a function ending in
// _data fills rows that QTest hands one by one to the function of the same name, which fetches the
// columns by name; CompletionKind must be a metatype to travel in such a column. The editor tests
// build an Editor with the caret at the end of the text and then run as one sequence, so each key
// press depends on the text, caret and list left by the steps before it. They compare the memo's
// text, the caret and the rows of the list.
Q_DECLARE_METATYPE(orvex::CompletionKind)

class TestCompletion : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QTest runs this once before the other tests; test mode points the standard paths at separate
    // locations, away from the user's own settings and data.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void tablesHoldTheToolBarsElements();
    void contexts_data();
    void contexts();
    void letterCase_data();
    void letterCase();
    void ctrlSpaceOpensAndEnterTakes();
    void attributeIsTakenWithItsQuotes();
    void listFiltersAndEscCloses();
    void noListWhereNothingFits();
    void suggestAsYouType();
    void megabyteValue();
    void listStaysBesideTheCaret();

private:
    // A memo with its completer, ready for key presses. The keys go to the memo and not to the
    // list, as they do when a user types on while the list is open.
    struct Editor
    {
        // With "shown" false the memo stays hidden, which spares megabyteValue the layout of its
        // text. The completer is attached last, when text and caret are in place.
        explicit Editor(const QString &text, bool shown = true)
        {
            memo.resize(600, 400);
            memo.setVisible(shown);
            memo.setText(text);
            // Completion looks at the text before the caret, so a test's string ends just where
            // the user would be typing.
            memo.setSelStart(memo.textLength());
            completer = new Completer(memo);
        }
        orvex::TMemo memo;
        Completer *completer;
        QListWidget *list() const { return completer->list(); }
        // Takes every row of the widget in its order, so a comparison with a whole list checks
        // number and order too. A name that is filtered out has to be gone from the widget, not
        // merely hidden.
        QStringList shown() const
        {
            QStringList names;
            for (int i = 0; i < list()->count(); ++i)
                names.append(list()->item(i)->text());
            return names;
        }
    };
};

// The element table is in order, in lower case, each name once; it holds
// every element that the tool bar's buttons and fixed texts write, and those
// HTML no longer has are marked obsolete.
void TestCompletion::tablesHoldTheToolBarsElements()
{
    QStringList names;
    for (const orvex::htmlindex::Element &element : orvex::htmlindex::elements())
        names.append(QString::fromLatin1(element.name));
    QStringList sorted = names;
    sorted.sort();
    // The sort is by character code and case-sensitive, so a capital in the table would also move
    // a name out of place.
    QCOMPARE(names, sorted);
    // Sorting lets equal neighbours pass, so this is checked apart: removeDuplicates returns how
    // many it took out.
    QCOMPARE(names.removeDuplicates(), 0);
    for (const QString &name : names)
        QCOMPARE(name, name.toLower());

    // Collects all the markup as text first, so that one search for tags serves the catalogue, the
    // fixed texts and the builders.
    QStringList written;
    for (const orvex::CatalogueRow &row : orvex::catalogueRows())
        written << QString::fromLatin1(row.openText) << QString::fromLatin1(row.closeText);
    // Counts through the enumeration by number, so its values must run from 0 without gaps, and
    // one added after LargeFirstLetter is not reached unless the bound moves with it.
    for (int i = 0; i <= int(orvex::FixedText::LargeFirstLetter); ++i) {
        const orvex::FixedTextRow &row = orvex::fixedTextRow(orvex::FixedText(i));
        written << QString::fromLatin1(row.open) << QString::fromLatin1(row.close);
    }
    // What the builders write.
    written << "<A><AREA><AUDIO><BGSOUND><FORM><FRAME><HR><IMG><INPUT><MAP><OPTION><SELECT>"
               "<SOURCE><SPOT><STYLE><TEXTAREA><TITLE><VIDEO>";
    // Finds start and end tags and captures the name alone: an H2 end tag gives "H2", lowered to
    // "h2" below. A declaration or comment does not match, because "!" is not a letter.
    const QRegularExpression tag(QStringLiteral("</?([A-Za-z][A-Za-z0-9]*)"));
    // The elements HTML never had or no longer has, which the tool bar writes.
    const QStringList obsolete{"abbrev",   "acronym", "banner", "basefont", "big",    "blink",
                               "bgsound",  "byline",  "center", "dir",      "font",   "frameset",
                               "frame",    "isindex", "lit",    "marquee",  "nextid", "nobr",
                               "noframes", "person",  "range",  "spot",     "tt"};
    for (const QString &text : written) {
        for (const QRegularExpressionMatch &match : tag.globalMatch(text)) {
            const QString name = match.captured(1).toLower();
            const auto element = std::find_if(
                orvex::htmlindex::elements().begin(), orvex::htmlindex::elements().end(),
                [&name](const auto &e) { return name == QLatin1String(e.name); });
            // QVERIFY2 leaves the function when it fails, so the next line never reads through the
            // end iterator.
            QVERIFY2(element != orvex::htmlindex::elements().end(), qPrintable(name));
            // Compares both ways: an element in the list above must carry the mark, and one
            // outside it must not. A name in the list that no text writes is not looked at.
            QVERIFY2(element->obsolete == obsolete.contains(name), qPrintable(name));
        }
    }
}

// The text before the caret, what kind of list it gives, and names the list
// must hold and must not hold (but for attributes, the first of "holds"
// comes first).
void TestCompletion::contexts_data()
{
    // The values of a row are streamed in the order of these columns, and each must have exactly
    // the column's type.
    QTest::addColumn<QString>("before");
    QTest::addColumn<CompletionKind>("kind");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QStringList>("holds");
    QTest::addColumn<QStringList>("lacks");
    using K = CompletionKind;
    // An empty "holds" is a claim in itself: contexts() then requires that there are no choices at
    // all. "lacks" may be empty without any effect.
    const QStringList none;

    QTest::newRow("empty page") << "" << K::None << "" << none << none;
    QTest::newRow("plain text") << "<p>Some words" << K::None << "" << none << none;
    QTest::newRow("after <") << "<p><" << K::Element << "" << QStringList{"a", "abbr"} << none;
    // "body" shares only the first letter with the prefix and "b" is shorter than it, so neither
    // begins with "bl".
    QTest::newRow("element prefix")
        << "<p><bl" << K::Element << "bl" << QStringList{"blockquote", "blink"}
        << QStringList{"body", "b"};
    QTest::newRow("obsolete last")
        << "<p><ce" << K::Element << "ce" << QStringList{"center"} << none;
    // A name typed in full is still offered, and ahead of the longer ones that begin with it.
    QTest::newRow("exact name kept")
        << "<p><b" << K::Element << "b" << QStringList{"b", "base"} << none;
    // contexts() compares the row's name with this very text to run its checks of the group order;
    // a row renamed here alone would skip them silently.
    QTest::newRow("own attributes first")
        << "<img " << K::Attribute << "" << QStringList{"alt", "class", "onclick"}
        << QStringList{"href", "onunload"};
    // An attribute counts as present whether its value is quoted, as for src, or bare, as for alt.
    QTest::newRow("present ones left out") << "<img src=\"a.png\" alt=x " << K::Attribute << ""
                                           << QStringList{"width"} << QStringList{"src", "alt"};
    QTest::newRow("attribute prefix") << "<a hr" << K::Attribute << "hr"
                                      << QStringList{"href", "hreflang"} << QStringList{"target"};
    // An attribute without a value counts as present too, and the blank ends its name, so the
    // prefix is empty again.
    QTest::newRow("after a name and blank") << "<input disabled " << K::Attribute << ""
                                            << QStringList{"type"} << QStringList{"disabled"};
    QTest::newRow("body takes window events")
        << "<body onun" << K::Attribute << "onun" << QStringList{"onunload"} << none;
    // An element the table does not know still gets the attributes that go with any element, but
    // not "href", which belongs to particular ones.
    QTest::newRow("unknown element: globals")
        << "<x-card " << K::Attribute << "" << QStringList{"accesskey", "id"}
        << QStringList{"href"};
    // A value set keeps an order of its own: "hidden" must come first here, although "checkbox"
    // precedes it in the alphabet.
    QTest::newRow("input type") << "<input type=\"" << K::Value << ""
                                << QStringList{"hidden", "checkbox"} << none;
    QTest::newRow("input type prefix")
        << "<input type=\"ch" << K::Value << "ch" << QStringList{"checkbox"} << QStringList{"text"};
    // The same attribute has another set on another element, so the lookup needs the tag's name as
    // well. A single quote opens the value as a double one does.
    QTest::newRow("button type") << "<button type='" << K::Value << ""
                                 << QStringList{"submit", "reset", "button"}
                                 << QStringList{"checkbox"};
    // Without a quote the value starts right after "=", so "p" is the prefix of a value and not of
    // an attribute.
    QTest::newRow("unquoted value")
        << "<form method=p" << K::Value << "p" << QStringList{"post"} << QStringList{"get"};
    QTest::newRow("value before its quote")
        << "<a target=" << K::Value << "" << QStringList{"_blank", "_top"} << none;
    // The value is a list of words: the blank starts a new one, and only "no" is matched, not the
    // whole "preload no".
    QTest::newRow("rel, second word")
        << "<link rel=\"preload no" << K::Value << "no" << QStringList{"nofollow", "noopener"}
        << QStringList{"preload"};
    QTest::newRow("dir anywhere") << "<p class=x dir=\"" << K::Value << ""
                                  << QStringList{"ltr", "rtl", "auto"} << none;
    QTest::newRow("loading") << "<img loading=\"" << K::Value << "" << QStringList{"lazy", "eager"}
                             << none;
    QTest::newRow("crossorigin") << "<script crossorigin=\"" << K::Value << ""
                                 << QStringList{"anonymous"} << none;
    // A form takes only a few of the values that an input takes for the same attribute; the next
    // row finds "email" there.
    QTest::newRow("autocomplete of a form") << "<form autocomplete=\"" << K::Value << ""
                                            << QStringList{"on", "off"} << QStringList{"email"};
    QTest::newRow("autocomplete of an input")
        << "<input autocomplete=\"e" << K::Value << "e" << QStringList{"email"} << none;
    // An attribute that takes free text gives no list, even though the caret is inside a value.
    QTest::newRow("free value") << "<a href=\"" << K::None << "" << none << none;
    // The closing quote ends the value, so the next attribute is offered even before a blank is
    // typed. The editor adds that blank when one is taken.
    QTest::newRow("closed value") << "<input type=\"text\"" << K::Attribute << ""
                                  << QStringList{"name"} << QStringList{"type"};
    // Both ul and li are open; the innermost comes first, since it has to be closed first.
    QTest::newRow("end tag") << "<ul><li>one</" << K::EndTag << "" << QStringList{"li"} << none;
    // The end tag repeats the spelling of its start tag, "Li", even against the small "l" typed
    // and the capitals of UL.
    QTest::newRow("end tag as spelled")
        << "<UL><Li>one</l" << K::EndTag << "l" << QStringList{"Li"} << none;
    // The p is closed already. The kind is still EndTag, but with nothing left to close the list
    // is empty.
    QTest::newRow("end tag, nothing open") << "<p>a</p></" << K::EndTag << "" << none << none;
    QTest::newRow("entity") << "caf&eac" << K::Entity << "eac" << QStringList{"eacute"}
                            << QStringList{"amp"};
    QTest::newRow("entity after &")
        << "a &" << K::Entity << "" << QStringList{"amp", "copy"} << none;
    // The alt attribute takes free text, yet an "&" inside its value still starts an entity.
    QTest::newRow("entity in a value")
        << "<img alt=\"Tom &am" << K::Entity << "am" << QStringList{"amp"} << none;
    QTest::newRow("in a comment") << "<!-- <img " << K::None << "" << none << none;
    QTest::newRow("after a comment")
        << "<!-- x --><" << K::Element << "" << QStringList{"a"} << none;
    // Within a script "<" is an operator, so the "b" after it must not be taken for an element.
    QTest::newRow("in a script") << "<script>if (a <b" << K::None << "" << none << none;
    QTest::newRow("after a script")
        << "<script>x</script><" << K::Element << "" << QStringList{"a"} << none;
    QTest::newRow("in a declaration") << "<!DOCTYPE h" << K::None << "" << none << none;
    QTest::newRow("after the end tag's name") << "<p>x</p " << K::None << "" << none << none;
}

void TestCompletion::contexts()
{
    QFETCH(QString, before);
    QFETCH(CompletionKind, kind);
    QFETCH(QString, prefix);
    QFETCH(QStringList, holds);
    QFETCH(QStringList, lacks);
    // A page in lower case, so that names come out in lower case where no typed tag decides
    // otherwise, as after a bare "<".
    const QString pageStart = QStringLiteral("<html>");
    const orvex::Completion completion =
        orvex::completionAt({before, pageStart, orvex::TagCase::AsWritten});
    QCOMPARE(completion.kind, kind);
    QCOMPARE(completion.prefix, prefix);
    // Catches a list offered where none belongs, and prints its content when it fails.
    if (kind == CompletionKind::None || holds.isEmpty())
        QVERIFY2(completion.choices.isEmpty(), qPrintable(completion.choices.join(' ')));
    for (const QString &name : holds)
        QVERIFY2(completion.choices.contains(name), qPrintable(name));
    // Names in alphabetical order within their group: the first of an
    // element list, an element's own attributes, a value set.
    if (!holds.isEmpty() && kind != CompletionKind::Attribute)
        QCOMPARE(completion.choices.front(), holds.front());
    // Matters most with a prefix or with attributes already present, where a name from the right
    // table must still be left out.
    for (const QString &name : lacks)
        QVERIFY2(!completion.choices.contains(name), qPrintable(name));
    // Each choice after its predecessor in the order of the groups: an
    // element's own attributes before the global and the event ones.
    if (QTest::currentDataTag() == QLatin1String("own attributes first")) {
        // "alt" and "width" are img's own, "accesskey", "class" and "title" are global, and
        // "onclick" is an event: own, global, event, each pair across one border.
        QVERIFY(completion.choices.indexOf("alt") < completion.choices.indexOf("accesskey"));
        QVERIFY(completion.choices.indexOf("width") < completion.choices.indexOf("class"));
        QVERIFY(completion.choices.indexOf("title") < completion.choices.indexOf("onclick"));
    }
}

// "Insert tags in lower case" writes every name in lower case; without it
// a name follows the tag typed in, or the page's first tag.
void TestCompletion::letterCase_data()
{
    // "first" is the choice expected at the top of the list; its case shows which rule won.
    QTest::addColumn<bool>("lower");
    QTest::addColumn<QString>("pageStart");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("first");

    QTest::newRow("page in capitals") << false << "<HTML><BODY>"
                                      << "<"
                                      << "A";
    // The declaration in capitals is not a tag, so html is the first tag and decides for lower
    // case.
    QTest::newRow("page in lower case") << false << "<!DOCTYPE html><html>"
                                        << "<"
                                        << "a";
    // With neither a typed name nor a page tag to follow, names come in capitals.
    QTest::newRow("page without tags") << false << ""
                                       << "<"
                                       << "A";
    // What is typed outweighs the page: the small "di" gives "dialog" although the page starts in
    // capitals.
    QTest::newRow("prefix wins") << false << "<HTML>"
                                 << "<di"
                                 << "dialog";
    QTest::newRow("option wins") << true << "<HTML>"
                                 << "<"
                                 << "a";
    // For an attribute the name of its own tag decides, here against a page in lower case.
    QTest::newRow("attribute of IMG") << false << "<html>"
                                      << "<IMG "
                                      << "ALT";
    QTest::newRow("attribute of img") << false << "<HTML>"
                                      << "<img "
                                      << "alt";
    QTest::newRow("attribute, option") << true << "<HTML>"
                                       << "<IMG "
                                       << "alt";
    // The option even overrules the start tag: B is closed as "b", where without it the spelling
    // would be repeated.
    QTest::newRow("end tag, option") << true << "<HTML>"
                                     << "<B>x</"
                                     << "b";
    // Values are never changed in case, because here "A" and "a" are two different ones.
    // letterCase() looks for this row by its name, so the two must change together.
    QTest::newRow("values stay") << true << "<HTML>"
                                 << "<OL TYPE=\""
                                 << "1";
}

void TestCompletion::letterCase()
{
    QFETCH(bool, lower);
    QFETCH(QString, pageStart);
    QFETCH(QString, before);
    QFETCH(QString, first);
    const orvex::Completion completion = orvex::completionAt(
        {before, pageStart, lower ? orvex::TagCase::Lower : orvex::TagCase::AsWritten});
    // Must come before front(), which is undefined on an empty list; a failure here leaves the
    // function.
    QVERIFY(!completion.choices.isEmpty());
    QCOMPARE(completion.choices.front(), first);
    if (QTest::currentDataTag() == QLatin1String("values stay"))
        QVERIFY(completion.choices.contains("A") && completion.choices.contains("a"));
}

void TestCompletion::ctrlSpaceOpensAndEnterTakes()
{
    Editor e(QStringLiteral("<p>x</p>\r\n<p><blo"));
    QVERIFY(!e.completer->isOpen());
    QTest::keyClick(&e.memo, Qt::Key_Space, Qt::ControlModifier);
    QVERIFY(e.completer->isOpen());
    QCOMPARE(e.shown(), QStringList{"blockquote"});
    QCOMPARE(e.list()->accessibleName(), QStringLiteral("Completions"));
    // Fails only if the list has the focus and the memo has not; a window that was never activated
    // passes with no focus at all.
    QVERIFY(e.memo.hasFocus() || !e.list()->hasFocus());
    QTest::keyClick(&e.memo, Qt::Key_Return);
    QVERIFY(!e.completer->isOpen());
    // Only the name is completed, "blo" to "blockquote": no ">" is added, as attributes may
    // follow, and Return has not broken the line.
    QCOMPARE(e.memo.text(), QStringLiteral("<p>x</p>\r\n<p><blockquote"));
    QCOMPARE(e.memo.selStart(), e.memo.textLength());
    // One undo step gives back what was typed.
    e.memo.undo();
    QCOMPARE(e.memo.text(), QStringLiteral("<p>x</p>\r\n<p><blo"));

    // An entity ends with its ";", an end tag with its ">".
    e.memo.setText(QStringLiteral("<b>caf&eacu"));
    // Set anew after each setText, because completion depends on where the caret stands.
    e.memo.setSelStart(e.memo.textLength());
    QTest::keyClick(&e.memo, Qt::Key_Space, Qt::ControlModifier);
    // Tab takes the current choice just as Return does, and the Enter of the keypad does so below.
    QTest::keyClick(&e.memo, Qt::Key_Tab);
    QCOMPARE(e.memo.text(), QStringLiteral("<b>caf&eacute;"));
    QTest::keyClicks(&e.memo, QStringLiteral("</"));
    QTest::keyClick(&e.memo, Qt::Key_Space, Qt::ControlModifier);
    QCOMPARE(e.shown(), QStringList{"b"});
    QTest::keyClick(&e.memo, Qt::Key_Enter);
    QCOMPARE(e.memo.text(), QStringLiteral("<b>caf&eacute;</b>"));
}

void TestCompletion::attributeIsTakenWithItsQuotes()
{
    Editor e(QStringLiteral("<IMG SRC=\"a.png\""));
    QTest::keyClick(&e.memo, Qt::Key_Space, Qt::ControlModifier);
    QVERIFY(e.completer->isOpen());
    QCOMPARE(e.shown().front(), QStringLiteral("ALT"));
    // The present attribute is found whatever its case, and would show as "SRC" here, since names
    // follow IMG.
    QVERIFY(!e.shown().contains("SRC"));
    QTest::keyClick(&e.memo, Qt::Key_Tab);
    // A blank after the closing quote, and the caret between the new quotes.
    QCOMPARE(e.memo.text(), QStringLiteral("<IMG SRC=\"a.png\" ALT=\"\""));
    // The text is now 23 characters long and the caret stands at 22, before the last quote, ready
    // for the value.
    QCOMPARE(e.memo.selStart(), e.memo.textLength() - 1);
    // Blank, name and quotes went in as one step, so one undo takes them all back.
    e.memo.undo();
    QCOMPARE(e.memo.text(), QStringLiteral("<IMG SRC=\"a.png\""));

    // A value with its quotes when none is typed yet.
    e.memo.setText(QStringLiteral("<input type="));
    e.memo.setSelStart(e.memo.textLength());
    QTest::keyClick(&e.memo, Qt::Key_Space, Qt::ControlModifier);
    // Moves from "hidden", the first value, to "text", the second; without it Return would take
    // "hidden".
    QTest::keyClick(&e.memo, Qt::Key_Down);
    QTest::keyClick(&e.memo, Qt::Key_Return);
    QCOMPARE(e.memo.text(), QStringLiteral("<input type=\"text\""));
    // With the value complete the caret goes behind the closing quote, not between the quotes as
    // for a new attribute.
    QCOMPARE(e.memo.selStart(), e.memo.textLength());

    // "Insert tags in lower case" writes the attribute in lower case.
    orvex::setInsertedTagCase(e.memo, orvex::TagCase::Lower);
    e.memo.setText(QStringLiteral("<IMG "));
    e.memo.setSelStart(e.memo.textLength());
    QTest::keyClick(&e.memo, Qt::Key_Space, Qt::ControlModifier);
    QTest::keyClick(&e.memo, Qt::Key_Return);
    // Only the inserted name follows the option; the IMG already in the text keeps its capitals.
    QCOMPARE(e.memo.text(), QStringLiteral("<IMG alt=\"\""));
}

void TestCompletion::listFiltersAndEscCloses()
{
    Editor e(QStringLiteral("<a "));
    QTest::keyClick(&e.memo, Qt::Key_Space, Qt::ControlModifier);
    QVERIFY(e.shown().size() > 20);
    // Typing goes into the text and narrows the open list at the same time, without another
    // Ctrl+Space.
    QTest::keyClicks(&e.memo, QStringLiteral("hr"));
    QCOMPARE(e.shown(), (QStringList{"href", "hreflang"}));
    QTest::keyClick(&e.memo, Qt::Key_Backspace);
    // Backspace shortens the prefix to "h", so names that "hr" had ruled out must come back.
    QVERIFY(e.shown().contains("hidden"));
    QTest::keyClicks(&e.memo, QStringLiteral("qz"));
    QVERIFY(!e.completer->isOpen()); // nothing fits any more
    QTest::keyClick(&e.memo, Qt::Key_Space, Qt::ControlModifier);
    QVERIFY(!e.completer->isOpen());

    e.memo.setText(QStringLiteral("<p><"));
    e.memo.setSelStart(e.memo.textLength());
    QTest::keyClick(&e.memo, Qt::Key_Space, Qt::ControlModifier);
    QVERIFY(e.completer->isOpen());
    // The obsolete elements come last, in italics, and say so.
    const QListWidgetItem *last = e.list()->item(e.list()->count() - 1);
    QCOMPARE(last->text(), QStringLiteral("tt"));
    QVERIFY(last->font().italic());
    // Tells a screen reader what the italics tell the eye.
    QCOMPARE(last->data(Qt::AccessibleDescriptionRole).toString(), QStringLiteral("obsolete"));
    QVERIFY(!e.list()->item(0)->font().italic());
    QTest::keyClick(&e.memo, Qt::Key_Escape);
    QVERIFY(!e.completer->isOpen());
    // Enter breaks the line again once the list is closed.
    QTest::keyClick(&e.memo, Qt::Key_Return);
    // The line break is stored as CR and LF, and no choice has been inserted.
    QCOMPARE(e.memo.text(), QStringLiteral("<p><\r\n"));
}

// A page's first and last character, a comment, a selection: no list.
void TestCompletion::noListWhereNothingFits()
{
    Editor e(QStringLiteral("<p>text <!-- <img "));
    QTest::keyClick(&e.memo, Qt::Key_Space, Qt::ControlModifier);
    QVERIFY(!e.completer->isOpen());
    // At the start nothing stands before the caret, so there is nothing to complete.
    e.memo.setSelStart(0);
    QTest::keyClick(&e.memo, Qt::Key_Space, Qt::ControlModifier);
    QVERIFY(!e.completer->isOpen());
    e.memo.setText(QString());
    QTest::keyClick(&e.memo, Qt::Key_Space, Qt::ControlModifier);
    QVERIFY(!e.completer->isOpen());
    // Ctrl+Space that opens nothing must not leave a blank in the text either.
    QCOMPARE(e.memo.text(), QString());
    e.memo.setText(QStringLiteral("<"));
    e.memo.setSelStart(1);
    QTest::keyClick(&e.memo, Qt::Key_Space, Qt::ControlModifier);
    QVERIFY(e.completer->isOpen()); // the last character
    e.memo.setSelStart(0);
    e.memo.setSelLength(1);
    QTest::keyClick(&e.memo, Qt::Key_Space, Qt::ControlModifier);
    QVERIFY(!e.completer->isOpen());
    // A text that cannot be edited offers nothing to take.
    e.memo.setSelStart(1);
    // The caret is back at 1, where the list did open while the text could be edited.
    e.memo.setReadOnly(true);
    QTest::keyClick(&e.memo, Qt::Key_Space, Qt::ControlModifier);
    QVERIFY(!e.completer->isOpen());
}

void TestCompletion::suggestAsYouType()
{
    Editor e(QStringLiteral("<p>"));
    QVERIFY(!e.completer->suggestAsYouType()); // off unless chosen
    QTest::keyClicks(&e.memo, QStringLiteral("<"));
    QVERIFY(!e.completer->isOpen());
    e.completer->setSuggestAsYouType(true);
    // The second "<" in a row, since the first was typed with the option off; this is why both
    // stand in the final text.
    QTest::keyClicks(&e.memo, QStringLiteral("<"));
    QVERIFY(e.completer->isOpen());
    QTest::keyClicks(&e.memo, QStringLiteral("inp"));
    QCOMPARE(e.shown(), QStringList{"input"});
    QTest::keyClick(&e.memo, Qt::Key_Return);
    // The blank inside the tag opens the attributes, and "ty" narrows them to one.
    QTest::keyClicks(&e.memo, QStringLiteral(" ty"));
    QCOMPARE(e.shown(), QStringList{"type"});
    QTest::keyClick(&e.memo, Qt::Key_Return);
    QVERIFY(e.completer->isOpen()); // the values, inside the quotes
    // Narrows the values to "password", typed between the quotes that came with the attribute.
    QTest::keyClicks(&e.memo, QStringLiteral("pa"));
    QTest::keyClick(&e.memo, Qt::Key_Return);
    QCOMPARE(e.memo.text(), QStringLiteral("<p><<input type=\"password\""));
    QVERIFY(!e.completer->isOpen());
    // In text, a blank opens nothing.
    QTest::keyClicks(&e.memo, QStringLiteral("> a b"));
    QVERIFY(!e.completer->isOpen());
}

// A value of a megabyte before the caret: the tag is still found, at once.
void TestCompletion::megabyteValue()
{
    // 1 << 20 is 1,048,576 characters, all in one line.
    const QString value(1 << 20, QLatin1Char('x'));
    // Not shown: laying out a line of a megabyte is the editor's own affair.
    Editor e(QStringLiteral("<p><img alt=\"") + value + QStringLiteral("\" "), false);
    // Started once the editor is built, so the limit covers the lookups and the second setText,
    // but not the set-up.
    QElapsedTimer timer;
    timer.start();
    QTest::keyClick(&e.memo, Qt::Key_Space, Qt::ControlModifier);
    QVERIFY(e.completer->isOpen());
    // To know that alt is present, the lookup has to get back past the whole value to the start of
    // the tag.
    QVERIFY(!e.shown().contains("alt"));
    QVERIFY(e.shown().contains("src"));
    // Inside the value: it takes no enumerated value.
    e.memo.setSelStart(e.memo.textLength() - 100);
    QCOMPARE(Completer::completionAtCaret(e.memo).kind, CompletionKind::None);
    // Now the megabyte is itself the prefix of an enumerated value; no input type begins like
    // that, so the list is empty.
    e.memo.setText(QStringLiteral("<input type=\"") + value);
    e.memo.setSelStart(e.memo.textLength());
    QVERIFY(Completer::completionAtCaret(e.memo).choices.isEmpty());
    QVERIFY2(timer.elapsed() < timeBoundMs(2000), qPrintable(QString::number(timer.elapsed())));
}

// Below the caret's line, or above it at the foot of the view; it follows
// the text as it scrolls.
void TestCompletion::listStaysBesideTheCaret()
{
    QString text;
    // Far more lines than fit into the memo's height of 400, so the view has to scroll and the
    // caret ends at its foot.
    for (int i = 0; i < 200; ++i)
        text += QStringLiteral("<p>line %1</p>\r\n").arg(i);
    Editor e(text + QStringLiteral("<"));
    e.memo.ensureCursorVisible();
    QTest::keyClick(&e.memo, Qt::Key_Space, Qt::ControlModifier);
    QVERIFY(e.completer->isOpen());
    const QRect caret = e.memo.cursorRect();
    // QRect::bottom() is the last row inside the rectangle: with the caret's top at 380 the list
    // ends at 379, touching it without covering it. Both rectangles must be in the viewport's
    // coordinates.
    QCOMPARE(e.list()->geometry().bottom(), caret.top() - 1); // no room below
    QVERIFY(e.memo.viewport()->rect().contains(e.list()->geometry()));
    QScrollBar *bar = e.memo.verticalScrollBar();
    // Scrolls back by two steps, which moves the text, and the caret with it, down in the view.
    bar->setValue(bar->value() - 2);
    QCOMPARE(e.list()->geometry().bottom(), e.memo.cursorRect().top() - 1);
    // Makes sure that the caret did move; otherwise a list that stayed put would pass the check
    // above.
    QVERIFY(e.memo.cursorRect().top() > caret.top());

    e.memo.setSelStart(0);
    e.memo.setSelLength(0);
    e.memo.setText(QStringLiteral("<"));
    e.memo.setSelStart(1);
    QTest::keyClick(&e.memo, Qt::Key_Space, Qt::ControlModifier);
    // On a page of one line there is room below, so the list starts in the row right after the
    // caret's last one.
    QCOMPARE(e.list()->geometry().top(), e.memo.cursorRect().bottom() + 1);
}

// Supplies main() with the application object that widgets need. The moc output is included after
// it because the Q_OBJECT class is declared in this source and not in a header.
QTEST_MAIN(TestCompletion)
#include "tst_completion.moc"
