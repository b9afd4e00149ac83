/*
 * Checks the icon set built into the program from three sides: the SVG files in the resources, the
 * pictures drawn at build time, and the QIcon that svgIcon returns for a path. One list of names
 * drives all of it. It supplies the rows of the data-driven tests and is also compared with the
 * resource folder, so adding or removing an icon means changing the list too.
 * orvexInitIconResources runs once, before any test opens a path under :/icons. Every test row
 * arms a trap for warnings, so a complaint from QtSvg fails the very icon that caused it.
 */
#include "icons/icons.h"
#include "icons/prerendered.h"
#include "ui/svgicon.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTest>

#include <algorithm>
#include <iterator>

namespace {

// Every button that shows a picture, and the application icon. Tag buttons
// with a text face have no picture and must not appear here.
constexpr const char *ExpectedIcons[] = {
    // file buttons
    "NewFileBtn",
    "OpenFileBtn",
    "SaveFileBtn",
    "CutBtn",
    "CopyBtn",
    "PasteBtn",
    // the menu bar's extension button
    "MoreBtn",
    // Document page
    "HTMLBtn",
    "HeadBtn",
    "TitleBtn",
    "BodyBtn",
    "BGGraphBtn",
    "WatermarkBtn",
    "BGColorBtn",
    "TextColorBtn",
    "LinkColorBtn",
    "ActiveLinkColorBtn",
    "VisitedLinkColorBtn",
    "BannerBtn",
    "BaseBtn",
    "DivBtn",
    "IndexBtn",
    "MetaBtn",
    "NextIDBtn",
    "RangeBtn",
    "StyleBtn",
    "BaseFontBtn",
    // Logical page
    "CitationBtn",
    "StrongBtn",
    "SampleBtn",
    "KeyboardBtn",
    "DefiningBtn",
    "PersonBtn",
    // Physical page
    "BoldBtn",
    "ItalBtn",
    "UnderlineBtn",
    "StrikethroughBtn",
    "SuperBtn",
    "SubBtn",
    "BlinkBtn",
    "TTBtn",
    "LFLBtn",
    // Block page
    "BreakBtn",
    "NoBreakBtn",
    "CenterBtn",
    "BlockBtn",
    "LitBtn",
    "FontBtn",
    "AddBtn",
    "BylineBtn",
    "HRBtn",
    // Links/Lists page
    "LinkBtn",
    "NameBtn",
    "SpotBtn",
    "ListBtn",
    "NumListBtn",
    "DirBtn",
    "MenuBtn",
    "LIBtn",
    "DLBtn",
    "DTBtn",
    "DDBtn",
    // Images page
    "GIFBtn",
    "MapBtn",
    "AreaBtn",
    "HexColorBtn",
    // Tables page
    "TableBtn",
    "RecordBtn",
    "TableHeaderBtn",
    "DataBtn",
    // Forms page
    "FormBtn",
    "InputBtn",
    "PasswordBtn",
    "CheckBtn",
    "RadioBtn",
    "SelectBtn",
    "SelectOptBtn",
    "TextAreaBtn",
    "SubmitBtn",
    "ResetBtn",
    // Frames page
    "FramesetBtn",
    "NoframesBtn",
    "FrameBtn",
    // Misc page
    "DateBtn",
    "TimeBtn",
    "MarqueeBtn",
    "BGSoundBtn",
    // HTML5 page
    "SectionBtn",
    "ArticleBtn",
    "AsideBtn",
    "HeaderBtn",
    "FooterBtn",
    "NavBtn",
    "MainBtn",
    "FigureBtn",
    "FigCaptionBtn",
    "MarkBtn",
    "TimeTagBtn",
    "DetailsBtn",
    "SummaryBtn",
    "DoctypeBtn",
    "CharsetBtn",
    "ViewportBtn",
    "VideoBtn",
    "AudioBtn",
    // options dialog
    "BackgroundBtn",
    "OptionsFontBtn",
    // template chooser
    "TemplateAddBtn",
    "TemplateRemoveBtn",
    // find and replace window
    "FindBtn",
    "FindAgainBtn",
    "ReplaceBtn",
    "ReplaceAllBtn",
    "CloseBtn",
    // project manager
    "SpeedButton1",
    "SpeedButton2",
    "SpeedButton3",
    "SpeedButton4",
    // application
    "orvex",
};

// Buttons that show a text face instead of a picture.
constexpr const char *TextFaceButtons[] = {
    "EmphasizedBtn", "VariableBtn", "SourceCodeBtn", "AbbrevBtn", "AcronymBtn",
    "BigBtn",        "SmallBtn",    "Head1Btn",      "Head2Btn",  "Head3Btn",
    "H4Btn",         "H5Btn",       "H6Btn",         "ParaBtn",   "WordBreakBtn",
    "PreBtn",        "CommentBtn",  "CaptionBtn",    "SC1Btn",    "SC2Btn",
    "SC3Btn",        "SC4Btn",      "CopyrightBtn",  "RegBtn",    "TrademarkBtn",
};

// Markup outside the plain shapes that every renderer of the program draws the
// same way: effects, style sheets, embedded images and editor metadata.
constexpr const char *ForbiddenMarkup[] = {
    "<filter", "<mask",     "<clipPath",      "<style",    "style=",    "class=",
    "<image",  "<metadata", "<foreignObject", "inkscape:", "sodipodi:", "xlink:href",
};

// Shared by the data functions that need one row per icon. The column must stay called "name",
// because the tests fetch it by that text, and each row carries the icon's name so that a failure
// report shows which picture is wrong.
void addIconRows()
{
    QTest::addColumn<QString>("name");
    for (const char *name : ExpectedIcons)
        QTest::newRow(name) << QString::fromLatin1(name);
}

// BoldBtn becomes :/icons/BoldBtn.svg. The leading colon makes Qt look in the compiled-in
// resources and not on disk.
QString resourcePath(const QString &name)
{
    return QStringLiteral(":/icons/%1.svg").arg(name);
}

// Any alpha above 0 counts, so a faint antialiased edge weighs as much as a solid pixel. The count
// means something only if the image was transparent before drawing; on an opaque 25 by 25 image it
// would be 625 whatever was drawn.
int paintedPixels(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0)
                ++count;
    return count;
}

} // namespace

class TestIcons : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { orvexInitIconResources(); }
    // QtSvg warns about anything outside the subset it draws.
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }

    void rendersAtButtonSize_data();
    void rendersAtButtonSize();
    void usesPlainMarkupOnly_data() { addIconRows(); }
    void usesPlainMarkupOnly();
    void resourceHoldsExactlyTheListedIcons();
    void textFaceButtonsHaveNoPicture();
    void prerenderedMatchesSvg_data() { addIconRows(); }
    void prerenderedMatchesSvg();
    void otherSizesDrawnFromSvg();
};

void TestIcons::rendersAtButtonSize_data()
{
    addIconRows();
}

void TestIcons::rendersAtButtonSize()
{
    QFETCH(QString, name);
    // The renderer loads in its constructor and reports a missing or malformed file only through
    // isValid, hence the check before anything is drawn.
    QSvgRenderer renderer(resourcePath(name));
    QVERIFY2(renderer.isValid(), qPrintable(resourcePath(name)));
    // render stretches the view box over the whole target rectangle, so a picture that is not
    // square would come out distorted on a square button.
    QCOMPARE(renderer.viewBoxF().width(), renderer.viewBoxF().height());

    QImage image(25, 25, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels. Without this fill the count below would include
    // leftovers from memory.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter, QRectF(0, 0, 25, 25));
    // Painting has to be finished before the pixels are read.
    painter.end();

    // A picture that covers only a few pixels is unreadable on a 25 px button.
    const int painted = paintedPixels(image);
    // The picture must touch at least 61 of the 625 pixels, just under a tenth of the button.
    QVERIFY2(painted > 60,
             qPrintable(QStringLiteral("%1 paints %2 pixels").arg(name).arg(painted)));
}

void TestIcons::usesPlainMarkupOnly()
{
    QFETCH(QString, name);
    QFile file(resourcePath(name));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray svg = file.readAll();
    // This and the loop below are plain byte searches in the file, not XML parsing. The attribute
    // must be written exactly so, with double quotes, and a forbidden word fails the icon even
    // inside an XML comment.
    QVERIFY(svg.contains("baseProfile=\"tiny\""));
    for (const char *markup : ForbiddenMarkup)
        QVERIFY2(!svg.contains(markup), markup);
}

void TestIcons::resourceHoldsExactlyTheListedIcons()
{
    QStringList expected;
    for (const char *name : ExpectedIcons)
        expected << QString::fromLatin1(name) + QStringLiteral(".svg");
    expected.sort();
    // entryList returns its own order. Sorting both lists by the same comparison leaves only real
    // differences, so equality catches a listed icon without a file as well as a file nobody
    // listed.
    QStringList actual = QDir(QStringLiteral(":/icons")).entryList(QDir::Files);
    actual.sort();
    QCOMPARE(actual, expected);
}

void TestIcons::textFaceButtonsHaveNoPicture()
{
    for (const char *name : TextFaceButtons)
        QVERIFY2(!QFile::exists(resourcePath(QString::fromLatin1(name))), name);
}

// The pictures drawn at build time are the pixels the SVG gives at run time.
void TestIcons::prerenderedMatchesSvg()
{
    QFETCH(QString, name);
    const QString fileName = name + QStringLiteral(".svg");
    // The application icon is prepared in four sizes, each button picture in 19 and 20 pixels.
    const QList<int> sizes =
        name == QLatin1String("orvex") ? QList<int>{16, 32, 64, 128} : QList<int>{19, 20};
    QSvgRenderer renderer(resourcePath(name));
    for (int size : sizes) {
        // This must hold before the pixels are compared. svgIcon also serves sizes that have no
        // prepared picture, so without the check a missing one could pass unnoticed, with the SVG
        // compared to itself.
        QVERIFY2(orvex::findPrerenderedIcon(fileName, size), qPrintable(fileName));
        QImage expected(size, size, QImage::Format_ARGB32_Premultiplied);
        expected.fill(Qt::transparent);
        QPainter painter(&expected);
        renderer.render(&painter, QRectF(0, 0, size, size));
        painter.end();
        const QImage shown = orvex::svgIcon(resourcePath(name)).pixmap(size, size).toImage();
        // Images of different formats do not compare equal even when they look the same, so the
        // pixmap's image is brought to the format of the expected one.
        QCOMPARE(shown.convertToFormat(QImage::Format_ARGB32_Premultiplied), expected);
    }
}

void TestIcons::otherSizesDrawnFromSvg()
{
    // 24 lies outside the prepared sizes 19 and 20, which makes the icon below draw this size from
    // the SVG.
    QVERIFY(!orvex::findPrerenderedIcon(u"BoldBtn.svg", 24));
    const QIcon icon = orvex::svgIcon(resourcePath(QStringLiteral("BoldBtn")));
    QVERIFY(!icon.isNull());
    QSvgRenderer renderer(resourcePath(QStringLiteral("BoldBtn")));
    QImage expected(24, 24, QImage::Format_ARGB32_Premultiplied);
    expected.fill(Qt::transparent);
    QPainter painter(&expected);
    renderer.render(&painter, QRectF(0, 0, 24, 24));
    painter.end();
    QCOMPARE(icon.pixmap(24, 24).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
             expected);
    // A path without a file gives a null icon, and does so silently, since init turns any warning
    // into a failure.
    QVERIFY(orvex::svgIcon(QStringLiteral(":/icons/NoSuchBtn.svg")).isNull());
}

QTEST_MAIN(TestIcons)
#include "tst_icons.moc"
