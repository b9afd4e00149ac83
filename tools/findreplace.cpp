#include "tools/findreplace.h"

#include "platform/memo.h"
#include "platform/svgicon.h"
#include "tags/textops.h"
#include "ui_treplacedialog.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>

namespace orvex {

namespace findreplace {

namespace {

// Find Again with the caret at the first character: a start of 0 would mean
// the whole text, so the search begins at position 1 instead.
void findAfterFirstCharacter(TMemo &editor, const QString &findText)
{
    const qsizetype found = findText.isEmpty() ? -1 : editor.text().indexOf(findText, 1);
    if (found < 0) {
        editor.setSelStart(0);
        return;
    }
    editor.setFocus();
    editor.setSelStart(int(found));
    editor.setSelLength(int(findText.size()));
}

bool replaceNext(TMemo &editor, const QString &findText, const QString &replaceText, int start)
{
    if (searchText(editor, findText, start, true) < 0)
        return false;
    editor.setFocus();
    editor.setSelText(replaceText);
    return true;
}

} // namespace

void DoFind(TMemo *editor, const QString &findText)
{
    if (editor)
        searchText(*editor, findText, 0, false);
}

void DoFindNext(TMemo *editor, const QString &findText)
{
    if (!editor)
        return;
    const int caret = editor->selStart();
    if (caret == 0)
        findAfterFirstCharacter(*editor, findText);
    else
        searchText(*editor, findText, caret, false);
}

void DoReplace(TMemo *editor, const QString &findText, const QString &replaceText)
{
    if (editor)
        replaceNext(*editor, findText, replaceText, 0);
}

void DoReplaceAll(TMemo *editor, const QString &findText, const QString &replaceText)
{
    if (!editor)
        return;
    // The replacements go through one cursor of the document, and the
    // editor's own caret moves only once the edit block has ended: moving it
    // inside the block, while lines may have been joined and not yet laid
    // out again, is not safe.
    const int formerStart = editor->selStart();
    int start = 0;
    bool replaced = false;
    {
        EditBlock undoStep(editor);
        QTextCursor cursor(editor->document());
        // Each search resumes after the text just inserted, so a replacement
        // holding the find text is never searched again and the loop ends.
        for (;;) {
            const int found = findOccurrence(editor->text(), findText, start);
            if (found < 0)
                break;
            cursor.setPosition(editor->toQtPosition(found));
            cursor.setPosition(editor->toQtPosition(found + int(findText.size())),
                               QTextCursor::KeepAnchor);
            cursor.insertText(TMemo::normalizedBreaks(replaceText));
            start = editor->fromQtPosition(cursor.position());
            replaced = true;
        }
    }
    if (replaced)
        editor->setFocus();
    editor->setSelStart(replaced ? start : formerStart);
}

} // namespace findreplace

TReplaceDialog::TReplaceDialog(CurrentEditor currentEditor, QWidget *parent)
    : QDialog(parent), ui(new Ui::TReplaceDialog), m_currentEditor(std::move(currentEditor))
{
    ui->setupUi(this);
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setModal(false);
    const struct
    {
        QToolButton *button;
        const char *icon;
        void (TReplaceDialog::*handler)();
    } buttons[] = {
        {ui->FindBtn, "FindBtn", &TReplaceDialog::FindBtnClick},
        {ui->FindAgainBtn, "FindAgainBtn", &TReplaceDialog::FindAgainBtnClick},
        {ui->ReplaceBtn, "ReplaceBtn", &TReplaceDialog::ReplaceBtnClick},
        {ui->ReplaceAllBtn, "ReplaceAllBtn", &TReplaceDialog::ReplaceAllBtnClick},
        {ui->CloseBtn, "CloseBtn", &TReplaceDialog::CloseBtnClick},
    };
    for (const auto &binding : buttons) {
        binding.button->setIcon(
            svgIcon(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(binding.icon))));
        binding.button->setIconSize(QSize(20, 20));
        connect(binding.button, &QToolButton::clicked, this, binding.handler);
    }
    arrange(Arrangement::FindAndReplace);
}

TReplaceDialog::~TReplaceDialog()
{
    delete ui;
}

void TReplaceDialog::arrange(Arrangement arrangement)
{
    const bool replacing = arrangement == Arrangement::FindAndReplace;
    ui->ReplaceLabel->setVisible(replacing);
    ui->Replace->setVisible(replacing);
    ui->ReplaceBtn->setVisible(replacing);
    ui->ReplaceAllBtn->setVisible(replacing);
    m_defaultButton = replacing ? ui->ReplaceBtn : ui->FindBtn;
}

// The find text is searched whole, however long: cutting it would make
// Replace All replace other text than the user typed.
QString TReplaceDialog::findText() const
{
    return ui->Find->text();
}

QString TReplaceDialog::replaceText() const
{
    return ui->Replace->text();
}

void TReplaceDialog::FindBtnClick()
{
    findreplace::DoFind(m_currentEditor(), findText());
}

void TReplaceDialog::FindAgainBtnClick()
{
    findreplace::DoFindNext(m_currentEditor(), findText());
}

void TReplaceDialog::ReplaceBtnClick()
{
    findreplace::DoReplace(m_currentEditor(), findText(), replaceText());
}

void TReplaceDialog::ReplaceAllBtnClick()
{
    findreplace::DoReplaceAll(m_currentEditor(), findText(), replaceText());
}

void TReplaceDialog::CloseBtnClick()
{
    hide();
}

void TReplaceDialog::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_defaultButton)
            m_defaultButton->click();
        event->accept();
        return;
    case Qt::Key_Escape:
        ui->CloseBtn->click();
        event->accept();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

void TReplaceDialog::showEvent(QShowEvent *event)
{
    if (!m_placed) {
        m_placed = true;
        if (const QScreen *screen = QGuiApplication::primaryScreen()) {
            QRect frame = geometry();
            frame.moveCenter(screen->availableGeometry().center());
            move(frame.topLeft());
        }
    }
    QDialog::showEvent(event);
}

void showFindWindow(TReplaceDialog &window, TReplaceDialog::Arrangement arrangement)
{
    window.arrange(arrangement);
    window.show();
    window.raise();
    window.activateWindow();
}

} // namespace orvex
