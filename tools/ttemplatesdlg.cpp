/*
 * Shows the templates in a list box and reports the picked row, leaving the storage to the
 * Templates object. Templates::newFile() fills the list through FormActivate() before it runs the
 * dialog, and reads selectedRow() afterwards. Adding and removing change Templates first and then
 * refill the list, because a row serves as the template's index. enableChoice() ties the OK and
 * remove buttons to the selection.
 */
#include "tools/ttemplatesdlg.h"

#include "tools/templates.h"
#include "ui/dialogs.h"
#include "ui/svgicon.h"
#include "ui_ttemplatesdlg.h"

namespace orvex {

namespace {
// Descriptions and their patterns alternate between bars; semicolons part the patterns of one
// entry.
constexpr const char *TemplateFilter =
    "HTML Files (*.html, *.htm)|*.html;*.htm|XHTML Files (*.xhtml)|*.xhtml|"
    "All Files (*.*)|*.*";
} // namespace

TTemplatesDlg::TTemplatesDlg(tools::Templates &templates, std::function<void()> showHelp,
                             QWidget *parent)
    : QDialog(parent), ui(new Ui::TTemplatesDlg), m_templates(templates),
      m_showHelp(std::move(showHelp))
{
    ui->setupUi(this);
    ui->BitBtn2->setIcon(svgIcon(QStringLiteral(":/icons/TemplateAddBtn.svg")));
    ui->BitBtn1->setIcon(svgIcon(QStringLiteral(":/icons/TemplateRemoveBtn.svg")));
    ui->OKBtn->setEnabled(false);
    connect(ui->TemplateListBox, &QListWidget::itemClicked, this,
            &TTemplatesDlg::TemplateListBoxClick);
    connect(ui->TemplateListBox, &QListWidget::itemSelectionChanged, this,
            &TTemplatesDlg::enableChoice);
    connect(ui->TemplateListBox, &QListWidget::itemDoubleClicked, this,
            &TTemplatesDlg::TemplateListBoxDblClick);
    // Return on the row with the keyboard focus chooses it: the list then
    // passes the key on to OK, which the choice has just enabled.
    connect(ui->TemplateListBox, &QListWidget::activated, this, [this](const QModelIndex &row) {
        // An existing selection is left alone, as this signal can also come from the mouse, when a
        // row is already selected.
        if (selectedRow() < 0)
            ui->TemplateListBox->setCurrentRow(row.row());
    });
    connect(ui->BitBtn2, &QToolButton::clicked, this, &TTemplatesDlg::BitBtn2Click);
    connect(ui->BitBtn1, &QToolButton::clicked, this, &TTemplatesDlg::BitBtn1Click);
    connect(ui->OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->BitBtn3, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->BitBtn4, &QPushButton::clicked, this, &TTemplatesDlg::BitBtn4Click);
}

TTemplatesDlg::~TTemplatesDlg()
{
    // The widgets go with the dialog as its children, but the Ui object is a plain class without a
    // parent and has to be freed here.
    delete ui;
}

int TTemplatesDlg::selectedRow() const
{
    // Goes by the selection and not the current row: after FormActivate() the first row is current
    // but not selected, and currentRow() would give 0 instead of -1.
    const QList<QListWidgetItem *> selected = ui->TemplateListBox->selectedItems();
    return selected.isEmpty() ? -1 : ui->TemplateListBox->row(selected.first());
}

void TTemplatesDlg::FormActivate()
{
    ui->TemplateListBox->clear();
    ui->TemplateListBox->addItems(m_templates.TemplateNames);
    ui->TemplateListBox->setCurrentRow(-1);
    ui->TemplateListBox->clearSelection();
    // The first row has the keyboard focus, unselected, so that Return
    // takes it and the arrow keys start there.
    if (ui->TemplateListBox->count() > 0)
        ui->TemplateListBox->selectionModel()->setCurrentIndex(
            ui->TemplateListBox->model()->index(0, 0), QItemSelectionModel::NoUpdate);
    // Called directly, since a list that had no selection before may send no selection signal.
    enableChoice();
}

void TTemplatesDlg::enableChoice()
{
    const bool chosen = selectedRow() >= 0;
    ui->OKBtn->setEnabled(chosen);
    ui->BitBtn1->setEnabled(chosen);
}

void TTemplatesDlg::TemplateListBoxClick()
{
    enableChoice();
}

void TTemplatesDlg::TemplateListBoxDblClick()
{
    // A double click stands for OK and so has the same condition as that button.
    if (selectedRow() >= 0)
        accept();
}

void TTemplatesDlg::BitBtn2Click()
{
    const std::optional<QString> path = m_templates.dialogs().openFileName(
        {QString(), QString::fromLatin1(TemplateFilter), QString(), m_lastFile});
    if (!path)
        return;
    // Kept before the description is asked for, so cancelling there still leaves the file for the
    // next Add.
    m_lastFile = *path;
    QString description;
    if (!m_templates.dialogs().inputQuery(QStringLiteral("Description"),
                                          QStringLiteral("Enter description of template:"),
                                          description))
        return;
    m_templates.addTemplate(description, *path);
    // The refill drops the selection, so OK is off until a row is picked again.
    FormActivate();
}

void TTemplatesDlg::BitBtn1Click()
{
    const int row = selectedRow();
    // The list box holds a copy of the names, so the row is held against the present count before
    // it serves as an index.
    if (row < 0 || row >= m_templates.TemplateNames.size())
        return;
    m_templates.removeTemplate(row);
    FormActivate();
}

void TTemplatesDlg::BitBtn4Click()
{
    m_showHelp();
}

} // namespace orvex
