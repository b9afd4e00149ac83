// The catalogue entries and the tool-bar buttons made from them: the 105 of
// the ten classic pages and the 18 of the HTML5 page.
#include "formfixture.h"
#include "tags/catalogue.h"
#include "ui/helpviewer.h"
#include "widgets.h"

#include <QStackedWidget>
#include <QToolButton>

class TestCatalogue : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { m_fixture = std::make_unique<FormFixture>(); }
    void cleanupTestCase() { m_fixture.reset(); }
    void entries_data();
    void entries();
    void numbersWithoutEntryGiveNothing_data();
    void numbersWithoutEntryGiveNothing();
    void sixtyGenericButtonsAndFortyFiveOwnCommands();

private:
    std::unique_ptr<FormFixture> m_fixture;
};

void TestCatalogue::entries_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("openText");
    QTest::addColumn<QString>("closeText");
    QTest::addColumn<QString>("topic");
    QTest::addColumn<int>("page");
    // clang-format off
    QTest::newRow("1") << 1 << "HTMLBtn" << "HTML" << "TagBtnClick" << QStringLiteral("<HTML>\r\n") << QStringLiteral("\r\n</HTML>") << "HTMLTag" << 0;
    QTest::newRow("2") << 2 << "HeadBtn" << "Head" << "TagBtnClick" << QStringLiteral("<HEAD>\r\n<TITLE>_TITLE_GOES_HERE_</TITLE>\r\n") << QStringLiteral("</HEAD>") << "HEADTag" << 0;
    QTest::newRow("3") << 3 << "TitleBtn" << "Title" << "Title1Click" << QStringLiteral("") << QStringLiteral("") << "TitleTag" << 0;
    QTest::newRow("4") << 4 << "BodyBtn" << "Body" << "TagBtnClick" << QStringLiteral("<BODY>\r\n") << QStringLiteral("\r\n</BODY>") << "BODYTag" << 0;
    QTest::newRow("5") << 5 << "BGGraphBtn" << "Background Graphic" << "BackgroundGif1Click" << QStringLiteral("") << QStringLiteral("") << "BackgroundGraphic" << 0;
    QTest::newRow("6") << 6 << "WatermarkBtn" << "Watermark" << "Watermark1Click" << QStringLiteral("") << QStringLiteral("") << "Watermark" << 0;
    QTest::newRow("7") << 7 << "BGColorBtn" << "Background Color" << "Background1Click" << QStringLiteral("") << QStringLiteral("") << "BackgroundColor" << 0;
    QTest::newRow("8") << 8 << "TextColorBtn" << "Global Text Color" << "TextColor1Click" << QStringLiteral("") << QStringLiteral("") << "TextColor" << 0;
    QTest::newRow("9") << 9 << "LinkColorBtn" << "Link Color" << "LinkColor1Click" << QStringLiteral("") << QStringLiteral("") << "LinkColors" << 0;
    QTest::newRow("10") << 10 << "ActiveLinkColorBtn" << "Active Link Color" << "ALinkColor1Click" << QStringLiteral("") << QStringLiteral("") << "LinkColors" << 0;
    QTest::newRow("11") << 11 << "VisitedLinkColorBtn" << "Visited Link Color" << "VLinkColor1Click" << QStringLiteral("") << QStringLiteral("") << "LinkColors" << 0;
    QTest::newRow("12") << 12 << "BannerBtn" << "Banner" << "TagBtnClick" << QStringLiteral("<BANNER>") << QStringLiteral("</BANNER>") << "Banner" << 0;
    QTest::newRow("13") << 13 << "BaseBtn" << "Base" << "BaseBtnClick" << QStringLiteral("") << QStringLiteral("") << "Base" << 0;
    QTest::newRow("14") << 14 << "DivBtn" << "Division" << "TagBtnClick" << QStringLiteral("<DIV>") << QStringLiteral("</DIV>") << "Division" << 0;
    QTest::newRow("15") << 15 << "IndexBtn" << "Is Index" << "IndexBtnClick" << QStringLiteral("") << QStringLiteral("") << "IsIndex" << 0;
    QTest::newRow("16") << 16 << "MetaBtn" << "Meta" << "MetaBtnClick" << QStringLiteral("") << QStringLiteral("") << "Meta" << 0;
    QTest::newRow("17") << 17 << "NextIDBtn" << "Next ID" << "NextIDBtnClick" << QStringLiteral("") << QStringLiteral("") << "NextID" << 0;
    QTest::newRow("18") << 18 << "RangeBtn" << "Range" << "RangeBtnClick" << QStringLiteral("") << QStringLiteral("") << "Range" << 0;
    QTest::newRow("19") << 19 << "StyleBtn" << "Style" << "StyleBtnClick" << QStringLiteral("") << QStringLiteral("") << "Style" << 0;
    QTest::newRow("20") << 20 << "BaseFontBtn" << "Base Font" << "BaseFontBtnClick" << QStringLiteral("") << QStringLiteral("") << "Basefont" << 0;
    QTest::newRow("21") << 21 << "EmphasizedBtn" << "Emphasized" << "TagBtnClick" << QStringLiteral("<EM>") << QStringLiteral("</EM>") << "Emphasized" << 1;
    QTest::newRow("22") << 22 << "CitationBtn" << "Citation" << "TagBtnClick" << QStringLiteral("<CITE>") << QStringLiteral("</CITE>") << "Citation" << 1;
    QTest::newRow("23") << 23 << "VariableBtn" << "Variable" << "TagBtnClick" << QStringLiteral("<VAR>") << QStringLiteral("</VAR>") << "Variable" << 1;
    QTest::newRow("24") << 24 << "StrongBtn" << "Stronger Emphasized" << "TagBtnClick" << QStringLiteral("<STRONG>") << QStringLiteral("</STRONG>") << "Strong" << 1;
    QTest::newRow("25") << 25 << "SourceCodeBtn" << "Source Code" << "TagBtnClick" << QStringLiteral("<CODE>") << QStringLiteral("</CODE>") << "SourceCode" << 1;
    QTest::newRow("26") << 26 << "SampleBtn" << "Sample" << "TagBtnClick" << QStringLiteral("<SAMP>") << QStringLiteral("</SAMP>") << "Sample" << 1;
    QTest::newRow("27") << 27 << "KeyboardBtn" << "Keyboard" << "TagBtnClick" << QStringLiteral("<KBD>") << QStringLiteral("</KBD>") << "Keyboard" << 1;
    QTest::newRow("28") << 28 << "DefiningBtn" << "Defining Instance" << "TagBtnClick" << QStringLiteral("<DFN>") << QStringLiteral("</DFN>") << "DefiningInstance" << 1;
    QTest::newRow("29") << 29 << "AbbrevBtn" << "Abbreviation" << "TagBtnClick" << QStringLiteral("<ABBREV>") << QStringLiteral("</ABBREV>") << "Abbreviation" << 1;
    QTest::newRow("30") << 30 << "AcronymBtn" << "Acronym" << "TagBtnClick" << QStringLiteral("<ACRONYM>") << QStringLiteral("</ACRONYM>") << "Acronym" << 1;
    QTest::newRow("31") << 31 << "PersonBtn" << "Person" << "TagBtnClick" << QStringLiteral("<PERSON>") << QStringLiteral("</PERSON>") << "Person" << 1;
    QTest::newRow("32") << 32 << "BoldBtn" << "Bold" << "TagBtnClick" << QStringLiteral("<B>") << QStringLiteral("</B>") << "Bold" << 2;
    QTest::newRow("33") << 33 << "ItalBtn" << "Italic" << "TagBtnClick" << QStringLiteral("<I>") << QStringLiteral("</I>") << "Italic" << 2;
    QTest::newRow("34") << 34 << "UnderlineBtn" << "Underline" << "TagBtnClick" << QStringLiteral("<U>") << QStringLiteral("</U>") << "Underline" << 2;
    QTest::newRow("35") << 35 << "StrikethroughBtn" << "Strikethrough" << "TagBtnClick" << QStringLiteral("<S>") << QStringLiteral("</S>") << "Strikethrough" << 2;
    QTest::newRow("36") << 36 << "BigBtn" << "Big" << "TagBtnClick" << QStringLiteral("<BIG>") << QStringLiteral("</BIG>") << "Big" << 2;
    QTest::newRow("37") << 37 << "SmallBtn" << "Small" << "TagBtnClick" << QStringLiteral("<SMALL>") << QStringLiteral("</SMALL>") << "Small" << 2;
    QTest::newRow("38") << 38 << "SuperBtn" << "Superscript" << "TagBtnClick" << QStringLiteral("<SUP>") << QStringLiteral("</SUP>") << "Superscript" << 2;
    QTest::newRow("39") << 39 << "SubBtn" << "Subscript" << "TagBtnClick" << QStringLiteral("<SUB>") << QStringLiteral("</SUB>") << "Subscript" << 2;
    QTest::newRow("40") << 40 << "BlinkBtn" << "Blink" << "TagBtnClick" << QStringLiteral("<BLINK>") << QStringLiteral("</BLINK>") << "Blink" << 2;
    QTest::newRow("41") << 41 << "TTBtn" << "Teletype Text" << "TagBtnClick" << QStringLiteral("<TT>") << QStringLiteral("</TT>") << "Teletype" << 2;
    QTest::newRow("42") << 42 << "Head1Btn" << "Heading 1" << "TagBtnClick" << QStringLiteral("<H1>") << QStringLiteral("</H1>") << "Headings" << 2;
    QTest::newRow("43") << 43 << "Head2Btn" << "Heading 2" << "TagBtnClick" << QStringLiteral("<H2>") << QStringLiteral("</H2>") << "Headings" << 2;
    QTest::newRow("44") << 44 << "Head3Btn" << "Heading 3" << "TagBtnClick" << QStringLiteral("<H3>") << QStringLiteral("</H3>") << "Headings" << 2;
    QTest::newRow("45") << 45 << "H4Btn" << "Heading 4" << "TagBtnClick" << QStringLiteral("<H4>") << QStringLiteral("</H4>") << "Headings" << 2;
    QTest::newRow("46") << 46 << "H5Btn" << "Heading 5" << "TagBtnClick" << QStringLiteral("<H5>") << QStringLiteral("</H5>") << "Headings" << 2;
    QTest::newRow("47") << 47 << "H6Btn" << "Heading 6" << "TagBtnClick" << QStringLiteral("<H6>") << QStringLiteral("</H6>") << "Headings" << 2;
    QTest::newRow("48") << 48 << "LFLBtn" << "Large First Letter" << "LFLBtnClick" << QStringLiteral("") << QStringLiteral("") << "LargeFirstCharacter" << 2;
    QTest::newRow("49") << 49 << "ParaBtn" << "Paragraph" << "TagBtnClick" << QStringLiteral("<P>") << QStringLiteral("</P>") << "Paragraph" << 3;
    QTest::newRow("50") << 50 << "BreakBtn" << "Break" << "TagBtnClick" << QStringLiteral("<BR>") << QStringLiteral("") << "Break" << 3;
    QTest::newRow("51") << 51 << "NoBreakBtn" << "No Break" << "TagBtnClick" << QStringLiteral("<NOBR>") << QStringLiteral("") << "NoBreak" << 3;
    QTest::newRow("52") << 52 << "WordBreakBtn" << "Word Break" << "TagBtnClick" << QStringLiteral("<WBR>") << QStringLiteral("") << "WordBreak" << 3;
    QTest::newRow("53") << 53 << "CenterBtn" << "Center" << "TagBtnClick" << QStringLiteral("<CENTER>\r\n") << QStringLiteral("\r\n</CENTER>") << "Center" << 3;
    QTest::newRow("54") << 54 << "BlockBtn" << "Block Quote" << "TagBtnClick" << QStringLiteral("<BLOCKQUOTE>\r\n") << QStringLiteral("\r\n</BLOCKQUOTE>") << "Blockquote" << 3;
    QTest::newRow("55") << 55 << "PreBtn" << "PreFormatting" << "TagBtnClick" << QStringLiteral("<PRE>\r\n") << QStringLiteral("\r\n</PRE>") << "Preformatted" << 3;
    QTest::newRow("56") << 56 << "LitBtn" << "Literal" << "TagBtnClick" << QStringLiteral("<LIT>\r\n") << QStringLiteral("\r\n</LIT>") << "Literal" << 3;
    QTest::newRow("57") << 57 << "FontBtn" << "Font" << "TagBtnClick" << QStringLiteral("<FONT>") << QStringLiteral("</FONT>") << "Font" << 3;
    QTest::newRow("58") << 58 << "CommentBtn" << "Comment" << "TagBtnClick" << QStringLiteral("<!--- ") << QStringLiteral(" --->") << "Comment" << 3;
    QTest::newRow("59") << 59 << "AddBtn" << "Address" << "TagBtnClick" << QStringLiteral("<ADDRESS>\r\n") << QStringLiteral("\r\n</ADDRESS>") << "Address" << 3;
    QTest::newRow("60") << 60 << "BylineBtn" << "Byline" << "TagBtnClick" << QStringLiteral("<BYLINE>") << QStringLiteral("</BYLINE>") << "Byline" << 3;
    QTest::newRow("61") << 61 << "HRBtn" << "Horizontal Rule" << "TagBtnClick" << QStringLiteral("<HR>") << QStringLiteral("") << "HorizontalRule" << 3;
    QTest::newRow("62") << 62 << "LinkBtn" << "Insert Link" << "LinkBtnClick" << QStringLiteral("") << QStringLiteral("") << "Links" << 4;
    QTest::newRow("63") << 63 << "NameBtn" << "Anchor" << "NameBtnClick" << QStringLiteral("") << QStringLiteral("") << "Links" << 4;
    QTest::newRow("64") << 64 << "SpotBtn" << "Spot" << "SpotBtnClick" << QStringLiteral("") << QStringLiteral("") << "Links" << 4;
    QTest::newRow("65") << 65 << "ListBtn" << "Unordered List" << "ListBtnClick" << QStringLiteral("") << QStringLiteral("") << "Lists" << 4;
    QTest::newRow("66") << 66 << "NumListBtn" << "Number List" << "NumListBtnClick" << QStringLiteral("") << QStringLiteral("") << "Lists" << 4;
    QTest::newRow("67") << 67 << "DirBtn" << "Directory List" << "DirBtnClick" << QStringLiteral("") << QStringLiteral("") << "Lists" << 4;
    QTest::newRow("68") << 68 << "MenuBtn" << "Menu List" << "MenuBtnClick" << QStringLiteral("") << QStringLiteral("") << "Lists" << 4;
    QTest::newRow("69") << 69 << "LIBtn" << "List Item" << "LIBtnClick" << QStringLiteral("") << QStringLiteral("") << "Lists" << 4;
    QTest::newRow("70") << 70 << "DLBtn" << "Descriptive List" << "DLBtnClick" << QStringLiteral("") << QStringLiteral("") << "Lists" << 4;
    QTest::newRow("71") << 71 << "DTBtn" << "Descript Title" << "DTBtnClick" << QStringLiteral("") << QStringLiteral("") << "Lists" << 4;
    QTest::newRow("72") << 72 << "DDBtn" << "Description" << "DDBtnClick" << QStringLiteral("") << QStringLiteral("") << "Lists" << 4;
    QTest::newRow("73") << 73 << "GIFBtn" << "Insert Graphic" << "GIFBtnClick" << QStringLiteral("") << QStringLiteral("") << "InLineImages" << 5;
    QTest::newRow("74") << 74 << "MapBtn" << "Map Tag" << "MapBtnClick" << QStringLiteral("") << QStringLiteral("") << "ImageMaps" << 5;
    QTest::newRow("75") << 75 << "AreaBtn" << "Map Area" << "AreaBtnClick" << QStringLiteral("") << QStringLiteral("") << "ImageMaps" << 5;
    QTest::newRow("76") << 76 << "HexColorBtn" << "Hex Color" << "HexColorBtnClick" << QStringLiteral("") << QStringLiteral("") << "LinkColors" << 5;
    QTest::newRow("77") << 77 << "TableBtn" << "Table" << "TagBtnClick" << QStringLiteral("<TABLE>") << QStringLiteral("</TABLE>") << "Tables" << 6;
    QTest::newRow("78") << 78 << "RecordBtn" << "Record" << "TagBtnClick" << QStringLiteral("<TR>") << QStringLiteral("</TR>") << "Tables" << 6;
    QTest::newRow("79") << 79 << "TableHeaderBtn" << "Table Header" << "TagBtnClick" << QStringLiteral("<TH>") << QStringLiteral("</TH>") << "Tables" << 6;
    QTest::newRow("80") << 80 << "DataBtn" << "Data" << "TagBtnClick" << QStringLiteral("<TD>") << QStringLiteral("</TD>") << "Tables" << 6;
    QTest::newRow("81") << 81 << "CaptionBtn" << "Caption" << "TagBtnClick" << QStringLiteral("<CAPTION>") << QStringLiteral("</CAPTION>") << "Tables" << 6;
    QTest::newRow("82") << 82 << "FormBtn" << "Form" << "FormBtnClick" << QStringLiteral("") << QStringLiteral("") << "FillOutForms" << 7;
    QTest::newRow("83") << 83 << "InputBtn" << "Input" << "InputBtnClick" << QStringLiteral("") << QStringLiteral("") << "FillOutForms" << 7;
    QTest::newRow("84") << 84 << "PasswordBtn" << "Password" << "PasswordBtnClick" << QStringLiteral("") << QStringLiteral("") << "FillOutForms" << 7;
    QTest::newRow("85") << 85 << "CheckBtn" << "Check Box" << "CheckBtnClick" << QStringLiteral("") << QStringLiteral("") << "FillOutForms" << 7;
    QTest::newRow("86") << 86 << "RadioBtn" << "Radio Button Group" << "RadioBtnClick" << QStringLiteral("") << QStringLiteral("") << "FillOutForms" << 7;
    QTest::newRow("87") << 87 << "SelectBtn" << "Select" << "SelectBtnClick" << QStringLiteral("") << QStringLiteral("") << "FillOutForms" << 7;
    QTest::newRow("88") << 88 << "SelectOptBtn" << "Select Option" << "SelectOptBtnClick" << QStringLiteral("") << QStringLiteral("") << "FillOutForms" << 7;
    QTest::newRow("89") << 89 << "TextAreaBtn" << "Text Area" << "TextAreaBtnClick" << QStringLiteral("") << QStringLiteral("") << "FillOutForms" << 7;
    QTest::newRow("90") << 90 << "SubmitBtn" << "Submit Button" << "SubmitBtnClick" << QStringLiteral("") << QStringLiteral("") << "FillOutForms" << 7;
    QTest::newRow("91") << 91 << "ResetBtn" << "Reset Button" << "ResetBtnClick" << QStringLiteral("") << QStringLiteral("") << "FillOutForms" << 7;
    QTest::newRow("92") << 92 << "FramesetBtn" << "Frameset" << "TagBtnClick" << QStringLiteral("<FRAMESET>\r\n") << QStringLiteral("\r\n</FRAMESET>") << "NetscapeFrames" << 8;
    QTest::newRow("93") << 93 << "NoframesBtn" << "NoFrames" << "TagBtnClick" << QStringLiteral("<NOFRAMES>\r\n") << QStringLiteral("\r\n</NOFRAMES>") << "NetscapeFrames" << 8;
    QTest::newRow("94") << 94 << "FrameBtn" << "Frame" << "FrameBtnClick" << QStringLiteral("") << QStringLiteral("") << "NetscapeFrames" << 8;
    QTest::newRow("95") << 95 << "DateBtn" << "Date" << "DateBtnClick" << QStringLiteral("") << QStringLiteral("") << "Date" << 9;
    QTest::newRow("96") << 96 << "TimeBtn" << "Time" << "TimeBtnClick" << QStringLiteral("") << QStringLiteral("") << "Time" << 9;
    QTest::newRow("97") << 97 << "MarqueeBtn" << "Marquee" << "TagBtnClick" << QStringLiteral("<MARQUEE LOOP=INFINITE>") << QStringLiteral("</MARQUEE>") << "Marquee" << 9;
    QTest::newRow("98") << 98 << "BGSoundBtn" << "Background Sound" << "BGSoundBtnClick" << QStringLiteral("") << QStringLiteral("") << "BackgroundSound" << 9;
    QTest::newRow("99") << 99 << "SC1Btn" << "Less Than" << "TagBtnClick" << QStringLiteral("&LT;") << QStringLiteral("") << "LessThan" << 9;
    QTest::newRow("100") << 100 << "SC2Btn" << "Greater Than" << "TagBtnClick" << QStringLiteral("&GT;") << QStringLiteral("") << "GreaterThan" << 9;
    QTest::newRow("101") << 101 << "SC3Btn" << "Ampersand" << "TagBtnClick" << QStringLiteral("&AMP;") << QStringLiteral("") << "Ampersand" << 9;
    QTest::newRow("102") << 102 << "SC4Btn" << "Double Quote" << "TagBtnClick" << QStringLiteral("&QUOTE;") << QStringLiteral("") << "DoubleQuote" << 9;
    QTest::newRow("104") << 104 << "CopyrightBtn" << "Copyright" << "TagBtnClick" << QStringLiteral("&COPY;") << QStringLiteral("") << "Copyright" << 9;
    QTest::newRow("105") << 105 << "RegBtn" << "" << "TagBtnClick" << QStringLiteral("&REG;") << QStringLiteral("") << "Registered" << 9;
    QTest::newRow("106") << 106 << "TrademarkBtn" << "Trademark" << "TagBtnClick" << QStringLiteral("&TRADE;") << QStringLiteral("") << "Trademark" << 9;
    QTest::newRow("107") << 107 << "SectionBtn" << "Section" << "TagBtnClick" << QStringLiteral("<SECTION>\r\n") << QStringLiteral("\r\n</SECTION>") << "HTML5Sections" << 10;
    QTest::newRow("108") << 108 << "ArticleBtn" << "Article" << "TagBtnClick" << QStringLiteral("<ARTICLE>\r\n") << QStringLiteral("\r\n</ARTICLE>") << "HTML5Sections" << 10;
    QTest::newRow("109") << 109 << "AsideBtn" << "Aside" << "TagBtnClick" << QStringLiteral("<ASIDE>\r\n") << QStringLiteral("\r\n</ASIDE>") << "HTML5Sections" << 10;
    QTest::newRow("110") << 110 << "HeaderBtn" << "Header" << "TagBtnClick" << QStringLiteral("<HEADER>\r\n") << QStringLiteral("\r\n</HEADER>") << "HTML5Sections" << 10;
    QTest::newRow("111") << 111 << "FooterBtn" << "Footer" << "TagBtnClick" << QStringLiteral("<FOOTER>\r\n") << QStringLiteral("\r\n</FOOTER>") << "HTML5Sections" << 10;
    QTest::newRow("112") << 112 << "NavBtn" << "Navigation" << "TagBtnClick" << QStringLiteral("<NAV>\r\n") << QStringLiteral("\r\n</NAV>") << "HTML5Sections" << 10;
    QTest::newRow("113") << 113 << "MainBtn" << "Main Content" << "TagBtnClick" << QStringLiteral("<MAIN>\r\n") << QStringLiteral("\r\n</MAIN>") << "HTML5Sections" << 10;
    QTest::newRow("114") << 114 << "FigureBtn" << "Figure" << "TagBtnClick" << QStringLiteral("<FIGURE>\r\n") << QStringLiteral("\r\n</FIGURE>") << "Figure" << 10;
    QTest::newRow("115") << 115 << "FigCaptionBtn" << "Figure Caption" << "TagBtnClick" << QStringLiteral("<FIGCAPTION>") << QStringLiteral("</FIGCAPTION>") << "Figure" << 10;
    QTest::newRow("116") << 116 << "MarkBtn" << "Mark" << "TagBtnClick" << QStringLiteral("<MARK>") << QStringLiteral("</MARK>") << "Mark" << 10;
    QTest::newRow("117") << 117 << "TimeTagBtn" << "Machine-Readable Time" << "TagBtnClick" << QStringLiteral("<TIME>") << QStringLiteral("</TIME>") << "TimeElement" << 10;
    QTest::newRow("118") << 118 << "DetailsBtn" << "Details" << "TagBtnClick" << QStringLiteral("<DETAILS>\r\n") << QStringLiteral("\r\n</DETAILS>") << "Details" << 10;
    QTest::newRow("119") << 119 << "SummaryBtn" << "Summary" << "TagBtnClick" << QStringLiteral("<SUMMARY>") << QStringLiteral("</SUMMARY>") << "Details" << 10;
    QTest::newRow("120") << 120 << "DoctypeBtn" << "HTML5 Document Type" << "TagBtnClick" << QStringLiteral("<!DOCTYPE html>") << QStringLiteral("") << "HTML5Head" << 10;
    QTest::newRow("121") << 121 << "CharsetBtn" << "Character Set UTF-8" << "TagBtnClick" << QStringLiteral("<meta charset=\"utf-8\">") << QStringLiteral("") << "HTML5Head" << 10;
    QTest::newRow("122") << 122 << "ViewportBtn" << "Viewport" << "TagBtnClick" << QStringLiteral("<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">") << QStringLiteral("") << "HTML5Head" << 10;
    QTest::newRow("123") << 123 << "VideoBtn" << "Video" << "VideoBtnClick" << QStringLiteral("") << QStringLiteral("") << "Media" << 10;
    QTest::newRow("124") << 124 << "AudioBtn" << "Audio" << "AudioBtnClick" << QStringLiteral("") << QStringLiteral("") << "Media" << 10;
    // clang-format on
}

void TestCatalogue::entries()
{
    QFETCH(int, number);
    QFETCH(QString, button);
    QFETCH(QString, hint);
    QFETCH(QString, command);
    QFETCH(QString, openText);
    QFETCH(QString, closeText);
    QFETCH(QString, topic);
    QFETCH(int, page);

    orvex::TForm1 &form = *m_fixture->form;

    const orvex::TTag *tag = form.Tags.at(number);
    QVERIFY(tag);
    QCOMPARE(tag->OpenText, openText);
    QCOMPARE(tag->CloseText, closeText);
    QCOMPARE(tag->HelpTopic, topic);
    QVERIFY(tag->HelpTopic.size() <= 20);
    QVERIFY2(orvex::HelpViewer::hasTopic(topic), qPrintable(topic));

    QToolButton *b = form.tagButton(number);
    QVERIFY(b);
    QCOMPARE(b->objectName(), button);
    QCOMPARE(b->toolTip(), hint);
    QCOMPARE(b->accessibleName(), hint.isEmpty() ? QStringLiteral("Registered") : hint);
    QCOMPARE(b->parentWidget(), child<QStackedWidget>(form, "Notebook1")->widget(page));
    QCOMPARE(b->size(), QSize(25, 25));
    QVERIFY(!b->icon().isNull() || !b->text().isEmpty());

    // The click runs the command of that name: the generic tag command, or
    // one that the folder carrying it out registered with the main window.
    const orvex::Command click = orvex::catalogueRow(number)->command;
    QCOMPARE(QString::fromLatin1(orvex::commandName(click)), command);
    QVERIFY2(click == orvex::Command::TagBtnClick || form.commands().has(click),
             qPrintable(command));
}

void TestCatalogue::numbersWithoutEntryGiveNothing_data()
{
    QTest::addColumn<int>("number");
    QTest::newRow("0") << 0;
    QTest::newRow("103") << 103;
    QTest::newRow("125") << 125;
    QTest::newRow("-1") << -1;
    QTest::newRow("5000") << 5000;
}

void TestCatalogue::numbersWithoutEntryGiveNothing()
{
    QFETCH(int, number);
    orvex::TagCatalogue tags;
    tags.CreateTags();
    QCOMPARE(tags.at(number), nullptr);
    QCOMPARE(tags.count(), 105 + 18);

    FormFixture fixture;
    orvex::TDocInfo *doc = fixture.addDocument(QStringLiteral("text"));
    doc->WrapSelection(number);
    fixture.form->TagBtnClick(number);
    QCOMPARE(doc->Editor->text(), QStringLiteral("text"));
}

void TestCatalogue::sixtyGenericButtonsAndFortyFiveOwnCommands()
{
    struct Counts
    {
        int generic = 0;
        int singleText = 0;
        int own = 0;
    };
    Counts classic; // the ten pages up to tag 106
    Counts html5;
    for (const orvex::CatalogueRow &row : orvex::catalogueRows()) {
        Counts &counts = row.number <= 106 ? classic : html5;
        if (row.command == orvex::Command::TagBtnClick) {
            ++counts.generic;
            QVERIFY(row.openText[0] != '\0');
            counts.singleText += row.closeText[0] == '\0';
        } else {
            ++counts.own;
            QVERIFY(row.openText[0] == '\0' && row.closeText[0] == '\0');
        }
    }
    QCOMPARE(classic.generic, 60);
    QCOMPARE(classic.singleText, 11);
    QCOMPARE(classic.own, 45);
    // Thirteen wraps and three inserts; VIDEO and AUDIO ask for their file.
    QCOMPARE(html5.generic, 16);
    QCOMPARE(html5.singleText, 3);
    QCOMPARE(html5.own, 2);
}

QTEST_MAIN(TestCatalogue)
#include "tst_catalogue.moc"
