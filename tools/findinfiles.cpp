#include "tools/findinfiles.h"

#include "editor/memo.h"
#include "tools/findreplace.h"
#include "tools/pagecheckpanel.h"
#include "ui/dialogs.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPromise>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QThread>
#include <QTreeWidget>
#include <QtConcurrent/QtConcurrentMap>
#include <QtConcurrent/QtConcurrentRun>

#include <atomic>
#include <set>

namespace orvex::tools {

namespace {

// The order must be that of the header labels and of the cell texts in addResult and addNote.
enum Column { FileColumn, LineColumn, ColumnColumn, TextColumn };
// Kept on the file column together with line, column and length; the two mark roles are on the
// text column, where the delegate reads them. It is -1 in rows that lead nowhere.
constexpr int ItemRole = Qt::UserRole; // index into the panel's items
constexpr int LineRole = Qt::UserRole + 1;
constexpr int ColumnRole = Qt::UserRole + 2; // in the stored line
constexpr int LengthRole = Qt::UserRole + 3;
constexpr int MarkStartRole = Qt::UserRole + 4; // in the shown text
constexpr int MarkLengthRole = Qt::UserRole + 5;

// Files searched by one worker call before the run looks at Cancel again:
// a share for every core large enough that a step seldom waits on one slow
// file while the other cores idle.
qsizetype filesPerStep()
{
    return 64 * std::max(1, QThread::idealThreadCount());
}
// Rows of matches the panel lists; the count of the rest is shown.
constexpr int MaxRowsListed = 10000;

// Paints the line's text with the matched part marked.
class MarkedTextDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The style draws the cell without its text, and the text is then drawn in three parts, the
    // middle one bold on a lighter highlight.
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        const int markLength = index.data(MarkLengthRole).toInt();
        // Rows for notes, skipped files and "more" counts carry no mark, which reads as 0, and are
        // drawn the usual way.
        if (markLength <= 0) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem plain = option;
        initStyleOption(&plain, index);
        const QString text = plain.text;
        // Emptied so that the style paints only what lies under the text, such as the selection;
        // otherwise the text would be drawn twice.
        plain.text.clear();
        plain.widget->style()->drawControl(QStyle::CE_ItemViewItem, &plain, painter, plain.widget);
        const int markStart = index.data(MarkStartRole).toInt();
        const QRect area = option.rect.adjusted(4, 0, -4, 0);
        QFont bold = option.font;
        bold.setBold(true);
        // "a foo b" with the mark at 2 and length 3 gives "a ", "foo" and " b".
        const QString parts[] = {text.left(markStart), text.mid(markStart, markLength),
                                 text.mid(markStart + markLength)};
        int x = area.left();
        painter->save();
        // The parts are drawn at full width without shortening, so a long line would run into what
        // lies beside the cell.
        painter->setClipRect(area);
        for (int part = 0; part < 3; ++part) {
            // Set before measuring, because bold text is wider and the next part starts where this
            // one ends.
            painter->setFont(part == 1 ? bold : option.font);
            const int width = QFontMetrics(painter->font()).horizontalAdvance(parts[part]);
            const QRect box(x, area.top(), width, area.height());
            if (part == 1)
                painter->fillRect(box, option.palette.highlight().color().lighter(160));
            painter->drawText(box, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                              parts[part]);
            x += width;
        }
        painter->restore();
    }
};

// A row that makes its texts only when the view asks for them (most rows of
// a long list are never shown); what is set on it later, as a replacement
// marks it, stands in place of what it makes.
class LazyRow : public QTreeWidgetItem
{
public:
    QVariant data(int column, int role) const override
    {
        QVariant set = QTreeWidgetItem::data(column, role);
        return set.isValid() ? set : made(column, role);
    }

private:
    virtual QVariant made(int column, int role) const = 0;
};

// A row of one match.
class MatchRow : public LazyRow
{
public:
    MatchRow(int item, const QString &name, const QString &fullName, const filesearch::Hit &hit)
        : m_item(item), m_line(hit.line), m_column(hit.column), m_length(int(hit.length)),
          m_markStart(hit.markStart), m_markLength(hit.markLength), m_name(name),
          m_fullName(fullName), m_text(hit.lineText)
    {
    }

private:
    QVariant made(int column, int role) const override
    {
        if (role == Qt::DisplayRole) {
            switch (column) {
            case FileColumn:
                return m_name;
            case LineColumn:
                return QString::number(m_line);
            case ColumnColumn:
                return QString::number(m_column);
            case TextColumn:
                return m_text;
            }
            return {};
        }
        if (column == FileColumn) {
            switch (role) {
            case Qt::ToolTipRole:
                return m_fullName;
            case ItemRole:
                return m_item;
            case LineRole:
                return m_line;
            case ColumnRole:
                return m_column;
            case LengthRole:
                return m_length;
            }
        } else if (column == TextColumn) {
            if (role == MarkStartRole)
                return m_markStart;
            if (role == MarkLengthRole)
                return m_markLength;
        }
        return {};
    }

    int m_item;
    int m_line;
    int m_column;
    int m_length;
    int m_markStart;
    int m_markLength;
    QString m_name;
    QString m_fullName;
    QString m_text;
};

// A row that tells of a file rather than a match ("... and 3 more"), made as
// lazily as a match's row.
class FileNoteRow : public LazyRow
{
public:
    FileNoteRow(const QString &name, const QString &fullName, const QString &note)
        : m_name(name), m_fullName(fullName), m_note(note)
    {
    }

private:
    QVariant made(int column, int role) const override
    {
        if (role == Qt::DisplayRole) {
            switch (column) {
            case FileColumn:
                return m_name;
            case LineColumn:
            case ColumnColumn:
                return QString();
            case TextColumn:
                return m_note;
            }
            return {};
        }
        if (column == FileColumn && role == Qt::ToolTipRole)
            return m_fullName;
        if (column == FileColumn && role == ItemRole)
            return -1;
        return {};
    }

    QString m_name;
    QString m_fullName;
    QString m_note;
};

// What a run searches, handed to the worker by value: texts and paths only.
struct SearchJob
{
    // Copies of the open documents' texts.
    QStringList documentNames;
    QStringList documentTexts;
    // Whether the documents themselves are searched (Look in: open
    // documents); otherwise they stand in only for their files.
    bool searchDocuments = false;
    QStringList files;
    QString folder;
    QString filter;
    // A file that is open is searched in its document (index into the
    // lists), under whatever name it is reached.
    QHash<FileIdentity, int> openFiles;
};

// The document index set here leads searchFinished back to the editor. The name given as path is
// the caption for a document without a file.
filesearch::FileResult searchDocument(const SearchJob &job, int document,
                                      const search::Pattern &pattern, int maxHits)
{
    filesearch::FileResult result =
        filesearch::searchText(job.documentTexts[document], pattern, maxHits);
    result.path = job.documentNames[document];
    result.document = document;
    return result;
}

void runSearch(QPromise<filesearch::FileResult> &promise, const SearchJob &job,
               const search::Pattern &pattern)
{
    const auto cancelled = [&promise] { return promise.isCanceled(); };
    QStringList files = job.files;
    const filesearch::NameFilter filter(job.filter);
    if (!job.folder.isEmpty())
        files << filesearch::filesInFolder(job.folder, filter, cancelled);
    // Each file once, whatever names lead to it; links out of the folder are
    // listed, not searched.
    const QList<filesearch::FileResult> refused =
        filesearch::oneNamePerFile(files, job.folder, job.folder.isEmpty() ? nullptr : &filter);
    const int documents = job.searchDocuments ? int(job.documentNames.size()) : 0;
    promise.setProgressRange(0, int(documents + refused.size() + files.size()));
    int index = 0;
    for (const filesearch::FileResult &result : refused)
        promise.addResult(result, index++);
    // Only so many rows are listed: past them the files are only counted.
    std::atomic<int> listed = 0;
    const auto budget = [&listed] { return std::max(0, MaxRowsListed - listed.load()); };
    for (int d = 0; d < documents && !cancelled(); ++d) {
        filesearch::FileResult result = searchDocument(job, d, pattern, budget());
        listed += int(result.hits.size());
        promise.addResult(std::move(result), index++);
        promise.setProgressValue(index);
    }
    const qsizetype perStep = filesPerStep();
    for (qsizetype from = 0; from < files.size() && !cancelled(); from += perStep) {
        const QStringList step = files.mid(from, perStep);
        const QList<filesearch::FileResult> results =
            QtConcurrent::blockingMapped<QList<filesearch::FileResult>>(
                step, [&](const QString &path) {
                    const auto open = job.openFiles.isEmpty()
                                          ? job.openFiles.cend()
                                          : job.openFiles.constFind(identityOf(path));
                    filesearch::FileResult result =
                        open == job.openFiles.cend()
                            ? filesearch::searchFile(path, pattern, budget())
                            : searchDocument(job, *open, pattern, budget());
                    listed += int(result.hits.size());
                    return result;
                });
        for (const filesearch::FileResult &result : results)
            promise.addResult(result, index++);
        promise.setProgressValue(index);
    }
}

// "1 file", "3 files".
QString counted(int count, const char *one, const char *many)
{
    return QStringLiteral("%1 %2").arg(count).arg(QLatin1String(count == 1 ? one : many));
}

} // namespace

// --- the panel ----------------------------------------------------------------

FindInFilesPanel::FindInFilesPanel(FindInFilesHost host, QWidget *parent)
    : QDockWidget(tr("Find in Files"), parent), m_host(std::move(host))
{
    setObjectName(QStringLiteral("FindInFilesPanel"));
    setAccessibleName(tr("Find in Files"));
    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("FindInFilesList"));
    m_list->setAccessibleName(tr("Find in Files results"));
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setHeaderLabels({tr("File"), tr("Line"), tr("Column"), tr("Text")});
    m_list->header()->setSectionResizeMode(TextColumn, QHeaderView::Stretch);
    m_list->setItemDelegateForColumn(TextColumn, new MarkedTextDelegate(m_list));
    // A long path shows its end, the file's name.
    m_list->setTextElideMode(Qt::ElideLeft);
    setWidget(m_list);
    setFocusProxy(m_list);
    connect(m_list, &QTreeWidget::itemActivated, this, &FindInFilesPanel::goToMatch);
}

void FindInFilesPanel::clear(const QString &root)
{
    m_rows = 0;
    qDeleteAll(m_heldRows);
    m_heldRows.clear();
    m_holding = false;
    m_list->clear();
    m_items.clear();
    m_itemRows.clear();
    m_root = root.isEmpty() ? QString() : QFileInfo(root).absoluteFilePath();
    setWindowTitle(tr("Find in Files"));
}

// A file's path from the searched folder ("sub/page.html"), or from the
// home folder ("~/site/page.html"): its name is never hidden behind the
// start of a long path (the column elides on the left).
QString FindInFilesPanel::shownPath(const QString &path) const
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    if (!m_root.isEmpty()) {
        const QString relative = QDir(m_root).relativeFilePath(absolute);
        if (!relative.startsWith(QLatin1String("../")) && relative != QLatin1String(".."))
            return QDir::toNativeSeparators(relative);
    }
    const QString home = QDir::homePath();
    if (absolute.startsWith(home + u'/'))
        return QDir::toNativeSeparators(u'~' + absolute.mid(home.size()));
    return QDir::toNativeSeparators(absolute);
}

int FindInFilesPanel::addResult(const SearchedItem &item, const filesearch::FileResult &result)
{
    const int index = int(m_items.size());
    m_items.push_back(item);
    const QString name = item.path.isEmpty() ? item.caption : shownPath(item.path);
    const QString fullName =
        item.path.isEmpty() ? item.caption : QDir::toNativeSeparators(item.path);
    QList<QTreeWidgetItem *> rows;
    if (!result.problem.isEmpty()) {
        auto *row = new QTreeWidgetItem(
            {name, QString(), QString(), tr("Skipped: %1").arg(result.problem)});
        row->setData(FileColumn, ItemRole, -1);
        row->setToolTip(FileColumn, fullName);
        rows << row;
    }
    int listed = 0;
    for (const filesearch::Hit &hit : result.hits) {
        if (m_rows >= MaxRowsListed)
            break;
        ++m_rows;
        ++listed;
        rows << new MatchRow(index, name, fullName, hit);
    }
    m_itemRows.push_back(
        {m_list->topLevelItemCount() + int(m_heldRows.size()) + (result.problem.isEmpty() ? 0 : 1),
         listed});
    if (result.count > listed) {
        rows << new FileNoteRow(name, fullName, tr("... and %1 more").arg(result.count - listed));
    }
    m_heldRows << rows;
    if (!m_holding)
        showHeldRows();
    return index;
}

void FindInFilesPanel::holdRows()
{
    m_holding = true;
}

void FindInFilesPanel::showHeldRows()
{
    m_holding = false;
    if (m_heldRows.isEmpty())
        return;
    QTreeWidgetItem *first = m_heldRows.first();
    m_list->addTopLevelItems(m_heldRows);
    m_heldRows.clear();
    if (!m_list->currentItem())
        m_list->setCurrentItem(first);
}

namespace {

// A listed match and the text that replaced it.
struct ReplacedHit
{
    QTreeWidgetItem *row;
    int line;
    int column;    // in the line, from 1
    int length;    // of the match
    int markStart; // where the match stands in the shown text
    int markLength;
    QString text; // the shown text
    QString replacement;
};

QString replacementOf(const ReplacedHit &hit, const search::Pattern &pattern,
                      const QString &replaceText)
{
    QString replacement = replaceText;
    if (pattern.options().regularExpression && replaceText.contains(u'\\')) {
        // The groups, found again in the shown line.
        search::Match match;
        if (pattern.find(hit.text, hit.markStart, match) == search::Outcome::Found &&
            match.start == hit.markStart && match.length == hit.markLength)
            replacement = pattern.replacementFor(hit.text, match, replaceText);
    }
    replacement.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    replacement.replace(u'\r', u'\n');
    return replacement;
}

const QString ReplacedPrefix = QStringLiteral("Replaced: ");

// The row as the line now reads, with the replacement marked: the shown
// text takes every replacement of its line that it shows, and the column
// moves by what the replacements before it on the line added.
void showReplaced(const ReplacedHit &hit, const std::vector<ReplacedHit> &hits)
{
    const int offset = hit.column - 1 - hit.markStart; // of the shown text in the line
    QString text = hit.text;
    int column = hit.column;
    int markStart = hit.markStart;
    for (auto other = hits.rbegin(); other != hits.rend(); ++other) {
        if (other->line != hit.line)
            continue;
        const int at = other->column - 1 - offset;
        if (at >= 0 && at + other->markLength <= int(hit.text.size()))
            text.replace(at, other->markLength, other->replacement);
        if (other->column < hit.column) {
            column += int(other->replacement.size()) - other->length;
            if (at >= 0)
                markStart += int(other->replacement.size()) - other->markLength;
        }
    }
    hit.row->setText(ColumnColumn, QString::number(column));
    hit.row->setText(TextColumn, ReplacedPrefix + text);
    hit.row->setData(FileColumn, ColumnRole, column);
    hit.row->setData(FileColumn, LengthRole, int(hit.replacement.size()));
    hit.row->setData(TextColumn, MarkStartRole, int(ReplacedPrefix.size()) + markStart);
    hit.row->setData(TextColumn, MarkLengthRole, int(hit.replacement.size()));
}

} // namespace

void FindInFilesPanel::markReplaced(int item, const search::Pattern &pattern,
                                    const QString &replaceText)
{
    if (item < 0 || item >= int(m_itemRows.size()))
        return;
    const auto [first, count] = m_itemRows[size_t(item)];
    std::vector<ReplacedHit> hits;
    bool linesMove = false;
    for (int i = first; i < first + count && i < m_list->topLevelItemCount(); ++i) {
        QTreeWidgetItem *row = m_list->topLevelItem(i);
        ReplacedHit hit{row,
                        row->data(FileColumn, LineRole).toInt(),
                        row->data(FileColumn, ColumnRole).toInt(),
                        row->data(FileColumn, LengthRole).toInt(),
                        row->data(TextColumn, MarkStartRole).toInt(),
                        row->data(TextColumn, MarkLengthRole).toInt(),
                        row->text(TextColumn),
                        {}};
        hit.replacement = replacementOf(hit, pattern, replaceText);
        linesMove = linesMove || hit.length != hit.markLength || hit.replacement.contains(u'\n');
        hits.push_back(std::move(hit));
    }
    for (const ReplacedHit &hit : hits) {
        if (!linesMove) {
            showReplaced(hit, hits);
            continue;
        }
        // Where breaks were matched or put in, the lines below moved: the
        // row keeps its place, marked, and selects nothing.
        hit.row->setText(TextColumn, ReplacedPrefix + hit.text);
        hit.row->setData(FileColumn, LengthRole, 0);
        hit.row->setData(TextColumn, MarkLengthRole, 0);
    }
}

// Notes do not count towards the row limit, so a file that could not be changed is reported even
// when the list is full.
void FindInFilesPanel::addNote(const QString &file, const QString &note)
{
    auto *row = new QTreeWidgetItem({QDir::toNativeSeparators(file), QString(), QString(), note});
    row->setData(FileColumn, ItemRole, -1);
    m_list->addTopLevelItem(row);
}

void FindInFilesPanel::setSummary(const QString &summary)
{
    setWindowTitle(tr("Find in Files: %1").arg(summary));
}

// Activating a row opens or raises its document and selects the match. Rows with -1 and a host
// without showDocument do nothing.
void FindInFilesPanel::goToMatch(QTreeWidgetItem *row)
{
    if (!row)
        return;
    const int index = row->data(FileColumn, ItemRole).toInt();
    if (index < 0 || index >= int(m_items.size()) || !m_host.showDocument)
        return;
    const SearchedItem &item = m_items[size_t(index)];
    if (item.path.isEmpty() && !item.editor)
        return; // a new document that has been closed
    // The editor pointer turns null when its editor is deleted, and is null from the start for a
    // file that was read from disk.
    const bool fromDisk = !item.editor;
    TMemo *editor = m_host.showDocument(item.path, item.editor.data());
    // The host may fail to show the document; there is then nothing to select in.
    if (!editor)
        return;
    const int line = row->data(FileColumn, LineRole).toInt();
    int column = row->data(FileColumn, ColumnRole).toInt();
    // The column counts the stored characters; the editor shows entities as
    // one character each.
    if (fromDisk)
        column = filesearch::editorColumn(item.path, line, column);
    const int start = positionOf(*editor, line, column);
    editor->setSelStart(start);
    editor->setSelLength(row->data(FileColumn, LengthRole).toInt());
    editor->setFocus();
}

// --- the window -------------------------------------------------------------

FindInFilesDialog::FindInFilesDialog(FindInFilesHost host, Dialogs &dialogs,
                                     search::Options &options, FindInFilesPanel &panel,
                                     QWidget *parent)
    : QDialog(parent), m_host(std::move(host)), m_dialogs(dialogs), m_options(options),
      m_panel(panel)
{
    setWindowTitle(tr("Find in Files"));
    setAccessibleName(tr("Find in Files"));
    setModal(false);
    m_pool.setMaxThreadCount(1);
    buildWindow();
    syncChoices();
    connect(&m_searchWatcher, &QFutureWatcherBase::finished, this,
            &FindInFilesDialog::searchFinished);
    connect(&m_replaceWatcher, &QFutureWatcherBase::finished, this,
            &FindInFilesDialog::replaceFinished);
    for (QFutureWatcherBase *watcher : {static_cast<QFutureWatcherBase *>(&m_searchWatcher),
                                        static_cast<QFutureWatcherBase *>(&m_replaceWatcher)}) {
        connect(watcher, &QFutureWatcherBase::progressRangeChanged, m_progress,
                &QProgressBar::setRange);
        connect(watcher, &QFutureWatcherBase::progressValueChanged, m_progress,
                &QProgressBar::setValue);
    }
}

FindInFilesDialog::~FindInFilesDialog()
{
    m_searchWatcher.cancel();
    m_replaceWatcher.cancel();
    m_searchWatcher.waitForFinished();
    m_replaceWatcher.waitForFinished();
}

void FindInFilesDialog::buildWindow()
{
    const auto named = [](QWidget *widget, const char *name, const QString &accessible) {
        widget->setObjectName(QLatin1String(name));
        widget->setAccessibleName(accessible);
        return widget;
    };
    m_find = new QLineEdit(this);
    named(m_find, "FindInFilesFind", tr("Find"));
    m_replace = new QLineEdit(this);
    named(m_replace, "FindInFilesReplace", tr("Replace With"));
    m_replace->setPlaceholderText(tr("(only for Replace in Files)"));
    m_matchCase = new QCheckBox(tr("Match c&ase"), this);
    named(m_matchCase, "MatchCaseBox", tr("Match case"));
    m_wholeWords = new QCheckBox(tr("&Whole words"), this);
    named(m_wholeWords, "WholeWordsBox", tr("Whole words"));
    m_regularExpression = new QCheckBox(tr("Regular e&xpression"), this);
    named(m_regularExpression, "RegularExpressionBox", tr("Regular expression"));
    for (QCheckBox *box : {m_matchCase, m_wholeWords, m_regularExpression})
        connect(box, &QCheckBox::toggled, this, &FindInFilesDialog::readChoices);

    auto *openDocuments = new QRadioButton(tr("&Open documents"), this);
    named(openDocuments, "LookInOpenDocuments", tr("Open documents"));
    auto *projectFiles = new QRadioButton(tr("&Project files"), this);
    named(projectFiles, "LookInProjectFiles", tr("Project files"));
    auto *folder = new QRadioButton(tr("Fo&lder:"), this);
    named(folder, "LookInFolder", tr("Folder"));
    m_lookIn = new QButtonGroup(this);
    m_lookIn->addButton(openDocuments, int(LookIn::OpenDocuments));
    m_lookIn->addButton(projectFiles, int(LookIn::ProjectFiles));
    m_lookIn->addButton(folder, int(LookIn::Folder));
    openDocuments->setChecked(true);
    m_folder = new QLineEdit(QDir::homePath(), this);
    named(m_folder, "FindInFilesFolder", tr("Folder to search"));
    m_filter = new QLineEdit(filesearch::DefaultFilter, this);
    named(m_filter, "FindInFilesFilter", tr("File names"));

    m_findButton = new QPushButton(tr("&Find"), this);
    named(m_findButton, "FindInFilesButton", tr("Find"));
    m_replaceButton = new QPushButton(tr("&Replace in Files"), this);
    named(m_replaceButton, "ReplaceInFilesButton", tr("Replace in Files"));
    m_cancel = new QPushButton(tr("Cancel"), this);
    named(m_cancel, "FindInFilesCancel", tr("Cancel"));
    m_cancel->setEnabled(false);
    auto *close = new QPushButton(tr("&Close"), this);
    named(close, "FindInFilesClose", tr("Close"));
    m_progress = new QProgressBar(this);
    named(m_progress, "FindInFilesProgress", tr("Search progress"));
    m_progress->setRange(0, 1);
    m_progress->setValue(0);
    m_status = new QLabel(this);
    named(m_status, "FindInFilesStatus", tr("Find in Files status"));
    m_status->setWordWrap(true);
    m_status->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto *form = new QFormLayout;
    auto *findLabel = new QLabel(tr("Fin&d:"), this);
    findLabel->setBuddy(m_find);
    auto *replaceLabel = new QLabel(tr("Replace W&ith:"), this);
    replaceLabel->setBuddy(m_replace);
    form->addRow(findLabel, m_find);
    form->addRow(replaceLabel, m_replace);
    auto *boxes = new QHBoxLayout;
    boxes->addWidget(m_matchCase);
    boxes->addWidget(m_wholeWords);
    boxes->addWidget(m_regularExpression);
    boxes->addStretch();
    form->addRow(QString(), boxes);
    auto *where = new QVBoxLayout;
    where->addWidget(openDocuments);
    where->addWidget(projectFiles);
    auto *folderRow = new QHBoxLayout;
    folderRow->addWidget(folder);
    folderRow->addWidget(m_folder, 1);
    where->addLayout(folderRow);
    auto *filterRow = new QHBoxLayout;
    auto *filterLabel = new QLabel(tr("File &names:"), this);
    filterLabel->setBuddy(m_filter);
    filterRow->addSpacing(24);
    filterRow->addWidget(filterLabel);
    filterRow->addWidget(m_filter, 1);
    where->addLayout(filterRow);
    auto *lookInLabel = new QLabel(tr("Look in:"), this);
    form->addRow(lookInLabel, where);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_findButton);
    buttons->addWidget(m_replaceButton);
    buttons->addWidget(m_cancel);
    buttons->addStretch();
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_progress);
    layout->addWidget(m_status);
    layout->addLayout(buttons);
    m_findButton->setDefault(true);
    resize(520, sizeHint().height());

    const auto folderChosen = [this] {
        const bool byFolder = lookIn() == LookIn::Folder;
        m_folder->setEnabled(byFolder);
        m_filter->setEnabled(byFolder);
    };
    connect(m_lookIn, &QButtonGroup::idToggled, this, folderChosen);
    folderChosen();
    connect(m_findButton, &QPushButton::clicked, this, &FindInFilesDialog::findInFiles);
    connect(m_replaceButton, &QPushButton::clicked, this, &FindInFilesDialog::replaceInFiles);
    connect(m_cancel, &QPushButton::clicked, this, &FindInFilesDialog::cancel);
    connect(close, &QPushButton::clicked, this, &QDialog::hide);
}

void FindInFilesDialog::syncChoices()
{
    const QSignalBlocker a(m_matchCase), b(m_wholeWords), c(m_regularExpression);
    m_matchCase->setChecked(m_options.matchCase);
    m_wholeWords->setChecked(m_options.wholeWords);
    m_regularExpression->setChecked(m_options.regularExpression);
}

void FindInFilesDialog::readChoices()
{
    m_options.matchCase = m_matchCase->isChecked();
    m_options.wholeWords = m_wholeWords->isChecked();
    m_options.regularExpression = m_regularExpression->isChecked();
    Q_EMIT choicesRead();
}

void FindInFilesDialog::setLookIn(LookIn where)
{
    m_lookIn->button(int(where))->setChecked(true);
}

LookIn FindInFilesDialog::lookIn() const
{
    return LookIn(m_lookIn->checkedId());
}

bool FindInFilesDialog::isRunning() const
{
    return m_step != Step::Idle;
}

void FindInFilesDialog::setRunning(Step step)
{
    m_step = step;
    const bool running = step != Step::Idle;
    m_findButton->setEnabled(!running);
    m_replaceButton->setEnabled(!running);
    m_cancel->setEnabled(running);
    if (running) {
        m_progress->setRange(0, 0);
        m_status->setText(step == Step::Searching ? tr("Searching...") : tr("Replacing..."));
    }
}

void FindInFilesDialog::findInFiles()
{
    start(false);
}

void FindInFilesDialog::replaceInFiles()
{
    start(true);
}

void FindInFilesDialog::cancel()
{
    m_searchWatcher.cancel();
    m_replaceWatcher.cancel();
}

void FindInFilesDialog::keyPressEvent(QKeyEvent *event)
{
    // Esc stops a run first; a second Esc closes the window.
    if (event->key() == Qt::Key_Escape && isRunning()) {
        cancel();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

std::vector<SearchedItem> FindInFilesDialog::itemsToSearch(QString &problem) const
{
    std::vector<SearchedItem> items;
    const std::vector<OpenDocument> documents =
        m_host.openDocuments ? m_host.openDocuments() : std::vector<OpenDocument>{};
    if (lookIn() == LookIn::OpenDocuments) {
        for (const OpenDocument &doc : documents)
            items.push_back({doc.path, doc.caption, doc.editor, {}});
        if (items.empty())
            problem = tr("No document is open.");
    } else if (lookIn() == LookIn::ProjectFiles) {
        const QStringList files = m_host.projectFiles ? m_host.projectFiles() : QStringList();
        for (const QString &file : files)
            items.push_back({file, {}, nullptr, {}});
        if (items.empty())
            problem = tr("The project has no files.");
    } else {
        const QFileInfo folder(m_folder->text());
        if (m_folder->text().isEmpty() || !folder.isDir())
            problem = tr("There is no folder \"%1\".").arg(m_folder->text());
    }
    return items;
}

bool FindInFilesDialog::start(bool replacing)
{
    if (isRunning())
        return false;
    readChoices();
    auto pattern = std::make_unique<search::Pattern>(m_find->text(), m_options);
    if (pattern->isEmpty()) {
        m_status->setText(tr("Type the text to find."));
        return false;
    }
    if (!pattern->isValid()) {
        m_status->setText(pattern->error());
        return false;
    }
    QString problem;
    std::vector<SearchedItem> items = itemsToSearch(problem);
    if (!problem.isEmpty()) {
        m_status->setText(problem);
        return false;
    }

    // Open documents are searched in a copy of their text taken now; a
    // file that is open is searched in its document, not on disk.
    SearchJob job;
    job.searchDocuments = lookIn() == LookIn::OpenDocuments;
    m_items.clear();
    const std::vector<OpenDocument> documents =
        m_host.openDocuments ? m_host.openDocuments() : std::vector<OpenDocument>{};
    for (const OpenDocument &doc : documents) {
        if (!doc.editor)
            continue;
        const int index = int(job.documentNames.size());
        job.documentNames << (doc.path.isEmpty() ? doc.caption : doc.path);
        job.documentTexts << findreplace::searchableText(*doc.editor);
        m_items.push_back({doc.path, doc.caption, doc.editor, {}});
        if (const FileIdentity identity = identityOf(doc.path); identity.isValid())
            job.openFiles.insert(identity, index);
    }
    if (!job.searchDocuments) {
        for (const SearchedItem &item : items)
            job.files << QFileInfo(item.path).absoluteFilePath();
    }
    if (lookIn() == LookIn::Folder) {
        job.folder = m_folder->text();
        job.filter = m_filter->text();
    }

    m_pattern = std::move(pattern);
    m_replacement = m_replace->text();
    m_replaceAfterSearch = replacing;
    m_results.clear();
    m_panelItems.clear();
    m_panel.clear(lookIn() == LookIn::Folder ? m_folder->text() : QString());
    m_panel.show();
    m_panel.raise();
    setRunning(Step::Searching);
    m_searchWatcher.setFuture(QtConcurrent::run(
        &m_pool, [job, pattern = *m_pattern](QPromise<filesearch::FileResult> &promise) {
            runSearch(promise, job, pattern);
        }));
    return true;
}

void FindInFilesDialog::searchFinished()
{
    const QFuture<filesearch::FileResult> future = m_searchWatcher.future();
    const bool cancelled = future.isCanceled();
    int matches = 0;
    int files = 0;
    int skipped = 0;
    m_results.clear();
    m_panelItems.clear();
    m_panel.holdRows();
    for (int i = 0; i < future.resultCount(); ++i) {
        if (!future.isResultReadyAt(i))
            continue;
        filesearch::FileResult result = future.resultAt(i);
        SearchedItem item;
        if (result.document >= 0 && result.document < int(m_items.size()))
            item = m_items[size_t(result.document)];
        else
            item.path = result.path;
        m_panelItems.push_back(
            result.count > 0 || !result.problem.isEmpty() ? m_panel.addResult(item, result) : -1);
        matches += result.count;
        files += result.count > 0 ? 1 : 0;
        skipped += result.problem.isEmpty() ? 0 : 1;
        m_results.push_back(std::move(result));
    }
    m_panel.showHeldRows();
    QString summary =
        tr("%1 in %2").arg(counted(matches, "match", "matches"), counted(files, "file", "files"));
    if (skipped > 0)
        summary += tr(", %1 skipped").arg(skipped);
    if (cancelled)
        summary += tr(" (cancelled)");
    m_panel.setSummary(summary);
    m_status->setText(summary);
    m_progress->setRange(0, 1);
    m_progress->setValue(1);
    setRunning(Step::Idle);
    if (m_replaceAfterSearch && !cancelled && matches > 0)
        askAndReplace();
    else
        Q_EMIT searchEnded();
}

void FindInFilesDialog::askAndReplace()
{
    int matches = 0;
    int files = 0;
    int closedFiles = 0;
    for (const filesearch::FileResult &result : m_results) {
        if (result.count > 0 && result.problem.isEmpty()) {
            matches += result.count;
            ++files;
            closedFiles += result.document < 0 ? 1 : 0;
        }
    }
    QString question =
        tr("Replace %1 in %2?")
            .arg(counted(matches, "occurrence", "occurrences"), counted(files, "file", "files"));
    // Undo reaches only the open documents.
    if (closedFiles == files)
        question += tr(" The files are not open: the change cannot be undone.");
    else if (closedFiles == 1)
        question += tr(" 1 file is not open: its change cannot be undone.");
    else if (closedFiles > 1)
        question += tr(" %1 files are not open: their changes cannot be undone.").arg(closedFiles);
    if (matches == 0 || m_dialogs.messageBox(MsgType::Confirmation, question, MsgButtons::YesNo) !=
                            MsgResult::Yes) {
        Q_EMIT searchEnded();
        return;
    }
    // Open documents change in their editors, one undo step each, and stay
    // unsaved; the other files are rewritten by the workers.
    m_replacedInDocuments = 0;
    m_documentsChanged = 0;
    QList<filesearch::FileResult> onDisk;
    std::set<int> documentsDone;
    m_panelItemsOnDisk.clear();
    for (size_t r = 0; r < m_results.size(); ++r) {
        const filesearch::FileResult &result = m_results[r];
        if (result.count == 0 || !result.problem.isEmpty())
            continue;
        if (result.document >= 0) {
            if (!documentsDone.insert(result.document).second)
                continue; // reached by a second name

            TMemo *editor = m_items[size_t(result.document)].editor.data();
            if (!editor)
                continue;
            const findreplace::Report report =
                findreplace::replaceEveryMatch(*editor, *m_pattern, m_replacement);
            m_replacedInDocuments += report.replaced;
            m_documentsChanged += report.replaced > 0 ? 1 : 0;
            if (report.replaced > 0)
                m_panel.markReplaced(m_panelItems[r], *m_pattern, m_replacement);
        } else {
            onDisk.append(result);
            m_panelItemsOnDisk.insert(result.path, m_panelItems[r]);
        }
    }
    setRunning(Step::Replacing);
    const search::Pattern pattern = *m_pattern;
    const QString replacement = m_replacement;
    filesearch::WriteChoices choices;
    if (m_host.pageFileOptions && !m_host.pageFileOptions().convertEntities)
        choices.entities = pagecodec::Entities::AsWritten;
    choices.copies = m_host.safetyCopies;
    m_replaceWatcher.setFuture(QtConcurrent::mapped(
        QThreadPool::globalInstance(), onDisk,
        [pattern, replacement, choices](const filesearch::FileResult &file) {
            return filesearch::replaceInFile(file, pattern, replacement, choices);
        }));
}

void FindInFilesDialog::replaceFinished()
{
    const QFuture<filesearch::FileReplaced> future = m_replaceWatcher.future();
    int replaced = m_replacedInDocuments;
    int files = m_documentsChanged;
    int failed = 0;
    for (int i = 0; i < future.resultCount(); ++i) {
        if (!future.isResultReadyAt(i))
            continue;
        const filesearch::FileReplaced result = future.resultAt(i);
        if (!result.problem.isEmpty()) {
            m_panel.addNote(result.path, tr("Not replaced: %1").arg(result.problem));
            ++failed;
        } else if (result.count > 0 && m_pattern) {
            m_panel.markReplaced(m_panelItemsOnDisk.value(result.path, -1), *m_pattern,
                                 m_replacement);
        }
        if (!result.notice.isEmpty())
            m_panel.addNote(result.path, result.notice);
        replaced += result.count;
        files += result.count > 0 ? 1 : 0;
    }
    QString summary = tr("%1 replaced in %2").arg(replaced).arg(counted(files, "file", "files"));
    if (failed > 0)
        summary += tr(", %1 not changed").arg(failed);
    if (future.isCanceled())
        summary += tr(" (cancelled)");
    m_panel.setSummary(summary);
    m_status->setText(summary);
    m_progress->setRange(0, 1);
    m_progress->setValue(1);
    setRunning(Step::Idle);
    Q_EMIT searchEnded();
}

} // namespace orvex::tools
