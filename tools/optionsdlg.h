#pragma once

#include <QColor>
#include <QDialog>
#include <QFont>

namespace Ui {
class TOptionsDlg;
}

namespace orvex {

class TForm1;

// The options dialog: chooses the editor background colour and font, which
// change at once; Cancel puts back the values found when it was opened.
class TOptionsDlg : public QDialog
{
    Q_OBJECT

public:
    explicit TOptionsDlg(TForm1 &form);
    ~TOptionsDlg() override;

    Ui::TOptionsDlg *form() const { return ui; }

    // Remembers the current values and shows them in the sample.
    void FormActivate();

public Q_SLOTS:
    void BitBtn1Click();
    void BitBtn2Click();
    void CancelBtnClick();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void showSample();

    Ui::TOptionsDlg *ui;
    TForm1 &m_form;
    QColor m_rememberedColor;
    QFont m_rememberedFont;
    QColor m_rememberedFontColor;
};

// "Options...": runs the dialog; OK gives the current editor the values.
void showOptions(TForm1 &form, TOptionsDlg &dialog);

} // namespace orvex
