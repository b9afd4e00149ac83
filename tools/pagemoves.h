#pragma once

#include "tags/edits.h"
#include "tools/filesearch.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class QLabel;
class QPushButton;
class QTreeWidget;

namespace orvex {

class Dialogs;
class DocumentList;
class TMemo;

namespace tools {

// One link that a page's rename or move rewrites.
struct LinkChange
{
    QString file; // the page it stands in
    int line = 0; // from 1
    QString oldLink;
    QString newLink;
    friend bool operator==(const LinkChange &, const LinkChange &) = default;
};

// The edits of a page's text (at pagePath) when the page at `from` moves to
// `to`: its links to that page, and, when it is that page, its own relative
// links and relative base. In ascending order, none overlapping.
std::vector<TextEdit> linkEditsForMove(QStringView text, const QString &pagePath,
                                       const QString &from, const QString &to);

// What renaming or moving one page of a project changes: every link of the
// project's pages that leads to it, and the page's own relative links, so
// that each still leads where it did. Making it reads the pages (the open
// ones from their editors) and writes nothing.
class PageMove
{
public:
    PageMove(const QString &from, const QString &to, const QStringList &pages,
             const QString &projectFolder, DocumentList &documents);
    ~PageMove();
    PageMove(const PageMove &) = delete;
    PageMove &operator=(const PageMove &) = delete;

    const QString &from() const { return m_from; }
    const QString &to() const { return m_to; }
    // Why the page cannot move; empty when it can.
    const QString &problem() const { return m_problem; }
    const QList<LinkChange> &changes() const { return m_changes; }
    // The pages that change, the moved one among them when it does.
    int pagesChanged() const;

    // Renames the file and rewrites the links: the open documents in their
    // editors, one undo step each, the others in their files as Replace in
    // Files writes them. Nothing is changed when a page changed since it was
    // read or the name was taken meanwhile. Returns what went wrong; empty
    // when all went well.
    QString carryOut();

private:
    struct Page;
    void readPages(const QStringList &pages);
    // Works out the page's edits; reads nothing but the page and the names.
    void planPage(Page &page) const;
    QString checkUnchanged() const;

    DocumentList &m_documents;
    QString m_from;
    QString m_to;
    QString m_problem;
    std::vector<Page> m_pages;
    QList<LinkChange> m_changes;
};

// The folder a project's pages may move in: the project file's own folder,
// or, for a project without a file, the folder that holds all its pages.
QString projectFolder(const QString &projectName, const QStringList &pages);

enum class MoveKind { Rename, Move };

// The list of a move's changes (file, line, old link, new link) with the
// button that carries it out and Cancel.
class TPageMoveDlg : public QDialog
{
    Q_OBJECT

public:
    TPageMoveDlg(const PageMove &move, MoveKind kind, QWidget *parent = nullptr);

    QTreeWidget *changeList() const { return m_list; }
    QString summary() const;

private:
    QLabel *m_summary;
    QTreeWidget *m_list;
};

// "Rename..." and "Move to...": asks for the new name or place, shows the
// changes and, once confirmed, carries them out. Returns the page's new path
// when it moved; what stopped it is told through the dialogs.
std::optional<QString> renamePage(Dialogs &dialogs, DocumentList &documents,
                                  const QStringList &pages, const QString &projectFolder,
                                  const QString &page);
std::optional<QString> movePage(Dialogs &dialogs, DocumentList &documents, const QStringList &pages,
                                const QString &projectFolder, const QString &page);
// The same once the new path is known.
std::optional<QString> movePageTo(Dialogs &dialogs, DocumentList &documents,
                                  const QStringList &pages, const QString &projectFolder,
                                  const QString &page, const QString &to, MoveKind kind);

} // namespace tools
} // namespace orvex
