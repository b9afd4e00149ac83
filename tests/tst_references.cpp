// Links from the reference dialog, images, and map areas from the
// coordinates dialog.
#include "builders/mapareas.h"
#include "builders/references.h"
#include "builders/tinputdlg.h"
#include "builders/treferencedlg.h"
#include "builders/tspinedit.h"
#include "toolbarfixture.h"
#include "ui/beep.h"
#include "widgets.h"

#include <QApplication>
#include <QTimer>
#include <QToolButton>

using orvex::TInputDlg;
using orvex::TReferenceDlg;

namespace {

// Fills the reference dialog's widgets directly, finding them by object name, so it works both on
// a dialog handed to a queued answer and on one that is really on screen. It doesn't close the
// dialog; the caller accepts it or clicks a button.
void fillReference(QDialog &dialog, int protocol, const QString &remote, const QString &local)
{
    // A negative protocol leaves the list's current row as it is; it does not clear a row chosen
    // earlier.
    if (protocol >= 0)
        child<QListWidget>(dialog, "ListBox1")->setCurrentRow(protocol);
    child<QComboBox>(dialog, "txtRemote")->setEditText(remote);
    child<QLineEdit>(dialog, "txtLocal")->setText(local);
}

} // namespace

class TestReferences : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls init() and cleanup() around each test function and again for each data row, so
    // fields a dialog keeps between uses can't leak from one test into the next.
    void init() { m_fixture = std::make_unique<ToolBarFixture>(); }
    void cleanup() { m_fixture.reset(); }
    void linkAddress_data();
    void linkAddress();
    void linkWrapsSelection();
    void referenceDialogEndToEnd();
    void browseFillsLocalFile();
    void image();
    void areaText_data();
    void areaText();
    void areasFromDialog();
    void clearedCoordinateIsZero();
    void cancelAndNoDocumentChangeNothing();

private:
    ToolBarFixture &f() { return *m_fixture; }
    std::unique_ptr<ToolBarFixture> m_fixture;
};

// The protocol column is a row number in the dialog's list, and the expected address is prefix,
// remote and local joined in that order.
void TestReferences::linkAddress_data()
{
    QTest::addColumn<int>("protocol");
    QTest::addColumn<QString>("remote");
    QTest::addColumn<QString>("local");
    QTest::addColumn<QString>("address");
    QTest::newRow("http") << 4 << "www.x.org/p.htm"
                          << ""
                          << "http://www.x.org/p.htm";
    QTest::newRow("none row") << 0 << ""
                              << "index.htm"
                              << "index.htm";
    // -1 is what a list reports when it has no current row; it must act like row 0 and add no
    // prefix.
    QTest::newRow("nothing selected") << -1 << ""
                                      << "index.htm"
                                      << "index.htm";
    QTest::newRow("fragment") << 1 << "top"
                              << ""
                              << "#top";
    QTest::newRow("mail") << 6 << "me@x.org"
                          << ""
                          << "mailto:me@x.org";
    // Nothing is put between the two parts: the slash in the result is the one that ends the
    // remote text.
    QTest::newRow("remote then local") << 4 << "www.x.org/"
                                       << "a.htm"
                                       << "http://www.x.org/a.htm";
    QTest::newRow("all empty") << -1 << ""
                               << ""
                               << "";
    QTest::newRow("secure web") << 5 << "www.x.org/"
                                << "a.htm"
                                << "https://www.x.org/a.htm";
    // A chosen protocol yields its prefix even when both fields are empty, while no protocol and
    // empty fields yield an empty address.
    QTest::newRow("protocol alone") << 2 << ""
                                    << ""
                                    << "ftp://";
}

void TestReferences::linkAddress()
{
    QFETCH(int, protocol);
    QFETCH(QString, remote);
    QFETCH(QString, local);
    QFETCH(QString, address);
    QCOMPARE(orvex::builders::linkAddress(protocol, remote, local), address);
}

void TestReferences::linkWrapsSelection()
{
    f().addDocument(QStringLiteral("Go Home now"));
    // Characters 3 to 6 of "Go Home now" are "Home".
    f().memo()->setSelStart(3);
    f().memo()->setSelLength(4);
    // Answers are queued before the command runs. Each one receives the dialog, may fill it in,
    // and returns the result the command sees.
    f().dialogs->dialogAnswers << [](QDialog &d) {
        fillReference(d, 4, QStringLiteral("www.x.org/index.htm"), QString());
        return int(QDialog::Accepted);
    };
    f().tagButton(62)->click();
    QCOMPARE(f().dialogs->dialogsShown, QStringList{QStringLiteral("ReferenceDlg")});
    const QString open = QStringLiteral("<A HREF=\"http://www.x.org/index.htm\">");
    QCOMPARE(f().memo()->text(), QStringLiteral("Go ") + open + QStringLiteral("Home</A> now"));
    // The caret ends after the wrapped word and before the closing tag: 3 for "Go ", 37 for the
    // opening tag and 4 for "Home" make 44.
    QCOMPARE(f().memo()->selStart(), 3 + int(open.size()) + 4);

    // No selection: back to back, caret between; the fields are kept.
    f().memo()->setSelStart(0);
    // This answer accepts without typing anything, so the same address can appear again only if
    // the dialog kept its fields from the first use.
    f().dialogs->dialogAnswers << [](QDialog &) { return int(QDialog::Accepted); };
    f().runCommand(orvex::builders::BuilderCommand::InsertLink);
    QVERIFY(f().memo()->text().startsWith(open + QStringLiteral("</A>Go ")));
    QCOMPARE(f().memo()->selStart(), int(open.size()));
}

// The real dialog, shown modally and answered from a timer.
void TestReferences::referenceDialogEndToEnd()
{
    f().addDocument(QStringLiteral("x"));
    f().memo()->setSelStart(0);
    f().memo()->setSelLength(1);
    bool answered = false;
    f().dialogs->dialogAnswers << [&answered](QDialog &dialog) {
        // exec() blocks in its own event loop, so the timer has to be set before it; it then fires
        // inside that loop, once the dialog is the active modal widget.
        QTimer::singleShot(0, [&answered] {
            auto *shown = qobject_cast<TReferenceDlg *>(QApplication::activeModalWidget());
            QVERIFY(shown);
            QCOMPARE(shown->windowTitle(), QStringLiteral("Reference"));
            fillReference(*shown, 1, QStringLiteral("top"), QString());
            child<QPushButton>(*shown, "OKBtn")->click();
            answered = true;
        });
        return dialog.exec();
    };
    f().runCommand(orvex::builders::BuilderCommand::InsertLink);
    // A failed check inside the timer's lambda leaves only that lambda, so the flag confirms that
    // it ran through to the click on OK.
    QVERIFY(answered);
    QCOMPARE(f().memo()->text(), QStringLiteral("<A HREF=\"#top\">x</A>"));

    // A second use shows the first use's fields; Cancel changes nothing.
    f().dialogs->dialogAnswers << [](QDialog &dialog) {
        QTimer::singleShot(0, [] {
            auto *shown = qobject_cast<TReferenceDlg *>(QApplication::activeModalWidget());
            QVERIFY(shown);
            QCOMPARE(shown->protocolRow(), 1);
            QCOMPARE(shown->remote(), QStringLiteral("top"));
            child<QPushButton>(*shown, "CancelBtn")->click();
        });
        return dialog.exec();
    };
    f().runCommand(orvex::builders::BuilderCommand::InsertLink);
    QCOMPARE(f().memo()->text(), QStringLiteral("<A HREF=\"#top\">x</A>"));
}

void TestReferences::browseFillsLocalFile()
{
    TReferenceDlg &dialog = *f().referenceDlg();
    child<QLineEdit>(dialog, "txtLocal")->setText(QStringLiteral("kept.htm"));
    // The first answer stands for a cancelled file dialog and must leave "kept.htm" alone; the
    // second must replace it with the file name only, without folders and in lower case.
    f().dialogs->fileAnswers << std::nullopt << QStringLiteral("/web/PAGES/Intro.HTM");
    child<QToolButton>(dialog, "SpeedButton1")->click();
    QCOMPARE(dialog.local(), QStringLiteral("kept.htm"));
    child<QToolButton>(dialog, "SpeedButton1")->click();
    QCOMPARE(dialog.local(), QStringLiteral("intro.htm"));
    QCOMPARE(f().dialogs->fileDialogs[0].title, QStringLiteral("Select File"));
    QCOMPARE(f().dialogs->fileDialogs[0].filter,
             QStringLiteral("HTML Files|*.htm|XHTML Files|*.xhtml|All Files|*.*"));
}

void TestReferences::image()
{
    f().addDocument(QStringLiteral("ab"));
    f().memo()->setSelStart(1);
    f().memo()->setSelLength(1);
    f().dialogs->fileAnswers << QStringLiteral("/pics/LOGO.GIF");
    f().tagButton(73)->click();
    const QString img = QStringLiteral("<IMG SRC=\"logo.gif\" ALT=\"[IMAGE]\">");
    // The selected "b" survives: the image goes in at the selection's start instead of replacing
    // it, and the caret lands right after the tag, at 1 + 34 = 35.
    QCOMPARE(f().memo()->text(), QStringLiteral("a") + img + QStringLiteral("b"));
    QCOMPARE(f().memo()->selStart(), 1 + int(img.size()));
    // Only forward slashes separate folders here: the text after the last one is kept whole,
    // backslashes and drive letter included, and put in lower case.
    QCOMPARE(orvex::builders::fileReference(QStringLiteral("/a/C:\\Dir\\X.GIF")),
             QStringLiteral("c:\\dir\\x.gif"));
}

void TestReferences::areaText_data()
{
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("right");
    QTest::addColumn<int>("bottom");
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("text");
    // clang-format off
    QTest::newRow("plain") << 10 << 20 << 110 << 80 << "page2.htm" << "<AREA SHAPE=RECT COORDS=\"10,20,110,80\" HREF=page2.htm>\r\n";
    // Coordinates are written as given, neither sorted nor clamped. The lowest int is spelled as a
    // subtraction because 2147483648 does not fit an int.
    QTest::newRow("negative, right of left") << -5 << 0 << -10 << -2147483647 - 1 << "" << "<AREA SHAPE=RECT COORDS=\"-5,0,-10,-2147483648\" HREF=>\r\n";
    // The link is neither quoted nor escaped, so spaces and quotation marks pass straight through.
    QTest::newRow("link as typed") << 0 << 0 << 0 << 0 << "a b\"c" << "<AREA SHAPE=RECT COORDS=\"0,0,0,0\" HREF=a b\"c>\r\n";
    // clang-format on
}

void TestReferences::areaText()
{
    QFETCH(int, left);
    QFETCH(int, top);
    QFETCH(int, right);
    QFETCH(int, bottom);
    QFETCH(QString, link);
    QFETCH(QString, text);
    QCOMPARE(orvex::builders::areaText({left, top, right, bottom}, link), text);
}

void TestReferences::areasFromDialog()
{
    f().addDocument(QString());
    TInputDlg &dialog = *f().inputDlg();
    QCOMPARE(dialog.left(), 0);
    QCOMPARE(dialog.link(), QString());
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Map Area Coordinates"));
    f().dialogs->dialogAnswers << [](QDialog &d) {
        child<orvex::TSpinEdit>(d, "spnLeft")->setValue(10);
        child<orvex::TSpinEdit>(d, "spnTop")->setValue(-20);
        child<orvex::TSpinEdit>(d, "spnRight")->setValue(110);
        child<orvex::TSpinEdit>(d, "spnBottom")->setValue(80);
        child<QLineEdit>(d, "txtLink")->setText(QStringLiteral("a.htm"));
        return int(QDialog::Accepted);
    };
    // Two more answers, for the second and third clicks. Each accepts only if the top value is
    // still -20, then adds an "x" to the kept link, giving "a.htmx" and "a.htmxx".
    for (int i = 0; i < 2; ++i) {
        f().dialogs->dialogAnswers << [](QDialog &d) {
            if (child<orvex::TSpinEdit>(d, "spnTop")->value() != -20) // the previous use's values
                return int(QDialog::Rejected);
            child<QLineEdit>(d, "txtLink")
                ->setText(child<QLineEdit>(d, "txtLink")->text() + QLatin1Char('x'));
            return int(QDialog::Accepted);
        };
    }
    for (int i = 0; i < 3; ++i)
        f().tagButton(75)->click();
    const QString line = QStringLiteral("<AREA SHAPE=RECT COORDS=\"10,-20,110,80\" HREF=%1>\r\n");
    QCOMPARE(f().memo()->text(), line.arg(QStringLiteral("a.htm")) +
                                     line.arg(QStringLiteral("a.htmx")) +
                                     line.arg(QStringLiteral("a.htmxx")));
    // The caret ends behind the inserted line break, which is why repeated clicks append areas in
    // order.
    QCOMPARE(f().memo()->selStart(), f().memo()->textLength());
}

void TestReferences::clearedCoordinateIsZero()
{
    f().addDocument(QString());
    TInputDlg &dialog = *f().inputDlg();
    child<orvex::TSpinEdit>(dialog, "spnLeft")->setValue(7);
    child<orvex::TSpinEdit>(dialog, "spnTop")->setValue(8);
    // Emptying the field must read as 0, not fall back to the earlier 7, and must not disturb the
    // neighbouring 8.
    child<orvex::TSpinEdit>(dialog, "spnLeft")->clear();
    QCOMPARE(dialog.left(), 0);
    QCOMPARE(dialog.top(), 8);
    QString typed = QStringLiteral("");
    // Calls the spin box's repair of unacceptable text directly, so no focus change is needed to
    // trigger it.
    child<orvex::TSpinEdit>(dialog, "spnLeft")->fixup(typed);
    QCOMPARE(typed, QStringLiteral("0"));

    // A refused key beeps and leaves the field as it was.
    const int beeps = orvex::beepCount();
    QTest::keyClick(child<orvex::TSpinEdit>(dialog, "spnTop"), Qt::Key_X);
    QCOMPARE(orvex::beepCount(), beeps + 1);
    QCOMPARE(dialog.top(), 8);
}

void TestReferences::cancelAndNoDocumentChangeNothing()
{
    // Without a document the three buttons must open neither a dialog nor a file dialog.
    for (const int tag : {62, 73, 75})
        f().tagButton(tag)->click();
    QVERIFY(f().dialogs->dialogsShown.isEmpty());
    QVERIFY(f().dialogs->fileDialogs.isEmpty());
    f().addDocument(QStringLiteral("ab"));
    for (const int tag : {62, 73, 75})
        f().tagButton(tag)->click();
    // With a document but no queued answers, buttons 62 and 75 each show a dialog; 73 asks for a
    // file instead and so is not counted here.
    QCOMPARE(f().dialogs->dialogsShown.size(), 2);
    QCOMPARE(f().memo()->text(), QStringLiteral("ab"));
}

QTEST_MAIN(TestReferences)
#include "tst_references.moc"
