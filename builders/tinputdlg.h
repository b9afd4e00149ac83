#pragma once

#include <QDialog>

namespace Ui {
class TInputDlg;
}

namespace orvex {

// The map-area coordinates dialog. Created once; its fields keep the values
// of the last use.
class TInputDlg : public QDialog
{
    Q_OBJECT

public:
    explicit TInputDlg(QWidget *parent = nullptr);
    ~TInputDlg() override;

    int left() const;
    int top() const;
    int right() const;
    int bottom() const;
    QString link() const;

private:
    Ui::TInputDlg *ui;
};

} // namespace orvex
