#pragma once

#include <QAbstractButton>
#include <QDialog>

namespace Ui {
class TCharDlg;
}

namespace orvex {

class TForm1;

// The special-character palette: one button for each character 161 to 255;
// a click inserts the character at the caret of the current document.
class TCharDlg : public QDialog
{
    Q_OBJECT

public:
    explicit TCharDlg(TForm1 &form);
    ~TCharDlg() override;

    void inchar(int code);
    QList<QAbstractButton *> buttons() const;

private:
    void createButtons();
    void SpecCharBtnClick(int code);

    Ui::TCharDlg *ui;
    TForm1 &m_form;
};

} // namespace orvex
