#pragma once

#include "pagelimit.h"

#include "app/menus.h"
#include "app/resources.h"
#include "app/tform1.h"
#include "builders/commands.h"
#include "documents/commands.h"
#include "documents/docinfo.h"
#include "editor/memo.h"
#include "project/commands.h"
#include "scripteddialogs.h"
#include "tags/tchardlg.h"
#include "tools/commands.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// Runs a command of the main window's menus or of the tool bar by its
// handler's name; false when there is none of that name.
inline bool runHandler(orvex::TForm1 &form, const QByteArray &name)
{
    return form.runCommand(orvex::CommandId(name.constData()));
}

// A main window whose modal windows are answered by a script and whose
// settings live in a folder of its own.
struct FormFixture
{
    QTemporaryDir configHome;
    QTemporaryDir stateHome; // recovery files
    std::unique_ptr<orvex::TForm1> form;
    ScriptedDialogs *dialogs = nullptr;

    // settings: the bytes of a settings file to start with, if any.
    explicit FormFixture(const QByteArray &settings = {})
    {
        qputenv("XDG_CONFIG_HOME", configHome.path().toLocal8Bit());
        qputenv("XDG_STATE_HOME", stateHome.path().toLocal8Bit());
        if (!settings.isNull()) {
            QFile file(settingsPath());
            if (file.open(QIODevice::WriteOnly))
                file.write(settings);
        }
        orvex::initResources();
        auto scripted = std::make_unique<ScriptedDialogs>();
        dialogs = scripted.get();
        form = std::make_unique<orvex::TForm1>(std::move(scripted));
        form->FirstTick = false; // no about window unless a test asks for it
    }

    // A new document holding the text, made current.
    orvex::TDocInfo *addDocument(const QString &text, const QString &name = QStringLiteral("doc1"))
    {
        auto doc = std::make_unique<orvex::TDocInfo>(*form, QString());
        doc->DisplayName = name;
        doc->Editor->setText(text);
        doc->Editor->setModified(false);
        return form->documents().addDocument(std::move(doc));
    }

    orvex::TMemo *memo() const { return form->documents().currmemo(); }

    QString settingsPath() const { return configHome.filePath(QStringLiteral("orvex16.ini")); }

    // Shuts the window down as Exit does and starts a new one on the same
    // settings folder.
    void restart()
    {
        form->close();
        startAgain();
    }

    // Drops the window without an exit, as a crash would, and starts a new one.
    void abandonAndStartAgain()
    {
        form.reset();
        startAgain();
    }

    void startAgain()
    {
        auto scripted = std::make_unique<ScriptedDialogs>();
        dialogs = scripted.get();
        form = std::make_unique<orvex::TForm1>(std::move(scripted));
        form->FirstTick = false;
    }
};
