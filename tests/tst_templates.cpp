// The template chooser and the documents made from templates.
#include "toolmenufixture.h"
#include "tools/ttemplatesdlg.h"
#include "ui/helpviewer.h"
#include "widgets.h"

#include <QApplication>
#include <QFile>
#include <QTimer>

using orvex::TTemplatesDlg;

namespace {

// Picks a row of the chooser and closes it with OK.
std::function<int(QDialog &)> choose(int row)
{
    // The row is captured by value because the answer is queued and runs later, when choose has
    // already returned. Setting the current row is enough to choose it; the returned code stands
    // for pressing OK.
    return [row](QDialog &d) {
        child<QListWidget>(d, "TemplateListBox")->setCurrentRow(row);
        return int(QDialog::Accepted);
    };
}

} // namespace

// The fixture is new for each test, but m_dir belongs to the one test object, so files written by
// one test are still there for the next. A test that needs a missing file must use a name no other
// test writes.
class TestTemplates : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    // Dropping the fixture discards its documents and unused answers before the next test starts.
    void cleanup() { m_fixture.reset(); }
    void chooserListsTemplatesWithOkDisabled();
    void chooserEndToEnd();
    void returnChoosesTheFirstRow();
    void numbersAreNeverReused();
    void templateTextKeepsEntities();
    void badTemplateShowsErrorAndUsesNumber_data();
    void badTemplateShowsErrorAndUsesNumber();
    void addAndRemoveTemplates();
    void doubleClickNeedsARow();
    void helpOpensTemplateContext();
    void cancelMakesNoDocument();

private:
    QString writeFile(const QString &name, const QByteArray &bytes);
    // Valid only between init and cleanup; outside them the pointer is null.
    ToolMenuFixture &f() { return *m_fixture; }
    std::unique_ptr<ToolMenuFixture> m_fixture;
    QTemporaryDir m_dir;
};

// Qt Test runs this before every test function and again before every data row.
void TestTemplates::init()
{
    m_fixture = std::make_unique<ToolMenuFixture>();
    // What the settings file gives on a first run.
    f().templates.TemplateNames = {QStringLiteral("Blank Document")};
    // The two lists run in parallel: entry n here is the file for entry n of TemplateNames, so a
    // test that adds a template appends to both. Row 0 has no file behind it and gives an empty
    // document.
    f().templates.TemplateFiles = {QStringLiteral("(none)")};
}

// The bytes go out unchanged, without the Text flag, so a "\r\n" in a template stays two bytes.
// The file is closed on return, before the chooser can read it.
QString TestTemplates::writeFile(const QString &name, const QByteArray &bytes)
{
    const QString path = m_dir.filePath(name);
    QFile file(path);
    // QVERIFY cannot be used in a function that returns a value, so a failure here ends the whole
    // run.
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    file.write(bytes);
    return path;
}

void TestTemplates::chooserListsTemplatesWithOkDisabled()
{
    // The answer must return an int, which rules out QVERIFY inside it. A failed check returns
    // Rejected instead; then no document is made and the count of documents below fails the test.
    f().dialogs->dialogAnswers << [](QDialog &d) {
        if (d.windowTitle() != QStringLiteral("Choose Template") ||
            child<QListWidget>(d, "TemplateListBox")->count() != 1 ||
            child<QListWidget>(d, "TemplateListBox")->item(0)->text() !=
                QStringLiteral("Blank Document") ||
            child<QPushButton>(d, "OKBtn")->isEnabled() ||
            child<QAbstractButton>(d, "BitBtn1")->isEnabled())
            return int(QDialog::Rejected);
        child<QListWidget>(d, "TemplateListBox")->setCurrentRow(0);
        if (!child<QPushButton>(d, "OKBtn")->isEnabled() ||
            !child<QAbstractButton>(d, "BitBtn1")->isEnabled())
            return int(QDialog::Rejected);
        return int(QDialog::Accepted);
    };
    child<QAction>(f().actionOwner, "New1")->trigger();
    QCOMPARE(f().dialogs->dialogsShown, QStringList{QStringLiteral("TemplatesDlg")});
    QCOMPARE(f().documents.DocList().size(), std::size_t(1));
    orvex::TDocInfo *doc = f().documents.currentDoc();
    QVERIFY(doc);
    QCOMPARE(doc->DisplayName, QStringLiteral("doc1"));
    QCOMPARE(doc->Path, QString());
    // A new document is unsaved and yet unmodified: the two flags are separate.
    QVERIFY(!doc->Saved);
    QVERIFY(!doc->Editor->modified());
    QCOMPARE(doc->Editor->text(), QString());
    QCOMPARE(f().documents.currmemo(), doc->Editor);
}

// The real chooser, shown modally; the row is clicked and OK pressed.
void TestTemplates::chooserEndToEnd()
{
    f().templates.TemplateNames << QStringLiteral("Page");
    f().templates.TemplateFiles << writeFile(QStringLiteral("page.htm"), "<HTML></HTML>");
    bool clicked = false;
    // exec() blocks in an event loop of its own. The zero timer is queued first and fires once
    // that loop runs, so the clicks reach a dialog that is really on screen.
    f().dialogs->dialogAnswers << [&clicked](QDialog &dialog) {
        QTimer::singleShot(0, [&clicked] {
            auto *shown = qobject_cast<TTemplatesDlg *>(QApplication::activeModalWidget());
            QVERIFY(shown);
            auto *list = child<QListWidget>(*shown, "TemplateListBox");
            QCOMPARE(list->count(), 2);
            QVERIFY(!child<QPushButton>(*shown, "OKBtn")->isEnabled());
            // The rectangle is in viewport coordinates, so the click goes to the viewport and not
            // to the list itself.
            const QRect row = list->visualItemRect(list->item(1));
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
            QVERIFY(child<QPushButton>(*shown, "OKBtn")->isEnabled());
            QTest::mouseClick(child<QPushButton>(*shown, "OKBtn"), Qt::LeftButton);
            clicked = true;
        });
        return dialog.exec();
    };
    f().runCommand(orvex::tools::ToolCommand::NewFile);
    // A QVERIFY that fails inside the timer leaves only the lambda, so this flag shows that all
    // its steps were reached.
    QVERIFY(clicked);
    QCOMPARE(f().templates.TemplateIndex, 1);
    QCOMPARE(f().documents.currentDoc()->Editor->text(), QStringLiteral("<HTML></HTML>"));
    QCOMPARE(f().documents.currentDoc()->DisplayName, QStringLiteral("doc1"));
}

// From the keyboard alone: the chooser opens on its first row, and Return
// takes it.
void TestTemplates::returnChoosesTheFirstRow()
{
    f().templates.TemplateNames << QStringLiteral("Page");
    f().templates.TemplateFiles << writeFile(QStringLiteral("page.htm"), "<HTML></HTML>");
    bool pressed = false;
    f().dialogs->dialogAnswers << [&pressed](QDialog &dialog) {
        QTimer::singleShot(0, [&pressed] {
            auto *shown = qobject_cast<TTemplatesDlg *>(QApplication::activeModalWidget());
            QVERIFY(shown);
            auto *list = child<QListWidget>(*shown, "TemplateListBox");
            // Row 0 is current but not selected. Return has to work from the current row alone.
            QCOMPARE(list->currentRow(), 0);
            QVERIFY(list->selectedItems().isEmpty());
            list->setFocus();
            QTest::keyClick(list, Qt::Key_Return);
            pressed = true;
            // If Return did not close the dialog, exec() would wait forever; rejecting it lets the
            // test go on and fail below.
            if (shown->isVisible())
                shown->reject();
        });
        return dialog.exec();
    };
    f().runCommand(orvex::tools::ToolCommand::NewFile);
    QVERIFY(pressed);
    QCOMPARE(f().documents.DocList().size(), std::size_t(1));
    QCOMPARE(f().templates.TemplateIndex, 0);
}

void TestTemplates::numbersAreNeverReused()
{
    // Answers are used up in order, one for each dialog shown.
    f().dialogs->dialogAnswers << choose(0) << choose(0);
    f().runCommand(orvex::tools::ToolCommand::NewFile);
    f().runCommand(orvex::tools::ToolCommand::NewFile);
    // This removes doc1 and leaves doc2. A number taken from the size of the list would be 1 + 1 =
    // 2 and give a second doc2; the running count gives doc3.
    f().documents.RemoveDocument(0);
    f().dialogs->dialogAnswers << choose(0);
    f().runCommand(orvex::tools::ToolCommand::NewFile);
    QStringList names;
    for (const auto &doc : f().documents.DocList())
        names << doc->DisplayName;
    QCOMPARE(names, (QStringList{QStringLiteral("doc2"), QStringLiteral("doc3")}));
    // Three documents were made, though two are open.
    QCOMPARE(f().documents.NewDocCount(), 3);
}

void TestTemplates::templateTextKeepsEntities()
{
    f().templates.TemplateNames << QStringLiteral("Entities");
    // The entities must reach the editor as typed, not as the characters they stand for, and the
    // line end must stay "\r\n".
    f().templates.TemplateFiles << writeFile(QStringLiteral("ent.htm"),
                                             "<P>caf&eacute; &amp; &copy;</P>\r\n");
    f().dialogs->dialogAnswers << choose(1);
    f().runCommand(orvex::tools::ToolCommand::NewFile);
    QCOMPARE(f().memo()->text(), QStringLiteral("<P>caf&eacute; &amp; &copy;</P>\r\n"));
    QVERIFY(!f().memo()->modified());
    // The document is not tied to the template's file, so its path is empty as for a blank one.
    QCOMPARE(f().documents.currentDoc()->Path, QString());
}

void TestTemplates::badTemplateShowsErrorAndUsesNumber_data()
{
    QTest::addColumn<bool>("missing");
    QTest::newRow("missing file") << true;
    QTest::newRow("too large") << false;
}

void TestTemplates::badTemplateShowsErrorAndUsesNumber()
{
    QFETCH(bool, missing);
    // The limit must be in place before the command reads the template. 32K is 32 × 1024 = 32768
    // bytes, and the big file of 40000 goes over it by 7232.
    const ScopedPageLimit limit(32768);
    const QString path = missing ? m_dir.filePath(QStringLiteral("gone.htm"))
                                 : writeFile(QStringLiteral("big.htm"), QByteArray(40000, 'x'));
    f().templates.TemplateNames << QStringLiteral("Bad");
    f().templates.TemplateFiles << path;
    // The first command takes the bad template in row 1, the second the blank one in row 0.
    f().dialogs->dialogAnswers << choose(1) << choose(0);
    f().runCommand(orvex::tools::ToolCommand::NewFile);
    QVERIFY(f().documents.DocList().empty());
    // With no document open the current index is -1.
    QCOMPARE(f().documents.CurrIndex(), -1);
    const QString error = missing ? QStringLiteral("Cannot open file %1").arg(path)
                                  : QStringLiteral("Text greater than 32K");
    QCOMPARE(f().dialogs->messageTexts(), QStringList{error});
    QCOMPARE(f().dialogs->messages[0].type, orvex::MsgType::Error);
    f().runCommand(orvex::tools::ToolCommand::NewFile);
    // The failed attempt used up number 1, so the first document that does open is doc2.
    QCOMPARE(f().documents.currentDoc()->DisplayName, QStringLiteral("doc2"));
}

void TestTemplates::addAndRemoveTemplates()
{
    TTemplatesDlg &chooser = *f().templatesDlg();
    // The chooser is not shown in this test, so FormActivate is called by hand before the list is
    // used.
    chooser.FormActivate();
    // Cancel in the file dialog, then in the description prompt: nothing added.
    f().dialogs->fileAnswers << std::nullopt << QStringLiteral("/t/a.htm")
                             << QStringLiteral("/t/b.htm");
    // Three clicks need three file answers but two descriptions: cancelling the file dialog on the
    // first click means no description is asked for. The second click has a file but a cancelled
    // description, and the third has both.
    f().dialogs->inputAnswers << std::nullopt << QStringLiteral("");
    child<QToolButton>(chooser, "BitBtn2")->click();
    child<QToolButton>(chooser, "BitBtn2")->click();
    QCOMPARE(f().templates.TemplateNames.size(), 1);
    child<QToolButton>(chooser, "BitBtn2")->click(); // an empty description is taken
    QCOMPARE(f().templates.TemplateNames,
             (QStringList{QStringLiteral("Blank Document"), QString()}));
    QCOMPARE(f().templates.TemplateFiles,
             (QStringList{QStringLiteral("(none)"), QStringLiteral("/t/b.htm")}));
    QCOMPARE(f().dialogs->inputs.value(0).caption, QStringLiteral("Description"));
    QCOMPARE(f().dialogs->inputs.value(0).prompt, QStringLiteral("Enter description of template:"));
    QCOMPARE(f().dialogs->fileDialogs.value(0).filter,
             QStringLiteral("HTML Files (*.html, *.htm)|*.html;*.htm|XHTML Files (*.xhtml)|*.xhtml|"
                            "All Files (*.*)|*.*"));
    QCOMPARE(child<QListWidget>(chooser, "TemplateListBox")->count(), 2);
    // Adding a template does not choose a row, so OK stays disabled.
    QVERIFY(!child<QPushButton>(chooser, "OKBtn")->isEnabled());

    // Removing row 0 must take the entry out of both lists, or the remaining name would point at
    // the wrong file. No row is chosen afterwards, so the remove button goes back to disabled.
    child<QListWidget>(chooser, "TemplateListBox")->setCurrentRow(0);
    child<QAbstractButton>(chooser, "BitBtn1")->click();
    QCOMPARE(f().templates.TemplateNames, QStringList{QString()});
    QCOMPARE(f().templates.TemplateFiles, QStringList{QStringLiteral("/t/b.htm")});
    QCOMPARE(child<QListWidget>(chooser, "TemplateListBox")->count(), 1);
    QVERIFY(!child<QAbstractButton>(chooser, "BitBtn1")->isEnabled());
}

void TestTemplates::doubleClickNeedsARow()
{
    TTemplatesDlg &chooser = *f().templatesDlg();
    chooser.FormActivate();
    // The result is set beforehand so that the next check shows the double click left it alone
    // while no row was current.
    chooser.setResult(QDialog::Rejected);
    chooser.TemplateListBoxDblClick();
    QCOMPARE(chooser.result(), int(QDialog::Rejected));
    child<QListWidget>(chooser, "TemplateListBox")->setCurrentRow(0);
    chooser.TemplateListBoxDblClick();
    QCOMPARE(chooser.result(), int(QDialog::Accepted));
}

void TestTemplates::helpOpensTemplateContext()
{
    TTemplatesDlg &chooser = *f().templatesDlg();
    child<QPushButton>(chooser, "BitBtn4")->click();
    // A second viewer opened at the same context gives the expected topic, so the test need not
    // name it. The last check rules out two empty topics comparing equal.
    orvex::HelpViewer probe;
    probe.showContext(30);
    QCOMPARE(f().help.currentTopic(), probe.currentTopic());
    QVERIFY(!probe.currentTopic().isEmpty());
}

void TestTemplates::cancelMakesNoDocument()
{
    // A template added before Cancel stays in the list.
    f().dialogs->dialogAnswers << [this](QDialog &d) {
        // These answers are for the dialogs that BitBtn2Click opens from within the chooser.
        f().dialogs->fileAnswers << QStringLiteral("/t/c.htm");
        f().dialogs->inputAnswers << QStringLiteral("C");
        static_cast<TTemplatesDlg &>(d).BitBtn2Click();
        return int(QDialog::Rejected);
    };
    f().runCommand(orvex::tools::ToolCommand::NewFile);
    QVERIFY(f().documents.DocList().empty());
    // Cancel uses up no number, unlike a template that fails to load.
    QCOMPARE(f().documents.NewDocCount(), 0);
    QCOMPARE(f().templates.TemplateNames.last(), QStringLiteral("C"));
}

// The dialogs are widgets, so the test needs the QApplication this macro creates.
QTEST_MAIN(TestTemplates)
#include "tst_templates.moc"
