// The fixed-text insertions of the tool bar: texts, caret positions, undo.
#include "tags/fixedtext.h"
#include "toolbarfixture.h"

#include <QToolButton>

using orvex::FixedText;

// Clicks the tool bar's buttons by tag number, or runs their commands, and checks the text put
// into the document and where the caret ends up. Each test and each data row gets a new fixture
// from init(), so the undo history and the "modified" mark start fresh. Most insertions are
// described by rows of one table; date and time are checked separately, because their text depends
// on the locale and the clock.
class TestFixedText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { m_fixture = std::make_unique<ToolBarFixture>(); }
    void cleanup() { m_fixture.reset(); }
    void buttonInsertsItsText_data();
    void buttonInsertsItsText();
    void compoundInsertionIsOneUndoStep_data();
    void compoundInsertionIsOneUndoStep();
    void dateAndTimeFollowLocale_data();
    void dateAndTimeFollowLocale();
    void dateGoesBeforeSelectionWithBlank();
    void nothingWithoutDocument();

private:
    std::unique_ptr<ToolBarFixture> m_fixture;
};

void TestFixedText::buttonInsertsItsText_data()
{
    QTest::addColumn<int>("tag");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("selStart");
    QTest::addColumn<int>("selLength");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("caret");
    const QString digits = QStringLiteral("0123456789abcdef");
    // clang-format off
    QTest::newRow("UL empty") << 65 << QString() << 0 << 0 << QStringLiteral("<UL>\r\n\r\n</UL>") << 6;
    // A selection is enclosed and kept, with the caret after it: 10 before it, 6 for "<OL>" and
    // its break, 3 for "abc" makes 19.
    QTest::newRow("OL around") << 66 << digits << 10 << 3 << QStringLiteral("0123456789<OL>\r\nabc\r\n</OL>def") << 19;
    QTest::newRow("DIR") << 67 << QStringLiteral("x") << 1 << 0 << QStringLiteral("x<DIR>\r\n\r\n</DIR>") << 8;
    QTest::newRow("MENU around") << 68 << digits << 10 << 3 << QStringLiteral("0123456789<MENU>\r\nabc\r\n</MENU>def") << 21;
    QTest::newRow("DL") << 70 << QString() << 0 << 0 << QStringLiteral("<DL>\r\n\r\n</DL>") << 6;
    // Unlike the lists, this goes in front of the selection and neither encloses nor replaces it.
    QTest::newRow("LI keeps selection") << 69 << QStringLiteral("abc") << 0 << 3 << QStringLiteral("<LI>abc") << 4;
    QTest::newRow("DT") << 71 << QStringLiteral("ab") << 1 << 0 << QStringLiteral("a<DT>b") << 5;
    QTest::newRow("DD") << 72 << QStringLiteral("ab") << 2 << 0 << QStringLiteral("ab<DD>") << 6;
    QTest::newRow("BASEFONT") << 20 << QString() << 0 << 0 << QStringLiteral("<BASEFONT SIZE=3>") << 17;
    // The caret stops before ">", ready for an attribute, although a line break is inserted after
    // the tag.
    QTest::newRow("BASE caret inside") << 13 << QStringLiteral("x") << 0 << 0 << QStringLiteral("<BASE>\r\nx") << 5;
    QTest::newRow("ISINDEX") << 15 << QString() << 0 << 0 << QStringLiteral("<ISINDEX>") << 8;
    QTest::newRow("META") << 16 << QStringLiteral("ab") << 1 << 1 << QStringLiteral("a<META>b") << 6;
    // 100 characters and the ten of "<NEXTID N=" put the caret at 110, right where the number
    // belongs.
    QTest::newRow("NEXTID at 100") << 17 << QString(100, QLatin1Char('x')) << 100 << 0 << QString(100, QLatin1Char('x')) + QStringLiteral("<NEXTID N=>") << 110;
    QTest::newRow("RANGE") << 18 << QString() << 0 << 0 << QStringLiteral("<RANGE FROM= UNTIL=>") << 19;
    // The tag encloses the one letter after the caret: 1 for "a", 14 for the opening tag and 1 for
    // "b" give 16.
    QTest::newRow("large letter") << 48 << QStringLiteral("abc") << 1 << 0 << QStringLiteral("a<FONT SIZE=+2>b</FONT>c") << 16;
    // Two letters are selected, yet only the first is enclosed; the start of the selection is what
    // counts.
    QTest::newRow("large letter ignores selection") << 48 << QStringLiteral("abc") << 1 << 2 << QStringLiteral("a<FONT SIZE=+2>b</FONT>c") << 16;
    QTest::newRow("large letter at end") << 48 << QStringLiteral("ab") << 2 << 0 << QStringLiteral("ab<FONT SIZE=+2></FONT>") << 17;
    // The editor never splits a line break: the closing text follows it.
    QTest::newRow("large letter before break") << 48 << QStringLiteral("a\r\nb") << 1 << 0 << QStringLiteral("a<FONT SIZE=+2>\r\n</FONT>b") << 17;
    // clang-format on
}

void TestFixedText::buttonInsertsItsText()
{
    QFETCH(int, tag);
    QFETCH(QString, text);
    QFETCH(int, selStart);
    QFETCH(int, selLength);
    QFETCH(QString, expected);
    QFETCH(int, caret);
    m_fixture->addDocument(text);
    orvex::TMemo *memo = m_fixture->memo();
    memo->setSelStart(selStart);
    memo->setSelLength(selLength);
    m_fixture->tagButton(tag)->click();
    QCOMPARE(memo->text(), expected);
    QCOMPARE(memo->selStart(), caret);
    // Even where the selected text is kept, it must not stay selected, or the next key typed would
    // overwrite it.
    QCOMPARE(memo->selLength(), 0);
    QVERIFY(memo->modified());
}

void TestFixedText::compoundInsertionIsOneUndoStep_data()
{
    QTest::addColumn<int>("tag");
    QTest::newRow("UL") << 65;
    QTest::newRow("large letter") << 48;
}

void TestFixedText::compoundInsertionIsOneUndoStep()
{
    QFETCH(int, tag);
    m_fixture->addDocument(QStringLiteral("abc"));
    m_fixture->memo()->setSelStart(1);
    m_fixture->tagButton(tag)->click();
    // Makes sure the click did insert something; otherwise the comparison after undo would pass
    // without testing anything.
    QVERIFY(m_fixture->memo()->text() != QStringLiteral("abc"));
    m_fixture->memo()->undo();
    QCOMPARE(m_fixture->memo()->text(), QStringLiteral("abc"));
}

void TestFixedText::dateAndTimeFollowLocale_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("time");
    // Both texts end in a blank, which separates them from what follows in the document.
    QTest::newRow("en_US") << "en_US"
                           << "3/5/24 "
                           << "1:02:03 PM ";
    QTest::newRow("de_DE") << "de_DE"
                           << "05.03.24 "
                           << "13:02:03 ";
}

void TestFixedText::dateAndTimeFollowLocale()
{
    QFETCH(QString, locale);
    QFETCH(QString, date);
    QFETCH(QString, time);
    const QLocale l(locale);
    // Day and month differ, so a swapped order would show; the hour 13 tells a 12-hour clock from
    // a 24-hour one.
    QCOMPARE(orvex::dateText(QDate(2024, 3, 5), l), date);
    QCOMPARE(orvex::timeText(QTime(13, 2, 3), l), time);
}

void TestFixedText::dateGoesBeforeSelectionWithBlank()
{
    m_fixture->addDocument(QStringLiteral("word"));
    m_fixture->memo()->setSelStart(0);
    m_fixture->memo()->setSelLength(4);
    m_fixture->runCommand(orvex::TagCommand::InsertDate);
    const QString expected = orvex::dateText(QDate::currentDate(), QLocale::system());
    QCOMPARE(m_fixture->memo()->text(), expected + QStringLiteral("word"));
    // The caret ends up after the date's blank, in front of "word", which stays in the text though
    // it was selected.
    QCOMPARE(m_fixture->memo()->selStart(), int(expected.size()));
    m_fixture->runCommand(orvex::TagCommand::InsertTime);
    // The clock moves on between inserting and checking, so the time itself is not compared, only
    // the blank before "word".
    QVERIFY(m_fixture->memo()->text().endsWith(QStringLiteral(" word")));
}

void TestFixedText::nothingWithoutDocument()
{
    // Covers different kinds of insertion, among them a list (65), an item (69), BASE (13) and the
    // large letter (48).
    for (const int tag : {65, 69, 13, 48, 95, 96})
        m_fixture->tagButton(tag)->click();
    // The clicks must not open a document of their own either.
    QCOMPARE(m_fixture->documents.CurrIndex(), -1);
}

QTEST_MAIN(TestFixedText)
#include "tst_fixedtext.moc"
