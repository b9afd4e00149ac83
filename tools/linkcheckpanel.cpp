/*
 * Runs a link check from a dock panel and lists what it finds, with a small window to choose the
 * pages and the site root. A check has two stages: start() hands the pages to a pool thread,
 * localDone() turns the report into rows, and then, if the box is ticked, the web addresses are
 * asked and webAnswered() adds rows as answers come. Both stages end in finish(), which tidies the
 * panel and emits done(). The widgets and member lists are used on the thread of the panel; the
 * pool thread works on its own copies and shares just the cancel flag and the future. Activating a
 * row leads through its stored index back to the finding and on to the editor.
 */
#include "tools/linkcheckpanel.h"

#include "editor/memo.h"
#include "tags/commands.h"
#include "tools/commands.h"
#include "tools/filesearch.h"
#include "tools/findreplace.h"
#include "tools/pagecheckpanel.h"
#include "ui/helpviewer.h"
#include "ui/statuslabel.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QLineEdit>
#include <QProgressBar>
#include <QPromise>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

namespace orvex::tools {

using namespace Qt::StringLiterals;

namespace {

// The order must match the header labels set in buildPanel().
enum Column { FileColumn, LineColumn, ColumnColumn, LinkColumn, ProblemColumn };
constexpr int FindingRole = Qt::UserRole;

// The deepest folder that holds every page.
QString commonFolder(const QStringList &paths)
{
    // Starts with the first page's folder and climbs until it also holds the next one: /a/site/x
    // and then /a/site/y give /a/site. No paths give a null string, which the callers take as no
    // root.
    QString common;
    for (const QString &path : paths) {
        const QString folder = QFileInfo(path).absolutePath();
        if (common.isNull()) {
            common = folder;
            continue;
        }
        // The added slash keeps /a/site from counting as the parent of /a/site2. The test for "/"
        // ends the climb there, since the parent of "/" is "/" again and the loop would not stop.
        while (common != folder && !folder.startsWith(common + u'/') && common != u"/"_s)
            common = QFileInfo(common).absolutePath();
    }
    return common;
}

} // namespace

LinkCheckPanel::LinkCheckPanel(LinkCheckHost host, QWidget *parent)
    : QDockWidget(tr("Check Links"), parent), m_host(std::move(host))
{
    setObjectName(u"LinkCheckPanel"_s);
    setAccessibleName(tr("Check Links"));
    // One thread leads a run; start() waits for the last run before it queues another.
    m_pool.setMaxThreadCount(1);
    buildPanel();
    // The watcher lives on this thread, so progress reported by the pool thread reaches the bar
    // here. The connections are made before any setFuture(), so that no signal of a run is missed.
    connect(&m_watcher, &QFutureWatcher<linkcheck::Report>::progressRangeChanged, m_progress,
            &QProgressBar::setRange);
    connect(&m_watcher, &QFutureWatcher<linkcheck::Report>::progressValueChanged, m_progress,
            &QProgressBar::setValue);
    connect(&m_watcher, &QFutureWatcher<linkcheck::Report>::finished, this,
            &LinkCheckPanel::localDone);
    connect(&m_web, &linkcheck::WebChecker::answered, this, &LinkCheckPanel::webAnswered);
    connect(&m_web, &linkcheck::WebChecker::finished, this, &LinkCheckPanel::finish);
}

LinkCheckPanel::~LinkCheckPanel()
{
    // Raising the flag first lets checkPages stop early, so the wait for the pool thread is not
    // the length of a whole check.
    cancel();
    m_watcher.waitForFinished();
}

void LinkCheckPanel::buildPanel()
{
    auto *body = new QWidget(this);
    auto *layout = new QVBoxLayout(body);
    layout->setContentsMargins(4, 4, 4, 4);
    auto *bar = new QHBoxLayout;
    m_summary = new StatusLabel(tr("Check Links result"), body);
    m_summary->setObjectName(u"LinkCheckSummary"_s);
    m_progress = new QProgressBar(body);
    m_progress->setObjectName(u"LinkCheckProgress"_s);
    m_progress->setAccessibleName(tr("Pages checked"));
    m_progress->setVisible(false);
    m_webBox = new QCheckBox(tr("Check links on the &web"), body);
    m_webBox->setObjectName(u"CheckWebLinks"_s);
    m_webBox->setAccessibleName(m_webBox->text().remove(u'&'));
    m_webBox->setAccessibleDescription(tr("Asks each web server named by a link; off, "
                                          "the check never goes on the network"));
    m_cancel = new QPushButton(tr("Cancel"), body);
    m_cancel->setObjectName(u"LinkCheckCancel"_s);
    m_cancel->setAccessibleName(tr("Cancel"));
    m_cancel->setEnabled(false);
    connect(m_cancel, &QPushButton::clicked, this, &LinkCheckPanel::cancel);
    bar->addWidget(m_summary, 1);
    bar->addWidget(m_progress);
    bar->addWidget(m_webBox);
    bar->addWidget(m_cancel);
    layout->addLayout(bar);

    m_list = new QTreeWidget(body);
    m_list->setObjectName(u"LinkCheckList"_s);
    m_list->setAccessibleName(tr("Links that lead nowhere"));
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setHeaderLabels({tr("File"), tr("Line"), tr("Column"), tr("Link"), tr("Problem")});
    m_list->header()->setStretchLastSection(true);
    // A path or address too long for its column loses its beginning, so the file name at the end
    // stays readable.
    m_list->setTextElideMode(Qt::ElideLeft);
    connect(m_list, &QTreeWidget::itemActivated, this, &LinkCheckPanel::goToFinding);
    layout->addWidget(m_list);
    setWidget(body);
    // Focus given to the panel lands on the list, which is what the CheckProjectLinks command
    // relies on.
    setFocusProxy(m_list);
}

bool LinkCheckPanel::isRunning() const
{
    // The stages follow one another, so a check counts as running while either is busy.
    return m_watcher.isRunning() || m_web.isRunning();
}

QString LinkCheckPanel::summaryText() const
{
    return m_summary->text();
}

linkcheck::Page LinkCheckPanel::pageOf(const QString &path) const
{
    linkcheck::Page page;
    // Absolute, because start() looks for open documents by absolute path. The text stays unset:
    // start() fills it in from an open editor, otherwise the page is left to be read from disk.
    page.path = QFileInfo(path).absoluteFilePath();
    return page;
}

void LinkCheckPanel::checkProject()
{
    const QStringList files = m_host.projectFiles ? m_host.projectFiles() : QStringList();
    QList<linkcheck::Page> pages;
    for (const QString &file : files) {
        if (!file.isEmpty())
            pages.append(pageOf(file));
    }
    linkcheck::Options options;
    const QString project = m_host.projectName ? m_host.projectName() : QString();
    // The project file takes part in finding the root. With the project in /site and its pages all
    // in /site/pages, the root is /site, so a link to ../img/a.png does not count as climbing out.
    QStringList paths = files;
    if (!project.isEmpty())
        paths << project;
    paths.removeAll(QString());
    m_root = commonFolder(paths);
    options.root = m_root;
    start(std::move(pages), std::move(options));
}

void LinkCheckPanel::checkCurrentDocument()
{
    const OpenDocument doc = m_host.currentDocument ? m_host.currentDocument() : OpenDocument{};
    QList<linkcheck::Page> pages;
    if (doc.editor) {
        // A new document keeps an empty path and is known by its caption. The text is taken here,
        // so unsaved changes are checked too.
        pages.append({doc.path.isEmpty() ? QString() : QFileInfo(doc.path).absoluteFilePath(),
                      doc.caption, true, findreplace::searchableText(*doc.editor)});
    }
    // This root merely shortens the paths shown, /a/site/x.html to x.html. The options passed on
    // stay empty, so links may climb above the document's folder.
    m_root = doc.path.isEmpty() ? QString() : QFileInfo(doc.path).absolutePath();
    start(std::move(pages), {});
}

void LinkCheckPanel::checkFolder(const QString &folder, const QString &filter)
{
    // The panel is brought up so that the message can be seen. No run starts on this path, and
    // done() is not emitted.
    if (!QFileInfo(folder).isDir()) {
        show();
        raise();
        m_list->clear();
        m_summary->showStatus(folder.isEmpty()
                                  ? tr("No folder was named")
                                  : tr("%1 is not a folder").arg(QDir::toNativeSeparators(folder)));
        return;
    }
    const filesearch::NameFilter names(filter);
    QList<linkcheck::Page> pages;
    for (const QString &file : filesearch::filesInFolder(folder, names))
        pages.append(pageOf(file));
    linkcheck::Options options;
    // Cleaning drops a trailing slash and resolves "..", so /a/site/ becomes /a/site. shownPath()
    // adds its own slash and would otherwise match nothing.
    m_root = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    options.root = m_root;
    start(std::move(pages), std::move(options));
}

void LinkCheckPanel::start(QList<linkcheck::Page> pages, linkcheck::Options options)
{
    // A web stage still going is closed right here through finish(), so done() is emitted for the
    // old run while its rows are still listed. A local stage is waited for.
    cancel();
    m_watcher.waitForFinished();
    m_list->clear();
    m_findings.clear();
    m_webUses.clear();
    m_editors.clear();
    m_pages = 0;
    m_webNotChecked = 0;
    // Must come after cancel(), which sets it when it stops a run; otherwise the new run would be
    // reported as cancelled.
    m_cancelledRun = false;
    options.siteRoot = m_siteRoot;
    // An open page is checked in its editor's text, as Find in Files reads it.
    const std::vector<OpenDocument> documents =
        m_host.openDocuments ? m_host.openDocuments() : std::vector<OpenDocument>{};
    // Each open document's path is made absolute once, not once a page.
    QHash<QString, const OpenDocument *> openByPath;
    // The hash points into the documents vector, which therefore has to stay unchanged until the
    // pages below have been matched. Documents without a path cannot match a page and are left
    // out.
    for (const OpenDocument &doc : documents) {
        if (!doc.editor || doc.path.isEmpty())
            continue;
        const QString path = QFileInfo(doc.path).absoluteFilePath();
        if (!openByPath.contains(path)) // the first document of a path counts
            openByPath.insert(path, &doc);
    }
    for (linkcheck::Page &page : pages) {
        // A page that already brings its text keeps it. The editors are read now, on this thread,
        // because the pool thread must not touch widgets.
        const OpenDocument *doc = page.hasText ? nullptr : openByPath.value(page.path);
        if (doc) {
            page.hasText = true;
            page.text = findreplace::searchableText(*doc->editor);
            m_editors.insert(page.path, doc->editor);
        }
    }
    if (const OpenDocument doc = m_host.currentDocument ? m_host.currentDocument() : OpenDocument{};
        pages.size() == 1 && pages.first().hasText && doc.editor)
        m_editors.insert(pages.first().path.isEmpty() ? doc.caption : pages.first().path,
                         doc.editor);
    show();
    raise();
    m_summary->showStatus(tr("Checking links..."));
    m_progress->setRange(0, int(pages.size()));
    m_progress->setValue(0);
    m_progress->setVisible(true);
    m_cancel->setEnabled(true);
    // Each run gets a flag of its own, shared with its task, so the task can poll it for as long
    // as it runs even when the member is replaced.
    m_cancelled = std::make_shared<std::atomic_bool>(false);
    m_watcher.setFuture(
        QtConcurrent::run(&m_pool, [pages = std::move(pages), options = std::move(options),
                                    cancelled = m_cancelled](QPromise<linkcheck::Report> &promise) {
            promise.setProgressRange(0, int(pages.size()));
            promise.addResult(
                linkcheck::checkPages(pages, options, *cancelled, [&promise](int done, int) {
                    promise.setProgressValue(done);
                }));
        }));
}

void LinkCheckPanel::localDone()
{
    // A run can end without a report, for instance when the task throws; result() needs one to be
    // there.
    if (m_watcher.future().resultCount() == 0) {
        finish();
        return;
    }
    const linkcheck::Report report = m_watcher.result();
    m_pages = report.pages;
    // A cancel that came too late for checkPages to notice still counts, and keeps the web stage
    // from starting.
    m_cancelledRun = m_cancelledRun || report.cancelled;
    // Painting is held back so that a long report does not redraw the list row by row.
    m_list->setUpdatesEnabled(false);
    for (const linkcheck::Finding &finding : report.findings)
        addRow(finding);
    m_list->setUpdatesEnabled(true);
    if (m_cancelledRun || report.webLinks.isEmpty()) {
        finish();
        return;
    }
    if (!m_webBox->isChecked()) {
        for (const linkcheck::WebLink &link : report.webLinks)
            m_webNotChecked += int(link.uses.size());
        finish();
        return;
    }
    QStringList addresses;
    for (const linkcheck::WebLink &link : report.webLinks) {
        // The uses are stored before the addresses are asked, since webAnswered() finds its rows
        // through them.
        m_webUses.insert(link.url, link.uses);
        addresses << link.url;
    }
    m_summary->showStatus(tr("Asking about %1 web addresses...").arg(addresses.size()));
    // A range of 0 to 0 makes the bar show activity without a percentage.
    m_progress->setRange(0, 0);
    m_web.check(addresses);
}

void LinkCheckPanel::webAnswered(const QString &address, const linkcheck::WebAnswer &answer)
{
    // A link that answers from its own address needs no row.
    if (!answer.broken && answer.redirectedTo.isEmpty())
        return;
    // Works on copies, one row for each place that uses the address. A broken answer with the
    // problem "not found" that was redirected to b reads "not found (redirected to b)"; a redirect
    // that works is listed as Redirected.
    for (linkcheck::Finding use : m_webUses.value(address)) {
        use.kind =
            answer.broken ? linkcheck::FindingKind::Broken : linkcheck::FindingKind::Redirected;
        use.problem =
            answer.broken ? answer.problem : tr("redirected to %1").arg(answer.redirectedTo);
        if (answer.broken && !answer.redirectedTo.isEmpty())
            use.problem += tr(" (redirected to %1)").arg(answer.redirectedTo);
        addRow(use);
    }
}

void LinkCheckPanel::addRow(const linkcheck::Finding &finding)
{
    // The row carries its position in m_findings, which just grows during a run, so the index
    // holds until start() clears both.
    const int index = int(m_findings.size());
    m_findings.append(finding);
    auto *row = new QTreeWidgetItem;
    row->setText(FileColumn, shownPath(finding.page));
    row->setToolTip(FileColumn, QDir::toNativeSeparators(finding.page));
    // A finding without a place leaves both cells blank, and goToFinding() does not open it.
    if (finding.line > 0) {
        row->setText(LineColumn, QString::number(finding.line));
        row->setText(ColumnColumn, QString::number(finding.column));
    }
    row->setText(LinkColumn, finding.link);
    row->setText(ProblemColumn, finding.problem);
    row->setData(FileColumn, FindingRole, index);
    m_list->addTopLevelItem(row);
}

QString LinkCheckPanel::shownPath(const QString &path) const
{
    // With the root /a/site, /a/site/x/1.html is shown as x/1.html; the extra 1 skips the slash.
    // Pages outside the root keep their full path.
    if (!m_root.isEmpty() && path.startsWith(m_root + u'/'))
        return QDir::toNativeSeparators(path.mid(m_root.size() + 1));
    return QDir::toNativeSeparators(path);
}

void LinkCheckPanel::cancel()
{
    // start() and the destructor call this without asking first, so an idle panel must be left as
    // it is.
    if (!isRunning())
        return;
    m_cancelledRun = true;
    if (m_cancelled)
        *m_cancelled = true;
    // The local stage is just told to stop and ends later through localDone(), while the web stage
    // is ended at once.
    if (m_web.isRunning()) {
        m_web.cancel();
        finish();
    }
}

void LinkCheckPanel::finish()
{
    // An end signal from the web stage must not hide the progress of a local stage that is still
    // running.
    if (m_watcher.isRunning())
        return;
    m_progress->setVisible(false);
    m_cancel->setEnabled(false);
    fitColumns();
    showSummary();
    Q_EMIT done();
}

// The numbers take what they need and a link gets room to be read: a third
// of the list at most, so that the problem beside it stays in view.
void LinkCheckPanel::fitColumns()
{
    for (int column : {FileColumn, LineColumn, ColumnColumn, LinkColumn})
        m_list->resizeColumnToContents(column);
    // A list 900 pixels wide caps both columns at 300; one of 300 would give 100, so the floor of
    // 120 applies. The number columns are not capped.
    const int widest = std::max(m_list->viewport()->width() / 3, 120);
    for (int column : {FileColumn, LinkColumn}) {
        if (m_list->columnWidth(column) > widest)
            m_list->setColumnWidth(column, widest);
    }
}

void LinkCheckPanel::showSummary()
{
    // Web findings are counted too, as addRow() put them into the same list.
    QString text = linkcheck::summary(m_findings, m_pages);
    if (m_webNotChecked > 0)
        text += m_webNotChecked == 1 ? tr("; 1 link on the web not checked")
                                     : tr("; %1 links on the web not checked").arg(m_webNotChecked);
    if (m_cancelledRun)
        text = tr("Cancelled: %1").arg(text);
    m_summary->showStatus(text);
}

void LinkCheckPanel::goToFinding(QTreeWidgetItem *row)
{
    if (!row || !m_host.showDocument)
        return;
    const int index = row->data(FileColumn, FindingRole).toInt();
    if (index < 0 || index >= int(m_findings.size()))
        return;
    const linkcheck::Finding &finding = m_findings[index];
    // Null when the page was read from disk or its editor has since been closed; the file must
    // then exist to be opened.
    const QPointer<TMemo> checked = m_editors.value(finding.page);
    if (finding.line <= 0 || (!checked && !QFileInfo(finding.page).isFile()))
        return;
    // A new document is listed under its caption, which is no path, so the host gets an empty path
    // and finds it by its editor.
    const QString path =
        checked && !QFileInfo(finding.page).isAbsolute() ? QString() : finding.page;
    TMemo *editor = m_host.showDocument(path, checked.data());
    if (!editor)
        return;
    // The column counts the stored characters; the editor shows entities
    // as one character each.
    const int column = checked
                           ? finding.column
                           : filesearch::editorColumn(finding.page, finding.line, finding.column);
    editor->setSelStart(positionOf(*editor, finding.line, column));
    editor->setSelLength(int(finding.length));
    editor->setFocus();
}

// --- the window -------------------------------------------------------------

LinkCheckDialog::LinkCheckDialog(LinkCheckPanel &panel, QWidget *parent)
    : QDialog(parent), m_panel(panel)
{
    setObjectName(u"LinkCheckDlg"_s);
    setWindowTitle(tr("Check Links"));
    setAccessibleName(tr("Check Links"));
    m_current = new QRadioButton(tr("The &current document"), this);
    m_inFolder = new QRadioButton(tr("The pages in a f&older"), this);
    m_current->setChecked(true);
    m_folder = new QLineEdit(this);
    m_folder->setObjectName(u"LinkCheckFolder"_s);
    m_filter = new QLineEdit(filesearch::DefaultFilter, this);
    m_filter->setObjectName(u"LinkCheckFilter"_s);
    // Filled in from the panel when the window is made; checkLinks() writes it back.
    m_siteRoot = new QLineEdit(panel.siteRoot(), this);
    m_siteRoot->setObjectName(u"LinkCheckSiteRoot"_s);
    m_siteRoot->setPlaceholderText(tr("none: links that start with / are not checked"));
    // Wide enough for a folder's path, the default file names and the hint.
    const int fieldWidth = fontMetrics().averageCharWidth() * 48;
    for (QLineEdit *field : {m_folder, m_filter, m_siteRoot})
        field->setMinimumWidth(fieldWidth);
    for (QRadioButton *button : {m_current, m_inFolder})
        button->setAccessibleName(button->text().remove(u'&'));
    m_folder->setAccessibleName(tr("Folder"));
    m_filter->setAccessibleName(tr("File names"));
    m_siteRoot->setAccessibleName(tr("Site root"));

    auto *form = new QFormLayout;
    form->addRow(m_current);
    form->addRow(m_inFolder);
    form->addRow(tr("&Folder:"), m_folder);
    form->addRow(tr("File &names:"), m_filter);
    form->addRow(tr("&Site root:"), m_siteRoot);
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *check = buttons->addButton(tr("Check"), QDialogButtonBox::AcceptRole);
    check->setObjectName(u"LinkCheckStart"_s);
    check->setAccessibleName(tr("Check"));
    check->setDefault(true);
    QPushButton *close = buttons->addButton(QDialogButtonBox::Close);
    close->setAccessibleName(tr("Close"));
    connect(check, &QPushButton::clicked, this, &LinkCheckDialog::checkLinks);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    // The site root stays enabled, as it applies to both choices.
    const auto followChoice = [this] {
        m_folder->setEnabled(m_inFolder->isChecked());
        m_filter->setEnabled(m_inFolder->isChecked());
    };
    connect(m_inFolder, &QRadioButton::toggled, this, followChoice);
    // toggled comes on a change alone, so the starting state has to be set by hand.
    followChoice();
}

void LinkCheckDialog::checkLinks()
{
    // Has to come before the check, because start() copies the site root into the options.
    m_panel.setSiteRoot(m_siteRoot->text().trimmed());
    if (m_inFolder->isChecked())
        m_panel.checkFolder(m_folder->text().trimmed(), m_filter->text());
    else
        m_panel.checkCurrentDocument();
    // The window closes at once; the check goes on in the panel, where a wrong folder is reported
    // too.
    accept();
}

void registerLinkCheckCommands(CommandTable &table, const LinkCheckCommandContext &context)
{
    table.add(ToolCommand::CheckProjectLinks,
              {"CheckProjectLinks1", "Check Links", "", false, HelpViewer::CheckLinksContext},
              [panel = context.panel] {
                  LinkCheckPanel &shown = panel();
                  shown.checkProject();
                  shown.setFocus();
              });
    table.add(ToolCommand::CheckLinks,
              {"CheckLinks1", "Check &Links...", "", false, HelpViewer::CheckLinksContext},
              [dialog = context.dialog] {
                  LinkCheckDialog &window = dialog();
                  // show() does nothing for a window that is already open, so it is also raised
                  // and activated.
                  window.show();
                  window.raise();
                  window.activateWindow();
              });
}

} // namespace orvex::tools
