#pragma once

#include "pages/pagesave.h"
#include "tools/filesearch.h"
#include "tools/textsearch.h"

#include <QDialog>
#include <QDockWidget>
#include <QFutureWatcher>
#include <QPointer>
#include <QThreadPool>

#include <functional>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace orvex {

class Dialogs;
class SafetyCopies;
class TMemo;

namespace tools {

// An open document as Find in Files sees it.
struct OpenDocument
{
    QString path; // empty for a new document
    QString caption;
    TMemo *editor = nullptr;
};

// What Find in Files needs of the program: the open documents, the
// project's files, and a way to show a document (its tab, or the file
// opened) to put the caret at a match.
struct FindInFilesHost
{
    std::function<std::vector<OpenDocument>()> openDocuments;
    std::function<QStringList()> projectFiles;
    // The editor that shows the file (or the open document's editor) after
    // its tab was made current; null when the file could not be opened.
    std::function<TMemo *(const QString &path, TMemo *editor)> showDocument;
    // How a replaced file is written: as a save writes it, with the Options
    // window's choices, keeping a safety copy here when the file is
    // overwritten in place.
    std::function<pagecodec::PageFileOptions()> pageFileOptions;
    SafetyCopies *safetyCopies = nullptr;
};

enum class LookIn { OpenDocuments, ProjectFiles, Folder };

// One place searched: an open document (with a copy of its text taken when
// the search started) or a file.
struct SearchedItem
{
    QString path;
    QString caption;
    QPointer<TMemo> editor;
    QString text; // an open document's text, breaks as LF
};

// The dock panel of Find in Files: one row per match (file, line, column,
// the line with the match marked) and one per file skipped, with the
// reason. Return or a double-click shows the file at the match.
class FindInFilesPanel : public QDockWidget
{
    Q_OBJECT

public:
    FindInFilesPanel(FindInFilesHost host, QWidget *parent = nullptr);

    // Empties the list for a run that searches under the folder (empty: no
    // one folder), which the File column shows the files' paths from.
    void clear(const QString &root = QString());
    // The rows of one item; returns the item's index in the panel.
    int addResult(const SearchedItem &item, const filesearch::FileResult &result);
    // The rows of the results added between the two calls go into the list
    // at once, which costs far less than a file at a time.
    void holdRows();
    void showHeldRows();
    // After Replace in Files changed the item: its rows are marked replaced
    // and show where the replacements now stand, so that a row selects the
    // replacement and not the length of the text it replaced.
    void markReplaced(int item, const search::Pattern &pattern, const QString &replaceText);
    // A row for a file the replacement left alone, with the reason.
    void addNote(const QString &file, const QString &note);
    void setSummary(const QString &summary);
    QTreeWidget *list() const { return m_list; }
    void goToMatch(QTreeWidgetItem *row);

private:
    QString shownPath(const QString &path) const;

    FindInFilesHost m_host;
    QTreeWidget *m_list = nullptr;
    QString m_root;
    std::vector<SearchedItem> m_items;
    // The rows of each item of matches: the first one and how many.
    std::vector<std::pair<int, int>> m_itemRows;
    int m_rows = 0; // rows of matches listed
    bool m_holding = false;
    QList<QTreeWidgetItem *> m_heldRows;
};

// The Find in Files window: the find text, the three choices, an optional
// replacement and where to look. The search runs on worker threads with a
// progress bar and Cancel; the results go to the panel.
class FindInFilesDialog : public QDialog
{
    Q_OBJECT

public:
    FindInFilesDialog(FindInFilesHost host, Dialogs &dialogs, search::Options &options,
                      FindInFilesPanel &panel, QWidget *parent = nullptr);
    ~FindInFilesDialog() override;

    QLineEdit *findField() const { return m_find; }
    QLineEdit *replaceField() const { return m_replace; }
    QLineEdit *folderField() const { return m_folder; }
    QLineEdit *filterField() const { return m_filter; }
    QCheckBox *matchCaseBox() const { return m_matchCase; }
    QCheckBox *wholeWordsBox() const { return m_wholeWords; }
    QCheckBox *regularExpressionBox() const { return m_regularExpression; }
    QLabel *statusLine() const { return m_status; }
    QPushButton *cancelButton() const { return m_cancel; }
    void setLookIn(LookIn where);
    LookIn lookIn() const;
    bool isRunning() const;
    // Shows the choices as they stand (the find window shares them).
    void syncChoices();

public Q_SLOTS:
    void findInFiles();
    void replaceInFiles();
    void cancel();

Q_SIGNALS:
    // A search or a replacement has ended (also when cancelled).
    void searchEnded();
    // The boxes were read into the shared choices.
    void choicesRead();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    enum class Step { Idle, Searching, Replacing };
    void buildWindow();
    void readChoices();
    bool start(bool replacing);
    std::vector<SearchedItem> itemsToSearch(QString &problem) const;
    void searchFinished();
    void askAndReplace();
    void replaceFinished();
    void setRunning(Step step);

    FindInFilesHost m_host;
    Dialogs &m_dialogs;
    search::Options &m_options;
    FindInFilesPanel &m_panel;
    QLineEdit *m_find = nullptr;
    QLineEdit *m_replace = nullptr;
    QCheckBox *m_matchCase = nullptr;
    QCheckBox *m_wholeWords = nullptr;
    QCheckBox *m_regularExpression = nullptr;
    QButtonGroup *m_lookIn = nullptr;
    QLineEdit *m_folder = nullptr;
    QLineEdit *m_filter = nullptr;
    QPushButton *m_findButton = nullptr;
    QPushButton *m_replaceButton = nullptr;
    QPushButton *m_cancel = nullptr;
    QProgressBar *m_progress = nullptr;
    QLabel *m_status = nullptr;

    // The run under way: what it searches and what it found.
    Step m_step = Step::Idle;
    bool m_replaceAfterSearch = false;
    std::unique_ptr<search::Pattern> m_pattern;
    QString m_replacement;
    std::vector<SearchedItem> m_items;
    std::vector<filesearch::FileResult> m_results;
    std::vector<int> m_panelItems;          // each result's item in the panel; -1: none
    QHash<QString, int> m_panelItemsOnDisk; // the panel's items of the files replaced on disk
    QThreadPool m_pool;                     // the thread that leads each run
    QFutureWatcher<filesearch::FileResult> m_searchWatcher;
    QFutureWatcher<filesearch::FileReplaced> m_replaceWatcher;
    int m_replacedInDocuments = 0;
    int m_documentsChanged = 0;
};

} // namespace tools
} // namespace orvex
