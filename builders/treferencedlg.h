#pragma once

#include <QDialog>

namespace Ui {
class TReferenceDlg;
}

namespace orvex {

class Dialogs;

// The reference dialog: composes a link address from a protocol, a remote
// address and a local file. Created once; its fields keep their contents.
class TReferenceDlg : public QDialog
{
    Q_OBJECT

public:
    explicit TReferenceDlg(Dialogs &dialogs, QWidget *parent = nullptr);
    ~TReferenceDlg() override;

    // The selected row of the protocol list, -1 when none.
    int protocolRow() const;
    QString remote() const;
    QString local() const;

public Q_SLOTS:
    void SpeedButton1Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    Ui::TReferenceDlg *ui;
    Dialogs &m_dialogs;
    QString m_lastFile;
};

} // namespace orvex
