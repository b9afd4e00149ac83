#pragma once

#include <QColor>
#include <QDialog>
#include <QFont>
#include <QStringList>

#include "pages/pagesave.h"

namespace Ui {
class TOptionsDlg;
}

namespace orvex {

class Dialogs;
struct EditorAppearance;

// The options dialog: chooses the editor background colour and font, which
// change at once in the appearance it edits; Cancel puts back the values
// found when it was opened.
class TOptionsDlg : public QDialog
{
    Q_OBJECT

public:
    TOptionsDlg(EditorAppearance &appearance, Dialogs &dialogs, QWidget *parent = nullptr);
    ~TOptionsDlg() override;

    // Remembers the current values and shows them in the sample.
    void FormActivate();

    // The "Colour the HTML source" check box.
    void setColouring(bool colouring);
    bool colouring() const;
    // The check boxes of the "Start-up" page.
    void setReopenLastSession(bool reopen);
    bool reopenLastSession() const;
    void setShowAboutWindow(bool show);
    bool showAboutWindow() const;

    // The Spelling page: "Check spelling as I type" and the language of
    // pages that name none (an empty language: the user's locale).
    void setSpelling(bool checkAsYouType, const QStringList &languages, const QString &language);
    bool checkSpellingAsYouType() const;
    QString spellingLanguage() const;

    // The "Close tags as I type" check box.
    void setCloseTags(bool closeTags);
    bool closeTags() const;
    // The Markup page: "Insert tags in lower case" and "Suggest as I type".
    void setMarkupOptions(bool lowerCaseTags, bool suggestAsYouType);
    bool lowerCaseTags() const;
    bool suggestAsYouType() const;
    // The "Browser command" of the Previewers page.
    void setBrowserCommand(const QString &command);
    QString browserCommand() const;

    // The check boxes of the Saving page.
    void setPageFileOptions(const pagecodec::PageFileOptions &options);
    pagecodec::PageFileOptions pageFileOptions() const;

Q_SIGNALS:
    // F1 on a control that has a help page.
    void helpRequested(int context);

public Q_SLOTS:
    void BitBtn1Click();
    void BitBtn2Click();
    void CancelBtnClick();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void showSample();
    void fitTabs();

    Ui::TOptionsDlg *ui;
    EditorAppearance &m_appearance;
    Dialogs &m_dialogs;
    QColor m_rememberedColor;
    QFont m_rememberedFont;
    QColor m_rememberedFontColor;
    int m_designedWidth = 0;
};

// "Options...": runs the dialog; true when it was closed with OK, after
// which the current editor takes the values.
bool showOptions(Dialogs &dialogs, TOptionsDlg &dialog);

} // namespace orvex
