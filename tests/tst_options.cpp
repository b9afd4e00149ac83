// The options dialog: background colour and font, Cancel, OK and the sample.
#include "formfixture.h"
#include "tools/optionsdlg.h"
#include "widgets.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

using namespace orvex;

namespace {

// Shows the program's own windows for real; everything else is scripted.
class RealWindowDialogs : public ScriptedDialogs
{
public:
    // Notes the object name first, then runs the dialog's own modal loop, so the call returns only
    // after something has closed the window.
    int execDialog(QDialog &dialog) override
    {
        dialogsShown.append(dialog.objectName());
        return dialog.exec();
    }
};

// A palette keeps a Base colour for each colour group. This asks for the Disabled one by name, so
// a colour set for the Active group alone would not show here.
QColor sampleBackground(const TOptionsDlg &dialog)
{
    return child<QPlainTextEdit>(dialog, "SampleMemo")
        ->palette()
        .color(QPalette::Disabled, QPalette::Base);
}

QColor editorBackground(const TMemo &editor)
{
    return editor.palette().color(QPalette::Base);
}

} // namespace

// Each test queues its answers first and then runs the command that opens the dialog. What can
// only be seen while the dialog is open is copied into m_whileOpen and compared after it has
// closed, because QCOMPARE returns without a value and cannot stand in a callback that returns
// int.
class TestOptions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    // Qt Test calls this after a failed test function too, so no form lives on into the next one.
    void cleanup() { m_fixture.reset(); }
    void firstRunSampleShowsDefaults();
    void cancelPutsBackRememberedValues();
    void okWithoutDocumentChangesNextDocument();
    void okWithTwoDocumentsReachesOtherOnActivation();
    void realDialogEscapeCancelsAndOkApplies();
    void everyTabShows_data();
    void everyTabShows();

private:
    TForm1 &form() { return *m_fixture->form; }
    ScriptedDialogs &dialogs() { return *m_fixture->dialogs; }
    TOptionsDlg &dialog() { return *form().optionsDlg(); }
    // Answers the next options dialog: Background and Font pressed, then OK or Cancel.
    void chooseAndClose(bool ok);
    // The values seen while the dialog was open change at once.
    void verifyChoicesWhileOpen();
    // One test object serves all the tests and init() does not clear this, so read it only after
    // the callback of the same test has run.
    struct
    {
        QColor afterCancelledChoice, colour, sampleColour;
        QFont font, sampleFont;
    } m_whileOpen;

    std::unique_ptr<FormFixture> m_fixture;
    // These choices differ from the defaults (white, Courier New 10, black), so a default left in
    // place cannot pass for a choice that was applied.
    const QColor m_newColour = QColor(10, 20, 30);
    const QFont m_newFont = QFont(QStringLiteral("DejaVu Sans"), 14);
    const QColor m_newFontColour = Qt::blue;
};

void TestOptions::init()
{
    m_fixture = std::make_unique<FormFixture>();
}

// Only queues answers; nothing is pressed until the test opens the dialog. By then this function
// has returned, which is why ok is captured by value.
void TestOptions::chooseAndClose(bool ok)
{
    // One answer for each press of BitBtn1, in order: nullopt is a cancelled colour dialog, the
    // next one picks the colour.
    dialogs().colorAnswers = {std::nullopt, m_newColour};
    dialogs().fontAnswers = {FontChoice{m_newFont, m_newFontColour}};
    dialogs().dialogAnswers = {[this, ok](QDialog &shown) -> int {
        // The cast is unchecked, so the next dialog opened after chooseAndClose() has to be the
        // options dialog.
        auto &options = static_cast<TOptionsDlg &>(shown);
        child<QAbstractButton>(options, "BitBtn1")->click(); // cancelled inside the colour dialog
        // Taken between the two presses, since the second one overwrites the colour and would hide
        // what the cancelled one did.
        m_whileOpen.afterCancelledChoice = form().Appearance.EditorBackgroundColor;
        child<QAbstractButton>(options, "BitBtn1")->click();
        child<QToolButton>(options, "BitBtn2")->click();
        m_whileOpen.colour = form().Appearance.EditorBackgroundColor;
        m_whileOpen.font = form().Appearance.EditorFont;
        m_whileOpen.sampleColour = sampleBackground(options);
        m_whileOpen.sampleFont = child<QPlainTextEdit>(options, "SampleMemo")->font();
        (ok ? child<QPushButton>(options, "OKBtn") : child<QPushButton>(options, "CancelBtn"))
            ->click();
        return options.result();
    }};
}

// Expects the form to have started with the white default. A failing QCOMPARE leaves only this
// helper, so the calling test runs on but still counts as failed.
void TestOptions::verifyChoicesWhileOpen()
{
    QCOMPARE(m_whileOpen.afterCancelledChoice, QColor(Qt::white));
    QCOMPARE(m_whileOpen.colour, m_newColour);
    QCOMPARE(m_whileOpen.font, m_newFont);
    QCOMPARE(m_whileOpen.sampleColour, m_newColour);
    QCOMPARE(m_whileOpen.sampleFont, m_newFont);
}

void TestOptions::firstRunSampleShowsDefaults()
{
    // Called directly, so the sample is filled although the dialog is never shown.
    dialog().FormActivate();
    QCOMPARE(dialog().windowTitle(), QStringLiteral("Options"));
    QCOMPARE(child<QPlainTextEdit>(dialog(), "SampleMemo")->toPlainText(),
             QStringLiteral("\nOrvex 2.1\nHTML Editor for Windows"));
    QCOMPARE(child<QPlainTextEdit>(dialog(), "SampleMemo")->font().family(),
             QStringLiteral("Courier New"));
    QCOMPARE(child<QPlainTextEdit>(dialog(), "SampleMemo")->font().pointSize(), 10);
    QCOMPARE(sampleBackground(dialog()), QColor(Qt::white));
    QCOMPARE(form().Appearance.EditorFontColor, QColor(Qt::black));
}

void TestOptions::cancelPutsBackRememberedValues()
{
    TDocInfo *doc = m_fixture->addDocument(QStringLiteral("text"));
    // A copy from before the dialog runs, because the callback changes the appearance before
    // Cancel puts it back.
    const QFont oldFont = form().Appearance.EditorFont;
    chooseAndClose(false);
    form().action("Options1")->trigger();
    QCOMPARE(dialogs().dialogsShown, QStringList{"OptionsDlg"});
    verifyChoicesWhileOpen();
    QCOMPARE(form().Appearance.EditorBackgroundColor, QColor(Qt::white));
    QCOMPARE(form().Appearance.EditorFont, oldFont);
    QCOMPARE(form().Appearance.EditorFontColor, QColor(Qt::black));
    QCOMPARE(editorBackground(*doc->Editor), QColor(Qt::white));
    QCOMPARE(doc->Editor->font(), oldFont);
    // A new document takes its font from the appearance, so it shows whether the old value was
    // really restored there and not only in the open editor.
    QCOMPARE(m_fixture->addDocument(QString(), QStringLiteral("doc2"))->Editor->font(), oldFont);
}

// With no editor to change, the choices have to be kept in Appearance until a document is added.
void TestOptions::okWithoutDocumentChangesNextDocument()
{
    chooseAndClose(true);
    form().runCommand(orvex::WindowCommand::Options);
    verifyChoicesWhileOpen();
    QCOMPARE(form().Appearance.EditorBackgroundColor, m_newColour);
    TDocInfo *doc = m_fixture->addDocument(QStringLiteral("text"));
    QCOMPARE(editorBackground(*doc->Editor), m_newColour);
    QCOMPARE(doc->Editor->font(), m_newFont);
    QCOMPARE(doc->Editor->palette().color(QPalette::Text), m_newFontColour);
}

// OK reaches the editor on view, here the second document, and leaves the other as it was until
// its tab is selected.
void TestOptions::okWithTwoDocumentsReachesOtherOnActivation()
{
    TDocInfo *first = m_fixture->addDocument(QStringLiteral("one"), QStringLiteral("one.htm"));
    TDocInfo *second = m_fixture->addDocument(QStringLiteral("two"), QStringLiteral("two.htm"));
    const QFont oldFont = first->Editor->font();
    chooseAndClose(true);
    form().runCommand(orvex::WindowCommand::Options);
    QCOMPARE(second->Editor->font(), m_newFont);
    QCOMPARE(editorBackground(*second->Editor), m_newColour);
    QCOMPARE(first->Editor->font(), oldFont);
    QCOMPARE(editorBackground(*first->Editor), QColor(Qt::white));
    form().documents().selectFileTab(0);
    QCOMPARE(first->Editor->font(), m_newFont);
    QCOMPARE(editorBackground(*first->Editor), m_newColour);
}

void TestOptions::realDialogEscapeCancelsAndOkApplies()
{
    auto real = std::make_unique<RealWindowDialogs>();
    // The reference is taken before the move empties real. The form owns the object afterwards,
    // and the answers of this test have to be queued on script.
    RealWindowDialogs &script = *real;
    form().setDialogs(std::move(real));
    TDocInfo *doc = m_fixture->addDocument(QStringLiteral("text"));

    script.colorAnswers = {m_newColour};
    bool seen = false;
    // Armed before runCommand(), which does not return while the dialog is open. The zero timer
    // fires inside the dialog's event loop, while this function's locals, captured by reference,
    // still exist.
    QTimer::singleShot(0, this, [&] {
        auto *shown = qobject_cast<TOptionsDlg *>(QApplication::activeModalWidget());
        QVERIFY(shown);
        seen = true;
        child<QAbstractButton>(*shown, "BitBtn1")->click();
        // QDialog turns Escape into reject(), so this path closes the dialog without pressing
        // CancelBtn.
        QTest::keyClick(shown, Qt::Key_Escape);
    });
    form().runCommand(orvex::WindowCommand::Options);
    // A failed QVERIFY in the lambda leaves only the lambda. The flag tells the test itself that
    // the dialog was met.
    QVERIFY(seen);
    QCOMPARE(form().Appearance.EditorBackgroundColor, QColor(Qt::white));
    QVERIFY(!dialog().isVisible());

    script.colorAnswers = {m_newColour};
    seen = false;
    QTimer::singleShot(0, this, [&] {
        auto *shown = qobject_cast<TOptionsDlg *>(QApplication::activeModalWidget());
        QVERIFY(shown);
        seen = true;
        child<QAbstractButton>(*shown, "BitBtn1")->click();
        QTest::mouseClick(child<QPushButton>(*shown, "OKBtn"), Qt::LeftButton);
    });
    form().runCommand(orvex::WindowCommand::Options);
    QVERIFY(seen);
    QCOMPARE(form().Appearance.EditorBackgroundColor, m_newColour);
    QCOMPARE(editorBackground(*doc->Editor), m_newColour);
}

void TestOptions::everyTabShows_data()
{
    QTest::addColumn<qreal>("scale");
    QTest::newRow("scale 1") << 1.0;
    QTest::newRow("scale 2") << 2.0;
}

// Every page's tab lies whole within the window, with no scroll arrows,
// also with text twice as large (what a desktop's scale of 2 gives the
// fonts).
void TestOptions::everyTabShows()
{
    QFETCH(qreal, scale);
    const QFont before = QApplication::font();
    QFont font = before;
    font.setPointSizeF(before.pointSizeF() * scale);
    // Set before the window is built, so that its layout is worked out with the enlarged font.
    QApplication::setFont(font);
    EditorAppearance appearance;
    ScriptedDialogs dialogs;
    TOptionsDlg window(appearance, dialogs);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *pages = child<QTabWidget>(window, "TabbedNotebook1");
    QTabBar *tabs = pages->tabBar();
    QCOMPARE(tabs->count(), 7);
    QVERIFY(pages->geometry().right() <= window.rect().right());
    for (int i = 0; i < tabs->count(); ++i) {
        // tabRect() is in the tab bar's coordinates. With the bar at x 8 in the window, a tab at x
        // 100 lies at 108.
        const QRect tab(tabs->mapTo(&window, tabs->tabRect(i).topLeft()), tabs->tabRect(i).size());
        QVERIFY2(window.rect().contains(tab), qPrintable(tabs->tabText(i)));
        // The bar may be narrower than its tabs, so a tab can lie inside the window and still be
        // cut off by the bar.
        QVERIFY2(tabs->rect().contains(tabs->tabRect(i)), qPrintable(tabs->tabText(i)));
    }
    // QTabBar keeps its scroll arrows as hidden child buttons, so their visibility is tested and
    // not their existence.
    for (QToolButton *arrow : tabs->findChildren<QToolButton *>())
        QVERIFY(!arrow->isVisible());
    // The buttons keep their place at the right.
    QCOMPARE(window.width() - child<QPushButton>(window, "OKBtn")->geometry().right(), 427 - 404);
    QApplication::setFont(before);
}

QTEST_MAIN(TestOptions)
#include "tst_options.moc"
