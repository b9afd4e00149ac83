#include "tools/pagecheckpanel.h"

#include "platform/memo.h"

#include <QHeaderView>
#include <QTextBlock>
#include <QTreeWidget>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <utility>

namespace orvex::tools {

namespace {

enum Column { LineColumn, ColumnColumn, MessageColumn };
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
    const QTextBlock block = document->findBlockByNumber(std::max(line, 1) - 1);
    if (!block.isValid())
        return editor.textLength();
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
    connect(&m_watcher, &QFutureWatcherBase::finished, this, &PageCheckPanel::showFindings);
}

PageCheckPanel::~PageCheckPanel()
{
    m_watcher.waitForFinished();
}

void PageCheckPanel::check(TMemo &editor)
{
    m_editor = &editor;
    m_list->clear();
    setWindowTitle(tr("Page Check: checking..."));
    // The worker reads its own copy; typing goes on while it runs.
    m_watcher.setFuture(QtConcurrent::run(checkPage, editor.text()));
}

void PageCheckPanel::showFindings()
{
    if (m_watcher.isCanceled())
        return;
    std::vector<PageFinding> findings = m_watcher.result();
    // tidy reports some findings when it has read further; the list goes down the page.
    std::stable_sort(findings.begin(), findings.end(),
                     [](const PageFinding &a, const PageFinding &b) {
                         return std::pair(a.line, a.column) < std::pair(b.line, b.column);
                     });
    m_list->clear();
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
    Q_EMIT checked(int(findings.size()));
}

void PageCheckPanel::goToFinding(QTreeWidgetItem *item)
{
    if (!item || !m_editor)
        return;
    const int line = item->data(0, LineRole).toInt();
    const int column = item->data(0, ColumnRole).toInt();
    m_editor->setSelStart(positionOf(*m_editor, line, column));
    m_editor->setSelLength(0);
    m_editor->setFocus();
}

} // namespace orvex::tools
