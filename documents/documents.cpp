/*
 * Owns the open documents in tab order and keeps the records, the tab count and selection, and the
 * current editor in step. A new document is appended, then DisplayTabs() announces the tabs, then
 * selectFileTab() shows it; the order matters because an index without a tab is refused.
 * activate() makes a document current and signals it, and showTabsOf() ties the signals to a tab
 * strip and sends its clicks back.
 */
#include "documents/documents.h"

#include "documents/docinfo.h"
#include "documents/documenthost.h"
#include "editor/editorappearance.h"
#include "editor/memo.h"
#include "files/errors.h"
#include "ui/dialogs.h"
#include "ui/tabset.h"

#include <QTextDocument>

#include <algorithm>

namespace orvex {

DocumentList::DocumentList(DocumentHost &host, QObject *parent) : QObject(parent), m_host(host) {}

// Defined here, where TDocInfo is a complete type, as destroying a unique_ptr to it requires.
DocumentList::~DocumentList() = default;

TDocInfo *DocumentList::currentDoc() const
{
    if (m_currIndex < 0 || m_currIndex >= int(m_docList.size()))
        return nullptr;
    return m_docList[m_currIndex].get();
}

TMemo *DocumentList::currentEditor() const
{
    return m_currIndex == -1 ? nullptr : m_currmemo;
}

TDocInfo *DocumentList::addDocument(std::unique_ptr<TDocInfo> doc)
{
    TDocInfo *added = appendDocument(std::move(doc));
    DisplayTabs();
    // Works only after DisplayTabs() has raised the tab count: with two documents open before,
    // index 2 is refused until the count is 3.
    selectFileTab(int(m_docList.size()) - 1);
    return added;
}

TDocInfo *DocumentList::appendDocument(std::unique_ptr<TDocInfo> doc)
{
    m_docList.push_back(std::move(doc));
    return m_docList.back().get();
}

TDocInfo *DocumentList::appendFile(const QString &path)
{
    return appendDocument(std::make_unique<TDocInfo>(m_host, path));
}

void DocumentList::openfile(const QString &path)
{
    const int index = GetIndexOf(path);
    if (index != -1) {
        selectFileTab(index);
        m_host.dialogs().messageBox(MsgType::Warning, QStringLiteral("This file is already open"),
                                    MsgButtons::Ok);
        return;
    }
    // Opened as a page: its entities are characters already, with nothing
    // to undo and nothing changed.
    addDocument(std::make_unique<TDocInfo>(m_host, path, TDocInfo::Loading::AsPage));
}

void DocumentList::openFiles(const QStringList &paths)
{
    if (paths.size() == 1) {
        openfile(paths.first());
        return;
    }
    QStringList failures;
    QString first; // one failure is told in its own words
    for (const QString &path : paths) {
        // Checked for each path in turn, so a path given twice opens once; one already open is
        // only brought to the front, without the message openfile() shows.
        if (const int index = GetIndexOf(path); index != -1) {
            selectFileTab(index);
            continue;
        }
        try {
            addDocument(std::make_unique<TDocInfo>(m_host, path, TDocInfo::Loading::AsPage));
        } catch (const PlatformError &error) {
            if (failures.isEmpty())
                first = error.message();
            // The path is added only where the message does not name it, so that each entry of the
            // joint list tells its file.
            failures << (error.message().contains(path)
                             ? error.message()
                             : QStringLiteral("%1: %2").arg(path, error.message()));
        }
    }
    // Failures are thrown after the loop, so that one unreadable file does not keep the rest from
    // opening.
    if (failures.size() == 1)
        throw PlatformError(first);
    if (failures.size() > 1)
        throw PlatformError(QStringLiteral("%1 files could not be opened:\n%2")
                                .arg(failures.size())
                                .arg(failures.join(u'\n')));
}

int DocumentList::GetIndexOf(const QString &path) const
{
    // Linux file names are case-sensitive: paths are compared exactly.
    for (int i = 0; i < int(m_docList.size()); ++i) {
        if (m_docList[i]->Path == path)
            return i;
    }
    return -1;
}

bool DocumentList::isopen(const QString &name) const
{
    return std::any_of(m_docList.begin(), m_docList.end(),
                       [&name](const auto &doc) { return doc->DisplayName == name; });
}

void DocumentList::RemoveDocument(int index)
{
    if (m_docList.empty() || index < 0 || index >= int(m_docList.size()))
        return;
    TDocInfo *doc = m_docList[index].get();
    // Sent before the user is asked, so a listener must allow for a close that is then cancelled.
    Q_EMIT closing(doc->Path);
    // Closing deletes the editor: whether it was the current one is known
    // only before, and the current editor must not be left pointing at it.
    const bool wasCurrent = m_currmemo && m_currmemo == doc->Editor;
    if (!doc->CloseDocument())
        return;
    if (wasCurrent)
        m_currmemo = nullptr;
    m_docList.erase(m_docList.begin() + index);
    DisplayTabs();
    if (m_docList.empty()) {
        m_currIndex = -1;
        m_currmemo = nullptr;
    } else if (m_currIndex > int(m_docList.size()) - 1) {
        // Removing one of three documents leaves indexes 0 and 1, so a current index of 2 becomes
        // 1.
        m_currIndex = int(m_docList.size()) - 1;
    }
    if (wasCurrent)
        Q_EMIT currentChanged();
}

QStringList DocumentList::captions() const
{
    QStringList result;
    for (const auto &doc : m_docList)
        result << doc->DisplayName;
    return result;
}

void DocumentList::DisplayTabs()
{
    // Forgetting the selected tab lets selectFileTab() activate the same index again, which may
    // now hold another document.
    m_selectedTab = -1;
    m_tabCount = int(m_docList.size());
    Q_EMIT tabsChanged(captions());
}

void DocumentList::setfiletabs(const QString &name)
{
    // When several documents share the name, the last of them ends up current.
    int match = -1;
    for (int i = 0; i < int(m_docList.size()); ++i) {
        if (m_docList[i]->DisplayName == name)
            match = i;
    }
    DisplayTabs();
    if (match < 0)
        return;
    selectFileTab(match);
    applyEditorAppearance(*m_docList[match]->Editor, m_host.editorAppearance());
}

void DocumentList::selectFileTab(int index)
{
    // A document appended since the tabs were last rebuilt has no tab yet.
    if (index == m_selectedTab || index < 0 || index >= std::min(m_tabCount, int(m_docList.size())))
        return;
    activate(index);
}

void DocumentList::activate(int index)
{
    if (index < 0 || index >= int(m_docList.size()))
        return;
    TDocInfo *doc = m_docList[index].get();
    // The selected tab and the editor are set before the signals, because the tab strip reads
    // selectedTab() when currentChanged arrives.
    m_selectedTab = index;
    m_currmemo = doc->Editor;
    doc->Activate();
    m_currIndex = index;
    Q_EMIT currentChanged();
    Q_EMIT activated(index);
}

void DocumentList::clear()
{
    // The pointer and the indexes are reset before the documents go, so that they never refer to a
    // deleted editor. Nothing is asked about unsaved changes and no signal is sent from here.
    m_currmemo = nullptr;
    m_currIndex = -1;
    m_selectedTab = -1;
    m_tabCount = 0;
    m_docList.clear();
}

void showTabsOf(DocumentList &documents, TabSet &tabs)
{
    // The receiving object is the context of each connection, so destroying either side ends them.
    QObject::connect(&documents, &DocumentList::tabsChanged, &tabs, &TabSet::setTabs);
    QObject::connect(&documents, &DocumentList::currentChanged, &tabs,
                     [&documents, &tabs] { tabs.showTabIndex(documents.selectedTab()); });
    QObject::connect(&tabs, &TabSet::tabClicked, &documents,
                     [&documents, &tabs] { documents.selectFileTab(tabs.tabIndex()); });
}

} // namespace orvex
