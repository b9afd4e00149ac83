#pragma once

#include "tools/findinfiles.h"
#include "tools/linkcheck.h"
#include "tools/webcheck.h"

#include <QDialog>
#include <QDockWidget>
#include <QFutureWatcher>
#include <QThreadPool>

#include <atomic>
#include <memory>

class QCheckBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace orvex {

class CommandTable;
class StatusLabel;
class TMemo;

namespace tools {

// What Check Links needs of the program: the open documents (checked in
// their editors' text), the project's pages, the current document and a way
// to show a page at a link.
struct LinkCheckHost
{
    std::function<std::vector<OpenDocument>()> openDocuments;
    std::function<QStringList()> projectFiles;
    // The project file's path; empty when the project has none.
    std::function<QString()> projectName;
    std::function<OpenDocument()> currentDocument;
    std::function<TMemo *(const QString &path, TMemo *editor)> showDocument;
};

// The dock panel of Check Links: one row per link that leads nowhere or was
// not checked (file, line, column, the link, what is wrong), the counts,
// progress and Cancel, and the box that lets the check go on the network.
// Return or a double-click shows the page at the link.
class LinkCheckPanel : public QDockWidget
{
    Q_OBJECT

public:
    explicit LinkCheckPanel(LinkCheckHost host, QWidget *parent = nullptr);
    ~LinkCheckPanel() override;

    // Every page of the project.
    void checkProject();
    // The current document.
    void checkCurrentDocument();
    // The pages under the folder whose names the filter takes.
    void checkFolder(const QString &folder, const QString &filter);

    // "/" links start here; empty: they are listed as not checked.
    void setSiteRoot(const QString &folder) { m_siteRoot = folder; }
    QString siteRoot() const { return m_siteRoot; }
    // How long a web server may take to answer.
    void setWebTimeout(int milliseconds) { m_web.setTimeout(milliseconds); }

    bool isRunning() const;
    void cancel();
    QTreeWidget *list() const { return m_list; }
    QCheckBox *webBox() const { return m_webBox; }
    QPushButton *cancelButton() const { return m_cancel; }
    QString summaryText() const;
    void goToFinding(QTreeWidgetItem *row);

Q_SIGNALS:
    // The check has ended, its web part too (also when cancelled).
    void done();

private:
    void buildPanel();
    void start(QList<linkcheck::Page> pages, linkcheck::Options options);
    linkcheck::Page pageOf(const QString &path) const;
    void localDone();
    void webAnswered(const QString &address, const linkcheck::WebAnswer &answer);
    void addRow(const linkcheck::Finding &finding);
    void finish();
    void fitColumns();
    void showSummary();
    QString shownPath(const QString &path) const;

    LinkCheckHost m_host;
    QTreeWidget *m_list = nullptr;
    StatusLabel *m_summary = nullptr;
    QProgressBar *m_progress = nullptr;
    QPushButton *m_cancel = nullptr;
    QCheckBox *m_webBox = nullptr;
    QString m_siteRoot;

    QString m_root;
    QThreadPool m_pool; // the thread that leads each run
    std::shared_ptr<std::atomic_bool> m_cancelled;
    QFutureWatcher<linkcheck::Report> m_watcher;
    linkcheck::WebChecker m_web;
    QHash<QString, QList<linkcheck::Finding>> m_webUses;
    QList<linkcheck::Finding> m_findings;
    QHash<QString, QPointer<TMemo>> m_editors; // the open documents checked, by page
    int m_pages = 0;
    int m_webNotChecked = 0; // links on the web, when the box was not ticked
    bool m_cancelledRun = false;
};

// Search > Check Links...: the current document or a folder with the Find
// in Files filter, and the folder "/" links start from.
class LinkCheckDialog : public QDialog
{
    Q_OBJECT

public:
    LinkCheckDialog(LinkCheckPanel &panel, QWidget *parent = nullptr);

    QRadioButton *currentDocumentButton() const { return m_current; }
    QRadioButton *folderButton() const { return m_inFolder; }
    QLineEdit *folderField() const { return m_folder; }
    QLineEdit *filterField() const { return m_filter; }
    QLineEdit *siteRootField() const { return m_siteRoot; }

public Q_SLOTS:
    void checkLinks();

private:
    LinkCheckPanel &m_panel;
    QRadioButton *m_current = nullptr;
    QRadioButton *m_inFolder = nullptr;
    QLineEdit *m_folder = nullptr;
    QLineEdit *m_filter = nullptr;
    QLineEdit *m_siteRoot = nullptr;
};

// The panel and the window, made when first needed.
struct LinkCheckCommandContext
{
    std::function<LinkCheckPanel &()> panel;
    std::function<LinkCheckDialog &()> dialog;
};

// Registers CheckProjectLinks1Click (the project's pages) and
// CheckLinks1Click (the Check Links window).
void registerLinkCheckCommands(CommandTable &table, const LinkCheckCommandContext &context);

} // namespace tools
} // namespace orvex
