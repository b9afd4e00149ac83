#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QDialog;
class QWidget;

namespace orvex {

// Everything that opens a modal window goes through this interface: the
// program asks, the Qt implementation shows real dialogs, and tests answer
// through a scripted implementation without a modal loop.

enum class MsgType { Warning, Error, Information, Confirmation };
enum class MsgButtons { Ok, YesNo, YesNoCancel };
enum class MsgResult { Ok, Yes, No, Cancel };

struct FileDialogOptions
{
    QString title;
    QString filter;     // "description|patterns|description|patterns", patterns split by ';'
    QString defaultExt; // added to a typed name without an extension; empty for none
    QString fileName;   // the proposed name, or empty
    bool overwritePrompt = false;
    // A check box under the file list, shown when checkBox is given: it
    // starts as *checkBox and, when a file is chosen, leaves its state there.
    QString checkBoxText = {};
    bool *checkBox = nullptr;
};

// The editor font with its colour, as a font dialog chooses them.
struct FontChoice
{
    QFont font;
    QColor color = Qt::black;
    friend bool operator==(const FontChoice &, const FontChoice &) = default;
};

class Dialogs
{
public:
    virtual ~Dialogs() = default;

    virtual MsgResult messageBox(MsgType type, const QString &text, MsgButtons buttons) = 0;
    // The value prompt: value holds the proposed text and receives the answer.
    virtual bool inputQuery(const QString &caption, const QString &prompt, QString &value) = 0;
    virtual std::optional<QString> openFileName(const FileDialogOptions &options) = 0;
    virtual std::optional<QString> saveFileName(const FileDialogOptions &options) = 0;
    virtual std::optional<QColor> chooseColor(const QColor &initial) = 0;
    virtual std::optional<FontChoice> chooseFont(const FontChoice &initial) = 0;
    // Shows one of the program's own windows modally; returns QDialog::DialogCode.
    virtual int execDialog(QDialog &dialog) = 0;
};

// Runs a command; a platform error ends it and shows in an error box.
void guarded(Dialogs &dialogs, const std::function<void()> &command);

// Turns "HTML Files (*.html, *.htm)|*.html;*.htm|All Files (*.*)|*.*" into
// Qt's filter list. Patterns may be separated by ';', ',' or blanks.
QStringList qtFileFilters(const QString &windowsFilter);

// The title of the message box of a given type; error boxes carry the
// application title.
QString messageTitle(MsgType type);

// Passes every call on to a set of dialogs that can be exchanged while the
// program runs, so that whoever holds it keeps a valid reference.
class DialogsSwitch : public Dialogs
{
public:
    explicit DialogsSwitch(std::unique_ptr<Dialogs> target) : m_target(std::move(target)) {}
    void setTarget(std::unique_ptr<Dialogs> target) { m_target = std::move(target); }

    MsgResult messageBox(MsgType type, const QString &text, MsgButtons buttons) override
    {
        return m_target->messageBox(type, text, buttons);
    }
    bool inputQuery(const QString &caption, const QString &prompt, QString &value) override
    {
        return m_target->inputQuery(caption, prompt, value);
    }
    std::optional<QString> openFileName(const FileDialogOptions &options) override
    {
        return m_target->openFileName(options);
    }
    std::optional<QString> saveFileName(const FileDialogOptions &options) override
    {
        return m_target->saveFileName(options);
    }
    std::optional<QColor> chooseColor(const QColor &initial) override
    {
        return m_target->chooseColor(initial);
    }
    std::optional<FontChoice> chooseFont(const FontChoice &initial) override
    {
        return m_target->chooseFont(initial);
    }
    int execDialog(QDialog &dialog) override { return m_target->execDialog(dialog); }

private:
    std::unique_ptr<Dialogs> m_target;
};

class QtDialogs : public Dialogs
{
public:
    explicit QtDialogs(QWidget *parent) : m_parent(parent) {}

    MsgResult messageBox(MsgType type, const QString &text, MsgButtons buttons) override;
    bool inputQuery(const QString &caption, const QString &prompt, QString &value) override;
    std::optional<QString> openFileName(const FileDialogOptions &options) override;
    std::optional<QString> saveFileName(const FileDialogOptions &options) override;
    std::optional<QColor> chooseColor(const QColor &initial) override;
    std::optional<FontChoice> chooseFont(const FontChoice &initial) override;
    int execDialog(QDialog &dialog) override;

private:
    QWidget *m_parent;
};

} // namespace orvex
