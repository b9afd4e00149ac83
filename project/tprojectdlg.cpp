/*
 * Shows the project's entries as rows and turns clicks, keys and menu items into changes of the
 * project and its documents. The project owns the entries; a row carries the index of its entry as
 * item data, which is how the selected row leads back to a path. The rows are rebuilt from the
 * project when the window is shown or becomes active, and removeRow keeps the indexes right
 * between rebuilds. Button and double-click handlers run through guarded with the project's
 * dialogs, while renaming and moving are passed on as signals.
 */
#include "project/tprojectdlg.h"

#include "documents/docinfo.h"
#include "documents/documents.h"
#include "files/filenames.h"
#include "project/project.h"
#include "ui/dialogs.h"
#include "ui/svgicon.h"
#include "ui_tprojectdlg.h"

#include <QAction>
#include <QKeyEvent>
#include <QListWidgetItem>

namespace orvex {

namespace {

// The item data slot for a row's index into ProjectFiles. The row's own number cannot serve, since
// the list is sorted by name and the entries are not.
constexpr int EntryRole = Qt::UserRole;
constexpr int RowHeight = 13;

FileDialogOptions addFileDialog()
{
    return {QStringLiteral("Add File to Project"),
            QStringLiteral("HTML Files|*.htm;*.html|XHTML Files|*.xhtml"), QStringLiteral("htm"),
            QString(), false};
}

} // namespace

QString projectRowText(const QString &entry)
{
    return displayNameOf(entry);
}

QString projectNameText(const QString &projectName)
{
    return upperAscii(fileNamePart(projectName));
}

TProjectDlg::TProjectDlg(project::Project &project, QWidget *parent)
    : QDialog(parent), ui(new Ui::TProjectDlg), m_project(project)
{
    ui->setupUi(this);
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setModal(false);
    move(572, 179);
    resize(112, 225);
    ui->ListBox1->setStyleSheet(
        QStringLiteral("QListWidget::item { min-height: %1px; }").arg(RowHeight));

    // One line per button: the icon name is completed to a resource path such as
    // :/icons/SpeedButton1.svg, and the handler is a member function called on this dialog.
    const struct
    {
        QToolButton *button;
        const char *icon;
        void (TProjectDlg::*handler)();
    } buttons[] = {
        {ui->SpeedButton1, "SpeedButton1", &TProjectDlg::SpeedButton1Click},
        {ui->SpeedButton2, "SpeedButton2", &TProjectDlg::SpeedButton2Click},
        {ui->SpeedButton3, "SpeedButton3", &TProjectDlg::SpeedButton3Click},
        {ui->SpeedButton4, "SpeedButton4", &TProjectDlg::SpeedButton4Click},
    };
    for (const auto &binding : buttons) {
        binding.button->setIcon(
            svgIcon(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(binding.icon))));
        binding.button->setIconSize(QSize(19, 19));
        // Copied out of the table, because the array is local to the constructor and gone by the
        // time a click runs the lambda.
        const auto handler = binding.handler;
        connect(binding.button, &QToolButton::clicked, this, [this, handler] {
            guarded(m_project.dialogs(), [this, handler] { (this->*handler)(); });
        });
    }
    connect(ui->ListBox1, &QListWidget::itemDoubleClicked, this,
            [this] { guarded(m_project.dialogs(), [this] { ListBox1DblClick(); }); });
    addPageMoveItems();
}

// The list's own menu (a right click, the Menu key or Shift+F10).
void TProjectDlg::addPageMoveItems()
{
    const struct
    {
        const char *name;
        const char *text;
        QKeySequence shortcut;
        void (TProjectDlg::*handler)();
    } items[] = {
        {"Rename1", "&Rename...", QKeySequence(Qt::Key_F2), &TProjectDlg::renameSelected},
        {"MoveTo1", "&Move to...", QKeySequence(), &TProjectDlg::moveSelected},
    };
    for (const auto &item : items) {
        auto *action = new QAction(QString::fromLatin1(item.text), ui->ListBox1);
        action->setObjectName(QString::fromLatin1(item.name));
        action->setShortcut(item.shortcut);
        // F2 acts only while the list or a child of it has the focus, not in the whole window.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        connect(action, &QAction::triggered, this, item.handler);
        ui->ListBox1->addAction(action);
    }
    // With this policy Qt builds the menu from the actions added above, in that order, so there is
    // no menu object to keep.
    ui->ListBox1->setContextMenuPolicy(Qt::ActionsContextMenu);
}

TProjectDlg::~TProjectDlg()
{
    // The widgets are children of the dialog and are deleted by Qt; ui is merely the structure
    // that points to them.
    delete ui;
}

void TProjectDlg::changeEvent(QEvent *event)
{
    // ActivationChange arrives when the window loses activation as well as when it gains it; the
    // second test picks the gain.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
    QDialog::changeEvent(event);
}

void TProjectDlg::showEvent(QShowEvent *event)
{
    // Needed besides changeEvent, as a window can be shown without becoming the active one.
    FormActivate();
    QDialog::showEvent(event);
}

// Return on a row opens it, as a double click does.
void TProjectDlg::keyPressEvent(QKeyEvent *event)
{
    // The main Return key and the one on the number pad have separate key codes.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && focusWidget() == ui->ListBox1 && ui->ListBox1->currentItem()) {
        guarded(m_project.dialogs(), [this] { ListBox1DblClick(); });
        // The event ends here: QDialog would answer Return by pressing its default button.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TProjectDlg::FormActivate()
{
    UpdateProjectInfo();
}

void TProjectDlg::addRow(int entryIndex)
{
    auto *row = new QListWidgetItem(projectRowText(m_project.ProjectFiles.at(entryIndex)));
    // Set before the item joins the list, so no row is ever in the list without its index.
    row->setData(EntryRole, entryIndex);
    ui->ListBox1->addItem(row);
}

void TProjectDlg::UpdateProjectInfo()
{
    // The rows are made anew instead of compared with the entries, so the selection is lost here.
    ui->ListBox1->clear();
    for (int i = 0; i < m_project.ProjectFiles.size(); ++i)
        addRow(i);
    ui->Panel2->setText(projectNameText(m_project.ProjectName));
}

QListWidgetItem *TProjectDlg::selectedRow() const
{
    const QList<QListWidgetItem *> rows = ui->ListBox1->selectedItems();
    return rows.isEmpty() ? nullptr : rows.first();
}

void TProjectDlg::AddFileToProject(const QString &path)
{
    m_project.ProjectModified = true;
    // The path keeps its letter case: file names are case-sensitive here.
    if (m_project.ProjectFiles.contains(path)) {
        m_project.dialogs().messageBox(MsgType::Error,
                                       QStringLiteral("This file is already part of this project."),
                                       MsgButtons::Ok);
        return;
    }
    m_project.ProjectFiles.append(path);
    // The new entry is the last one, hence size minus one: added to three files, it gets index 3.
    addRow(int(m_project.ProjectFiles.size()) - 1);
    m_project.documents().openfile(path);
    UpdateProjectInfo();
}

void TProjectDlg::SpeedButton1Click()
{
    if (const auto path = m_project.dialogs().openFileName(addFileDialog()))
        AddFileToProject(*path);
}

void TProjectDlg::removeRow(QListWidgetItem *row)
{
    // Read before the delete, since the item's data goes with it.
    const int removed = row->data(EntryRole).toInt();
    // Deleting an item also takes it out of its list widget, so the loop below sees just the
    // remaining rows.
    delete row;
    m_project.ProjectFiles.removeAt(removed);
    for (int i = 0; i < ui->ListBox1->count(); ++i) {
        QListWidgetItem *other = ui->ListBox1->item(i);
        const int entry = other->data(EntryRole).toInt();
        // Rows behind the removed entry move down by one: when entry 1 of 0 to 3 goes, indexes 2
        // and 3 become 1 and 2, and 0 stays. All rows are visited, as their order is not that of
        // the entries.
        if (entry > removed)
            other->setData(EntryRole, entry - 1);
    }
}

void TProjectDlg::SpeedButton2Click()
{
    QListWidgetItem *row = selectedRow();
    if (m_project.ProjectFiles.isEmpty() || !row)
        return;
    m_project.ProjectModified = true;
    const QString entry = m_project.ProjectFiles.at(row->data(EntryRole).toInt());
    // An empty entry is not looked up, so it cannot match a document that has no file; it just
    // leaves the list.
    const int index = entry.isEmpty() ? -1 : m_project.documents().GetIndexOf(entry);
    if (index != -1)
        m_project.documents().RemoveDocument(index);
    m_project.documents().DisplayTabs();
    m_project.documents().selectFileTab(m_project.documents().CurrIndex());
    removeRow(row);
}

QString TProjectDlg::selectedEntry() const
{
    const QListWidgetItem *row = selectedRow();
    if (!row)
        return {};
    // value() gives an empty string for an index out of range, where at() requires a valid one.
    // Callers treat an empty result as nothing selected.
    return m_project.ProjectFiles.value(row->data(EntryRole).toInt());
}

void TProjectDlg::renameSelected()
{
    if (const QString entry = selectedEntry(); !entry.isEmpty())
        Q_EMIT renameRequested(entry);
}

void TProjectDlg::moveSelected()
{
    if (const QString entry = selectedEntry(); !entry.isEmpty())
        Q_EMIT moveRequested(entry);
}

void TProjectDlg::SpeedButton3Click()
{
    if (QListWidgetItem *row = selectedRow())
        m_project.documents().setfiletabs(row->text());
}

void TProjectDlg::ListBox1DblClick()
{
    QListWidgetItem *row = selectedRow();
    if (!row)
        return;
    const QString entry = m_project.ProjectFiles.at(row->data(EntryRole).toInt());
    if (m_project.documents().isopen(row->text()))
        m_project.documents().setfiletabs(row->text());
    else if (!entry.isEmpty()) // an empty entry names no file to open
        m_project.documents().openfile(entry);
}

void TProjectDlg::SpeedButton4Click()
{
    m_project.saveprojectfiles();
}

} // namespace orvex
