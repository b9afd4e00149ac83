#pragma once

#include <QDialog>

#include <functional>

namespace Ui {
class TTemplatesDlg;
}

namespace orvex {

namespace tools {
class Templates;
}

// The template chooser: lists the templates, lets the user pick one for a
// new document, and adds and removes templates.
class TTemplatesDlg : public QDialog
{
    Q_OBJECT

public:
    // showHelp opens the chooser's help page.
    TTemplatesDlg(tools::Templates &templates, std::function<void()> showHelp,
                  QWidget *parent = nullptr);
    ~TTemplatesDlg() override;

    // The picked row, -1 when none.
    int selectedRow() const;

public Q_SLOTS:
    // Refills the list from the templates; nothing selected.
    void FormActivate();
    void TemplateListBoxClick();
    void TemplateListBoxDblClick();
    void BitBtn2Click();
    void BitBtn1Click();
    void BitBtn4Click();

private:
    void enableChoice();

    Ui::TTemplatesDlg *ui;
    tools::Templates &m_templates;
    std::function<void()> m_showHelp;
    QString m_lastFile;
};

} // namespace orvex
