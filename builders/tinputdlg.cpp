/*
 * Shows the fields for one map area and hands their contents to the caller.
 */
#include "builders/tinputdlg.h"

#include "ui_tinputdlg.h"

namespace orvex {

TInputDlg::TInputDlg(QWidget *parent) : QDialog(parent), ui(new Ui::TInputDlg)
{
    ui->setupUi(this);
    connect(ui->OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

TInputDlg::~TInputDlg()
{
    // The widgets are children of the dialog and go with it; ui holds just the pointers to them.
    delete ui;
}

int TInputDlg::left() const
{
    // A text that is no whole number counts as 0.
    return ui->spnLeft->textValue();
}

int TInputDlg::top() const
{
    return ui->spnTop->textValue();
}

int TInputDlg::right() const
{
    return ui->spnRight->textValue();
}

int TInputDlg::bottom() const
{
    return ui->spnBottom->textValue();
}

QString TInputDlg::link() const
{
    return ui->txtLink->text();
}

} // namespace orvex
