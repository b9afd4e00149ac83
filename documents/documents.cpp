#include "documents/documents.h"

#include "documents/docinfo.h"
#include "documents/documenthost.h"
#include "editor/editorappearance.h"
#include "editor/memo.h"
#include "files/errors.h"
#include "ui/dialogs.h"

#include <QTextDocument>

#include <algorithm>

namespace orvex {

DocumentList::DocumentList(DocumentHost &host, QObject *parent) : QObject(parent), m_host(host) {}

DocumentList::~DocumentList() = default;

TDocInfo *DocumentList::currentDoc() const
{
    if (CurrIndex < 0 || CurrIndex >= int(DocList.size()))
        return nullptr;
    return DocList[CurrIndex].get();
}

TMemo *DocumentList::currentEditor() const
{
    return CurrIndex == -1 ? nullptr : currmemo;
}

TDocInfo *DocumentList::addDocument(std::unique_ptr<TDocInfo> doc)
{
    DocList.push_back(std::move(doc));
    DisplayTabs();
    selectFileTab(int(DocList.size()) - 1);
    return DocList.back().get();
}

TDocInfo *DocumentList::appendFile(const QString &path)
{
    DocList.push_back(std::make_unique<TDocInfo>(m_host, path));
    return DocList.back().get();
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
        if (const int index = GetIndexOf(path); index != -1) {
            selectFileTab(index);
            continue;
        }
        try {
            addDocument(std::make_unique<TDocInfo>(m_host, path, TDocInfo::Loading::AsPage));
        } catch (const PlatformError &error) {
            if (failures.isEmpty())
                first = error.message();
            failures << (error.message().contains(path)
                             ? error.message()
                             : QStringLiteral("%1: %2").arg(path, error.message()));
        }
    }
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
    for (int i = 0; i < int(DocList.size()); ++i) {
        if (DocList[i]->Path == path)
            return i;
    }
    return -1;
}

bool DocumentList::isopen(const QString &name) const
{
    return std::any_of(DocList.begin(), DocList.end(),
                       [&name](const auto &doc) { return doc->DisplayName == name; });
}

void DocumentList::RemoveDocument(int index)
{
    if (DocList.empty() || index < 0 || index >= int(DocList.size()))
        return;
    TDocInfo *doc = DocList[index].get();
    Q_EMIT closing(doc->Path);
    // Closing deletes the editor: whether it was the current one is known
    // only before, and the current editor must not be left pointing at it.
    const bool wasCurrent = currmemo && currmemo == doc->Editor;
    if (!doc->CloseDocument())
        return;
    if (wasCurrent)
        currmemo = nullptr;
    DocList.erase(DocList.begin() + index);
    DisplayTabs();
    if (DocList.empty()) {
        CurrIndex = -1;
        currmemo = nullptr;
    } else if (CurrIndex > int(DocList.size()) - 1) {
        CurrIndex = int(DocList.size()) - 1;
    }
    if (wasCurrent)
        Q_EMIT currentChanged();
}

QStringList DocumentList::captions() const
{
    QStringList result;
    for (const auto &doc : DocList)
        result << doc->DisplayName;
    return result;
}

void DocumentList::DisplayTabs()
{
    Q_EMIT tabsChanged(captions());
}

void DocumentList::setfiletabs(const QString &name)
{
    // When several documents share the name, the last of them ends up current.
    int match = -1;
    for (int i = 0; i < int(DocList.size()); ++i) {
        if (DocList[i]->DisplayName == name)
            match = i;
    }
    DisplayTabs();
    if (match < 0)
        return;
    selectFileTab(match);
    applyEditorAppearance(*currmemo, m_host.editorAppearance());
}

void DocumentList::selectFileTab(int index)
{
    Q_EMIT tabSelectionRequested(index);
}

void DocumentList::activate(int index)
{
    if (index < 0 || index >= int(DocList.size()))
        return;
    TDocInfo *doc = DocList[index].get();
    currmemo = doc->Editor;
    doc->Activate();
    CurrIndex = index;
    Q_EMIT currentChanged();
}

void DocumentList::clear()
{
    currmemo = nullptr;
    CurrIndex = -1;
    DocList.clear();
}

} // namespace orvex
