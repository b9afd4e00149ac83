#pragma once

#include "ui/dialogs.h"

#include <QDialog>
#include <QList>
#include <QtDebug>

#include <functional>

// Answers the program's modal windows from a script, without a modal loop,
// and records what was asked. An unscripted question is answered with the
// safest button (Cancel, No or OK) and a cancelled dialog.
class ScriptedDialogs : public orvex::Dialogs
{
public:
    struct Message
    {
        orvex::MsgType type;
        QString text;
        orvex::MsgButtons buttons;
    };
    struct Input
    {
        QString caption;
        QString prompt;
    };

    QList<Message> messages;
    QList<orvex::MsgResult> messageAnswers;

    QList<Input> inputs;
    // An empty optional scripts a cancel, which lets a test place one between two real answers.
    // The file, color and font queues work the same way.
    QList<std::optional<QString>> inputAnswers;

    QList<orvex::FileDialogOptions> fileDialogs;
    QList<std::optional<QString>> fileAnswers;
    // The state a file dialog's check box is left in, when it has one and a
    // file is chosen; unscripted, the box stays as it was shown.
    QList<bool> checkBoxAnswers;

    QList<QColor> colorRequests;
    QList<std::optional<QColor>> colorAnswers;

    QList<orvex::FontChoice> fontRequests;
    QList<std::optional<orvex::FontChoice>> fontAnswers;

    QStringList dialogsShown; // object names of the program's own windows
    // Each function stands in for the user: it can fill in the dialog it is given, and its return
    // value becomes the result of execDialog.
    QList<std::function<int(QDialog &)>> dialogAnswers;

    orvex::MsgResult messageBox(orvex::MsgType type, const QString &text,
                                orvex::MsgButtons buttons) override
    {
        messages.append({type, text, buttons});
        if (!messageAnswers.isEmpty())
            return messageAnswers.takeFirst();
        // Close All and Exit ask again after Cancel; a test that forgot to
        // script its answers must not loop for ever.
        if (++m_unscripted > 200)
            qFatal("ScriptedDialogs: too many unscripted questions, last: %s", qPrintable(text));
        switch (buttons) {
        case orvex::MsgButtons::Ok:
            return orvex::MsgResult::Ok;
        case orvex::MsgButtons::YesNo:
            return orvex::MsgResult::No;
        case orvex::MsgButtons::YesNoCancel:
            return orvex::MsgResult::Cancel;
        }
        // Reached only by a value outside the three cases.
        return orvex::MsgResult::Cancel;
    }

    bool inputQuery(const QString &caption, const QString &prompt, QString &value) override
    {
        inputs.append({caption, prompt});
        if (inputAnswers.isEmpty())
            return false;
        const std::optional<QString> answer = inputAnswers.takeFirst();
        // On a cancel, `value` keeps what the caller put in it.
        if (!answer)
            return false;
        value = *answer;
        return true;
    }

    std::optional<QString> openFileName(const orvex::FileDialogOptions &options) override
    {
        return fileAnswer(options);
    }

    std::optional<QString> saveFileName(const orvex::FileDialogOptions &options) override
    {
        return fileAnswer(options);
    }

    std::optional<QColor> chooseColor(const QColor &initial) override
    {
        colorRequests.append(initial);
        return colorAnswers.isEmpty() ? std::nullopt : colorAnswers.takeFirst();
    }

    std::optional<orvex::FontChoice> chooseFont(const orvex::FontChoice &initial) override
    {
        fontRequests.append(initial);
        return fontAnswers.isEmpty() ? std::nullopt : fontAnswers.takeFirst();
    }

    int execDialog(QDialog &dialog) override
    {
        dialogsShown.append(dialog.objectName());
        if (dialogAnswers.isEmpty())
            return QDialog::Rejected;
        // The answer leaves the queue before it runs, so a dialog opened from inside it takes the
        // next answer, not the same one again.
        return dialogAnswers.takeFirst()(dialog);
    }

    QStringList messageTexts() const
    {
        QStringList texts;
        for (const Message &m : messages)
            texts << m.text;
        return texts;
    }

private:
    int m_unscripted = 0;

    std::optional<QString> fileAnswer(const orvex::FileDialogOptions &options)
    {
        fileDialogs.append(options);
        const std::optional<QString> answer =
            fileAnswers.isEmpty() ? std::nullopt : fileAnswers.takeFirst();
        if (answer && options.checkBox && !checkBoxAnswers.isEmpty())
            *options.checkBox = checkBoxAnswers.takeFirst();
        return answer;
    }
};
