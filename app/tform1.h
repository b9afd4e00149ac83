#pragma once

#include "app/recentdocs.h"
#include "app/settings.h"
#include "builders/builderstate.h"
#include "documents/documenthost.h"
#include "documents/documents.h"
#include "editor/editorappearance.h"
#include "project/project.h"
#include "tags/catalogue.h"
#include "tags/commands.h"
#include "tags/edits.h"
#include "tools/templates.h"
#include "tools/textsearch.h"
#include "ui/dialogs.h"

#include <QColor>
#include <QFont>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QAction;
class QMenu;
class QTimer;
class QToolButton;

namespace Ui {
class TForm1;
}

namespace orvex {

class Dialogs;
class EditorComforts;
class ExternalChanges;
class HelpViewer;
class NotificationBar;
class RecoveryStore;
class TDocInfo;
class EncodingMenu;
class LineEndsMenu;
class StatusLabel;
class TInputDlg;
class TMemo;
class TCharDlg;
class TOptionsDlg;
class TProjectDlg;
class TReplaceDialog;
class TReferenceDlg;
class TTemplatesDlg;
class TagToolBar;
class Tsplash;
namespace spelling {
class Spelling;
class SpellingWindow;
} // namespace spelling
namespace tools {
class FindInFilesPanel;
class PageCheckPanel;
class Preview;
class FindInFilesDialog;
class LinkCheckPanel;
class LinkCheckDialog;
struct OpenDocument;
enum class MoveKind;
} // namespace tools

// The main window. It owns one instance of each subsystem, builds the
// windows and connects them. Every menu and tool-bar command is an action
// registered in its CommandTable by the folder that carries it out
// (runCommand); the few that are the window's own are registered here.
class TForm1 : public QMainWindow, public DocumentHost
{
    Q_OBJECT

public:
    // The dialogs may be given for tests; by default real dialogs are shown.
    explicit TForm1(std::unique_ptr<Dialogs> dialogs = {}, QWidget *parent = nullptr);
    ~TForm1() override;

    // --- services -------------------------------------------------------
    Dialogs &dialogs() override { return m_dialogs; }
    void setDialogs(std::unique_ptr<Dialogs> dialogs);
    HelpViewer &helpViewer();
    // Runs a command; a platform error ends it and shows in an error box.
    void guarded(const std::function<void()> &command);
    // The files to open once the about window is closed, as absolute paths.
    void setCommandLine(const QStringList &files) { m_arguments = files; }

    // --- workspace state ------------------------------------------------
    DocumentList &documents() { return m_documents; }
    const DocumentList &documents() const { return m_documents; }
    bool SkipFocus = true;
    TagCatalogue Tags;

    TDocInfo *currentDoc() const { return m_documents.currentDoc(); }

    // Colouring, line numbers and the other editing aids, with their settings.
    EditorComforts &comforts();
    // The dictionaries, the personal word list and the spelling options.
    spelling::Spelling &spelling();

    // Editor appearance, applied to an editor at each activation.
    EditorAppearance Appearance;

    // How page files are read and written (Options, Saving).
    pagecodec::PageFileOptions PageFiles;

    // Status line and start-up.
    bool FirstTick = true;
    int TextLength = 0;

    // Settings kept between runs.
    tools::Templates &templates() { return m_templates; }
    RecentDocuments Recent;
    QStringList &RecentDocs = Recent.RecentDocs;
    Settings &settings() { return *m_settings; }
    StartUpOptions &startUp() { return m_startUp; }
    void CreateTemplateDoc();

    project::Project &project() { return m_project; }
    const project::Project &project() const { return m_project; }

    // What the element builders' dialogs keep between uses.
    builders::BuilderState Builders;

    // The find choices ("Match case" ...), shared by the find windows and
    // kept in the settings file.
    search::Options FindOptions;

    // --- the widgets other parts of the program reach -------------------
    QWidget *documentArea() const override;
    QWidget *holdingPanel() const override { return m_holdingPanel; }
    QMenu *keywordPopup();
    QToolButton *tagButton(int number);
    QAction *action(const char *objectName) const;
    // The secondary windows: each is made when first needed and then kept
    // for the whole run, so its fields keep their contents.
    Tsplash *splash();
    TOptionsDlg *optionsDlg();
    TProjectDlg *projectDlg();
    TReplaceDialog *replaceDialog();
    TTemplatesDlg *templatesDlg();
    TReferenceDlg *referenceDlg();
    TInputDlg *inputDlg();
    // The browser preview and the page-check panel, made when first used.
    tools::Preview &preview();
    tools::PageCheckPanel *pageCheckPanel();
    spelling::SpellingWindow *spellingWindow();
    // Search > Find in Files: its window and the dock panel of its results.
    tools::FindInFilesDialog *findInFilesDlg();
    tools::FindInFilesPanel *findInFilesPanel();
    // Check Links: its dock panel and the window of Search > Check Links...
    tools::LinkCheckPanel *linkCheckPanel();
    tools::LinkCheckDialog *linkCheckDlg();

    // --- text primitives on the current document ------------------------
    void InsertTag(int position, const QString &text);
    int findit(const QString &findText, int start, bool keepFocus);

    // --- documents and tabs ---------------------------------------------
    // Files dropped on the window or an editor, opened one by one.
    void openDroppedFiles(const QStringList &paths) override;

    // --- projects ---------------------------------------------------------
    void openproject(const QString &path);

    // --- settings and recent documents ----------------------------------
    void LoadConfig();
    void SaveConfig();
    void AddRecentDoc(const QString &path);
    void RemoveRecentDoc(const QString &path);
    void SetRecentDocsMenu();

    // The special-character palette, made when first shown.
    TCharDlg *charDlg();

    // --- never losing work: recovery files, files changed elsewhere --------
    RecoveryStore &recoveryStore() { return *m_recovery; }
    NotificationBar *notificationBar() const { return m_notificationBar; }
    // Every document calls this once it holds its path and text.
    void documentOpened(TDocInfo &doc) override;
    // Files handed over by another start of the program: each opens in a
    // tab and the window comes to the front.
    void openHandedOverFiles(const QStringList &paths);

    // Runs a tool-bar or menu command registered by the folder that carries
    // it out; false when none of that name is registered.
    bool runCommand(CommandId command);
    const CommandTable &commands() const { return m_commands; }

    void FormCreate();
    void FormKeyDown(int &key, Qt::KeyboardModifiers shift);
    void BtnHelpClick(int tagNumber, Qt::MouseButton button, Qt::MouseButtons buttons,
                      Qt::KeyboardModifiers modifiers, bool doubleClick);

public Q_SLOTS:
    // Start-up, tabs, timer.
    void FormActivate();
    void ToolBarTabsClick();
    void FileTabsClick();
    void Timer1Timer();

    // Tag commands and the keyword menu.
    void TagBtnClick(int tagNumber);
    void ACTION1Click(QAction *item);

    // The recent documents of the File menu.
    void RecentDocClick(int tag);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void movePage(const QString &entry, tools::MoveKind kind);
    // What the documents need from their window.
    const TagCatalogue &tagCatalogue() const override { return Tags; }
    const EditorAppearance &editorAppearance() const override { return Appearance; }
    pagecodec::PageFileOptions pageFileOptions() const override { return PageFiles; }
    void showDocumentState(const QString &text) override;
    void showKeywordMenu(const QPoint &position) override;
    void documentSaved() override;
    bool mayOverwrite(TDocInfo &doc) override;
    void documentWritten(TDocInfo &doc) override;
    SafetyCopies *safetyCopies() override;
    void documentRecovered(TDocInfo &doc, const QDateTime &lastChange) override;
    void connectDocuments();
    void followInStatusLine(TMemo *editor);
    void updateStatusLine();
    void showStatus();
    CurrentEditor currentEditor() const;
    void connectProject();
    void showProjectWindow();

    // False when a Cancel ended the closing.
    bool FormCloseQuery();
    bool closeProjectAndDocuments();
    bool closeAllDocuments();
    void followSettings(SettingsAspects aspects);
    void followPageFileOptions();
    void setUpMenus();
    std::vector<tools::OpenDocument> openDocumentsForTools() const;
    TMemo *showDocumentFor(const QString &path, TMemo *editor);
    void registerCommands();
    void registerWindowCommands();
    void closeAll();
    void editOptions();
    void startSpelling();
    void followLineNumbersItem();
    bool showMenuItemHelp(QMenu *menu);
    void returnFocusAfter(QWidget *window);
    void setUpWorkGuards();
    void openCommandLineFiles();

    Ui::TForm1 *ui;
    CommandTable m_commands;
    DialogsSwitch m_dialogs;
    DocumentList m_documents{*this};
    project::Project m_project{m_documents};
    tools::Templates m_templates{m_documents, m_dialogs};
    QPointer<HelpViewer> m_helpViewer;
    QWidget *m_holdingPanel = nullptr;
    QMenu *m_keywordPopup = nullptr;
    QTimer *m_timer = nullptr;
    QPointer<TMemo> m_statusEditor; // the editor the status line follows
    TagToolBar *m_toolBar = nullptr;
    QStringList m_arguments;
    std::unique_ptr<EditorComforts> m_comforts;
    void attachComfortsToEveryEditor();
    RecoveryStore *m_recovery = nullptr;
    ExternalChanges *m_externalChanges = nullptr;
    NotificationBar *m_notificationBar = nullptr;

    // The secondary windows, made when first needed and kept.
    TOptionsDlg *m_optionsDlg = nullptr;
    TTemplatesDlg *m_templatesDlg = nullptr;
    Tsplash *m_splash = nullptr;
    TProjectDlg *m_projectDlg = nullptr;
    TCharDlg *m_charDlg = nullptr;
    TReplaceDialog *m_replaceDialog = nullptr;
    TReferenceDlg *m_referenceDlg = nullptr;
    TInputDlg *m_inputDlg = nullptr;

    // Browser preview and page check.
    std::unique_ptr<tools::Preview> m_preview;
    tools::PageCheckPanel *m_pageCheckPanel = nullptr;
    // Spelling: the underline of each editor and the Spelling window.
    std::unique_ptr<spelling::Spelling> m_spelling;
    spelling::SpellingOptions m_spellingOptions;
    QString m_browserCommand; // the Options window's "Browser command"
    spelling::SpellingWindow *m_spellingWindow = nullptr;
    tools::FindInFilesDialog *m_findInFilesDlg = nullptr;
    tools::FindInFilesPanel *m_findInFilesPanel = nullptr;
    tools::LinkCheckPanel *m_linkCheckPanel = nullptr;
    tools::LinkCheckDialog *m_linkCheckDlg = nullptr;
    // The Document menu's Encoding submenu and its status-line fields.
    EncodingMenu *m_encodingMenu = nullptr;

    // The settings file's keys and lists; made after, and gone before, the
    // fields and lists it is bound to.
    StartUpOptions m_startUp;
    RecentDocsMenu *m_recentMenu = nullptr;
    std::unique_ptr<Settings> m_settings;

    // The Document menu's Line Ends submenu and its status-line field.
    LineEndsMenu *m_lineEndsMenu = nullptr;
    StatusLabel *m_findAgainStatus = nullptr;
};

} // namespace orvex
