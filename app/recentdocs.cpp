/*
 * Keeps a list of paths and mirrors its first four entries in fixed menu items. Changes made
 * through the methods emit changed(), which refills the items; a direct write to the public list
 * does not, so it needs a SetRecentDocsMenu() call.
 */
#include "app/recentdocs.h"

#include "files/filenames.h"

#include <QAction>

namespace orvex {

namespace {

// The property of a menu item that says which entry it shows.
constexpr const char *TagProperty = "Tag";

} // namespace

void RecentDocuments::AddRecentDoc(const QString &path)
{
    if (path.isEmpty())
        return;
    // Removing before prepending moves a known path to the top: adding B to A, B gives B, A.
    RecentDocs.removeAll(path);
    RecentDocs.prepend(path);
    Q_EMIT changed();
}

void RecentDocuments::RemoveRecentDoc(const QString &path)
{
    RecentDocs.removeAll(path);
    Q_EMIT changed();
}

void RecentDocuments::setEntries(const QStringList &entries)
{
    // An equal list stays silent, so listeners do no needless work.
    if (entries == RecentDocs)
        return;
    RecentDocs = entries;
    Q_EMIT changed();
}

RecentDocsMenu::RecentDocsMenu(const Items &items, const RecentDocuments &list, QObject *parent)
    : QObject(parent), m_items(items), m_list(list)
{
    for (int tag = 0; tag < ItemCount; ++tag) {
        m_items[tag]->setProperty(TagProperty, tag);
        connect(m_items[tag], &QAction::triggered, this, [this, tag] { Q_EMIT chosen(tag); });
    }
    connect(&m_list, &RecentDocuments::changed, this, &RecentDocsMenu::SetRecentDocsMenu);
    SetRecentDocsMenu();
}

void RecentDocsMenu::SetRecentDocsMenu()
{
    const QStringList &entries = m_list.RecentDocs;
    for (int k = 0; k < ItemCount; ++k) {
        QAction *item = m_items[k];
        if (k >= entries.size()) {
            item->setVisible(false);
            continue;
        }
        QString name = fileNamePart(entries[k]);
        // A single & would mark a shortcut key, so a&b.htm in second place becomes "&2 a&&b.htm".
        name.replace(QLatin1Char('&'), QStringLiteral("&&"));
        item->setText(QStringLiteral("&%1 %2").arg(k + 1).arg(name));
        item->setToolTip(entries[k]);
        item->setVisible(true);
    }
}

} // namespace orvex
