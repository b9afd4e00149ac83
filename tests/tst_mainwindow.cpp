// The main window: its menu, tool-bar pages and keys, the tag buttons, the
// keyword menu, the right-click help and the about window.
#include "app/tsplash.h"
#include "formfixture.h"
#include "project/tprojectdlg.h"
#include "spelling/spellingwindow.h"
#include "tags/tchardlg.h"
#include "tools/findinfiles.h"
#include "tools/findreplace.h"
#include "tools/linkcheckpanel.h"
#include "tools/optionsdlg.h"
#include "tools/pagecheckpanel.h"
#include "tools/ttemplatesdlg.h"
#include "ui/beep.h"
#include "ui/helpviewer.h"
#include "ui/tabset.h"
#include "widgets.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QGroupBox>
#include <QLabel>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QWidgetAction>

#include <functional>

using orvex::TForm1;
using namespace Qt::StringLiterals;

class TestMainWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void menuItems_data();
    void menuItems();
    void menuOrder();
    void wholeMenuBar();
    void menuItemsAreTheirHandlersActions_data();
    void menuItemsAreTheirHandlersActions();
    void toolBarTabs();
    void ctrlKeysSelectPages_data();
    void ctrlKeysSelectPages();
    void ctrlAIsCloseAllNotFrames();
    void undoAndRedo();
    void menuMnemonicsGoFirst();
    void mnemonicsDifferWithinAMenu_data();
    void mnemonicsDifferWithinAMenu();
    void mnemonicsDifferWithinAWindow();
    void clickingSelectedTabKeepsPage();
    void buttonClickWrapsSelection();
    void genericButtonWithoutDocumentBeeps();
    void keywordMenu();
    void keywordInsertsAtCaret();
    void rightClickHelp_data();
    void rightClickHelp();
    void helpContentsAndUnknownTopic();
    void f1OnAHighlightedMenuItem_data();
    void f1OnAHighlightedMenuItem();
    void aboutWindow();
    void aboutWindowRealDialog();
    void everyControlHasAnAccessibleName();
    void everyWindowsControlsHaveAccessibleNames();
};

void TestMainWindow::menuItems_data()
{
    // The columns are the menu's object name, the item's object name, the caption with its "&",
    // and the shortcut in text form, empty where there is none.
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("shortcut");
    // clang-format off
    const char *rows[][4] = {
        {"File1", "OpenProject1", "Open Project...", ""},
        {"File1", "SaveProject1", "Save Project", ""},
        {"File1", "SaveProjectAs1", "Save Project As...", ""},
        {"File1", "CloseProject1", "Close Project", ""},
        {"File1", "New1", "&New File", "Ctrl+N"},
        {"File1", "Open1", "&Open File...", "Ctrl+O"},
        {"File1", "Save1", "&Save File", "Ctrl+S"},
        {"File1", "SaveAs1", "Save File &As...", ""},
        {"File1", "Close1", "&Close File", "Ctrl+F4"},
        {"File1", "Print1", "&Print", "Ctrl+P"},
        {"File1", "CloseAll1", "Close &All", "Ctrl+A"},
        {"File1", "Exit1", "&Exit", ""},
        {"Edit1", "Undo1", "&Undo", "Ctrl+Z"},
        {"Edit1", "Redo1", "&Redo", "Ctrl+Shift+Z"},
        {"Edit1", "Cut1", "Cu&t", "Ctrl+X"},
        {"Edit1", "Copy1", "&Copy", "Ctrl+C"},
        {"Edit1", "Paste1", "&Paste", "Ctrl+V"},
        {"Edit1", "ClearAll1", "Clear &All", ""},
        {"Edit1", "SelectAll1", "&Select All", ""},
        {"Search1", "Find1", "&Find...", "Ctrl+F"},
        {"Search1", "Replace1", "&Replace...", "Ctrl+R"},
        {"View1", "ProjectManager1", "&Project Manager", "F11"},
        {"View1", "SpecialCharacters1", "&Special Characters", "F12"},
        {"Attribute1", "Title1", "&Title", ""},
        {"Attribute1", "Background1", "&Background Color", ""},
        {"Attribute1", "BackgroundGif1", "Background &Graphic", ""},
        {"Attribute1", "Watermark1", "&Watermark", ""},
        {"Attribute1", "TextColor1", "Text &Color", ""},
        {"Attribute1", "LinkColor1", "&Link Color", ""},
        {"Attribute1", "ALinkColor1", "&Active Link Color", ""},
        {"Attribute1", "VLinkColor1", "&Visited Link Color", ""},
        {"Attribute1", "Options1", "&Options...", ""},
        {"Attribute1", "UpdateImageSizes1", "Update &Image Sizes", ""},
        {"Help1", "Contents1", "&Contents", "F1"},
        {"Help1", "About1", "&About", ""},
    };
    // clang-format on
    for (const auto &row : rows)
        QTest::newRow(row[1]) << row[0] << row[1] << row[2] << row[3];
}

void TestMainWindow::menuItems()
{
    QFETCH(QString, menu);
    QFETCH(QString, item);
    QFETCH(QString, caption);
    QFETCH(QString, shortcut);
    FormFixture fixture;
    auto *qmenu = fixture.form->findChild<QMenu *>(menu);
    QVERIFY(qmenu);
    auto *action = fixture.form->findChild<QAction *>(item);
    QVERIFY(action);
    // findChild() searches the whole window, so finding the item does not yet show that it stands
    // in this menu.
    QVERIFY(qmenu->actions().contains(action));
    QCOMPARE(action->text(), caption);
    // An empty text gives an empty key sequence, which equals that of an action without a
    // shortcut; such rows therefore also check that no key was added.
    QCOMPARE(action->shortcut(), QKeySequence(shortcut));
}

// The items that the tool bar's folders make stand where the menus had them.
void TestMainWindow::menuOrder()
{
    FormFixture fixture;
    // Returns the object names of the first items of a menu, with "-" for a separator. The menu
    // must have at least that many items, since first() does not allow a larger count.
    const auto items = [&fixture](const char *menu, qsizetype count) {
        QStringList names;
        for (const QAction *action : child<QMenu>(*fixture.form, menu)->actions().first(count))
            names << (action->isSeparator() ? QStringLiteral("-") : action->objectName());
        return names;
    };
    // Sixteen items reach as far as Exit; the separator and the recent files below it are left to
    // wholeMenuBar().
    QCOMPARE(items("File1", 16),
             QStringList({"OpenProject1", "SaveProject1", "SaveProjectAs1", "CloseProject1",
                          "CheckProjectLinks1", "-", "New1", "Open1", "Save1", "SaveAs1", "Close1",
                          "-", "Print1", "-", "CloseAll1", "Exit1"}));
    QCOMPARE(items("Search1", 9),
             QStringList({"Find1", "Replace1", "FindInFiles1", "CheckLinks1", "-", "GoToLine1",
                          "MatchingTag1", "-", "Spelling1"}));
    // The count of 13 stops before the Encoding and Line Ends submenus, which end this menu.
    QCOMPARE(items("Attribute1", 13),
             QStringList({"Title1", "Background1", "BackgroundGif1", "Watermark1", "TextColor1",
                          "LinkColor1", "ALinkColor1", "VLinkColor1", "-", "Options1", "-",
                          "CheckPage1", "UpdateImageSizes1"}));
    QVERIFY(fixture.form->action("Watermark1")->isCheckable());
}

// Every item of the menu bar, walked as a screen reader would: its place,
// object name, caption, shortcut, state and help context, with no document
// and with one.
static QString menuBarListing(const QMenuBar &bar)
{
    QString listing;
    // A std::function rather than auto, because the lambda has to call itself by name for
    // submenus.
    const std::function<void(const QMenu &, int)> walk = [&](const QMenu &menu, int depth) {
        for (const QAction *item : menu.actions()) {
            // Two blanks for each level: an item of a menu has two, an item of the Line Ends
            // submenu has four.
            listing += QString(depth * 2, QLatin1Char(' '));
            if (item->isSeparator()) {
                listing += QLatin1String("-\n");
                continue;
            }
            // The seven texts are filled in together and the number afterwards, as the form of
            // arg() that takes several values accepts only strings. Print gives
            // "Print1|&Print|Ctrl+P|on|0". An item without the helpContext property also reads as
            // 0.
            listing += QStringLiteral("%1|%2|%3|%4%5%6%7|%8\n")
                           .arg(item->objectName(), item->text(),
                                item->shortcut().toString(QKeySequence::PortableText),
                                item->isEnabled() ? QStringLiteral("on") : QStringLiteral("off"),
                                item->isVisible() ? QString() : QStringLiteral(" hidden"),
                                item->isCheckable() ? QStringLiteral(" checkable") : QString(),
                                item->isChecked() ? QStringLiteral(" checked") : QString())
                           .arg(item->property("helpContext").toInt());
            // Only an item that opens a submenu has a menu here; its own line comes first and its
            // items follow one level deeper.
            if (item->menu())
                walk(*item->menu(), depth + 1);
        }
    };
    for (const QAction *top : bar.actions()) {
        // Each entry of the bar has to own a menu, since the pointer is used without a test.
        listing += QStringLiteral("%1 %2\n").arg(top->menu()->objectName(), top->text());
        walk(*top->menu(), 1);
    }
    return listing;
}

void TestMainWindow::wholeMenuBar()
{
    // clang-format off
    const QString withoutDocument = QStringLiteral(R"(File1 &File
  OpenProject1|Open Project...||on|20
  SaveProject1|Save Project||on|20
  SaveProjectAs1|Save Project As...||on|20
  CloseProject1|Close Project||on|20
  CheckProjectLinks1|Check Links||on|130
  -
  New1|&New File|Ctrl+N|on|10
  Open1|&Open File...|Ctrl+O|on|10
  Save1|&Save File|Ctrl+S|on|10
  SaveAs1|Save File &As...||on|10
  Close1|&Close File|Ctrl+F4|on|10
  -
  Print1|&Print|Ctrl+P|on|0
  -
  CloseAll1|Close &All|Ctrl+A|on|0
  Exit1|&Exit||on|0
  -
  recentdoc11|||off hidden|10
  recentdoc21|||off hidden|10
  recentdoc31|||off hidden|10
  recentdoc41|||off hidden|10
Edit1 &Edit
  Undo1|&Undo|Ctrl+Z|on|0
  Redo1|&Redo|Ctrl+Shift+Z|on|0
  -
  Cut1|Cu&t|Ctrl+X|on|0
  Copy1|&Copy|Ctrl+C|on|0
  Paste1|&Paste|Ctrl+V|on|0
  -
  ClearAll1|Clear &All||on|0
  SelectAll1|&Select All||on|0
Search1 &Search
  Find1|&Find...|Ctrl+F|on|0
  Replace1|&Replace...|Ctrl+R|on|0
  FindInFiles1|Find in F&iles...|Ctrl+Shift+F|on|110
  CheckLinks1|Check &Links...||on|130
  -
  GoToLine1|&Go to Line...|Ctrl+G|on|50
  MatchingTag1|&Matching Tag|Ctrl+]|on|50
  -
  Spelling1|&Spelling...|F7|on|90
View1 &View
  ProjectManager1|&Project Manager|F11|on|0
  SpecialCharacters1|&Special Characters|F12|on|0
  PreviewInBrowser1|Preview in &Browser|F9|on|60
  LineNumbers1|&Line Numbers||on checkable|50
Attribute1 &Document
  Title1|&Title||on|0
  Background1|&Background Color||on|0
  BackgroundGif1|Background &Graphic||on|0
  Watermark1|&Watermark||on checkable|0
  TextColor1|Text &Color||on|0
  LinkColor1|&Link Color||on|0
  ALinkColor1|&Active Link Color||on|0
  VLinkColor1|&Visited Link Color||on|0
  -
  Options1|&Options...||on|0
  -
  CheckPage1|Check &Page||on|60
  UpdateImageSizes1|Update &Image Sizes||on|150
  EncodingMenu1|&Encoding||off|40
  LineEndsMenu1|Line E&nds||off|100
    LineEndsCrLf1|CR LF||on checkable|100
    LineEndsLf1|LF||on checkable|100
Help1 &Help
  Contents1|&Contents|F1|on|0
  -
  About1|&About||on|0
)");
    // clang-format on
    FormFixture fixture;
    // The listing is compared as one text, so an added, moved or renamed item, or a changed key or
    // help context, needs a change in the text above.
    const QMenuBar &bar = *child<QMenuBar>(*fixture.form, "MainMenu1");
    fixture.form->Timer1Timer(); // the status line's tick sets the submenus' state
    QCOMPARE(menuBarListing(bar), withoutDocument);

    // A page without a line break counts as CR LF, so that item becomes checked.
    fixture.addDocument(QStringLiteral("<p>"));
    // The submenus follow the document only when the timer's handler runs; it is called directly
    // here, so the test need not wait for a tick.
    fixture.form->Timer1Timer();
    QString withDocument = withoutDocument;
    // These three replacements are all that a document may change in the menus. Each text searched
    // for stands once in the listing, so nothing else is altered with it.
    withDocument.replace(QLatin1String("&Encoding||off"), QLatin1String("&Encoding||on"))
        .replace(QLatin1String("Line E&nds||off"), QLatin1String("Line E&nds||on"))
        .replace(QLatin1String("CR LF||on checkable"),
                 QLatin1String("CR LF||on checkable checked"));
    QCOMPARE(menuBarListing(bar), withDocument);
}

// Each menu item is the action that its handler's name runs.
void TestMainWindow::menuItemsAreTheirHandlersActions_data()
{
    // Most handlers are the item's name with "Click" added. Cut, Copy and Paste run the tool-bar
    // buttons' handlers, and ProjectManager1 runs ShowProjectInfo1Click.
    QTest::addColumn<QString>("item");
    QTest::addColumn<QByteArray>("handler");
    // clang-format off
    const char *rows[][2] = {
        {"OpenProject1", "OpenProject1Click"}, {"SaveProject1", "SaveProject1Click"},
        {"SaveProjectAs1", "SaveProjectAs1Click"}, {"CloseProject1", "CloseProject1Click"},
        {"New1", "New1Click"}, {"Open1", "Open1Click"}, {"Save1", "Save1Click"},
        {"SaveAs1", "SaveAs1Click"}, {"Close1", "Close1Click"}, {"Print1", "Print1Click"},
        {"CloseAll1", "CloseAll1Click"}, {"Exit1", "Exit1Click"},
        {"Undo1", "Undo1Click"}, {"Redo1", "Redo1Click"}, {"Cut1", "CutBtnClick"},
        {"Copy1", "CopyBtnClick"}, {"Paste1", "PasteBtnClick"}, {"ClearAll1", "ClearAll1Click"},
        {"SelectAll1", "SelectAll1Click"}, {"Find1", "Find1Click"}, {"Replace1", "Replace1Click"},
        {"FindInFiles1", "FindInFiles1Click"}, {"GoToLine1", "GoToLine1Click"},
        {"MatchingTag1", "MatchingTag1Click"}, {"Spelling1", "Spelling1Click"},
        {"ProjectManager1", "ShowProjectInfo1Click"},
        {"SpecialCharacters1", "SpecialCharacters1Click"},
        {"PreviewInBrowser1", "PreviewInBrowser1Click"}, {"LineNumbers1", "LineNumbers1Click"},
        {"Title1", "Title1Click"}, {"Background1", "Background1Click"},
        {"BackgroundGif1", "BackgroundGif1Click"}, {"Watermark1", "Watermark1Click"},
        {"TextColor1", "TextColor1Click"}, {"LinkColor1", "LinkColor1Click"},
        {"ALinkColor1", "ALinkColor1Click"}, {"VLinkColor1", "VLinkColor1Click"},
        {"Options1", "Options1Click"}, {"CheckPage1", "CheckPage1Click"},
        {"Contents1", "Contents1Click"}, {"About1", "About1Click"},
    };
    // clang-format on
    for (const auto &row : rows)
        QTest::newRow(row[0]) << QString::fromLatin1(row[0]) << QByteArray(row[1]);
}

void TestMainWindow::menuItemsAreTheirHandlersActions()
{
    QFETCH(QString, item);
    QFETCH(QByteArray, handler);
    FormFixture fixture;
    // Looks the action up by its handler's name; a name without an action gives null, which the
    // next line reports with that name.
    QAction *action = fixture.form->commands().action(orvex::CommandId(handler.constData()));
    QVERIFY2(action, handler.constData());
    // Compares the pointers: two actions with the same caption would not do, because state such as
    // enabled or checked would then have to be kept twice.
    QCOMPARE(action, child<QAction>(*fixture.form, qPrintable(item)));
    // The window as parent lets findChild() reach the action and deletes it along with the window.
    QCOMPARE(action->parent(), fixture.form.get());
}

void TestMainWindow::toolBarTabs()
{
    FormFixture fixture;
    QCOMPARE(child<orvex::TabSet>(*fixture.form, "ToolBarTabs")->captions(),
             QStringList({"D&ocument", "&Logical", "Ph&ysical", "&Block", "Lin&ks/Lists", "&Images",
                          "&Tables", "Forms&+", "Fr&ames", "&Misc", "HTML&5"}));
    QCOMPARE(child<QStackedWidget>(*fixture.form, "Notebook1")->count(), 11);
    QCOMPARE(child<orvex::TabSet>(*fixture.form, "ToolBarTabs")->tabIndex(), 0);
    // These are the pages' object names, which are not always the tab captions: the Misc tab shows
    // the page "Other", and "Forms+" shows "Forms".
    const QStringList pages = {"Document", "Logical", "Physical", "Block", "Links/Lists", "Images",
                               "Tables",   "Forms",   "Frames",   "Other", "HTML5"};
    // The number of buttons on each page, in the same order as the names above.
    const int counts[] = {20, 11, 17, 13, 11, 4, 5, 10, 3, 11, 18};
    for (int i = 0; i < 11; ++i) {
        child<orvex::TabSet>(*fixture.form, "ToolBarTabs")
            ->setTabIndex(i); // a page's buttons are made when it is first shown
        // Ties each tab to the page with the same index; a page put in at the wrong place would
        // show under another tab's caption.
        QCOMPARE(child<QStackedWidget>(*fixture.form, "Notebook1")->widget(i)->objectName(),
                 pages[i]);
        QCOMPARE(child<QStackedWidget>(*fixture.form, "Notebook1")
                     ->widget(i)
                     ->findChildren<QToolButton *>()
                     .size(),
                 counts[i]);
    }
    // In one row, 24 pixels apart, from x = 4.
    QCOMPARE(fixture.form->tagButton(32)->pos(), QPoint(4, 4));
    QCOMPARE(fixture.form->tagButton(33)->pos(), QPoint(28, 4));
    // Button 104 is the ninth in its row, eight steps of 24 from the first, which gives x = 196.
    QCOMPARE(fixture.form->tagButton(104)->pos(), QPoint(4 + 8 * 24, 4));
}

void TestMainWindow::ctrlKeysSelectPages_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("page");
    const int ctrl = int(Qt::ControlModifier);
    // The last column is the index of the page, counted from 0 in the order of the tabs. Frames,
    // at 8, has no key here, as Ctrl+A belongs to Close All.
    QTest::newRow("Ctrl+D") << int(Qt::Key_D) << ctrl << 0;
    QTest::newRow("Ctrl+L") << int(Qt::Key_L) << ctrl << 1;
    QTest::newRow("Ctrl+Y") << int(Qt::Key_Y) << ctrl << 2;
    QTest::newRow("Ctrl+B") << int(Qt::Key_B) << ctrl << 3;
    QTest::newRow("Ctrl+K") << int(Qt::Key_K) << ctrl << 4;
    QTest::newRow("Ctrl+I") << int(Qt::Key_I) << ctrl << 5;
    QTest::newRow("Ctrl+T") << int(Qt::Key_T) << ctrl << 6;
    QTest::newRow("Ctrl+M") << int(Qt::Key_M) << ctrl << 9;
    // With Shift or Alt added, or without Ctrl, the T key must select nothing, so page 2, where
    // the test begins, is still expected.
    QTest::newRow("Ctrl+Shift+T") << int(Qt::Key_T) << int(Qt::ControlModifier | Qt::ShiftModifier)
                                  << 2;
    QTest::newRow("Ctrl+Alt+T") << int(Qt::Key_T) << int(Qt::ControlModifier | Qt::AltModifier)
                                << 2;
    QTest::newRow("plain T") << int(Qt::Key_T) << 0 << 2;
}

void TestMainWindow::ctrlKeysSelectPages()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, page);
    FormFixture fixture;
    fixture.form->show();
    fixture.addDocument(QStringLiteral("abc"));
    fixture.memo()->setSelStart(1);
    // Begins on page 2, so that a key that selects any other page has to move it.
    child<orvex::TabSet>(*fixture.form, "ToolBarTabs")->setTabIndex(2);
    const QString before = fixture.memo()->text();
    // The key goes to the editor, where the user's focus would be, so the page key has to work
    // although the memo is the widget that receives it.
    QTest::keyClick(fixture.memo(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(child<QStackedWidget>(*fixture.form, "Notebook1")->currentIndex(), page);
    // The tabs and the page stack are separate widgets and have to move together, whichever way
    // the page was chosen.
    QCOMPARE(child<orvex::TabSet>(*fixture.form, "ToolBarTabs")->tabIndex(), page);
    // Only Ctrl with the letter must leave the text alone. The plain T is ordinary typing and
    // changes it.
    if (modifiers == int(Qt::ControlModifier))
        QCOMPARE(fixture.memo()->text(), before); // the editor received nothing
}

void TestMainWindow::ctrlAIsCloseAllNotFrames()
{
    FormFixture fixture;
    fixture.form->show();
    fixture.form->activateWindow();
    // A menu shortcut works only in the active window, so the key must not be sent before the
    // window is active.
    QVERIFY(QTest::qWaitForWindowActive(fixture.form.get()));
    fixture.addDocument(QStringLiteral("abc"));
    fixture.memo()->setFocus();
    bool closeAllRan = false;
    // Listens to the action itself, so the test sees that the menu item ran and not merely that
    // the document went away.
    connect(child<QAction>(*fixture.form, "CloseAll1"), &QAction::triggered, this,
            [&] { closeAllRan = true; });
    QTest::keyClick(fixture.memo(), Qt::Key_A, Qt::ControlModifier);
    QVERIFY(closeAllRan);
    // Index 8 is the Frames page, whose caption "Fr&ames" has the same letter A.
    QVERIFY(child<QStackedWidget>(*fixture.form, "Notebook1")->currentIndex() != 8);
}

// The items and their keys take one step each, never two.
void TestMainWindow::undoAndRedo()
{
    FormFixture fixture;
    fixture.form->show();
    fixture.form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(fixture.form.get()));
    fixture.addDocument(QStringLiteral("abc"));
    orvex::TMemo *memo = fixture.memo();
    memo->setFocus();
    // A cursor on the document makes changes that can be undone, without sending any keys to the
    // editor.
    QTextCursor cursor(memo->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QStringLiteral("d"));
    // The line break between the letters keeps "e" a step of its own; typed directly behind "d" it
    // could join that step, and one undo would take both.
    cursor.insertBlock();
    cursor.insertText(QStringLiteral("e"));
    QCOMPARE(memo->text(), QStringLiteral("abcd\r\ne"));
    QTest::keyClick(memo, Qt::Key_Z, Qt::ControlModifier);
    // One step takes back only the "e". If the editor and the menu item both answered the key, the
    // line break would be gone too.
    QCOMPARE(memo->text(), QStringLiteral("abcd\r\n"));
    QTest::keyClick(memo, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(memo->text(), QStringLiteral("abcd\r\ne"));
    // The same two steps by way of the menu items, from the same text, so keys and items are shown
    // to act alike.
    child<QAction>(*fixture.form, "Undo1")->trigger();
    QCOMPARE(memo->text(), QStringLiteral("abcd\r\n"));
    child<QAction>(*fixture.form, "Redo1")->trigger();
    QCOMPARE(memo->text(), QStringLiteral("abcd\r\ne"));
}

// No tool-bar tab shares its Alt key with a menu of the menu bar, so that
// Alt and a menu's letter open that menu at once.
void TestMainWindow::menuMnemonicsGoFirst()
{
    FormFixture fixture;
    const auto mnemonicOf = [](const QString &caption) { return QKeySequence::mnemonic(caption); };
    QList<QKeySequence> menus;
    for (QAction *menu : fixture.form->menuBar()->actions()) {
        if (!menu->text().isEmpty())
            menus << mnemonicOf(menu->text());
    }
    // Makes sure that the list was really filled. Alt+D is the menu "&Document", which is why the
    // tab of that name is written "D&ocument".
    QVERIFY(menus.contains(QKeySequence(Qt::ALT | Qt::Key_D)));
    for (const QString &caption : child<orvex::TabSet>(*fixture.form, "ToolBarTabs")->captions()) {
        const QKeySequence key = mnemonicOf(caption);
        // A caption without "&" has an empty key sequence and cannot clash with a menu.
        QVERIFY2(key.isEmpty() || !menus.contains(key), qPrintable(caption));
    }
}

// The letters that two captions of one list share, as "A" or "A, E".
static QString sharedMnemonics(const QStringList &captions)
{
    // Counts by letter. A QMap keeps its keys sorted, so the result has the same order on each run
    // and can be compared as text.
    QMap<QString, int> uses;
    for (const QString &caption : captions) {
        const QKeySequence key = QKeySequence::mnemonic(caption);
        // Captions without a mnemonic are left out; counted, they would all share the empty key
        // and be reported as a clash.
        if (!key.isEmpty())
            ++uses[key.toString(QKeySequence::PortableText).remove(u"Alt+"_s)];
    }
    QStringList shared;
    for (auto use = uses.cbegin(); use != uses.cend(); ++use) {
        if (use.value() > 1)
            shared << use.key();
    }
    return shared.join(u", "_s);
}

// Alt and a letter in an open menu runs one item at once only if no other
// item of that menu has the letter. The File menu's Save File As and Close
// All have always shared theirs.
void TestMainWindow::mnemonicsDifferWithinAMenu_data()
{
    // An empty menu name stands for the menu bar itself. The second column holds the letters that
    // may be shared, empty where there must be none.
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("shared");
    QTest::newRow("menu bar") << QString() << QString();
    QTest::newRow("File") << u"File1"_s << u"A"_s;
    for (const char *menu : {"Edit1", "Search1", "View1", "Attribute1", "Help1"})
        QTest::newRow(menu) << QString::fromLatin1(menu) << QString();
    // ListBox1 is a widget of the project window and not a menu, so the test reads the actions
    // attached to it.
    QTest::newRow("project list") << u"ListBox1"_s << QString();
}

void TestMainWindow::mnemonicsDifferWithinAMenu()
{
    QFETCH(QString, menu);
    QFETCH(QString, shared);
    FormFixture fixture;
    fixture.addDocument(u"<P>a page</P>"_s);
    QList<QAction *> items;
    if (menu.isEmpty())
        items = fixture.form->menuBar()->actions();
    else if (menu == u"ListBox1")
        items = child<QWidget>(*fixture.form->projectDlg(), "ListBox1")->actions();
    else
        items = child<QMenu>(*fixture.form, qPrintable(menu))->actions();
    QStringList captions;
    for (const QAction *item : std::as_const(items)) {
        // Hidden items cannot be chosen by a letter, so they do not count until they are shown.
        if (!item->isSeparator() && item->isVisible())
            captions << item->text();
    }
    // With fewer than two captions nothing can be shared, and the comparison below would pass
    // without having tested anything.
    QVERIFY(captions.size() > 1);
    QCOMPARE(sharedMnemonics(captions), shared);
}

// The captions a window shows at one time: its buttons, the labels that
// lead to a control, group titles and tab titles.
static QStringList shownCaptions(QWidget &window)
{
    QStringList captions;
    for (QWidget *control : window.findChildren<QWidget *>()) {
        // Asks whether the control would show if the window did. The windows here need not be
        // open, and controls on the unselected pages of a tab widget are left out.
        if (!control->isVisibleTo(&window))
            continue;
        if (auto *button = qobject_cast<QAbstractButton *>(control))
            captions << button->text();
        else if (auto *label = qobject_cast<QLabel *>(control); label && label->buddy())
            captions << label->text();
        else if (auto *group = qobject_cast<QGroupBox *>(control))
            captions << group->title();
        else if (auto *tabs = qobject_cast<QTabWidget *>(control)) {
            // All titles of a tab widget can be seen at once, so they count on whichever page is
            // selected.
            for (int index = 0; index < tabs->count(); ++index)
                captions << tabs->tabText(index);
        }
    }
    return captions;
}

// Alt and a letter reaches one control of a window, on each of its pages.
void TestMainWindow::mnemonicsDifferWithinAWindow()
{
    FormFixture fixture;
    orvex::TForm1 &form = *fixture.form;
    // The windows come from the form's own accessors, so they are tested as the program sets them
    // up.
    const QList<QWidget *> windows = {
        form.optionsDlg(),     form.projectDlg(),     form.replaceDialog(),    form.templatesDlg(),
        form.charDlg(),        form.findInFilesDlg(), form.findInFilesPanel(), form.linkCheckDlg(),
        form.linkCheckPanel(), form.pageCheckPanel(), form.spellingWindow(),
    };
    for (QWidget *window : windows) {
        const QList<QTabWidget *> paged = window->findChildren<QTabWidget *>();
        // A window without a tab widget is checked once, as if it had a single page. Otherwise the
        // first tab widget found sets the number of rounds.
        const int pages = paged.isEmpty() ? 1 : int(paged.first()->count());
        for (int page = 0; page < pages; ++page) {
            // The page has to be selected before the captions are collected, since shownCaptions()
            // skips what lies on the others.
            if (!paged.isEmpty())
                paged.first()->setCurrentIndex(page);
            const QStringList captions = shownCaptions(*window);
            // On failure the message names the window and the page and lists its captions, from
            // which the shared letter can be seen.
            QVERIFY2(sharedMnemonics(captions).isEmpty(),
                     qPrintable(window->objectName() + u' ' + QString::number(page) + u": "_s +
                                captions.join(u" | "_s)));
        }
    }
}

void TestMainWindow::clickingSelectedTabKeepsPage()
{
    FormFixture fixture;
    orvex::TabSet *tabs = child<orvex::TabSet>(*fixture.form, "ToolBarTabs");
    int clicks = 0;
    connect(tabs, &orvex::TabSet::tabClicked, this, [&] { ++clicks; });
    tabs->setTabIndex(3);
    // Choosing the tab that is already selected sends no second signal, so the count stays at 1,
    // and the page must not be switched off or changed.
    tabs->setTabIndex(3);
    QCOMPARE(clicks, 1);
    QCOMPARE(child<QStackedWidget>(*fixture.form, "Notebook1")->currentIndex(), 3);
}

void TestMainWindow::buttonClickWrapsSelection()
{
    FormFixture fixture;
    fixture.form->show();
    fixture.addDocument(QStringLiteral("make this bold"));
    // "make this " has ten characters, so the selection is exactly the word "bold".
    fixture.memo()->setSelStart(10);
    fixture.memo()->setSelLength(4);
    // Selecting the page first makes its buttons and brings button 32 into view for the click.
    child<orvex::TabSet>(*fixture.form, "ToolBarTabs")->setTabIndex(2);
    QTest::mouseClick(fixture.form->tagButton(32), Qt::LeftButton);
    QCOMPARE(fixture.memo()->text(), QStringLiteral("make this <B>bold</B>"));
    // The caret stands before the end tag: 10 for the text in front, 3 for "<B>" and 4 for "bold"
    // make 17.
    QCOMPARE(fixture.memo()->selStart(), 17);
    QVERIFY(fixture.memo()->modified());
}

void TestMainWindow::genericButtonWithoutDocumentBeeps()
{
    FormFixture fixture;
    // The counter runs on through the whole program, so only the difference from this value means
    // anything.
    const int before = orvex::beepCount();
    fixture.form->TagBtnClick(32);
    QCOMPARE(orvex::beepCount(), before + 1);
    // A button with a command of its own does nothing without a document.
    QTest::mouseClick(fixture.form->tagButton(65), Qt::LeftButton);
    // The count is still the one after the first beep, so the second button was silent.
    QCOMPARE(orvex::beepCount(), before + 1);
    // An index of -1 means that no document is open; neither button may have made one.
    QCOMPARE(fixture.form->documents().CurrIndex(), -1);
}

void TestMainWindow::keywordMenu()
{
    FormFixture fixture;
    QMenu *menu = fixture.form->keywordPopup();
    // The pattern and the search among direct children keep out the menu's other actions. The
    // items come in the order they were added, which the indexes below rely on.
    const QList<QAction *> items = menu->findChildren<QAction *>(
        QRegularExpression(QStringLiteral("^ACTION\\d+$")), Qt::FindDirectChildrenOnly);
    QCOMPARE(items.size(), 67);
    // Attribute names carry a blank in front and "=" behind, ready to go into a tag, while values
    // such as "absbottom" are bare.
    QCOMPARE(items.first()->text(), QStringLiteral(" ACTION="));
    QCOMPARE(items[24]->text(), QStringLiteral(" METHOD="));
    QCOMPARE(items[47]->text(), QStringLiteral("absbottom"));
    QCOMPARE(items.last()->text(), QStringLiteral("_top"));
    // Three columns, each new column starting at the top.
    auto buttonOf = [&](int index) {
        // The entries are tool buttons inside the menu, and a button is matched to its item
        // through its default action.
        for (QToolButton *b : menu->findChildren<QToolButton *>()) {
            if (b->defaultAction() == items[index])
                return b;
        }
        // The cast gives both returns the same type, which a lambda without a declared return type
        // needs.
        return static_cast<QToolButton *>(nullptr);
    };
    // Lays the menu out without opening it, so that the buttons have positions to compare.
    menu->adjustSize();
    menu->ensurePolished();
    // Each pointer that may be null is tested before its position is asked for.
    QVERIFY(buttonOf(0) && buttonOf(24) && buttonOf(47));
    // The columns begin at items 0, 24 and 47, so they hold 24, 23 and 20 of the 67 entries. The
    // first of each stands at the same height.
    QCOMPARE(buttonOf(24)->y(), buttonOf(0)->y());
    QCOMPARE(buttonOf(47)->y(), buttonOf(0)->y());
    // Item 23 ends the first column, so item 24 must lie to the right of it and not below.
    QVERIFY(buttonOf(24)->x() > buttonOf(23)->x());
    QVERIFY(buttonOf(47)->x() > buttonOf(46)->x());
}

void TestMainWindow::keywordInsertsAtCaret()
{
    FormFixture fixture;
    fixture.addDocument(QStringLiteral("<IMG word>"));
    fixture.memo()->setSelStart(5);
    fixture.memo()->setSelLength(4);
    auto *align = fixture.form->keywordPopup()->findChild<QAction *>(QStringLiteral("ACTION2"));
    QCOMPARE(align->text(), QStringLiteral(" ALIGN="));
    align->trigger();
    // The selected word is kept, with the keyword put in front of it. The two blanks are the
    // page's own and the one that begins the keyword.
    QCOMPARE(fixture.memo()->text(), QStringLiteral("<IMG  ALIGN=word>"));
    // " ALIGN=" has seven characters, so the caret moves from 5 to 12, where the value is to be
    // typed, and nothing stays selected.
    QCOMPARE(fixture.memo()->selStart(), 12);
    QCOMPARE(fixture.memo()->selLength(), 0);
}

void TestMainWindow::rightClickHelp_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("doubleClick");
    QTest::addColumn<bool>("opens");
    // Of these rows only the right button alone is expected to open the help; with Shift or Ctrl
    // held it must stay closed.
    QTest::newRow("right alone") << int(Qt::RightButton) << 0 << false << true;
    QTest::newRow("shift+right") << int(Qt::RightButton) << int(Qt::ShiftModifier) << false
                                 << false;
    QTest::newRow("ctrl+right") << int(Qt::RightButton) << int(Qt::ControlModifier) << false
                                << false;
    QTest::newRow("right double") << int(Qt::RightButton) << 0 << true << false;
    QTest::newRow("left") << int(Qt::LeftButton) << 0 << false << false;
}

void TestMainWindow::rightClickHelp()
{
    QFETCH(int, button);
    QFETCH(int, modifiers);
    QFETCH(bool, doubleClick);
    QFETCH(bool, opens);
    FormFixture fixture;
    fixture.form->show();
    child<orvex::TabSet>(*fixture.form, "ToolBarTabs")->setTabIndex(2);
    // Whatever the variable is called, it holds the Heading 3 button, which explains the topic
    // expected below.
    QToolButton *bold = fixture.form->tagButton(44); // Heading 3
    if (doubleClick)
        QTest::mouseDClick(bold, Qt::MouseButton(button), Qt::KeyboardModifiers(modifiers));
    else
        QTest::mousePress(bold, Qt::MouseButton(button), Qt::KeyboardModifiers(modifiers));
    // The press above leaves the button held down, so the release completes the click with the
    // same button and modifiers.
    QTest::mouseRelease(bold, Qt::MouseButton(button), Qt::KeyboardModifiers(modifiers));
    orvex::HelpViewer &viewer = fixture.form->helpViewer();
    if (opens) {
        QVERIFY(viewer.isVisible());
        // Checks the topic too, as a viewer that opened on a wrong page would also be visible.
        QCOMPARE(viewer.currentTopic(), QStringLiteral("Headings"));
    } else if (!doubleClick) {
        QVERIFY(!viewer.isVisible());
    }
    // The right click runs no command; the left click needs a document.
    QCOMPARE(fixture.form->documents().CurrIndex(), -1);
}

void TestMainWindow::helpContentsAndUnknownTopic()
{
    FormFixture fixture;
    child<QAction>(*fixture.form, "Contents1")->trigger();
    QCOMPARE(fixture.form->helpViewer().currentTopic(), QStringLiteral("Contents"));
    // A topic that does not exist is reported through the result alone, without a message box.
    QVERIFY(!fixture.form->helpViewer().showTopic(QStringLiteral("NoSuchTopic")));
    // The failed call also clears the current topic, so "Contents" from the step before is no
    // longer given as the page shown.
    QVERIFY(fixture.form->helpViewer().currentTopic().isEmpty());
    QVERIFY(fixture.dialogs->messages.isEmpty());
}

void TestMainWindow::f1OnAHighlightedMenuItem_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("context");
    // The contexts are those at the end of each line in wholeMenuBar(), and 0 means that the item
    // has no help topic.
    QTest::newRow("New File") << "File1"
                              << "New1" << 10;
    QTest::newRow("Open Project") << "File1"
                                  << "OpenProject1" << 20;
    QTest::newRow("Print has none") << "File1"
                                    << "Print1" << 0;
    QTest::newRow("Find in Files")
        << "Search1"
        << "FindInFiles1" << int(orvex::HelpViewer::FindAndReplaceContext);
    QTest::newRow("Go to Line") << "Search1"
                                << "GoToLine1" << 50;
    QTest::newRow("Matching Tag") << "Search1"
                                  << "MatchingTag1" << 50;
    QTest::newRow("Line Numbers") << "View1"
                                  << "LineNumbers1" << 50;
    QTest::newRow("Preview in Browser") << "View1"
                                        << "PreviewInBrowser1" << 60;
    QTest::newRow("Check Page") << "Attribute1"
                                << "CheckPage1" << 60;
}

void TestMainWindow::f1OnAHighlightedMenuItem()
{
    QFETCH(QString, menu);
    QFETCH(QString, item);
    QFETCH(int, context);
    FormFixture fixture;
    fixture.form->show();
    auto *file = fixture.form->findChild<QMenu *>(menu);
    QVERIFY(file);
    // popup() returns at once, unlike exec(), so the test can go on while the menu is open.
    file->popup(QPoint(0, 0));
    QVERIFY(QTest::qWaitForWindowExposed(file));
    auto *action = fixture.form->findChild<QAction *>(item);
    QVERIFY(file->actions().contains(action));
    // Stands for moving to the item with the mouse or arrow keys; F1 is then answered for the
    // highlighted item.
    file->setActiveAction(action);
    QTest::keyClick(file, Qt::Key_F1);
    orvex::HelpViewer &viewer = fixture.form->helpViewer();
    // Without a context F1 must not open the viewer, so there is no topic left to compare.
    if (context == 0) {
        QVERIFY(!viewer.isVisible());
        return;
    }
    QVERIFY(viewer.isVisible());
    // The viewer's own table turns the number into a topic, so the test repeats no topic names.
    QCOMPARE(viewer.currentTopic(), orvex::HelpViewer::contextTopic(context));
    // The menu has to close when help opens, or it would stay in front of the viewer and keep the
    // keyboard.
    QVERIFY(!file->isVisible());
}

void TestMainWindow::aboutWindow()
{
    FormFixture fixture;
    orvex::TDocInfo *doc = fixture.addDocument(QStringLiteral("keep me"));
    // A selection away from the start, from 2 to 5, so that a reset to 0 would be noticed.
    doc->Editor->setSelStart(2);
    doc->Editor->setSelLength(3);
    child<QAction>(*fixture.form, "About1")->trigger();
    // Exactly one dialog may have been shown, and the name recorded for it is "splash".
    QCOMPARE(fixture.dialogs->dialogsShown, QStringList{QStringLiteral("splash")});
    QCOMPARE(fixture.memo(), doc->Editor);
    QCOMPARE(doc->Editor->selStart(), 2);
    QCOMPARE(doc->Editor->selLength(), 3);
}

void TestMainWindow::aboutWindowRealDialog()
{
    FormFixture fixture;
    // Real dialogs take the place of the recording ones, and the form becomes their owner. From
    // here on a dialog opens and waits for an answer.
    fixture.form->setDialogs(std::make_unique<orvex::QtDialogs>(fixture.form.get()));
    QStringList texts;
    // Has to be set before the command, which does not return while the window is open. The timer
    // fires inside the dialog's own event loop, reads the labels and presses OK.
    QTimer::singleShot(50, this, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        QVERIFY(modal);
        for (QLabel *label : modal->findChildren<QLabel *>())
            texts << label->text();
        auto *ok = modal->findChild<QPushButton *>(QStringLiteral("BitBtn1"));
        QVERIFY(ok);
        QCOMPARE(ok->text(), QStringLiteral("OK"));
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    // Returns only once the timer's click has closed the window, so the texts are complete when
    // they are checked.
    fixture.form->runCommand(orvex::WindowCommand::About);
    QVERIFY(texts.contains(QStringLiteral("Orvex 2.1")));
    QVERIFY(texts.contains(QStringLiteral("HTML Editor for Windows")));
    QVERIFY(!fixture.form->splash()->isVisible());
}

void TestMainWindow::everyControlHasAnAccessibleName()
{
    FormFixture fixture;
    fixture.form->show();
    for (QToolButton *button : fixture.form->findChildren<QToolButton *>()) {
        if (button->objectName().startsWith(QLatin1String("qt_")))
            continue; // Qt's own menu-bar extension
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(button);
        // A widget may have no accessible interface at all, so the pointer is tested before its
        // name is read.
        QVERIFY2(iface && !iface->text(QAccessible::Name).isEmpty(),
                 qPrintable(button->objectName()));
    }
    for (QAction *menu : fixture.form->menuBar()->actions()) {
        QVERIFY(!menu->text().isEmpty());
        for (QAction *action : menu->menu()->actions()) {
            // The recent-file items are left out because they have no caption until there is a
            // file to show in them.
            if (!action->isSeparator() &&
                !action->objectName().startsWith(QLatin1String("recentdoc")))
                QVERIFY2(!action->text().isEmpty(), qPrintable(action->objectName()));
        }
    }
    QCOMPARE(fixture.form->tagButton(105)->accessibleName(), QStringLiteral("Registered"));
}

// Each control a user can reach with Tab, in every window the program opens,
// is named for a screen reader (by itself or by its label).
void TestMainWindow::everyWindowsControlsHaveAccessibleNames()
{
    FormFixture fixture;
    orvex::TForm1 &form = *fixture.form;
    const QList<QWidget *> windows = {
        form.optionsDlg(),     form.projectDlg(),     form.replaceDialog(),    form.templatesDlg(),
        form.charDlg(),        form.findInFilesDlg(), form.findInFilesPanel(), form.linkCheckDlg(),
        form.linkCheckPanel(), form.pageCheckPanel(), form.spellingWindow(),
    };
    int checked = 0;
    for (QWidget *window : windows) {
        for (QWidget *control : window->findChildren<QWidget *>()) {
            // Any control that takes the focus is tested, also one that takes it only by a click.
            // Names that begin with "qt_" are Qt's own inner widgets.
            if (control->focusPolicy() == Qt::NoFocus || control->objectName().startsWith(u"qt_"))
                continue;
            // Leaves out what the window would not show, such as controls on an unselected page.
            if (!control->isVisibleTo(window))
                continue;
            QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(control);
            // A name made only of blanks counts as missing. The message adds the class, as a
            // control without an object name could not be found otherwise.
            QVERIFY2(iface && !iface->text(QAccessible::Name).trimmed().isEmpty(),
                     qPrintable(window->objectName() + u'/' + control->objectName() + u' ' +
                                QString::fromLatin1(control->metaObject()->className())));
            ++checked;
        }
    }
    // Guards against filters that skip nearly everything, with which the loops would pass without
    // having checked much.
    QVERIFY(checked > 50);
}

// This is a second main(), so the two test files have to be built as separate programs.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
