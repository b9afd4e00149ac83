#include "tools/findreplace.h"

#include "editor/memo.h"
#include "tags/textops.h"
#include "ui/statuslabel.h"
#include "ui/svgicon.h"
#include "ui_treplacedialog.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QTextDocument>

#include <vector>

namespace orvex {

namespace findreplace {

namespace {

// Find Again with the caret at the first character: a start of 0 would mean
// the whole text, so the search begins at position 1 instead.
bool findAfterFirstCharacter(TMemo &editor, const QString &findText)
{
    const int found = findInEditor(editor, findText, 1);
    if (found < 0) {
        editor.setSelStart(0);
        return false;
    }
    editor.setFocus();
    editor.setSelStart(int(found));
    editor.setSelLength(int(findText.size()));
    return true;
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

// A replacement of Replace All, in Qt positions of the text before it.
struct QtSpan
{
    int start;
    int end;
    QString replacement; // in the editor's form
};

// Makes all the replacements as one edit of the stretch from the first to
// the last: one undo step, and one change for the editor to lay out instead
// of one per match (which costs a pass per edit on a large page). Returns
// the Qt position after the last replacement.
int replaceSpans(TMemo &editor, const QString &qtText, const std::vector<QtSpan> &spans)
{
    const int first = spans.front().start;
    const int last = spans.back().end;
    QString stretch;
    stretch.reserve(last - first);
    int copied = first;
    for (const QtSpan &span : spans) {
        stretch += QStringView(qtText).mid(copied, span.start - copied);
        stretch += span.replacement;
        copied = span.end;
    }
    {
        EditBlock undoStep(&editor);
        QTextCursor cursor(editor.document());
        cursor.setPosition(first);
        cursor.setPosition(last, QTextCursor::KeepAnchor);
        cursor.insertText(stretch);
    }
    return first + int(stretch.size());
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

bool DoFind(TMemo *editor, const QString &findText)
{
    return editor && searchText(*editor, findText, 0, false) >= 0;
}

bool DoFindNext(TMemo *editor, const QString &findText)
{
    if (!editor)
        return false;
    const int caret = editor->selStart();
    if (caret == 0)
        return findAfterFirstCharacter(*editor, findText);
    return searchText(*editor, findText, caret, false) >= 0;
}

bool DoReplace(TMemo *editor, const QString &findText, const QString &replaceText)
{
    return editor && replaceNext(*editor, findText, replaceText, 0);
}

int DoReplaceAll(TMemo *editor, const QString &findText, const QString &replaceText)
{
    if (!editor)
        return 0;
    const QString text = editor->text();
    const QString replacement = TMemo::normalizedBreaks(replaceText);
    const std::vector<int> found = replaceAllPositions(text, findText, documentLength(replacement));
    if (found.empty()) {
        editor->setSelStart(editor->selStart());
        return 0;
    }
    // All the positions are known before the first edit, and the edits go
    // from the last occurrence to the first, so that no edit moves a
    // position still to be replaced. The editor's own caret moves only once
    // the edit block has ended: moving it inside the block, while lines may
    // have been joined and not yet laid out again, is not safe.
    std::vector<QtSpan> spans;
    spans.reserve(found.size());
    const QtPositions qt(text);
    for (const int at : found) {
        const int start = qt.of(at); // before the end: asked in ascending order
        spans.push_back({start, qt.of(at + int(findText.size())), replacement});
    }
    replaceSpans(*editor, searchableText(*editor), spans);
    const int growth = documentLength(replacement) - int(findText.size());
    editor->setFocus();
    editor->setSelStart(found.back() + growth * int(found.size() - 1) +
                        documentLength(replacement));
    return int(found.size());
}

QString searchableText(const TMemo &editor)
{
    QString text = editor.document()->toRawText();
    text.replace(QChar(0x2029), QLatin1Char('\n'));
    return text;
}

bool foundWithNoBreakSpaces(const TMemo &editor, const QString &findText,
                            const search::Options &options, int from)
{
    if (options.spacesMatchNoBreakSpaces || !findText.contains(QLatin1Char(' ')))
        return false;
    search::Options wider = options;
    wider.spacesMatchNoBreakSpaces = true;
    const search::Pattern pattern(findText, wider);
    search::Match match;
    return pattern.find(searchableText(editor), from, match) == search::Outcome::Found;
}

namespace {

const QString TooComplexProblem =
    QStringLiteral("The pattern needs too much backtracking on this text; nothing was searched.");

// The problem that keeps a pattern from being searched; empty when none.
QString problemOf(const search::Pattern &pattern)
{
    return pattern.isValid() ? QString() : pattern.error();
}

void selectMatch(TMemo &editor, const search::Match &match, bool focus)
{
    const int start = editor.fromQtPosition(int(match.start));
    const int end = editor.fromQtPosition(int(match.start + match.length));
    if (focus)
        editor.setFocus();
    editor.setSelStart(start);
    editor.setSelLength(end - start);
}

// The first match from the Qt position on, selected; Found or why not. Not
// found puts the caret back at the former selection start.
search::Outcome findAndSelect(TMemo &editor, const search::Pattern &pattern, int from, bool focus,
                              search::Match &match)
{
    const int formerStart = editor.selStart();
    const QString text = searchableText(editor);
    const search::Outcome outcome = pattern.find(text, from, match);
    if (outcome == search::Outcome::Found)
        selectMatch(editor, match, focus);
    else
        editor.setSelStart(formerStart);
    return outcome;
}

Report reportOf(search::Outcome outcome)
{
    switch (outcome) {
    case search::Outcome::TooComplex:
        return {0, TooComplexProblem};
    case search::Outcome::NotFound:
        return {0, {}, true};
    case search::Outcome::Found:
        break;
    }
    return {};
}

} // namespace

Report DoFindWith(TMemo *editor, const QString &findText, const search::Options &options)
{
    if (options.isExact())
        return {0, {}, editor && !DoFind(editor, findText)};
    const search::Pattern pattern(findText, options);
    if (!editor || !pattern.isValid())
        return {0, problemOf(pattern)};
    search::Match match;
    return reportOf(findAndSelect(*editor, pattern, 0, true, match));
}

Report DoFindNextWith(TMemo *editor, const QString &findText, const search::Options &options)
{
    if (options.isExact())
        return {0, {}, editor && !DoFindNext(editor, findText)};
    const search::Pattern pattern(findText, options);
    if (!editor || !pattern.isValid())
        return {0, problemOf(pattern)};
    // A match at the caret itself never counts, so Find Again always moves on.
    const int from = editor->toQtPosition(editor->selStart()) + 1;
    search::Match match;
    return reportOf(findAndSelect(*editor, pattern, from, true, match));
}

Report DoReplaceWith(TMemo *editor, const QString &findText, const QString &replaceText,
                     const search::Options &options)
{
    if (options.isExact()) {
        const bool replaced = DoReplace(editor, findText, replaceText);
        return {replaced ? 1 : 0, {}, editor && !replaced};
    }
    const search::Pattern pattern(findText, options);
    if (!editor || !pattern.isValid())
        return {0, problemOf(pattern)};
    const QString text = searchableText(*editor);
    search::Match match;
    const search::Outcome outcome = findAndSelect(*editor, pattern, 0, false, match);
    if (outcome != search::Outcome::Found)
        return reportOf(outcome);
    editor->setFocus();
    editor->setSelText(pattern.replacementFor(text, match, replaceText));
    return {1, {}};
}

Report DoReplaceAllWith(TMemo *editor, const QString &findText, const QString &replaceText,
                        const search::Options &options)
{
    if (options.isExact()) {
        const int replaced = DoReplaceAll(editor, findText, replaceText);
        return {replaced, {}, editor && replaced == 0};
    }
    const search::Pattern pattern(findText, options);
    if (!editor || !pattern.isValid())
        return {0, problemOf(pattern)};
    return replaceEveryMatch(*editor, pattern, replaceText);
}

Report replaceEveryMatch(TMemo &editorRef, const search::Pattern &pattern,
                         const QString &replaceText)
{
    TMemo *editor = &editorRef;
    if (!pattern.isValid())
        return {0, problemOf(pattern)};
    const QString text = searchableText(*editor);
    std::vector<QtSpan> spans;
    const search::Outcome outcome = pattern.findAll(text, [&](const search::Match &match) {
        spans.push_back(
            {int(match.start), int(match.start + match.length),
             TMemo::normalizedBreaks(pattern.replacementFor(text, match, replaceText))});
        return true;
    });
    if (outcome == search::Outcome::TooComplex)
        return reportOf(outcome);
    if (spans.empty()) {
        editor->setSelStart(editor->selStart());
        return {0, {}, true};
    }
    // The caret ends after the last replacement, as after the exact search.
    const int lastEnd = replaceSpans(*editor, text, spans);
    editor->setFocus();
    editor->setSelStart(editor->fromQtPosition(lastEnd));
    return {int(spans.size()), {}};
}

} // namespace findreplace

TReplaceDialog::TReplaceDialog(CurrentEditor currentEditor, search::Options &options,
                               QWidget *parent)
    : QDialog(parent), ui(new Ui::TReplaceDialog), m_currentEditor(std::move(currentEditor)),
      m_options(options)
{
    ui->setupUi(this);
    addChoiceBoxes();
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

// The choices and the status line sit in a strip below the buttons; the
// fields and buttons above keep their places.
void TReplaceDialog::addChoiceBoxes()
{
    constexpr int StripTop = 133;
    constexpr int RowHeight = 22;
    constexpr int StatusHeight = 34; // two lines: a hint may follow "Not found"
    constexpr int StripHeight = 2 * RowHeight + StatusHeight + 4;
    const QSize size(width(), StripTop + StripHeight);
    setMinimumSize(size);
    setMaximumSize(size);
    resize(size);
    const struct
    {
        QCheckBox *&box;
        const char *name;
        QString caption;
        int left;
        int top;
        int width;
    } boxes[] = {
        {m_matchCase, "MatchCaseBox", tr("Match c&ase"), 8, StripTop, 100},
        {m_wholeWords, "WholeWordsBox", tr("&Whole words"), 110, StripTop, 104},
        {m_regularExpression, "RegularExpressionBox", tr("Regular e&xpression"), 216, StripTop,
         126},
        {m_noBreakSpaces, "NoBreakSpacesBox", tr("Spaces match &no-break spaces"), 8,
         StripTop + RowHeight, 330},
    };
    for (const auto &entry : boxes) {
        entry.box = new QCheckBox(entry.caption, this);
        entry.box->setObjectName(QLatin1String(entry.name));
        entry.box->setAccessibleName(QString(entry.caption).remove(u'&'));
        entry.box->setGeometry(entry.left, entry.top, entry.width, 20);
        connect(entry.box, &QCheckBox::toggled, this, &TReplaceDialog::readChoices);
    }
    m_status = new StatusLabel(tr("Find status"), this);
    m_status->setObjectName(QStringLiteral("StatusLine"));
    m_status->setGeometry(8, StripTop + 2 * RowHeight, width() - 16, StatusHeight);
    m_status->setWordWrap(true);
    m_status->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_status->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QWidget::setTabOrder(ui->Replace, m_matchCase);
    QWidget::setTabOrder(m_matchCase, m_wholeWords);
    QWidget::setTabOrder(m_wholeWords, m_regularExpression);
    QWidget::setTabOrder(m_regularExpression, m_noBreakSpaces);
    QWidget::setTabOrder(m_noBreakSpaces, ui->FindBtn);
    showChoices();
}

void TReplaceDialog::showChoices()
{
    const QSignalBlocker a(m_matchCase), b(m_wholeWords), c(m_regularExpression),
        d(m_noBreakSpaces);
    m_matchCase->setChecked(m_options.matchCase);
    m_wholeWords->setChecked(m_options.wholeWords);
    m_regularExpression->setChecked(m_options.regularExpression);
    m_noBreakSpaces->setChecked(m_options.spacesMatchNoBreakSpaces);
}

void TReplaceDialog::readChoices()
{
    m_options.matchCase = m_matchCase->isChecked();
    m_options.wholeWords = m_wholeWords->isChecked();
    m_options.regularExpression = m_regularExpression->isChecked();
    m_options.spacesMatchNoBreakSpaces = m_noBreakSpaces->isChecked();
    m_status->clearStatus();
    Q_EMIT choicesRead();
}

// `from` is where the search began, as a Qt position.
void TReplaceDialog::showReport(const findreplace::Report &report, bool replacedAll, int from)
{
    const bool notFound = report.notFound && !findText().isEmpty();
    if (!report.problem.isEmpty())
        m_status->showStatus(report.problem);
    else if (replacedAll && notFound)
        m_status->showStatus(tr("0 replaced") + notFoundHint(from));
    else if (replacedAll)
        m_status->showStatus(tr("%1 replaced").arg(report.replaced));
    else if (notFound)
        m_status->showStatus(tr("Not found") + notFoundHint(from));
    else
        m_status->clearStatus();
}

// Why a search that found nothing might have: a space of the find text that
// the page writes as a no-break space.
QString TReplaceDialog::notFoundHint(int from) const
{
    const TMemo *editor = m_currentEditor();
    if (!editor || !findreplace::foundWithNoBreakSpaces(*editor, findText(), m_options, from))
        return {};
    return tr(". It would be, with \"Spaces match no-break spaces\" ticked.");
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
    showReport(findreplace::DoFindWith(m_currentEditor(), findText(), m_options), false);
}

void TReplaceDialog::FindAgainBtnClick()
{
    TMemo *editor = m_currentEditor();
    // Find Again looks from after the caret (the caret stays where it was
    // when nothing is found).
    const int from = editor ? editor->toQtPosition(editor->selStart()) + 1 : 0;
    const findreplace::Report report = findreplace::DoFindNextWith(editor, findText(), m_options);
    showReport(report, false, from);
    Q_EMIT findAgainReported(report.notFound ? m_status->text() : QString());
}

void TReplaceDialog::ReplaceBtnClick()
{
    showReport(findreplace::DoReplaceWith(m_currentEditor(), findText(), replaceText(), m_options),
               false);
}

void TReplaceDialog::ReplaceAllBtnClick()
{
    TMemo *editor = m_currentEditor();
    const findreplace::Report report =
        findreplace::DoReplaceAllWith(editor, findText(), replaceText(), m_options);
    showReport(report, editor != nullptr);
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
    window.syncChoices();
    window.show();
    window.raise();
    window.activateWindow();
}

} // namespace orvex
