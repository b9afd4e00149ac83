#include "tools/findreplace.h"

#include "platform/memo.h"
#include "platform/svgicon.h"
#include "tags/textops.h"
#include "ui_treplacedialog.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>

#include <vector>

namespace orvex {

namespace findreplace {

namespace {

// Find Again with the caret at the first character: a start of 0 would mean
// the whole text, so the search begins at position 1 instead.
void findAfterFirstCharacter(TMemo &editor, const QString &findText)
{
    const int found = findInEditor(editor, findText, 1);
    if (found < 0) {
        editor.setSelStart(0);
        return;
    }
    editor.setFocus();
    editor.setSelStart(int(found));
    editor.setSelLength(int(findText.size()));
}

// The length of an editor text in document positions: a break counts two.
int documentLength(const QString &editorText)
{
    return int(editorText.size() + editorText.count(QLatin1Char('\n')));
}

// The occurrences that Replace All replaces, in order: each search resumes
// after the text the previous replacement inserted, which in the text before
// any replacement is right after the occurrence replaced. Only where an
// empty replacement leaves the caret at position 0 does the next search
// again take an occurrence right there.
std::vector<int> replaceAllPositions(const QString &text, const QString &findText,
                                     int replacementLength)
{
    std::vector<int> positions;
    if (findText.isEmpty())
        return positions;
    const int length = int(findText.size());
    qsizetype from = 0;
    int caret = 0; // where the caret stands after the replacements so far
    for (qsizetype at; (at = text.indexOf(findText, from)) >= 0;) {
        positions.push_back(int(at));
        caret =
            int(at) + (replacementLength - length) * int(positions.size() - 1) + replacementLength;
        from = at + length + (caret == 0 ? 0 : 1);
    }
    return positions;
}

// Qt positions of document positions asked for in ascending order, counted
// from the breaks passed on the way: no lookup in the document.
class QtPositions
{
public:
    explicit QtPositions(const QString &text) : m_text(text) {}

    int of(int position) const
    {
        // A position between the CR and the LF of a break stands for the
        // position after the break.
        if (position > 0 && position < m_text.size() && m_text[position] == u'\n' &&
            m_text[position - 1] == u'\r')
            ++position;
        while (m_scanned < position) {
            if (m_text[m_scanned] == u'\n')
                ++m_breaks;
            ++m_scanned;
        }
        return position - m_breaks;
    }

private:
    const QString &m_text;
    mutable qsizetype m_scanned = 0;
    mutable int m_breaks = 0;
};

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
    const QString text = editor->text();
    const QString replacement = TMemo::normalizedBreaks(replaceText);
    const std::vector<int> found = replaceAllPositions(text, findText, documentLength(replacement));
    if (found.empty()) {
        editor->setSelStart(editor->selStart());
        return;
    }
    // All the positions are known before the first edit, and the edits go
    // from the last occurrence to the first, so that no edit moves a
    // position still to be replaced. The editor's own caret moves only once
    // the edit block has ended: moving it inside the block, while lines may
    // have been joined and not yet laid out again, is not safe.
    std::vector<std::pair<int, int>> spans; // in Qt positions
    spans.reserve(found.size());
    const QtPositions qt(text);
    for (const int at : found) {
        const int start = qt.of(at); // before the end: asked in ascending order
        spans.emplace_back(start, qt.of(at + int(findText.size())));
    }
    {
        EditBlock undoStep(editor);
        QTextCursor cursor(editor->document());
        for (auto span = spans.rbegin(); span != spans.rend(); ++span) {
            cursor.setPosition(span->first);
            cursor.setPosition(span->second, QTextCursor::KeepAnchor);
            cursor.insertText(replacement);
        }
    }
    const int growth = documentLength(replacement) - int(findText.size());
    editor->setFocus();
    editor->setSelStart(found.back() + growth * int(found.size() - 1) +
                        documentLength(replacement));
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
