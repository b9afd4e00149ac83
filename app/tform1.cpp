#include "app/tform1.h"

#include "app/buttonfaces.h"
#include "app/docinfo.h"
#include "app/documentencoding.h"
#include "app/filewatcher.h"
#include "app/recovery.h"
#include "app/recoveryoffer.h"
#include "app/settings.h"
#include "app/tsplash.h"
#include "builders/bodyattributes.h"
#include "builders/elements.h"
#include "builders/mapareas.h"
#include "builders/references.h"
#include "builders/tinputdlg.h"
#include "builders/treferencedlg.h"
#include "platform/beep.h"
#include "platform/dialogs.h"
#include "platform/errors.h"
#include "platform/fitcaptions.h"
#include "platform/helpviewer.h"
#include "platform/memo.h"
#include "platform/notificationbar.h"
#include "platform/svgicon.h"
#include "platform/tabset.h"
#include "project/projectcommands.h"
#include "project/tprojectdlg.h"
#include "tags/fixedtext.h"
#include "tags/keywords.h"
#include "tags/tchardlg.h"
#include "tags/textops.h"
#include "tools/findreplace.h"
#include "tools/optionsdlg.h"
#include "tools/printing.h"
#include "tools/templates.h"
#include "tools/ttemplatesdlg.h"
#include "ui_tform1.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDropEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QProxyStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

namespace orvex {

namespace {

constexpr int HintDelayMs = 300;
constexpr int TimerIntervalMs = 100;
constexpr int TagButtonSize = 25;
constexpr int TagButtonStep = 24;
constexpr int TagButtonLeft = 4;
constexpr const char *TagProperty = "Tag";

// Shows hints after the pointer has rested for a short while.
class HintDelayStyle : public QProxyStyle
{
public:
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

QString hintOf(const CatalogueRow &row)
{
    // The Registered button carries no hint; it is still named for screen readers.
    return QString::fromUtf8(row.hint);
}

} // namespace

TForm1::TForm1(std::unique_ptr<Dialogs> dialogs, QWidget *parent)
    : QMainWindow(parent), ui(new Ui::TForm1),
      m_dialogs(dialogs ? std::move(dialogs) : std::make_unique<QtDialogs>(this))
{
    // The hint delay is a setting of the style; set it before any widget
    // exists so that nothing has to be polished twice.
    if (!dynamic_cast<HintDelayStyle *>(QApplication::style()))
        QApplication::setStyle(new HintDelayStyle);
    ui->setupUi(this);
    setAcceptDrops(true);
    FormCreate();

    m_holdingPanel = new QWidget(ui->Panel1);
    m_holdingPanel->setObjectName(QStringLiteral("HoldingPanel"));
    m_holdingPanel->setGeometry(0, 0, 265, 141);
    m_holdingPanel->hide();

    buildToolBar();
    ui->FileTabs->setCaptionColor(QColor(0x80, 0, 0)); // maroon captions
    connectMenu();
    setUpWorkGuards();

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer1"));
    m_timer->setInterval(TimerIntervalMs);
    connect(m_timer, &QTimer::timeout, this, &TForm1::Timer1Timer);
    m_timer->start();

    qApp->installEventFilter(this);
}

TForm1::~TForm1()
{
    if (qApp)
        qApp->removeEventFilter(this);
    DocList.clear();
    delete ui;
}

void TForm1::setDialogs(std::unique_ptr<Dialogs> dialogs)
{
    m_dialogs = std::move(dialogs);
}

HelpViewer &TForm1::helpViewer()
{
    if (!m_helpViewer) {
        m_helpViewer = new HelpViewer(this);
        m_helpViewer->setWindowFlag(Qt::Window);
    }
    return *m_helpViewer;
}

void TForm1::guarded(const std::function<void()> &command)
{
    try {
        command();
    } catch (const PlatformError &error) {
        dialogs().messageBox(MsgType::Error, error.message(), MsgButtons::Ok);
    }
}

TDocInfo *TForm1::currentDoc() const
{
    if (CurrIndex < 0 || CurrIndex >= int(DocList.size()))
        return nullptr;
    return DocList[CurrIndex].get();
}

void TForm1::applyEditorAppearance(QWidget &editor) const
{
    QPalette palette = editor.palette();
    palette.setColor(QPalette::Base, EditorBackgroundColor);
    palette.setColor(QPalette::Text, EditorFontColor);
    editor.setPalette(palette);
    editor.setFont(EditorFont);
}

QWidget *TForm1::documentArea() const
{
    return ui->DocArea;
}

QToolButton *TForm1::tagButton(int number)
{
    const auto pages = toolBarPages();
    for (int i = 0; i < int(pages.size()); ++i) {
        if (number >= pages[i].firstTag && number <= pages[i].lastTag)
            buildToolBarPage(i);
    }
    for (QToolButton *button : m_tagButtons) {
        if (button->property(TagProperty).toInt() == number)
            return button;
    }
    return nullptr;
}

QAction *TForm1::action(const char *objectName) const
{
    return findChild<QAction *>(QString::fromLatin1(objectName));
}

// --- start-up ------------------------------------------------------------

void TForm1::FormCreate()
{
    DocList.clear();
    ProjectFiles.clear();
    ProjectName.clear();
    TemplateNames.clear();
    TemplateFiles.clear();
    RecentDocs.clear();
    Tags.CreateTags();
    TemplateIndex = 0;
    ProjectModified = false;
    EditorFont = QFont(QStringLiteral("Courier New"));
    EditorFont.setStyleHint(QFont::Monospace);
    EditorFont.setPointSize(10);
    LoadConfig();
    NewDocCount = 0;
    SkipFocus = true;
    FirstTick = true;
    CurrIndex = -1;
}

// Making a window costs start-up time, so each is made on first use; the
// object names are those of the window table.
template <typename Window, typename... Args>
static Window *ensureWindow(Window *&window, const char *name, Args &&...args)
{
    if (!window) {
        window = new Window(std::forward<Args>(args)...);
        window->setObjectName(QString::fromLatin1(name));
        fitCaptions(window);
    }
    return window;
}

TOptionsDlg *TForm1::optionsDlg()
{
    return ensureWindow(m_optionsDlg, "OptionsDlg", *this);
}

TTemplatesDlg *TForm1::templatesDlg()
{
    return ensureWindow(m_templatesDlg, "TemplatesDlg", *this);
}

Tsplash *TForm1::splash()
{
    return ensureWindow(m_splash, "splash", this);
}

TProjectDlg *TForm1::projectDlg()
{
    return ensureWindow(m_projectDlg, "ProjectDlg", *this);
}

TReplaceDialog *TForm1::replaceDialog()
{
    return ensureWindow(m_replaceDialog, "ReplaceDialog", *this);
}

TReferenceDlg *TForm1::referenceDlg()
{
    return ensureWindow(m_referenceDlg, "ReferenceDlg", *this);
}

TInputDlg *TForm1::inputDlg()
{
    return ensureWindow(m_inputDlg, "InputDlg", this);
}

void TForm1::connectMenu()
{
    struct MenuBinding
    {
        QAction *action;
        void (TForm1::*handler)();
    };
    const MenuBinding bindings[] = {
        {ui->OpenProject1, &TForm1::OpenProject1Click},
        {ui->SaveProject1, &TForm1::SaveProject1Click},
        {ui->SaveProjectAs1, &TForm1::SaveProjectAs1Click},
        {ui->CloseProject1, &TForm1::CloseProject1Click},
        {ui->New1, &TForm1::New1Click},
        {ui->Open1, &TForm1::Open1Click},
        {ui->Save1, &TForm1::Save1Click},
        {ui->SaveAs1, &TForm1::SaveAs1Click},
        {ui->Close1, &TForm1::Close1Click},
        {ui->Print1, &TForm1::Print1Click},
        {ui->CloseAll1, &TForm1::CloseAll1Click},
        {ui->Exit1, &TForm1::Exit1Click},
        {ui->Cut1, &TForm1::CutBtnClick},
        {ui->Copy1, &TForm1::CopyBtnClick},
        {ui->Paste1, &TForm1::PasteBtnClick},
        {ui->ClearAll1, &TForm1::ClearAll1Click},
        {ui->SelectAll1, &TForm1::SelectAll1Click},
        {ui->Find1, &TForm1::Find1Click},
        {ui->Replace1, &TForm1::Replace1Click},
        {ui->ProjectManager1, &TForm1::ShowProjectInfo1Click},
        {ui->SpecialCharacters1, &TForm1::SpecialCharacters1Click},
        {ui->Title1, &TForm1::Title1Click},
        {ui->Background1, &TForm1::Background1Click},
        {ui->BackgroundGif1, &TForm1::BackgroundGif1Click},
        {ui->Watermark1, &TForm1::Watermark1Click},
        {ui->TextColor1, &TForm1::TextColor1Click},
        {ui->LinkColor1, &TForm1::LinkColor1Click},
        {ui->ALinkColor1, &TForm1::ALinkColor1Click},
        {ui->VLinkColor1, &TForm1::VLinkColor1Click},
        {ui->Options1, &TForm1::Options1Click},
        {ui->Contents1, &TForm1::Contents1Click},
        {ui->About1, &TForm1::About1Click},
    };
    QList<QKeySequence> shortcuts;
    for (const MenuBinding &binding : bindings) {
        const auto handler = binding.handler;
        connect(binding.action, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
        if (!binding.action->shortcut().isEmpty())
            shortcuts << binding.action->shortcut();
    }
    TMemo::setMenuShortcuts(shortcuts);
    QAction *const recent[] = {ui->recentdoc11, ui->recentdoc21, ui->recentdoc31, ui->recentdoc41};
    for (int tag = 0; tag < 4; ++tag) {
        recent[tag]->setProperty(TagProperty, tag);
        connect(recent[tag], &QAction::triggered, this, [this, tag] { RecentDocClick(tag); });
    }

    const struct
    {
        QToolButton *button;
        void (TForm1::*handler)();
    } fileButtons[] = {
        {ui->NewFileBtn, &TForm1::New1Click},   {ui->OpenFileBtn, &TForm1::Open1Click},
        {ui->SaveFileBtn, &TForm1::Save1Click}, {ui->CutBtn, &TForm1::CutBtnClick},
        {ui->CopyBtn, &TForm1::CopyBtnClick},   {ui->PasteBtn, &TForm1::PasteBtnClick},
    };
    for (const auto &binding : fileButtons) {
        const QString icon = QStringLiteral(":/icons/%1.svg").arg(binding.button->objectName());
        binding.button->setIcon(svgIcon(icon));
        const auto handler = binding.handler;
        connect(binding.button, &QToolButton::clicked, this,
                [this, handler] { (this->*handler)(); });
    }

    // F1 on a highlighted menu item opens the help of its command group.
    for (QMenu *menu : ui->MainMenu1->findChildren<QMenu *>())
        menu->installEventFilter(this);

    connect(ui->ToolBarTabs, &TabSet::tabClicked, this, &TForm1::ToolBarTabsClick);
    connect(ui->FileTabs, &TabSet::tabClicked, this, &TForm1::FileTabsClick);
}

// --- the tag tool bar ----------------------------------------------------

static void giveFace(QToolButton *button, const CatalogueRow &row)
{
    if (const ButtonFace *face = buttonFace(row.number)) {
        button->setText(
            QString::fromUtf8(face->text).replace(QLatin1Char('&'), QStringLiteral("&&")));
        QFont font = button->font();
        if (face->family[0] != '\0') {
            font.setFamily(QString::fromLatin1(face->family));
            font.setPixelSize(face->pixelSize);
        }
        font.setBold(face->bold);
        font.setItalic(face->italic);
        button->setFont(font);
        QPalette palette = button->palette();
        palette.setColor(QPalette::ButtonText, QColor(QString::fromLatin1(face->color)));
        button->setPalette(palette);
        return;
    }
    // Every button without a text face has a picture of its own.
    button->setIcon(svgIcon(QStringLiteral(":/icons/%1.svg").arg(QString::fromLatin1(row.button))));
    button->setIconSize(QSize(19, 19));
}

void TForm1::buildToolBar()
{
    QStringList captions;
    for (const ToolBarPage &page : toolBarPages()) {
        auto *pageWidget = new QWidget(ui->Notebook1);
        pageWidget->setObjectName(QString::fromLatin1(page.pageName));
        pageWidget->setAccessibleName(QString::fromLatin1(page.pageName));
        ui->Notebook1->addWidget(pageWidget);
        captions << QString::fromLatin1(page.tabCaption);
    }
    m_pageBuilt.assign(captions.size(), false);
    ui->ToolBarTabs->setTabs(captions);
    ui->ToolBarTabs->setTabIndex(0);
    buildToolBarPage(0);
}

// The buttons of a page are made when the page is first needed, which keeps
// the start-up short; they are made once and kept.
void TForm1::buildToolBarPage(int pageIndex)
{
    if (pageIndex < 0 || pageIndex >= int(m_pageBuilt.size()) || m_pageBuilt[pageIndex])
        return;
    m_pageBuilt[pageIndex] = true;
    const ToolBarPage &page = toolBarPages()[pageIndex];
    QWidget *pageWidget = ui->Notebook1->widget(pageIndex);
    int x = TagButtonLeft;
    for (int number = page.firstTag; number <= page.lastTag; ++number) {
        const CatalogueRow *row = catalogueRow(number);
        if (!row)
            continue;
        auto *button = new QToolButton(pageWidget);
        button->setObjectName(QString::fromLatin1(row->button));
        button->setProperty(TagProperty, number);
        button->setGeometry(x, 4, TagButtonSize, TagButtonSize);
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::NoFocus);
        const QString hint = hintOf(*row);
        button->setToolTip(hint);
        button->setAccessibleName(hint.isEmpty() ? QString::fromLatin1(row->helpTopic) : hint);
        giveFace(button, *row);
        button->installEventFilter(this);
        const QByteArray command = row->command;
        if (command == GenericTagCommand) {
            connect(button, &QToolButton::clicked, this, [this, number] { TagBtnClick(number); });
        } else {
            connect(button, &QToolButton::clicked, this,
                    [this, command] { runCommand(command.constData()); });
        }
        button->show();
        m_tagButtons.push_back(button);
        x += TagButtonStep;
    }
}

void TForm1::runCommand(const char *handler)
{
    QMetaObject::invokeMethod(this, handler, Qt::DirectConnection);
}

QMenu *TForm1::keywordPopup()
{
    if (!m_keywordPopup)
        buildKeywordPopup();
    return m_keywordPopup;
}

void TForm1::buildKeywordPopup()
{
    m_keywordPopup = new QMenu(this);
    m_keywordPopup->setObjectName(QStringLiteral("KeywordPopup"));
    m_keywordPopup->setAccessibleName(QStringLiteral("Attribute keywords"));

    auto *grid = new QWidget(m_keywordPopup);
    auto *layout = new QGridLayout(grid);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setHorizontalSpacing(6);
    layout->setVerticalSpacing(0);

    const auto captions = keywordCaptions();
    int column = -1;
    int row = 0;
    for (int i = 0; i < int(captions.size()); ++i) {
        if (std::find(std::begin(KeywordColumnStarts), std::end(KeywordColumnStarts), i) !=
            std::end(KeywordColumnStarts)) {
            ++column;
            row = 0;
        }
        auto *item = new QAction(QString::fromLatin1(captions[i]), m_keywordPopup);
        item->setObjectName(QStringLiteral("ACTION%1").arg(i + 1));
        connect(item, &QAction::triggered, this, [this, item] {
            m_keywordPopup->close();
            ACTION1Click(item);
        });
        auto *button = new QToolButton(grid);
        button->setDefaultAction(item);
        button->setAutoRaise(true);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        button->setStyleSheet(
            QStringLiteral("QToolButton { text-align: left; padding: 1px 6px; }"));
        button->setAccessibleName(item->text().trimmed());
        layout->addWidget(button, row++, column);
    }
    auto *widgetAction = new QWidgetAction(m_keywordPopup);
    widgetAction->setDefaultWidget(grid);
    m_keywordPopup->addAction(widgetAction);
}

// --- events ----------------------------------------------------------------

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        if (auto *menu = qobject_cast<QMenu *>(watched);
            menu && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F1) {
            if (showMenuItemHelp(menu))
                return true;
        }
        auto *widget = qobject_cast<QWidget *>(watched);
        if (widget && widget->window() == this) {
            auto *keyEvent = static_cast<QKeyEvent *>(event);
            int key = keyEvent->key();
            FormKeyDown(key, keyEvent->modifiers());
            if (key == 0)
                return true;
        }
        break;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto *button = qobject_cast<QToolButton *>(watched);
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

bool TForm1::showMenuItemHelp(QMenu *menu)
{
    const QAction *item = menu->activeAction();
    const int context = item ? item->property("helpContext").toInt() : 0;
    if (context == 0)
        return false;
    menu->close();
    helpViewer().showContext(context);
    return true;
}

void TForm1::FormKeyDown(int &key, Qt::KeyboardModifiers shift)
{
    if (shift != Qt::ControlModifier)
        return;
    const auto pages = toolBarPages();
    for (int index = 0; index < int(pages.size()); ++index) {
        if (pages[index].ctrlKey != 0 && key == pages[index].ctrlKey) {
            ui->ToolBarTabs->setTabIndex(index);
            key = 0;
            return;
        }
    }
}

void TForm1::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
    QMainWindow::changeEvent(event);
}

void TForm1::FormActivate()
{
    if (CurrIndex != -1 && currmemo)
        currmemo->setFocus();
    m_externalChanges->checkAll();
}

void TForm1::closeEvent(QCloseEvent *event)
{
    FormCloseQuery();
    event->accept();
}

void TForm1::ToolBarTabsClick()
{
    buildToolBarPage(ui->ToolBarTabs->tabIndex());
    ui->Notebook1->setCurrentIndex(ui->ToolBarTabs->tabIndex());
}

void TForm1::Timer1Timer()
{
    if (FirstTick) {
        FirstTick = false;
        dialogs().execDialog(*splash());
        openCommandLineFiles();
        offerRecovery(*this, *m_recovery);
    }
    if (CurrIndex == -1 || !currmemo) {
        ui->Label1->clear();
        ui->Label2->setText(QStringLiteral("No Document"));
        return;
    }
    const int position = currmemo->selStart();
    TextLength = currmemo->textLength();
    ui->Label1->setText(QStringLiteral("%1/%2 bytes ").arg(position).arg(TextLength));
    ui->Label2->setText(currmemo->modified() ? QStringLiteral("Modified") : QString());
}

// --- text primitives -----------------------------------------------------

void TForm1::InsertTag(int position, const QString &text)
{
    if (CurrIndex == -1 || !currmemo)
        return;
    insertText(*currmemo, position, text);
}

int TForm1::findit(const QString &findText, int start, bool keepFocus)
{
    if (CurrIndex == -1 || !currmemo)
        return -1;
    return searchText(*currmemo, findText, start, keepFocus);
}

// --- tag commands, keyword menu, right-click help ------------------------

void TForm1::TagBtnClick(int tagNumber)
{
    TDocInfo *doc = currentDoc();
    if (!doc) {
        messageBeep(BeepKind::Default);
        return;
    }
    doc->WrapSelection(tagNumber);
}

void TForm1::ACTION1Click(QAction *item)
{
    if (!currmemo)
        return;
    InsertTag(currmemo->selStart(), item->text());
}

void TForm1::BtnHelpClick(int tagNumber, Qt::MouseButton button, Qt::MouseButtons buttons,
                          Qt::KeyboardModifiers modifiers, bool doubleClick)
{
    if (button != Qt::RightButton || buttons != Qt::RightButton || modifiers != Qt::NoModifier ||
        doubleClick)
        return;
    const TTag *tag = Tags.at(tagNumber);
    if (!tag)
        return;
    helpViewer().showTopic(tag->HelpTopic);
}

void TForm1::Contents1Click()
{
    helpViewer().showTopic(QStringLiteral("Contents"));
}

void TForm1::About1Click()
{
    dialogs().execDialog(*splash());
}

// --- documents and tabs ----------------------------------------------------

void TForm1::FileTabsClick()
{
    const int index = ui->FileTabs->tabIndex();
    if (index < 0 || index >= int(DocList.size()))
        return;
    TDocInfo *doc = DocList[index].get();
    currmemo = doc->Editor;
    doc->Activate();
    CurrIndex = index;
    if (!SkipFocus)
        currmemo->setFocus();
    SkipFocus = false;
    m_externalChanges->documentActivated();
}

void TForm1::selectFileTab(int index)
{
    ui->FileTabs->setTabIndex(index);
}

void TForm1::DisplayTabs()
{
    QStringList captions;
    for (const auto &doc : DocList)
        captions << doc->DisplayName;
    ui->FileTabs->setTabs(captions);
}

void TForm1::setfiletabs(const QString &name)
{
    // When several documents share the name, the last of them ends up current.
    QStringList captions;
    int match = -1;
    for (int i = 0; i < int(DocList.size()); ++i) {
        captions << DocList[i]->DisplayName;
        if (DocList[i]->DisplayName == name)
            match = i;
    }
    ui->FileTabs->setTabs(captions);
    if (match < 0)
        return;
    selectFileTab(match);
    applyEditorAppearance(*currmemo);
}

int TForm1::GetIndexOf(const QString &path) const
{
    // Linux file names are case-sensitive: paths are compared exactly.
    for (int i = 0; i < int(DocList.size()); ++i) {
        if (DocList[i]->Path == path)
            return i;
    }
    return -1;
}

bool TForm1::isopen(const QString &name) const
{
    return std::any_of(DocList.begin(), DocList.end(),
                       [&name](const auto &doc) { return doc->DisplayName == name; });
}

void TForm1::openfile(const QString &path)
{
    const int index = GetIndexOf(path);
    if (index != -1) {
        selectFileTab(index);
        dialogs().messageBox(MsgType::Warning, QStringLiteral("This file is already open"),
                             MsgButtons::Ok);
        return;
    }
    auto doc = std::make_unique<TDocInfo>(*this, path);
    doc->EntitiesToChars();
    // The converted text is the text as opened: nothing to undo, nothing changed.
    doc->Editor->document()->clearUndoRedoStacks();
    doc->Editor->setModified(false);
    DocList.push_back(std::move(doc));
    DisplayTabs();
    selectFileTab(int(DocList.size()) - 1);
}

void TForm1::openDroppedFiles(const QStringList &paths)
{
    for (const QString &path : paths)
        guarded([this, &path] { openfile(path); });
}

void TForm1::dragEnterEvent(QDragEnterEvent *event)
{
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

void TForm1::RemoveDocument(int index)
{
    if (DocList.empty() || index < 0 || index >= int(DocList.size()))
        return;
    TDocInfo *doc = DocList[index].get();
    AddRecentDoc(doc->Path);
    if (!doc->CloseDocument())
        return;
    if (currmemo == doc->Editor)
        currmemo = nullptr;
    DocList.erase(DocList.begin() + index);
    DisplayTabs();
    if (DocList.empty()) {
        CurrIndex = -1;
        currmemo = nullptr;
    } else if (CurrIndex > int(DocList.size()) - 1) {
        CurrIndex = int(DocList.size()) - 1;
    }
}

// --- settings and recent documents -----------------------------------------

void TForm1::LoadConfig()
{
    loadSettings(*this);
}

void TForm1::SaveConfig()
{
    saveSettings(*this);
}

// Recent entries keep the letter case of their paths and are compared
// exactly: Linux file names are case-sensitive.
void TForm1::AddRecentDoc(const QString &path)
{
    if (path.isEmpty())
        return;
    RemoveRecentDoc(path);
    RecentDocs.prepend(path);
    SetRecentDocsMenu();
}

void TForm1::RemoveRecentDoc(const QString &path)
{
    RecentDocs.removeAll(path);
    SetRecentDocsMenu();
}

void TForm1::SetRecentDocsMenu()
{
    QAction *const items[] = {ui->recentdoc11, ui->recentdoc21, ui->recentdoc31, ui->recentdoc41};
    for (int k = 0; k < 4; ++k) {
        if (k < RecentDocs.size()) {
            QString name = fileNamePart(RecentDocs[k]);
            name.replace(QLatin1Char('&'), QStringLiteral("&&"));
            items[k]->setText(QStringLiteral("&%1 %2").arg(k + 1).arg(name));
            items[k]->setToolTip(RecentDocs[k]);
            items[k]->setVisible(true);
        } else {
            items[k]->setVisible(false);
        }
    }
}

void TForm1::RecentDocClick(int tag)
{
    if (tag < 0 || tag >= RecentDocs.size())
        return;
    const QString path = RecentDocs[tag];
    guarded([&] {
        if (ExtractExtension(path) == QLatin1String("oxp"))
            openproject(path);
        else
            openfile(path);
        RemoveRecentDoc(path);
    });
}

// --- file and edit commands --------------------------------------------------

void TForm1::Open1Click()
{
    const FileDialogOptions options{
        QStringLiteral("Open File"),
        QStringLiteral("HTML Files (*.html, *.htm)|*.html;*.htm|All Files (*.*)|*.*"),
        {},
        {},
        false};
    if (const std::optional<QString> path = dialogs().openFileName(options))
        guarded([&] { openfile(*path); });
}

void TForm1::Save1Click()
{
    if (TDocInfo *doc = currentDoc())
        guarded([doc] { doc->SaveDocument(false); });
}

void TForm1::SaveAs1Click()
{
    if (TDocInfo *doc = currentDoc())
        guarded([doc] { doc->SaveDocument(true); });
}

void TForm1::Close1Click()
{
    if (CurrIndex == -1)
        return;
    guarded([this] { RemoveDocument(CurrIndex); });
    selectFileTab(CurrIndex);
}

// Closes every document from the first tab on; Cancel (or a save that did
// not happen) asks about the same document again.
void TForm1::closeAllDocuments()
{
    while (!DocList.empty()) {
        guarded([this] { RemoveDocument(0); });
        selectFileTab(CurrIndex);
    }
}

void TForm1::CloseAll1Click()
{
    CloseProject1Click();
    closeAllDocuments();
}

void TForm1::Exit1Click()
{
    close();
}

void TForm1::FormCloseQuery()
{
    CloseProject1Click();
    closeAllDocuments();
    SaveConfig();
}

void TForm1::CutBtnClick()
{
    if (currmemo)
        currmemo->cut();
}

void TForm1::CopyBtnClick()
{
    if (currmemo)
        currmemo->copy();
}

void TForm1::PasteBtnClick()
{
    if (currmemo)
        currmemo->paste();
}

void TForm1::ClearAll1Click()
{
    if (!currmemo)
        return;
    if (dialogs().messageBox(MsgType::Warning,
                             QStringLiteral("Are you sure you want to clear all text?"),
                             MsgButtons::YesNo) == MsgResult::Yes)
        currmemo->clearText();
}

void TForm1::SelectAll1Click()
{
    // The whole text as it is now, not as the last status-line tick measured it.
    if (!currmemo)
        return;
    currmemo->setSelStart(0);
    currmemo->setSelLength(currmemo->textLength());
}

TCharDlg *TForm1::charDlg()
{
    return ensureWindow(m_charDlg, "CharDlg", *this);
}

void TForm1::SpecialCharacters1Click()
{
    TCharDlg *palette = charDlg();
    palette->show();
    palette->raise();
    palette->activateWindow();
}

// --- templates and new documents -------------------------------------------

void TForm1::New1Click()
{
    tools::newFile(*this);
}

void TForm1::CreateTemplateDoc()
{
    tools::createTemplateDoc(*this);
}

// --- fixed-text insertions ---------------------------------------------------

void TForm1::ListBtnClick()
{
    runFixedText(*this, FixedText::List);
}

void TForm1::NumListBtnClick()
{
    runFixedText(*this, FixedText::NumList);
}

void TForm1::DirBtnClick()
{
    runFixedText(*this, FixedText::Dir);
}

void TForm1::MenuBtnClick()
{
    runFixedText(*this, FixedText::Menu);
}

void TForm1::DLBtnClick()
{
    runFixedText(*this, FixedText::DL);
}

void TForm1::LIBtnClick()
{
    runFixedText(*this, FixedText::LI);
}

void TForm1::DTBtnClick()
{
    runFixedText(*this, FixedText::DT);
}

void TForm1::DDBtnClick()
{
    runFixedText(*this, FixedText::DD);
}

void TForm1::BaseFontBtnClick()
{
    runFixedText(*this, FixedText::BaseFont);
}

void TForm1::DateBtnClick()
{
    runFixedText(*this, FixedText::Date);
}

void TForm1::TimeBtnClick()
{
    runFixedText(*this, FixedText::Time);
}

void TForm1::BaseBtnClick()
{
    runFixedText(*this, FixedText::Base);
}

void TForm1::IndexBtnClick()
{
    runFixedText(*this, FixedText::Index);
}

void TForm1::MetaBtnClick()
{
    runFixedText(*this, FixedText::Meta);
}

void TForm1::NextIDBtnClick()
{
    runFixedText(*this, FixedText::NextID);
}

void TForm1::RangeBtnClick()
{
    runFixedText(*this, FixedText::Range);
}

void TForm1::LFLBtnClick()
{
    runFixedText(*this, FixedText::LargeFirstLetter);
}

// --- prompted elements -------------------------------------------------------

void TForm1::Title1Click()
{
    guarded([this] { builders::title(*this); });
}

void TForm1::StyleBtnClick()
{
    guarded([this] { builders::promptElement(*this, builders::Element::Style); });
}

void TForm1::NameBtnClick()
{
    guarded([this] { builders::promptElement(*this, builders::Element::Anchor); });
}

void TForm1::SpotBtnClick()
{
    guarded([this] { builders::promptElement(*this, builders::Element::Spot); });
}

void TForm1::MapBtnClick()
{
    guarded([this] { builders::promptElement(*this, builders::Element::Map); });
}

void TForm1::FormBtnClick()
{
    guarded([this] { builders::promptElement(*this, builders::Element::Form); });
}

void TForm1::InputBtnClick()
{
    guarded([this] { builders::promptElement(*this, builders::Element::Input); });
}

void TForm1::PasswordBtnClick()
{
    guarded([this] { builders::promptElement(*this, builders::Element::Password); });
}

void TForm1::CheckBtnClick()
{
    guarded([this] { builders::promptElement(*this, builders::Element::Check); });
}

void TForm1::RadioBtnClick()
{
    guarded([this] { builders::radioGroup(*this); });
}

void TForm1::SelectBtnClick()
{
    guarded([this] { builders::promptElement(*this, builders::Element::Select); });
}

void TForm1::SelectOptBtnClick()
{
    guarded([this] { builders::promptElement(*this, builders::Element::SelectOption); });
}

void TForm1::TextAreaBtnClick()
{
    guarded([this] { builders::promptElement(*this, builders::Element::TextArea); });
}

void TForm1::SubmitBtnClick()
{
    guarded([this] { builders::promptElement(*this, builders::Element::Submit); });
}

void TForm1::ResetBtnClick()
{
    guarded([this] { builders::promptElement(*this, builders::Element::Reset); });
}

void TForm1::FrameBtnClick()
{
    guarded([this] { builders::promptElement(*this, builders::Element::Frame); });
}

void TForm1::BGSoundBtnClick()
{
    guarded([this] { builders::bgSound(*this); });
}

// --- links, images and map areas ---------------------------------------------

void TForm1::LinkBtnClick()
{
    guarded([this] { builders::insertLink(*this); });
}

void TForm1::GIFBtnClick()
{
    guarded([this] { builders::insertImage(*this); });
}

void TForm1::AreaBtnClick()
{
    guarded([this] { builders::insertArea(*this); });
}

// --- BODY attributes and colours ---------------------------------------------

void TForm1::Background1Click()
{
    guarded(
        [this] { builders::colorAttribute(*this, builders::ColorDialog::BGColor, " BGCOLOR="); });
}

void TForm1::BackgroundGif1Click()
{
    guarded([this] { builders::backgroundGraphic(*this); });
}

void TForm1::Watermark1Click()
{
    guarded([this] { builders::watermark(*this); });
}

void TForm1::TextColor1Click()
{
    guarded(
        [this] { builders::colorAttribute(*this, builders::ColorDialog::TextColor, " TEXT="); });
}

void TForm1::LinkColor1Click()
{
    guarded(
        [this] { builders::colorAttribute(*this, builders::ColorDialog::LinkColor, " LINK="); });
}

void TForm1::ALinkColor1Click()
{
    guarded(
        [this] { builders::colorAttribute(*this, builders::ColorDialog::ALinkColor, " ALINK="); });
}

void TForm1::VLinkColor1Click()
{
    guarded(
        [this] { builders::colorAttribute(*this, builders::ColorDialog::VLinkColor, " VLINK="); });
}

void TForm1::HexColorBtnClick()
{
    guarded([this] { builders::hexColor(*this); });
}

// --- find and replace --------------------------------------------------------

void TForm1::Find1Click()
{
    showFindWindow(*replaceDialog(), TReplaceDialog::Arrangement::FindOnly);
}

void TForm1::Replace1Click()
{
    showFindWindow(*replaceDialog(), TReplaceDialog::Arrangement::FindAndReplace);
}

// --- projects ----------------------------------------------------------------

void TForm1::openproject(const QString &path)
{
    project::openproject(*this, path);
}

void TForm1::OpenProject1Click()
{
    guarded([this] { project::openProjectFromDialog(*this); });
}

void TForm1::SaveProject1Click()
{
    guarded([this] { project::saveProject(*this); });
}

void TForm1::SaveProjectAs1Click()
{
    guarded([this] { project::saveProjectAs(*this); });
}

void TForm1::CloseProject1Click()
{
    guarded([this] { project::closeProject(*this); });
}

void TForm1::ShowProjectInfo1Click()
{
    project::showProjectWindow(*this);
}

// --- options and printing ----------------------------------------------------

void TForm1::Options1Click()
{
    showOptions(*this, *optionsDlg());
}

void TForm1::Print1Click()
{
    guarded([this] { printCurrentDocument(*this); });
}

// --- never losing work --------------------------------------------------------

void TForm1::setUpWorkGuards()
{
    m_recovery = new RecoveryStore({}, RecoveryStore::intervalsFromEnvironment(), this);
    m_notificationBar = new NotificationBar(ui->Panel1);
    if (auto *layout = qobject_cast<QBoxLayout *>(ui->Panel1->layout()))
        layout->insertWidget(layout->indexOf(ui->DocArea), m_notificationBar);
    m_externalChanges = new ExternalChanges(*this, *m_notificationBar);
}

void TForm1::documentOpened(TDocInfo &doc)
{
    m_recovery->track(doc.Editor->document(), [&doc] {
        return RecoveryStore::Description{doc.Path, doc.DisplayName, documentEncoding(doc),
                                          doc.Editor->selStart()};
    });
    m_externalChanges->stamp(doc);
}

// Every file named on the command line opens in a tab of its own.
void TForm1::openCommandLineFiles()
{
    for (const QString &argument : std::as_const(m_arguments)) {
        if (!argument.startsWith(QLatin1String("--")))
            guarded([&] { openfile(argument); });
    }
}

void TForm1::openHandedOverFiles(const QStringList &paths)
{
    openDroppedFiles(paths);
    if (isMinimized())
        showMaximized();
    raise();
    activateWindow();
}

} // namespace orvex
