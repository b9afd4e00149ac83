#pragma once

#include "pagelimit.h"

#include "app/resources.h"
#include "documents/commands.h"
#include "documents/docinfo.h"
#include "documents/documenthost.h"
#include "documents/documents.h"
#include "editor/editorappearance.h"
#include "editor/memo.h"
#include "scripteddialogs.h"
#include "tags/catalogue.h"
#include "tags/commands.h"
#include "ui/tabset.h"

#include <QStackedWidget>

// An open-document list on its own: scripted dialogs, a tab bar and a
// document area, wired as the main window wires its own.
class DocumentsFixture : public orvex::DocumentHost
{
public:
    DocumentsFixture()
    {
        orvex::initResources();
        m_tags.CreateTags();
        orvex::showTabsOf(documents, tabs);
        QObject::connect(&documents, &orvex::DocumentList::closing, &documents,
                         [this](const QString &path) { addRecent(path); });
    }
    ~DocumentsFixture() override { documents.clear(); }

    ScriptedDialogs scripted;
    orvex::TabSet tabs;
    // The list gets its host while the members declared below are still unbuilt, so it must not
    // use them before the constructor body runs.
    orvex::DocumentList documents{*this};
    // The recent list as the main window would keep it.
    QStringList recentDocs;
    orvex::EditorAppearance appearance;

    void addRecent(const QString &path)
    {
        // Removing first keeps a path from appearing twice: adding b to a, b gives b, a.
        recentDocs.removeAll(path);
        recentDocs.prepend(path);
    }

    // A new document holding the text, made current.
    orvex::TDocInfo *addDocument(const QString &text, const QString &name = QStringLiteral("doc1"))
    {
        auto doc = std::make_unique<orvex::TDocInfo>(*this, QString());
        doc->DisplayName = name;
        doc->Editor->setText(text);
        doc->Editor->setModified(false);
        return documents.addDocument(std::move(doc));
    }
    orvex::TMemo *memo() const { return documents.currmemo(); }

    orvex::Dialogs &dialogs() override { return scripted; }
    QWidget *holdingPanel() const override { return const_cast<QWidget *>(&m_holding); }
    QWidget *documentArea() const override { return const_cast<QStackedWidget *>(&m_area); }
    const orvex::TagCatalogue &tagCatalogue() const override { return m_tags; }
    const orvex::EditorAppearance &editorAppearance() const override { return appearance; }
    void showDocumentState(const QString &) override {}
    void showKeywordMenu(const QPoint &) override {}
    void openDroppedFiles(const QStringList &) override {}
    void documentSaved() override
    {
        documents.DisplayTabs();
        documents.selectFileTab(documents.CurrIndex());
    }

private:
    QWidget m_holding;
    QStackedWidget m_area;
    orvex::TagCatalogue m_tags;
};

// The document list with the File menu's commands on one document and the
// Edit menu's, registered as the main window registers them.
class DocumentCommandsFixture : public DocumentsFixture
{
public:
    DocumentCommandsFixture() { orvex::registerDocumentCommands(commands, documents, scripted); }

    ScriptedDialogs *const dialogs = &scripted;
    orvex::CommandTable commands;
    void runCommand(orvex::DocumentCommand command) { commands.run(command); }
};
