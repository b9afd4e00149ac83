#pragma once

#include <QObject>
#include <QStringList>

#include <memory>
#include <vector>

namespace orvex {

class DocumentHost;
class TabSet;
class TDocInfo;
class TMemo;

// The open documents in tab order, the current one and the counter that
// names new documents. The list makes documents current itself and tells
// its window, through signals, which captions the tabs carry and which
// document is current; the tab strip only mirrors them.
class DocumentList : public QObject
{
    Q_OBJECT

public:
    using Documents = std::vector<std::unique_ptr<TDocInfo>>;

    explicit DocumentList(DocumentHost &host, QObject *parent = nullptr);
    ~DocumentList() override;

    // The open documents in tab order; the list owns them.
    const Documents &DocList() const { return m_docList; }
    // The index of the current document; -1 when none is current.
    int CurrIndex() const { return m_currIndex; }
    // The current document's editor; null when none is current.
    TMemo *currmemo() const { return m_currmemo; }
    // The number of the last new document ("doc3" is number 3).
    int NewDocCount() const { return m_newDocCount; }
    // Counts one more new document and returns its number.
    int nextNewDocNumber() { return ++m_newDocCount; }
    void setNewDocCount(int count) { m_newDocCount = count; }

    DocumentHost &host() const { return m_host; }
    TDocInfo *currentDoc() const;
    // The current document's editor; null when none is open.
    TMemo *currentEditor() const;

    // Appends the document and makes it the current one.
    TDocInfo *addDocument(std::unique_ptr<TDocInfo> doc);
    // Appends the document without making it current.
    TDocInfo *appendDocument(std::unique_ptr<TDocInfo> doc);
    // Appends a document made from the file, without selecting it.
    TDocInfo *appendFile(const QString &path);

    void openfile(const QString &path);
    // Opens files given at once (the command line, another start's, a drop)
    // as openfile() does one, except that a file already open is only shown
    // and the files that cannot be opened are told in one message: throws
    // PlatformError with it after the others have opened.
    void openFiles(const QStringList &paths);
    int GetIndexOf(const QString &path) const;
    bool isopen(const QString &name) const;
    // Asks about unsaved changes and closes the document unless cancelled.
    void RemoveDocument(int index);

    QStringList captions() const;
    // Rebuilds the tabs' captions; afterwards no tab is selected.
    void DisplayTabs();
    // Selects the (last) document whose tab carries the name.
    void setfiletabs(const QString &name);
    // Selects the document's tab, as a click on it does: the document is
    // made current unless its tab is already the selected one.
    void selectFileTab(int index);
    // The selected tab: -1 after the tabs were rebuilt, until one is selected.
    int selectedTab() const { return m_selectedTab; }
    // Makes the document at the index current and shows its editor.
    void activate(int index);
    void clear();

Q_SIGNALS:
    void tabsChanged(const QStringList &captions);
    // Another document became current, or none is left.
    void currentChanged();
    // The document at the index was made current and shown (again).
    void activated(int index);
    // A document is about to be closed; its path goes on the recent list.
    void closing(const QString &path);

private:
    DocumentHost &m_host;
    Documents m_docList;
    int m_currIndex = -1;
    TMemo *m_currmemo = nullptr;
    int m_newDocCount = 0;
    int m_selectedTab = -1;
    int m_tabCount = 0; // the documents the tabs showed when last rebuilt
};

// The tab strip shows the list's captions and its selected tab, and a click
// on a tab selects that document.
void showTabsOf(DocumentList &documents, TabSet &tabs);

} // namespace orvex
