// Check Links over a fixture site (nested folders, every kind of link, case
// mismatches, fragments, a base, pages in UTF-8, Windows-1252 and UTF-16),
// its findings against Python's html.parser, urllib.parse and os.listdir
// (support/linkcheckoracle.py); the web check against an HTTP server on
// 127.0.0.1 that the test runs; the panel's counts and Return on a row.
#include "editor/memo.h"
#include "formfixture.h"
#include "tools/filesearch.h"
#include "tools/linkcheck.h"
#include "tools/linkcheckpanel.h"
#include "tools/webcheck.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QProcess>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStringEncoder>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include <optional>

using namespace orvex;
using namespace Qt::StringLiterals;

// initTestCase writes one site that the later slots only read. A slot that needs other pages makes
// a temporary folder of its own. Expected findings come from the Python oracle, from a second run
// of the checker or from literals, so a change to the fixture pages can touch several slots.
class TestLinkCheck : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void findingsAgreeWithPython();
    void problemsSayWhatIsWrong_data();
    void problemsSayWhatIsWrong();
    void reusedVerdictsAreTheLinksOwn();
    void siteRootLinks();
    void cancelledBeforeItStarts();
    void summary_data();
    void summary();
    void webAnswers_data();
    void webAnswers();
    void webLimitsRequestsPerHost();
    void panelCountsAndShowsTheLink();
    void panelAndWindowShowTheirTextsWhole();
    void panelChecksOpenPagesInTheirEditors();
    void panelAsksTheWebWhenTicked();
    void menuItemsCheckTheProjectAndOpenTheWindow();

private:
    // Holds the site and, beside it, outside.html: a file that exists but lies above the checked
    // folder.
    QTemporaryDir m_dir;
    QString m_site;
    // The codec goes to the oracle, which is told how each page is encoded; the checker has to
    // find that out from the bytes.
    QList<QPair<QString, QString>> m_pages; // path, Python codec
};

namespace {

// Makes the folders on the way. The QVERIFY returns from this helper only: the failure is
// recorded, but the calling slot goes on.
void write(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Qt has UTF-8, UTF-16, UTF-32 and Latin-1 built in; windows-1252 needs a Qt that was built with
// ICU. Without the flag no byte order mark is written.
QByteArray inCodec(const QString &text, const char *codec, bool bom = false)
{
    QStringEncoder encoder(codec, bom ? QStringConverter::Flag::WriteBom
                                      : QStringConverter::Flag::Default);
    return encoder(text);
}

// Links that resolve stand beside links that fail in one way each. Positions are compared with the
// oracle's and so may move, but the totals, 13 broken links and 2 on the web, are literals in the
// menu test. The two web links are the http: address and the one that starts with "//".
const QString IndexPage = uR"page(<!DOCTYPE html>
<html><head><title>Home</title>
<link rel="stylesheet" href="css/site.css">
<style>body { background: url(images/Back.png) } /* url(gone.png) */</style>
<meta http-equiv="refresh" content="30; url=about.html">
</head>
<body id="local">
<a href="about.html">about</a> <a href="about.html#team">team</a>
<a href="about.html#gone">gone</a> <a href="about.html?from=home">query</a>
<a href="sub/">sub</a> <a href="nofolder/">no index</a> <a href="missing.html">missing</a>
<img src="Images/Logo.GIF" alt=""> <img src="images/logo.gif" srcset="images/logo.gif 1x, images/big.gif 2x">
<a href="#top">top</a> <a href="#local">local</a> <a href="#nolocal">nolocal</a>
<a href="mailto:me@example.org">mail</a> <a href="tel:+3312345">call</a>
<a href="javascript:void(0)">js</a> <img src="data:image/gif;base64,R0lGOD">
<a href="http://example.org/">web</a> <script src="//cdn.example.org/x.js"></script>
<a href="file:///etc/hosts">file</a> <a href="sub\page.html">windows</a>
<a href="/about.html">absolute</a> <a href="../outside.html">outside</a>
<a href="with space.html">space</a> <a href="with%20space.html">escaped space</a>
<a href="caf%C3%A9.html">accent</a> <a href="caf&eacute;.html">entity</a>
<div style="background-image: url('images/logo.gif')"></div>
<!-- <a href="in-comment.html"> -->
<script>var s = '<a href="in-script.html">';</script>
<object data="movie.swf"></object>
</body></html>
)page"_s;

const QString AboutPage = u"<html><head><title>Caf\u00e9</title></head>\r\n<body>\r\n"
                          "<h2 id=\"team\">The team</h2><a name=\"anchor\"></a>\r\n"
                          "<a href=\"index.html#anchor-missing\">x</a> "
                          "<a href=\"caf&eacute;.html\">caf\u00e9</a> "
                          "<a href=\"index.html#local\">home</a>\r\n</body></html>\r\n"_s;

// The base moves every relative link up to the site's folder: "about.html" is the site's page, not
// one in sub. "#anchor" goes through the base as well, so it leaves this page for the site's
// folder.
const QString SubIndexPage = u"<html><head><base href=\"../\"></head><body>\n"
                             "<a href=\"about.html\">about</a> <img src=\"images/logo.gif\">\n"
                             "<a href=\"index.html#nope\">nope</a> <a href=\"sub/page.html\">"
                             "page</a> <a href=\"#anchor\">through base</a></body></html>\n"_s;

// Brings a report into the form of the oracle's rows, page:line:column [link] kind. The link
// index.html#anchor-missing, for example, gives a row that begins "about.html:4:10": line and
// column count from 1 and point to the address, not to the tag.
QStringList asRows(const linkcheck::Report &report, const QString &site)
{
    QStringList rows;
    // Link and kind are filled in by one arg() call. In two calls, a link with text such as "%20"
    // could have that part taken for a place marker.
    const auto row = [&](const linkcheck::Finding &f, const QString &kind) {
        rows << u"%1:%2:%3 [%4] %5"_s.arg(QDir(site).relativeFilePath(f.page))
                    .arg(f.line)
                    .arg(f.column)
                    .arg(f.link, kind);
    };
    for (const linkcheck::Finding &f : report.findings)
        row(f, f.kind == linkcheck::FindingKind::Broken ? u"broken"_s : u"not checked"_s);
    // Web links are grouped by address, each with the places that use it; every use becomes a row,
    // as the oracle lists them.
    for (const linkcheck::WebLink &web : report.webLinks) {
        for (const linkcheck::Finding &use : web.uses)
            row(use, u"web"_s);
    }
    // Sorted because findings and web links come from two lists; the oracle's rows are sorted the
    // same way, so only the content is compared.
    rows.sort();
    return rows;
}

// Takes the files that the default filter lets through. In the fixture site these are the six
// pages; the images, the style sheet and readme.txt stay out.
QList<linkcheck::Page> pagesOf(const QString &folder)
{
    QList<linkcheck::Page> pages;
    const QStringList files =
        filesearch::filesInFolder(folder, filesearch::NameFilter(filesearch::DefaultFilter));
    for (const QString &file : files)
        pages.append({file, {}, false, {}});
    return pages;
}

// Without a root of its own, the checked folder is the boundary that links must not leave. The
// options are taken by value, so the caller's stay as they were, and the cancel flag is never set
// here.
linkcheck::Report check(const QString &folder, linkcheck::Options options = {})
{
    if (options.root.isEmpty())
        options.root = folder;
    std::atomic_bool cancelled = false;
    return linkcheck::checkPages(pagesOf(folder), options, cancelled);
}

} // namespace

void TestLinkCheck::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_site = m_dir.path() + u"/site"_s;
    write(m_site + u"/index.html"_s, IndexPage.toUtf8());
    m_pages.append({m_site + u"/index.html"_s, u"utf-8"_s});
    // No declaration and bytes that are no UTF-8: read as Windows-1252.
    write(m_site + u"/about.html"_s, inCodec(AboutPage, "windows-1252"));
    m_pages.append({m_site + u"/about.html"_s, u"cp1252"_s});
    // The byte order mark is what Python's "utf-16" codec needs to tell the byte order.
    write(m_site + u"/sub/index.html"_s, inCodec(SubIndexPage, "UTF-16LE", true));
    m_pages.append({m_site + u"/sub/index.html"_s, u"utf-16"_s});
    write(m_site + u"/sub/page.html"_s, "<p>page</p>");
    m_pages.append({m_site + u"/sub/page.html"_s, u"utf-8"_s});
    write(m_site + u"/caf\u00e9.html"_s, "<p>caf&eacute;</p>");
    m_pages.append({m_site + u"/caf\u00e9.html"_s, u"utf-8"_s});
    write(m_site + u"/with space.html"_s, "<p>space</p>");
    m_pages.append({m_site + u"/with space.html"_s, u"utf-8"_s});
    // Lower case on disk, while the index page also asks for Images/Logo.GIF: the case mismatch
    // among the findings.
    write(m_site + u"/images/logo.gif"_s, "GIF89a");
    write(m_site + u"/images/Back.png"_s, "png");
    write(m_site + u"/css/site.css"_s, "body {}");
    // Gives the folder a file, but no index page for the link "nofolder/" to land on.
    write(m_site + u"/nofolder/readme.txt"_s, "no index here");
    write(m_dir.path() + u"/outside.html"_s, "<p>outside the site</p>");
}

void TestLinkCheck::findingsAgreeWithPython()
{
    QJsonArray pages;
    for (const auto &[path, codec] : m_pages)
        pages.append(QJsonArray{path, codec});
    QProcess python;
    python.start(u"python3"_s, {qEnvironmentVariable("ORVEX_SOURCE_DIR") +
                                u"/tests/support/linkcheckoracle.py"_s});
    // Only a Python that cannot be started skips the test; a script that runs and fails makes it
    // fail.
    if (!python.waitForStarted())
        QSKIP("python3 is needed for the oracle");
    python.write(QJsonDocument(QJsonObject{{u"root"_s, m_site}, {u"pages"_s, pages}}).toJson());
    // Closing the channel marks the end of the input, so a script that reads to the end can go on.
    python.closeWriteChannel();
    QVERIFY(python.waitForFinished(20000));
    QVERIFY2(python.exitCode() == 0, python.readAllStandardError().constData());
    QStringList expected;
    for (const QJsonValue &value :
         QJsonDocument::fromJson(python.readAllStandardOutput()).array()) {
        // Each finding is an array of page path, line, column, link and kind. The row is built
        // just like those of asRows(), so the two formats must change together.
        const QJsonArray f = value.toArray();
        expected << u"%1:%2:%3 [%4] %5"_s.arg(QDir(m_site).relativeFilePath(f[0].toString()))
                        .arg(f[1].toInt())
                        .arg(f[2].toInt())
                        .arg(f[3].toString(), f[4].toString());
    }
    expected.sort();

    const linkcheck::Report report = check(m_site);
    QCOMPARE(report.pages, int(m_pages.size()));
    QCOMPARE(asRows(report, m_site), expected);
    // Keeps the comparison from passing on two empty or nearly empty lists.
    QVERIFY2(expected.size() >= 20, qPrintable(expected.join(u"\n"_s)));
}

// Each link is one that the site writes with a finding exactly once. The text after it is the
// whole message, so a change in wording has to be made here too.
void TestLinkCheck::problemsSayWhatIsWrong_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("problem");
    QTest::newRow("case") << u"Images/Logo.GIF"_s
                          << u"Images/Logo.GIF: the file is images/logo.gif"_s;
    QTest::newRow("missing") << u"missing.html"_s << u"missing.html: no such file"_s;
    QTest::newRow("folder") << u"nofolder/"_s
                            << u"nofolder/: the folder has no index.html or index.htm"_s;
    QTest::newRow("fragment") << u"about.html#gone"_s
                              << u"#gone: no id or name \"gone\" in about.html"_s;
    // A fragment alone is looked up in its own page, so the message says "the page" instead of a
    // file name.
    QTest::newRow("fragment here")
        << u"#nolocal"_s << u"#nolocal: no id or name \"nolocal\" in the page"_s;
    QTest::newRow("outside") << u"../outside.html"_s
                             << u"../outside.html: leads out of the site's folder"_s;
    QTest::newRow("backslash") << u"sub\\page.html"_s
                               << u"a Windows \"\\\" separator: links use \"/\""_s;
    QTest::newRow("mailto") << u"mailto:me@example.org"_s << u"mailto: link, not checked"_s;
    QTest::newRow("site root") << u"/about.html"_s
                               << u"starts at the site root, which the check was not given"_s;
    // Written in sub/index.html, whose base leads to the site's folder; the index.html in the
    // message is therefore the site's, not the page itself.
    QTest::newRow("through base") << u"index.html#nope"_s
                                  << u"#nope: no id or name \"nope\" in index.html"_s;
}

void TestLinkCheck::problemsSayWhatIsWrong()
{
    QFETCH(QString, link);
    QFETCH(QString, problem);
    const linkcheck::Report report = check(m_site);
    // All findings for the link are collected, so the comparison fails on a second one as well as
    // on none.
    QStringList found;
    for (const linkcheck::Finding &f : report.findings) {
        if (f.link == link)
            found << f.problem;
    }
    QCOMPARE(found, QStringList{problem});
}

// The pages of one folder that write the same address share its verdict:
// the findings are those of every link looked up anew.
void TestLinkCheck::reusedVerdictsAreTheLinksOwn()
{
    QTemporaryDir dir;
    const QByteArray links =
        "<p id=\"here\"><a href=\"../b/there.html\">1</a>\n"
        "<a href=\"../b/there.html#here\">2</a> <a href=\"../b/there.html#gone\">3</a>\n"
        "<a href=\"../B/There.html\">4</a> <a href=\"../b/missing.html\">5</a>\n"
        "<a href=\"?q=1\">6</a> <a href=\"../b/\">7</a> <a href=\"../../up.html\">8</a>\n"
        "<a href=\"../b/there.html\">again</a>";
    // The same links from three folders. The two pages in /a can share verdicts; the others must
    // not take them over: from /c/deeper, "../b/there.html" means /c/b/there.html, which does not
    // exist, while from /a and /c it is found.
    for (const char *page : {"/a/one.html", "/a/two.html", "/c/one.html", "/c/deeper/one.html"})
        write(dir.path() + QLatin1String(page), links);
    write(dir.path() + u"/b/there.html"_s, "<h1 id=\"here\">there</h1>");
    // Holds every part of a finding, length and kind included, and is not sorted: sharing verdicts
    // must not change the order either.
    const auto rows = [](const linkcheck::Report &report) {
        QStringList rows;
        for (const linkcheck::Finding &f : report.findings)
            rows << u"%1 %2:%3+%4 %5 [%6] %7"_s.arg(f.page)
                        .arg(f.line)
                        .arg(f.column)
                        .arg(f.length)
                        .arg(int(f.kind))
                        .arg(f.link, f.problem);
        return rows;
    };
    for (const QString &folder : {dir.path(), m_site}) {
        // The run without reuse looks each link up and gives the expected rows; the run with
        // default options must match them. The fixture site is checked too, for its base,
        // encodings and other kinds of link.
        linkcheck::Options plain;
        plain.reuseVerdicts = false;
        const QStringList expected = rows(check(folder, plain));
        QCOMPARE(rows(check(folder)), expected);
        // Lower bounds, so that two empty reports do not count as agreement.
        QVERIFY(expected.size() >= (folder == m_site ? 15 : 20));
    }
}

void TestLinkCheck::siteRootLinks()
{
    QTemporaryDir dir;
    write(dir.path() + u"/www/a/page.html"_s,
          "<a href=\"/b/there.html\">1</a><a href=\"/b/not.html\">2</a>"
          "<a href=\"/../above.html\">3</a>");
    write(dir.path() + u"/www/b/there.html"_s, "<p>");
    linkcheck::Options options;
    options.siteRoot = dir.path() + u"/www"_s;
    const linkcheck::Report report = check(dir.path() + u"/www/a"_s, options);
    QStringList problems;
    for (const linkcheck::Finding &f : report.findings)
        problems << f.problem;
    QCOMPARE(problems, QStringList({u"/b/not.html: no such file"_s,
                                    u"/../above.html: leads out of the site's folder"_s}));
}

void TestLinkCheck::cancelledBeforeItStarts()
{
    // The flag is set before the call, so the report must come back marked as cancelled and with
    // no findings, although the site has many.
    std::atomic_bool cancelled = true;
    const linkcheck::Report report = linkcheck::checkPages(pagesOf(m_site), {}, cancelled);
    QVERIFY(report.cancelled);
    QVERIFY(report.findings.isEmpty());
}

void TestLinkCheck::summary_data()
{
    QTest::addColumn<int>("broken");
    QTest::addColumn<int>("pages");
    QTest::addColumn<QString>("text");
    QTest::newRow("none") << 0 << 240 << u"No broken links in 240 pages"_s;
    QTest::newRow("one") << 1 << 1 << u"1 broken link in 1 of 1 page"_s;
    // The summary test spreads its findings over pages p0 to p4, so 12 links lie in 5 pages. The
    // 240 is only passed in as the number of pages checked.
    QTest::newRow("many") << 12 << 240 << u"12 broken links in 5 of 240 pages"_s;
}

void TestLinkCheck::summary()
{
    QFETCH(int, broken);
    QFETCH(int, pages);
    QFETCH(QString, text);
    QList<linkcheck::Finding> findings;
    for (int i = 0; i < broken; ++i)
        findings.append({linkcheck::FindingKind::Broken, u"p%1"_s.arg(i % 5), 1, 1, 1, {}, {}});
    // A link that was not checked, on a page of its own, must raise neither the number of broken
    // links nor that of the pages: with no broken links the text still says "No broken links".
    findings.append({linkcheck::FindingKind::NotChecked, u"other"_s, 1, 1, 1, {}, {}});
    QCOMPARE(linkcheck::summary(findings, pages), text);
}

namespace {

// An HTTP server of a few addresses, each connection answered by its path.
class TestServer : public QTcpServer
{
public:
    TestServer()
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            // One signal may stand for several waiting connections, so all of them are taken.
            while (QTcpSocket *socket = nextPendingConnection()) {
                ++m_open;
                m_mostOpen = std::max(m_mostOpen, m_open);
                // The server is the context: its sockets, deleted after it,
                // call nothing of it.
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
                // The socket is still sending this signal, so it is deleted later, from the event
                // loop.
                connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
                    --m_open;
                    socket->deleteLater();
                });
            }
        });
    }
    // listen() is called without a port and gets a free one from the system, so an address can be
    // built only after it.
    QString url(const QString &path) const
    {
        return u"http://127.0.0.1:%1%2"_s.arg(serverPort()).arg(path);
    }
    int mostOpen() const { return m_mostOpen; }
    int heads = 0;
    int gets = 0;
    QHash<QByteArray, int> hits; // requests by path

private:
    void serve(QTcpSocket *socket)
    {
        // A request may arrive in pieces. They are gathered for each socket until the blank line
        // that ends the header; before that, serve() returns and waits for the next readyRead.
        QByteArray &buffer = m_buffers[socket];
        buffer += socket->readAll();
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        // The first line reads like "HEAD /ok HTTP/1.1": the method is word 0 and the path word 1.
        // value() gives an empty word where a line is too short.
        const QList<QByteArray> words = buffer.left(buffer.indexOf("\r\n")).split(' ');
        // Drops the request with its four closing bytes and keeps what follows, so the next
        // request on the same connection starts cleanly. HEAD and GET come without a body.
        buffer.remove(0, end + 4);
        const QByteArray method = words.value(0);
        const QByteArray path = words.value(1);
        (method == "HEAD" ? heads : gets)++;
        ++hits[path];
        // The length of 0 tells the client that the answer is complete, so the connection need not
        // be closed to end it.
        const auto reply = [socket](const QByteArray &status, const QByteArray &headers = {}) {
            socket->write("HTTP/1.1 " + status + "\r\nContent-Length: 0\r\n" + headers + "\r\n");
        };
        // The delay of 100 ms for /many keeps these connections open side by side, so that
        // mostOpen() measures something. With the socket as context, a timer whose socket is gone
        // does nothing. /nohead and /big refuse HEAD with 405, so the checker learns of them only
        // by asking again with GET.
        if (path == "/ok" || path.startsWith("/many"))
            QTimer::singleShot(path.startsWith("/many") ? 100 : 0, socket,
                               [=] { reply("200 OK"); });
        else if (path == "/moved")
            reply("301 Moved Permanently", "Location: /ok\r\n");
        else if (path == "/loop")
            reply("302 Found", "Location: /loop2\r\n");
        else if (path == "/loop2")
            reply("302 Found", "Location: /loop\r\n");
        else if (path == "/slow")
            ; // never answers
        else if (path == "/nohead" && method == "HEAD")
            reply("405 Method Not Allowed");
        else if (path == "/nohead")
            reply("200 OK");
        else if (path == "/big" && method == "HEAD")
            reply("405 Method Not Allowed");
        else if (path == "/big") {
            // Announces 100,000,000 bytes but sends 4 MiB (4 << 20). A client that waits for the
            // whole body would run into its timeout, so the checker has to judge by the header.
            socket->write("HTTP/1.1 200 OK\r\nContent-Length: 100000000\r\n\r\n");
            socket->write(QByteArray(4 << 20, 'x'));
        } else
            reply("404 Not Found");
    }
    QHash<QTcpSocket *, QByteArray> m_buffers;
    int m_open = 0;
    int m_mostOpen = 0;
};

// Asks once and returns when the checker has finished or after 15 s; an address without an answer
// is then absent from the hash.
QHash<QString, linkcheck::WebAnswer> askAll(linkcheck::WebChecker &checker,
                                            const QStringList &addresses)
{
    QHash<QString, linkcheck::WebAnswer> answers;
    QObject::connect(&checker, &linkcheck::WebChecker::answered, &checker,
                     [&](const QString &address, const linkcheck::WebAnswer &answer) {
                         answers.insert(address, answer);
                     });
    QSignalSpy finished(&checker, &linkcheck::WebChecker::finished);
    checker.check(addresses);
    // The spy is in place before check(), so a finish during that call is already recorded.
    // Waiting then would run the full 15 s for a second signal.
    if (finished.isEmpty())
        finished.wait(15000);
    return answers;
}

} // namespace

void TestLinkCheck::webAnswers_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("broken");
    QTest::addColumn<QString>("problem");
    QTest::addColumn<QString>("redirectedTo");
    QTest::newRow("200") << u"/ok"_s << false << QString() << QString();
    QTest::newRow("404") << u"/missing"_s << true << u"HTTP 404 Not Found"_s << QString();
    QTest::newRow("301 to 200") << u"/moved"_s << false << QString() << u"/ok"_s;
    // /loop leads to /loop2 and that back to /loop, so the last target is the address where it
    // began. Paths stand here without a host, since the port is known only once the server
    // listens.
    QTest::newRow("redirect loop") << u"/loop"_s << true << u"redirects in a loop"_s << u"/loop"_s;
    QTest::newRow("slow") << u"/slow"_s << true << u"no answer in 1 s"_s << QString();
    QTest::newRow("no HEAD") << u"/nohead"_s << false << QString() << QString();
    QTest::newRow("megabytes") << u"/big"_s << false << QString() << QString();
}

void TestLinkCheck::webAnswers()
{
    QFETCH(QString, path);
    QFETCH(bool, broken);
    QFETCH(QString, problem);
    QFETCH(QString, redirectedTo);
    TestServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    linkcheck::WebChecker checker;
    // One second, which is where the "1 s" in the expected text of the slow row comes from. The
    // limit of 5 s below leaves room for the timeout but not for the 15 s wait of askAll().
    checker.setTimeout(1000);
    QElapsedTimer clock;
    clock.start();
    const auto answers = askAll(checker, {server.url(path)});
    QVERIFY(clock.elapsed() < 5000);
    QVERIFY(answers.contains(server.url(path)));
    const linkcheck::WebAnswer answer = answers.value(server.url(path));
    QCOMPARE(answer.broken, broken);
    QCOMPARE(answer.problem, problem);
    // An empty path must stay empty: url() would turn it into the server's bare address.
    QCOMPARE(answer.redirectedTo, redirectedTo.isEmpty() ? QString() : server.url(redirectedTo));
    QVERIFY(!checker.isRunning());
}

void TestLinkCheck::webLimitsRequestsPerHost()
{
    TestServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    // Six addresses on one host and port, so all fall under the same limit. None redirects or
    // refuses HEAD, so exactly six HEAD requests are expected.
    QStringList addresses;
    for (int i = 0; i < 6; ++i)
        addresses << server.url(u"/many%1"_s.arg(i));
    linkcheck::WebChecker checker;
    const auto answers = askAll(checker, addresses);
    QCOMPARE(answers.size(), 6);
    QCOMPARE(server.heads, 6);
    // Checked as an upper limit only; connections that are used again may keep the number lower.
    QVERIFY2(server.mostOpen() <= linkcheck::WebChecker::MaxPerHost,
             qPrintable(QString::number(server.mostOpen())));
}

void TestLinkCheck::panelCountsAndShowsTheLink()
{
    TMemo editor;
    QString shownPath;
    tools::LinkCheckHost host;
    // Stands in for the main window: it loads the page into the one editor and returns it, and the
    // panel selects the link there. A null result means that the page could not be opened.
    host.showDocument = [&](const QString &path, TMemo *) -> TMemo * {
        shownPath = path;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return nullptr;
        editor.setText(QString::fromUtf8(file.readAll()));
        return &editor;
    };
    tools::LinkCheckPanel panel(host);
    QVERIFY(!panel.webBox()->isChecked()); // off until the user ticks it
    QSignalSpy done(&panel, &tools::LinkCheckPanel::done);
    panel.checkFolder(m_site, filesearch::DefaultFilter);
    QVERIFY(done.wait(10000));
    // A check of the same site without the panel gives the expected numbers, so the fixture can
    // grow without a change here.
    const linkcheck::Report report = check(m_site);
    int broken = 0;
    for (const linkcheck::Finding &f : report.findings)
        broken += f.kind == linkcheck::FindingKind::Broken;
    QCOMPARE(panel.summaryText(), linkcheck::summary(report.findings, report.pages) +
                                      u"; 2 links on the web not checked"_s);
    QVERIFY(panel.summaryText().startsWith(u"%1 broken links in 3 of 6 pages"_s.arg(broken)));
    // A row for each finding; the two web links appear in the summary but have no row while the
    // box is not ticked.
    QCOMPARE(panel.list()->topLevelItemCount(), int(report.findings.size()));

    // Column 3 holds the link. value(0) gives null for an empty result, which the next check
    // reports.
    QTreeWidgetItem *missing =
        panel.list()->findItems(u"missing.html"_s, Qt::MatchExactly, 3).value(0);
    QVERIFY(missing);
    panel.list()->setCurrentItem(missing);
    panel.list()->setFocus();
    QTest::keyClick(panel.list(), Qt::Key_Return);
    QCOMPARE(shownPath, m_site + u"/index.html"_s);
    QCOMPARE(editor.selText(), u"missing.html"_s);
    // A folder that does not exist is answered at once, without a done signal to wait for, and the
    // rows of the earlier check are cleared.
    panel.checkFolder(m_site + u"/nothere"_s, filesearch::DefaultFilter);
    QCOMPARE(panel.summaryText(), m_site + u"/nothere is not a folder"_s);
    QCOMPARE(panel.list()->topLevelItemCount(), 0);
}

// A link that fits in a third of the list is shown whole, not as "...html";
// the window's fields show the default file names and the site root's hint.
void TestLinkCheck::panelAndWindowShowTheirTextsWhole()
{
    tools::LinkCheckPanel panel({});
    panel.resize(1200, 300);
    panel.show();
    QSignalSpy done(&panel, &tools::LinkCheckPanel::done);
    panel.checkFolder(m_site, filesearch::DefaultFilter);
    QVERIFY(done.wait(10000));
    QTreeWidget *list = panel.list();
    QVERIFY(list->topLevelItemCount() > 3);
    const QFontMetrics metrics = list->fontMetrics();
    int shortLinks = 0;
    for (int index = 0; index < list->topLevelItemCount(); ++index) {
        const QTreeWidgetItem *row = list->topLevelItem(index);
        for (int column : {0, 1, 2, 3}) {
            const int needed = metrics.horizontalAdvance(row->text(column));
            // Texts wider than a third of the list, less 20 pixels, may be cut and are passed
            // over. In a list 1200 pixels wide, texts up to 380 must fit.
            if (needed > list->viewport()->width() / 3 - 20)
                continue;
            // Counts the links, column 3, that were really measured; without it the test could
            // pass by passing over every row.
            shortLinks += column == 3;
            QVERIFY2(list->columnWidth(column) > needed, qPrintable(row->text(column)));
        }
    }
    QVERIFY(shortLinks > 3);

    tools::LinkCheckDialog window(panel);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    for (auto *field : window.findChildren<QLineEdit *>()) {
        // An empty field shows its placeholder, so that is the text which has to fit.
        const QString shown = field->text().isEmpty() ? field->placeholderText() : field->text();
        QVERIFY2(field->width() > field->fontMetrics().horizontalAdvance(shown), qPrintable(shown));
    }
}

// An open page is checked in its editor's text, not in its file: the
// first document of a path counts, a new document counts for no file.
void TestLinkCheck::panelChecksOpenPagesInTheirEditors()
{
    // File and editor hold different links, so the link in a row tells which of the two was read.
    QTemporaryDir dir;
    write(dir.path() + u"/a.html"_s, "<a href=\"on-disk.html\">x</a>");
    write(dir.path() + u"/b.html"_s, "<a href=\"b-on-disk.html\">x</a>");
    TMemo edited, second, untitled;
    edited.setText(u"<p>\n<a href=\"in-editor.html\">x</a>"_s);
    second.setText(u"<a href=\"second-editor.html\">x</a>"_s);
    untitled.setText(u"<a href=\"untitled.html\">x</a>"_s);
    tools::LinkCheckHost host;
    host.openDocuments = [&] {
        // The path with "/./" must be recognised as that of a.html on disk. The third document has
        // the same path and comes later, so it is ignored; the first has no path and matches no
        // page.
        return std::vector<tools::OpenDocument>{{QString(), u"New1"_s, &untitled},
                                                {dir.path() + u"/./a.html"_s, u"a.html"_s, &edited},
                                                {dir.path() + u"/a.html"_s, u"a.html"_s, &second}};
    };
    tools::LinkCheckPanel panel(host);
    QSignalSpy done(&panel, &tools::LinkCheckPanel::done);
    panel.checkFolder(dir.path(), filesearch::DefaultFilter);
    QVERIFY(done.wait(10000));
    QStringList rows;
    for (int i = 0; i < panel.list()->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *row = panel.list()->topLevelItem(i);
        rows << row->text(0) + u':' + row->text(1) + u' ' + row->text(3);
    }
    QCOMPARE(rows, QStringList({u"a.html:2 in-editor.html"_s, u"b.html:1 b-on-disk.html"_s}));
}

void TestLinkCheck::panelAsksTheWebWhenTicked()
{
    TestServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    QTemporaryDir dir;
    // "%2" stands twice, so /missing is linked plainly and with a fragment: two places on the
    // page, but one address to ask for.
    const QString page =
        u"<a href=\"%1\">ok</a>\n<a href=\"%2\">gone</a> <a href=\"%2#x\">again</a>\n"
        "<img src=\"%3\">"_s.arg(server.url(u"/ok"_s), server.url(u"/missing"_s),
                                 server.url(u"/moved"_s));
    write(dir.path() + u"/page.html"_s, page.toUtf8());
    tools::LinkCheckPanel panel({});
    // Ticked before the check starts, so that the web links are asked for in this run.
    panel.webBox()->setChecked(true);
    QSignalSpy done(&panel, &tools::LinkCheckPanel::done);
    panel.checkFolder(dir.path(), filesearch::DefaultFilter);
    QVERIFY(done.wait(10000));
    QStringList rows;
    for (int i = 0; i < panel.list()->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *row = panel.list()->topLevelItem(i);
        rows << u"%1:%2 %3"_s.arg(row->text(1), row->text(2), row->text(4));
    }
    // The opening tag takes 9 characters, so the first address starts in column 10. For the
    // second, with N the length of the address: 9 + N, then 11 for the end of the first link and
    // the blank, then 9 again, which puts it in column N + 30. The link to /ok has no row.
    QCOMPARE(rows,
             QStringList({u"2:10 HTTP 404 Not Found"_s,
                          u"2:%1 HTTP 404 Not Found"_s.arg(server.url(u"/missing"_s).size() + 30),
                          u"3:11 redirected to %1"_s.arg(server.url(u"/ok"_s))}));
    // Both uses of the one address count as broken; the redirected image has a row but is not
    // counted.
    QCOMPARE(panel.summaryText(), u"2 broken links in 1 of 1 page"_s);
    QCOMPARE(server.hits.value("/missing"), 1); // each address once
}

void TestLinkCheck::menuItemsCheckTheProjectAndOpenTheWindow()
{
    FormFixture fixture;
    for (const auto &page : m_pages)
        fixture.form->project().ProjectFiles << page.first;
    QAction *project = fixture.form->action("CheckProjectLinks1");
    QVERIFY(project);
    QCOMPARE(project->text(), u"Check Links"_s);
    project->trigger();
    auto *panel = fixture.form->findChild<tools::LinkCheckPanel *>(u"LinkCheckPanel"_s);
    QVERIFY(panel);
    // The check runs on after trigger() returns, but it may be over by now. Then no further done
    // signal would come, so the wait is only for a panel still at work.
    if (panel->isRunning())
        QVERIFY(QSignalSpy(panel, &tools::LinkCheckPanel::done).wait(10000));
    // Literals here, where the panel test computes them: a new broken link in the fixture changes
    // the 13. The three pages are index.html, about.html and sub/index.html; the other three hold
    // no links.
    QCOMPARE(panel->summaryText(),
             u"13 broken links in 3 of 6 pages"_s + u"; 2 links on the web not checked"_s);

    QAction *window = fixture.form->action("CheckLinks1");
    QVERIFY(window);
    QCOMPARE(window->text(), u"Check &Links..."_s);
    window->trigger();
    auto *dialog = fixture.form->findChild<tools::LinkCheckDialog *>(u"LinkCheckDlg"_s);
    QVERIFY(dialog && dialog->isVisible());
    // The window must open with the current document chosen as what to check.
    QVERIFY(dialog->currentDocumentButton()->isChecked());
}

QTEST_MAIN(TestLinkCheck)
#include "tst_linkcheck.moc"
