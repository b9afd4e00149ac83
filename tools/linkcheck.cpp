#include "tools/linkcheck.h"

#include "tools/filesearch.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QMutex>
#include <QSet>
#include <QThread>
#include <QUrl>
#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>
#include <memory>
#include <mutex>
#include <optional>

namespace orvex::linkcheck {

namespace {

using namespace Qt::StringLiterals;
using pagelinks::LinkScheme;

// Pages read at once between two looks at Cancel and the progress: at most
// as many as Find in Files reads in one step, and rounds of one size, so
// that no core waits long for the last page of a round.
int pagesPerRound(int total)
{
    const int most = 64 * std::max(1, QThread::idealThreadCount());
    const int rounds = std::max(1, (total + most - 1) / most);
    return std::max(1, (total + rounds - 1) / rounds);
}
// The fewest pages whose links one worker looks up, with caches of its own:
// each worker takes one range, so that each looks up a path once.
constexpr int FewestPagesPerLookup = 32;

struct ScannedPage
{
    QString absolutePath; // empty for a new document
    QString problem;
    pagelinks::PageLinks links;
    QSet<QString> anchors;
};

QSet<QString> anchorNames(const pagelinks::PageLinks &links);

ScannedPage scanPage(const Page &page)
{
    ScannedPage scanned;
    if (page.hasText) {
        scanned.links = pagelinks::scanLinks(page.text);
    } else {
        const filesearch::StoredText stored = filesearch::readStoredText(page.path);
        if (!stored.problem.isEmpty())
            scanned.problem = stored.problem;
        else
            scanned.links = pagelinks::scanLinks(stored.text);
    }
    scanned.anchors = anchorNames(scanned.links);
    if (!page.path.isEmpty())
        scanned.absolutePath = QFileInfo(page.path).absoluteFilePath();
    return scanned;
}

QSet<QString> anchorNames(const pagelinks::PageLinks &links)
{
    QSet<QString> names;
    for (const pagelinks::Anchor &anchor : links.anchors)
        names.insert(anchor.name);
    return names;
}

bool isPageName(const QString &path)
{
    const qsizetype dot = path.lastIndexOf(u'.');
    if (dot < 0 || path.indexOf(u'/', dot) >= 0)
        return false;
    const QStringView suffix = QStringView(path).sliced(dot + 1);
    for (const QLatin1StringView page : {"html"_L1, "htm"_L1, "xhtml"_L1, "shtml"_L1}) {
        if (suffix.compare(page, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

bool isUnder(const QString &path, const QString &folder)
{
    if (folder.isEmpty() || path == folder)
        return true;
    if (folder.endsWith(u'/'))
        return path.startsWith(folder);
    return path.size() > folder.size() && path[folder.size()] == u'/' && path.startsWith(folder);
}

// The names in a folder, with the kinds the listing gives.
struct Folder
{
    bool listed = false;
    QSet<QString> names;
    QSet<QString> folders; // the names that are folders (or links to them)
    QHash<QString, QString> byLowerCase;
};

// The folders listed in one run, shared by its workers: each folder is
// listed once, by the first worker that needs it, while a worker that needs
// it meanwhile waits for that listing.
class FolderListings
{
public:
    const Folder &listing(const QString &path)
    {
        std::shared_ptr<Entry> entry;
        {
            const QMutexLocker lock(&m_mutex);
            std::shared_ptr<Entry> &slot = m_entries[path];
            if (!slot)
                slot = std::make_shared<Entry>();
            entry = slot;
        }
        std::call_once(entry->once, [&] { entry->folder = listed(path); });
        return entry->folder;
    }

private:
    struct Entry
    {
        std::once_flag once;
        Folder folder;
    };

    // The names in a folder; a file, or a folder that cannot be read, has
    // none. The kinds come from the listing itself, without a look at each
    // file.
    static Folder listed(const QString &path)
    {
        Folder folder;
        const QFileInfo info(path);
        folder.listed = !info.isDir() || info.isReadable();
        // The iterator knows each entry's kind from the listing (a link is
        // followed).
        QDirIterator entries(path,
                             QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        while (entries.hasNext()) {
            const QFileInfo entry = entries.nextFileInfo();
            const QString name = entry.fileName();
            folder.names.insert(name);
            folder.byLowerCase.insert(name.toLower(), name);
            if (entry.isDir())
                folder.folders.insert(name);
        }
        return folder;
    }

    QMutex m_mutex;
    QHash<QString, std::shared_ptr<Entry>> m_entries;
};

// Files and folders looked up with their names' case, each folder listed
// once per run.
class FileLookup
{
public:
    explicit FileLookup(FolderListings &listings) : m_listings(listings) {}

    enum class State { Found, OtherCase, Missing };
    struct Result
    {
        State state = State::Missing;
        QString actualPath; // with the names as stored
        bool isFolder = false;
    };

    // An absolute path without "." or ".." names; each folder on the way is
    // looked up once.
    const Result &find(const QString &absolutePath)
    {
        if (const auto known = m_results.constFind(absolutePath); known != m_results.cend())
            return *known;
        Result result;
        const qsizetype slash = absolutePath.lastIndexOf(u'/');
        if (slash < 0 || absolutePath.size() <= 1) {
            result = {State::Found, u"/"_s, true}; // the root
        } else {
            const Result parent = find(slash == 0 ? u"/"_s : absolutePath.first(slash));
            if (parent.state != State::Missing && parent.isFolder)
                result = entry(parent, absolutePath.mid(slash + 1));
        }
        return *m_results.insert(absolutePath, std::move(result));
    }

    bool hasEntry(const QString &folder, const QString &name)
    {
        return listing(folder).names.contains(name);
    }

private:
    // The name in a folder that was found.
    Result entry(const Result &parent, const QString &name)
    {
        const Folder &folder = listing(parent.actualPath);
        Result result;
        QString actual = name;
        if (!folder.listed) {
            const QFileInfo info(joined(parent.actualPath, name));
            if (!info.exists())
                return result;
            result.isFolder = info.isDir();
        } else if (folder.names.contains(name)) {
            result.isFolder = folder.folders.contains(name);
        } else if (const auto other = folder.byLowerCase.constFind(name.toLower());
                   other != folder.byLowerCase.cend()) {
            actual = *other;
            result.isFolder = folder.folders.contains(actual);
        } else {
            return result;
        }
        result.state =
            parent.state == State::OtherCase || actual != name ? State::OtherCase : State::Found;
        result.actualPath = joined(parent.actualPath, actual);
        return result;
    }

    static QString joined(const QString &folder, const QString &name)
    {
        return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
    }

    // Kept here too, so that a worker takes the shared lock once a folder.
    const Folder &listing(const QString &path)
    {
        auto found = m_folders.constFind(path);
        if (found == m_folders.cend())
            found = m_folders.insert(path, &m_listings.listing(path));
        return **found;
    }

    FolderListings &m_listings;
    QHash<QString, const Folder *> m_folders;
    QHash<QString, Result> m_results; // by the path looked up
};

class Checker
{
public:
    using Anchors = QHash<QString, QSet<QString>>; // by absolute path

    Checker(const QList<Page> &pages, const Options &options, const Anchors &pageAnchors,
            FolderListings &listings)
        : m_pages(pages), m_options(options), m_pageAnchors(pageAnchors),
          m_root(options.root.isEmpty() ? QString() : QDir::cleanPath(options.root)),
          m_files(listings)
    {
    }

    void check(int index, const ScannedPage &scanned, Report &report);

private:
    // A page with what its links are resolved from.
    struct PageContext
    {
        const Page &page;
        const pagelinks::PageLinks &links;
        const QSet<QString> &anchors;
        QString path;   // absolute; empty for a new document
        QString folder; // the path's folder
        QUrl url;
        QUrl base;
    };
    struct Place
    {
        const PageContext &context;
        const Page &page;
        const pagelinks::PageLinks &links;
        const pagelinks::Link &link;
    };

    std::optional<Finding> problemOf(const Place &place, Report &report);
    std::optional<QString> relativeProblem(const Place &place);
    std::optional<QString> reusedProblem(const Place &place);
    std::optional<QString> localProblem(const Place &place, const QString &path,
                                        const QString &fragment, const QString &root);
    const FileLookup::Result &lookUp(const QString &path);
    std::optional<QString> fragmentProblem(const QString &pagePath, const QString &fragment);
    const QSet<QString> &anchorsOf(const QString &path);
    void addWebLink(const Place &place, QUrl url, Report &report);

    const QList<Page> &m_pages;
    const Options &m_options;
    const Anchors &m_pageAnchors; // of the pages checked
    QString m_root;               // links may not climb above it
    FileLookup m_files;
    Anchors m_anchors;              // of other pages that links lead to
    QHash<QString, int> m_webIndex; // by address
    // What is wrong with each relative address written in the pages of one
    // folder: a site's pages link to the same pages over and over.
    QString m_verdictsFolder;
    QHash<QString, std::optional<QString>> m_verdicts;
};

Finding findingAt(const Page &page, const pagelinks::Link &link, FindingKind kind,
                  const QString &problem)
{
    return {kind,
            page.path.isEmpty() ? page.caption : page.path,
            link.span.line,
            link.span.column,
            link.span.length,
            link.raw,
            problem};
}

void Checker::check(int index, const ScannedPage &scanned, Report &report)
{
    const Page &page = m_pages[index];
    if (!scanned.problem.isEmpty()) {
        report.findings.append({FindingKind::NotChecked, page.path, 0, 0, 0, QString(),
                                u"the page cannot be read: %1"_s.arg(scanned.problem)});
        return;
    }
    ++report.pages;
    PageContext context{page, scanned.links, scanned.anchors, {}, {}, {}, {}};
    if (!page.path.isEmpty()) {
        const QFileInfo info(page.path);
        context.path = info.absoluteFilePath();
        context.folder = info.absolutePath();
        context.url = QUrl::fromLocalFile(context.path);
    }
    context.base = pagelinks::baseUrl(scanned.links, context.url);
    if (context.folder != m_verdictsFolder) {
        m_verdicts.clear();
        m_verdictsFolder = context.folder;
    }
    for (const pagelinks::Link &link : scanned.links.links) {
        ++report.links;
        if (std::optional<Finding> finding =
                problemOf({context, page, scanned.links, link}, report))
            report.findings.append(std::move(*finding));
    }
}

std::optional<Finding> Checker::problemOf(const Place &place, Report &report)
{
    const pagelinks::Link &link = place.link;
    const auto finding = [&](FindingKind kind, const QString &problem) {
        return findingAt(place.page, link, kind, problem);
    };
    const LinkScheme scheme = pagelinks::schemeOf(link.url);
    switch (scheme) {
    case LinkScheme::Mail:
    case LinkScheme::Telephone:
    case LinkScheme::Script:
    case LinkScheme::Data:
    case LinkScheme::Other:
        return finding(FindingKind::NotChecked,
                       u"%1: link, not checked"_s.arg(link.url.section(u':', 0, 0).toLower()));
    case LinkScheme::File:
        return finding(FindingKind::Broken,
                       u"a file: address leads to this computer, not to the site"_s);
    case LinkScheme::Web:
        addWebLink(place,
                   QUrl(link.url.startsWith("//"_L1) ? u"http:"_s + link.url : link.url,
                        QUrl::TolerantMode),
                   report);
        return std::nullopt;
    case LinkScheme::Relative:
        break;
    }
    if (link.url.contains(u'\\'))
        return finding(FindingKind::Broken, u"a Windows \"\\\" separator: links use \"/\""_s);
    const bool samePage = link.url.isEmpty() || link.url.startsWith(u'#');
    if (samePage && !place.links.hasBase) {
        const QString fragment = QUrl(link.url, QUrl::TolerantMode).fragment(QUrl::FullyDecoded);
        if (fragment.isEmpty() || fragment.compare("top"_L1, Qt::CaseInsensitive) == 0 ||
            place.context.anchors.contains(fragment))
            return std::nullopt;
        return finding(FindingKind::Broken,
                       u"#%1: no id or name \"%1\" in the page"_s.arg(fragment));
    }
    const PageContext &context = place.context;
    if (!context.base.isEmpty() && !context.base.isLocalFile() && !context.base.isRelative()) {
        addWebLink(place, pagelinks::resolvedUrl(place.links, link, context.url), report);
        return std::nullopt;
    }
    if (context.path.isEmpty())
        return finding(FindingKind::NotChecked,
                       u"the document has no file yet, so the link leads nowhere"_s);
    // A copy of m_root here for every link would make the workers take
    // turns at its reference count.
    QString siteRoot;
    QUrl target;
    if (link.url.startsWith(u'/')) {
        if (m_options.siteRoot.isEmpty())
            return finding(FindingKind::NotChecked,
                           u"starts at the site root, which the check was not given"_s);
        siteRoot = QDir::cleanPath(m_options.siteRoot);
        target = QUrl::fromLocalFile(siteRoot + u'/')
                     .resolved(QUrl(link.url.mid(1), QUrl::TolerantMode));
    } else if (!place.links.hasBase) {
        // Most links: a path from the page's folder.
        const std::optional<QString> problem =
            m_options.reuseVerdicts ? reusedProblem(place) : relativeProblem(place);
        if (problem)
            return finding(FindingKind::Broken, *problem);
        return std::nullopt;
    } else {
        target = pagelinks::resolvedUrl(place.links, link, context.url);
    }
    if (std::optional<QString> problem = localProblem(
            place, QDir::cleanPath(target.path(QUrl::FullyDecoded)),
            target.fragment(QUrl::FullyDecoded), siteRoot.isEmpty() ? m_root : siteRoot))
        return finding(FindingKind::Broken, *problem);
    return std::nullopt;
}

// A relative link of a page without a base, resolved without a QUrl.
std::optional<QString> Checker::relativeProblem(const Place &place)
{
    const QString &url = place.link.url;
    const qsizetype hash = url.indexOf(u'#');
    const qsizetype query = url.indexOf(u'?');
    const qsizetype pathEnd =
        query >= 0 && (hash < 0 || query < hash) ? query : (hash >= 0 ? hash : url.size());
    QString path = url.first(pathEnd);
    if (path.contains(u'%'))
        path = QUrl::fromPercentEncoding(path.toUtf8());
    QString fragment = hash >= 0 ? url.mid(hash + 1) : QString();
    if (fragment.contains(u'%'))
        fragment = QUrl::fromPercentEncoding(fragment.toUtf8());
    const PageContext &context = place.context;
    path = path.isEmpty() ? context.path : QDir::cleanPath(context.folder + u'/' + path);
    return localProblem(place, path, fragment, m_root);
}

// What relativeProblem() says depends only on the address and the page's
// folder, but for an address without a path ("?query"), which leads to the
// page itself.
std::optional<QString> Checker::reusedProblem(const Place &place)
{
    const QString &url = place.link.url;
    if (url.startsWith(u'?'))
        return relativeProblem(place);
    auto known = m_verdicts.constFind(url);
    if (known == m_verdicts.cend())
        known = m_verdicts.insert(url, relativeProblem(place));
    return *known;
}

const FileLookup::Result &Checker::lookUp(const QString &path)
{
    return m_files.find(path);
}

std::optional<QString> Checker::localProblem(const Place &place, const QString &path,
                                             const QString &fragment, const QString &root)
{
    const auto written = [&] {
        return QUrl::fromPercentEncoding(
            place.link.url.section(u'#', 0, 0).section(u'?', 0, 0).toUtf8());
    };
    if (!root.isEmpty() && !isUnder(path, root))
        return u"%1: leads out of the site's folder"_s.arg(written());
    const FileLookup::Result &found = lookUp(path);
    const QString &pageFolder = place.context.folder;
    if (found.state == FileLookup::State::Missing)
        return u"%1: no such file"_s.arg(written());
    if (found.state == FileLookup::State::OtherCase)
        return u"%1: the file is %2"_s.arg(written(),
                                           QDir(pageFolder).relativeFilePath(found.actualPath));
    QString page = found.actualPath;
    if (found.isFolder) {
        if (m_files.hasEntry(page, u"index.html"_s))
            page += "/index.html"_L1;
        else if (m_files.hasEntry(page, u"index.htm"_s))
            page += "/index.htm"_L1;
        else
            return u"%1: the folder has no index.html or index.htm"_s.arg(written());
    }
    if (!fragment.isEmpty() && isPageName(page))
        return fragmentProblem(page, fragment);
    return std::nullopt;
}

std::optional<QString> Checker::fragmentProblem(const QString &pagePath, const QString &fragment)
{
    if (fragment.compare("top"_L1, Qt::CaseInsensitive) == 0 ||
        anchorsOf(pagePath).contains(fragment))
        return std::nullopt;
    return u"#%1: no id or name \"%1\" in %2"_s.arg(fragment, QFileInfo(pagePath).fileName());
}

const QSet<QString> &Checker::anchorsOf(const QString &path)
{
    if (const auto checked = m_pageAnchors.constFind(path); checked != m_pageAnchors.cend())
        return *checked;
    auto found = m_anchors.find(path);
    if (found == m_anchors.end()) {
        Page page;
        page.path = path;
        found = m_anchors.insert(path, anchorNames(scanPage(page).links));
    }
    return *found;
}

void Checker::addWebLink(const Place &place, QUrl url, Report &report)
{
    const QString address = url.adjusted(QUrl::RemoveFragment).toString(QUrl::FullyEncoded);
    auto index = m_webIndex.constFind(address);
    if (index == m_webIndex.cend()) {
        index = m_webIndex.insert(address, int(report.webLinks.size()));
        report.webLinks.append({address, {}});
    }
    report.webLinks[*index].uses.append(
        findingAt(place.page, place.link, FindingKind::Broken, QString()));
}

// Lists the folders of the pages and every folder above them, once each.
void listFoldersOf(const QList<Page> &pages, FolderListings &listings,
                   const std::atomic_bool &cancelled)
{
    QSet<QString> folders;
    for (const Page &page : pages) {
        if (page.path.isEmpty())
            continue;
        QString folder = QDir::cleanPath(QFileInfo(page.path).absolutePath());
        while (!folders.contains(folder)) {
            folders.insert(folder);
            const qsizetype slash = folder.lastIndexOf(u'/');
            if (slash < 0 || folder.size() <= 1)
                break;
            folder = slash == 0 ? u"/"_s : folder.first(slash);
        }
    }
    QStringList shallowFirst(folders.cbegin(), folders.cend());
    std::sort(shallowFirst.begin(), shallowFirst.end());
    for (const QString &folder : std::as_const(shallowFirst)) {
        if (cancelled)
            return;
        listings.listing(folder);
    }
}

// The report of the pages from..to, looked up on a worker with its own
// caches. Each page's links are let go once looked up, so that the workers
// free them, not the thread that waits for them.
Report checkRange(const QList<Page> &pages, ScannedPage *scanned, const Options &options,
                  const Checker::Anchors &anchors, FolderListings &listings, int from, int to,
                  const std::atomic_bool &cancelled)
{
    Report report;
    Checker checker(pages, options, anchors, listings);
    for (int i = from; i < to && !cancelled; ++i) {
        checker.check(i, scanned[i], report);
        scanned[i] = {};
    }
    return report;
}

// The reports of consecutive ranges as one: each web address once.
void merge(Report &into, Report &&part, QHash<QString, int> &webIndex)
{
    into.findings.append(std::move(part.findings));
    into.pages += part.pages;
    into.links += part.links;
    for (WebLink &link : part.webLinks) {
        const auto known = webIndex.constFind(link.url);
        if (known == webIndex.cend()) {
            webIndex.insert(link.url, int(into.webLinks.size()));
            into.webLinks.append(std::move(link));
        } else {
            into.webLinks[*known].uses.append(std::move(link.uses));
        }
    }
}

} // namespace

Report checkPages(const QList<Page> &pages, const Options &options,
                  const std::atomic_bool &cancelled, const std::function<void(int, int)> &progress)
{
    Report report;
    const int total = int(pages.size());
    // Each page is read and scanned on a worker; then, once every page's
    // anchors are known, the links of ranges of pages are looked up on
    // workers too.
    QList<ScannedPage> scanned;
    scanned.reserve(total);
    FolderListings listings;
    const int perRound = pagesPerRound(total);
    for (int from = 0; from < total; from += perRound) {
        if (cancelled) {
            report.cancelled = true;
            return report;
        }
        const QList<Page> round = pages.mid(from, perRound);
        QFuture<ScannedPage> reading = QtConcurrent::mapped(round, scanPage);
        // Meanwhile this thread lists the folders the links' lookups start
        // from, which the workers would otherwise wait for together.
        if (from == 0)
            listFoldersOf(pages, listings, cancelled);
        reading.waitForFinished();
        scanned.append(reading.results());
        if (progress)
            progress(int(scanned.size()), total);
    }
    Checker::Anchors anchors;
    for (int i = 0; i < total; ++i) {
        if (!pages[i].path.isEmpty() && scanned[i].problem.isEmpty())
            anchors.insert(scanned[i].absolutePath, scanned[i].anchors);
    }
    QList<std::pair<int, int>> ranges;
    const int perRange =
        std::max(FewestPagesPerLookup, (total + QThread::idealThreadCount() - 1) /
                                           std::max(1, QThread::idealThreadCount()));
    for (int from = 0; from < total; from += perRange)
        ranges.append({from, std::min(total, from + perRange)});
    ScannedPage *scannedPages = scanned.data();
    QList<Report> parts = QtConcurrent::blockingMapped(ranges, [&](std::pair<int, int> range) {
        return checkRange(pages, scannedPages, options, anchors, listings, range.first,
                          range.second, cancelled);
    });
    QHash<QString, int> webIndex;
    for (Report &part : parts)
        merge(report, std::move(part), webIndex);
    report.cancelled = cancelled;
    return report;
}

QString summary(const QList<Finding> &findings, int pages)
{
    int broken = 0;
    QSet<QString> brokenPages;
    for (const Finding &finding : findings) {
        if (finding.kind == FindingKind::Broken) {
            ++broken;
            brokenPages.insert(finding.page);
        }
    }
    const QString ofPages = pages == 1 ? u"1 page"_s : u"%1 pages"_s.arg(pages);
    if (broken == 0)
        return u"No broken links in %1"_s.arg(ofPages);
    return u"%1 broken link%2 in %3 of %4"_s.arg(broken)
        .arg(broken == 1 ? "" : "s")
        .arg(brokenPages.size())
        .arg(ofPages);
}

} // namespace orvex::linkcheck
