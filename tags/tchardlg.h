#pragma once

#include <QAbstractButton>
#include <QDialog>

#include "tags/edits.h"

#include <functional>

namespace Ui {
class TCharDlg;
}

namespace orvex {

class CommandTable;

// The special-character palette: one button for each character 161 to 255;
// a click inserts the character at the caret of the current document.
class TCharDlg : public QDialog
{
    Q_OBJECT

public:
    // Characters go to the editor that currentEditor gives; the parent
    // window is activated after each one.
    explicit TCharDlg(CurrentEditor currentEditor, QWidget *parent = nullptr);
    ~TCharDlg() override;

    void inchar(int code);
    QList<QAbstractButton *> buttons() const;

private:
    void createButtons();
    void SpecCharBtnClick(int code);

    Ui::TCharDlg *ui;
    CurrentEditor m_currentEditor;
};

// The View menu's command that shows the palette.
enum class PaletteCommand {
    ShowSpecialCharacters,
};

// The handler's name ("SpecialCharacters1Click").
const char *commandName(PaletteCommand command);

// Registers it with its menu item; the palette is made when first shown.
void registerPaletteCommand(CommandTable &table, std::function<TCharDlg &()> palette);

} // namespace orvex
