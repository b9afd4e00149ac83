/*
 * Lets the user pick a protocol, give a remote address and browse for a local file, and hands the
 * three parts back through protocolRow(), remote() and local() in the form linkAddress() takes
 * them. OK and Cancel just end the dialog; the caller reads the fields afterwards.
 */
#include "builders/treferencedlg.h"

#include "builders/references.h"
#include "ui/dialogs.h"
#include "ui_treferencedlg.h"

namespace orvex {

namespace {
constexpr const char *LocalFileTitle = "Select File";
constexpr const char *LocalFileFilter = "HTML Files|*.htm|XHTML Files|*.xhtml|All Files|*.*";
} // namespace

TReferenceDlg::TReferenceDlg(Dialogs &dialogs, QWidget *parent)
    : QDialog(parent), ui(new Ui::TReferenceDlg), m_dialogs(dialogs)
{
    ui->setupUi(this);
    ui->ListBox1->addItems(builders::referenceProtocols());
    ui->ListBox1->setCurrentRow(-1);
    ui->ListBox1->clearSelection();
    connect(ui->SpeedButton1, &QToolButton::clicked, this, &TReferenceDlg::SpeedButton1Click);
    connect(ui->OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

TReferenceDlg::~TReferenceDlg()
{
    delete ui;
}

int TReferenceDlg::protocolRow() const
{
    // A row can stay current with nothing selected, so the selection decides; -1 makes
    // linkAddress() leave the protocol out.
    const QList<QListWidgetItem *> selected = ui->ListBox1->selectedItems();
    return selected.isEmpty() ? -1 : ui->ListBox1->row(selected.first());
}

QString TReferenceDlg::remote() const
{
    return ui->txtRemote->currentText();
}

QString TReferenceDlg::local() const
{
    return ui->txtLocal->text();
}

void TReferenceDlg::SpeedButton1Click()
{
    const std::optional<QString> path =
        m_dialogs.openFileName({QString::fromLatin1(LocalFileTitle),
                                QString::fromLatin1(LocalFileFilter), QString(), m_lastFile});
    if (!path)
        return;
    // The full path is kept for the next browse, since the field gets only the reference:
    // /pages/Index.HTM shows as index.htm.
    m_lastFile = *path;
    ui->txtLocal->setText(builders::fileReference(*path));
}

void TReferenceDlg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    ui->OKBtn->setFocus();
}

} // namespace orvex
