#include "tools/optionsdlg.h"

#include "app/docinfo.h"
#include "app/editorcomforts.h"
#include "app/tform1.h"
#include "platform/dialogs.h"
#include "platform/svgicon.h"
#include "ui_toptionsdlg.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QTextBlock>

namespace orvex {

namespace {

const QString SampleText = QStringLiteral("\nOrvex 2.1\nHTML Editor for Windows");

} // namespace

TOptionsDlg::TOptionsDlg(TForm1 &form) : QDialog(&form), ui(new Ui::TOptionsDlg), m_form(form)
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    ui->BitBtn1->setIcon(svgIcon(QStringLiteral(":/icons/BackgroundBtn.svg")));
    ui->BitBtn2->setIcon(svgIcon(QStringLiteral(":/icons/OptionsFontBtn.svg")));
    ui->BitBtn1->setIconSize(QSize(24, 24));
    ui->BitBtn2->setIconSize(QSize(24, 24));
    ui->SampleMemo->setPlainText(SampleText);
    QTextCursor cursor(ui->SampleMemo->document());
    cursor.select(QTextCursor::Document);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    cursor.mergeBlockFormat(centred);

    connect(ui->BitBtn1, &QToolButton::clicked, this, &TOptionsDlg::BitBtn1Click);
    connect(ui->BitBtn2, &QToolButton::clicked, this, &TOptionsDlg::BitBtn2Click);
    connect(ui->OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->CancelBtn, &QPushButton::clicked, this, [this] {
        CancelBtnClick();
        reject();
    });
    // No help context is attached anywhere in the dialog: Help does nothing.
}

TOptionsDlg::~TOptionsDlg()
{
    delete ui;
}

void TOptionsDlg::FormActivate()
{
    m_rememberedColor = m_form.EditorBackgroundColor;
    m_rememberedFont = m_form.EditorFont;
    m_rememberedFontColor = m_form.EditorFontColor;
    ui->ColouringBox->setChecked(m_form.comforts().settings().colouring);
    showSample();
}

void TOptionsDlg::showSample()
{
    m_form.applyEditorAppearance(*ui->SampleMemo);
}

void TOptionsDlg::BitBtn1Click()
{
    if (const auto colour = m_form.dialogs().chooseColor(m_form.EditorBackgroundColor)) {
        m_form.EditorBackgroundColor = *colour;
        showSample();
    }
}

void TOptionsDlg::BitBtn2Click()
{
    const FontChoice current{m_form.EditorFont, m_form.EditorFontColor};
    if (const auto choice = m_form.dialogs().chooseFont(current)) {
        m_form.EditorFont = choice->font;
        m_form.EditorFontColor = choice->color;
        showSample();
    }
}

void TOptionsDlg::CancelBtnClick()
{
    m_form.EditorBackgroundColor = m_rememberedColor;
    m_form.EditorFont = m_rememberedFont;
    m_form.EditorFontColor = m_rememberedFontColor;
    showSample();
}

void TOptionsDlg::keyPressEvent(QKeyEvent *event)
{
    // Esc presses Cancel; closing through the frame keeps the values chosen.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        ui->CancelBtn->click();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TOptionsDlg::showEvent(QShowEvent *event)
{
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame = geometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    QDialog::showEvent(event);
}

// The colouring check box takes effect on OK, in every open document.
static void applyColouringChoice(TForm1 &form, bool colouring)
{
    EditorComforts::Settings settings = form.comforts().settings();
    if (settings.colouring == colouring)
        return;
    settings.colouring = colouring;
    form.comforts().setSettings(settings);
    for (const auto &doc : form.DocList)
        form.comforts().attach(*doc->Editor);
}

void showOptions(TForm1 &form, TOptionsDlg &dialog)
{
    dialog.FormActivate();
    if (form.dialogs().execDialog(dialog) != QDialog::Accepted)
        return;
    applyColouringChoice(form, dialog.form()->ColouringBox->isChecked());
    if (TDocInfo *doc = form.currentDoc())
        doc->Activate();
}

} // namespace orvex
