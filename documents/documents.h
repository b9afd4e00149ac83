#pragma once

#include <QObject>
#include <QStringList>

#include <memory>
#include <vector>

namespace orvex {

class DocumentHost;
class TDocInfo;
class TMemo;

// The open documents in tab order, the current one and the counter that
// names new documents. The list tells its window, through signals, which
// captions the tabs carry and which tab to select; the window answers a
// selection by calling activate().
class DocumentList : public QObject
{
    Q_OBJECT

public:
    explicit DocumentList(DocumentHost &host, QObject *parent = nullptr);
    ~DocumentList() override;

    std::vector<std::unique_ptr<TDocInfo>> DocList;
    int CurrIndex = -1;
    TMemo *currmemo = nullptr;
    int NewDocCount = 0;

    DocumentHost &host() const { return m_host; }
    TDocInfo *currentDoc() const;
    // The current document's editor; null when none is open.
    TMemo *currentEditor() const;

    // Appends the document and makes its tab the current one.
    TDocInfo *addDocument(std::unique_ptr<TDocInfo> doc);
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
    void DisplayTabs();
    // Selects the (last) document whose tab carries the name.
    void setfiletabs(const QString &name);
    void selectFileTab(int index);
    // Makes the document at the index current and shows its editor.
    void activate(int index);
    void clear();

Q_SIGNALS:
    void tabsChanged(const QStringList &captions);
    void tabSelectionRequested(int index);
    // Another document became current, or none is left.
    void currentChanged();
    // A document is about to be closed; its path goes on the recent list.
    void closing(const QString &path);

private:
    DocumentHost &m_host;
};

} // namespace orvex
