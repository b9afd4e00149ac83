/*
 * Shows the program's modal windows with Qt and turns their outcome into plain results. The
 * QtDialogs methods other than execDialog() build their dialog on the stack, run it with exec()
 * and read the answer afterwards; a cancelled choice comes back as std::nullopt or false and
 * leaves the caller's values as they were. A FocusReturn object in each method restores the
 * keyboard focus at the end. messageBox() hands texts of many lines to longMessageBox(), and both
 * file choosers share setUpFileDialog(), which gets its name filters from qtFileFilters().
 */
#include "ui/dialogs.h"

#include "files/errors.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QGridLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QStyle>
#include <QVBoxLayout>

namespace orvex {

// Only PlatformError is caught here; other exceptions pass on to the caller. Whatever the command
// did before it threw stays done.
void guarded(Dialogs &dialogs, const std::function<void()> &command)
{
    try {
        command();
    } catch (const PlatformError &error) {
        dialogs.messageBox(MsgType::Error, error.message(), MsgButtons::Ok);
    }
}

QStringList qtFileFilters(const QString &windowsFilter)
{
    QStringList filters;
    const QStringList parts = windowsFilter.split(QLatin1Char('|'));
    // Steps through pairs of description and patterns; a description left without patterns is
    // dropped. "A|*.a|B" splits into three parts: the pair at 0 is taken, and at i = 2 the test 3
    // < 3 ends the loop. An empty filter gives one empty part and so an empty list.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns =
            parts[i + 1].split(QRegularExpression(QStringLiteral("[;,\\s]+")), Qt::SkipEmptyParts);
        // "*.*" means every file on the system the filters were written for.
        for (QString &p : patterns) {
            if (p == QLatin1String("*.*"))
                p = QStringLiteral("*");
        }
        const QString description = parts[i].trimmed();
        // The two-argument arg() fills both places in one pass, so a "%2" inside the description
        // stays as written.
        filters << QStringLiteral("%1 (%2)").arg(description, patterns.join(QLatin1Char(' ')));
    }
    return filters;
}

QString messageTitle(MsgType type)
{
    switch (type) {
    case MsgType::Warning:
        return QStringLiteral("Warning");
    case MsgType::Error:
        return QApplication::applicationDisplayName();
    case MsgType::Information:
        return QStringLiteral("Information");
    case MsgType::Confirmation:
        return QStringLiteral("Confirm");
    }
    return {};
}

namespace {

// Gives the focus back to where it was when a modal window opened: the
// keyboard user goes on where they were.
class FocusReturn
{
public:
    // Has to be created before the dialog takes the focus, otherwise it would remember the wrong
    // widget.
    FocusReturn() : m_widget(QApplication::focusWidget()) {}
    ~FocusReturn()
    {
        // Null when nothing had the focus at the start, or when that widget was deleted while the
        // dialog ran; the QPointer covers the second case.
        if (!m_widget)
            return;
        // The window is activated first, because a widget receives the keyboard focus only in the
        // active window.
        m_widget->activateWindow();
        m_widget->setFocus(Qt::OtherFocusReason);
    }
    FocusReturn(const FocusReturn &) = delete;
    FocusReturn &operator=(const FocusReturn &) = delete;

private:
    QPointer<QWidget> m_widget;
};

// A message of more lines than this (a list of files) shows its first line
// above a list that scrolls, in a window of the usual size.
constexpr int LongMessageLines = 12;

QStyle::StandardPixmap iconOf(MsgType type)
{
    switch (type) {
    case MsgType::Warning:
        return QStyle::SP_MessageBoxWarning;
    case MsgType::Error:
        return QStyle::SP_MessageBoxCritical;
    case MsgType::Information:
        return QStyle::SP_MessageBoxInformation;
    case MsgType::Confirmation:
        break;
    }
    return QStyle::SP_MessageBoxQuestion;
}

MsgResult longMessageBox(QWidget *parent, MsgType type, const QString &text, MsgButtons buttons)
{
    // The caller sends only texts with at least LongMessageLines breaks, so a break is always
    // found. "Files:\na\nb" would give the label "Files:" and the list "a\nb".
    const qsizetype firstBreak = text.indexOf(u'\n');
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("LongMessage"));
    dialog.setWindowTitle(messageTitle(type));
    auto *layout = new QVBoxLayout(&dialog);
    auto *heading = new QHBoxLayout;
    auto *icon = new QLabel(&dialog);
    icon->setPixmap(dialog.style()->standardIcon(iconOf(type)).pixmap(32, 32));
    auto *label = new QLabel(text.left(firstBreak), &dialog);
    label->setWordWrap(true);
    heading->addWidget(icon);
    heading->addWidget(label, 1);
    layout->addLayout(heading);
    auto *list = new QPlainTextEdit(text.mid(firstBreak + 1).trimmed(), &dialog);
    list->setObjectName(QStringLiteral("MessageList"));
    list->setAccessibleName(label->text());
    list->setReadOnly(true);
    // One entry stays on one line, however long it is; the list scrolls sideways instead.
    list->setLineWrapMode(QPlainTextEdit::NoWrap);
    layout->addWidget(list, 1);
    QDialogButtonBox::StandardButtons standard = QDialogButtonBox::Ok;
    if (buttons == MsgButtons::YesNo)
        standard = QDialogButtonBox::Yes | QDialogButtonBox::No;
    else if (buttons == MsgButtons::YesNoCancel)
        standard = QDialogButtonBox::Yes | QDialogButtonBox::No | QDialogButtonBox::Cancel;
    auto *box = new QDialogButtonBox(standard, &dialog);
    // The answer when the window is closed by Escape or its frame, since no button is clicked
    // then: No for a Yes/No question, which offers no Cancel, and Cancel otherwise.
    MsgResult result = buttons == MsgButtons::YesNo ? MsgResult::No : MsgResult::Cancel;
    // The lambda writes to locals of this function by reference; they outlive its calls because
    // exec() returns only after the dialog has closed.
    QObject::connect(box, &QDialogButtonBox::clicked, &dialog, [&](QAbstractButton *button) {
        switch (box->standardButton(button)) {
        case QDialogButtonBox::Ok:
            result = MsgResult::Ok;
            break;
        case QDialogButtonBox::Yes:
            result = MsgResult::Yes;
            break;
        case QDialogButtonBox::No:
            result = MsgResult::No;
            break;
        default:
            break;
        }
        // Each button ends the dialog the same way, No and Cancel included; the answer travels in
        // result, not in the dialog code.
        dialog.accept();
    });
    layout->addWidget(box);
    dialog.resize(560, 380);
    if (buttons == MsgButtons::Ok)
        result = MsgResult::Ok; // closing the window is OK as well
    dialog.exec();
    return result;
}

} // namespace

MsgResult QtDialogs::messageBox(MsgType type, const QString &text, MsgButtons buttons)
{
    // Declared before the dialog, so it is destroyed after it, and the focus moves back once the
    // dialog is gone. The other methods that build a dialog keep the same order.
    FocusReturn focusReturn;
    // Counts breaks, not lines: 12 breaks make 13 lines, the shortest text that goes to the
    // scrolling list. With 11 breaks the ordinary box is used.
    if (text.count(u'\n') >= LongMessageLines)
        return longMessageBox(m_parent, type, text, buttons);
    QMessageBox box(m_parent);
    box.setWindowTitle(messageTitle(type));
    box.setText(text);
    switch (type) {
    case MsgType::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    case MsgType::Error:
        box.setIcon(QMessageBox::Critical);
        break;
    case MsgType::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case MsgType::Confirmation:
        box.setIcon(QMessageBox::Question);
        break;
    }
    switch (buttons) {
    case MsgButtons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case MsgButtons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    case MsgButtons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
    switch (box.exec()) {
    case QMessageBox::Yes:
        return MsgResult::Yes;
    case QMessageBox::No:
        return MsgResult::No;
    case QMessageBox::Ok:
        return MsgResult::Ok;
    // An outcome that is none of the three buttons above becomes the refusing answer that the
    // chosen button set allows.
    default:
        return buttons == MsgButtons::YesNo ? MsgResult::No : MsgResult::Cancel;
    }
}

bool QtDialogs::inputQuery(const QString &caption, const QString &prompt, QString &value)
{
    FocusReturn focusReturn;
    QInputDialog dialog(m_parent);
    dialog.setWindowTitle(caption);
    dialog.setLabelText(prompt);
    dialog.setTextValue(value);
    dialog.setInputMode(QInputDialog::TextInput);
    // value is written only after acceptance. An accepted empty text still returns true, so
    // callers that need some text have to test for it.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    value = dialog.textValue();
    return true;
}

static void setUpFileDialog(QFileDialog &dialog, const FileDialogOptions &options)
{
    dialog.setWindowTitle(options.title);
    dialog.setNameFilters(qtFileFilters(options.filter));
    // With a default suffix set, Qt completes a typed name that has none; without one the name
    // stays as typed.
    if (!options.defaultExt.isEmpty())
        dialog.setDefaultSuffix(options.defaultExt);
    if (!options.fileName.isEmpty())
        dialog.selectFile(options.fileName);
}

// The options' check box under the file list; Qt's own dialog is used, as
// a native one has no room for it.
static QCheckBox *addCheckBox(QFileDialog &dialog, const FileDialogOptions &options)
{
    if (!options.checkBox)
        return nullptr;
    // Has to come before layout() is read: the grid below belongs to Qt's own dialog, and a native
    // one has none.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    auto *grid = qobject_cast<QGridLayout *>(dialog.layout());
    // Without a grid there is nowhere to put the box; the null result makes openFileName() leave
    // *options.checkBox alone.
    if (!grid)
        return nullptr;
    auto *box = new QCheckBox(options.checkBoxText, &dialog);
    box->setObjectName(QStringLiteral("FileDialogCheckBox"));
    box->setChecked(*options.checkBox);
    // rowCount() is the index of the first row after the existing ones, and the box spans the full
    // width, so nothing already in the grid moves.
    grid->addWidget(box, grid->rowCount(), 0, 1, grid->columnCount());
    return box;
}

std::optional<QString> QtDialogs::openFileName(const FileDialogOptions &options)
{
    FocusReturn focusReturn;
    QFileDialog dialog(m_parent);
    setUpFileDialog(dialog, options);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    QCheckBox *checkBox = addCheckBox(dialog, options);
    // Acceptance without a selected file counts as cancelling, which also keeps constFirst() below
    // from running on an empty list.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    // Written back only after a file was chosen; cancelling leaves the caller's flag unchanged
    // even if the box was toggled.
    if (checkBox)
        *options.checkBox = checkBox->isChecked();
    return dialog.selectedFiles().constFirst();
}

std::optional<QString> QtDialogs::saveFileName(const FileDialogOptions &options)
{
    FocusReturn focusReturn;
    QFileDialog dialog(m_parent);
    setUpFileDialog(dialog, options);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Qt asks before overwriting unless told not to, so the option is set when the caller does not
    // want the question.
    if (!options.overwritePrompt)
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

std::optional<QColor> QtDialogs::chooseColor(const QColor &initial)
{
    FocusReturn focusReturn;
    QColorDialog dialog(initial, m_parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.currentColor();
}

std::optional<FontChoice> QtDialogs::chooseFont(const FontChoice &initial)
{
    FocusReturn focusReturn;
    QFontDialog dialog(initial.font, m_parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // The font dialog offers no colour, so the initial one is carried through unchanged.
    return FontChoice{dialog.currentFont(), initial.color};
}

int QtDialogs::execDialog(QDialog &dialog)
{
    // The dialog belongs to the caller and still exists when the focus goes back.
    FocusReturn focusReturn;
    return dialog.exec();
}

} // namespace orvex
