#pragma once

#include "commandsfixture.h"

#include "tools/browser.h"
#include "tools/commands.h"
#include "tools/findinfiles.h"
#include "tools/pagecheckpanel.h"
#include "tools/preview.h"
#include "tools/templates.h"
#include "tools/ttemplatesdlg.h"
#include "ui/helpviewer.h"

#include <memory>

// The tools of the window's menus (New File, Find in Files, Preview in
// Browser, Check Page) registered beside the tool bar's commands as the main
// window registers them, without the window: the templates and their
// chooser, the browser preview, the page check's panel and the help.
class ToolMenuFixture : public CommandsFixture
{
public:
    ToolMenuFixture()
    {
        preview.browser().setFailureReport([this](const QString &message) {
            scripted.messageBox(orvex::MsgType::Error, message, orvex::MsgButtons::Ok);
        });
        orvex::tools::registerToolMenuCommands(
            commands, {documents, scripted, templates,
                       [this]() -> orvex::TTemplatesDlg & { return *templatesDlg(); },
                       [this]() -> orvex::tools::FindInFilesDialog & { return *findInFilesDlg(); },
                       [this] { return madeReplaceDialog(); },
                       [this]() -> orvex::tools::Preview & { return preview; },
                       [this]() -> orvex::tools::PageCheckPanel & { return pageCheckPanel; }});
    }

    orvex::tools::Templates templates{documents, scripted};
    orvex::tools::Preview preview;
    orvex::tools::PageCheckPanel pageCheckPanel;
    orvex::HelpViewer help;

    // The template chooser, made when first used; its Help button opens the
    // chooser's page.
    orvex::TTemplatesDlg *templatesDlg()
    {
        if (!m_templatesDlg) {
            m_templatesDlg = std::make_unique<orvex::TTemplatesDlg>(
                templates, [this] { help.showContext(orvex::HelpViewer::TemplateChooserContext); });
            m_templatesDlg->setObjectName(QStringLiteral("TemplatesDlg"));
            orvex::fitCaptions(m_templatesDlg.get());
        }
        return m_templatesDlg.get();
    }

    // Find in Files over the open documents, made when first used.
    orvex::tools::FindInFilesDialog *findInFilesDlg()
    {
        if (!m_findInFilesDlg) {
            orvex::tools::FindInFilesHost host;
            host.openDocuments = [this] {
                std::vector<orvex::tools::OpenDocument> open;
                for (const auto &doc : documents.DocList())
                    open.push_back({doc->Path, doc->DisplayName, doc->Editor});
                return open;
            };
            host.projectFiles = [] { return QStringList(); };
            m_findInFilesPanel = std::make_unique<orvex::tools::FindInFilesPanel>(host);
            m_findInFilesDlg = std::make_unique<orvex::tools::FindInFilesDialog>(
                host, scripted, findOptions, *m_findInFilesPanel);
            m_findInFilesDlg->setObjectName(QStringLiteral("FindInFilesDlg"));
        }
        return m_findInFilesDlg.get();
    }

private:
    std::unique_ptr<orvex::TTemplatesDlg> m_templatesDlg;
    std::unique_ptr<orvex::tools::FindInFilesPanel> m_findInFilesPanel;
    std::unique_ptr<orvex::tools::FindInFilesDialog> m_findInFilesDlg;
};
