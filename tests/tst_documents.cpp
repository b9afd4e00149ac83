// Documents: opening files, the tabs and the current document, closing
// with the save prompt, and the status line.
#include "files.h"
#include "formfixture.h"
#include "platform/tabset.h"
#include "ui_tform1.h"

#include <QLabel>

using namespace orvex;

class TestDocuments : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void openingConvertsEntitiesAndClearsModified();
    void openingTheSameFileTwiceSelectsIt();
    void namesDifferingInCaseAreTwoDocuments();
    void sameNameInTwoFolders();
    void badFiles_data();
    void badFiles();
    void lineBreaksBecomeCrLf_data();
    void lineBreaksBecomeCrLf();
    void closingMovesCurrentIndex();
    void closePrompt_data();
    void closePrompt();
    void yesThenCancelledSaveDialogKeepsTheDocument();
    void firstActivationKeepsFocusWhereItIs();
    void statusLine();
    void commandLineFileOpensAfterAboutWindow();

private:
    QString file(const QString &name, const QByteArray &bytes);
    TForm1 &form() { return *m_fixture->form; }

    std::unique_ptr<FormFixture> m_fixture;
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestDocuments::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_fixture = std::make_unique<FormFixture>();
}

void TestDocuments::cleanup()
{
    m_fixture.reset();
    m_dir.reset();
}

QString TestDocuments::file(const QString &name, const QByteArray &bytes)
{
    const QString path = m_dir->filePath(name);
    writeFileBytes(path, bytes);
    return path;
}

void TestDocuments::openingConvertsEntitiesAndClearsModified()
{
    const QString path = file(QStringLiteral("Caf\u00E9.HTM"),
                              "caf&eacute; &#233;t&eacute; &EACUTE; &#0233; &#160;");
    form().openfile(path);
    QCOMPARE(form().DocList.size(), size_t(1));
    TDocInfo &doc = *form().DocList[0];
    QCOMPARE(doc.Editor->text(), QStringLiteral("café été &EACUTE; &#0233; &#160;"));
    QCOMPARE(doc.DisplayName, QStringLiteral("caf\u00E9.htm")); // A to Z lowered only
    QCOMPARE(doc.Path, path);
    QVERIFY(doc.Saved);
    QVERIFY(!doc.Editor->modified());
    QVERIFY(!doc.Editor->document()->isUndoAvailable());
    QCOMPARE(form().CurrIndex, 0);
    QCOMPARE(form().currmemo, doc.Editor);
    QCOMPARE(form().form()->FileTabs->captions(), QStringList{doc.DisplayName});
    QCOMPARE(doc.Editor->accessibleName(), doc.DisplayName);
}

void TestDocuments::openingTheSameFileTwiceSelectsIt()
{
    const QString a = file(QStringLiteral("a.htm"), "a");
    const QString b = file(QStringLiteral("b.htm"), "b");
    form().openfile(a);
    form().openfile(b);
    QCOMPARE(form().CurrIndex, 1);
    form().openfile(a);
    QCOMPARE(form().DocList.size(), size_t(2));
    QCOMPARE(form().CurrIndex, 0);
    QCOMPARE(m_fixture->dialogs->messageTexts(), QStringList{"This file is already open"});
    QCOMPARE(m_fixture->dialogs->messages.first().type, MsgType::Warning);
}

void TestDocuments::namesDifferingInCaseAreTwoDocuments()
{
    // Linux file names are case-sensitive: two files, two documents.
    const QString lower = file(QStringLiteral("index.htm"), "lower");
    const QString upper = file(QStringLiteral("INDEX.HTM"), "upper");
    form().openfile(lower);
    form().openfile(upper);
    QCOMPARE(form().DocList.size(), size_t(2));
    QCOMPARE(form().GetIndexOf(upper), 1);
    QCOMPARE(form().GetIndexOf(lower), 0);
    QCOMPARE(form().DocList[1]->DisplayName, QStringLiteral("index.htm"));
    QVERIFY(m_fixture->dialogs->messages.isEmpty());
}

void TestDocuments::sameNameInTwoFolders()
{
    form().openfile(file(QStringLiteral("a/index.htm"), "one"));
    form().openfile(file(QStringLiteral("b/index.htm"), "two"));
    QCOMPARE(form().form()->FileTabs->captions(), QStringList({"index.htm", "index.htm"}));
    form().selectFileTab(0);
    form().setfiletabs(QStringLiteral("index.htm"));
    QCOMPARE(form().CurrIndex, 1);
    QVERIFY(form().isopen(QStringLiteral("index.htm")));
    QVERIFY(!form().isopen(QStringLiteral("INDEX.HTM")));
}

void TestDocuments::badFiles_data()
{
    QTest::addColumn<QByteArray>("content"); // "@dir" for a folder, "@none" for no file
    QTest::addColumn<QString>("message");    // empty: opens
    QTest::newRow("32758 bytes") << QByteArray(32758, 'x') << QString();
    QTest::newRow("32759 bytes") << QByteArray(32759, 'x') << "Text greater than 32K";
    QTest::newRow("a folder") << QByteArray("@dir") << "Cannot open file %1";
    QTest::newRow("missing") << QByteArray("@none") << "Cannot open file %1";
    QTest::newRow("binary") << QByteArray("\x01\x02\xFF\xFE\x80\x9D\x81", 7) << QString();
}

void TestDocuments::badFiles()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    QString path = m_dir->filePath(QStringLiteral("page.htm"));
    if (content == "@dir")
        QDir().mkpath(path);
    else if (content != "@none")
        writeFileBytes(path, content);

    form().openfile(file(QStringLiteral("other.htm"), "other"));
    form().guarded([&] { form().openfile(path); });
    if (message.isEmpty()) {
        QCOMPARE(form().DocList.size(), size_t(2));
        QVERIFY(m_fixture->dialogs->messages.isEmpty());
        return;
    }
    QCOMPARE(form().DocList.size(), size_t(1));
    QCOMPARE(form().CurrIndex, 0);
    QCOMPARE(m_fixture->dialogs->messageTexts(), QStringList{message.arg(path)});
    QCOMPARE(m_fixture->dialogs->messages.first().type, MsgType::Error);
}

void TestDocuments::lineBreaksBecomeCrLf_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("text");
    QTest::newRow("LF only") << QByteArray("a\nb\n") << "a\r\nb\r\n";
    QTest::newRow("CR only") << QByteArray("a\rb") << "a\r\nb";
    QTest::newRow("mixed") << QByteArray("a\r\nb\rc\nd") << "a\r\nb\r\nc\r\nd";
    QTest::newRow("NUL ends the text") << QByteArray("abc\0def", 7) << "abc";
}

void TestDocuments::lineBreaksBecomeCrLf()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, text);
    form().openfile(file(QStringLiteral("p.htm"), content));
    QCOMPARE(form().currmemo->text(), text);
}

void TestDocuments::closingMovesCurrentIndex()
{
    for (const char *name : {"d0.htm", "d1.htm", "d2.htm", "d3.htm"})
        form().openfile(file(QString::fromLatin1(name), name));
    // Closing an earlier document keeps the index, which now denotes the next one.
    form().selectFileTab(2);
    form().RemoveDocument(0);
    form().selectFileTab(form().CurrIndex);
    QCOMPARE(form().CurrIndex, 2);
    QCOMPARE(form().currentDoc()->DisplayName, QStringLiteral("d3.htm"));
    QCOMPARE(form().currmemo, form().currentDoc()->Editor);
    // Closing the current last one moves to the new last one.
    form().Close1Click();
    QCOMPARE(form().CurrIndex, 1);
    QCOMPARE(form().currentDoc()->DisplayName, QStringLiteral("d2.htm"));
    form().Close1Click();
    form().Close1Click();
    QCOMPARE(form().CurrIndex, -1);
    QCOMPARE(form().currmemo, nullptr);
    QVERIFY(form().form()->FileTabs->captions().isEmpty());
    form().Timer1Timer();
    QCOMPARE(form().form()->Label2->text(), QStringLiteral("No Document"));
    QVERIFY(form().form()->Label1->text().isEmpty());
}

void TestDocuments::closePrompt_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<QByteArray>("onDisk");
    QTest::newRow("Yes") << int(MsgResult::Yes) << true << QByteArray("new old\r\n");
    QTest::newRow("No") << int(MsgResult::No) << true << QByteArray("old");
    QTest::newRow("Cancel") << int(MsgResult::Cancel) << false << QByteArray("old");
}

void TestDocuments::closePrompt()
{
    QFETCH(int, answer);
    QFETCH(bool, closed);
    QFETCH(QByteArray, onDisk);
    const QString path = file(QStringLiteral("Index.htm"), "old");
    form().openfile(path);
    form().currmemo->setSelText(QStringLiteral("new "));
    m_fixture->dialogs->messageAnswers << MsgResult(answer);
    form().Close1Click();
    QCOMPARE(m_fixture->dialogs->messageTexts(), QStringList{"Save changes to INDEX.HTM?"});
    QCOMPARE(m_fixture->dialogs->messages.first().buttons, MsgButtons::YesNoCancel);
    QCOMPARE(form().DocList.empty(), closed);
    QCOMPARE(readFileBytes(path), onDisk);
    QVERIFY(m_fixture->dialogs->fileDialogs.isEmpty()); // the file has a name already
    // The path enters the recent list before the question, whatever the answer.
    QCOMPARE(form().RecentDocs, QStringList{path});
    if (!closed)
        QVERIFY(form().currmemo->modified());
}

void TestDocuments::yesThenCancelledSaveDialogKeepsTheDocument()
{
    m_fixture->addDocument(QStringLiteral("unsaved work"));
    form().currmemo->setModified(true);
    m_fixture->dialogs->messageAnswers << MsgResult::Yes;
    m_fixture->dialogs->fileAnswers << std::nullopt;
    form().Close1Click();
    QCOMPARE(m_fixture->dialogs->fileDialogs.size(), 1);
    QCOMPARE(m_fixture->dialogs->fileDialogs.first().fileName, QStringLiteral("doc1"));
    QCOMPARE(form().DocList.size(), size_t(1));
    QCOMPARE(form().currmemo->text(), QStringLiteral("unsaved work"));
    QVERIFY(form().currmemo->modified());

    // In Close All the question comes again; No then closes it.
    m_fixture->dialogs->messageAnswers << MsgResult::Yes << MsgResult::No;
    m_fixture->dialogs->fileAnswers << std::nullopt;
    form().CloseAll1Click();
    QVERIFY(form().DocList.empty());
    QCOMPARE(m_fixture->dialogs->messages.size(), 3);
}

void TestDocuments::firstActivationKeepsFocusWhereItIs()
{
    form().show();
    QVERIFY(QTest::qWaitForWindowExposed(&form()));
    form().openfile(file(QStringLiteral("a.htm"), "a"));
    QVERIFY(!form().currmemo->hasFocus());
    QVERIFY(!form().SkipFocus);
    form().openfile(file(QStringLiteral("b.htm"), "b"));
    form().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form()));
    QTRY_VERIFY(form().currmemo->hasFocus());
}

void TestDocuments::statusLine()
{
    const QString path = file(QStringLiteral("s.htm"), QByteArray(120, 'x'));
    form().openfile(path);
    form().currmemo->setSelStart(0);
    form().Timer1Timer();
    QCOMPARE(form().form()->Label1->text(), QStringLiteral("0/120 bytes "));
    QVERIFY(form().form()->Label2->text().isEmpty());
    form().currmemo->setSelStart(10);
    form().currmemo->setSelLength(10);
    form().currmemo->setSelText(QStringLiteral("y"));
    form().currmemo->setSelStart(10);
    form().currmemo->setSelLength(10);
    form().Timer1Timer();
    QCOMPARE(form().form()->Label1->text(), QStringLiteral("10/111 bytes "));
    QCOMPARE(form().form()->Label2->text(), QStringLiteral("Modified"));
    QCOMPARE(form().TextLength, 111);
    // Past 32767 the numbers stay positive.
    form().currmemo->setText(QString(40000, QLatin1Char('z')));
    form().currmemo->setSelStart(39000);
    form().Timer1Timer();
    QCOMPARE(form().form()->Label1->text(), QStringLiteral("39000/40000 bytes "));
}

void TestDocuments::commandLineFileOpensAfterAboutWindow()
{
    const QString path = file(QStringLiteral("start.htm"), "hello");
    const QString second = file(QStringLiteral("second.htm"), "also opened");
    form().setCommandLine({path, QStringLiteral("--new-window"), second});
    form().FirstTick = true;
    bool openAtAbout = true;
    m_fixture->dialogs->dialogAnswers << [&](QDialog &) {
        openAtAbout = !form().DocList.empty();
        return int(QDialog::Accepted);
    };
    form().Timer1Timer();
    form().Timer1Timer();
    QVERIFY(!openAtAbout);
    QCOMPARE(m_fixture->dialogs->dialogsShown, QStringList{"splash"});
    // Every file named opens in a tab of its own; options are no files.
    QCOMPARE(form().DocList.size(), size_t(2));
    QCOMPARE(form().DocList[0]->Path, path);
    QCOMPARE(form().currentDoc()->Path, second);

    // A missing command-line file is reported and the program goes on.
    FormFixture other;
    other.form->setCommandLine({m_dir->filePath(QStringLiteral("nothere.htm"))});
    other.form->FirstTick = true;
    other.form->Timer1Timer();
    QCOMPARE(other.dialogs->messageTexts(),
             QStringList{"Cannot open file " + m_dir->filePath(QStringLiteral("nothere.htm"))});
    QCOMPARE(other.form->form()->Label2->text(), QStringLiteral("No Document"));
}

QTEST_MAIN(TestDocuments)
#include "tst_documents.moc"
