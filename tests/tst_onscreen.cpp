// Every window opens wholly on screen, here on a screen made small by a
// desktop scale of 150 % (the offscreen screen of 800 by 600 pixels then
// offers 533 by 400).
#include "formfixture.h"
#include "project/tprojectdlg.h"
#include "tools/optionsdlg.h"
#include "ui/helpviewer.h"
#include "ui/onscreen.h"

#include <QApplication>
#include <QScreen>
#include <QStandardPaths>

// Checks the arithmetic that fits a window's frame into an area, then real windows shown one after
// another. The keeper works as an event filter on the application, so it has to be installed
// before the first window is shown; initTestCase() does that, as Qt Test runs it first. main()
// sets the scale earlier still, before the application exists.
class TestOnScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void fittedIntoArea_data();
    void fittedIntoArea();
    void windowsOpenOnScreen();

private:
    orvex::OnScreenKeeper m_keeper;
};

void TestOnScreen::initTestCase()
{
    qApp->installEventFilter(&m_keeper);
    // Unscaled, the screen would be 800 wide and the windows might fit without the keeper's help,
    // so the run stops here if the scale did not take.
    QVERIFY(QGuiApplication::primaryScreen()->availableGeometry().width() < 600);
}

void TestOnScreen::fittedIntoArea_data()
{
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QSize>("minimum");
    QTest::addColumn<QRect>("fitted");
    // The area is 400 by 300 at 100,50.
    QTest::newRow("inside") << QRect(150, 60, 100, 100) << QSize() << QRect(150, 60, 100, 100);
    // The area ends at 500 and 350. The frame would reach 550 and 400, so it moves back by 50 each
    // way and keeps its size.
    QTest::newRow("past the right and bottom")
        << QRect(450, 300, 100, 100) << QSize() << QRect(400, 250, 100, 100);
    QTest::newRow("before the left and top")
        << QRect(0, -20, 100, 100) << QSize() << QRect(100, 50, 100, 100);
    QTest::newRow("larger than the area")
        << QRect(120, 60, 640, 560) << QSize() << QRect(100, 50, 400, 300);
    QTest::newRow("exactly the area")
        << QRect(100, 50, 400, 300) << QSize() << QRect(100, 50, 400, 300);
    // The width cannot go below 427, so the frame starts at the area's left edge and sticks out by
    // 27 on the right.
    QTest::newRow("minimum wider than the area")
        << QRect(300, 60, 427, 100) << QSize(427, 100) << QRect(100, 60, 427, 100);
    QTest::newRow("minimum allows some shrinking")
        << QRect(0, 0, 600, 500) << QSize(450, 200) << QRect(100, 50, 450, 300);
}

void TestOnScreen::fittedIntoArea()
{
    QFETCH(QRect, frame);
    QFETCH(QSize, minimum);
    QFETCH(QRect, fitted);
    QCOMPARE(orvex::fittedIntoArea(frame, QRect(100, 50, 400, 300), minimum), fitted);
}

void TestOnScreen::windowsOpenOnScreen()
{
    FormFixture f;
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    auto check = [&](QWidget *window, const char *name) {
        QVERIFY2(QTest::qWaitForWindowExposed(window), name);
        QVERIFY2(screen.contains(window->frameGeometry()),
                 qPrintable(QStringLiteral("%1 at %2,%3 %4x%5")
                                .arg(QLatin1String(name))
                                .arg(window->frameGeometry().x())
                                .arg(window->frameGeometry().y())
                                .arg(window->frameGeometry().width())
                                .arg(window->frameGeometry().height())));
    };
    f.form->show();
    check(f.form.get(), "main window");
    f.form->projectDlg()->show();
    check(f.form->projectDlg(), "project window");
    f.form->helpViewer().showTopic(QStringLiteral("Contents"));
    check(&f.form->helpViewer(), "help window");
    orvex::TOptionsDlg *options = f.form->optionsDlg();
    // Placed so that only a narrow strip at its left would be on the screen; showing it has to
    // bring it back.
    options->move(screen.right() - 10, 10);
    options->show();
    check(options, "options window");
}

int main(int argc, char **argv)
{
    // Qt reads this when the application is created, hence a main() written out here instead of
    // QTEST_MAIN.
    qputenv("QT_SCALE_FACTOR", "1.5");
    QApplication app(argc, argv);
    TestOnScreen test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_onscreen.moc"
