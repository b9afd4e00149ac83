// The special-character palette and the document-level entity conversions.
#include "documentsfixture.h"
#include "formfixture.h"
#include "tags/tchardlg.h"

#include <QAbstractButton>

using namespace orvex;

// Drives the special-character palette, a window of buttons whose Tag property holds a character
// code, and the two entity conversions of a document. The palette gets its target from a callback
// returning the current editor, so a click ends up in whichever document is current at that
// moment. Tests of the window use the full form, because focus and the F12 key need it, while the
// rest run on documents alone.
class TestPalette : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void buttonsAndLayout();
    void clickInsertsAtCaretAndReturnsFocus();
    void withoutDocumentNothingHappens();
    void documentConversionsAreOneUndoStep();
};

void TestPalette::buttonsAndLayout()
{
    FormFixture f;
    f.form->show();
    f.form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.form.get()));
    QTest::keyClick(f.form.get(), Qt::Key_F12);
    TCharDlg *palette = f.form->charDlg();
    QVERIFY(palette->isVisible());
    QCOMPARE(palette->windowTitle(), QStringLiteral("Characters"));
    QVERIFY(palette->windowFlags() & Qt::WindowStaysOnTopHint);
    const QList<QAbstractButton *> buttons = palette->buttons();
    // Codes 161 to 255 give 255 - 161 + 1 = 95 buttons. The two hidden ones, 169 and 174, leave
    // the 93 counted below.
    QCOMPARE(buttons.size(), 95);
    QCOMPARE(buttons.first()->objectName(), QStringLiteral("SpecCharBtn"));
    QCOMPARE(buttons.last()->objectName(), QStringLiteral("SpeedButton98"));
    int visible = 0;
    for (QAbstractButton *button : buttons) {
        const int code = button->property("Tag").toInt();
        QVERIFY(code >= 161 && code <= 255);
        QCOMPARE(button->text(), QString(QChar(code)));
        QVERIFY(!button->accessibleName().isEmpty());
        if (code == 169 || code == 174) {
            QVERIFY(button->isHidden());
            continue;
        }
        ++visible;
        QCOMPARE(button->size(), QSize(16, 16));
    }
    QCOMPARE(visible, 93);
    auto at = [&](int code) {
        for (QAbstractButton *b : buttons) {
            if (b->property("Tag").toInt() == code)
                return b->pos();
        }
        // A code without a button yields (0, 0), which matches none of the positions below, since
        // these start at x = 12.
        return QPoint();
    };
    // Hidden buttons take up no cell: 161 to 193 are 33 codes, less 169 and 174, so 31 buttons
    // fill columns 0 to 30. Then 194 and 225 each begin a new row 16 pixels lower.
    QCOMPARE(at(161), QPoint(12, 4));
    QCOMPARE(at(193), QPoint(12 + 16 * 30, 4));
    QCOMPARE(at(194), QPoint(12, 20));
    QCOMPARE(at(225), QPoint(12, 36));
    QCOMPARE(at(255), QPoint(12 + 16 * 30, 36));
}

void TestPalette::clickInsertsAtCaretAndReturnsFocus()
{
    FormFixture f;
    f.form->show();
    f.addDocument(QStringLiteral("cafe au lait"));
    // Selects " au". The click must put its character in front of the selection and drop the
    // selection without replacing it.
    f.memo()->setSelStart(4);
    f.memo()->setSelLength(3);
    f.form->runCommand(orvex::PaletteCommand::ShowSpecialCharacters);
    for (QAbstractButton *b : f.form->charDlg()->buttons()) {
        if (b->property("Tag").toInt() == 233)
            b->click();
    }
    QCOMPARE(f.memo()->text(), QStringLiteral("cafe\u00E9 au lait"));
    QCOMPARE(f.memo()->selStart(), 5);
    QCOMPARE(f.memo()->selLength(), 0);
    // Focus can return through the event loop, so the check polls.
    QTRY_VERIFY(f.memo()->hasFocus());
}

void TestPalette::withoutDocumentNothingHappens()
{
    DocumentsFixture f;
    TCharDlg palette([&f] { return f.documents.currentEditor(); });
    palette.inchar(233);
    QCOMPARE(f.documents.CurrIndex(), -1);
    QVERIFY(f.scripted.messages.isEmpty());
}

void TestPalette::documentConversionsAreOneUndoStep()
{
    DocumentsFixture f;
    TDocInfo *doc = f.addDocument(QStringLiteral("\u00E9t\u00E9 \u00A9"));
    doc->CharsToEntities();
    QCOMPARE(doc->Editor->text(), QStringLiteral("&eacute;t&eacute; &copy;"));
    // 8 + 1 + 8 = 17, although the converted text is 24 characters long.
    QCOMPARE(doc->Editor->selStart(), 17); // after the last replacement: the second e-acute
    QVERIFY(doc->Editor->modified());
    // A single undo has to take back the three replacements together.
    doc->Editor->undo();
    QCOMPARE(doc->Editor->text(), QStringLiteral("\u00E9t\u00E9 \u00A9"));
    // Decoding must not cascade: &amp; stays, so "&amp;eacute;" does not turn into a letter.
    // &nbsp; stays as well.
    doc->Editor->setText(QStringLiteral("&amp;eacute; &&eacute; &nbsp;"));
    doc->EntitiesToChars();
    QCOMPARE(doc->Editor->text(), QStringLiteral("&amp;eacute; &\u00E9 &nbsp;"));
}

QTEST_MAIN(TestPalette)
#include "tst_palette.moc"
