#pragma once

#include <QObject>
#include <QStringList>

#include <array>

class QAction;

namespace orvex {

// The recent files and projects, newest first. Entries keep the letter case
// of their paths and are compared exactly: Linux file names are
// case-sensitive. While the program runs the list has no length limit; the
// menu shows the first four and the settings file keeps four.
class RecentDocuments : public QObject
{
    Q_OBJECT

public:
    QStringList RecentDocs;

    // Puts the path at the top; an earlier copy leaves the list. An empty
    // path enters nothing.
    void AddRecentDoc(const QString &path);
    void RemoveRecentDoc(const QString &path);
    // Takes the list as a whole (merged with another program's).
    void setEntries(const QStringList &entries);

Q_SIGNALS:
    void changed();
};

// The File menu's items that show the first entries of the list, "&1 " and
// the file name; choosing one reports the index of its entry (its tag).
class RecentDocsMenu : public QObject
{
    Q_OBJECT

public:
    static constexpr int ItemCount = 4;
    using Items = std::array<QAction *, ItemCount>;

    RecentDocsMenu(const Items &items, const RecentDocuments &list, QObject *parent = nullptr);

    // Brings the items in line with the list.
    void SetRecentDocsMenu();

Q_SIGNALS:
    void chosen(int tag);

private:
    Items m_items;
    const RecentDocuments &m_list;
};

} // namespace orvex
