// The link scanner against Python's html.parser and urllib.parse
// (support/linksoracle.py): every link's element, attribute, decoded
// address, raw span and place, the anchors and the base.
#include "pages/pagelinks.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QtTest>

#include <array>
#include <optional>

using namespace orvex;
using namespace Qt::StringLiterals;

// Qt Test pairs each test with its _data twin by name and runs it once per row.
// agreesWithHtmlParser alone asks Python; the other tests carry their expected results in the rows
// or in their own code, so they also run where Python is missing.
class TestPageLinks : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void agreesWithHtmlParser_data();
    void agreesWithHtmlParser();
    void notLinks_data();
    void notLinks();
    void spansOfEachKind_data();
    void spansOfEachKind();
    void references_data();
    void references();
    void schemes_data();
    void schemes();
    void baseCountsForEveryLink();
};

namespace {

// Both sides resolve links from this one address: the oracle receives it with the text, and
// describe hands it to resolvedUrl. With no base in the page, other.html becomes
// /site/docs/other.html. The tests write no file there.
const QUrl PageUrl = QUrl::fromLocalFile(u"/site/docs/page.html"_s);

// The oracle's findings; nullopt when Python cannot be run, an object with
// "error" when the script failed.
std::optional<QJsonObject> oracle(const QString &text)
{
    QProcess python;
    // A script that is not found makes Python exit with a nonzero code, which becomes an "error"
    // object below and fails the test. A skip is left for the case where Python itself does not
    // start.
    python.start(u"python3"_s,
                 {qEnvironmentVariable("ORVEX_SOURCE_DIR") + u"/tests/support/linksoracle.py"_s});
    if (!python.waitForStarted())
        return std::nullopt;
    // JSON escapes CR and LF inside strings, so the page's own line ends reach the script
    // unchanged, which the line and column checks depend on.
    python.write(
        QJsonDocument(QJsonObject{{u"text"_s, text}, {u"page"_s, PageUrl.toString()}}).toJson());
    // This gives the script its end of input. A script that reads to the end would otherwise wait
    // until the time limit below.
    python.closeWriteChannel();
    // The exit code means something only after the process has ended, so the wait is tested first.
    // A run of more than 20 seconds also gives an "error" object, even when Python wrote no
    // message.
    if (!python.waitForFinished(20000) || python.exitCode() != 0)
        return QJsonObject{{u"error"_s, QString::fromUtf8(python.readAllStandardError())}};
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

// Puts a found link into the same one-line form as the overload for the oracle's arrays, so that
// whole lists can be compared as strings and a failure prints readable text.
QString describe(const pagelinks::Link &link, const pagelinks::PageLinks &page)
{
    const QUrl to = pagelinks::resolvedUrl(page, link, PageUrl);
    // A path is given only for a link written without a scheme that also ends at a local file. A
    // file: address fails the first half of that rule, and a relative link under an http base
    // fails the second; both show "-".
    const bool local =
        to.isLocalFile() && pagelinks::schemeOf(link.url) == pagelinks::LinkScheme::Relative;
    // The first arg call fills four places in one pass, and each later call fills the lowest
    // number left. So the %20 in with%20space.html stays as it is while 5, 6 and 7 are filled.
    return u"%1 %2 [%3] raw [%4] at %5:%6 -> %7"_s
        .arg(link.element, link.attribute, link.url, link.raw)
        .arg(link.span.line)
        .arg(link.span.column)
        .arg(local ? to.path(QUrl::FullyDecoded) : u"-"_s);
}

// The order of the array is the contract with the script: element, attribute, address, raw text,
// line, column, and the local path or null. The form must match the other overload character for
// character.
QString describe(const QJsonArray &link)
{
    return u"%1 %2 [%3] raw [%4] at %5:%6 -> %7"_s
        .arg(link[0].toString(), link[1].toString(), link[2].toString(), link[3].toString())
        .arg(link[4].toInt())
        .arg(link[5].toInt())
        .arg(link[6].isNull() ? u"-"_s : link[6].toString());
}

} // namespace

void TestPageLinks::agreesWithHtmlParser_data()
{
    QTest::addColumn<QString>("page");
    QTest::newRow("every kind of attribute") << uR"(<!DOCTYPE html>
<html><head><link rel=stylesheet href="css/site.css">
<script src="js/app.js"></script></head>
<body background="img/bg.png"><a href="other.html#top">x</a>
<img src='img/logo.gif' usemap="#nav" longdesc=about.html>
<form action="/cgi/send"><button formaction="alt.php">go</button></form>
<video poster="film.jpg" src="film.webm"></video><object data="movie.swf"></object>
<blockquote cite="https://example.org/q">q</blockquote>
<map name="nav"><area href="a.html"></map><p id="top">top</p>
</body></html>)"_s;
    // The blanks around the commas differ: two after the first and none after the second. The
    // source element has a candidate without a descriptor.
    QTest::newRow("srcset candidates")
        << u"<img srcset=\"small.png 1x,  big.png 2x,wide.png 800w\" src=\"small.png\">\n"
           "<source srcset=\"one.webp\">"_s;
    QTest::newRow("styles") << uR"(<style>
body { background: url(img/bg.png) }
/* url(commented.png) */
h1 { background-image: URL( "img/h1.png" ) ; list-style: url('dot.gif'); }
</style>
<div style="background:url(tile.png); border-image: url('edge.png') 30"></div>)"_s;
    // The second tag names its content before http-equiv, so a refresh can be recognised only once
    // the whole tag is read. The third has name in place of http-equiv.
    QTest::newRow("refresh") << u"<meta http-equiv=\"Refresh\" content=\"5; URL=next.html\">\n"
                                "<meta content=\"0;url='quoted.html'\" http-equiv=refresh>\n"
                                "<meta name=\"refresh\" content=\"5; url=not-a-link.html\">"_s;
    // Two decodings are kept apart here. References are resolved in the address, so &#x41;.html
    // reads A.html, while %20 stays in the address and turns into a blank only in the local path.
    QTest::newRow("entities and percent escapes")
        << u"<a href=\"caf&eacute;.html?a=1&amp;b=2\">x</a>\n"
           "<a href=\"with%20space.html#sec&#32;two\">y</a>\n"
           "<a href=\" padded.html \">z</a><a href=\"&#x41;.html\">A</a>"_s;
    QTest::newRow("comments and scripts hold none")
        << u"<!-- <a href=\"in-comment.html\"> -->\n"
           "<script>document.write('<a href=\"in-script.html\">')</script>\n"
           "<a href=\"after.html\">after</a>"_s;
    QTest::newRow("base")
        << u"<a href=\"before.html\">b</a><base href=\"../shared/\"><base href=\"ignored/\">\n"
           "<img src=\"pic.png\">"_s;
    QTest::newRow("line ends of every kind")
        << u"<p>\r\n<a\r\nhref=\"crlf.html\">a</a>\r<img src=\"cr.png\">\n<a id=lf\nhref=lf.html>"_s;
    // Lines of every length, so that breaks and links fall at every place
    // of the line scanner's eight-character steps.
    QString steps;
    const std::array breaks = {u"\r\n"_s, u"\r"_s, u"\n"_s, u"\n\r"_s, u"\r\r\n"_s};
    for (int n = 0; n < 60; ++n) {
        steps += QString(n % 23, u'x') + u"<a href=\"p%1.html\">x</a>"_s.arg(n) +
                 QString(n % 7, u'y') + breaks[size_t(n) % breaks.size()];
    }
    // The raw a&amp;b.png has 11 characters and the decoded a&b.png has 7, so the place of c.png
    // comes out right only when it is counted in the raw text.
    steps += u"<img srcset=\"a&amp;b.png 1x, c.png 2x\" src=\" spaced.png\">"_s;
    QTest::newRow("line ends at every place") << steps;
    QTest::newRow("case and repeated attributes")
        << u"<A HREF=\"Upper.HTML\" href=\"second.html\" ID=Top>x</A><IMG SRC=x.png>"_s;
    QTest::newRow("anchors") << u"<a name=\"one\">1</a><h2 id='two'>2</h2><div name=no>"
                                "<map name=m></map><p id=\"a&amp;b\">"_s;
}

void TestPageLinks::agreesWithHtmlParser()
{
    QFETCH(QString, page);
    const std::optional<QJsonObject> expected = oracle(page);
    if (!expected)
        QSKIP("python3 is needed for the oracle");
    QVERIFY2(!expected->contains(u"error"_s), qPrintable((*expected)[u"error"_s].toString()));
    const pagelinks::PageLinks found = pagelinks::scanLinks(page);

    QStringList links;
    for (const pagelinks::Link &link : found.links) {
        // describe prints line and column but not the offset, so the start and length of the span
        // are checked here, by cutting the address out of the page again.
        QCOMPARE(page.mid(link.span.start, link.span.length), link.raw);
        links << describe(link, found);
    }
    QStringList expectedLinks;
    for (const QJsonValue &link : (*expected)[u"links"_s].toArray())
        expectedLinks << describe(link.toArray());
    // The lists are compared in order, so links must come in the same sequence as the oracle's,
    // not just be the same set.
    QCOMPARE(links, expectedLinks);

    QStringList anchors;
    for (const pagelinks::Anchor &anchor : found.anchors)
        anchors << u"%1 %2 %3 at %4:%5"_s.arg(anchor.element, anchor.attribute, anchor.name)
                       .arg(anchor.span.line)
                       .arg(anchor.span.column);
    QStringList expectedAnchors;
    for (const QJsonValue &value : (*expected)[u"anchors"_s].toArray()) {
        const QJsonArray a = value.toArray();
        expectedAnchors << u"%1 %2 %3 at %4:%5"_s
                               .arg(a[0].toString(), a[1].toString(), a[2].toString())
                               .arg(a[3].toInt())
                               .arg(a[4].toInt());
    }
    QCOMPARE(anchors, expectedAnchors);
    // A null base means the page has none, which differs from a base with an empty address. Null
    // also reads as an empty string, so baseHref must be empty when hasBase is false.
    QCOMPARE(found.hasBase, !(*expected)[u"base"_s].isNull());
    QCOMPARE(found.baseHref, (*expected)[u"base"_s].toString());
}

// Texts that look like links to a careless reader.
void TestPageLinks::notLinks_data()
{
    QTest::addColumn<QString>("page");
    QTest::newRow("comment with a dash inside") << u"<!-- a -- <a href=x.html> -->"_s;
    // The comment is already closed by its first ">", so the link after it is real. This is the
    // one row that expects an address.
    QTest::newRow("empty comment") << u"<!--><a href=seen.html>"_s;
    QTest::newRow("tag the text ends in") << u"<p>text <a href=\"half.html\""_s;
    QTest::newRow("unquoted quote never closed") << u"<a href='never.html>"_s;
    QTest::newRow("script never closed") << u"<script><a href=in.html>"_s;
    // </scripts> only begins like the end tag and leaves the script open, whereas </script > with
    // a blank closes it. The link between them therefore stays script text.
    QTest::newRow("script ends at its own end tag only")
        << u"<script>'</scripts><a href=still-script.html>'</script >"_s;
    QTest::newRow("end tag attributes") << u"</a href=end.html>"_s;
    QTest::newRow("data on another element") << u"<div data=\"x.html\" data-src=y.png>"_s;
    QTest::newRow("url in a CSS string")
        << u"<style>a::after { content: \"url(x.png)\" }</style>"_s;
    QTest::newRow("processing instruction") << u"<?php echo '<a href=php.html>' ?>"_s;
    QTest::newRow("less-than in text") << u"a < b href=x.html > c"_s;
}

void TestPageLinks::notLinks()
{
    QFETCH(QString, page);
    const pagelinks::PageLinks found = pagelinks::scanLinks(page);
    QStringList urls;
    for (const pagelinks::Link &link : found.links)
        urls << link.url;
    // The exception hangs on the row's tag. If the row is renamed here or in the data alone, its
    // link is compared with an empty list and the test fails.
    if (QByteArray(QTest::currentDataTag()) == "empty comment")
        QCOMPARE(urls, QStringList{u"seen.html"_s});
    else
        QCOMPARE(urls, QStringList());
}

// The span of each kind is what a rewrite replaces: exactly the address.
void TestPageLinks::spansOfEachKind_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QStringList>("raws");
    QTest::addColumn<QStringList>("urls");
    QTest::newRow("srcset with a comma ending a word")
        << u"<img srcset=\"a.png, b.png 2x,c.png\">"_s
        << QStringList{u"a.png"_s, u"b.png"_s, u"c.png"_s}
        << QStringList{u"a.png"_s, u"b.png"_s, u"c.png"_s};
    // The comma inside the brackets belongs to the descriptor. Splitting there would make "y)" an
    // address of its own.
    QTest::newRow("srcset descriptor with a comma in brackets")
        << u"<img srcset=\"a.png (x, y), b.png\">"_s << QStringList{u"a.png"_s, u"b.png"_s}
        << QStringList{u"a.png"_s, u"b.png"_s};
    QTest::newRow("CSS escapes")
        << u"<style>p { background: url(my\\ file.png) url(\"q\\\"uote.png\") }</style>"_s
        << QStringList{u"my\\ file.png"_s, u"q\\\"uote.png"_s}
        << QStringList{u"my file.png"_s, u"q\"uote.png"_s};
    QTest::newRow("refresh without url=")
        << u"<meta http-equiv=refresh content=\"3, later.html \">"_s << QStringList{u"later.html"_s}
        << QStringList{u"later.html"_s};
    QTest::newRow("refresh with a delay only")
        << u"<meta http-equiv=refresh content=\"30\">"_s << QStringList() << QStringList();
    // An empty value and an attribute with no value both count as links, each with an empty raw
    // text.
    QTest::newRow("empty href") << u"<a href=\"\">self</a><a href>none</a>"_s
                                << QStringList{u""_s, u""_s} << QStringList{u""_s, u""_s};
    // A name without a semicolon stays as text when "=" follows, so the parameters &copy=2 and
    // &amp=3 survive. &lt; has its semicolon and becomes "<".
    QTest::newRow("legacy entity before =")
        << u"<a href=\"x?a=1&copy=2&amp=3&lt;\">"_s << QStringList{u"x?a=1&copy=2&amp=3&lt;"_s}
        << QStringList{u"x?a=1&copy=2&amp=3<"_s};
}

void TestPageLinks::spansOfEachKind()
{
    QFETCH(QString, page);
    QFETCH(QStringList, raws);
    QFETCH(QStringList, urls);
    const pagelinks::PageLinks found = pagelinks::scanLinks(page);
    QStringList foundRaws;
    QStringList foundUrls;
    for (const pagelinks::Link &link : found.links) {
        QCOMPARE(page.mid(link.span.start, link.span.length), link.raw);
        foundRaws << link.raw;
        foundUrls << link.url;
    }
    QCOMPARE(foundRaws, raws);
    QCOMPARE(foundUrls, urls);
}

void TestPageLinks::references_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("decoded");
    // The semicolon may be missing after a number, and the first character that is no digit ends
    // it: &#67x gives C, the character 67, and then a plain x.
    QTest::newRow("numeric") << u"&#65;&#x42;&#X43&#67x"_s << u"ABCCx"_s;
    // Zero, a value past U+10FFFF, a lone surrogate and a number too large for 32 bits each give
    // one U+FFFD.
    QTest::newRow("out of range") << u"&#0;&#x110000;&#xD800;&#99999999999;"_s
                                  << u"\ufffd\ufffd\ufffd\ufffd"_s;
    QTest::newRow("named") << u"&amp;&lt;&gt;&quot;&apos;&nbsp;&eacute;&yuml;"_s
                           << u"&<>\"'\u00a0\u00e9\u00ff"_s;
    QTest::newRow("unknown and bare") << u"&nosuch; & &# &#x; &"_s << u"&nosuch; & &# &#x; &"_s;
    // Without a semicolon a name counts only if no letter follows: &amp before a blank and &eacute
    // before a full stop are decoded, &ltx is not.
    QTest::newRow("legacy without semicolon") << u"&amp &ltx &eacute."_s << u"& &ltx \u00e9."_s;
}

void TestPageLinks::references()
{
    QFETCH(QString, text);
    QFETCH(QString, decoded);
    QCOMPARE(pagelinks::decodeReferences(text), decoded);
}

void TestPageLinks::schemes_data()
{
    using pagelinks::LinkScheme;
    QTest::addColumn<QString>("url");
    QTest::addColumn<LinkScheme>("scheme");
    QTest::newRow("relative") << u"a/b.html"_s << LinkScheme::Relative;
    // A colon after a slash cannot end a scheme, so this is a path with a colon in a file name.
    QTest::newRow("colon later") << u"a/b:c.html"_s << LinkScheme::Relative;
    QTest::newRow("fragment") << u"#top"_s << LinkScheme::Relative;
    QTest::newRow("http") << u"HTTP://example.org/"_s << LinkScheme::Web;
    // There is no scheme here, yet the address names a host and so counts as the web rather than
    // as a relative path.
    QTest::newRow("network path") << u"//example.org/x"_s << LinkScheme::Web;
    QTest::newRow("file") << u"file:///tmp/x.html"_s << LinkScheme::File;
    QTest::newRow("mailto") << u"mailto:a@b.org"_s << LinkScheme::Mail;
    QTest::newRow("tel") << u"tel:+123"_s << LinkScheme::Telephone;
    QTest::newRow("javascript") << u"JavaScript:void(0)"_s << LinkScheme::Script;
    QTest::newRow("data") << u"data:image/png;base64,AAAA"_s << LinkScheme::Data;
    QTest::newRow("other") << u"ftp://x/"_s << LinkScheme::Other;
}

void TestPageLinks::schemes()
{
    QFETCH(QString, url);
    QFETCH(pagelinks::LinkScheme, scheme);
    QCOMPARE(pagelinks::schemeOf(url), scheme);
}

// The base stands between the two links. The first link comes before it and still resolves from
// it, to /dir/a.html; the second starts with a slash and so replaces the base's whole path, giving
// /b on the same host.
void TestPageLinks::baseCountsForEveryLink()
{
    const pagelinks::PageLinks page = pagelinks::scanLinks(
        u"<a href=\"a.html\"></a><base href=\"http://example.org/dir/\"><a href=\"/b\"></a>"_s);
    QCOMPARE(page.links.size(), 2);
    QCOMPARE(pagelinks::resolvedUrl(page, page.links[0], PageUrl),
             QUrl(u"http://example.org/dir/a.html"_s));
    QCOMPARE(pagelinks::resolvedUrl(page, page.links[1], PageUrl), QUrl(u"http://example.org/b"_s));
}

// Q_OBJECT stands in a source file here, so the generated moc code has to be included after the
// class; without it the test's meta-object would be missing at link time.
QTEST_MAIN(TestPageLinks)
#include "tst_pagelinks.moc"
