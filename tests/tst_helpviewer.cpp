/*
 * Checks the help window from the outside: which topic names and context numbers lead to a page,
 * what a failed lookup shows, and how links, history and the Escape key behave. init() makes a new
 * HelpViewer before each test and data row and cleanup() deletes it, so no visit history passes
 * from one to the next. Checks of the pages themselves read the HTML from the resources through
 * resourceText() and linksOf(); checks of behaviour read what the viewer's QTextBrowser shows. A
 * click on a link is played by emitting the browser's anchorClicked signal.
 */
#include "ui/helpviewer.h"

#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTextDocument>
#include <QtTest>

using orvex::HelpViewer;

namespace {

// The help topic names of the tool-bar catalogue, as the buttons ask for them.
const char *const kCatalogueTopics[] = {
    "HTMLTag",
    "HEADTag",
    "TitleTag",
    "BODYTag",
    "BackgroundGraphic",
    "Watermark",
    "BackgroundColor",
    "TextColor",
    "LinkColors",
    "Banner",
    "Base",
    "Division",
    "IsIndex",
    "Meta",
    "NextID",
    "Range",
    "Style",
    "Basefont",
    "Emphasized",
    "Citation",
    "Variable",
    "Strong",
    "SourceCode",
    "Sample",
    "Keyboard",
    "DefiningInstance",
    "Abbreviation",
    "Acronym",
    "Person",
    "Bold",
    "Italic",
    "Underline",
    "Strikethrough",
    "Big",
    "Small",
    "Superscript",
    "Subscript",
    "Blink",
    "Teletype",
    "Headings",
    "LargeFirstCharacter",
    "Paragraph",
    "Break",
    "NoBreak",
    "WordBreak",
    "Center",
    "Blockquote",
    "Preformatted",
    "Literal",
    "Font",
    "Comment",
    "Address",
    "Byline",
    "HorizontalRule",
    "Links",
    "Lists",
    "InLineImages",
    "ImageMaps",
    "Tables",
    "FillOutForms",
    "NetscapeFrames",
    "Date",
    "Time",
    "Marquee",
    "BackgroundSound",
    "LessThan",
    "GreaterThan",
    "Ampersand",
    "DoubleQuote",
    "Copyright",
    "Registered",
    "Trademark",
    "HTML5Sections",
    "Figure",
    "Mark",
    "TimeElement",
    "Details",
    "HTML5Head",
    "Media",
};

// The context numbers that menu items and dialogs ask for.
constexpr int kContexts[] = {10, 20, 30, 40, 50, 60, 70};

// A page that cannot be opened gives an empty string and no failure here. It shows up in the
// caller, as a page without links or without the expected markup.
QString resourceText(const QString &topic)
{
    QFile file(QStringLiteral(":/help/%1.html").arg(topic));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

QStringList linksOf(const QString &html)
{
    // Captures what stands between the quotes, so href="Bold.html" gives Bold.html. Only
    // lower-case, double-quoted attributes match; a link written in another way would go
    // uncounted. Being static, the pattern is compiled once for all calls.
    static const QRegularExpression href(QStringLiteral("href=\"([^\"]*)\""));
    QStringList links;
    for (const QRegularExpressionMatch &match : href.globalMatch(html))
        links << match.captured(1);
    return links;
}

} // namespace

class TestHelpViewer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void topicHasPage_data();
    void topicHasPage();
    void contextShowsItsPage_data();
    void contextShowsItsPage();
    void unknownTopicShowsMessage_data();
    void unknownTopicShowsMessage();
    void unknownContextShowsMessage();
    void contentsLinksEveryTopic();
    void everyLinkResolves();
    void clickedLinkNavigates_data();
    void clickedLinkNavigates();
    void backAndForwardRetraceVisits();
    void messageLinksToContents();
    void escapeClosesTheWindow();

private:
    // Looked up on each call because every test has its own viewer. The browser is a child of that
    // viewer, so the pointer is good only until cleanup().
    QTextBrowser *browser() const { return m_viewer->findChild<QTextBrowser *>(); }
    QString shownText() const { return browser()->toPlainText(); }

    // The directory is removed together with the test object, so it outlasts the viewers made
    // during the run.
    QTemporaryDir m_config;
    HelpViewer *m_viewer = nullptr;
};

void TestHelpViewer::initTestCase()
{
    // Both settings must be in place before init() makes the first viewer. What looks up its
    // configuration through the standard paths or XDG_CONFIG_HOME then finds a test place and not
    // the user's own settings.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_config.isValid());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
}

void TestHelpViewer::init()
{
    // Runs again for each data row, so it has to bear repeated calls in one process.
    orvexInitHelpResources();
    m_viewer = new HelpViewer;
}

// Runs after a failed test as well, so a check that returns early leaves no window behind for the
// next row.
void TestHelpViewer::cleanup()
{
    delete m_viewer;
    m_viewer = nullptr;
}

void TestHelpViewer::topicHasPage_data()
{
    QTest::addColumn<QString>("topic");
    QTest::newRow("Contents") << QStringLiteral("Contents");
    for (const char *topic : kCatalogueTopics)
        QTest::newRow(topic) << QString::fromLatin1(topic);
}

void TestHelpViewer::topicHasPage()
{
    QFETCH(QString, topic);
    QVERIFY(HelpViewer::hasTopic(topic));
    QVERIFY(m_viewer->showTopic(topic));
    QCOMPARE(m_viewer->currentTopic(), topic);
    QVERIFY(m_viewer->isVisible());
    QCOMPARE(m_viewer->windowTitle(), QStringLiteral("Orvex Help"));

    const QString text = shownText();
    QVERIFY2(text.size() > 300, qPrintable(topic + ": " + text));
    QVERIFY(!browser()->document()->metaInformation(QTextDocument::DocumentTitle).isEmpty());
    // The raw HTML is needed for these checks, since tags and link targets are gone from the plain
    // text that shownText() returns.
    const QString html = resourceText(topic);
    // Contents is the page the others lead back to, so it is spared the link to itself and the
    // parts that describe a single tag.
    if (topic != QLatin1String("Contents")) {
        QVERIFY(html.contains(QLatin1String("href=\"Contents.html\"")));
        QVERIFY2(html.contains(QLatin1String("<pre>")), qPrintable(topic));
        QVERIFY(text.contains(QLatin1String("Attributes")));
    }
}

void TestHelpViewer::contextShowsItsPage_data()
{
    // Rows may share a number when one page covers several subjects: context 50 is asked for both
    // Go to Line and Shift+F10.
    QTest::addColumn<int>("context");
    QTest::addColumn<QString>("mention");
    QTest::newRow("file commands") << 10 << QStringLiteral("Save File As");
    QTest::newRow("project commands") << 20 << QStringLiteral("Close Project");
    QTest::newRow("template chooser") << 30 << QStringLiteral("Blank Document");
    QTest::newRow("encoding") << 40 << QStringLiteral("byte-order mark");
    QTest::newRow("editing aids") << 50 << QStringLiteral("Go to Line");
    QTest::newRow("editing aids keys") << 50 << QStringLiteral("Shift+F10");
    QTest::newRow("preview and check") << 60 << QStringLiteral("BASE HREF");
    QTest::newRow("preview and check findings") << 60 << QStringLiteral("Page Check panel");
    QTest::newRow("recovering work") << 70 << QStringLiteral("Keep Mine");
    QTest::newRow("recovering work window") << 70 << QStringLiteral("--new-window");
    QTest::newRow("find and replace") << 110 << QStringLiteral("Whole words");
    QTest::newRow("find in files") << 110 << QStringLiteral("Replace in Files");
}

void TestHelpViewer::contextShowsItsPage()
{
    QFETCH(int, context);
    QFETCH(QString, mention);
    QVERIFY(m_viewer->showContext(context));
    // Without this check, an empty name from both sides would count as agreement in the comparison
    // that follows.
    QVERIFY(!m_viewer->currentTopic().isEmpty());
    QCOMPARE(m_viewer->currentTopic(), HelpViewer::contextTopic(context));
    QVERIFY(m_viewer->isVisible());
    QVERIFY(shownText().contains(mention));
    QVERIFY(shownText().size() > 300);
}

void TestHelpViewer::unknownTopicShowsMessage_data()
{
    // Names match exactly. Letter case counts, and neither a file name nor a path leading to the
    // same resource is taken for the topic Bold.
    QTest::addColumn<QString>("topic");
    QTest::newRow("unknown") << QStringLiteral("NoSuchTopic");
    QTest::newRow("wrong letter case") << QStringLiteral("bold");
    QTest::newRow("empty") << QString();
    QTest::newRow("file name") << QStringLiteral("Bold.html");
    QTest::newRow("path") << QStringLiteral("../help/Bold");
}

void TestHelpViewer::unknownTopicShowsMessage()
{
    QFETCH(QString, topic);
    // A real page comes first, so the empty currentTopic() below proves that the failed lookup
    // cleared it, not that nothing was ever shown.
    QVERIFY(m_viewer->showTopic(QStringLiteral("Bold")));
    QVERIFY(!HelpViewer::hasTopic(topic));
    QVERIFY(!m_viewer->showTopic(topic));
    QVERIFY(m_viewer->currentTopic().isEmpty());
    QVERIFY(m_viewer->isVisible());
    QVERIFY2(shownText().contains(QStringLiteral("There is no help topic \"%1\".").arg(topic)),
             qPrintable(shownText()));
}

void TestHelpViewer::unknownContextShowsMessage()
{
    QVERIFY(!m_viewer->showContext(99));
    QVERIFY(m_viewer->currentTopic().isEmpty());
    QVERIFY(m_viewer->isVisible());
    QVERIFY(shownText().contains(QLatin1String("There is no help topic for context 99.")));
    QVERIFY(!m_viewer->showContext(0));
}

void TestHelpViewer::contentsLinksEveryTopic()
{
    QStringList linked;
    // Links are turned into topic names before they are compared, so the contents page may write
    // them in whatever form topicOfLink() reads.
    for (const QString &link : linksOf(resourceText(QStringLiteral("Contents"))))
        linked << HelpViewer::topicOfLink(QUrl(link));
    for (const char *topic : kCatalogueTopics)
        QVERIFY2(linked.contains(QLatin1String(topic)), topic);
    for (int context : kContexts)
        QVERIFY2(linked.contains(HelpViewer::contextTopic(context)),
                 qPrintable(QString::number(context)));
}

void TestHelpViewer::everyLinkResolves()
{
    QStringList topics{QStringLiteral("Contents")};
    for (const char *topic : kCatalogueTopics)
        topics << QString::fromLatin1(topic);
    for (int context : kContexts)
        topics << HelpViewer::contextTopic(context);
    for (const QString &topic : std::as_const(topics)) {
        const QStringList links = linksOf(resourceText(topic));
        // A page without a single link fails. This also catches a page that could not be read, as
        // resourceText() gives an empty string for it.
        QVERIFY2(!links.isEmpty(), qPrintable(topic));
        for (const QString &link : links) {
            QVERIFY2(HelpViewer::hasTopic(HelpViewer::topicOfLink(QUrl(link))),
                     qPrintable(topic + " links to " + link));
        }
    }
}

void TestHelpViewer::clickedLinkNavigates_data()
{
    // An empty topic marks a link that must end in the message. The row with the foreign scheme
    // also ends in Bold.html, so a viewer that looked at the file name alone would wrongly open
    // Bold.
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("topic");
    QTest::newRow("relative page") << QStringLiteral("Tables.html") << QStringLiteral("Tables");
    QTest::newRow("topic scheme") << QStringLiteral("topic:Headings") << QStringLiteral("Headings");
    QTest::newRow("resource url") << QStringLiteral("qrc:/help/Lists.html")
                                  << QStringLiteral("Lists");
    QTest::newRow("missing page") << QStringLiteral("Nowhere.html") << QString();
    QTest::newRow("foreign scheme") << QStringLiteral("http://example.com/Bold.html") << QString();
}

void TestHelpViewer::clickedLinkNavigates()
{
    QFETCH(QString, link);
    QFETCH(QString, topic);
    m_viewer->showTopic(QStringLiteral("Contents"));
    Q_EMIT browser()->anchorClicked(QUrl(link));
    QCOMPARE(m_viewer->currentTopic(), topic);
    if (topic.isEmpty())
        QVERIFY(shownText().contains(QLatin1String("There is no help topic")));
}

// The failed lookup takes a place in the history too: the first step back from Missing lands on
// Bold. Had it not been recorded, that step would have gone from Bold to Contents.
void TestHelpViewer::backAndForwardRetraceVisits()
{
    m_viewer->showTopic(QStringLiteral("Contents"));
    m_viewer->showTopic(QStringLiteral("Bold"));
    m_viewer->showTopic(QStringLiteral("Missing"));
    m_viewer->goBack();
    QCOMPARE(m_viewer->currentTopic(), QStringLiteral("Bold"));
    m_viewer->goBack();
    QCOMPARE(m_viewer->currentTopic(), QStringLiteral("Contents"));
    // Already at the oldest visit, so this step back must change nothing.
    m_viewer->goBack();
    QCOMPARE(m_viewer->currentTopic(), QStringLiteral("Contents"));
    m_viewer->goForward();
    QCOMPARE(m_viewer->currentTopic(), QStringLiteral("Bold"));

    // A new visit drops the pages ahead.
    m_viewer->showTopic(QStringLiteral("Tables"));
    // Missing lay ahead of Bold until Tables was visited. If it were still there, this step would
    // show the message and currentTopic() would be empty.
    m_viewer->goForward();
    QCOMPARE(m_viewer->currentTopic(), QStringLiteral("Tables"));
}

void TestHelpViewer::messageLinksToContents()
{
    m_viewer->showContext(99);
    // The message has no resource file to read. toHtml() writes the shown document out again with
    // its anchors in the form linksOf() looks for.
    const QStringList links = linksOf(browser()->toHtml());
    QVERIFY(!links.isEmpty());
    Q_EMIT browser()->anchorClicked(QUrl(links.constFirst()));
    QCOMPARE(m_viewer->currentTopic(), QStringLiteral("Contents"));
}

void TestHelpViewer::escapeClosesTheWindow()
{
    QVERIFY(m_viewer->showTopic(QStringLiteral("Bold")));
    // A shortcut fires only in an active window, so the wait has to come before the key.
    QVERIFY(QTest::qWaitForWindowActive(m_viewer));
    browser()->setFocus();
    QTest::keyClick(browser(), Qt::Key_Escape);
    // Reading m_viewer here, and showing a topic with it again, needs closing to hide the window
    // without deleting the object.
    QVERIFY(!m_viewer->isVisible());
    // It comes back on the next topic asked for.
    QVERIFY(m_viewer->showTopic(QStringLiteral("Tables")));
    QVERIFY(m_viewer->isVisible());
}

// Supplies main() with a QApplication, which widgets need. The moc output is included below
// because the class with Q_OBJECT is declared in a source file.
QTEST_MAIN(TestHelpViewer)
#include "tst_helpviewer.moc"
