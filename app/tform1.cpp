/*
 * Runs the main window and joins the documents, the project, the settings, the tag tool bar, the
 * tool windows and the guards against lost work. The constructor's order matters: the settings
 * exist before FormCreate() loads them, and the commands before the tool bar and the menus look up
 * their actions. Session, command line and recovery wait for the first timer tick; later ticks of
 * the same one-shot timer refresh the status line after editor changes. Secondary windows are made
 * by their accessors on first use and then kept. Closing goes through FormCloseQuery(), which
 * saves the settings only when the project and the documents have all closed.
 */
#include "app/tform1.h"

#include "app/editorcomforts.h"
#include "app/encodingmenu.h"
#include "app/externalchanges.h"
#include "app/focuscycle.h"
#include "app/lineendsmenu.h"
#include "app/menus.h"
#include "app/session.h"
#include "app/settings.h"
#include "app/tagtoolbar.h"
#include "app/tsplash.h"
#include "builders/commands.h"
#include "builders/imagesizes.h"
#include "builders/tinputdlg.h"
#include "builders/treferencedlg.h"
#include "documents/commands.h"
#include "documents/docinfo.h"
#include "documents/documentencoding.h"
#include "editor/memo.h"
#include "files/errors.h"
#include "pages/entities.h"
#include "pages/pagecodec.h"
#include "project/commands.h"
#include "project/tprojectdlg.h"
#include "recovery/recovery.h"
#include "recovery/recoverynotice.h"
#include "recovery/recoveryoffer.h"
#include "spelling/spelling.h"
#include "spelling/spellingunderline.h"
#include "spelling/spellingwindow.h"
#include "tags/fixedtext.h"
#include "tags/keywordmenu.h"
#include "tags/tchardlg.h"
#include "tags/textops.h"
#include "tools/browser.h"
#include "tools/commands.h"
#include "tools/findinfiles.h"
#include "tools/findreplace.h"
#include "tools/linkcheckpanel.h"
#include "tools/optionsdlg.h"
#include "tools/pagecheckpanel.h"
#include "tools/pagemoves.h"
#include "tools/preview.h"
#include "tools/printing.h"
#include "tools/templates.h"
#include "tools/ttemplatesdlg.h"
#include "ui/beep.h"
#include "ui/dialogs.h"
#include "ui/fitcaptions.h"
#include "ui/helpviewer.h"
#include "ui/notificationbar.h"
#include "ui/statuslabel.h"
#include "ui/svgicon.h"
#include "ui/tabset.h"
#include "ui_tform1.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QProxyStyle>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <csignal>

namespace orvex {

namespace {

constexpr int HintDelayMs = 300;
constexpr int TimerIntervalMs = 100;
// The event filter knows a tag button by this property, which TagToolBar sets on each button it
// makes.
constexpr const char *TagProperty = TagToolBar::TagProperty;

// Shows hints after the pointer has rested for a short while.
class HintDelayStyle : public QProxyStyle
{
public:
    // Changes one hint, the wait before a tool tip appears, and leaves the others to the
    // underlying style.
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        if (hint == QStyle::SH_ToolTip_WakeUpDelay)
            return HintDelayMs;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }

    // The menu bar asks for its extension button's icon when it is made; the
    // icon theme lookup behind it costs more than the rest of the start-up.
    QIcon standardIcon(StandardPixmap pixmap, const QStyleOption *option,
                       const QWidget *widget) const override
    {
        if (pixmap == SP_ToolBarHorizontalExtensionButton)
            return svgIcon(QStringLiteral(":/icons/MoreBtn.svg"));
        return QProxyStyle::standardIcon(pixmap, option, widget);
    }
};

} // namespace

// A null dialogs means the Qt dialogs with this window as their parent.
TForm1::TForm1(std::unique_ptr<Dialogs> dialogs, QWidget *parent)
    : QMainWindow(parent), ui(new Ui::TForm1), m_commands(this),
      m_dialogs(dialogs ? std::move(dialogs) : std::make_unique<QtDialogs>(this))
{
    // The hint delay is a setting of the style; set it before any widget
    // exists so that nothing has to be polished twice.
    if (!dynamic_cast<HintDelayStyle *>(QApplication::style()))
        QApplication::setStyle(new HintDelayStyle);
    ui->setupUi(this);
    setAcceptDrops(true);
    m_recentMenu = new RecentDocsMenu(
        {ui->recentdoc11, ui->recentdoc21, ui->recentdoc31, ui->recentdoc41}, Recent, this);
    connect(m_recentMenu, &RecentDocsMenu::chosen, this, &TForm1::RecentDocClick);
    // The settings get pointers to this window's own fields, so those fields must stay in place as
    // long as m_settings is used. LoadConfig() relies on this: it reads m_spellingOptions and
    // m_browserCommand straight after load().
    m_settings = std::make_unique<Settings>(
        SettingsFields{&Appearance, &comforts().settings(), &m_startUp, &m_spellingOptions,
                       &m_browserCommand, &PageFiles, &FindOptions, &Builders.options},
        m_templates, Recent, m_dialogs);
    connect(m_settings.get(), &Settings::changed, this, &TForm1::followSettings);
    // Needs m_settings, because it ends in LoadConfig().
    FormCreate();

    m_holdingPanel = new QWidget(ui->Panel1);
    m_holdingPanel->setObjectName(QStringLiteral("HoldingPanel"));
    m_holdingPanel->setGeometry(0, 0, 265, 141);
    m_holdingPanel->hide();

    // The window is passed twice, first as the filter that watches the buttons for right-click
    // help, then as the parent.
    m_toolBar = new TagToolBar(*ui->Notebook1, *ui->ToolBarTabs, m_commands, this, this);
    connect(m_toolBar, &TagToolBar::tagClicked, this, &TForm1::TagBtnClick);
    // Has to run before build() and setUpMenus(). Both look up actions by command, and a page of
    // buttons is filled once, so an action registered later would not reach it.
    registerCommands();
    m_toolBar->build();
    new FocusCycle(*this, *m_toolBar, *ui->FileTabs, currentEditor());
    ui->FileTabs->setCaptionColor(QColor(0x80, 0, 0)); // maroon captions
    setUpMenus();
    connectDocuments();
    connectProject();
    // The loaded setting decides the check mark, so this comes after FormCreate() and after the
    // command is registered.
    m_commands.action(WindowCommand::LineNumbers)->setChecked(comforts().settings().lineNumbers);
    m_encodingMenu =
        new EncodingMenu(ui->Attribute1, ui->panel2Layout, 1, [this] { return currentDoc(); });
    m_lineEndsMenu = new LineEndsMenu(ui->Attribute1, ui->panel2Layout,
                                      findChild<QLabel *>(QStringLiteral("EncodingLabel")),
                                      [this] { return currentDoc(); });
    m_findAgainStatus = new StatusLabel(tr("Find Again"));
    m_findAgainStatus->setObjectName(QStringLiteral("FindAgainLabel"));
    // Goes one place to the right of the line-ends label, which is found by its object name;
    // renaming that label would break the placing.
    ui->panel2Layout->insertWidget(
        ui->panel2Layout->indexOf(findChild<QLabel *>(QStringLiteral("LineEndsLabel"))) + 1,
        m_findAgainStatus);
    // No document may be opened before this has run and the timer below exists: FileTabsClick()
    // and documentOpened() use the objects made here, and a change of current document starts the
    // timer.
    setUpWorkGuards();

    // The first tick does the start-up work, should the window not be shown
    // first; after that the status line follows the current editor, at most
    // once an interval however fast the changes come.
    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer1"));
    m_timer->setInterval(TimerIntervalMs);
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &TForm1::Timer1Timer);
    m_timer->start();
    // The first paint shows the status line as the first tick leaves it, so
    // that the tick's change does not lay out and paint the window again.
    showStatus();

    // On the application the filter sees the events of every object, which the Ctrl keys for the
    // tool bar pages and the hiding of secondary windows need. It goes in last, when the members
    // that eventFilter() uses have been made.
    qApp->installEventFilter(this);
}

TForm1::~TForm1()
{
    // qApp is null once the application object is gone. The filter comes off first, so that events
    // sent during the clean-up no longer reach a half-destroyed window.
    if (qApp)
        qApp->removeEventFilter(this);
    // Slots connected to the document list read ui, so the list is emptied while ui still exists.
    m_documents.clear();
    delete ui;
}

void TForm1::setDialogs(std::unique_ptr<Dialogs> dialogs)
{
    // Changes the target behind m_dialogs and not m_dialogs itself, which the settings were given
    // in the constructor and go on using.
    m_dialogs.setTarget(std::move(dialogs));
}

HelpViewer &TForm1::helpViewer()
{
    if (!m_helpViewer) {
        m_helpViewer = new HelpViewer(this);
        // A widget with a parent would otherwise be drawn inside it. With this flag it is a window
        // of its own, yet still belongs to this one and is deleted with it.
        m_helpViewer->setWindowFlag(Qt::Window);
    }
    return *m_helpViewer;
}

void TForm1::guarded(const std::function<void()> &command)
{
    // The qualified name picks the free function; a plain guarded() would find this member first.
    orvex::guarded(dialogs(), command);
}

QWidget *TForm1::documentArea() const
{
    return ui->DocArea;
}

QToolButton *TForm1::tagButton(int number)
{
    return m_toolBar->tagButton(number);
}

QAction *TForm1::action(const char *objectName) const
{
    // Null when no action of that name exists below this window.
    return findChild<QAction *>(QString::fromLatin1(objectName));
}

// --- start-up ------------------------------------------------------------

void TForm1::FormCreate()
{
    // Everything is reset before LoadConfig() fills it. In the other order the fresh Appearance
    // would throw away the one just loaded.
    m_documents.clear();
    m_project.clear();
    m_templates.clear();
    RecentDocs.clear();
    Tags.CreateTags();
    Appearance = EditorAppearance{};
    LoadConfig();
    m_documents.setNewDocCount(0);
    // Both flags are used up once: SkipFocus by the first document activation, FirstTick by the
    // start-up work in Timer1Timer().
    SkipFocus = true;
    FirstTick = true;
}

// Making a window costs start-up time, so each is made on first use; the
// object names are those of the window table.
template <typename Window, typename... Args>
static Window *ensureWindow(Window *&window, const char *name, Args &&...args)
{
    // The pointer is taken by reference, so the caller's member is set here. The arguments count
    // on the first call only; later calls return the same window whatever they pass.
    if (!window) {
        window = new Window(std::forward<Args>(args)...);
        window->setObjectName(QString::fromLatin1(name));
        fitCaptions(window);
    }
    return window;
}

TOptionsDlg *TForm1::optionsDlg()
{
    // Read before ensureWindow() sets the pointer. The signal is then connected once; connected at
    // each call, one help request would be answered several times.
    const bool made = m_optionsDlg;
    TOptionsDlg *dialog = ensureWindow(m_optionsDlg, "OptionsDlg", Appearance, dialogs(), this);
    if (!made)
        connect(dialog, &TOptionsDlg::helpRequested, this,
                [this](int context) { helpViewer().showContext(context); });
    return dialog;
}

TTemplatesDlg *TForm1::templatesDlg()
{
    const auto showHelp = [this] { helpViewer().showContext(HelpViewer::TemplateChooserContext); };
    return ensureWindow(m_templatesDlg, "TemplatesDlg", m_templates, showHelp, this);
}

Tsplash *TForm1::splash()
{
    return ensureWindow(m_splash, "splash", this);
}

TProjectDlg *TForm1::projectDlg()
{
    const bool made = m_projectDlg;
    TProjectDlg *window = ensureWindow(m_projectDlg, "ProjectDlg", m_project, this);
    if (!made) {
        connect(window, &TProjectDlg::renameRequested, this,
                [this](const QString &entry) { movePage(entry, tools::MoveKind::Rename); });
        connect(window, &TProjectDlg::moveRequested, this,
                [this](const QString &entry) { movePage(entry, tools::MoveKind::Move); });
    }
    return window;
}

// Rename... and Move to... of the project window; the entry follows the page.
void TForm1::movePage(const QString &entry, tools::MoveKind kind)
{
    guarded([&] {
        const QStringList pages = m_project.ProjectFiles;
        const QString folder = tools::projectFolder(m_project.ProjectName, pages);
        const std::optional<QString> moved =
            kind == tools::MoveKind::Rename
                ? tools::renamePage(dialogs(), m_documents, pages, folder, entry)
                : tools::movePage(dialogs(), m_documents, pages, folder, entry);
        // No value means the page was not moved, and the project keeps its entry.
        if (!moved)
            return;
        // The entry changes before the project window is refreshed, so that the window lists the
        // new path.
        m_project.entryMoved(entry, *moved);
        projectDlg()->UpdateProjectInfo();
    });
}

// F1 in a find window opens the find and replace help.
static void addFindHelpKey(QWidget *window, HelpViewer &viewer)
{
    // The shortcut belongs to the window given and works while that window is active.
    auto *key = new QShortcut(QKeySequence(Qt::Key_F1), window);
    QObject::connect(key, &QShortcut::activated, window,
                     [&viewer] { viewer.showContext(HelpViewer::FindAndReplaceContext); });
}

TReplaceDialog *TForm1::replaceDialog()
{
    // The help key and the connections sit inside this block so that they are made once, with the
    // dialog.
    if (!m_replaceDialog) {
        ensureWindow(m_replaceDialog, "ReplaceDialog", currentEditor(), FindOptions, this);
        addFindHelpKey(m_replaceDialog, helpViewer());
        connect(m_replaceDialog, &TReplaceDialog::choicesRead, m_settings.get(), &Settings::commit);
        connect(m_replaceDialog, &TReplaceDialog::findAgainReported, m_findAgainStatus,
                &StatusLabel::showStatus);
    }
    return m_replaceDialog;
}

TReferenceDlg *TForm1::referenceDlg()
{
    return ensureWindow(m_referenceDlg, "ReferenceDlg", dialogs(), this);
}

TInputDlg *TForm1::inputDlg()
{
    return ensureWindow(m_inputDlg, "InputDlg", this);
}

void TForm1::setUpMenus()
{
    placeMenuCommands(m_commands, *ui->MainMenu1);
    // The editor leaves the menus' shortcuts to them.
    QList<QKeySequence> shortcuts;
    // Only the shortcuts the items have at this moment are gathered, so placeMenuCommands() must
    // come first; one given to an item later would not be in the editor's list.
    for (QMenu *menu : ui->MainMenu1->findChildren<QMenu *>()) {
        for (const QAction *item : menu->actions()) {
            if (!item->shortcut().isEmpty())
                shortcuts << item->shortcut();
        }
    }
    TMemo::setMenuShortcuts(shortcuts);

    // The file and clipboard buttons trigger their menu items' actions and
    // are enabled with them.
    const struct
    {
        QToolButton *button;
        CommandId command;
    } fileButtons[] = {
        {ui->NewFileBtn, tools::ToolCommand::NewFile}, {ui->OpenFileBtn, DocumentCommand::OpenFile},
        {ui->SaveFileBtn, DocumentCommand::SaveFile},  {ui->CutBtn, DocumentCommand::Cut},
        {ui->CopyBtn, DocumentCommand::Copy},          {ui->PasteBtn, DocumentCommand::Paste},
    };
    // The actions are used without a null check, so each command in the table has to be registered
    // before the menus are set up.
    for (const auto &binding : fileButtons) {
        QToolButton *button = binding.button;
        QAction *action = m_commands.action(binding.command);
        // The picture is found by the button's object name: CutBtn takes ":/icons/CutBtn.svg".
        // Renaming a button in the form means renaming its picture.
        button->setIcon(svgIcon(QStringLiteral(":/icons/%1.svg").arg(button->objectName())));
        connect(button, &QToolButton::clicked, action, &QAction::trigger);
        connect(action, &QAction::changed, button,
                [button, action] { button->setEnabled(action->isEnabled()); });
    }

    // F1 on a highlighted menu item opens the help of its command group.
    for (QMenu *menu : ui->MainMenu1->findChildren<QMenu *>())
        menu->installEventFilter(this);

    connect(ui->ToolBarTabs, &TabSet::tabClicked, this, &TForm1::ToolBarTabsClick);
}

tools::LinkCheckPanel *TForm1::linkCheckPanel()
{
    if (!m_linkCheckPanel) {
        // The host is a set of callbacks, so the panel reads the documents and the project as they
        // are when it asks, not as they were when it was made.
        tools::LinkCheckHost host;
        host.openDocuments = [this] { return openDocumentsForTools(); };
        host.projectFiles = [this] { return m_project.ProjectFiles; };
        host.projectName = [this] { return m_project.ProjectName; };
        // Without a document the answer is an empty OpenDocument, whose path is empty.
        host.currentDocument = [this] {
            TDocInfo *doc = currentDoc();
            return doc ? tools::OpenDocument{doc->Path, doc->DisplayName, doc->Editor}
                       : tools::OpenDocument{};
        };
        host.showDocument = [this](const QString &path, TMemo *editor) {
            return showDocumentFor(path, editor);
        };
        m_linkCheckPanel = new tools::LinkCheckPanel(host, this);
        addDockWidget(Qt::BottomDockWidgetArea, m_linkCheckPanel);
    }
    return m_linkCheckPanel;
}

tools::LinkCheckDialog *TForm1::linkCheckDlg()
{
    if (!m_linkCheckDlg) {
        m_linkCheckDlg = new tools::LinkCheckDialog(*linkCheckPanel(), this);
        m_linkCheckDlg->setModal(false);
    }
    // Tried at each call but only while the field is empty, so a folder entered earlier is kept. A
    // document not yet saved has no path and leaves the field as it is.
    if (TDocInfo *doc = currentDoc();
        doc && !doc->Path.isEmpty() && m_linkCheckDlg->folderField()->text().isEmpty())
        m_linkCheckDlg->folderField()->setText(QFileInfo(doc->Path).absolutePath());
    return m_linkCheckDlg;
}

// --- the tag tool bar and the keyword menu ---------------------------------

void TForm1::registerCommands()
{
    // The commands get functions in place of editors and dialogs. Each run asks for the editor
    // current at that moment, and a dialog is made when a command first needs it.
    registerFixedTextCommands(m_commands, currentEditor());
    builders::registerBuilderCommands(m_commands,
                                      {currentEditor(), dialogs(), Builders,
                                       [this]() -> TReferenceDlg & { return *referenceDlg(); },
                                       [this]() -> TInputDlg & { return *inputDlg(); }});
    builders::registerImageSizeCommand(m_commands, m_documents, dialogs());
    // The image chooser's "Width and height from the file" is kept.
    connect(m_commands.action(builders::BuilderCommand::InsertGraphic), &QAction::triggered,
            m_settings.get(), &Settings::commit);
    tools::registerToolCommands(
        m_commands,
        {currentEditor(), dialogs(), [this]() -> TReplaceDialog & { return *replaceDialog(); }});
    registerDocumentCommands(m_commands, m_documents, dialogs());
    project::registerProjectCommands(m_commands,
                                     {m_project, dialogs(), [this] { showProjectWindow(); },
                                      [this](const std::function<void()> &command) {
                                          // one write for the recent entries it moves
                                          Settings::WriteHold hold(*m_settings);
                                          command();
                                      }});
    // The replace dialog is passed here as it stands, null until first used, while
    // registerToolCommands() gets replaceDialog(), which makes it.
    tools::registerToolMenuCommands(
        m_commands, {m_documents, dialogs(), m_templates,
                     [this]() -> TTemplatesDlg & { return *templatesDlg(); },
                     [this]() -> tools::FindInFilesDialog & { return *findInFilesDlg(); },
                     [this]() -> TReplaceDialog * { return m_replaceDialog; },
                     [this]() -> tools::Preview & { return preview(); },
                     [this]() -> tools::PageCheckPanel & { return *pageCheckPanel(); }});
    registerPaletteCommand(m_commands, [this]() -> TCharDlg & { return *charDlg(); });
    tools::registerLinkCheckCommands(
        m_commands, {[this]() -> tools::LinkCheckPanel & { return *linkCheckPanel(); },
                     [this]() -> tools::LinkCheckDialog & { return *linkCheckDlg(); }});
    // The window's own commands join the same table, so runCommand() and the menus reach them like
    // the others.
    registerWindowCommands();
}

// The window's own commands. A command of a folder below is registered by
// that folder (see CommandTable) and placed by the menu table (app/menus.cpp).
void TForm1::registerWindowCommands()
{
    using enum WindowCommand;
    m_commands.add(CloseAll, {"CloseAll1", "Close &All", "Ctrl+A"}, [this] { closeAll(); });
    m_commands.add(Exit, {"Exit1", "&Exit"}, [this] { close(); });
    const int aids = HelpViewer::EditingAidsContext;
    m_commands.add(GoToLine, {"GoToLine1", "&Go to Line...", "Ctrl+G", false, aids}, [this] {
        // Asked when the command runs, not when it is registered. With no document it is null and
        // the command does nothing.
        if (TMemo *editor = m_documents.currentEditor())
            EditorComforts::goToLine(dialogs(), *editor);
    });
    m_commands.add(MatchingTag, {"MatchingTag1", "&Matching Tag", "Ctrl+]", false, aids}, [this] {
        if (TMemo *editor = m_documents.currentEditor())
            EditorComforts::jumpToMatchingTag(*editor);
    });
    m_commands.add(Spelling,
                   {"Spelling1", "&Spelling...", "F7", false, HelpViewer::SpellingContext},
                   [this] { startSpelling(); });
    // The true makes the item checkable, which the setChecked() calls and followLineNumbersItem()
    // depend on.
    m_commands.add(LineNumbers, {"LineNumbers1", "&Line Numbers", "", true, aids},
                   [this] { followLineNumbersItem(); });
    m_commands.add(Options, {"Options1", "&Options..."}, [this] { editOptions(); });
    m_commands.add(Contents, {"Contents1", "&Contents", "F1"},
                   [this] { helpViewer().showTopic(QStringLiteral("Contents")); });
    // The same window that the first tick shows at start-up, made once by splash().
    m_commands.add(About, {"About1", "&About"}, [this] { dialogs().execDialog(*splash()); });
}

bool TForm1::runCommand(CommandId command)
{
    return m_commands.run(command);
}

QMenu *TForm1::keywordPopup()
{
    if (!m_keywordPopup) {
        auto *menu = new KeywordMenu(this);
        connect(menu, &KeywordMenu::keywordChosen, this, &TForm1::ACTION1Click);
        m_keywordPopup = menu;
    }
    return m_keywordPopup;
}

// --- events ----------------------------------------------------------------

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    // Runs for every object of the program, so each case first narrows down what it is looking at.
    // Only a key press is ever used up here; the other events are acted on and passed along.
    switch (event->type()) {
    case QEvent::KeyPress: {
        if (auto *menu = qobject_cast<QMenu *>(watched);
            menu && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F1) {
            // An item without help of its own leaves the key to the normal handling.
            if (showMenuItemHelp(menu))
                return true;
        }
        auto *widget = qobject_cast<QWidget *>(watched);
        // Keys typed in dialogs, tool windows and open menus have another window() and are left
        // alone, so Ctrl keys there do not turn the tool bar pages.
        if (widget && widget->window() == this) {
            auto *keyEvent = static_cast<QKeyEvent *>(event);
            // A copy that FormKeyDown() takes by reference and sets to 0 when it has used the key;
            // the event then stops here and does not reach the editor.
            int key = keyEvent->key();
            FormKeyDown(key, keyEvent->modifiers());
            if (key == 0)
                return true;
        }
        break;
    }
    case QEvent::Hide:
        if (auto *window = qobject_cast<QWidget *>(watched))
            returnFocusAfter(window);
        break;
    case QEvent::Expose:
        // The first tick's work (the about window, the files of the command
        // line) starts once the window is on screen, not a timer interval on.
        if (FirstTick && watched == windowHandle() && windowHandle()->isExposed())
            QTimer::singleShot(0, this, [this] {
                // Tested again because the timer may have ticked, or an earlier expose may have
                // done the work, before this queued call runs.
                if (FirstTick)
                    Timer1Timer();
            });
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto *button = qobject_cast<QToolButton *>(watched);
        // Other tool buttons, such as those for files and the clipboard, do not get the property
        // from the tag tool bar and are passed over.
        if (button && button->property(TagProperty).isValid()) {
            auto *mouse = static_cast<QMouseEvent *>(event);
            BtnHelpClick(button->property(TagProperty).toInt(), mouse->button(), mouse->buttons(),
                         mouse->modifiers(), event->type() == QEvent::MouseButtonDblClick);
        }
        break;
    }
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}

// When one of this window's own secondary windows closes, the keyboard goes
// back to the editor, unless another window took it over. (A closing menu
// gives the focus back by itself.)
void TForm1::returnFocusAfter(QWidget *window)
{
    // What passes is a separate window, not a menu, whose parent widget sits in this window. Hide
    // events of ordinary child widgets end here too.
    if (!window->isWindow() || window == this || qobject_cast<QMenu *>(window) ||
        !window->parentWidget() || window->parentWidget()->window() != this)
        return;
    // Left to the event loop, because during the hide it is not yet settled which window becomes
    // active. The editor is looked up in the later call, as the current document may have changed
    // by then.
    QTimer::singleShot(0, this, [this] {
        TMemo *editor = m_documents.currentEditor();
        if (!editor || QApplication::activeModalWidget() || QApplication::activePopupWidget())
            return;
        QWidget *active = QApplication::activeWindow();
        // A null active window does not stop the return; this window is then activated.
        if (active && active != this)
            return;
        activateWindow();
        editor->setFocus(Qt::OtherFocusReason);
    });
}

bool TForm1::showMenuItemHelp(QMenu *menu)
{
    const QAction *item = menu->activeAction();
    // A missing property converts to 0, so an item without a help context and no item at all are
    // treated alike.
    const int context = item ? item->property("helpContext").toInt() : 0;
    if (context == 0)
        return false;
    // The context has been read by now, so closing the menu loses nothing. An open popup menu
    // holds the mouse and the keyboard, which the help window needs.
    menu->close();
    helpViewer().showContext(context);
    return true;
}

void TForm1::FormKeyDown(int &key, Qt::KeyboardModifiers shift)
{
    // An exact match: Ctrl+Shift and keypad keys, which carry a modifier of their own, are not
    // taken.
    if (shift != Qt::ControlModifier)
        return;
    const auto pages = toolBarPages();
    for (int index = 0; index < int(pages.size()); ++index) {
        // A ctrlKey of 0 marks a page without a key.
        if (pages[index].ctrlKey != 0 && key == pages[index].ctrlKey) {
            ui->ToolBarTabs->setTabIndex(index);
            key = 0;
            return;
        }
    }
}

void TForm1::changeEvent(QEvent *event)
{
    // This event comes both when the window gains and when it loses activation; the second test
    // keeps the gain only.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
    QMainWindow::changeEvent(event);
}

void TForm1::FormActivate()
{
    // An index of -1 means no document is open. The focus is set directly, without the SkipFocus
    // rule of FileTabsClick().
    if (m_documents.CurrIndex() != -1 && m_documents.currmemo())
        m_documents.currmemo()->setFocus();
    // Done on every return to the window, also without a document. m_externalChanges must exist by
    // then, so the window is not to be activated before its constructor has ended.
    m_externalChanges->checkAll();
}

void TForm1::closeEvent(QCloseEvent *event)
{
    // An ignored close event keeps the window open and the program running.
    if (FormCloseQuery())
        event->accept();
    else
        event->ignore();
}

void TForm1::ToolBarTabsClick()
{
    // Filled before it is turned to, so the page does not appear empty; for a page already filled
    // this returns at once.
    m_toolBar->buildPage(ui->ToolBarTabs->tabIndex());
    ui->Notebook1->setCurrentIndex(ui->ToolBarTabs->tabIndex());
}

void TForm1::Timer1Timer()
{
    if (FirstTick) {
        // Cleared before the work starts. The dialogs below run event loops of their own, in which
        // the timer or the queued expose call can arrive again and would otherwise start
        // everything a second time.
        FirstTick = false;
        if (m_startUp.showAboutWindow)
            dialogs().execDialog(*splash());
        // The last session comes first, then the files of the command line, and recovery is
        // offered once both are open.
        if (m_startUp.reopenLastSession)
            reopenSession(m_documents, dialogs(), m_settings->lastSession(), m_arguments);
        openCommandLineFiles();
        offerRecovery(m_documents, *m_recovery, this,
                      [this] { helpViewer().showContext(HelpViewer::RecoveryContext); });
    }
    // Opening documents starts the timer again through updateStatusLine(), hence the stop.
    m_timer->stop(); // the status below is up to date
    showStatus();
}

void TForm1::showStatus()
{
    // The editor passed is null when no document is open. The constructor calls this function
    // before any document exists, so each part has to cope with that.
    ui->CaretLabel->setText(EditorComforts::caretText(m_documents.currentEditor()));
    m_encodingMenu->refresh();
    m_lineEndsMenu->refresh();
    if (m_documents.CurrIndex() == -1 || !m_documents.currmemo()) {
        ui->Label1->setText(QString()); // unlike clear(), no repaint when already empty
        ui->Label2->setText(QStringLiteral("No Document"));
        return;
    }
    // With a selection this is its start. A selection starting at 12 in a text of length 340 shows
    // as "12/340 bytes ".
    const int position = m_documents.currmemo()->selStart();
    TextLength = m_documents.currmemo()->textLength();
    ui->Label1->setText(QStringLiteral("%1/%2 bytes ").arg(position).arg(TextLength));
    ui->Label2->setText(m_documents.currmemo()->modified() ? QStringLiteral("Modified")
                                                           : QString());
}

// --- text primitives -----------------------------------------------------

void TForm1::InsertTag(int position, const QString &text)
{
    // Without a document the text is dropped silently; TagBtnClick() beeps in the same case.
    if (m_documents.CurrIndex() == -1 || !m_documents.currmemo())
        return;
    insertText(*m_documents.currmemo(), position, text);
}

int TForm1::findit(const QString &findText, int start, bool keepFocus)
{
    // Without a document the answer is -1, and nothing is searched.
    if (m_documents.CurrIndex() == -1 || !m_documents.currmemo())
        return -1;
    return searchText(*m_documents.currmemo(), findText, start, keepFocus);
}

// --- tag commands, keyword menu, right-click help ------------------------

void TForm1::TagBtnClick(int tagNumber)
{
    // The buttons of plain tags have no action that could disable them, so a click can arrive here
    // with no document open.
    TDocInfo *doc = currentDoc();
    if (!doc) {
        messageBeep(BeepKind::Default);
        return;
    }
    doc->WrapSelection(tagNumber);
}

void TForm1::ACTION1Click(QAction *item)
{
    if (!m_documents.currmemo())
        return;
    // The caption of the chosen item is itself the text inserted, so changing a caption changes
    // what goes into the page. It goes in at the start of the selection.
    InsertTag(m_documents.currmemo()->selStart(), item->text());
}

void TForm1::BtnHelpClick(int tagNumber, Qt::MouseButton button, Qt::MouseButtons buttons,
                          Qt::KeyboardModifiers modifiers, bool doubleClick)
{
    // At a press, buttons already includes the button just pressed, so the second test rejects a
    // right press while another button is held. The second press of a double click would open the
    // same help again.
    if (button != Qt::RightButton || buttons != Qt::RightButton || modifiers != Qt::NoModifier ||
        doubleClick)
        return;
    // A number without a tag opens no help.
    const TTag *tag = Tags.at(tagNumber);
    if (!tag)
        return;
    helpViewer().showTopic(tag->HelpTopic);
}

// --- documents and tabs ----------------------------------------------------

// Every activation, by the tabs or by a command, but the first after
// start-up gives the editor the keyboard focus.
void TForm1::FileTabsClick()
{
    // The editor is used without a null check: an activation has to come with a current document.
    if (!SkipFocus && !ui->FileTabs->hasFocus()) // arrow keys on the tabs keep it there
        m_documents.currmemo()->setFocus();
    // Cleared at every activation, so only the first one after FormCreate() leaves the focus where
    // it was.
    SkipFocus = false;
    m_externalChanges->documentActivated();
}

void TForm1::connectDocuments()
{
    showTabsOf(m_documents, *ui->FileTabs);
    connect(&m_documents, &DocumentList::activated, this, &TForm1::FileTabsClick);
    connect(&m_documents, &DocumentList::closing, this, &TForm1::AddRecentDoc);
    // Also runs when no document is left; the editor is null then, and the status line and the
    // page check panel are told so.
    connect(&m_documents, &DocumentList::currentChanged, this, [this] {
        m_findAgainStatus->clearStatus();
        followInStatusLine(m_documents.currentEditor());
        if (TMemo *editor = m_documents.currentEditor()) {
            // Attached again each time an editor becomes current, which is how an editor in the
            // background takes up settings changed meanwhile.
            comforts().attach(*editor);
            // One underline for each editor: without this test every switch between tabs would add
            // another.
            if (!spelling::SpellingUnderline::of(*editor))
                new spelling::SpellingUnderline(*editor, spelling());
        }
        // The member is tested in place of calling pageCheckPanel(), which would make the panel
        // for someone who never asked for it.
        if (m_pageCheckPanel)
            m_pageCheckPanel->showDocument(m_documents.currentEditor());
    });
}

void TForm1::connectProject()
{
    connect(&m_project, &project::Project::opened, this, &TForm1::showProjectWindow);
    // projectDlg() makes the window if there is none yet, but does not show it.
    connect(&m_project, &project::Project::closed, this,
            [this] { projectDlg()->UpdateProjectInfo(); });
    connect(&m_project, &project::Project::recentEntryAdded, this, &TForm1::AddRecentDoc);
    connect(&m_project, &project::Project::recentEntryRemoved, this, &TForm1::RemoveRecentDoc);
}

CurrentEditor TForm1::currentEditor() const
{
    // The function holds a pointer to the list and asks it at each call, so its holders follow the
    // current document. It must not be called after this window is gone.
    return [documents = &m_documents] { return documents->currentEditor(); };
}

void TForm1::showDocumentState(const QString &text)
{
    ui->Label2->setText(text);
    // Draws at once. An ordinary update would wait for the event loop, which a caller still busy
    // does not reach.
    ui->Label2->repaint();
    updateStatusLine(); // the state shows until the next tick, as a change does
}

// The status line shows the editor's caret, length and modified flag: each
// change to them asks for the next tick.
void TForm1::followInStatusLine(TMemo *editor)
{
    // Called again with the same editor, it keeps the connections; connecting twice would call the
    // update twice for each change.
    if (m_statusEditor != editor) {
        // Removes exactly the connections made below, which have the timer as receiver; other
        // connections of the editor stay.
        if (m_statusEditor)
            disconnect(m_statusEditor, nullptr, m_timer, nullptr);
        m_statusEditor = editor;
        if (editor) {
            const auto update = [this] { updateStatusLine(); };
            connect(editor, &TMemo::textChanged, m_timer, update);
            connect(editor, &TMemo::cursorPositionChanged, m_timer, update);
            connect(editor, &TMemo::selectionChanged, m_timer, update);
            connect(editor, &TMemo::modificationChanged, m_timer, update);
        }
    }
    updateStatusLine();
}

void TForm1::updateStatusLine()
{
    // A running timer is left alone. Restarted at each change, it would not tick while someone
    // types without a pause; as it is, changes at 0, 30 and 60 ms share the one tick at 100 ms.
    if (!m_timer->isActive())
        m_timer->start();
}

void TForm1::showKeywordMenu(const QPoint &position)
{
    // Returns at once with the menu still open; the choice arrives later in ACTION1Click().
    keywordPopup()->popup(position);
}

void TForm1::documentSaved()
{
    m_documents.DisplayTabs();
    m_documents.selectFileTab(m_documents.CurrIndex());
}

void TForm1::openDroppedFiles(const QStringList &paths)
{
    guarded([this, &paths] { m_documents.openFiles(paths); });
}

void TForm1::dragEnterEvent(QDragEnterEvent *event)
{
    // A drag that is not accepted here, such as plain text, brings no drop event to the window.
    if (!droppedLocalFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent *event)
{
    const QStringList paths = droppedLocalFiles(event->mimeData());
    if (paths.isEmpty())
        return;
    event->acceptProposedAction();
    openDroppedFiles(paths);
}

// --- settings and recent documents -----------------------------------------

void TForm1::LoadConfig()
{
    // Loading fills the window's fields; the next two lines hand the values on to the spelling and
    // the browser, which are made by these calls if need be.
    m_settings->load();
    spelling().setSettings(m_spellingOptions);
    preview().browser().setBrowserCommand(m_browserCommand);
}

void TForm1::SaveConfig()
{
    // Takes the session from the documents open now, so it has to be called before they close.
    m_settings->saveAtExit(sessionOf(m_documents));
}

void TForm1::AddRecentDoc(const QString &path)
{
    Recent.AddRecentDoc(path);
}

void TForm1::RemoveRecentDoc(const QString &path)
{
    Recent.RemoveRecentDoc(path);
}

void TForm1::SetRecentDocsMenu()
{
    m_recentMenu->SetRecentDocsMenu();
}

// The editors follow the appearance and the editing aids: the current one
// at once, the others when they are next shown.
void TForm1::followSettings(SettingsAspects aspects)
{
    // The aspects are flags and several can come together, so each is tested on its own.
    if (aspects & SettingsAspect::Comforts) {
        m_commands.action(WindowCommand::LineNumbers)
            ->setChecked(comforts().settings().lineNumbers);
        attachComfortsToEveryEditor();
    }
    if (aspects & SettingsAspect::Appearance) {
        // Activating the current document again gives it the new appearance.
        if (TDocInfo *doc = currentDoc())
            doc->Activate();
    }
    if (aspects & SettingsAspect::Spelling)
        spelling().setSettings(m_spellingOptions);
    if (aspects & SettingsAspect::Preview)
        preview().browser().setBrowserCommand(m_browserCommand);
    if (aspects & SettingsAspect::PageFiles)
        followPageFileOptions();
}

// The line-ends option reaches the open documents at once, as the entity
// option does (it is read at each save).
void TForm1::followPageFileOptions()
{
    for (const std::unique_ptr<TDocInfo> &doc : m_documents.DocList())
        doc->followLineEndsOption();
    m_lineEndsMenu->refresh();
}

void TForm1::RecentDocClick(int tag)
{
    // The tag is an index from 0 into the recent list. An item whose place the list no longer
    // fills does nothing.
    if (tag < 0 || tag >= RecentDocs.size())
        return;
    // A copy, because the opening and the removal below can change the list, and the same index
    // could then name another file.
    const QString path = RecentDocs[tag];
    // Opening a project can move several entries; the hold joins those changes with the removal
    // below into one write.
    Settings::WriteHold hold(*m_settings);
    guarded([&] {
        if (ExtractExtension(path) == QLatin1String("oxp"))
            openproject(path);
        else
            m_documents.openfile(path);
        // Reached when the opening was not broken off. The entry leaves the list while its
        // document is open and comes back through AddRecentDoc() when it closes.
        RemoveRecentDoc(path);
    });
}

// --- file and edit commands --------------------------------------------------

// Closes every document from the first tab on. A Cancel in the close prompt
// (or a save that failed) ends the closing there: that document, shown, and
// those after it stay open.
bool TForm1::closeAllDocuments()
{
    while (!m_documents.DocList().empty()) {
        // The size tells whether the document went, since guarded() returns nothing. Without the
        // comparison a Cancel would bring the same prompt up for ever. With three documents and a
        // Cancel at the second, the size goes from 3 to 2, then stays 2, and false is returned
        // with two still open.
        const size_t before = m_documents.DocList().size();
        guarded([this] { m_documents.RemoveDocument(0); });
        if (m_documents.DocList().size() == before) {
            m_documents.selectFileTab(0);
            return false;
        }
        m_documents.selectFileTab(m_documents.CurrIndex());
    }
    return true;
}

// The project first, then the other documents; a Cancel in any of their
// prompts ends the closing.
bool TForm1::closeProjectAndDocuments()
{
    // Stays false when closeProject() does not run to its end, so that counts as a Cancel. The
    // other documents are then not touched.
    bool closed = false;
    guarded([this, &closed] {
        closed = m_project.closeProject(project::Project::OnDocumentCancel::Stop);
    });
    return closed && closeAllDocuments();
}

void TForm1::closeAll()
{
    // The recent list changes with every document: one write at the end.
    Settings::WriteHold hold(*m_settings);
    // After a Cancel the held write is not made at the end of this scope.
    if (!closeProjectAndDocuments())
        hold.keepWaiting();
}

bool TForm1::FormCloseQuery()
{
    Settings::WriteHold hold(*m_settings);
    // Taken before the closing, because afterwards the document list is empty and there would be
    // nothing to reopen at the next start.
    const LastSession session = sessionOf(m_documents);
    if (!closeProjectAndDocuments()) {
        // The program goes on; the settings are written when they next change.
        hold.keepWaiting();
        return false;
    }
    m_settings->saveAtExit(session);
    return true;
}

TCharDlg *TForm1::charDlg()
{
    return ensureWindow(m_charDlg, "CharDlg", currentEditor(), this);
}

// --- templates and new documents -------------------------------------------

void TForm1::CreateTemplateDoc()
{
    m_templates.CreateTemplateDoc();
}

// --- find in files ------------------------------------------------------------

// The open documents, as Find in Files and Check Links read them.
std::vector<tools::OpenDocument> TForm1::openDocumentsForTools() const
{
    // The entries hold plain pointers to the editors, good only while their documents stay open,
    // so the list is made anew for each use.
    std::vector<tools::OpenDocument> documents;
    for (const auto &doc : m_documents.DocList())
        documents.push_back({doc->Path, doc->DisplayName, doc->Editor});
    return documents;
}

// The editor that shows the file (or the open document's editor) once its
// tab is current, the file opened when it is not open; null when it cannot be.
TMemo *TForm1::showDocumentFor(const QString &path, TMemo *editor)
{
    for (int i = 0; i < int(m_documents.DocList().size()); ++i) {
        const TDocInfo &doc = *m_documents.DocList()[size_t(i)];
        // The first tab that fits either way wins. The editor finds a document that has no path
        // yet; the paths have to be equal character for character.
        if ((editor && doc.Editor == editor) || (!path.isEmpty() && doc.Path == path)) {
            m_documents.selectFileTab(i);
            return doc.Editor;
        }
    }
    // The document without a path has been closed meanwhile, and there is no file to open in its
    // place.
    if (path.isEmpty())
        return nullptr;
    guarded([&] { m_documents.openfile(path); });
    // Success is judged by the result: when the opening fails, another document or none is
    // current, and null is returned.
    TDocInfo *doc = currentDoc();
    return doc && doc->Path == path ? doc->Editor : nullptr;
}

tools::FindInFilesPanel *TForm1::findInFilesPanel()
{
    if (!m_findInFilesPanel) {
        tools::FindInFilesHost host;
        host.showDocument = [this](const QString &path, TMemo *editor) {
            return showDocumentFor(path, editor);
        };
        m_findInFilesPanel = new tools::FindInFilesPanel(host, this);
        addDockWidget(Qt::BottomDockWidgetArea, m_findInFilesPanel);
    }
    return m_findInFilesPanel;
}

tools::FindInFilesDialog *TForm1::findInFilesDlg()
{
    if (!m_findInFilesDlg) {
        tools::FindInFilesHost host;
        host.openDocuments = [this] { return openDocumentsForTools(); };
        host.projectFiles = [this] { return m_project.ProjectFiles; };
        host.pageFileOptions = [this] { return pageFileOptions(); };
        // Points to the recovery store, which setUpWorkGuards() has to have made before this
        // dialog is first asked for.
        host.safetyCopies = m_recovery;
        m_findInFilesDlg =
            new tools::FindInFilesDialog(host, dialogs(), FindOptions, *findInFilesPanel(), this);
        m_findInFilesDlg->setObjectName(QStringLiteral("FindInFilesDlg"));
        addFindHelpKey(m_findInFilesDlg, helpViewer());
        connect(m_findInFilesDlg, &tools::FindInFilesDialog::choicesRead, m_settings.get(),
                &Settings::commit);
        // Filled in once, when the dialog is made, so a folder chosen later stays; linkCheckDlg()
        // tries again whenever its field is empty.
        if (TDocInfo *doc = currentDoc(); doc && !doc->Path.isEmpty())
            m_findInFilesDlg->folderField()->setText(QFileInfo(doc->Path).absolutePath());
    }
    return m_findInFilesDlg;
}

// --- projects ----------------------------------------------------------------

void TForm1::openproject(const QString &path)
{
    m_project.openproject(path);
}

void TForm1::showProjectWindow()
{
    TProjectDlg *window = projectDlg();
    // show() alone does not bring forward a window that is already open behind others, hence the
    // two calls after it.
    window->show();
    window->raise();
    window->activateWindow();
}

// --- options and printing ----------------------------------------------------

void TForm1::editOptions()
{
    TOptionsDlg *dialog = optionsDlg();
    // The dialog is kept between uses, so every field is set again here; otherwise changes given
    // up with Cancel would still be there the next time.
    dialog->setColouring(comforts().settings().colouring);
    dialog->setSpelling(m_spellingOptions.checkAsYouType, spelling().languages(),
                        m_spellingOptions.language);
    dialog->setCloseTags(comforts().settings().closeTags);
    dialog->setMarkupOptions(comforts().settings().lowerCaseTags,
                             comforts().settings().suggestAsYouType);
    dialog->setBrowserCommand(m_browserCommand);
    dialog->setPageFileOptions(PageFiles);
    dialog->setReopenLastSession(m_startUp.reopenLastSession);
    dialog->setShowAboutWindow(m_startUp.showAboutWindow);
    // The check boxes take effect on OK; the colour and the font are chosen
    // at once, and Cancel has put them back.
    if (showOptions(dialogs(), *dialog)) {
        comforts().settings().colouring = dialog->colouring();
        comforts().settings().closeTags = dialog->closeTags();
        comforts().settings().lowerCaseTags = dialog->lowerCaseTags();
        comforts().settings().suggestAsYouType = dialog->suggestAsYouType();
        m_browserCommand = dialog->browserCommand();
        PageFiles = dialog->pageFileOptions(); // from the next open or save on
        // Reads PageFiles and so has to come after it is set; the open documents then follow the
        // new line-ends option.
        followPageFileOptions();
        m_startUp.reopenLastSession = dialog->reopenLastSession();
        m_startUp.showAboutWindow = dialog->showAboutWindow();
        // The spelling and browser choices are just stored here; followSettings() passes them on
        // to the parts that use them.
        m_spellingOptions = {dialog->checkSpellingAsYouType(), dialog->spellingLanguage()};
    }
    // Outside the condition, so it runs after Cancel too.
    m_settings->commit();
}

// --- browser preview, page check, the HTML5 page --------------------------

tools::Preview &TForm1::preview()
{
    if (!m_preview) {
        m_preview = std::make_unique<tools::Preview>();
        // dialogs() is asked when a failure happens, so the report uses the dialogs in force then.
        // The callback holds this window, which owns the preview.
        m_preview->browser().setFailureReport([this](const QString &message) {
            dialogs().messageBox(MsgType::Error, message, MsgButtons::Ok);
        });
    }
    return *m_preview;
}

tools::PageCheckPanel *TForm1::pageCheckPanel()
{
    // Once the panel exists, the handler in connectDocuments() keeps it on the current document.
    if (!m_pageCheckPanel) {
        m_pageCheckPanel = new tools::PageCheckPanel(this);
        addDockWidget(Qt::BottomDockWidgetArea, m_pageCheckPanel);
    }
    return m_pageCheckPanel;
}

// --- editing aids ----------------------------------------------------------

EditorComforts &TForm1::comforts()
{
    // Made on first request and then kept. The settings hold a pointer into this object, so it
    // must not be replaced while they are in use.
    if (!m_comforts)
        m_comforts = std::make_unique<EditorComforts>();
    return *m_comforts;
}

spelling::Spelling &TForm1::spelling()
{
    if (!m_spelling)
        m_spelling = std::make_unique<spelling::Spelling>();
    return *m_spelling;
}

spelling::SpellingWindow *TForm1::spellingWindow()
{
    const auto showHelp = [this] { helpViewer().showContext(HelpViewer::SpellingContext); };
    return ensureWindow(m_spellingWindow, "SpellingWindow", spelling(), showHelp, this);
}

void TForm1::startSpelling()
{
    // The spelling window is made only when there is a document to check; otherwise a beep is the
    // whole answer.
    if (TMemo *editor = m_documents.currentEditor())
        spellingWindow()->start(*editor);
    else
        messageBeep(BeepKind::Default);
}

void TForm1::followLineNumbersItem()
{
    // The item is the source here and the setting follows it; followSettings() goes the other way
    // after a change from elsewhere.
    comforts().settings().lineNumbers = m_commands.action(WindowCommand::LineNumbers)->isChecked();
    m_settings->commit();
}

void TForm1::attachComfortsToEveryEditor()
{
    // Reaches the editors in the background too, so a change of the editing aids does not wait
    // until their tabs are next shown.
    for (const auto &doc : m_documents.DocList())
        comforts().attach(*doc->Editor);
}

// --- never losing work --------------------------------------------------------

void TForm1::setUpWorkGuards()
{
    // Under a file-size limit a write beyond it would end the program and
    // lose the typed text; ignored, the write fails with EFBIG, which the
    // save reports ("File too large") as it reports a full disk.
    std::signal(SIGXFSZ, SIG_IGN);
    m_recovery = new RecoveryStore({}, RecoveryStore::intervalsFromEnvironment(), this);
    m_notificationBar = new NotificationBar(ui->Panel1);
    // A second bar, so that a notice about recovery and one about a changed file can be on view
    // together.
    auto *recoveryBar = new NotificationBar(ui->Panel1);
    // The bars can be placed only in a box layout; with another kind of layout they are made but
    // not inserted.
    if (auto *layout = qobject_cast<QBoxLayout *>(ui->Panel1->layout())) {
        // Each bar takes the place of the document area and pushes it down. With the area at 2,
        // the first bar goes to 2 and the area to 3, then the second goes to 3 and the area to 4,
        // so the recovery bar ends up just above the documents.
        layout->insertWidget(layout->indexOf(ui->DocArea), m_notificationBar);
        layout->insertWidget(layout->indexOf(ui->DocArea), recoveryBar);
    }
    m_externalChanges = new ExternalChanges(m_documents, dialogs(), *m_notificationBar, this);
    new RecoveryFailureNotice(*m_recovery, *recoveryBar);
}

bool TForm1::mayOverwrite(TDocInfo &doc)
{
    return m_externalChanges->mayOverwrite(doc);
}

void TForm1::documentWritten(TDocInfo &doc)
{
    m_externalChanges->stamp(doc);
}

SafetyCopies *TForm1::safetyCopies()
{
    return m_recovery;
}

void TForm1::documentRecovered(TDocInfo &doc, const QDateTime &lastChange)
{
    m_externalChanges->recovered(doc, lastChange);
}

void TForm1::documentOpened(TDocInfo &doc)
{
    // The function keeps a reference to the document and reads its path, encoding and caret when
    // called, so it describes the present state. The list holds documents by pointer, so
    // reordering tabs does not move them, but the document must exist whenever this is called.
    m_recovery->track(doc.Editor->document(), [&doc] {
        return RecoveryStore::Description{doc.Path, doc.DisplayName, documentEncoding(doc),
                                          doc.ByteOrderMark, doc.Editor->selStart()};
    });
    m_externalChanges->stamp(doc);
}

// Every file named on the command line opens in a tab of its own.
void TForm1::openCommandLineFiles()
{
    guarded([this] { m_documents.openFiles(m_arguments); });
}

void TForm1::openHandedOverFiles(const QStringList &paths)
{
    openDroppedFiles(paths);
    // A minimized window comes back maximized, as the program first shows it; otherwise its size
    // is left alone. The files are opened before that.
    if (isMinimized())
        showMaximized();
    raise();
    activateWindow();
}

} // namespace orvex
