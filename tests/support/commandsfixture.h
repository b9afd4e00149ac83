#pragma once

#include "documentsfixture.h"

#include "builders/builderstate.h"
#include "builders/commands.h"
#include "builders/imagesizes.h"
#include "builders/tinputdlg.h"
#include "builders/treferencedlg.h"
#include "tags/commands.h"
#include "tags/fixedtext.h"
#include "tags/textops.h"
#include "tools/commands.h"
#include "tools/findreplace.h"
#include "ui/beep.h"
#include "ui/fitcaptions.h"

#include <QAction>
#include <QTest>

#include <memory>

// The open documents with the tool bar's commands registered as the main
// window registers them, without the window: for tests of what the
// commands write into a page.
class CommandsFixture : public DocumentsFixture
{
public:
    CommandsFixture()
    {
        const orvex::CurrentEditor editor = [this] { return documents.currentEditor(); };
        orvex::registerFixedTextCommands(commands, editor);
        orvex::builders::registerBuilderCommands(
            commands, {editor, scripted, builders,
                       [this]() -> orvex::TReferenceDlg & {
                           return made(m_referenceDlg, "ReferenceDlg", scripted);
                       },
                       [this]() -> orvex::TInputDlg & { return made(m_inputDlg, "InputDlg"); }});
        orvex::builders::registerImageSizeCommand(commands, documents, scripted);
        orvex::tools::registerToolCommands(
            commands,
            {editor, scripted, [this]() -> orvex::TReplaceDialog & { return *replaceDialog(); }});
    }

    ScriptedDialogs *const dialogs = &scripted;
    orvex::builders::BuilderState builders;
    QObject actionOwner; // the commands' actions, found by their object names
    orvex::CommandTable commands{&actionOwner};
    orvex::search::Options findOptions; // the find window's choices

    // What the tool bar's buttons do.
    void TagBtnClick(int tagNumber)
    {
        if (orvex::TDocInfo *doc = documents.currentDoc())
            doc->WrapSelection(tagNumber);
        else
            orvex::messageBeep(orvex::BeepKind::Default);
    }
    void runCommand(orvex::CommandId command) { commands.run(command); }
    QAction *action(const char *objectName) const
    {
        return actionOwner.findChild<QAction *>(QString::fromLatin1(objectName));
    }
    // The builders' two windows, made when first used.
    orvex::TReferenceDlg *referenceDlg() { return &made(m_referenceDlg, "ReferenceDlg", scripted); }
    orvex::TInputDlg *inputDlg() { return &made(m_inputDlg, "InputDlg"); }
    // The find window, made when first used.
    orvex::TReplaceDialog *replaceDialog()
    {
        const orvex::CurrentEditor editor = [this] { return documents.currentEditor(); };
        return &made(m_replaceDialog, "ReplaceDialog", editor, findOptions);
    }
    // The find window if it has been made, else null.
    orvex::TReplaceDialog *madeReplaceDialog() const { return m_replaceDialog.get(); }
    void InsertTag(int position, const QString &text)
    {
        if (orvex::TMemo *editor = memo())
            orvex::insertText(*editor, position, text);
    }

private:
    // Made on first use, named and with its captions fitted, as the main
    // window makes its windows.
    template <typename Window, typename... Args>
    static Window &made(std::unique_ptr<Window> &window, const char *name, Args &&...args)
    {
        if (!window) {
            window = std::make_unique<Window>(std::forward<Args>(args)...);
            window->setObjectName(QString::fromLatin1(name));
            orvex::fitCaptions(window.get());
        }
        return *window;
    }

    std::unique_ptr<orvex::TReferenceDlg> m_referenceDlg;
    std::unique_ptr<orvex::TInputDlg> m_inputDlg;
    std::unique_ptr<orvex::TReplaceDialog> m_replaceDialog;
};
