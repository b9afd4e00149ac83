// The editor control's positions and the text primitives built on it.
#include "editor/memo.h"
#include "tags/catalogue.h"
#include "tags/textops.h"

#include <QApplication>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

using orvex::TMemo;

// Checks how the editor control counts text positions, and the search, insert and wrap functions
// that work in those positions. Callers see a line break as CR LF, two positions, while the Qt
// document underneath has one character for it, so many of the expected numbers come from
// converting between the two. Qt Test runs a slot once for each row of its _data partner, and the
// bodies build their own editors, so no text or selection carries over between rows.
class TestMemo : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void positionsCountLineBreaksAsTwo_data();
    void positionsCountLineBreaksAsTwo();
    void positionBetweenCrAndLfMeansAfterTheBreak();
    void textKeepsNoBreakSpaceAndCrLf();
    void selectedTextMapsParagraphSeparators();
    void insertedBreaksOfAnyFormBecomeCrLf();
    void insertDoesNotReplaceSelection();
    void insertBeyondEndAppends();
    void search_data();
    void search();
    void searchNothingFoundLeavesCaretAtSelectionStart();
    void searchFindsPast32767();
    void firstOccurrenceInLargeText_data();
    void firstOccurrenceInLargeText();
    void wrap_data();
    void wrap();
    void wrapIsOneUndoStep();
    void lengthsBeyond32767StayPositive();
    void preparedEditorWrapsAsOneShownFirst_data();
    void preparedEditorWrapsAsOneShownFirst();
};

void TestMemo::positionsCountLineBreaksAsTwo_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("qtPosition");
    QTest::newRow("start") << "ab\r\ncd" << 0 << 0;
    QTest::newRow("before CR") << "ab\r\ncd" << 2 << 2;
    // In "ab\r\ncd" the CR is at 2 and the LF at 3, so "c" is at 4; Qt has one character for the
    // break and puts "c" at 3.
    QTest::newRow("after break") << "ab\r\ncd" << 4 << 3;
    QTest::newRow("end") << "ab\r\ncd" << 6 << 5;
    QTest::newRow("empty lines") << "\r\n\r\n\r\nx" << 6 << 3;
    QTest::newRow("beyond end") << "ab\r\ncd" << 99 << 5;
    QTest::newRow("negative") << "ab" << -4 << 0;
}

void TestMemo::positionsCountLineBreaksAsTwo()
{
    QFETCH(QString, text);
    QFETCH(int, position);
    QFETCH(int, qtPosition);
    TMemo memo;
    memo.setText(text);
    QCOMPARE(memo.textLength(), int(text.size()));
    QCOMPARE(memo.toQtPosition(position), qtPosition);
    // A clamped position cannot come back: 99 gives Qt position 5, which stands for 6. Only
    // positions inside the text are checked in both directions.
    if (position >= 0 && position <= text.size())
        QCOMPARE(memo.fromQtPosition(qtPosition), position);
}

void TestMemo::positionBetweenCrAndLfMeansAfterTheBreak()
{
    TMemo memo;
    memo.setText(QStringLiteral("ab\r\ncd"));
    // The CR is at 2 and the LF at 3, so a caret at 3 would split the break. The control moves it
    // forward to 4, and the insert at 3 below lands there too, leaving the pair whole.
    memo.setSelStart(3);
    QCOMPARE(memo.selStart(), 4);
    orvex::insertText(memo, 3, QStringLiteral("X"));
    QCOMPARE(memo.text(), QStringLiteral("ab\r\nXcd"));
}

void TestMemo::textKeepsNoBreakSpaceAndCrLf()
{
    // QTextDocument::toPlainText() turns U+00A0 into a plain space, so text() cannot just hand
    // that on. The final CR LF checks that an empty last line is kept.
    const QString text = QStringLiteral("a\u00A0b\r\n\u00E9\r\n");
    TMemo memo;
    memo.setText(text);
    QCOMPARE(memo.text(), text);
}

void TestMemo::selectedTextMapsParagraphSeparators()
{
    TMemo memo;
    memo.setText(QStringLiteral("one\r\ntwo"));
    memo.setSelStart(1);
    // Six positions from 1 cover n, e, CR, LF, t and w. Qt itself marks the break in a selection
    // with a single U+2029, which selText() has to give back as CR LF.
    memo.setSelLength(6);
    QCOMPARE(memo.selLength(), 6);
    QCOMPARE(memo.selText(), QStringLiteral("ne\r\ntw"));
}

void TestMemo::insertedBreaksOfAnyFormBecomeCrLf()
{
    TMemo memo;
    // CR, LF, CR LF and U+2028 each count as one break. The result has five letters and four
    // breaks, so the caret behind it is at 5 + 4 * 2 = 13.
    memo.setSelText(QStringLiteral("a\rb\nc\r\nd\u2028e"));
    QCOMPARE(memo.text(), QStringLiteral("a\r\nb\r\nc\r\nd\r\ne"));
    QCOMPARE(memo.selStart(), memo.textLength());
}

void TestMemo::insertDoesNotReplaceSelection()
{
    TMemo memo;
    memo.setText(QStringLiteral("0123456789"));
    memo.setSelStart(2);
    memo.setSelLength(3);
    orvex::insertText(memo, 2, QStringLiteral("X"));
    QCOMPARE(memo.text(), QStringLiteral("01X23456789"));
    QCOMPARE(memo.selStart(), 3);
    QCOMPARE(memo.selLength(), 0);
    QVERIFY(memo.modified());
}

void TestMemo::insertBeyondEndAppends()
{
    TMemo memo;
    memo.setText(QStringLiteral("abc"));
    orvex::insertText(memo, 500, QStringLiteral("<HR>"));
    QCOMPARE(memo.text(), QStringLiteral("abc<HR>"));
}

// A match exactly at the start counts only when the start is 0 or less; otherwise the search looks
// behind it. In "abababab" a match does begin at 6, yet start 6 gives -1, and in "aaaa" start 1
// gives 2.
void TestMemo::search_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("find");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("found");
    QTest::newRow("match at 0, start 0") << "<HTML><BODY>"
                                         << "<HTML>" << 0 << 0;
    QTest::newRow("next after start") << "abababab"
                                      << "ab" << 3 << 4;
    QTest::newRow("start 0 finds first") << "abababab"
                                         << "ab" << 0 << 0;
    QTest::newRow("none after start") << "abababab"
                                      << "ab" << 6 << -1;
    QTest::newRow("overlapping") << "aaaa"
                                 << "aa" << 1 << 2;
    QTest::newRow("case-sensitive") << "<B>"
                                    << "<b>" << 0 << -1;
    QTest::newRow("empty find text") << "abc"
                                     << "" << 0 << -1;
    QTest::newRow("negative start") << "xab"
                                    << "ab" << -5 << 1;
    QTest::newRow("across a line break") << "a\r\nb"
                                         << "a\r\nb" << 0 << 0;
    QTest::newRow("long find text") << QString(100, 'q') + "z" << QString(90, 'q') + "z" << 0 << 10;
}

void TestMemo::search()
{
    QFETCH(QString, text);
    QFETCH(QString, find);
    QFETCH(int, start);
    QFETCH(int, found);
    TMemo memo;
    memo.setText(text);
    QCOMPARE(orvex::searchText(memo, find, start, true), found);
    if (found >= 0) {
        QCOMPARE(memo.selStart(), found);
        QCOMPARE(memo.selLength(), int(find.size()));
    }
}

void TestMemo::searchNothingFoundLeavesCaretAtSelectionStart()
{
    TMemo memo;
    memo.setText(QStringLiteral("0123456789abc"));
    memo.setSelStart(5);
    memo.setSelLength(4);
    // The search starts at 0, yet the caret goes to 5, where the old selection began. A failed
    // search still drops that selection.
    QCOMPARE(orvex::searchText(memo, QStringLiteral("zzz"), 0, true), -1);
    QCOMPARE(memo.selStart(), 5);
    QCOMPARE(memo.selLength(), 0);
}

void TestMemo::searchFindsPast32767()
{
    TMemo memo;
    memo.setText(QString(40000, QLatin1Char('x')) + QStringLiteral("<B>"));
    QCOMPARE(orvex::searchText(memo, QStringLiteral("<B>"), 0, true), 40000);
}

// The first occurrence is looked for in leading parts of the text first; the
// rows put it across their ends (64 Ki and 512 Ki characters), beyond them,
// after breaks (two positions each), and nowhere.
void TestMemo::firstOccurrenceInLargeText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("find");
    const QString find = QStringLiteral("<TITLE>");
    const auto filler = [](int count) { return QString(count, QLatin1Char('x')); };
    // Each line is 9 positions for the control but 8 in the Qt document. The count is rounded down
    // to whole lines: 700000 / 9 gives 77777 lines, 699993 positions.
    const auto lines = [](int count) { return QStringLiteral("abcdefg\r\n").repeated(count / 9); };
    QTest::newRow("near the start") << "<HTML>" + find + filler(600000) + find << find;
    // The match begins at 65533, three characters before the first part's end, and runs on to
    // 65539. A search that looked only inside that part would miss it, and one that went on behind
    // it would report the second copy at 65540.
    QTest::newRow("across the first part's end") << filler(65536 - 3) + find + find << find;
    QTest::newRow("across the second part's end") << filler(524288 - 3) + find << find;
    QTest::newRow("after many breaks") << lines(700000) + find + lines(900) + find << find;
    QTest::newRow("across a break at a part's end")
        << filler(65535) + "a\r\nb" + filler(10) << QStringLiteral("a\r\nb");
    QTest::newRow("nowhere") << lines(700000) << find;
}

void TestMemo::firstOccurrenceInLargeText()
{
    QFETCH(QString, text);
    QFETCH(QString, find);
    TMemo memo;
    memo.setText(text);
    // The text holds its breaks as CR LF, so the index QString finds is already a position in the
    // control, or -1 without a match. Both ways of searching must agree with it.
    const int expected = int(text.indexOf(find));
    QCOMPARE(orvex::findFirstInEditor(memo, find), expected);
    QCOMPARE(orvex::findOccurrence(memo.text(), find, 0), expected);
}

void TestMemo::wrap_data()
{
    QTest::addColumn<int>("tag");
    QTest::addColumn<int>("selStart");
    QTest::addColumn<int>("selLength");
    QTest::addColumn<QString>("result");
    // The caret ends behind the wrapped text and before the closing text: for four bold characters
    // at 10 that is 10 + 3 + 4 = 17. With tag 1 the opening text includes a break, so it is 0 + 8
    // + 2 = 10.
    QTest::addColumn<int>("caret");
    const QString text = QStringLiteral("0123456789abcdefghij");
    QTest::newRow("bold at caret") << 32 << 10 << 0 << "0123456789<B></B>abcdefghij" << 13;
    QTest::newRow("bold around four") << 32 << 10 << 4 << "0123456789<B>abcd</B>efghij" << 17;
    QTest::newRow("html around selection")
        << 1 << 0 << 2 << "<HTML>\r\n01\r\n</HTML>23456789abcdefghij" << 10;
    QTest::newRow("break has no closing text") << 50 << 2 << 3 << "01<BR>23456789abcdefghij" << 9;
    QTest::newRow("selection to the end") << 33 << 18 << 2 << "0123456789abcdefgh<I>ij</I>" << 23;
    QTest::newRow("comment") << 58 << 0 << 1 << "<!--- 0 --->123456789abcdefghij" << 7;
}

void TestMemo::wrap()
{
    QFETCH(int, tag);
    QFETCH(int, selStart);
    QFETCH(int, selLength);
    QFETCH(QString, result);
    QFETCH(int, caret);
    orvex::TagCatalogue tags;
    tags.CreateTags();
    TMemo memo;
    memo.setText(QStringLiteral("0123456789abcdefghij"));
    memo.setSelStart(selStart);
    memo.setSelLength(selLength);
    orvex::wrapSelection(memo, *tags.at(tag));
    QCOMPARE(memo.text(), result);
    QCOMPARE(memo.selStart(), caret);
    QCOMPARE(memo.selLength(), 0);
}

void TestMemo::wrapIsOneUndoStep()
{
    orvex::TagCatalogue tags;
    tags.CreateTags();
    TMemo memo;
    memo.setText(QStringLiteral("word"));
    memo.setSelStart(0);
    memo.setSelLength(4);
    orvex::wrapSelection(memo, *tags.at(1));
    // Tag 1 puts text on both sides of the word. A single undo() has to take back both, otherwise
    // half a pair would be left.
    memo.undo();
    QCOMPARE(memo.text(), QStringLiteral("word"));
}

void TestMemo::lengthsBeyond32767StayPositive()
{
    TMemo memo;
    memo.setText(QString(40000, QLatin1Char('y')));
    memo.setSelStart(35000);
    QCOMPARE(memo.textLength(), 40000);
    QCOMPARE(memo.selStart(), 35000);
}

void TestMemo::preparedEditorWrapsAsOneShownFirst_data()
{
    QTest::addColumn<QSize>("prepared");
    // The editors are shown 500 wide, so only this row prepares the right width; the next two must
    // wrap anew when shown. QSize() is an invalid size.
    QTest::newRow("the size it is shown at") << QSize(500, 300);
    QTest::newRow("narrower") << QSize(300, 300);
    QTest::newRow("wider") << QSize(700, 200);
    QTest::newRow("no size") << QSize();
}

// An editor given a size while hidden, before its text comes in, wraps its
// lines on screen as one shown first and given the text then.
void TestMemo::preparedEditorWrapsAsOneShownFirst()
{
    QFETCH(QSize, prepared);
    const QSize shown(500, 300);
    QString text;
    // The lines have 10 to 99 words of 5 characters, in a cycle of 90. The text comes to 819000
    // characters, so the caret at 409500 falls in a line of 76 words. Lines of that length must
    // wrap at 500 pixels, which the last check relies on.
    for (int line = 0; line < 3000; ++line)
        text += QStringLiteral("word ").repeated(10 + line % 90) + QStringLiteral("\r\n");
    const int caret = int(text.size() / 2);

    TMemo reference;
    reference.resize(shown);
    reference.show();
    QVERIFY(QTest::qWaitForWindowExposed(&reference));
    reference.setText(text);
    reference.setSelStart(caret);

    TMemo memo;
    memo.prepareShownSize(prepared);
    memo.setText(text);
    memo.setSelStart(caret);
    memo.resize(shown);
    memo.show();
    QVERIFY(QTest::qWaitForWindowExposed(&memo));
    QCoreApplication::processEvents();

    QCOMPARE(memo.viewport()->width(), reference.viewport()->width());
    int compared = 0;
    for (QTextBlock a = memo.document()->firstBlock(), b = reference.document()->firstBlock();
         a.isValid(); a = a.next(), b = b.next()) {
        // Lines neither editor has laid out yet are left out.
        if (a.layout()->lineCount() == 0 || b.layout()->lineCount() == 0)
            continue;
        QCOMPARE(a.layout()->lineCount(), b.layout()->lineCount());
        for (int line = 0; line < a.layout()->lineCount(); ++line)
            QCOMPARE(a.layout()->lineAt(line).textStart(), b.layout()->lineAt(line).textStart());
        ++compared;
    }
    // Skipped blocks prove nothing, so at least one must have been compared.
    QVERIFY(compared > 0);
    for (QTextBlock block = memo.firstShownBlock(); block.isValid() && block.layout()->lineCount();
         block = block.next())
        QVERIFY(block.layout()->lineCount() > 1); // wrapped at the shown width
}

QTEST_MAIN(TestMemo)
#include "tst_memo.moc"
