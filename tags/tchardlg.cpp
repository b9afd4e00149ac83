/*
 * Shows a floating palette of character buttons that type into the current editor. createButtons
 * makes a button for each code when the dialog is constructed; a click runs through
 * SpecCharBtnClick to inchar, which asks m_currentEditor for the memo each time, so a change of
 * document needs no notice here. registerPaletteCommand ties the window to a menu command through
 * a callback.
 */
#include "tags/tchardlg.h"

#include "editor/memo.h"
#include "pages/cp1252.h"
#include "pages/entities.h"
#include "tags/commands.h"
#include "tags/textops.h"
#include "ui_tchardlg.h"

#include <QToolButton>

namespace orvex {

namespace {

constexpr int ButtonSize = 16;
constexpr int RowLength = 31;
constexpr int Left = 12;
// Three rows of 31 give 93 places: the 95 characters 161 to 255 less the two hidden ones. One more
// visible button would index past the end of Rows.
constexpr int Rows[] = {4, 20, 36};
constexpr const char *TagProperty = "Tag";

// The copyright and registered signs have buttons of their own on the tool
// bar; here their buttons exist but are not shown.
struct HiddenButton
{
    int code;
    int x;
    int y;
};
constexpr HiddenButton Hidden[] = {{169, 192, 56}, {174, 236, 56}};

const HiddenButton *hiddenButton(int code)
{
    for (const HiddenButton &hidden : Hidden) {
        if (hidden.code == code)
            return &hidden;
    }
    return nullptr;
}

// The object names: the first button is SpecCharBtn, the others
// SpeedButton2 to SpeedButton98 without 90, 93 and 94.
QString buttonName(int index)
{
    if (index == 0)
        return QStringLiteral("SpecCharBtn");
    int number = index + 1;
    // The skipped numbers must be tried in rising order, since each step can push the number onto
    // the next gap. Index 91 starts as 92 and goes to 93, 94 and then 95.
    for (int skipped : {90, 93, 94}) {
        if (number >= skipped)
            ++number;
    }
    return QStringLiteral("SpeedButton%1").arg(number);
}

} // namespace

TCharDlg::TCharDlg(CurrentEditor currentEditor, QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowCloseButtonHint),
      ui(new Ui::TCharDlg), m_currentEditor(std::move(currentEditor))
{
    ui->setupUi(this);
    setModal(false);
    setFixedSize(518, 60);
    move(206, 255);
    createButtons();
}

TCharDlg::~TCharDlg()
{
    // The buttons are children of the dialog and are deleted with it; only ui needs deleting here.
    delete ui;
}

void TCharDlg::createButtons()
{
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(11);
    int visible = 0;
    for (int code = entities::FirstCode; code <= entities::LastCode; ++code) {
        auto *button = new QToolButton(this);
        button->setObjectName(buttonName(code - entities::FirstCode));
        button->setProperty(TagProperty, code);
        button->setFont(font);
        button->setAutoRaise(false);
        // Tab reaches the characters; a click leaves the focus in the editor.
        button->setFocusPolicy(Qt::TabFocus);
        const QChar character = cp1252::charOf(uchar(code & 0xFF));
        button->setText(character);
        const QString entity = entities::entityText(code);
        button->setToolTip(entity);
        button->setAccessibleName(QStringLiteral("%1 %2").arg(character, entity));
        // A hidden button does not advance visible, so it leaves no gap in the rows: with 169
        // hidden, 170 takes place 8, at x = 12 + 16 * 8 = 140.
        if (const HiddenButton *hidden = hiddenButton(code)) {
            button->setGeometry(hidden->x, hidden->y, 17, 17);
            button->hide();
        } else {
            button->setGeometry(Left + ButtonSize * (visible % RowLength),
                                Rows[visible / RowLength], ButtonSize, ButtonSize);
            ++visible;
        }
        connect(button, &QToolButton::clicked, this, [this, code] { SpecCharBtnClick(code); });
    }
}

QList<QAbstractButton *> TCharDlg::buttons() const
{
    // The hidden buttons are in this list too.
    return findChildren<QAbstractButton *>(Qt::FindDirectChildrenOnly);
}

void TCharDlg::SpecCharBtnClick(int code)
{
    inchar(code);
}

void TCharDlg::inchar(int code)
{
    TMemo *memo = m_currentEditor();
    if (!memo)
        return;
    // insertText sets the selection length to 0 first, so selected text is kept and the character
    // goes in front of it.
    insertText(*memo, memo->selStart(), QString(cp1252::charOf(uchar(code & 0xFF))));
    // The window is activated before the memo takes the focus, because keyboard input reaches a
    // widget only in the active window.
    if (QWidget *window = parentWidget())
        window->activateWindow();
    memo->setFocus();
}

const char *commandName(PaletteCommand)
{
    return "SpecialCharacters1Click";
}

void registerPaletteCommand(CommandTable &table, std::function<TCharDlg &()> palette)
{
    table.add(PaletteCommand::ShowSpecialCharacters,
              {"SpecialCharacters1", "&Special Characters", "F12"}, [palette = std::move(palette)] {
                  // The palette is fetched when the command runs, not when it is registered. If it
                  // is already open, show changes nothing, and raise and activateWindow bring it
                  // forward.
                  TCharDlg &window = palette();
                  window.show();
                  window.raise();
                  window.activateWindow();
              });
}

} // namespace orvex
