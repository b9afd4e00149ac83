// The catalogue entries and the tool-bar buttons made from them: the 105 of
// the ten classic pages and the 18 of the HTML5 page.
#include "formfixture.h"
#include "tags/catalogue.h"
#include "ui/helpviewer.h"
#include "widgets.h"

#include <QStackedWidget>
#include <QToolButton>

// Checks the tag catalogue against a hand-written table and checks the tool-bar buttons made from
// it. One data row per entry feeds a test that follows the number from the tag object to its
// button and then to the command behind the click. A second data-driven test feeds in numbers that
// have no entry and expects neither a tag nor an edit. The last test walks the catalogue rows
// themselves and compares totals per group, so a row added to the catalogue but not to the table
// still shows up. The row checks share one form, while the test that edits text builds its own.
class TestCatalogue : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this once before the first test function, so the form is built a single time
    // and not again for each of the 123 data rows.
    void initTestCase() { m_fixture = std::make_unique<FormFixture>(); }
    void cleanupTestCase() { m_fixture.reset(); }
    void entries_data();
    void entries();
    // Qt Test pairs a test with its data by name: the slot called like the test plus "_data" runs
    // first, and the test then runs once per row. Renaming one of the two breaks the pair.
    void numbersWithoutEntryGiveNothing_data();
    void numbersWithoutEntryGiveNothing();
    // Has no data slot, so it runs once. The numbers in its name are those of the classic pages
    // only; the HTML5 totals are checked in the same function.
    void sixtyGenericButtonsAndFortyFiveOwnCommands();

private:
    // Owned here from initTestCase() to cleanupTestCase(). entries() only reads from this form,
    // which is what lets its rows share it without depending on their order.
    std::unique_ptr<FormFixture> m_fixture;
};

void TestCatalogue::entries_data()
{
    QTest::addColumn<int>("number");
    for (const orvex::CatalogueRow &row : orvex::catalogueRows())
        QTest::newRow(row.button) << row.number;
}

// The tool-bar page that holds the tag number.
static int pageOf(int number)
{
    const auto pages = orvex::toolBarPages();
    for (int index = 0; index < int(pages.size()); ++index) {
        if (number >= pages[index].firstTag && number <= pages[index].lastTag)
            return index;
    }
    return -1;
}

void TestCatalogue::entries()
{
    QFETCH(int, number);
    const orvex::CatalogueRow &row = *orvex::catalogueRow(number);
    const QString hint = QString::fromLatin1(row.hint);
    const QString topic = QString::fromLatin1(row.helpTopic);

    orvex::TForm1 &form = *m_fixture->form;

    // The tag of the number carries the row's texts and a help topic that
    // the help holds.
    const orvex::TTag *tag = form.Tags.at(number);
    QVERIFY(tag);
    QCOMPARE(tag->OpenText, QString::fromLatin1(row.openText));
    QCOMPARE(tag->CloseText, QString::fromLatin1(row.closeText));
    QCOMPARE(tag->HelpTopic, topic);
    QVERIFY(tag->HelpTopic.size() <= 20);
    QVERIFY2(orvex::HelpViewer::hasTopic(topic), qPrintable(topic));

    // One button for the row, on the page whose range holds its number.
    const int page = pageOf(number);
    QVERIFY(page >= 0);
    QToolButton *b = form.tagButton(number);
    QVERIFY(b);
    QCOMPARE(b->objectName(), QString::fromLatin1(row.button));
    QCOMPARE(b->toolTip(), hint);
    QCOMPARE(b->accessibleName(), hint.isEmpty() ? topic : hint);
    QCOMPARE(b->parentWidget(), child<QStackedWidget>(form, "Notebook1")->widget(page));
    QCOMPARE(b->size(), QSize(25, 25));
    QVERIFY(!b->icon().isNull() || !b->text().isEmpty());

    // The click runs the generic tag command, or one that the folder
    // carrying it out registered with the main window, under the name of
    // its handler.
    const QByteArray handler = row.command.name();
    QVERIFY(handler.endsWith("Click"));
    QVERIFY2(row.command == orvex::TagCommand::WrapInTag || form.commands().has(row.command),
             handler.constData());
    QCOMPARE(row.command == orvex::TagCommand::WrapInTag, handler == "TagBtnClick");
}

// The numbers lie around the edges of the valid ones: just below the first, in the gap, just past
// the last, negative and far out of range.
void TestCatalogue::numbersWithoutEntryGiveNothing_data()
{
    QTest::addColumn<int>("number");
    QTest::newRow("0") << 0;
    QTest::newRow("103") << 103;
    QTest::newRow("125") << 125;
    QTest::newRow("-1") << -1;
    QTest::newRow("5000") << 5000;
}

// Tries the same number in three places: the catalogue lookup, the wrapping in a document and the
// button command of the form.
void TestCatalogue::numbersWithoutEntryGiveNothing()
{
    QFETCH(int, number);
    // A catalogue of its own, filled by CreateTags(), so the lookup is tested without any form.
    orvex::TagCatalogue tags;
    tags.CreateTags();
    QCOMPARE(tags.at(number), nullptr);
    // The count is that of the entries and not the highest number: 124 numbers less the gap at 103
    // make 123.
    QCOMPARE(tags.count(), 105 + 18);

    // A fresh form for each row, because a document is added and could be edited. The shared one
    // stays as it was for entries().
    FormFixture fixture;
    orvex::TDocInfo *doc = fixture.addDocument(QStringLiteral("text"));
    // Both calls must leave the document alone. The text is compared after the second one, so a
    // change made by either of them would be seen.
    doc->WrapSelection(number);
    fixture.form->TagBtnClick(number);
    QCOMPARE(doc->Editor->text(), QStringLiteral("text"));
}

void TestCatalogue::sixtyGenericButtonsAndFortyFiveOwnCommands()
{
    struct Counts
    {
        int generic = 0;
        int singleText = 0;
        int own = 0;
    };
    Counts classic; // the ten pages up to tag 106
    Counts html5;
    for (const orvex::CatalogueRow &row : orvex::catalogueRows()) {
        Counts &counts = row.number <= 106 ? classic : html5;
        if (row.command == orvex::TagCommand::WrapInTag) {
            ++counts.generic;
            QVERIFY(row.openText[0] != '\0');
            counts.singleText += row.closeText[0] == '\0';
        } else {
            ++counts.own;
            QVERIFY(row.openText[0] == '\0' && row.closeText[0] == '\0');
        }
    }
    QCOMPARE(classic.generic, 60);
    QCOMPARE(classic.singleText, 11);
    QCOMPARE(classic.own, 45);
    // Thirteen wraps and three inserts; VIDEO and AUDIO ask for their file.
    QCOMPARE(html5.generic, 16);
    QCOMPARE(html5.singleText, 3);
    QCOMPARE(html5.own, 2);
}

// Supplies main() with the application object that widgets need, so this source builds into a test
// program of its own. The moc output is included after it because the Q_OBJECT class is declared
// in a source file and not in a header.
QTEST_MAIN(TestCatalogue)
#include "tst_catalogue.moc"
