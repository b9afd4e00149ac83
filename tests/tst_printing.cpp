// Printing the current editor's display lines.
#include "commandsfixture.h"
#include "tools/printing.h"

#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>

using namespace orvex;

// Prints into a PDF file and reads the result back with pdftotext, so the checks see what really
// reached the page. init installs a printer provider that counts its calls and directs each job to
// the test's temporary folder; cleanup removes it before the fixture and folder go. Most tests
// send the print command to the current document and compare lines, while one writes to a
// PrintChannel directly.
class TestPrinting : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void shortDocumentPrintsOnOnePage();
    void longDocumentContinuesOnFurtherPages();
    void wrappedLinePrintsAsTheEditorShowsIt();
    void lineWiderThanThePageLosesNothing();
    void unsavedTextAndLatin1CharactersPrintAsShown();
    void withoutDocumentNothingHappens();
    void withoutPrinterSaysSo();

private:
    // The printed text, pages separated by form feeds.
    QString printedText();
    // pdftotext ends each page with a form feed, so their number is the number of pages.
    int printedPages() { return int(printedText().count(QLatin1Char('\f'))); }
    QStringList printedLines();

    std::unique_ptr<CommandsFixture> m_fixture;
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_pdf;
    // Counts requests for a printer, so zero means that the command stopped before asking for one.
    int m_jobs = 0;
};

void TestPrinting::initTestCase()
{
    // A skip in initTestCase skips the whole class, as no test could read its output.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext is not installed");
}

void TestPrinting::init()
{
    m_fixture = std::make_unique<CommandsFixture>();
    m_dir = std::make_unique<QTemporaryDir>();
    m_pdf = m_dir->filePath(QStringLiteral("job.pdf"));
    m_jobs = 0;
    // The lambda refers to this object and is held outside it, so cleanup has to take it back.
    setPrinterProvider([this] {
        ++m_jobs;
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(m_pdf);
        return printer;
    });
}

void TestPrinting::cleanup()
{
    // First of the three steps: the provider writes to a path in m_dir, which is about to vanish.
    setPrinterProvider(nullptr);
    m_fixture.reset();
    m_dir.reset();
}

QString TestPrinting::printedText()
{
    QProcess tool;
    tool.start(QStringLiteral("pdftotext"),
               {QStringLiteral("-layout"), m_pdf, QStringLiteral("-")});
    // On failure the marker text is returned, so the comparison in the calling test fails and
    // shows the reason.
    if (!tool.waitForFinished(20000) || tool.exitCode() != 0)
        return QStringLiteral("<pdftotext failed>");
    return QString::fromUtf8(tool.readAllStandardOutput());
}

QStringList TestPrinting::printedLines()
{
    QString text = printedText();
    text.remove(QLatin1Char('\f'));
    QStringList lines = text.split(QLatin1Char('\n'));
    // -layout pads lines with spaces to mimic the page's margins. Trimming removes these, and
    // empty lines are dropped, so blank lines in a document are not checked through this helper.
    for (QString &line : lines)
        line = line.trimmed();
    lines.removeAll(QString());
    return lines;
}

void TestPrinting::shortDocumentPrintsOnOnePage()
{
    m_fixture->addDocument(QStringLiteral("first line\r\nsecond line\r\nthird line\r\n"));
    m_fixture->action("Print1")->trigger();
    QCOMPARE(m_jobs, 1);
    QCOMPARE(printedLines(), (QStringList{"first line", "second line", "third line"}));
    QCOMPARE(printedPages(), 1);
    QVERIFY(m_fixture->dialogs->messages.isEmpty());
}

void TestPrinting::longDocumentContinuesOnFurtherPages()
{
    QStringList lines;
    for (int i = 1; i <= 200; ++i)
        lines << QStringLiteral("line %1").arg(i);
    m_fixture->addDocument(lines.join(QStringLiteral("\r\n")));
    m_fixture->runCommand(orvex::tools::ToolCommand::Print);
    QCOMPARE(printedLines(), lines);
    QVERIFY(printedPages() >= 3);
}

void TestPrinting::wrappedLinePrintsAsTheEditorShowsIt()
{
    QStringList words;
    for (int i = 1; i <= 60; ++i)
        words << QStringLiteral("w%1").arg(i);
    const QString line = words.join(QLatin1Char(' '));
    // The long line stands below the visible part, where Qt has laid nothing out.
    const QString above = QStringLiteral("short\r\n").repeated(80);
    m_fixture->addDocument(above + line);
    QWidget &area = *m_fixture->documentArea(); // the editor fills it, as in the window
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));

    QStringList counts;
    // Two widths give two sets of line breaks, and the printout has to follow both.
    for (const int width : {500, 300}) {
        area.resize(width, 400);
        // Lets the resize reach the editor, so that displayLines reports the breaks of the new
        // width.
        QCoreApplication::processEvents();
        TMemo &memo = *m_fixture->memo();
        const QStringList shown = memo.displayLines();
        QCOMPARE(memo.displayLineCount(), shown.size());
        // 80 short lines plus an unwrapped long one would make 81; more means that the long one
        // was broken.
        QVERIFY2(shown.size() > 81, "the line is wrapped on screen");
        // Spaces are left out of the comparison because a break may fall on one. The joined parts
        // must still hold w1 to w60 in order.
        QCOMPARE(shown.mid(80).join(QString()).remove(QLatin1Char(' ')),
                 QString(line).remove(QLatin1Char(' ')));
        m_fixture->runCommand(orvex::tools::ToolCommand::Print);
        QStringList expected;
        for (const QString &part : shown)
            expected << part.trimmed();
        QCOMPARE(printedLines(), expected);
        counts << QString::number(shown.size());
    }
    QVERIFY(counts.first() != counts.last()); // the width moves the breaks
}

void TestPrinting::lineWiderThanThePageLosesNothing()
{
    QString line;
    // The digits repeat 0 to 9, and 120 is a multiple of 10, so the sequence runs on across the
    // five copies and a lost or doubled piece shows up.
    for (int i = 0; i < 120; ++i)
        line += QStringLiteral("%1").arg(i % 10);
    line = line.repeated(5); // 600 characters, no break opportunity
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(m_pdf);
    PrintChannel channel(printer);
    channel.open();
    channel.writeLine(line);
    channel.writeLine(QStringLiteral("after"));
    channel.close();
    const QStringList lines = printedLines();
    // At least two pieces of the long line, then "after".
    QVERIFY(lines.size() > 2);
    QCOMPARE(lines.last(), QStringLiteral("after"));
    QCOMPARE(lines.mid(0, lines.size() - 1).join(QString()), line);
}

void TestPrinting::unsavedTextAndLatin1CharactersPrintAsShown()
{
    m_fixture->addDocument(QStringLiteral("saved text"));
    m_fixture->memo()->selectAll();
    // Replaces the selected text and sets the modified flag, which printing must leave set.
    m_fixture->memo()->setSelText(QStringLiteral("caf\u00e9 cr\u00e8me"));
    QVERIFY(m_fixture->memo()->modified());
    m_fixture->runCommand(orvex::tools::ToolCommand::Print);
    QCOMPARE(printedLines(), QStringList{QStringLiteral("caf\u00e9 cr\u00e8me")});
    QVERIFY(m_fixture->memo()->modified());
}

void TestPrinting::withoutDocumentNothingHappens()
{
    m_fixture->runCommand(orvex::tools::ToolCommand::Print);
    QCOMPARE(m_jobs, 0);
    QVERIFY(!QFile::exists(m_pdf));
    QVERIFY(m_fixture->dialogs->messages.isEmpty());
}

void TestPrinting::withoutPrinterSaysSo()
{
    // Replaces the provider from init with one that delivers no printer. It is still asked once,
    // and the null result must lead to a message.
    setPrinterProvider([this] {
        ++m_jobs;
        return std::unique_ptr<QPrinter>();
    });
    m_fixture->addDocument(QStringLiteral("text"));
    m_fixture->runCommand(orvex::tools::ToolCommand::Print);
    QCOMPARE(m_jobs, 1);
    QCOMPARE(m_fixture->dialogs->messages.size(), 1);
    QCOMPARE(m_fixture->dialogs->messages.first().type, MsgType::Error);
    QVERIFY(m_fixture->dialogs->messages.first().text.contains(QStringLiteral("no printer")));
    QVERIFY(!m_fixture->memo()->modified());
}

QTEST_MAIN(TestPrinting)
#include "tst_printing.moc"
