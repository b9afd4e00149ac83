#pragma once

#include "tools/pagecheck.h"

#include <QDockWidget>
#include <QFutureWatcher>
#include <QPointer>

class QTreeWidget;
class QTreeWidgetItem;

namespace orvex {

class TMemo;

namespace tools {

// The dockable list of the page check's findings. A check runs on a copy of
// the editor's text in a worker thread; the list fills when it is done.
// Activating a row (double-click or Return) puts the editor's caret at the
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
    bool isChecking() const { return m_watcher.isRunning(); }
    QTreeWidget *list() const { return m_list; }

Q_SIGNALS:
    void checked(int findings);

private:
    void showFindings();
    void goToFinding(QTreeWidgetItem *item);

    QTreeWidget *m_list = nullptr;
    QFutureWatcher<std::vector<PageFinding>> m_watcher;
    QPointer<TMemo> m_editor;
};

// The editor position of a line and column counted from 1; a column past
// the line's end stands for the line's end.
int positionOf(const TMemo &editor, int line, int column);

} // namespace tools
} // namespace orvex
