/*
 * Shows the options dialog and hands its choices back to the caller. Colour and font take a live
 * path: the two button slots write straight into the shared EditorAppearance, and Cancel writes
 * back the copies FormActivate took. The remaining settings live just in the widgets, so the
 * caller fills them through the setters before running the dialog and reads the getters after it.
 * showOptions calls FormActivate before the dialog runs, so the copies are older than any change
 * the user makes.
 */
#include "tools/optionsdlg.h"

#include "editor/editorappearance.h"
#include "ui/dialogs.h"
#include "ui/helpviewer.h"
#include "ui/svgicon.h"
#include "ui_toptionsdlg.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLocale>
#include <QScreen>
#include <QTabBar>
#include <QTextBlock>

namespace orvex {

namespace {

// The leading line break leaves an empty first line above the text in the sample box.
const QString SampleText = QStringLiteral("\nOrvex 2.1\nHTML Editor for Windows");

} // namespace

// The appearance and the dialogs are kept as references, so both must outlive this window.
TOptionsDlg::TOptionsDlg(EditorAppearance &appearance, Dialogs &dialogs, QWidget *parent)
    : QDialog(parent), ui(new Ui::TOptionsDlg), m_appearance(appearance), m_dialogs(dialogs)
{
    ui->setupUi(this);
    // Read before the first fitTabs can change it; later calls use it as the least width, so it
    // has to stay the width the form was designed with.
    m_designedWidth = width();
    fitTabs();
    // This replaces the whole set of flags, so a button not named here, such as minimise or
    // maximise, is not asked for.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    ui->BitBtn1->setIcon(svgIcon(QStringLiteral(":/icons/BackgroundBtn.svg")));
    ui->BitBtn2->setIcon(svgIcon(QStringLiteral(":/icons/OptionsFontBtn.svg")));
    ui->BitBtn1->setIconSize(QSize(24, 24));
    ui->BitBtn2->setIconSize(QSize(24, 24));
    ui->SampleMemo->setPlainText(SampleText);
    // Alignment belongs to the text blocks, so the text has to be in place first; the selection
    // covers every block, and merging changes nothing but the alignment.
    QTextCursor cursor(ui->SampleMemo->document());
    cursor.select(QTextCursor::Document);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    cursor.mergeBlockFormat(centred);

    connect(ui->BitBtn1, &QToolButton::clicked, this, &TOptionsDlg::BitBtn1Click);
    connect(ui->BitBtn2, &QToolButton::clicked, this, &TOptionsDlg::BitBtn2Click);
    connect(ui->OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    // The old values go back before reject() ends the dialog, so code waiting on the dialog
    // already finds the appearance restored.
    connect(ui->CancelBtn, &QPushButton::clicked, this, [this] {
        CancelBtnClick();
        reject();
    });
    // The Help button does nothing; F1 on a Saving check box opens its page.
    ui->KeepLineEndsBox->setProperty("helpContext", HelpViewer::SavingContext);
    ui->ConvertEntitiesBox->setProperty("helpContext", HelpViewer::SavingContext);
}

TOptionsDlg::~TOptionsDlg()
{
    delete ui;
}

// Must run before the user can press a button: without it Cancel would write default-constructed
// colours and an arbitrary font into the appearance.
void TOptionsDlg::FormActivate()
{
    m_rememberedColor = m_appearance.EditorBackgroundColor;
    m_rememberedFont = m_appearance.EditorFont;
    m_rememberedFontColor = m_appearance.EditorFontColor;
    showSample();
}

void TOptionsDlg::showSample()
{
    applyEditorAppearance(*ui->SampleMemo, m_appearance);
}

void TOptionsDlg::BitBtn1Click()
{
    // Without a choice the appearance and the sample stay as they were.
    if (const auto colour = m_dialogs.chooseColor(m_appearance.EditorBackgroundColor)) {
        m_appearance.EditorBackgroundColor = *colour;
        showSample();
    }
}

void TOptionsDlg::BitBtn2Click()
{
    // Font and text colour are chosen together, so both current values go in and both come back.
    const FontChoice current{m_appearance.EditorFont, m_appearance.EditorFontColor};
    if (const auto choice = m_dialogs.chooseFont(current)) {
        m_appearance.EditorFont = choice->font;
        m_appearance.EditorFontColor = choice->color;
        showSample();
    }
}

// Restores the three appearance values but neither closes the window nor resets the check boxes;
// the caller discards those by not reading them unless the dialog was accepted.
void TOptionsDlg::CancelBtnClick()
{
    m_appearance.EditorBackgroundColor = m_rememberedColor;
    m_appearance.EditorFont = m_rememberedFont;
    m_appearance.EditorFontColor = m_rememberedFontColor;
    showSample();
}

void TOptionsDlg::keyPressEvent(QKeyEvent *event)
{
    // Esc presses Cancel; closing through the frame keeps the values chosen.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Clicking the button runs the restoring handler. Left to QDialog, Esc would call reject()
        // directly and the changed colours and font would remain.
        ui->CancelBtn->click();
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_F1 && focusWidget()) {
        // A widget without the property yields an invalid variant, which reads as 0, so F1 then
        // falls through to QDialog.
        if (const int context = focusWidget()->property("helpContext").toInt()) {
            Q_EMIT helpRequested(context);
            event->accept();
            return;
        }
    }
    QDialog::keyPressEvent(event);
}

// The window grows to the width its row of tabs needs, so that every
// page's tab shows whole (no scroll arrows), whatever the font's size; the
// buttons keep their place at the right.
void TOptionsDlg::fitTabs()
{
    QTabWidget *pages = ui->TabbedNotebook1;
    // The tab row starts a few pixels in from the frame in some styles.
    constexpr int FrameSlack = 8;
    // With a designed width of 500 and tabs needing 560, the window becomes 560 and each button
    // moves 60 to the right. A second call then finds no difference and leaves at once. If the
    // tabs later need less, the difference is negative and everything moves back, but never below
    // the designed width.
    const int needed = pages->tabBar()->sizeHint().width() + FrameSlack;
    const int width = std::max(m_designedWidth, needed);
    const int grown = width - this->width();
    if (grown == 0)
        return;
    setFixedSize(width, height());
    pages->resize(width, pages->height());
    for (QWidget *button :
         {static_cast<QWidget *>(ui->OKBtn), static_cast<QWidget *>(ui->CancelBtn),
          static_cast<QWidget *>(ui->HelpBtn)})
        button->move(button->x() + grown, button->y());
}

void TOptionsDlg::showEvent(QShowEvent *event)
{
    // The font or style may have changed since construction. The width must be settled before the
    // centring below, which uses it.
    fitTabs();
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame = geometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    QDialog::showEvent(event);
}

void TOptionsDlg::setColouring(bool colouring)
{
    ui->ColouringBox->setChecked(colouring);
}

bool TOptionsDlg::colouring() const
{
    return ui->ColouringBox->isChecked();
}

// Each entry shows a description but carries the plain language name as its data, which is what
// spellingLanguage returns. The list is rebuilt on each call, so the function can be called again
// with other languages.
void TOptionsDlg::setSpelling(bool checkAsYouType, const QStringList &languages,
                              const QString &language)
{
    ui->SpellAsYouTypeBox->setChecked(checkAsYouType);
    QComboBox *box = ui->SpellLanguageBox;
    box->clear();
    box->addItem(QStringLiteral("The language of my locale (%1)").arg(QLocale::system().name()),
                 QString());
    for (const QString &name : languages) {
        // QLocale falls back to the C locale for a name it does not know, and such a name is shown
        // bare; "en_GB" becomes "en_GB (English)".
        const QLocale locale(name);
        const QString described =
            locale.language() == QLocale::C
                ? name
                : QStringLiteral("%1 (%2)").arg(name, QLocale::languageToString(locale.language()));
        box->addItem(described, name);
    }
    // An empty language matches the first entry, whose data is empty, so the fallback below is for
    // named languages that are not in the list.
    int index = box->findData(language);
    if (index < 0) {
        // A choice whose dictionary is gone stays chosen.
        box->addItem(QStringLiteral("%1 (not installed)").arg(language), language);
        index = box->count() - 1;
    }
    box->setCurrentIndex(index);
}

bool TOptionsDlg::checkSpellingAsYouType() const
{
    return ui->SpellAsYouTypeBox->isChecked();
}

QString TOptionsDlg::spellingLanguage() const
{
    return ui->SpellLanguageBox->currentData().toString();
}

void TOptionsDlg::setReopenLastSession(bool reopen)
{
    ui->ReopenSessionBox->setChecked(reopen);
}

bool TOptionsDlg::reopenLastSession() const
{
    return ui->ReopenSessionBox->isChecked();
}

void TOptionsDlg::setShowAboutWindow(bool show)
{
    ui->ShowAboutBox->setChecked(show);
}

bool TOptionsDlg::showAboutWindow() const
{
    return ui->ShowAboutBox->isChecked();
}

void TOptionsDlg::setCloseTags(bool closeTags)
{
    ui->CloseTagsBox->setChecked(closeTags);
}

bool TOptionsDlg::closeTags() const
{
    return ui->CloseTagsBox->isChecked();
}

void TOptionsDlg::setMarkupOptions(bool lowerCaseTags, bool suggestAsYouType)
{
    ui->LowerCaseTagsBox->setChecked(lowerCaseTags);
    ui->SuggestBox->setChecked(suggestAsYouType);
}

bool TOptionsDlg::lowerCaseTags() const
{
    return ui->LowerCaseTagsBox->isChecked();
}

bool TOptionsDlg::suggestAsYouType() const
{
    return ui->SuggestBox->isChecked();
}

void TOptionsDlg::setBrowserCommand(const QString &command)
{
    ui->BrowserCommandEdit->setText(command);
}

// Blanks around the command are dropped, so a field holding just blanks reads as empty.
QString TOptionsDlg::browserCommand() const
{
    return ui->BrowserCommandEdit->text().trimmed();
}

void TOptionsDlg::setPageFileOptions(const pagecodec::PageFileOptions &options)
{
    ui->KeepLineEndsBox->setChecked(options.keepLineEnds);
    ui->ConvertEntitiesBox->setChecked(options.convertEntities);
}

pagecodec::PageFileOptions TOptionsDlg::pageFileOptions() const
{
    // The values are passed by position: line ends first, then entities.
    return {ui->KeepLineEndsBox->isChecked(), ui->ConvertEntitiesBox->isChecked()};
}

// Returns false for a window closed through its frame too, although the appearance then keeps the
// colours and font chosen.
bool showOptions(Dialogs &dialogs, TOptionsDlg &dialog)
{
    dialog.FormActivate();
    return dialogs.execDialog(dialog) == QDialog::Accepted;
}

} // namespace orvex
