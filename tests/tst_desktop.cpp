// Files dropped on the main window or on an editor open as documents; text
// dropped on an editor stays text.
#include "formfixture.h"

#include "app/buttonfaces.h"
#include "app/tsplash.h"
#include "builders/tinputdlg.h"
#include "builders/treferencedlg.h"
#include "project/tprojectdlg.h"
#include "tags/catalogue.h"
#include "tools/findreplace.h"
#include "tools/optionsdlg.h"
#include "tools/ttemplatesdlg.h"
#include "ui/fitcaptions.h"

#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QToolButton>
#include <QUrl>

using namespace orvex;

namespace {

// Returns the full path of the new file. A failed open or a short write aborts the whole run
// through qFatal, so no test continues on a half-written file. The file lasts as long as the
// caller's QTemporaryDir.
QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// Wraps the paths as file URLs, the form in which a desktop hands over dragged files. Existence is
// not checked, which unreadableDropShowsError relies on. Events hold just a pointer to the data,
// so the caller must keep the result alive through the drop.
std::unique_ptr<QMimeData> filesMime(const QStringList &paths)
{
    auto data = std::make_unique<QMimeData>();
    QList<QUrl> urls;
    for (const QString &path : paths)
        urls << QUrl::fromLocalFile(path);
    data->setUrls(urls);
    return data;
}

// Delivers the enter, move and drop events of one drag at the widget's centre;
// returns whether the widget accepted the drag when it entered.
bool dragAndDrop(QWidget *target, const QMimeData *data)
{
    const QPoint centre = target->rect().center();
    // sendEvent delivers at once and returns after the handler, so the events can live on the
    // stack.
    QDragEnterEvent enter(centre, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton,
                          Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    // A refused drag gets neither move nor drop, just as the window system would treat it.
    if (!enter.isAccepted())
        return false;
    QDragMoveEvent move(centre, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(target, &move);
    // The drop is sent whatever became of the move event; the return value speaks for the enter
    // event alone.
    QDropEvent drop(QPointF(centre), Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton,
                    Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);
    return true;
}

// Names come in list order, so comparing them also checks the order in which files were opened.
QStringList docNames(const TForm1 &form)
{
    QStringList names;
    for (const auto &doc : form.documents().DocList())
        names << doc->DisplayName;
    return names;
}

} // namespace

// Each test builds its own FormFixture, so no documents or recorded messages pass from one test to
// the next.
class TestDesktop : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once before the first test and points QStandardPaths at separate test folders, which
    // keeps the user's own settings out of reach.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void filesDroppedOnWindowOpen();
    void filesDroppedOnEditorOpen();
    void droppedTextStaysText();
    void unreadableDropShowsError();
    void dragWithoutLocalFilesRefused();
    void buttonsShowTheirPictures();
    void captionsShowWhole();
};

void TestDesktop::filesDroppedOnWindowOpen()
{
    FormFixture fixture;
    QTemporaryDir dir;
    const QString first = writeFile(dir, QStringLiteral("one.htm"), "<P>caf&eacute;</P>\r\n");
    const QString second = writeFile(dir, QStringLiteral("two.html"), "<P>two</P>\r\n");
    const auto data = filesMime({first, second});

    QVERIFY(dragAndDrop(fixture.form.get(), data.get()));

    QCOMPARE(docNames(*fixture.form), QStringList({"one.htm", "two.html"}));
    // The file opened last is the current one: index 1 of two.
    QCOMPARE(fixture.form->documents().CurrIndex(), 1);
    // Opened as a document is: entities are characters again.
    QCOMPARE(fixture.form->documents().DocList()[0]->Editor->text(),
             QStringLiteral("<P>caf\u00E9</P>\r\n"));
    QVERIFY(fixture.dialogs->messages.isEmpty());
}

void TestDesktop::filesDroppedOnEditorOpen()
{
    FormFixture fixture;
    TDocInfo *doc = fixture.addDocument(QStringLiteral("<P>keep</P>"));
    QTemporaryDir dir;
    const QString path = writeFile(dir, QStringLiteral("page.htm"), "<HTML></HTML>\r\n");
    const auto data = filesMime({path});

    // The events go to the viewport, the child widget of a scroll area that lies under the mouse,
    // and not to the editor around it.
    QVERIFY(dragAndDrop(doc->Editor->viewport(), data.get()));

    QCOMPARE(docNames(*fixture.form), QStringList({"doc1", "page.htm"}));
    // The editor the file was dropped on did not get the path as text.
    QCOMPARE(doc->Editor->text(), QStringLiteral("<P>keep</P>"));
    // Inserting the path would have marked the document as modified even if the text were later
    // restored.
    QVERIFY(!doc->Editor->modified());
}

void TestDesktop::droppedTextStaysText()
{
    FormFixture fixture;
    TDocInfo *doc = fixture.addDocument(QString());
    fixture.form->resize(600, 400);
    fixture.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(fixture.form.get()));
    // Watches the signal for dropped files; plain text must reach the editor without it, and
    // without a second document appearing.
    QSignalSpy dropped(doc->Editor, &TMemo::filesDropped);
    QMimeData data;
    data.setText(QStringLiteral("<B>"));

    QVERIFY(dragAndDrop(doc->Editor->viewport(), &data));

    QCOMPARE(doc->Editor->text(), QStringLiteral("<B>"));
    QCOMPARE(dropped.count(), 0);
    QCOMPARE(int(fixture.form->documents().DocList().size()), 1);
}

void TestDesktop::unreadableDropShowsError()
{
    FormFixture fixture;
    QTemporaryDir dir;
    const QString good = writeFile(dir, QStringLiteral("good.htm"), "<P></P>\r\n");
    const QString missing = dir.filePath(QStringLiteral("missing.htm"));
    // The missing file comes first on purpose: in the other order the test could not tell whether
    // a failure stops the rest.
    const auto data = filesMime({missing, good});

    QVERIFY(dragAndDrop(fixture.form.get(), data.get()));

    // The missing file is reported and the next one still opens.
    QCOMPARE(fixture.dialogs->messages.size(), 1);
    QCOMPARE(fixture.dialogs->messages.first().type, MsgType::Error);
    QCOMPARE(docNames(*fixture.form), QStringList({"good.htm"}));
}

void TestDesktop::dragWithoutLocalFilesRefused()
{
    FormFixture fixture;
    QMimeData data;
    // A web address is a URL but not a local file. The refusal already happens on entering, so
    // dragAndDrop returns false before any drop is sent.
    data.setUrls({QUrl(QStringLiteral("https://example.org/page.htm"))});
    QVERIFY(!dragAndDrop(fixture.form.get(), &data));
    QVERIFY(fixture.form->documents().DocList().empty());
}

namespace {

// Returns the names that fail, so a failed comparison prints which buttons are at fault. A button
// that does not exist counts as failing too.
QStringList buttonsWithoutPicture(const QWidget *window, const QStringList &names)
{
    QStringList missing;
    for (const QString &name : names) {
        const auto *button = window->findChild<QToolButton *>(name);
        // An icon can be non-null and still yield no pixmap, for instance when its image cannot be
        // loaded, so the picture is actually rendered at 20 by 20.
        if (!button || button->icon().isNull() || button->icon().pixmap(20, 20).isNull())
            missing << name;
    }
    return missing;
}

} // namespace

// Every button meant to show a picture shows one, in the main window and in
// each secondary window.
void TestDesktop::buttonsShowTheirPictures()
{
    FormFixture fixture;
    TForm1 &form = *fixture.form;
    QCOMPARE(buttonsWithoutPicture(&form, {"NewFileBtn", "OpenFileBtn", "SaveFileBtn", "CutBtn",
                                           "CopyBtn", "PasteBtn"}),
             QStringList());
    QStringList tagButtons;
    for (int number = 1; number <= 106; ++number) {
        const CatalogueRow *row = catalogueRow(number);
        // Numbers without a catalogue row, and those for which buttonFace returns something, are
        // not expected to carry a picture and are left out.
        if (!row || buttonFace(number))
            continue;
        QToolButton *button = form.tagButton(number);
        // Checked before use so that a missing button fails with its catalogue name instead of a
        // null pointer being followed.
        QVERIFY2(button, row->button);
        tagButtons << button->objectName();
    }
    QCOMPARE(buttonsWithoutPicture(&form, tagButtons), QStringList());
    // Names such as BitBtn1 occur in more than one window, so each search starts at the window it
    // is meant for.
    QCOMPARE(buttonsWithoutPicture(form.optionsDlg(), {"BitBtn1", "BitBtn2"}), QStringList());
    QCOMPARE(buttonsWithoutPicture(form.templatesDlg(), {"BitBtn1", "BitBtn2"}), QStringList());
    QCOMPARE(buttonsWithoutPicture(form.replaceDialog(), {"FindBtn", "FindAgainBtn", "ReplaceBtn",
                                                          "ReplaceAllBtn", "CloseBtn"}),
             QStringList());
    QCOMPARE(buttonsWithoutPicture(form.projectDlg(), {"SpeedButton1", "SpeedButton2",
                                                       "SpeedButton3", "SpeedButton4"}),
             QStringList());
}

// No caption of a hand-placed control is cut off in any secondary window.
void TestDesktop::captionsShowWhole()
{
    FormFixture fixture;
    TForm1 &form = *fixture.form;
    const QList<QWidget *> windows = {form.optionsDlg(), form.templatesDlg(),  form.splash(),
                                      form.projectDlg(), form.replaceDialog(), form.referenceDlg(),
                                      form.inputDlg()};
    // Collects the failures of all windows as window.control and reports them together at the end,
    // instead of stopping at the first.
    QStringList cut;
    for (QWidget *window : windows) {
        for (QWidget *child : window->findChildren<QWidget *>()) {
            // isPlacedCaption goes first to filter the children, since findChildren also returns
            // nested widgets that carry no hand-placed caption.
            if (isPlacedCaption(child) && !captionFits(child))
                cut << window->objectName() + QLatin1Char('.') + child->objectName();
        }
    }
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral(", "))));
}

// Creates a full QApplication, which the widgets need.
QTEST_MAIN(TestDesktop)
#include "tst_desktop.moc"
