#pragma once

#include "tags/edits.h"
#include "tools/textsearch.h"
#include "ui/statuslabel.h"

#include <QDialog>

class QCheckBox;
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

// Each tells whether it found an occurrence.
bool DoFind(TMemo *editor, const QString &findText);
bool DoFindNext(TMemo *editor, const QString &findText);
bool DoReplace(TMemo *editor, const QString &findText, const QString &replaceText);
// One undo step for all its replacements; the number replaced.
int DoReplaceAll(TMemo *editor, const QString &findText, const QString &replaceText);

// What a search with the window's choices tells the window: how many were
// replaced (Replace All), whether nothing was found, or why nothing could be
// searched.
struct Report
{
    int replaced = 0;
    QString problem;
    bool notFound = false;
};

// The same four with the choices of "Match case", "Whole words" and
// "Regular expression". With the exact choices (the defaults) they are the
// four above; otherwise Replace All takes the matches one after another
// without overlaps, as a regular expression's global replace does, and an
// invalid pattern searches and changes nothing.
Report DoFindWith(TMemo *editor, const QString &findText, const search::Options &options);
Report DoFindNextWith(TMemo *editor, const QString &findText, const search::Options &options);
Report DoReplaceWith(TMemo *editor, const QString &findText, const QString &replaceText,
                     const search::Options &options);
Report DoReplaceAllWith(TMemo *editor, const QString &findText, const QString &replaceText,
                        const search::Options &options);

// Every match of the pattern replaced, one after another without overlaps
// (also for the exact choices), as one undo step: what Find in Files does
// in an open document.
Report replaceEveryMatch(TMemo &editor, const search::Pattern &pattern, const QString &replaceText);

// The editor's text with every break one LF: the text the choices search,
// whose positions are the editor's Qt positions.
QString searchableText(const TMemo &editor);

// Whether the find text, which has a space, would be found from the Qt
// position on if its spaces also matched no-break spaces: the hint of a
// search that found nothing.
bool foundWithNoBreakSpaces(const TMemo &editor, const QString &findText,
                            const search::Options &options, int from);

} // namespace findreplace

// The modeless, always-on-top find and replace window in its two
// arrangements. Its fields keep their texts for the whole run.
class TReplaceDialog : public QDialog
{
    Q_OBJECT

public:
    enum class Arrangement { FindOnly, FindAndReplace };

    // The choices are shared with the rest of the program (the settings file
    // keeps them); the boxes show and change them.
    TReplaceDialog(CurrentEditor currentEditor, search::Options &options,
                   QWidget *parent = nullptr);
    ~TReplaceDialog() override;

    void arrange(Arrangement arrangement);
    // Shows the choices as they stand now (another window may share them).
    void syncChoices() { showChoices(); }

Q_SIGNALS:
    // The boxes were read into the shared choices.
    void choicesRead();

public:
    // The button that Enter presses.
    QToolButton *defaultButton() const { return m_defaultButton; }
    QString findText() const;
    QCheckBox *matchCaseBox() const { return m_matchCase; }
    QCheckBox *wholeWordsBox() const { return m_wholeWords; }
    QCheckBox *regularExpressionBox() const { return m_regularExpression; }
    QCheckBox *noBreakSpacesBox() const { return m_noBreakSpaces; }
    // The line under the boxes: "3 replaced", "Not found", or why a pattern
    // is refused.
    StatusLabel *statusLine() const { return m_status; }

Q_SIGNALS:
    // What Find Again found, for the main window's status line: "Not found"
    // (and why), or empty when it found an occurrence.
    void findAgainReported(const QString &status);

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
    void addChoiceBoxes();
    void readChoices();
    void showChoices();
    void showReport(const findreplace::Report &report, bool replacedAll, int from = 0);
    QString notFoundHint(int from) const;
    QString replaceText() const;

    Ui::TReplaceDialog *ui;
    CurrentEditor m_currentEditor;
    search::Options &m_options;
    QCheckBox *m_matchCase = nullptr;
    QCheckBox *m_wholeWords = nullptr;
    QCheckBox *m_regularExpression = nullptr;
    QCheckBox *m_noBreakSpaces = nullptr;
    StatusLabel *m_status = nullptr;
    QToolButton *m_defaultButton = nullptr;
    bool m_placed = false;
};

// The Search menu's commands: show the window in its arrangement.
void showFindWindow(TReplaceDialog &window, TReplaceDialog::Arrangement arrangement);

} // namespace orvex
