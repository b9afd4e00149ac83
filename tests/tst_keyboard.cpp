// The main window from the keyboard alone: F6 round editor, tool bar and
// file tabs, and the keys inside the tool bar.
#include "formfixture.h"
#include "widgets.h"

#include <QApplication>
#include <QImage>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QToolButton>

class TestKeyboard : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void f6GoesRoundTheWindow();
    void toolBarCommandsKeepTheirMenuShortcuts();
    void toolBarKeys();
};

namespace {

// A key pressed wherever the keyboard focus is.
void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget *target = QApplication::focusWidget();
    QVERIFY(target);
    QTest::keyClick(target, key, modifiers);
}

void showWithText(FormFixture &f, const QString &text)
{
    f.form->show();
    f.addDocument(text);
    f.addDocument(QStringLiteral("second"), QStringLiteral("doc2"));
    f.form->documents().selectFileTab(0);
    QVERIFY(QTest::qWaitForWindowActive(f.form.get()));
    f.memo()->setFocus();
    QCOMPARE(QApplication::focusWidget(), f.memo());
}

} // namespace

// The actions that the find and print folders make carry the menus'
// shortcuts: Ctrl+R in the editor opens the find window with its replace
// part.
void TestKeyboard::toolBarCommandsKeepTheirMenuShortcuts()
{
    FormFixture f;
    showWithText(f, QStringLiteral("one two"));
    press(Qt::Key_R, Qt::ControlModifier);
    auto *window = f.form->findChild<QWidget *>(QStringLiteral("ReplaceDialog"));
    QVERIFY(window);
    QTRY_VERIFY(window->isVisible());
    QCOMPARE(f.memo()->text(), QStringLiteral("one two"));
}

void TestKeyboard::f6GoesRoundTheWindow()
{
    FormFixture f;
    showWithText(f, QStringLiteral("one two"));
    QWidget *fileTabs = child<orvex::TabSet>(*f.form, "FileTabs");

    press(Qt::Key_F6);
    QCOMPARE(QApplication::focusWidget(), f.form->tagButton(1));
    press(Qt::Key_F6);
    QCOMPARE(QApplication::focusWidget(), fileTabs);
    // Arrows on the tabs change the document and stay on the tabs.
    press(Qt::Key_Right);
    QCOMPARE(f.form->documents().CurrIndex(), 1);
    QCOMPARE(QApplication::focusWidget(), fileTabs);
    press(Qt::Key_F6);
    QCOMPARE(QApplication::focusWidget(), f.memo());
    QCOMPARE(f.memo()->text(), QStringLiteral("second"));

    // Backwards with Shift; Esc on the tabs goes back to the editor.
    press(Qt::Key_F6, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), fileTabs);
    press(Qt::Key_F6, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), f.form->tagButton(1));
    press(Qt::Key_F6);
    press(Qt::Key_Escape);
    QCOMPARE(QApplication::focusWidget(), f.memo());
    QCOMPARE(f.memo()->text(), QStringLiteral("second")); // nothing typed on the way
}

void TestKeyboard::toolBarKeys()
{
    FormFixture f;
    showWithText(f, QStringLiteral("one two"));
    auto focusIsOn = [&](int tag) { return QApplication::focusWidget() == f.form->tagButton(tag); };

    press(Qt::Key_F6);
    QVERIFY(focusIsOn(1));
    // The button with the keyboard looks it.
    const QImage focused = f.form->tagButton(1)->grab().toImage();
    press(Qt::Key_Right);
    QVERIFY(f.form->tagButton(1)->grab().toImage() != focused);
    press(Qt::Key_Left);
    press(Qt::Key_Left); // the first button stays
    QVERIFY(focusIsOn(1));
    press(Qt::Key_Right);
    QVERIFY(focusIsOn(2));
    press(Qt::Key_End);
    QVERIFY(focusIsOn(20));
    press(Qt::Key_Right); // so does the last
    QVERIFY(focusIsOn(20));
    press(Qt::Key_Home);
    QVERIFY(focusIsOn(1));

    // Pages: Logical, then back round to the last page, HTML5.
    press(Qt::Key_PageDown, Qt::ControlModifier);
    QVERIFY(focusIsOn(21));
    QCOMPARE(child<orvex::TabSet>(*f.form, "ToolBarTabs")->tabIndex(), 1);
    QCOMPARE(child<QStackedWidget>(*f.form, "Notebook1")->currentIndex(), 1);
    press(Qt::Key_PageUp, Qt::ControlModifier);
    press(Qt::Key_PageUp, Qt::ControlModifier);
    QVERIFY(focusIsOn(107));
    QCOMPARE(child<QStackedWidget>(*f.form, "Notebook1")->currentIndex(), 10);
    // Round again to Physical.
    for (int i = 0; i < 3; ++i)
        press(Qt::Key_PageDown, Qt::ControlModifier);
    QVERIFY(focusIsOn(32));

    // Return runs Bold on the editor's selection and hands the keyboard back.
    f.memo()->setSelStart(4);
    f.memo()->setSelLength(3);
    press(Qt::Key_Return);
    QCOMPARE(f.memo()->text(), QStringLiteral("one <B>two</B>"));
    QCOMPARE(QApplication::focusWidget(), f.memo());

    // F6 comes back to the page on view; Space runs Italic.
    press(Qt::Key_F6);
    QVERIFY(focusIsOn(32));
    press(Qt::Key_Right);
    f.memo()->setSelStart(0);
    f.memo()->setSelLength(3);
    press(Qt::Key_Space);
    QCOMPARE(f.memo()->text(), QStringLiteral("<I>one</I> <B>two</B>"));
    QCOMPARE(QApplication::focusWidget(), f.memo());
    press(Qt::Key_X); // the keyboard types in the editor again
    QVERIFY(f.memo()->text().contains(u'x'));
}

QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
