// The page check: libtidy's errors and warnings in a dock panel, the tool
// bar's own markup taken as it is, and the HTML5 page's buttons.
#include "commandsfixture.h"
#include "formfixture.h"
#include "tools/pagecheck.h"
#include "tools/pagecheckpanel.h"
#include "ui/beep.h"
#include "widgets.h"

#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTreeWidget>

using orvex::tools::checkPage;
using orvex::tools::FindingLevel;
using orvex::tools::PageFinding;

namespace {

// Makes the text for failure messages, one row a finding, such as 7:5 and the message. An empty
// list gives an empty string.
QString describe(const std::vector<PageFinding> &findings)
{
    QString text;
    for (const PageFinding &f : findings)
        text += QStringLiteral("%1:%2 %3\n").arg(f.line).arg(f.column).arg(f.message);
    return text;
}

int errorCount(const std::vector<PageFinding> &findings)
{
    return int(std::count_if(findings.begin(), findings.end(),
                             [](const PageFinding &f) { return f.level == FindingLevel::Error; }));
}

// tidy's own report of a file, as "line:column Level: message" rows.
QStringList tidyReport(const QString &tidy, const QString &path)
{
    QProcess run;
    // tidy stops listing errors after a small number by default. The limit of 1000 keeps the
    // report complete, so that it can be compared row by row.
    run.start(tidy, {QStringLiteral("-q"), QStringLiteral("-e"), QStringLiteral("--show-errors"),
                     QStringLiteral("1000"), path});
    // Returns a row that says what happened, not an empty list. The caller asks for at least five
    // rows, so this one fails there.
    if (!run.waitForFinished(10000))
        return {QStringLiteral("tidy did not finish")};
    static const QRegularExpression row(
        QStringLiteral(R"(^line (\d+) column (\d+) - (Warning|Error): (.*)$)"));
    QStringList rows;
    for (const QString &line : QString::fromUtf8(run.readAllStandardError()).split(u'\n')) {
        const QRegularExpressionMatch m = row.match(line.trimmed());
        if (m.hasMatch())
            rows << QStringLiteral("%1:%2 %3: %4")
                        .arg(m.captured(1), m.captured(2), m.captured(3), m.captured(4));
    }
    return rows;
}

} // namespace

// The tests first give checkPage() plain text and compare its findings, then go through the form,
// where the panel announces a finished check with its checked signal. There is no init(), so each
// test that needs a form or a document makes its own fixture.
class TestPageCheck : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once before the other tests and turns the writable QStandardPaths locations to test
    // folders, so forms made later do not use the user's own.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void knownProblemAtItsPlace_data();
    void knownProblemAtItsPlace();
    void agreesWithTidysOwnReport();
    void toolBarMarkupRaisesNothing();
    void panelListsAndActivatingMovesTheCaret();
    void findingsBelongToTheirDocument();
    void positionsOfLinesAndColumns_data();
    void positionsOfLinesAndColumns();
    void noDocumentBeeps();
    void mediaButtonsAskForTheFile_data();
    void mediaButtonsAskForTheFile();
    void html5PageFromItsButtonsPasses();

private:
    // The text one button makes of an inner text, selected, in a scratch document.
    QString wrapped(FormFixture &f, int tagNumber, const QString &inner);
};

void TestPageCheck::knownProblemAtItsPlace_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("message");
    const QString head =
        QStringLiteral("<!DOCTYPE html>\r\n<HTML>\r\n<HEAD>\r\n<TITLE>t</TITLE>\r\n"
                       "</HEAD>\r\n<BODY>\r\n");
    const QString tail = QStringLiteral("\r\n</BODY>\r\n</HTML>\r\n");
    // The element is on the second added line, 8, behind two spaces, so at column 3: columns count
    // from 1.
    QTest::newRow("unknown element")
        << head + QStringLiteral("<P>one\r\n  <FOO>x</FOO>") + tail << 8 << 3
        << int(FindingLevel::Error) << QStringLiteral("<foo> is not recognized!");
    // The P tag takes columns 1 to 3 and the tab counts as one column, not as a jump to a tab
    // stop, so the element is at 5.
    QTest::newRow("after a tab") << head + QStringLiteral("<P>\t<FOO>x</FOO>") + tail << 7 << 5
                                 << int(FindingLevel::Error)
                                 << QStringLiteral("<foo> is not recognized!");
    // The end tag of the list is 7 characters long, so the element behind it starts at column 8 of
    // the page as it was written.
    QTest::newRow("after a Menu List")
        << head + QStringLiteral("<MENU>\r\n<LI>a\r\n</MENU><FOO>x</FOO>") + tail << 9 << 8
        << int(FindingLevel::Error) << QStringLiteral("<foo> is not recognized!");
    QTest::newRow("stray end tag")
        << head + QStringLiteral("<P>one</P>\r\n\r\n</DIV>") + tail << 9 << 1
        << int(FindingLevel::Warning) << QStringLiteral("discarding unexpected </div>");
    QTest::newRow("image without ALT")
        << head + QStringLiteral("<P><IMG SRC=\"a.gif\"></P>") + tail << 7 << 4
        << int(FindingLevel::Warning) << QStringLiteral("<img> lacks \"alt\" attribute");
}

void TestPageCheck::knownProblemAtItsPlace()
{
    QFETCH(QString, page);
    QFETCH(int, line);
    QFETCH(int, column);
    QFETCH(int, level);
    QFETCH(QString, message);
    // all_of is true for an empty list, so emptiness is tested first. That also makes findings[0]
    // below a valid element.
    const std::vector<PageFinding> findings = checkPage(page);
    // tidy may add what it did about the problem, at the same line.
    QVERIFY2(!findings.empty() &&
                 std::all_of(findings.begin(), findings.end(),
                             [line](const PageFinding &f) { return f.line == line; }),
             qPrintable(describe(findings)));
    // Only the first finding has to be the problem itself; later ones may be tidy's follow-ups.
    QCOMPARE(findings[0].line, line);
    QCOMPARE(findings[0].column, column);
    QCOMPARE(int(findings[0].level), level);
    QCOMPARE(findings[0].message, message);
}

// On markup of no tool bar, the check lists what tidy itself reports.
void TestPageCheck::agreesWithTidysOwnReport()
{
    const QString tidy = QStandardPaths::findExecutable(QStringLiteral("tidy"));
    if (tidy.isEmpty())
        QSKIP("tidy is not installed");
    // Mixes crossed tags, elements left open and missing parts to get a report of some length. The
    // accented letter is one character but two bytes in UTF-8, so columns counted in bytes would
    // be one too high for the B tag behind it.
    const QString page = QStringLiteral(
        "<HTML>\r\n<HEAD>\r\n</HEAD>\r\n<BODY>\r\n<P>caf\u00e9 <B>bold <I>both</B> italic</I>\r\n"
        "<UL><P>x</UL>\r\n<TABLE><TR><TD>a</TABLE>\r\n<A HREF=\"x\">\r\n<IMG SRC=\"b.gif\">\r\n"
        "<DIV>open\r\n</BODY>\r\n");
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("page.htm"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(page.toUtf8());
    file.close();

    QStringList ours;
    // Builds the same row format as tidyReport(), so the two lists can be compared whole, order
    // included.
    for (const PageFinding &f : checkPage(page))
        ours << QStringLiteral("%1:%2 %3: %4")
                    .arg(f.line)
                    .arg(f.column)
                    .arg(f.level == FindingLevel::Error ? QStringLiteral("Error")
                                                        : QStringLiteral("Warning"),
                         f.message);
    const QStringList theirs = tidyReport(tidy, path);
    // Without this, two empty lists would compare equal and the test would pass having compared
    // nothing.
    QVERIFY(theirs.size() >= 5);
    QCOMPARE(ours, theirs);
}

// Writes one page with many of the tool bar's elements, makes sure their markup is really there,
// and then expects no error and a single finding, the missing document type.
void TestPageCheck::toolBarMarkupRaisesNothing()
{
    CommandsFixture f;
    f.addDocument(QString());
    ScriptedDialogs &d = *f.dialogs;
    CommandsFixture &form = f; // the tool bar, without its window
    // The marker has to be in the text: indexOf() gives -1 for a missing one, and that is not
    // checked here.
    auto caretBefore = [&f](const QString &marker) {
        f.memo()->setSelStart(int(f.memo()->text().indexOf(marker)));
    };
    const QString headEnd = QStringLiteral("</HEAD>");
    const QString bodyEnd = QStringLiteral("\r\n</BODY>");

    form.TagBtnClick(1);
    form.TagBtnClick(2);
    d.inputAnswers << QStringLiteral("Tool bar");
    form.runCommand(orvex::builders::BuilderCommand::SetTitle);
    for (auto command : {orvex::TagCommand::InsertRange, orvex::TagCommand::InsertNextId,
                         orvex::TagCommand::InsertIsIndex}) {
        caretBefore(headEnd);
        form.runCommand(command);
        // The command has just written text and pushed the marker on, so its place is looked up
        // again before the line break is added.
        caretBefore(headEnd);
        form.InsertTag(f.memo()->selStart(), QStringLiteral("\r\n"));
    }
    caretBefore(headEnd);
    d.inputAnswers << QStringLiteral("css");
    form.runCommand(orvex::builders::BuilderCommand::InsertStyle);
    // Puts the caret behind the end tag of the head and not before it, so the next element follows
    // the head.
    f.memo()->setSelStart(int(f.memo()->text().indexOf(headEnd)) + headEnd.size());
    form.TagBtnClick(4);
    form.runCommand(orvex::builders::BuilderCommand::SetWatermark);

    // Each element on a line of its own before the end of the body, the
    // text-level ones in a paragraph.
    auto addLine = [&](const std::function<void()> &command, bool paragraph = true) {
        caretBefore(bodyEnd);
        form.InsertTag(f.memo()->selStart(),
                       paragraph ? QStringLiteral("\r\n<P>") : QStringLiteral("\r\n"));
        // The line start inserted above has moved the end of the body, so it is found again. The
        // command then writes directly behind the new paragraph tag or line break.
        caretBefore(bodyEnd);
        command();
    };
    auto wrapWord = [&](int number, bool paragraph = true) {
        addLine(
            [&] {
                form.InsertTag(f.memo()->selStart(), QStringLiteral("word"));
                // InsertTag leaves the caret behind what it wrote, so going back 4 characters, the
                // length of "word", and selecting 4 covers just the word. The start is set before
                // the length.
                f.memo()->setSelStart(f.memo()->selStart() - 4);
                f.memo()->setSelLength(4);
                form.TagBtnClick(number);
            },
            paragraph);
    };
    for (int number : {29, 30, 31, 40, 41, 36, 97, 57})
        wrapWord(number);
    // With false, the element goes on a bare line and not inside a paragraph.
    for (int number : {12, 56, 60, 53})
        wrapWord(number, false);
    // These are pressed with nothing selected, so they write at the caret that addLine() has
    // placed.
    for (int number : {52, 99, 100, 101, 102, 104, 105, 106})
        addLine([&] { form.TagBtnClick(number); });
    addLine([&] { form.runCommand(orvex::TagCommand::InsertBaseFont); });
    // The lists with an item each.
    auto list = [&](orvex::TagCommand command, orvex::TagCommand item) {
        // The item command runs without moving the caret, so it relies on the list command leaving
        // the caret inside the new list. The exact text of two such lists is checked further down.
        addLine(
            [&] {
                form.runCommand(command);
                form.runCommand(item);
                form.InsertTag(f.memo()->selStart(), QStringLiteral("item"));
            },
            false);
    };
    list(orvex::TagCommand::InsertUnorderedList, orvex::TagCommand::InsertListItem);
    list(orvex::TagCommand::InsertNumberedList, orvex::TagCommand::InsertListItem);
    list(orvex::TagCommand::InsertDirectoryList, orvex::TagCommand::InsertListItem);
    list(orvex::TagCommand::InsertMenuList, orvex::TagCommand::InsertListItem);
    list(orvex::TagCommand::InsertDescriptiveList, orvex::TagCommand::InsertDescription);
    d.inputAnswers << QStringLiteral("s1");
    addLine([&] { form.runCommand(orvex::builders::BuilderCommand::InsertSpot); });
    d.fileAnswers << QStringLiteral("/sounds/Tada.WAV");
    addLine([&] { form.runCommand(orvex::builders::BuilderCommand::InsertBackgroundSound); },
            false);
    d.inputAnswers << QStringLiteral("/cgi-bin/mail");
    addLine([&] { form.runCommand(orvex::builders::BuilderCommand::InsertForm); }, false);
    // One answer each for the input, the password and the text area. They are inserted without
    // addLine(), so they go where InsertForm left the caret.
    d.inputAnswers << QStringLiteral("name") << QStringLiteral("secret") << QStringLiteral("msg");
    form.runCommand(orvex::builders::BuilderCommand::InsertInput);
    form.runCommand(orvex::builders::BuilderCommand::InsertPassword);
    form.runCommand(orvex::builders::BuilderCommand::InsertTextArea);
    d.inputAnswers << QStringLiteral("right.htm");
    addLine([&] { form.runCommand(orvex::builders::BuilderCommand::InsertFrame); }, false);

    const QString text = f.memo()->text();
    // Shows that the markup in question is in the page. A command that wrote nothing would
    // otherwise give the check nothing to complain about, and the test would still pass.
    for (const char *own : {"<BANNER>", "<ABBREV>", "<PERSON>", "<LIT>", "<BYLINE>",
                            "<SPOT ID=", "<RANGE FROM=", "<NEXTID N=", "<BGSOUND",
                            "<MARQUEE LOOP=", "BGPROPERTIES=FIXED", "NOTATION=css", "COLUMNS=40",
                            "&QUOTE;", "<FRAME SRC="})
        QVERIFY2(text.contains(QLatin1String(own)), own);

    QVERIFY(text.contains(QLatin1String("<MENU>\r\n<LI>item\r\n</MENU>")));
    QVERIFY(text.contains(QLatin1String("<DIR>\r\n<LI>item\r\n</DIR>")));

    const std::vector<PageFinding> findings = checkPage(text);
    QCOMPARE(errorCount(findings), 0);
    // What stays is about the page, not about the tool bar's markup: a page
    // of this era has no document type.
    QVERIFY2(findings.size() == 1 && findings[0].message.contains(QLatin1String("DOCTYPE")),
             qPrintable(describe(findings) + text));
}

void TestPageCheck::panelListsAndActivatingMovesTheCaret()
{
    FormFixture f;
    f.form->show();
    const QString page =
        QStringLiteral("<!DOCTYPE html>\r\n<HTML>\r\n<HEAD>\r\n<TITLE>t</TITLE>\r\n"
                       "</HEAD>\r\n<BODY>\r\n<P>caf\u00e9 <FOO>x</FOO>\r\n"
                       "<P>two\r\n   </DIV>\r\n</BODY>\r\n</HTML>\r\n");
    f.addDocument(page);
    // A place that none of the findings points to, so the later positions can only come from
    // activating a row.
    f.memo()->setSelStart(3);
    // Remembered and not assumed, so the end of the test can show that the check left the undo
    // state as it was.
    const bool undo = f.memo()->document()->isUndoAvailable();

    child<QAction>(*f.form, "CheckPage1")->trigger();
    orvex::tools::PageCheckPanel *panel = f.form->pageCheckPanel();
    QSignalSpy done(panel, &orvex::tools::PageCheckPanel::checked);
    QVERIFY(panel->isVisible());
    // wait() is true only for a signal that arrives during the wait. The count covers one that
    // came before it.
    QVERIFY(done.wait(5000) || done.count() == 1);
    // The unknown element, what tidy did with its two tags, the stray end tag.
    QCOMPARE(done.first().first().toInt(), 4);

    QTreeWidget *list = panel->list();
    QCOMPARE(list->topLevelItemCount(), 4);
    QTreeWidgetItem *unknown = list->topLevelItem(0);
    QCOMPARE(unknown->text(0), QStringLiteral("7"));
    // The P tag (3), the accented word (4) and a space (1) come first, so the element is at column
    // 9. The accented letter counts once.
    QCOMPARE(unknown->text(1), QStringLiteral("9"));
    QCOMPARE(unknown->text(2), QStringLiteral("Error: <foo> is not recognized!"));
    QVERIFY(!list->accessibleName().isEmpty());

    // Double-click on the first row, Return on the last.
    list->scrollToItem(unknown);
    // visualItemRect() is in the viewport's coordinates, so the clicks have to go to viewport()
    // and not to the list itself.
    const QPoint centre = list->visualItemRect(unknown).center();
    // An item view takes a double-click only on the row that was pressed before, so a plain click
    // goes first.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, centre);
    QCOMPARE(f.memo()->selStart(), int(page.indexOf(QLatin1String("<FOO>"))));

    list->setFocus();
    // Return activates the current row, so the row is made current first. Index 3 is the last of
    // the four findings, the stray end tag.
    list->setCurrentItem(list->topLevelItem(3));
    QTest::keyClick(list, Qt::Key_Return);
    QCOMPARE(f.memo()->selStart(), int(page.indexOf(QLatin1String("</DIV>"))));

    // The check only reads the text.
    QCOMPARE(f.memo()->text(), page);
    QVERIFY(!f.memo()->modified());
    QCOMPARE(f.memo()->document()->isUndoAvailable(), undo);
}

// Findings are kept for each document and the list shows those of the document on view. This test
// switches tabs during a check, after it and between two checks.
void TestPageCheck::findingsBelongToTheirDocument()
{
    FormFixture f;
    f.form->show();
    const QString faulty = QStringLiteral("<!DOCTYPE html>\r\n<HTML><HEAD><TITLE>t</TITLE></HEAD>"
                                          "\r\n<BODY>\r\n<P>a <FOO>x</FOO>\r\n</BODY></HTML>\r\n");
    orvex::TDocInfo *first = f.addDocument(faulty, QStringLiteral("first"));
    orvex::TDocInfo *second =
        f.addDocument(QStringLiteral("plain text\r\nmore\r\n"), QStringLiteral("second"));
    orvex::tools::PageCheckPanel *panel = f.form->pageCheckPanel();
    QTreeWidget *list = panel->list();
    QSignalSpy done(panel, &orvex::tools::PageCheckPanel::checked);

    // The check of the first document finishes while the second is on view.
    f.form->documents().selectFileTab(0);
    child<QAction>(*f.form, "CheckPage1")->trigger();
    // The tab changes before done.wait() below runs the event loop, so the result comes in while
    // the other document is on view.
    f.form->documents().selectFileTab(1);
    QCOMPARE(f.memo(), second->Editor);
    QVERIFY(done.wait(5000) || done.count() == 1);
    QCOMPARE(list->topLevelItemCount(), 0);

    // Activating whatever is left on the list never moves the hidden caret.
    first->Editor->setSelStart(2);
    if (QTreeWidgetItem *row = list->topLevelItem(0))
        Q_EMIT list->itemActivated(row, 0);
    QCOMPARE(first->Editor->selStart(), 2);

    f.form->documents().selectFileTab(0);
    // Going back to the tab brings the findings up again with no new check.
    QVERIFY(list->topLevelItemCount() > 0);
    QCOMPARE(list->topLevelItem(0)->text(2), QStringLiteral("Error: <foo> is not recognized!"));
    // Emits the signal directly in place of mouse or keyboard input, which
    // panelListsAndActivatingMovesTheCaret() covers.
    Q_EMIT list->itemActivated(list->topLevelItem(0), 0);
    QCOMPARE(first->Editor->selStart(), int(faulty.indexOf(QLatin1String("<FOO>"))));

    // A check of the second document leaves the first one's findings alone.
    f.form->documents().selectFileTab(1);
    child<QAction>(*f.form, "CheckPage1")->trigger();
    // The spy has counted since the first check, so the second one brings it to 2.
    QVERIFY(done.wait(5000) || done.count() == 2);
    // Column 2 holds the message. No row of the first document may turn up among those of the
    // second.
    QVERIFY(list->findItems(QStringLiteral("<foo>"), Qt::MatchContains, 2).isEmpty());
    QVERIFY(list->topLevelItemCount() > 0); // no DOCTYPE
    // Put at a known place, so the last line can show that switching tabs left this caret alone.
    second->Editor->setSelStart(0);
    f.form->documents().selectFileTab(0);
    QCOMPARE(list->topLevelItem(0)->text(2), QStringLiteral("Error: <foo> is not recognized!"));
    QCOMPARE(second->Editor->selStart(), 0);
}

void TestPageCheck::positionsOfLinesAndColumns_data()
{
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("position");
    // "ab\r\ncde\r\n\r\nf": lines start at 0, 4, 9 and 11.
    QTest::newRow("start") << 1 << 1 << 0;
    QTest::newRow("second line") << 2 << 2 << 5;
    // The line's three characters stand at 4 to 6, so column 40 is held at 7, before the CR LF,
    // and does not run on into the next line.
    QTest::newRow("past the line's end") << 2 << 40 << 7;
    QTest::newRow("empty line") << 3 << 1 << 9;
    QTest::newRow("last line") << 4 << 1 << 11;
    // The whole text is 12 long, counting each CR LF as two, so a line that does not exist gives
    // the end of the text.
    QTest::newRow("past the last line") << 9 << 1 << 12;
    // Column 0 is taken like column 1 and does not fall back into the line before.
    QTest::newRow("column 0") << 2 << 0 << 4;
}

void TestPageCheck::positionsOfLinesAndColumns()
{
    QFETCH(int, line);
    QFETCH(int, column);
    QFETCH(int, position);
    orvex::TMemo memo;
    memo.setText(QStringLiteral("ab\r\ncde\r\n\r\nf"));
    QCOMPARE(orvex::tools::positionOf(memo, line, column), position);
}

void TestPageCheck::noDocumentBeeps()
{
    FormFixture f;
    // The count runs on through the whole program, so only the difference is compared.
    const int beeps = orvex::beepCount();
    f.form->runCommand(orvex::tools::ToolCommand::CheckPage);
    QCOMPARE(orvex::beepCount(), beeps + 1);
}

// Replaces the whole text of the current document, so the result has to be kept from the returned
// string. With an empty inner text nothing is selected, and the button writes its element alone.
QString TestPageCheck::wrapped(FormFixture &f, int tagNumber, const QString &inner)
{
    f.memo()->setText(inner);
    f.memo()->selectAll();
    f.form->TagBtnClick(tagNumber);
    return f.memo()->text();
}

void TestPageCheck::mediaButtonsAskForTheFile_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("expected");
    QTest::newRow("video") << 123 << "Choose Video"
                           << QStringLiteral("<P><VIDEO SRC=\"clip.mp4\" CONTROLS></VIDEO>");
    QTest::newRow("audio") << 124 << "Choose Audio"
                           << QStringLiteral("<P><AUDIO SRC=\"clip.mp4\" CONTROLS></AUDIO>");
}

void TestPageCheck::mediaButtonsAskForTheFile()
{
    QFETCH(int, number);
    QFETCH(QString, title);
    QFETCH(QString, expected);
    FormFixture f;
    f.addDocument(QStringLiteral("<P>"));
    f.memo()->setSelStart(3);
    // The inserted SRC is clip.mp4: the folder is dropped and the name put in lower case.
    f.dialogs->fileAnswers << QStringLiteral("/home/me/Media/Clip.MP4");
    f.form->tagButton(number)->click();
    QCOMPARE(f.memo()->text(), expected);
    QCOMPARE(f.dialogs->fileDialogs.last().title, title);

    // Cancel inserts nothing.
    f.form->tagButton(number)->click();
    // The one queued answer was used by the first click, so the second click finds none and counts
    // as cancelled.
    QCOMPARE(f.memo()->text(), expected);
}

// Assembles a page from the inside out as strings, each part made by its own button in the one
// scratch document, then puts the whole back into the editor for the title. Every finding counts
// here, warnings too.
void TestPageCheck::html5PageFromItsButtonsPasses()
{
    FormFixture f;
    f.addDocument(QString());
    auto insert = [this, &f](int number) { return wrapped(f, number, QString()); };
    // Clicks the button itself, which asks for a file, so each call queues one answer for its own
    // click.
    auto media = [&f](int number) {
        f.memo()->setText(QString());
        f.dialogs->fileAnswers << QStringLiteral("/media/Clip.webm");
        f.form->tagButton(number)->click();
        return f.memo()->text();
    };
    const QString nl = QStringLiteral("\r\n");

    const QString head = wrapped(f, 2, insert(121) + nl + insert(122) + nl);
    const QString header =
        wrapped(f, 110,
                QStringLiteral("<H1>Site</H1>") + nl +
                    wrapped(f, 112, QStringLiteral("<A HREF=\"index.htm\">Home</A>")));
    // The inner calls are finished before the outer one sets the text, and each returns its own
    // copy. That is why they can share one editor, in whatever order the operands are evaluated.
    const QString article = wrapped(
        f, 108,
        QStringLiteral("<H2>News</H2>") + nl + QStringLiteral("<P>") +
            wrapped(f, 116, QStringLiteral("Open")) + QStringLiteral(" on ") +
            wrapped(f, 117, QStringLiteral("Monday")) + QStringLiteral("</P>") + nl +
            wrapped(f, 114, media(123) + nl + wrapped(f, 115, QStringLiteral("Our shop"))) + nl +
            wrapped(f, 118,
                    wrapped(f, 119, QStringLiteral("Hours")) + nl +
                        QStringLiteral("<P>9 to 5</P>")) +
            nl + QStringLiteral("<P>") + media(124) + QStringLiteral("</P>"));
    const QString main = wrapped(f, 113, wrapped(f, 107, article));
    const QString aside = wrapped(f, 109, QStringLiteral("<P>Also</P>"));
    const QString footer = wrapped(f, 111, QStringLiteral("<P>Contact</P>"));
    const QString body = wrapped(f, 4, header + nl + main + nl + aside + nl + footer);
    // The calls on this line overwrite the editor as well, so the finished page is put in only
    // after they have returned. SetTitle below then works on the whole page.
    f.memo()->setText(insert(120) + nl + wrapped(f, 1, head + nl + body));
    f.dialogs->inputAnswers << QStringLiteral("HTML5 page");
    f.form->runCommand(orvex::builders::BuilderCommand::SetTitle);
    const QString page = f.memo()->text();
    QVERIFY2(page.startsWith(QLatin1String("<!DOCTYPE html>\r\n<HTML>\r\n<HEAD>")),
             qPrintable(page));

    const std::vector<PageFinding> findings = checkPage(page);
    // Asks for no findings at all, not only for no errors: unlike the older markup, this page has
    // a document type.
    QVERIFY2(findings.empty(), qPrintable(describe(findings) + page));

    // Looked for only now, so the check by the library above also runs where the program is not
    // installed.
    const QString tidy = QStandardPaths::findExecutable(QStringLiteral("tidy"));
    if (tidy.isEmpty())
        QSKIP("tidy is not installed");
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("html5.htm"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(page.toUtf8());
    file.close();
    QProcess run;
    run.start(tidy, {QStringLiteral("-q"), QStringLiteral("-e"), path});
    QVERIFY(run.waitForFinished(10000));
    // tidy exits with 1 for warnings and 2 for errors, so 0 means that it found neither.
    QVERIFY2(run.exitCode() == 0, qPrintable(QString::fromLocal8Bit(run.readAllStandardError())));
}

QTEST_MAIN(TestPageCheck)
#include "tst_pagecheck.moc"
