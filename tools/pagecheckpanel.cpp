/*
 * Checks an editor's text in the background and lists the findings in a dock. check() marks the
 * editor as both being checked and shown, then gives a worker a copy of its text; checkDone sorts
 * the result and stores it under that editor, and fillList rebuilds the rows for whichever editor
 * is on view. The panel's own state is touched on its own thread alone, so it needs no lock.
 */
#include "tools/pagecheckpanel.h"

#include "editor/memo.h"

#include <QHeaderView>
#include <QTextBlock>
#include <QTreeWidget>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <utility>

namespace orvex::tools {

namespace {

// The order must match the header labels and the cell texts built in fillList.
enum Column { LineColumn, ColumnColumn, MessageColumn };
// The numbers are kept as item data on the first column, so goToFinding need not parse the cell
// texts.
constexpr int LineRole = Qt::UserRole;
constexpr int ColumnRole = Qt::UserRole + 1;

QString levelText(FindingLevel level)
{
    return level == FindingLevel::Error ? QStringLiteral("Error") : QStringLiteral("Warning");
}

} // namespace

int positionOf(const TMemo &editor, int line, int column)
{
    const QTextDocument *document = editor.document();
    // Qt numbers blocks from 0. A line below 1 counts as the first line, and one past the end
    // gives the end of the text.
    const QTextBlock block = document->findBlockByNumber(std::max(line, 1) - 1);
    if (!block.isValid())
        return editor.textLength();
    // A block's length includes its closing separator: "abc" has length 4, so column 9 is held to
    // offset 3, just after the "c".
    const int offset = std::clamp(column - 1, 0, block.length() - 1);
    return editor.fromQtPosition(block.position() + offset);
}

PageCheckPanel::PageCheckPanel(QWidget *parent) : QDockWidget(tr("Page Check"), parent)
{
    setObjectName(QStringLiteral("PageCheckPanel"));
    setAccessibleName(tr("Page Check"));
    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("PageCheckList"));
    m_list->setAccessibleName(tr("Page check findings"));
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setHeaderLabels({tr("Line"), tr("Column"), tr("Message")});
    m_list->header()->setSectionResizeMode(MessageColumn, QHeaderView::Stretch);
    setWidget(m_list);
    setFocusProxy(m_list);
    connect(m_list, &QTreeWidget::itemActivated, this, &PageCheckPanel::goToFinding);
    // The watcher signals through this thread's event loop, so checkDone may touch the widgets.
    connect(&m_watcher, &QFutureWatcherBase::finished, this, &PageCheckPanel::checkDone);
}

PageCheckPanel::~PageCheckPanel()
{
    // A running tidy check cannot be interrupted, so closing the panel waits for the one the
    // watcher holds.
    m_watcher.waitForFinished();
}

void PageCheckPanel::check(TMemo &editor)
{
    // Checking the same editor again must not add a second connection.
    connect(&editor, &QObject::destroyed, this, &PageCheckPanel::forget, Qt::UniqueConnection);
    // Old findings go at once, so switching documents during the check cannot bring them back.
    m_findings.erase(&editor);
    m_checking = &editor;
    m_shown = &editor;
    m_list->clear();
    setWindowTitle(tr("Page Check: checking..."));
    // The worker reads its own copy; typing goes on while it runs.
    m_watcher.setFuture(QtConcurrent::run(checkPage, editor.text()));
}

void PageCheckPanel::showDocument(TMemo *editor)
{
    if (editor == m_shown)
        return;
    m_shown = editor;
    fillList();
}

void PageCheckPanel::checkDone()
{
    // m_checking turns null when its editor is destroyed during the check; the result then has no
    // owner and is dropped.
    if (m_watcher.isCanceled() || !m_checking)
        return;
    std::vector<PageFinding> findings = m_watcher.result();
    // tidy reports some findings when it has read further; the list goes down the page.
    std::stable_sort(findings.begin(), findings.end(),
                     [](const PageFinding &a, const PageFinding &b) {
                         // The line decides first, so (3, 9) comes before (12, 1); findings at the
                         // same place keep tidy's order.
                         return std::pair(a.line, a.column) < std::pair(b.line, b.column);
                     });
    const int count = int(findings.size());
    m_findings[m_checking.data()] = std::move(findings);
    // Compared before m_checking is cleared, and cleared before the list is filled: fillList would
    // otherwise still show "checking...".
    const bool onView = m_checking == m_shown;
    m_checking.clear();
    if (onView)
        fillList();
    Q_EMIT checked(count);
}

void PageCheckPanel::fillList()
{
    m_list->clear();
    if (m_shown && m_shown == m_checking) {
        setWindowTitle(tr("Page Check: checking..."));
        return;
    }
    // With no document on view the key is null and finds nothing, so the list stays empty under
    // the plain title.
    const auto found = m_findings.find(m_shown.data());
    if (!m_shown || found == m_findings.end()) {
        setWindowTitle(tr("Page Check"));
        return;
    }
    const std::vector<PageFinding> &findings = found->second;
    QList<QTreeWidgetItem *> items;
    for (const PageFinding &finding : findings) {
        auto *item = new QTreeWidgetItem(
            {QString::number(finding.line), QString::number(finding.column),
             levelText(finding.level) + QStringLiteral(": ") + finding.message});
        item->setData(0, LineRole, finding.line);
        item->setData(0, ColumnRole, finding.column);
        items << item;
    }
    m_list->addTopLevelItems(items);
    if (!items.isEmpty())
        m_list->setCurrentItem(items.first());
    setWindowTitle(findings.empty()
                       ? tr("Page Check: no errors or warnings")
                       : tr("Page Check: %n finding(s)", nullptr, int(findings.size())));
}

// Called while the editor is being destroyed, so the pointer serves just as a key. Without this, a
// new editor at the same address would inherit the old findings.
void PageCheckPanel::forget(QObject *editor)
{
    m_findings.erase(editor);
}

void PageCheckPanel::goToFinding(QTreeWidgetItem *item)
{
    // The rows on the list are always those of the document on view.
    if (!item || !m_shown || !m_findings.count(m_shown.data()))
        return;
    const int line = item->data(0, LineRole).toInt();
    const int column = item->data(0, ColumnRole).toInt();
    // The text may have been edited since the check; positionOf holds a place that no longer
    // exists to the end of the line or text.
    m_shown->setSelStart(positionOf(*m_shown, line, column));
    m_shown->setSelLength(0);
    m_shown->setFocus();
}

} // namespace orvex::tools
