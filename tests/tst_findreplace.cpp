// The find and replace window: its searches, replacements and arrangements.
#include "formfixture.h"
#include "tags/textops.h"
#include "tools/findreplace.h"
#include "widgets.h"

#include <QLineEdit>
#include <QToolButton>

using namespace orvex::findreplace;
using orvex::TReplaceDialog;
using namespace Qt::StringLiterals;

class TestFindReplace : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { m_fixture = std::make_unique<FormFixture>(); }
    void cleanup() { m_fixture.reset(); }
    void findThenFindAgainOnSingleOccurrence();
    void findIsCaseSensitive();
    void findAgainPassesMatchAtFirstCharacter_data();
    void findAgainPassesMatchAtFirstCharacter();
    void nothingFoundPutsCaretAtSelectionStart();
    void replace_data();
    void replace();
    void replaceAll_data();
    void replaceAll();
    void longFindTextIsSearchedWhole();
    void replaceAllIsOneUndoStep();
    void replaceAllMatchesItsDefinition();
    void withoutDocumentNothingHappens();
    void enterPressesDefaultButtonOfArrangement();
    void fieldsKeepTextsAndButtonsActOnCurrentDocument();

private:
    orvex::TForm1 &form() { return *m_fixture->form; }
    orvex::TMemo &memo() { return *m_fixture->memo(); }
    orvex::TMemo *editor() { return form().documents().currentEditor(); }
    std::unique_ptr<FormFixture> m_fixture;
};

void TestFindReplace::findThenFindAgainOnSingleOccurrence()
{
    m_fixture->addDocument(QStringLiteral("<HTML>\r\n<body>\r\n</HTML>"));
    DoFind(editor(), QStringLiteral("body"));
    QCOMPARE(memo().selStart(), 9);
    QCOMPARE(memo().selText(), QStringLiteral("body"));
    DoFindNext(editor(), QStringLiteral("body"));
    QCOMPARE(memo().selStart(), 9);
    QCOMPARE(memo().selLength(), 0);
}

void TestFindReplace::findIsCaseSensitive()
{
    m_fixture->addDocument(QStringLiteral("<BODY> and <body>"));
    DoFind(editor(), QStringLiteral("body"));
    QCOMPARE(memo().selStart(), 12);
    DoFindNext(editor(), QStringLiteral("body"));
    QCOMPARE(memo().selStart(), 12);
    QCOMPARE(memo().selLength(), 0);
    DoFind(editor(), QStringLiteral("BODY"));
    QCOMPARE(memo().selStart(), 1);
    QCOMPARE(memo().selLength(), 4);
}

void TestFindReplace::findAgainPassesMatchAtFirstCharacter_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("find");
    QTest::addColumn<QList<int>>("positions"); // after Find, then each Find Again
    QTest::newRow("two words") << "ab ab"
                               << "ab" << QList<int>{0, 3, 3};
    QTest::newRow("next at position 1") << "aaa"
                                        << "a" << QList<int>{0, 1, 2, 2};
}

void TestFindReplace::findAgainPassesMatchAtFirstCharacter()
{
    QFETCH(QString, text);
    QFETCH(QString, find);
    QFETCH(QList<int>, positions);
    m_fixture->addDocument(text);
    DoFind(editor(), find);
    QCOMPARE(memo().selStart(), positions.first());
    QCOMPARE(memo().selLength(), int(find.size()));
    for (int i = 1; i < positions.size(); ++i) {
        DoFindNext(editor(), find);
        QCOMPARE(memo().selStart(), positions.at(i));
    }
    QCOMPARE(memo().selLength(), 0); // the last press found nothing
}

void TestFindReplace::nothingFoundPutsCaretAtSelectionStart()
{
    m_fixture->addDocument(QStringLiteral("some text here"));
    for (const auto &search : {&DoFind, &DoFindNext}) {
        memo().setSelStart(5);
        memo().setSelLength(4);
        search(editor(), QStringLiteral("absent"));
        QCOMPARE(memo().selStart(), 5);
        QCOMPARE(memo().selLength(), 0);
        memo().setSelStart(5);
        memo().setSelLength(4);
        search(editor(), QString());
        QCOMPARE(memo().selStart(), 5);
        QCOMPARE(memo().selLength(), 0);
    }
    QVERIFY(!memo().modified());
}

void TestFindReplace::replace_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("find");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<QStringList>("texts"); // after each press
    QTest::newRow("twice") << "xaya"
                           << "a"
                           << "b" << QStringList{"xbya", "xbyb"};
    QTest::newRow("grows by one a press") << "xa"
                                          << "a"
                                          << "aa" << QStringList{"xaa", "xaaa", "xaaaa"};
    QTest::newRow("empty replacement") << "xaya"
                                       << "a"
                                       << "" << QStringList{"xya"};
    QTest::newRow("not found") << "xaya"
                               << "q"
                               << "z" << QStringList{"xaya"};
}

void TestFindReplace::replace()
{
    QFETCH(QString, text);
    QFETCH(QString, find);
    QFETCH(QString, replacement);
    QFETCH(QStringList, texts);
    m_fixture->addDocument(text);
    for (const QString &expected : texts) {
        memo().setSelStart(memo().textLength()); // the caret plays no part
        DoReplace(editor(), find, replacement);
        QCOMPARE(memo().text(), expected);
    }
}

void TestFindReplace::replaceAll_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("find");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("caret");
    QTest::newRow("growing") << "xaya"
                             << "a"
                             << "aa"
                             << "xaayaa" << 6;
    QTest::newRow("adjacent passed over") << "xaaaa"
                                          << "a"
                                          << "b"
                                          << "xbaba" << 4;
    QTest::newRow("not found") << "xaya"
                               << "q"
                               << "z"
                               << "xaya" << 2;
    QTest::newRow("emptied from the first character") << "aaa"
                                                      << "a"
                                                      << ""
                                                      << "" << 0;
    QTest::newRow("across lines") << "a\r\nb\r\na"
                                  << "\r\n"
                                  << " "
                                  << "a b a" << 4;
}

void TestFindReplace::replaceAll()
{
    QFETCH(QString, text);
    QFETCH(QString, find);
    QFETCH(QString, replacement);
    QFETCH(QString, expected);
    QFETCH(int, caret);
    m_fixture->addDocument(text);
    memo().setSelStart(2);
    memo().setSelLength(1);
    DoReplaceAll(editor(), find, replacement);
    QCOMPARE(memo().text(), expected);
    QCOMPARE(memo().selStart(), caret);
    QCOMPARE(memo().selLength(), 0);
}

void TestFindReplace::longFindTextIsSearchedWhole()
{
    const QString find = QStringLiteral("0123456789").repeated(10);
    const QString prefixOnly = find.left(79) + QStringLiteral("#");
    m_fixture->addDocument(find + QStringLiteral("|") + prefixOnly);
    DoReplaceAll(editor(), find, QStringLiteral("R"));
    QCOMPARE(memo().text(), QStringLiteral("R|") + prefixOnly);
}

void TestFindReplace::replaceAllIsOneUndoStep()
{
    m_fixture->addDocument(QStringLiteral("a-a-a-a"));
    DoReplaceAll(editor(), QStringLiteral("a"), QStringLiteral("bb"));
    QCOMPARE(memo().text(), QStringLiteral("bb-bb-bb-bb"));
    QVERIFY(memo().modified());
    memo().undo();
    QCOMPARE(memo().text(), QStringLiteral("a-a-a-a"));
}

void TestFindReplace::withoutDocumentNothingHappens()
{
    QCOMPARE(form().documents().CurrIndex, -1);
    DoFind(editor(), QStringLiteral("a"));
    DoFindNext(editor(), QStringLiteral("a"));
    DoReplace(editor(), QStringLiteral("a"), QStringLiteral("b"));
    DoReplaceAll(editor(), QStringLiteral("a"), QStringLiteral("b"));
    form().runCommand(orvex::Command::Replace1Click);
    TReplaceDialog &window = *form().replaceDialog();
    child<QLineEdit>(window, "Find")->setText(QStringLiteral("a"));
    child<QToolButton>(window, "ReplaceAllBtn")->click();
    QVERIFY(m_fixture->dialogs->messages.isEmpty());
}

void TestFindReplace::enterPressesDefaultButtonOfArrangement()
{
    m_fixture->addDocument(QStringLiteral("xaya"));
    TReplaceDialog &window = *form().replaceDialog();
    QVERIFY(!window.isVisible());

    form().action("Find1")->trigger();
    QVERIFY(window.isVisible());
    QVERIFY(child<QToolButton>(window, "ReplaceBtn")->isHidden() &&
            child<QToolButton>(window, "ReplaceAllBtn")->isHidden());
    QVERIFY(child<QLineEdit>(window, "Replace")->isHidden() &&
            child<QLabel>(window, "ReplaceLabel")->isHidden());
    QCOMPARE(window.defaultButton(), child<QToolButton>(window, "FindBtn"));
    QCOMPARE(window.windowTitle(), QStringLiteral("Find/Replace"));
    QVERIFY(window.windowFlags() & Qt::WindowStaysOnTopHint);
    QVERIFY(!window.isModal());
    child<QLineEdit>(window, "Find")->setText(QStringLiteral("a"));
    child<QLineEdit>(window, "Replace")->setText(QStringLiteral("b"));
    QTest::keyClick(child<QLineEdit>(window, "Find"), Qt::Key_Return);
    QCOMPARE(memo().text(), QStringLiteral("xaya"));
    QCOMPARE(memo().selStart(), 1);
    QCOMPARE(memo().selLength(), 1);

    form().action("Replace1")->trigger();
    QVERIFY(!child<QToolButton>(window, "ReplaceBtn")->isHidden() &&
            !child<QToolButton>(window, "ReplaceAllBtn")->isHidden());
    QCOMPARE(window.defaultButton(), child<QToolButton>(window, "ReplaceBtn"));
    QTest::keyClick(child<QLineEdit>(window, "Find"), Qt::Key_Return);
    QCOMPARE(memo().text(), QStringLiteral("xbya"));

    QTest::keyClick(child<QLineEdit>(window, "Find"), Qt::Key_Escape);
    QVERIFY(!window.isVisible());
}

void TestFindReplace::fieldsKeepTextsAndButtonsActOnCurrentDocument()
{
    m_fixture->addDocument(QStringLiteral("first a"), QStringLiteral("one.htm"));
    m_fixture->addDocument(QStringLiteral("second a a"), QStringLiteral("two.htm"));
    TReplaceDialog &window = *form().replaceDialog();
    form().runCommand(orvex::Command::Replace1Click);
    child<QLineEdit>(window, "Find")->setText(QStringLiteral("a"));
    child<QLineEdit>(window, "Replace")->setText(QStringLiteral("[b]"));
    child<QToolButton>(window, "CloseBtn")->click();
    QVERIFY(!window.isVisible());
    form().runCommand(orvex::Command::Find1Click);
    QCOMPARE(child<QLineEdit>(window, "Find")->text(), QStringLiteral("a"));
    QCOMPARE(child<QLineEdit>(window, "Replace")->text(), QStringLiteral("[b]"));

    form().runCommand(orvex::Command::Replace1Click);
    child<QToolButton>(window, "ReplaceAllBtn")->click();
    QCOMPARE(form().documents().DocList[1]->Editor->text(), QStringLiteral("second [b] [b]"));
    QCOMPARE(form().documents().DocList[0]->Editor->text(), QStringLiteral("first a"));

    form().documents().selectFileTab(0);
    child<QToolButton>(window, "FindBtn")->click();
    QCOMPARE(memo().selStart(), 6);
    child<QToolButton>(window, "FindAgainBtn")->click();
    QCOMPARE(memo().selStart(), 6);
    QCOMPARE(memo().selLength(), 0);
    child<QToolButton>(window, "ReplaceBtn")->click();
    QCOMPARE(memo().text(), QStringLiteral("first [b]"));
}

QTEST_MAIN(TestFindReplace)
// Replace All against its definition, run on a plain string: search from
// the start, replace, search again after the inserted text.
void TestFindReplace::replaceAllMatchesItsDefinition()
{
    const QString pieces[] = {u"a"_s, u"b"_s, u"\r\n"_s, u"ab"_s};
    const QString finds[] = {u"a"_s, u"ab"_s, u"\r\n"_s, u"b\r\na"_s, u"aa"_s};
    const QString replacements[] = {QString(), u"x"_s, u"aa"_s, u"\r\n"_s, u"a\nb"_s};
    m_fixture->addDocument(QString());
    quint32 seed = 12345;
    const auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    for (int round = 0; round < 200; ++round) {
        QString text;
        for (int i = int(next() % 12); i > 0; --i)
            text += pieces[next() % 4];
        const QString find = finds[next() % 5];
        const QString replacement = replacements[next() % 5];

        QString expected = text;
        int caret = -1;
        for (int start = 0;;) {
            const int found = orvex::findOccurrence(expected, find, start);
            if (found < 0)
                break;
            QString inserted = replacement;
            inserted.replace(u"\r\n"_s, u"\n"_s).replace(u"\n"_s, u"\r\n"_s);
            expected.replace(found, find.size(), inserted);
            start = caret = found + int(inserted.size());
        }
        memo().setText(text);
        DoReplaceAll(editor(), find, replacement);
        const QString context = u"%1 / %2 / %3"_s.arg(text, find, replacement).toHtmlEscaped();
        QVERIFY2(memo().text() == expected, qPrintable(context));
        if (caret >= 0)
            QVERIFY2(memo().selStart() == caret, qPrintable(context));
    }
}

#include "tst_findreplace.moc"
