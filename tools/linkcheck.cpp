#include "tools/linkcheck.h"

#include "tools/filesearch.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QUrl>
#include <QtConcurrent/QtConcurrentMap>

#include <optional>

namespace orvex::linkcheck {

namespace {

using namespace Qt::StringLiterals;
using pagelinks::LinkScheme;

// Pages read at once between two looks at Cancel and the progress.
constexpr int PagesPerRound = 64;

struct ScannedPage
{
    QString problem;
    pagelinks::PageLinks links;
};

ScannedPage scanPage(const Page &page)
{
    ScannedPage scanned;
    if (page.hasText) {
        scanned.links = pagelinks::scanLinks(page.text);
        return scanned;
    }
    const filesearch::StoredText stored = filesearch::readStoredText(page.path);
    if (!stored.problem.isEmpty())
        scanned.problem = stored.problem;
    else
        scanned.links = pagelinks::scanLinks(stored.text);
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
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == "html"_L1 || suffix == "htm"_L1 || suffix == "xhtml"_L1 ||
           suffix == "shtml"_L1;
}

bool isUnder(const QString &path, const QString &folder)
{
    return folder.isEmpty() || path == folder ||
           path.startsWith(folder.endsWith(u'/') ? folder : folder + u'/');
}

// Files and folders looked up with their names' case, each folder listed
// once per run.
class FileLookup
{
public:
    enum class State { Found, OtherCase, Missing };
    struct Result
    {
        State state = State::Missing;
        QString actualPath; // with the names as stored
        bool isFolder = false;
    };

    Result find(const QString &absolutePath)
    {
        Result result;
        QString current = u"/"_s;
        bool otherCase = false;
        for (const QString &name : absolutePath.split(u'/', Qt::SkipEmptyParts)) {
            const Folder &folder = listing(current);
            QString actual;
            if (!folder.listed) {
                if (!QFileInfo::exists(joined(current, name)))
                    return result;
                actual = name;
            } else if (folder.names.contains(name)) {
                actual = name;
            } else if (const auto other = folder.byLowerCase.constFind(name.toLower());
                       other != folder.byLowerCase.cend()) {
                actual = *other;
                otherCase = true;
            } else {
                return result;
            }
            current = joined(current, actual);
        }
        result.state = otherCase ? State::OtherCase : State::Found;
        result.actualPath = current;
        result.isFolder = listing(current).isFolder;
        return result;
    }

    bool hasEntry(const QString &folder, const QString &name)
    {
        return listing(folder).names.contains(name);
    }

private:
    struct Folder
    {
        bool listed = false;
        bool isFolder = false;
        QSet<QString> names;
        QHash<QString, QString> byLowerCase;
    };

    static QString joined(const QString &folder, const QString &name)
    {
        return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
    }

    const Folder &listing(const QString &path)
    {
        auto found = m_folders.find(path);
        if (found != m_folders.end())
            return *found;
        Folder folder;
        const QFileInfo info(path);
        folder.isFolder = info.isDir();
        if (folder.isFolder) {
            QDir dir(path);
            folder.listed = dir.isReadable();
            const QStringList names = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                                    QDir::NoDotAndDotDot);
            for (const QString &name : names) {
                folder.names.insert(name);
                folder.byLowerCase.insert(name.toLower(), name);
            }
        } else {
            folder.listed = true; // a file lists nothing
        }
        return *m_folders.insert(path, std::move(folder));
    }

    QHash<QString, Folder> m_folders;
};

class Checker
{
public:
    Checker(const QList<Page> &pages, const Options &options) : m_pages(pages), m_options(options)
    {
    }

    void check(int index, const ScannedPage &scanned, Report &report);
    void addAnchors(int index, const ScannedPage &scanned)
    {
        if (!m_pages[index].path.isEmpty() && scanned.problem.isEmpty())
            m_anchors.insert(QFileInfo(m_pages[index].path).absoluteFilePath(),
                             anchorNames(scanned.links));
    }

private:
    struct Place
    {
        const Page &page;
        const pagelinks::PageLinks &links;
        const pagelinks::Link &link;
    };

    std::optional<Finding> problemOf(const Place &place, Report &report);
    std::optional<QString> localProblem(const Place &place, const QUrl &target,
                                        const QString &root);
    std::optional<QString> fragmentProblem(const QString &pagePath, const QString &fragment);
    const QSet<QString> &anchorsOf(const QString &path);
    void addWebLink(const Place &place, QUrl url, Report &report);

    const QList<Page> &m_pages;
    const Options &m_options;
    FileLookup m_files;
    QHash<QString, QSet<QString>> m_anchors; // by absolute path
    QHash<QString, int> m_webIndex;          // by address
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
    for (const pagelinks::Link &link : scanned.links.links) {
        ++report.links;
        if (std::optional<Finding> finding = problemOf({page, scanned.links, link}, report))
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
            anchorNames(place.links).contains(fragment))
            return std::nullopt;
        return finding(FindingKind::Broken,
                       u"#%1: no id or name \"%1\" in the page"_s.arg(fragment));
    }
    const QString pagePath =
        place.page.path.isEmpty() ? QString() : QFileInfo(place.page.path).absoluteFilePath();
    const QUrl pageUrl = pagePath.isEmpty() ? QUrl() : QUrl::fromLocalFile(pagePath);
    const QUrl base = pagelinks::baseUrl(place.links, pageUrl);
    if (!base.isEmpty() && !base.isLocalFile() && !base.isRelative()) {
        addWebLink(place, pagelinks::resolvedUrl(place.links, link, pageUrl), report);
        return std::nullopt;
    }
    if (pagePath.isEmpty())
        return finding(FindingKind::NotChecked,
                       u"the document has no file yet, so the link leads nowhere"_s);
    QUrl target;
    QString root = m_options.root;
    if (link.url.startsWith(u'/')) {
        if (m_options.siteRoot.isEmpty())
            return finding(FindingKind::NotChecked,
                           u"starts at the site root, which the check was not given"_s);
        root = QDir::cleanPath(m_options.siteRoot);
        target =
            QUrl::fromLocalFile(root + u'/').resolved(QUrl(link.url.mid(1), QUrl::TolerantMode));
    } else {
        target = pagelinks::resolvedUrl(place.links, link, pageUrl);
    }
    if (std::optional<QString> problem = localProblem(place, target, root))
        return finding(FindingKind::Broken, *problem);
    return std::nullopt;
}

std::optional<QString> Checker::localProblem(const Place &place, const QUrl &target,
                                             const QString &root)
{
    const QString path = QDir::cleanPath(target.path(QUrl::FullyDecoded));
    const QString fragment = target.fragment(QUrl::FullyDecoded);
    QString written = place.link.url.section(u'#', 0, 0).section(u'?', 0, 0);
    written = QUrl::fromPercentEncoding(written.toUtf8());
    if (!root.isEmpty() && !isUnder(path, QDir::cleanPath(root)))
        return u"%1: leads out of the site's folder"_s.arg(written);
    FileLookup::Result found = m_files.find(path);
    const QString pageFolder = QFileInfo(place.page.path).absolutePath();
    if (found.state == FileLookup::State::Missing)
        return u"%1: no such file"_s.arg(written);
    if (found.state == FileLookup::State::OtherCase)
        return u"%1: the file is %2"_s.arg(written,
                                           QDir(pageFolder).relativeFilePath(found.actualPath));
    QString page = found.actualPath;
    if (found.isFolder) {
        if (m_files.hasEntry(page, u"index.html"_s))
            page += "/index.html"_L1;
        else if (m_files.hasEntry(page, u"index.htm"_s))
            page += "/index.htm"_L1;
        else
            return u"%1: the folder has no index.html or index.htm"_s.arg(written);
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

} // namespace

Report checkPages(const QList<Page> &pages, const Options &options,
                  const std::atomic_bool &cancelled, const std::function<void(int, int)> &progress)
{
    Report report;
    const int total = int(pages.size());
    // Each page is read and scanned on a worker; the links are looked up
    // here, once every page's anchors are known.
    QList<ScannedPage> scanned;
    scanned.reserve(total);
    for (int from = 0; from < total; from += PagesPerRound) {
        if (cancelled) {
            report.cancelled = true;
            return report;
        }
        const QList<Page> round = pages.mid(from, PagesPerRound);
        scanned.append(QtConcurrent::blockingMapped(round, scanPage));
        if (progress)
            progress(int(scanned.size()), total);
    }
    Checker checker(pages, options);
    for (int i = 0; i < total; ++i)
        checker.addAnchors(i, scanned[i]);
    for (int i = 0; i < total; ++i) {
        if (cancelled) {
            report.cancelled = true;
            return report;
        }
        checker.check(i, scanned[i], report);
    }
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
