#include "tags/catalogue.h"

#include <algorithm>

namespace orvex {

namespace {

// clang-format off
constexpr CatalogueRow Rows[] = {
    {1, "HTMLBtn", "HTML", "TagBtnClick", "<HTML>\r\n", "\r\n</HTML>", "HTMLTag"},
    {2, "HeadBtn", "Head", "TagBtnClick", "<HEAD>\r\n<TITLE>_TITLE_GOES_HERE_</TITLE>\r\n", "</HEAD>", "HEADTag"},
    {3, "TitleBtn", "Title", "Title1Click", "", "", "TitleTag"},
    {4, "BodyBtn", "Body", "TagBtnClick", "<BODY>\r\n", "\r\n</BODY>", "BODYTag"},
    {5, "BGGraphBtn", "Background Graphic", "BackgroundGif1Click", "", "", "BackgroundGraphic"},
    {6, "WatermarkBtn", "Watermark", "Watermark1Click", "", "", "Watermark"},
    {7, "BGColorBtn", "Background Color", "Background1Click", "", "", "BackgroundColor"},
    {8, "TextColorBtn", "Global Text Color", "TextColor1Click", "", "", "TextColor"},
    {9, "LinkColorBtn", "Link Color", "LinkColor1Click", "", "", "LinkColors"},
    {10, "ActiveLinkColorBtn", "Active Link Color", "ALinkColor1Click", "", "", "LinkColors"},
    {11, "VisitedLinkColorBtn", "Visited Link Color", "VLinkColor1Click", "", "", "LinkColors"},
    {12, "BannerBtn", "Banner", "TagBtnClick", "<BANNER>", "</BANNER>", "Banner"},
    {13, "BaseBtn", "Base", "BaseBtnClick", "", "", "Base"},
    {14, "DivBtn", "Division", "TagBtnClick", "<DIV>", "</DIV>", "Division"},
    {15, "IndexBtn", "Is Index", "IndexBtnClick", "", "", "IsIndex"},
    {16, "MetaBtn", "Meta", "MetaBtnClick", "", "", "Meta"},
    {17, "NextIDBtn", "Next ID", "NextIDBtnClick", "", "", "NextID"},
    {18, "RangeBtn", "Range", "RangeBtnClick", "", "", "Range"},
    {19, "StyleBtn", "Style", "StyleBtnClick", "", "", "Style"},
    {20, "BaseFontBtn", "Base Font", "BaseFontBtnClick", "", "", "Basefont"},
    {21, "EmphasizedBtn", "Emphasized", "TagBtnClick", "<EM>", "</EM>", "Emphasized"},
    {22, "CitationBtn", "Citation", "TagBtnClick", "<CITE>", "</CITE>", "Citation"},
    {23, "VariableBtn", "Variable", "TagBtnClick", "<VAR>", "</VAR>", "Variable"},
    {24, "StrongBtn", "Stronger Emphasized", "TagBtnClick", "<STRONG>", "</STRONG>", "Strong"},
    {25, "SourceCodeBtn", "Source Code", "TagBtnClick", "<CODE>", "</CODE>", "SourceCode"},
    {26, "SampleBtn", "Sample", "TagBtnClick", "<SAMP>", "</SAMP>", "Sample"},
    {27, "KeyboardBtn", "Keyboard", "TagBtnClick", "<KBD>", "</KBD>", "Keyboard"},
    {28, "DefiningBtn", "Defining Instance", "TagBtnClick", "<DFN>", "</DFN>", "DefiningInstance"},
    {29, "AbbrevBtn", "Abbreviation", "TagBtnClick", "<ABBREV>", "</ABBREV>", "Abbreviation"},
    {30, "AcronymBtn", "Acronym", "TagBtnClick", "<ACRONYM>", "</ACRONYM>", "Acronym"},
    {31, "PersonBtn", "Person", "TagBtnClick", "<PERSON>", "</PERSON>", "Person"},
    {32, "BoldBtn", "Bold", "TagBtnClick", "<B>", "</B>", "Bold"},
    {33, "ItalBtn", "Italic", "TagBtnClick", "<I>", "</I>", "Italic"},
    {34, "UnderlineBtn", "Underline", "TagBtnClick", "<U>", "</U>", "Underline"},
    {35, "StrikethroughBtn", "Strikethrough", "TagBtnClick", "<S>", "</S>", "Strikethrough"},
    {36, "BigBtn", "Big", "TagBtnClick", "<BIG>", "</BIG>", "Big"},
    {37, "SmallBtn", "Small", "TagBtnClick", "<SMALL>", "</SMALL>", "Small"},
    {38, "SuperBtn", "Superscript", "TagBtnClick", "<SUP>", "</SUP>", "Superscript"},
    {39, "SubBtn", "Subscript", "TagBtnClick", "<SUB>", "</SUB>", "Subscript"},
    {40, "BlinkBtn", "Blink", "TagBtnClick", "<BLINK>", "</BLINK>", "Blink"},
    {41, "TTBtn", "Teletype Text", "TagBtnClick", "<TT>", "</TT>", "Teletype"},
    {42, "Head1Btn", "Heading 1", "TagBtnClick", "<H1>", "</H1>", "Headings"},
    {43, "Head2Btn", "Heading 2", "TagBtnClick", "<H2>", "</H2>", "Headings"},
    {44, "Head3Btn", "Heading 3", "TagBtnClick", "<H3>", "</H3>", "Headings"},
    {45, "H4Btn", "Heading 4", "TagBtnClick", "<H4>", "</H4>", "Headings"},
    {46, "H5Btn", "Heading 5", "TagBtnClick", "<H5>", "</H5>", "Headings"},
    {47, "H6Btn", "Heading 6", "TagBtnClick", "<H6>", "</H6>", "Headings"},
    {48, "LFLBtn", "Large First Letter", "LFLBtnClick", "", "", "LargeFirstCharacter"},
    {49, "ParaBtn", "Paragraph", "TagBtnClick", "<P>", "</P>", "Paragraph"},
    {50, "BreakBtn", "Break", "TagBtnClick", "<BR>", "", "Break"},
    {51, "NoBreakBtn", "No Break", "TagBtnClick", "<NOBR>", "", "NoBreak"},
    {52, "WordBreakBtn", "Word Break", "TagBtnClick", "<WBR>", "", "WordBreak"},
    {53, "CenterBtn", "Center", "TagBtnClick", "<CENTER>\r\n", "\r\n</CENTER>", "Center"},
    {54, "BlockBtn", "Block Quote", "TagBtnClick", "<BLOCKQUOTE>\r\n", "\r\n</BLOCKQUOTE>", "Blockquote"},
    {55, "PreBtn", "PreFormatting", "TagBtnClick", "<PRE>\r\n", "\r\n</PRE>", "Preformatted"},
    {56, "LitBtn", "Literal", "TagBtnClick", "<LIT>\r\n", "\r\n</LIT>", "Literal"},
    {57, "FontBtn", "Font", "TagBtnClick", "<FONT>", "</FONT>", "Font"},
    {58, "CommentBtn", "Comment", "TagBtnClick", "<!--- ", " --->", "Comment"},
    {59, "AddBtn", "Address", "TagBtnClick", "<ADDRESS>\r\n", "\r\n</ADDRESS>", "Address"},
    {60, "BylineBtn", "Byline", "TagBtnClick", "<BYLINE>", "</BYLINE>", "Byline"},
    {61, "HRBtn", "Horizontal Rule", "TagBtnClick", "<HR>", "", "HorizontalRule"},
    {62, "LinkBtn", "Insert Link", "LinkBtnClick", "", "", "Links"},
    {63, "NameBtn", "Anchor", "NameBtnClick", "", "", "Links"},
    {64, "SpotBtn", "Spot", "SpotBtnClick", "", "", "Links"},
    {65, "ListBtn", "Unordered List", "ListBtnClick", "", "", "Lists"},
    {66, "NumListBtn", "Number List", "NumListBtnClick", "", "", "Lists"},
    {67, "DirBtn", "Directory List", "DirBtnClick", "", "", "Lists"},
    {68, "MenuBtn", "Menu List", "MenuBtnClick", "", "", "Lists"},
    {69, "LIBtn", "List Item", "LIBtnClick", "", "", "Lists"},
    {70, "DLBtn", "Descriptive List", "DLBtnClick", "", "", "Lists"},
    {71, "DTBtn", "Descript Title", "DTBtnClick", "", "", "Lists"},
    {72, "DDBtn", "Description", "DDBtnClick", "", "", "Lists"},
    {73, "GIFBtn", "Insert Graphic", "GIFBtnClick", "", "", "InLineImages"},
    {74, "MapBtn", "Map Tag", "MapBtnClick", "", "", "ImageMaps"},
    {75, "AreaBtn", "Map Area", "AreaBtnClick", "", "", "ImageMaps"},
    {76, "HexColorBtn", "Hex Color", "HexColorBtnClick", "", "", "LinkColors"},
    {77, "TableBtn", "Table", "TagBtnClick", "<TABLE>", "</TABLE>", "Tables"},
    {78, "RecordBtn", "Record", "TagBtnClick", "<TR>", "</TR>", "Tables"},
    {79, "TableHeaderBtn", "Table Header", "TagBtnClick", "<TH>", "</TH>", "Tables"},
    {80, "DataBtn", "Data", "TagBtnClick", "<TD>", "</TD>", "Tables"},
    {81, "CaptionBtn", "Caption", "TagBtnClick", "<CAPTION>", "</CAPTION>", "Tables"},
    {82, "FormBtn", "Form", "FormBtnClick", "", "", "FillOutForms"},
    {83, "InputBtn", "Input", "InputBtnClick", "", "", "FillOutForms"},
    {84, "PasswordBtn", "Password", "PasswordBtnClick", "", "", "FillOutForms"},
    {85, "CheckBtn", "Check Box", "CheckBtnClick", "", "", "FillOutForms"},
    {86, "RadioBtn", "Radio Button Group", "RadioBtnClick", "", "", "FillOutForms"},
    {87, "SelectBtn", "Select", "SelectBtnClick", "", "", "FillOutForms"},
    {88, "SelectOptBtn", "Select Option", "SelectOptBtnClick", "", "", "FillOutForms"},
    {89, "TextAreaBtn", "Text Area", "TextAreaBtnClick", "", "", "FillOutForms"},
    {90, "SubmitBtn", "Submit Button", "SubmitBtnClick", "", "", "FillOutForms"},
    {91, "ResetBtn", "Reset Button", "ResetBtnClick", "", "", "FillOutForms"},
    {92, "FramesetBtn", "Frameset", "TagBtnClick", "<FRAMESET>\r\n", "\r\n</FRAMESET>", "NetscapeFrames"},
    {93, "NoframesBtn", "NoFrames", "TagBtnClick", "<NOFRAMES>\r\n", "\r\n</NOFRAMES>", "NetscapeFrames"},
    {94, "FrameBtn", "Frame", "FrameBtnClick", "", "", "NetscapeFrames"},
    {95, "DateBtn", "Date", "DateBtnClick", "", "", "Date"},
    {96, "TimeBtn", "Time", "TimeBtnClick", "", "", "Time"},
    {97, "MarqueeBtn", "Marquee", "TagBtnClick", "<MARQUEE LOOP=INFINITE>", "</MARQUEE>", "Marquee"},
    {98, "BGSoundBtn", "Background Sound", "BGSoundBtnClick", "", "", "BackgroundSound"},
    {99, "SC1Btn", "Less Than", "TagBtnClick", "&LT;", "", "LessThan"},
    {100, "SC2Btn", "Greater Than", "TagBtnClick", "&GT;", "", "GreaterThan"},
    {101, "SC3Btn", "Ampersand", "TagBtnClick", "&AMP;", "", "Ampersand"},
    {102, "SC4Btn", "Double Quote", "TagBtnClick", "&QUOTE;", "", "DoubleQuote"},
    {104, "CopyrightBtn", "Copyright", "TagBtnClick", "&COPY;", "", "Copyright"},
    {105, "RegBtn", "", "TagBtnClick", "&REG;", "", "Registered"},
    {106, "TrademarkBtn", "Trademark", "TagBtnClick", "&TRADE;", "", "Trademark"},
    {107, "SectionBtn", "Section", "TagBtnClick", "<SECTION>\r\n", "\r\n</SECTION>", "HTML5Sections"},
    {108, "ArticleBtn", "Article", "TagBtnClick", "<ARTICLE>\r\n", "\r\n</ARTICLE>", "HTML5Sections"},
    {109, "AsideBtn", "Aside", "TagBtnClick", "<ASIDE>\r\n", "\r\n</ASIDE>", "HTML5Sections"},
    {110, "HeaderBtn", "Header", "TagBtnClick", "<HEADER>\r\n", "\r\n</HEADER>", "HTML5Sections"},
    {111, "FooterBtn", "Footer", "TagBtnClick", "<FOOTER>\r\n", "\r\n</FOOTER>", "HTML5Sections"},
    {112, "NavBtn", "Navigation", "TagBtnClick", "<NAV>\r\n", "\r\n</NAV>", "HTML5Sections"},
    {113, "MainBtn", "Main Content", "TagBtnClick", "<MAIN>\r\n", "\r\n</MAIN>", "HTML5Sections"},
    {114, "FigureBtn", "Figure", "TagBtnClick", "<FIGURE>\r\n", "\r\n</FIGURE>", "Figure"},
    {115, "FigCaptionBtn", "Figure Caption", "TagBtnClick", "<FIGCAPTION>", "</FIGCAPTION>", "Figure"},
    {116, "MarkBtn", "Mark", "TagBtnClick", "<MARK>", "</MARK>", "Mark"},
    {117, "TimeTagBtn", "Machine-Readable Time", "TagBtnClick", "<TIME>", "</TIME>", "TimeElement"},
    {118, "DetailsBtn", "Details", "TagBtnClick", "<DETAILS>\r\n", "\r\n</DETAILS>", "Details"},
    {119, "SummaryBtn", "Summary", "TagBtnClick", "<SUMMARY>", "</SUMMARY>", "Details"},
    {120, "DoctypeBtn", "HTML5 Document Type", "TagBtnClick", "<!DOCTYPE html>", "", "HTML5Head"},
    {121, "CharsetBtn", "Character Set UTF-8", "TagBtnClick", "<meta charset=\"utf-8\">", "", "HTML5Head"},
    {122, "ViewportBtn", "Viewport", "TagBtnClick", "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">", "", "HTML5Head"},
    {123, "VideoBtn", "Video", "VideoBtnClick", "", "", "Media"},
    {124, "AudioBtn", "Audio", "AudioBtnClick", "", "", "Media"},
};

constexpr ToolBarPage Pages[] = {
    {"&Document",    "Document",    1,   20,  'D'},
    {"&Logical",     "Logical",     21,  31,  'L'},
    {"Ph&ysical",    "Physical",    32,  48,  'Y'},
    {"&Block",       "Block",       49,  61,  'B'},
    {"Lin&ks/Lists", "Links/Lists", 62,  72,  'K'},
    {"&Images",      "Images",      73,  76,  'I'},
    {"&Tables",      "Tables",      77,  81,  'T'},
    {"Forms&+",      "Forms",       82,  91,  0},
    {"Fr&ames",      "Frames",      92,  94,  'A'},
    {"&Misc",        "Other",       95,  106, 'M'},
    {"HTML&5",       "HTML5",       107, 124, 0},
};
// clang-format on

} // namespace

std::span<const CatalogueRow> catalogueRows()
{
    return Rows;
}

const CatalogueRow *catalogueRow(int number)
{
    const auto it =
        std::find_if(std::begin(Rows), std::end(Rows),
                     [number](const CatalogueRow &row) { return row.number == number; });
    return it == std::end(Rows) ? nullptr : &*it;
}

std::span<const ToolBarPage> toolBarPages()
{
    return Pages;
}

void TagCatalogue::CreateTags()
{
    for (const CatalogueRow &row : Rows) {
        m_tags[row.number].emplace(QString::fromLatin1(row.openText),
                                   QString::fromLatin1(row.closeText),
                                   QString::fromLatin1(row.helpTopic));
    }
}

const TTag *TagCatalogue::at(int number) const
{
    if (number < FirstTagNumber || number > LastTagNumber || !m_tags[number])
        return nullptr;
    return &*m_tags[number];
}

int TagCatalogue::count() const
{
    return int(
        std::count_if(m_tags.begin(), m_tags.end(), [](const auto &t) { return t.has_value(); }));
}

} // namespace orvex
