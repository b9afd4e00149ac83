/*
 * Renames or moves a page of a project and rewrites the relative links that the move would break.
 * Constructing a PageMove checks the request, reads the pages and plans the edits without changing
 * anything; TPageMoveDlg then lists the planned changes, and carryOut performs them. The edits are
 * positions in the text as it was read, so carryOut first makes sure that no page changed in
 * between. It renames the file before touching any link, so a failed rename leaves everything as
 * it was. movePageTo runs these steps in order for both commands.
 */
#include "tools/pagemoves.h"

#include "documents/docinfo.h"
#include "documents/documenthost.h"
#include "documents/documents.h"
#include "editor/memo.h"
#include "files/filenames.h"
#include "pages/pagelinks.h"
#include "pages/starttags.h"
#include "ui/dialogs.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextDocument>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <QtConcurrent>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>

namespace orvex::tools {

namespace {

// --- the links of a page --------------------------------------------------------

// A link's address as it stands in the text, and as it reads.
struct PageLink
{
    qsizetype start = 0;
    // Measured in the raw text, so it can differ from the size of url: "a&amp;b" has length 7 but
    // reads as the three characters "a&b".
    qsizetype length = 0;
    QString url; // character references read
    pagelinks::LinkKind kind = pagelinks::LinkKind::Attribute;
    // Decides how "&" is written, since character references are read in attributes but not in a
    // STYLE element.
    bool inAttribute = true; // not in a STYLE element
};

struct PageLinks
{
    std::vector<PageLink> links;
    std::optional<PageLink> base; // the first BASE HREF
};

// The address of the first BASE with an HREF, whose span the link scanner
// does not keep: a moved page's relative base is rewritten.
std::optional<PageLink> baseOf(QStringView text)
{
    // Once a base is found later ones are passed over, and a BASE without an HREF value does not
    // count as the first.
    std::optional<PageLink> base;
    starttags::forEachStartTag(text, [&](const starttags::StartTag &tag) {
        if (base || tag.name != u"base")
            return;
        const starttags::Attribute *href =
            starttags::attributeNamed(text, tag, QLatin1StringView("href"));
        if (!href || href->valueStart < 0)
            return;
        // Blanks around the address stay outside the span, so an edit replaces the address and
        // leaves them alone.
        qsizetype start = href->valueStart;
        qsizetype end = href->valueEnd;
        while (start < end && text[start].isSpace())
            ++start;
        while (end > start && text[end - 1].isSpace())
            --end;
        base = PageLink{start, end - start, starttags::attributeValue(text, *href)};
    });
    return base;
}

PageLinks linksOf(QStringView text)
{
    const pagelinks::PageLinks scanned = pagelinks::scanLinks(text);
    PageLinks found;
    for (const pagelinks::Link &link : scanned.links) {
        // An empty attribute name marks a link that came from a STYLE element.
        found.links.push_back(
            {link.span.start, link.span.length, link.url, link.kind, !link.attribute.isEmpty()});
    }
    if (scanned.hasBase)
        found.base = baseOf(text);
    return found;
}

// --- addresses ------------------------------------------------------------------------

// A reference that names a file relative to the page or its base: no
// scheme, not from the root, no Windows separators, and more than a
// fragment or a query.
bool isRelativeFileReference(const QString &url)
{
    // The test for a leading "/" also turns away addresses such as "//host/page", which name
    // another host.
    if (url.isEmpty() || url.startsWith(u'#') || url.startsWith(u'?') || url.startsWith(u'/') ||
        url.contains(u'\\'))
        return false;
    // Addresses such as "mailto:someone" or "https:..." are ruled out by their scheme.
    const QUrl parsed(url);
    return parsed.isValid() && parsed.scheme().isEmpty() && parsed.isRelative();
}

// The local file a reference leads to from a base; empty when none.
QString targetOf(const QUrl &base, const QString &url)
{
    if (!isRelativeFileReference(url))
        return {};
    // The base may be a web address, in which case the reference leads to no local file and the
    // link is left alone.
    const QUrl target = base.resolved(QUrl(url));
    if (!target.isLocalFile())
        return {};
    // Query and fragment are not part of the local path, and "/site/a/../b.htm" becomes
    // "/site/b.htm", so the result can be compared with the cleaned path of the page being moved.
    return QDir::cleanPath(target.toLocalFile());
}

// The folder that relative references of a base start from, ending in "/".
QString folderOf(const QUrl &base)
{
    // For the page /site/a/p.htm this gives "/site/a/"; a base that already ends in "/" stays
    // whole.
    QString folder = base.adjusted(QUrl::RemoveFilename | QUrl::RemoveQuery | QUrl::RemoveFragment)
                         .toLocalFile();
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

// A path as the link writes it: what would end or change the address
// escaped (in a srcset also the comma, in url(...) the parentheses), every
// other character as it is.
QString addressText(const QString &path, const PageLink &link)
{
    QString text;
    for (const QChar c : path) {
        switch (c.unicode()) {
        case '&':
            // In an attribute a bare "&" could begin a character reference. A STYLE element does
            // not read references, so there the character is percent-encoded.
            text += link.inAttribute ? QStringLiteral("&amp;") : QStringLiteral("%26");
            break;
        case ',':
            // A comma separates the entries of a srcset, so one inside a file name has to be
            // escaped there.
            text += link.kind == pagelinks::LinkKind::SrcsetEntry ? QStringLiteral("%2C")
                                                                  : QStringLiteral(",");
            break;
        case '(':
        case ')':
            // A bare parenthesis could end an unquoted url(...) early.
            if (link.kind == pagelinks::LinkKind::StyleUrl)
                text += c == u'(' ? QStringLiteral("%28") : QStringLiteral("%29");
            else
                text += c;
            break;
        case ' ':
        case '%':
        case '#':
        case '?':
        case '"':
        case '\'':
        case '<':
        case '>':
            // These characters all have two-digit hexadecimal codes, so no padding is needed: a
            // blank gives "%20" and "#" gives "%23". Escaping "%" itself as "%25" keeps a file
            // name that contains one from being read as an escape.
            text += u'%' + QString::number(c.unicode(), 16).toUpper();
            break;
        default:
            text += c;
        }
    }
    return text;
}

// The new address of a link: the path from the folder to the target, then
// the query and the fragment of the old address as they were written. A
// folder's address keeps its closing "/".
QString newAddress(const QString &folder, const QString &target, QStringView oldText,
                   const PageLink &link, bool folderAddress)
{
    static const QRegularExpression QueryOrFragment(QStringLiteral("[?#]"));
    // From /site/b to /site/a/img.png this gives "../a/img.png".
    QString path = QDir(folder).relativeFilePath(target);
    // Looked for in the raw text rather than in link.url, so that a tail like "?a=1&amp;b=2" is
    // copied with its spelling intact.
    const qsizetype tail = oldText.toString().indexOf(QueryOrFragment);
    // The target is the folder itself. The target paths are cleaned, which removes a closing "/",
    // so a folder's address gets it back here.
    if (path == u".")
        path = QStringLiteral("./");
    else if (folderAddress && !path.endsWith(u'/'))
        path += u'/';
    // Just the path goes through addressText; escaping the tail would turn its "?" or "#" into
    // part of the file name.
    return addressText(path, link) + (tail < 0 ? QString() : oldText.sliced(tail).toString());
}

// Whether an address names a folder: its path ends in "/".
bool isFolderAddress(const QString &url)
{
    static const QRegularExpression QueryOrFragment(QStringLiteral("[?#]"));
    // The tail is cut off first, so "page.htm?dir=a/" does not count as a folder while "docs/#top"
    // does.
    const qsizetype tail = url.indexOf(QueryOrFragment);
    return (tail < 0 ? url : url.first(tail)).endsWith(u'/');
}

int lineAt(QStringView text, qsizetype position)
{
    // Counts the line feeds before the position, so the first line is 1; the text must use LF
    // breaks.
    return int(std::count(text.begin(), text.begin() + position, u'\n')) + 1;
}

// Renaming changes the entries of folders, so the constructor asks this of both the old and the
// new one.
bool writableFolder(const QString &folder)
{
    const QFileInfo info(folder);
    return info.isDir() && info.isWritable();
}

// Renames without replacing a file that took the name meanwhile.
QString renameFile(const QString &from, const QString &to)
{
    // Returns an empty string on success, otherwise the system's message.
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    // The kernel tests for the name and renames in one step, so a file created after the earlier
    // checks is not overwritten.
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) ==
        0)
        return {};
    // These two codes mean that the flag or the call is not supported, and lead to the fallback.
    // Any other error is final, including the one for a target on another file system.
    if (errno != EINVAL && errno != ENOSYS)
        return QString::fromLocal8Bit(std::strerror(errno));
    // A file system without the flag: a new hard link fails on a taken name.
    if (::link(source.constData(), target.constData()) != 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    ::unlink(source.constData());
    return {};
}

} // namespace

// --- reading the pages and working out the changes ---------------------------------

struct PageMove::Page
{
    QString path;
    TMemo *editor = nullptr;     // when the page is open
    // Compared again in checkUnchanged; any edit of the document since then makes the stored
    // positions unusable.
    int revision = -1;           // of the editor's text when it was read
    // Also the record that unchangedProblem compares with the file before the move.
    filesearch::FileResult read; // of a page not open
    QString text;
    std::vector<TextEdit> edits; // in the text, ascending
    QList<LinkChange> changes;   // the same, for the list
};

PageMove::PageMove(const QString &from, const QString &to, const QStringList &pages,
                   const QString &projectFolder, DocumentList &documents)
    : m_documents(documents), m_from(QDir::cleanPath(from)), m_to(QDir::cleanPath(to))
{
    const QString toFolder = QFileInfo(m_to).absolutePath();
    const QString fromFolder = QFileInfo(m_from).absolutePath();
    // The test below adds "/" to the root, so that /site2/p.htm does not pass as lying in /site.
    // An empty root, as for an unsaved project without pages, sets no limit.
    const QString root = QDir::cleanPath(projectFolder);
    if (!pages.contains(from))
        m_problem = QStringLiteral("%1 is not a page of the project.").arg(from);
    else if (m_to == m_from)
        m_problem = QStringLiteral("%1 already has that name.").arg(fileNamePart(m_from));
    else if (fileNamePart(m_to).isEmpty())
        m_problem = QStringLiteral("The page needs a file name.");
    else if (!root.isEmpty() && !m_to.startsWith(root + u'/'))
        m_problem = QStringLiteral("%1 is outside the project's folder %2.").arg(m_to, root);
    else if (!QFileInfo(m_from).isFile())
        m_problem = QStringLiteral("%1 cannot be found.").arg(m_from);
    else if (QFileInfo::exists(m_to) || QFileInfo(m_to).isSymLink())
        m_problem = QStringLiteral("There is already a file named %1.").arg(m_to);
    else if (!QFileInfo(toFolder).isDir())
        m_problem = QStringLiteral("The folder %1 does not exist.").arg(toFolder);
    else if (!writableFolder(toFolder))
        m_problem = QStringLiteral("The folder %1 cannot be written.").arg(toFolder);
    else if (!writableFolder(fromFolder))
        m_problem = QStringLiteral("The folder %1 cannot be written.").arg(fromFolder);
    // The first problem found ends the construction; the object then just reports it, and carryOut
    // returns it without acting.
    if (!m_problem.isEmpty())
        return;
    readPages(pages);
    if (!m_problem.isEmpty())
        return;
    // Each page is scanned on a worker thread; the list keeps the pages' order.
    QtConcurrent::blockingMap(m_pages, [this](Page &page) { planPage(page); });
    // Gathered after the parallel step, on this thread: each worker writes to its own page, and
    // m_changes is shared.
    for (const Page &page : m_pages)
        m_changes.append(page.changes);
    // Just files that will be written on disk are tested. An open page is changed in its editor,
    // so a read-only file does not stop the move at this point.
    for (const Page &page : m_pages) {
        if (!page.editor && !page.edits.empty() && !QFileInfo(page.path).isWritable()) {
            m_problem = QStringLiteral("%1 cannot be written.").arg(page.path);
            return;
        }
    }
}

// Defined here, after Page, because destroying the pages needs the complete type.
PageMove::~PageMove() = default;

void PageMove::readPages(const QStringList &pages)
{
    // A page listed twice would have the same edits applied to it twice.
    QStringList unique;
    for (const QString &path : pages) {
        if (!unique.contains(path))
            unique << path;
    }
    QStringList onDisk;
    for (const QString &path : unique) {
        // An open page is read from its editor, so links the user has not saved yet are planned
        // for too. A listed page that is neither open nor on disk is passed over.
        const int index = m_documents.GetIndexOf(path);
        if (index >= 0) {
            TMemo *editor = m_documents.DocList()[size_t(index)]->Editor;
            m_pages.push_back(
                {path, editor, editor->document()->revision(), {}, editor->text(), {}, {}});
        } else if (QFileInfo::exists(path)) {
            onDisk << path;
        }
    }
    // The files are read in parallel, but the results keep the order of onDisk.
    const QList<filesearch::SearchedText> read =
        QtConcurrent::blockingMapped(onDisk, &filesearch::readSearchedText);
    for (const filesearch::SearchedText &stored : read) {
        // A picture or another binary file of the project holds no links.
        if (stored.file.problem == u"binary file" && QDir::cleanPath(stored.file.path) != m_from)
            continue;
        // One unreadable page stops the whole move, since its links could not be looked at. A
        // binary file is an exception unless it is the page being moved.
        if (!stored.file.problem.isEmpty()) {
            m_problem =
                QStringLiteral("%1 cannot be read: %2.").arg(stored.file.path, stored.file.problem);
            return;
        }
        m_pages.push_back({stored.file.path, nullptr, -1, stored.file, stored.text, {}, {}});
    }
}

std::vector<TextEdit> linkEditsForMove(QStringView text, const QString &pagePath,
                                       const QString &from, const QString &to)
{
    std::vector<TextEdit> edits;
    const PageLinks links = linksOf(text);
    const bool moved = pagePath == from;
    const QUrl pageUrl = QUrl::fromLocalFile(pagePath);
    // A relative base is itself resolved against the page; without a base the page's own address
    // serves.
    const QUrl base = links.base ? pageUrl.resolved(QUrl(links.base->url)) : pageUrl;
    const QUrl newPageUrl = QUrl::fromLocalFile(moved ? to : pagePath);
    // A relative base follows the page: it is rewritten to lead to the same
    // folder, and the links that start from it stay as they are.
    std::optional<QUrl> newBase;
    // A base that is not relative to the page leads to the same place after the move and needs no
    // edit.
    if (moved && links.base && isRelativeFileReference(links.base->url) && base.isLocalFile()) {
        const QString baseFolder = QDir::cleanPath(folderOf(base));
        // With a base of "img/", the same move from /site/a to /site/b writes "../a/img/".
        const QString address =
            newAddress(folderOf(newPageUrl), baseFolder,
                       text.mid(links.base->start, links.base->length), *links.base, true);
        edits.push_back({int(links.base->start), int(links.base->length), address});
        newBase = base;
    }
    // Where the links will be read from afterwards: the same folder as before when the base is
    // rewritten or stays, otherwise the page's new place. For a page that does not move, that is
    // its present address.
    const QUrl linkBase = newBase ? *newBase : (links.base ? base : newPageUrl);
    for (const PageLink &link : links.links) {
        // Resolved against the old base, since this is what the link means today.
        const QString target = targetOf(base, link.url);
        if (target.isEmpty())
            continue;
        // Links to the moved page follow it, in other pages and in the page itself: "a/p.htm#top"
        // in /site/index.htm becomes "b/p.htm#top".
        const QString newTarget = target == from ? to : target;
        // The link still leads there from where it will be read.
        if (targetOf(linkBase, link.url) == newTarget)
            continue;
        const QStringView oldText = text.mid(link.start, link.length);
        edits.push_back(
            {int(link.start), int(link.length),
             newAddress(folderOf(linkBase), newTarget, oldText, link, isFolderAddress(link.url))});
    }
    // The edit of the base was added first, although links may stand before it in the text.
    std::sort(edits.begin(), edits.end(),
              [](const TextEdit &a, const TextEdit &b) { return a.position < b.position; });
    return edits;
}

// Runs on several threads at once: it reads just the two paths of the move and writes to the page
// it was given, and must stay that way.
void PageMove::planPage(Page &page) const
{
    const QStringView text = page.text;
    page.edits = linkEditsForMove(text, page.path, m_from, m_to);
    for (const TextEdit &edit : page.edits) {
        // Line and old text are taken from the text as read, which the edits have not touched yet.
        page.changes.append({page.path, lineAt(text, edit.position),
                             text.mid(edit.position, edit.length).toString(), edit.text});
    }
}

int PageMove::pagesChanged() const
{
    return int(std::count_if(m_pages.cbegin(), m_pages.cend(),
                             [](const Page &page) { return !page.edits.empty(); }));
}

// Time passes while the list of changes is open. Pages without edits are tested as well, since a
// link added meanwhile might need one. An empty result means nothing changed.
QString PageMove::checkUnchanged() const
{
    // exists() follows a symbolic link and is false when its target is gone, so the second test
    // catches a name taken by a dangling link.
    if (QFileInfo::exists(m_to) || QFileInfo(m_to).isSymLink())
        return QStringLiteral("There is already a file named %1.").arg(m_to);
    for (const Page &page : m_pages) {
        if (page.editor) {
            // The order of these tests matters: the page may have been closed and its editor
            // deleted, so the stored pointer is used only once the document list still holds that
            // very editor.
            const int index = m_documents.GetIndexOf(page.path);
            if (index < 0 || m_documents.DocList()[size_t(index)]->Editor != page.editor ||
                page.editor->document()->revision() != page.revision)
                return QStringLiteral("%1 changed since it was read.").arg(page.path);
            continue;
        }
        if (const QString problem = filesearch::unchangedProblem(page.read); !problem.isEmpty())
            return QStringLiteral("%1 %2.").arg(page.path, problem);
    }
    return {};
}

// Returns an empty string when everything succeeded. Up to and including the rename a problem
// means that nothing was changed; after it the page stays at its new name, and the links that
// could not be written are named.
QString PageMove::carryOut()
{
    if (!m_problem.isEmpty())
        return m_problem;
    if (const QString problem = checkUnchanged(); !problem.isEmpty())
        return problem + QStringLiteral(" Nothing was changed.");
    if (const QString problem = renameFile(m_from, m_to); !problem.isEmpty())
        return QStringLiteral("%1 could not be renamed: %2. Nothing was changed.")
            .arg(m_from, problem);

    // The pointers lead into m_pages, which must not grow or shrink until the writing is done.
    QList<Page *> onDisk;
    for (Page &page : m_pages) {
        if (page.edits.empty())
            continue;
        if (page.editor) {
            applyEdits(*page.editor, page.edits);
            continue;
        }
        // The file has already been renamed, so its edits must be written under the new name.
        if (page.path == m_from)
            page.read.path = m_to;
        onDisk << &page;
    }
    // The files are written on all cores, as Replace in Files writes them.
    filesearch::WriteChoices choices;
    choices.copies = m_documents.host().safetyCopies();
    // Runs on worker threads, so the choices are captured by value and the page is only read.
    const auto write = [choices](const Page *page) {
        // The file's text has LF breaks; the positions are in it as read.
        QList<filesearch::SpanReplacement> spans;
        for (const TextEdit &edit : page->edits)
            spans.append({edit.position, edit.length, edit.text});
        return filesearch::replaceSpansInFile(page->read, spans, choices);
    };
    // One file that fails does not stop the others; the failures are collected for a single
    // message.
    QStringList failed;
    for (const filesearch::FileReplaced &replaced : QtConcurrent::blockingMapped(onDisk, write)) {
        if (!replaced.problem.isEmpty())
            failed << QStringLiteral("%1: %2").arg(replaced.path, replaced.problem);
    }
    // The document list still knows the page by its old path, so it is looked up by that and then
    // told the new one.
    const int index = m_documents.GetIndexOf(m_from);
    if (index >= 0) {
        m_documents.DocList()[size_t(index)]->fileMoved(m_to);
        // Taken before the tabs are rebuilt and selected again afterwards, so that the user stays
        // on the same document.
        const int current = m_documents.CurrIndex();
        m_documents.DisplayTabs();
        if (current >= 0)
            m_documents.selectFileTab(current);
    }
    if (failed.isEmpty())
        return {};
    return QStringLiteral("%1 is now %2, but the links of these files could not be changed:\n%3")
        .arg(m_from, m_to, failed.join(u'\n'));
}

// A saved project has the folder of its own file; otherwise the deepest folder holding all the
// pages is used. Pages in /w/site/a and /w/site/b give /w/site. With no pages the result is a null
// string.
QString projectFolder(const QString &projectName, const QStringList &pages)
{
    if (!projectName.isEmpty())
        return QFileInfo(projectName).absolutePath();
    QString common;
    for (const QString &page : pages) {
        const QString folder = QFileInfo(page).absolutePath();
        // Null means that no page has been seen yet; the first page's folder is the starting
        // point.
        if (common.isNull()) {
            common = folder;
            continue;
        }
        // Climbs one folder at a time until the page's folder lies within. The root needs its own
        // test, because no path begins with "//" here and the loop would not end.
        while (common != folder && !folder.startsWith(common + u'/') && common != u"/")
            common = QFileInfo(common).absolutePath();
    }
    return common;
}

// --- the list of changes ----------------------------------------------------------

TPageMoveDlg::TPageMoveDlg(const PageMove &move, MoveKind kind, QWidget *parent)
    : QDialog(parent), m_summary(new QLabel(this)), m_list(new QTreeWidget(this))
{
    setObjectName(QStringLiteral("PageMoveDlg"));
    const bool rename = kind == MoveKind::Rename;
    setWindowTitle(rename ? QStringLiteral("Rename Page") : QStringLiteral("Move Page"));
    // Counts single links, while pagesChanged() counts pages: three links in one page read "3
    // links in 1 page".
    const int count = int(move.changes().size());
    m_summary->setText(
        count == 0 ? QStringLiteral("%1 becomes %2. No link changes.").arg(move.from(), move.to())
                   : QStringLiteral("%1 becomes %2. %3 %4 in %5 %6 change:")
                         .arg(move.from(), move.to(), QString::number(count),
                              count == 1 ? QStringLiteral("link") : QStringLiteral("links"),
                              QString::number(move.pagesChanged()),
                              move.pagesChanged() == 1 ? QStringLiteral("page")
                                                       : QStringLiteral("pages")));
    m_summary->setWordWrap(true);
    m_summary->setObjectName(QStringLiteral("Summary"));
    m_list->setObjectName(QStringLiteral("ChangeList"));
    m_list->setAccessibleName(QStringLiteral("Link changes"));
    m_list->setHeaderLabels({QStringLiteral("File"), QStringLiteral("Line"),
                             QStringLiteral("Old link"), QStringLiteral("New link")});
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    QList<QTreeWidgetItem *> rows;
    for (const LinkChange &change : move.changes()) {
        // The rows hold copies of the texts, so the list does not refer back to the move.
        rows << new QTreeWidgetItem(
            QStringList{change.file, QString::number(change.line), change.oldLink, change.newLink});
    }
    // Added in one call rather than row by row, which spares the view an update for each.
    m_list->addTopLevelItems(rows);
    // Sized once to the rows in view: sizing to every row of a long list
    // would keep the user waiting.
    for (int column = 0; column < m_list->columnCount(); ++column)
        m_list->resizeColumnToContents(column);
    m_summary->setBuddy(m_list);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    QPushButton *ok = buttons->button(QDialogButtonBox::Ok);
    ok->setText(rename ? QStringLiteral("&Rename") : QStringLiteral("&Move"));
    ok->setObjectName(QStringLiteral("OKBtn"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("CancelBtn"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_summary);
    layout->addWidget(m_list);
    layout->addWidget(buttons);
    resize(640, 360);
    // Return confirms the move as soon as the window opens.
    ok->setDefault(true);
    ok->setFocus();
}

QString TPageMoveDlg::summary() const
{
    return m_summary->text();
}

// --- the commands -------------------------------------------------------------------

std::optional<QString> movePageTo(Dialogs &dialogs, DocumentList &documents,
                                  const QStringList &pages, const QString &projectFolder,
                                  const QString &page, const QString &to, MoveKind kind)
{
    // The pages are read and the changes planned here, so a request that cannot be met is reported
    // before any list is shown.
    PageMove move(page, to, pages, projectFolder, documents);
    if (!move.problem().isEmpty()) {
        dialogs.messageBox(MsgType::Error, move.problem(), MsgButtons::Ok);
        return std::nullopt;
    }
    // Over the window that asked (the project window stays on top).
    TPageMoveDlg window(move, kind, QApplication::activeWindow());
    if (dialogs.execDialog(window) != QDialog::Accepted)
        return std::nullopt;
    const QString problem = move.carryOut();
    if (!problem.isEmpty())
        dialogs.messageBox(MsgType::Error, problem, MsgButtons::Ok);
    // Judged by the files rather than by the message: carryOut also reports a problem when the
    // page was moved but some links were not written, and the caller then still needs the new
    // path.
    if (QFileInfo::exists(move.to()) && !QFileInfo::exists(move.from()))
        return move.to();
    return std::nullopt;
}

std::optional<QString> renamePage(Dialogs &dialogs, DocumentList &documents,
                                  const QStringList &pages, const QString &projectFolder,
                                  const QString &page)
{
    // The query starts with the present name and puts the user's entry in the same variable.
    QString name = fileNamePart(page);
    if (!dialogs.inputQuery(QStringLiteral("Rename"),
                            QStringLiteral("New name of %1:").arg(fileNamePart(page)), name))
        return std::nullopt;
    name = name.trimmed();
    if (name.isEmpty())
        return std::nullopt;
    // A "/" would turn the rename into a move, and "." and ".." name folders rather than files.
    if (name.contains(u'/') || name == u"." || name == u"..") {
        dialogs.messageBox(MsgType::Error,
                           QStringLiteral("A name cannot hold \"/\": use Move to... to move the "
                                          "page to another folder."),
                           MsgButtons::Ok);
        return std::nullopt;
    }
    // The name is joined to the page's present folder. An unchanged name is not caught here but
    // refused by PageMove.
    const QString to = QFileInfo(page).absolutePath() + u'/' + name;
    return movePageTo(dialogs, documents, pages, projectFolder, page, to, MoveKind::Rename);
}

std::optional<QString> movePage(Dialogs &dialogs, DocumentList &documents, const QStringList &pages,
                                const QString &projectFolder, const QString &page)
{
    const std::optional<QString> to = dialogs.saveFileName(
        {QStringLiteral("Move to"), QStringLiteral("HTML Files|*.htm;*.html|All Files|*.*"),
         QString(), page, false});
    if (!to)
        return std::nullopt;
    // The path picked may still be refused, for instance when it is taken or lies outside the
    // project's folder; PageMove decides that.
    return movePageTo(dialogs, documents, pages, projectFolder, page, *to, MoveKind::Move);
}

} // namespace orvex::tools
