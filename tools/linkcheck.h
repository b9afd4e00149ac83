#pragma once

#include "pages/pagelinks.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>

// Check Links without a widget: every link of a set of pages is looked up
// on disk (names compared case-sensitively, as a Linux web server does),
// fragments against the ids and names of their target pages. Addresses on
// the web are gathered for the web check (tools/webcheck.h).
namespace orvex::linkcheck {

enum class FindingKind {
    Broken,     // leads nowhere
    NotChecked, // mailto:, tel:, javascript:, data:, other schemes, "/" without a site root
    Redirected, // on the web: answered from another address
};

struct Finding
{
    FindingKind kind = FindingKind::Broken;
    QString page; // the page's path (or the document's caption)
    int line = 0;
    int column = 0;
    qsizetype length = 0;
    QString link; // as written
    QString problem;
};

// A page to check: a file, or an open document's text (then path may be
// empty for a new document, which no relative link can be looked up from).
struct Page
{
    QString path;
    QString caption;
    bool hasText = false;
    QString text;
};

struct Options
{
    // The folder "/" links start from; empty: they are not checked.
    QString siteRoot;
    // Links that climb above this folder are reported; empty: no limit.
    QString root;
    // A relative address that pages of one folder write again is looked up
    // once. Off, every link is looked up anew: the findings are the same.
    bool reuseVerdicts = true;
};

// A web address to check, with the findings waiting for its answer.
struct WebLink
{
    QString url;         // without its fragment
    QList<Finding> uses; // page, place and link; problem empty
};

struct Report
{
    QList<Finding> findings; // in page order, each page's in text order
    QList<WebLink> webLinks; // each address once
    int pages = 0;           // pages checked
    int links = 0;
    bool cancelled = false;
};

// Reads and scans each page on worker threads (as Find in Files reads
// them), then looks up every link. progress(done, total) is called from the
// calling thread; cancelled is polled.
Report checkPages(const QList<Page> &pages, const Options &options,
                  const std::atomic_bool &cancelled,
                  const std::function<void(int, int)> &progress = {});

// "12 broken links in 5 of 240 pages".
QString summary(const QList<Finding> &findings, int pages);

} // namespace orvex::linkcheck
