#pragma once

#include "documentsfixture.h"

#include "documents/documentencoding.h"
#include "recovery/recovery.h"

#include <QTemporaryDir>

#include <memory>

// The document list with its File commands and the recovery files, kept as
// the main window keeps them: every document opened is tracked by a store
// in a folder of its own.
class RecoveryFixture : public DocumentCommandsFixture
{
public:
    RecoveryFixture() { startStore(); }
    ~RecoveryFixture() override { documents.clear(); }

    orvex::RecoveryStore &store() { return *m_store; }

    // The store of a program that ended cleanly with no documents open, and
    // that of a new one on the same folder.
    void restart()
    {
        m_store.reset();
        startStore();
    }

    orvex::SafetyCopies *safetyCopies() override { return m_store.get(); }
    void documentOpened(orvex::TDocInfo &doc) override
    {
        m_store->track(doc.Editor->document(), [&doc] {
            return orvex::RecoveryStore::Description{doc.Path, doc.DisplayName,
                                                     orvex::documentEncoding(doc),
                                                     doc.ByteOrderMark, doc.Editor->selStart()};
        });
    }

private:
    void startStore()
    {
        m_store = std::make_unique<orvex::RecoveryStore>(
            m_stateHome.path(), orvex::RecoveryStore::intervalsFromEnvironment());
    }

    QTemporaryDir m_stateHome;
    std::unique_ptr<orvex::RecoveryStore> m_store;
};
