#pragma once

#include "tools/pagecheck.h"

#include <QDockWidget>
#include <QFutureWatcher>
#include <QPointer>

#include <map>
#include <vector>

class QTreeWidget;
class QTreeWidgetItem;

namespace orvex {

class TMemo;

namespace tools {

// The dockable list of the page check's findings. A check runs on a copy of
// the editor's text in a worker thread; the list fills when it is done.
// The findings belong to the document checked: the panel shows those of the
// document on view (showDocument) and none for a document not checked.
// Activating a row (double-click or Return) puts that editor's caret at the
// finding's line and column.
class PageCheckPanel : public QDockWidget
{
    Q_OBJECT

public:
    explicit PageCheckPanel(QWidget *parent = nullptr);
    ~PageCheckPanel() override;

    // Starts a check of the editor's text; a check still running for an
    // earlier text is superseded.
    void check(TMemo &editor);
    // The document on view changed; its findings, if any, take the list.
    void showDocument(TMemo *editor);
    bool isChecking() const { return m_watcher.isRunning(); }
    QTreeWidget *list() const { return m_list; }

Q_SIGNALS:
    void checked(int findings);

private:
    void checkDone();
    void fillList();
    void forget(QObject *editor);
    void goToFinding(QTreeWidgetItem *item);

    QTreeWidget *m_list = nullptr;
    QFutureWatcher<std::vector<PageFinding>> m_watcher;
    QPointer<TMemo> m_checking; // the editor whose text the running check reads
    QPointer<TMemo> m_shown;    // the document on view
    std::map<const QObject *, std::vector<PageFinding>> m_findings;
};

// The editor position of a line and column counted from 1; a column past
// the line's end stands for the line's end.
int positionOf(const TMemo &editor, int line, int column);

} // namespace tools
} // namespace orvex
