#pragma once

#include "tags/edits.h"

#include <QDialog>

class QToolButton;

namespace Ui {
class TReplaceDialog;
}

namespace orvex {

class TMemo;

// The searches and replacements of the find window, each on the editor of
// the current document; with no document open (a null editor) they do
// nothing.
namespace findreplace {

void DoFind(TMemo *editor, const QString &findText);
void DoFindNext(TMemo *editor, const QString &findText);
void DoReplace(TMemo *editor, const QString &findText, const QString &replaceText);
// One undo step for all its replacements.
void DoReplaceAll(TMemo *editor, const QString &findText, const QString &replaceText);

} // namespace findreplace

// The modeless, always-on-top find and replace window in its two
// arrangements. Its fields keep their texts for the whole run.
class TReplaceDialog : public QDialog
{
    Q_OBJECT

public:
    enum class Arrangement { FindOnly, FindAndReplace };

    explicit TReplaceDialog(CurrentEditor currentEditor, QWidget *parent = nullptr);
    ~TReplaceDialog() override;

    void arrange(Arrangement arrangement);
    // The button that Enter presses.
    QToolButton *defaultButton() const { return m_defaultButton; }

public Q_SLOTS:
    void FindBtnClick();
    void FindAgainBtnClick();
    void ReplaceBtnClick();
    void ReplaceAllBtnClick();
    void CloseBtnClick();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QString findText() const;
    QString replaceText() const;

    Ui::TReplaceDialog *ui;
    CurrentEditor m_currentEditor;
    QToolButton *m_defaultButton = nullptr;
    bool m_placed = false;
};

// The Search menu's commands: show the window in its arrangement.
void showFindWindow(TReplaceDialog &window, TReplaceDialog::Arrangement arrangement);

} // namespace orvex
