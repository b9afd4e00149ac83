#pragma once

#include <QDialog>

namespace Ui {
class TTemplatesDlg;
}

namespace orvex {

class TForm1;

// The template chooser: lists the main window's templates, lets the user
// pick one for a new document, and adds and removes templates.
class TTemplatesDlg : public QDialog
{
    Q_OBJECT

public:
    explicit TTemplatesDlg(TForm1 &form);
    ~TTemplatesDlg() override;

    // The picked row, -1 when none.
    int selectedRow() const;

    Ui::TTemplatesDlg *form() const { return ui; }

public Q_SLOTS:
    // Refills the list from the main window's templates; nothing selected.
    void FormActivate();
    void TemplateListBoxClick();
    void TemplateListBoxDblClick();
    void BitBtn2Click();
    void BitBtn1Click();
    void BitBtn4Click();

private:
    void enableChoice();

    Ui::TTemplatesDlg *ui;
    TForm1 &m_form;
    QString m_lastFile;
};

} // namespace orvex
