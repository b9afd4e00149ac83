// Files changed, replaced or deleted by another program while they are open:
// the bar above the editor, Reload and Keep Mine, the question before a save
// overwrites such a file, and the editor's own saves, which raise nothing.
#include "app/externalchanges.h"
#include "documents/commands.h"
#include "documentsfixture.h"
#include "files.h"
#include "ui/dialogs.h"
#include "ui/notificationbar.h"

#include <QSaveFile>
#include <QThread>

using namespace orvex;
using namespace Qt::StringLiterals;

namespace {

// Another program's save: a new file renamed over the old one (most
// editors, git), or a write into the file itself.
enum class Write { Replace, InPlace };

void writeElsewhere(const QString &path, const QByteArray &bytes, Write how)
{
    // File times may be coarse: make sure the change is one.
    QThread::msleep(15);
    if (how == Write::Replace) {
        QSaveFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        QVERIFY(file.commit());
    } else {
        writeFileBytes(path, bytes);
    }
}

// The open documents with their files followed as the main window follows
// them: each document's loads and saves stamp its file, a save asks first,
// the bar above the editor follows the current document.
class WatchedDocuments : public DocumentsFixture
{
public:
    WatchedDocuments()
    {
        QObject::connect(&documents, &DocumentList::activated, &changes,
                         [this] { changes.documentActivated(); });
        registerDocumentCommands(commands, documents, scripted);
        window.show();
    }
    ~WatchedDocuments() override { documents.clear(); }

    ScriptedDialogs *const dialogs = &scripted;
    QWidget window; // where the bar is shown
    NotificationBar bar{&window};
    ExternalChanges changes{documents, scripted, bar};

    TDocInfo *currentDoc() const { return documents.currentDoc(); }
    // File > Save and File > Close on the current document, as the menus run them.
    void runCommand(DocumentCommand command) { commands.run(command); }
    CommandTable commands;

    void documentOpened(TDocInfo &doc) override { changes.stamp(doc); }
    bool mayOverwrite(TDocInfo &doc) override { return changes.mayOverwrite(doc); }
    void documentWritten(TDocInfo &doc) override { changes.stamp(doc); }
    void documentRecovered(TDocInfo &doc, const QDateTime &lastChange) override
    {
        changes.recovered(doc, lastChange);
    }
};

} // namespace

Q_DECLARE_METATYPE(Write)

class TestExternalChanges : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void changedFileRaisesTheBar_data();
    void changedFileRaisesTheBar();
    void reloadAsksFirstWithUnsavedChanges();
    void reloadReadsTheEncodingAsOpenDoes();
    void keepMineMarksModified();
    void deletedFileMarksModified();
    void ownSavesRaiseNothing();
    void saveOntoChangedFileAsks_data();
    void saveOntoChangedFileAsks();
    void barFollowsTheCurrentDocument();

private:
    QString open(const QString &name, const QByteArray &bytes);
    NotificationBar &bar() { return m_fixture->bar; }
    ExternalChanges &changes() { return m_fixture->changes; }

    std::unique_ptr<WatchedDocuments> m_fixture;
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestExternalChanges::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_fixture = std::make_unique<WatchedDocuments>();
}

void TestExternalChanges::cleanup()
{
    m_fixture.reset();
    m_dir.reset();
}

QString TestExternalChanges::open(const QString &name, const QByteArray &bytes)
{
    const QString path = m_dir->filePath(name);
    writeFileBytes(path, bytes);
    m_fixture->documents.openfile(path);
    return path;
}

void TestExternalChanges::changedFileRaisesTheBar_data()
{
    QTest::addColumn<Write>("how");
    QTest::newRow("replaced") << Write::Replace;
    QTest::newRow("written in place") << Write::InPlace;
}

void TestExternalChanges::changedFileRaisesTheBar()
{
    QFETCH(Write, how);
    const QString path = open(u"Page.htm"_s, "<p>mine</p>\r\n");
    QVERIFY(bar().isHidden());
    writeElsewhere(path, "<p>caf&eacute; theirs</p>\r\n", how);
    // The file system's notice, or else the look at activation.
    QTest::qWait(200);
    changes().checkAll();
    QCOMPARE(bar().text(), u"Page.htm was changed by another program."_s);
    QCOMPARE(bar().actions(), (QStringList{u"Reload"_s, u"Keep Mine"_s}));
    QVERIFY(!m_fixture->memo()->modified());
    QVERIFY(m_fixture->dialogs->messages.isEmpty()); // no modal box

    // Reload without unsaved changes asks nothing and reads as Open does.
    QVERIFY(bar().trigger(u"Reload"_s));
    QVERIFY(m_fixture->dialogs->messages.isEmpty());
    QCOMPARE(m_fixture->memo()->text(), u"<p>caf\u00e9 theirs</p>\r\n"_s);
    QVERIFY(!m_fixture->memo()->modified());
    QVERIFY(bar().isHidden());
    // A second change after the reload raises it again (the watch follows
    // the file that replaced the old one).
    writeElsewhere(path, "<p>third</p>\r\n", how);
    QTRY_COMPARE(bar().text(), u"Page.htm was changed by another program."_s);
}

void TestExternalChanges::reloadAsksFirstWithUnsavedChanges()
{
    const QString path = open(u"page.htm"_s, "old\r\n");
    m_fixture->memo()->setSelText(u"typed "_s);
    writeElsewhere(path, "theirs\r\n", Write::Replace);
    changes().checkAll();
    m_fixture->dialogs->messageAnswers << MsgResult::No;
    QVERIFY(bar().trigger(u"Reload"_s));
    QCOMPARE(m_fixture->dialogs->messages.size(), 1);
    QCOMPARE(m_fixture->dialogs->messages[0].buttons, MsgButtons::YesNo);
    QCOMPARE(m_fixture->memo()->text(), u"typed old\r\n"_s);
    QVERIFY(!bar().isHidden()); // still there to choose again

    m_fixture->dialogs->messageAnswers << MsgResult::Yes;
    QVERIFY(bar().trigger(u"Reload"_s));
    QCOMPARE(m_fixture->memo()->text(), u"theirs\r\n"_s);
    // One undo step gives the typing back.
    m_fixture->memo()->undo();
    QCOMPARE(m_fixture->memo()->text(), u"typed old\r\n"_s);
}

void TestExternalChanges::reloadReadsTheEncodingAsOpenDoes()
{
    const QString path = open(u"page.htm"_s, "<p>plain</p>\r\n");
    QCOMPARE(m_fixture->currentDoc()->Encoding, encodings::Windows1252);
    // Another program writes the page again in UTF-8, with a mark, in the
    // editor's own form.
    const QByteArray theirs = "\xEF\xBB\xBF<p>Caf&eacute; \xE2\x98\x83</p>\r\n";
    writeElsewhere(path, theirs, Write::Replace);
    changes().checkAll();
    QVERIFY(bar().trigger(u"Reload"_s));
    QCOMPARE(m_fixture->memo()->text(), u"<p>Caf\u00e9 \u2603</p>\r\n"_s);
    QCOMPARE(m_fixture->currentDoc()->Encoding, encodings::Utf8);
    QVERIFY(m_fixture->currentDoc()->ByteOrderMark);
    // Saved unchanged, the file keeps its bytes.
    m_fixture->runCommand(orvex::DocumentCommand::SaveFile);
    QCOMPARE(readFileBytes(path), theirs);
}

void TestExternalChanges::keepMineMarksModified()
{
    const QString path = open(u"page.htm"_s, "mine\r\n");
    writeElsewhere(path, "theirs\r\n", Write::Replace);
    changes().checkAll();
    QVERIFY(bar().trigger(u"Keep Mine"_s));
    QVERIFY(bar().isHidden());
    QCOMPARE(m_fixture->memo()->text(), u"mine\r\n"_s);
    QVERIFY(m_fixture->memo()->modified());
    // Chosen: the save that follows overwrites without asking again.
    m_fixture->runCommand(orvex::DocumentCommand::SaveFile);
    QVERIFY(m_fixture->dialogs->messages.isEmpty());
    QCOMPARE(readFileBytes(path), QByteArray("mine\r\n"));
}

void TestExternalChanges::deletedFileMarksModified()
{
    const QString path = open(u"gone.htm"_s, "all there is\r\n");
    QVERIFY(QFile::remove(path));
    QTRY_COMPARE(bar().text(), u"gone.htm was deleted."_s);
    QVERIFY(m_fixture->memo()->modified());
    // Closing asks, and Yes writes the file again.
    m_fixture->dialogs->messageAnswers << MsgResult::Yes;
    m_fixture->runCommand(orvex::DocumentCommand::CloseFile);
    QCOMPARE(m_fixture->dialogs->messageTexts(), QStringList{u"Save changes to GONE.HTM?"_s});
    QCOMPARE(readFileBytes(path), QByteArray("all there is\r\n"));
}

void TestExternalChanges::ownSavesRaiseNothing()
{
    const QString path = open(u"page.htm"_s, "one\r\n");
    for (int i = 0; i < 3; ++i) {
        m_fixture->memo()->setSelText(u"x"_s);
        m_fixture->runCommand(orvex::DocumentCommand::SaveFile);
        QTest::qWait(50);
        changes().checkAll();
    }
    QVERIFY(bar().isHidden());
    QVERIFY(m_fixture->dialogs->messages.isEmpty());
    QCOMPARE(readFileBytes(path), QByteArray("xxxone\r\n"));
}

void TestExternalChanges::saveOntoChangedFileAsks_data()
{
    QTest::addColumn<MsgResult>("answer");
    QTest::newRow("yes") << MsgResult::Yes;
    QTest::newRow("no") << MsgResult::No;
}

void TestExternalChanges::saveOntoChangedFileAsks()
{
    QFETCH(MsgResult, answer);
    const QString path = open(u"page.htm"_s, "mine\r\n");
    m_fixture->memo()->setSelText(u"more "_s);
    // Changed without a notice reaching the program yet.
    writeElsewhere(path, "theirs\r\n", Write::InPlace);
    m_fixture->dialogs->messageAnswers << answer;
    m_fixture->runCommand(orvex::DocumentCommand::SaveFile);
    QCOMPARE(m_fixture->dialogs->messageTexts(),
             QStringList{u"page.htm was changed by another program. Overwrite it?"_s});
    if (answer == MsgResult::Yes) {
        QCOMPARE(readFileBytes(path), QByteArray("more mine\r\n"));
        QVERIFY(!m_fixture->memo()->modified());
    } else {
        QCOMPARE(readFileBytes(path), QByteArray("theirs\r\n"));
        QVERIFY(m_fixture->memo()->modified());
    }
}

void TestExternalChanges::barFollowsTheCurrentDocument()
{
    const QString first = open(u"first.htm"_s, "1\r\n");
    open(u"second.htm"_s, "2\r\n");
    writeElsewhere(first, "changed\r\n", Write::Replace);
    changes().checkAll();
    QVERIFY(bar().isHidden()); // second.htm is current
    m_fixture->documents.selectFileTab(0);
    QCOMPARE(bar().text(), u"first.htm was changed by another program."_s);
    m_fixture->documents.selectFileTab(1);
    QVERIFY(bar().isHidden());
    // Closing the document takes its notice with it.
    m_fixture->documents.selectFileTab(0);
    m_fixture->runCommand(orvex::DocumentCommand::CloseFile);
    QVERIFY(bar().isHidden());
}

QTEST_MAIN(TestExternalChanges)
#include "tst_externalchanges.moc"
