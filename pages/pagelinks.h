#pragma once

#include <QList>
#include <QString>
#include <QStringView>
#include <QUrl>

// The links of a page and the places its fragments can name, read from the
// page's text with a browser's tokenizer rules: comments, declarations and
// the contents of SCRIPT hold no links; STYLE holds only its url(...).
//
// Every link keeps the exact span of its raw text in the page (the attribute
// value, one candidate of a srcset, the inside of a url(...), the address of
// a refresh), so that a tool can report it at its line and column and
// rewrite only those characters.
namespace orvex::pagelinks {

// Where a link stands.
enum class LinkKind {
    Attribute,   // a whole attribute value: href, src, action ...
    SrcsetEntry, // one candidate of a srcset
    StyleUrl,    // url(...) in a style attribute or a STYLE element
    Refresh,     // the address of <meta http-equiv="refresh" content="...">
};

// A text span of the page with its place for people: line and column from
// 1, columns in characters, each line end (CR LF, LF or CR) one break.
struct Span
{
    qsizetype start = 0;
    qsizetype length = 0;
    int line = 0;
    int column = 0;
};

struct Link
{
    LinkKind kind = LinkKind::Attribute;
    Span span;         // of the raw text
    QString element;   // in lower case: "a", "img", "style" ...
    QString attribute; // in lower case: "href", "srcset", "style"; empty in a STYLE element
    QString raw;       // the text of the span as written
    // The address as a browser reads it: character references decoded (not
    // in a STYLE element, which has none), CSS escapes decoded in url(...),
    // white space around it taken away. Percent escapes are still there.
    QString url;
};

// An id, or the name of an A: what a fragment "#name" can lead to.
// An id, the name of an A, or the name of a MAP (what a usemap leads to).
struct Anchor
{
    Span span;         // of the raw value
    QString element;   // in lower case
    QString attribute; // "id" or "name"
    QString name;      // decoded as a link's url is
};

struct PageLinks
{
    QList<Link> links;
    QList<Anchor> anchors;
    // The href of the first BASE that has one, decoded; it counts for every
    // link of the page, also those before it. Empty when there is none.
    QString baseHref;
    bool hasBase = false;
};

PageLinks scanLinks(QStringView text);

// The address the link leads to from a page at pageUrl (a file: URL for a
// page on disk), through the page's base.
QUrl resolvedUrl(const PageLinks &page, const Link &link, const QUrl &pageUrl);

// The base the page's relative links are resolved against.
QUrl baseUrl(const PageLinks &page, const QUrl &pageUrl);

// What a link's scheme makes it: a local file or folder, an address on the
// web, or one that is listed but not followed.
enum class LinkScheme { Relative, File, Web, Mail, Telephone, Script, Data, Other };
LinkScheme schemeOf(const QString &url);

// The character references of a text decoded as in an attribute value:
// numeric ones, and the named ones a page's links and ids use (the Latin-1
// entities, &amp; &lt; &gt; &quot; &apos; &nbsp;). Others stay as written.
QString decodeReferences(QStringView text);

} // namespace orvex::pagelinks
