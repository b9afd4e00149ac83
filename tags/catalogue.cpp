#include "tags/catalogue.h"

#include <algorithm>

namespace orvex {

namespace {

// clang-format off
constexpr CatalogueRow Rows[] = {
    {1, "HTMLBtn", "HTML", Command::TagBtnClick, "<HTML>\r\n", "\r\n</HTML>", "HTMLTag"},
    {2, "HeadBtn", "Head", Command::TagBtnClick, "<HEAD>\r\n<TITLE>_TITLE_GOES_HERE_</TITLE>\r\n", "</HEAD>", "HEADTag"},
    {3, "TitleBtn", "Title", Command::Title1Click, "", "", "TitleTag"},
    {4, "BodyBtn", "Body", Command::TagBtnClick, "<BODY>\r\n", "\r\n</BODY>", "BODYTag"},
    {5, "BGGraphBtn", "Background Graphic", Command::BackgroundGif1Click, "", "", "BackgroundGraphic"},
    {6, "WatermarkBtn", "Watermark", Command::Watermark1Click, "", "", "Watermark"},
    {7, "BGColorBtn", "Background Color", Command::Background1Click, "", "", "BackgroundColor"},
    {8, "TextColorBtn", "Global Text Color", Command::TextColor1Click, "", "", "TextColor"},
    {9, "LinkColorBtn", "Link Color", Command::LinkColor1Click, "", "", "LinkColors"},
    {10, "ActiveLinkColorBtn", "Active Link Color", Command::ALinkColor1Click, "", "", "LinkColors"},
    {11, "VisitedLinkColorBtn", "Visited Link Color", Command::VLinkColor1Click, "", "", "LinkColors"},
    {12, "BannerBtn", "Banner", Command::TagBtnClick, "<BANNER>", "</BANNER>", "Banner"},
    {13, "BaseBtn", "Base", Command::BaseBtnClick, "", "", "Base"},
    {14, "DivBtn", "Division", Command::TagBtnClick, "<DIV>", "</DIV>", "Division"},
    {15, "IndexBtn", "Is Index", Command::IndexBtnClick, "", "", "IsIndex"},
    {16, "MetaBtn", "Meta", Command::MetaBtnClick, "", "", "Meta"},
    {17, "NextIDBtn", "Next ID", Command::NextIDBtnClick, "", "", "NextID"},
    {18, "RangeBtn", "Range", Command::RangeBtnClick, "", "", "Range"},
    {19, "StyleBtn", "Style", Command::StyleBtnClick, "", "", "Style"},
    {20, "BaseFontBtn", "Base Font", Command::BaseFontBtnClick, "", "", "Basefont"},
    {21, "EmphasizedBtn", "Emphasized", Command::TagBtnClick, "<EM>", "</EM>", "Emphasized"},
    {22, "CitationBtn", "Citation", Command::TagBtnClick, "<CITE>", "</CITE>", "Citation"},
    {23, "VariableBtn", "Variable", Command::TagBtnClick, "<VAR>", "</VAR>", "Variable"},
    {24, "StrongBtn", "Stronger Emphasized", Command::TagBtnClick, "<STRONG>", "</STRONG>", "Strong"},
    {25, "SourceCodeBtn", "Source Code", Command::TagBtnClick, "<CODE>", "</CODE>", "SourceCode"},
    {26, "SampleBtn", "Sample", Command::TagBtnClick, "<SAMP>", "</SAMP>", "Sample"},
    {27, "KeyboardBtn", "Keyboard", Command::TagBtnClick, "<KBD>", "</KBD>", "Keyboard"},
    {28, "DefiningBtn", "Defining Instance", Command::TagBtnClick, "<DFN>", "</DFN>", "DefiningInstance"},
    {29, "AbbrevBtn", "Abbreviation", Command::TagBtnClick, "<ABBREV>", "</ABBREV>", "Abbreviation"},
    {30, "AcronymBtn", "Acronym", Command::TagBtnClick, "<ACRONYM>", "</ACRONYM>", "Acronym"},
    {31, "PersonBtn", "Person", Command::TagBtnClick, "<PERSON>", "</PERSON>", "Person"},
    {32, "BoldBtn", "Bold", Command::TagBtnClick, "<B>", "</B>", "Bold"},
    {33, "ItalBtn", "Italic", Command::TagBtnClick, "<I>", "</I>", "Italic"},
    {34, "UnderlineBtn", "Underline", Command::TagBtnClick, "<U>", "</U>", "Underline"},
    {35, "StrikethroughBtn", "Strikethrough", Command::TagBtnClick, "<S>", "</S>", "Strikethrough"},
    {36, "BigBtn", "Big", Command::TagBtnClick, "<BIG>", "</BIG>", "Big"},
    {37, "SmallBtn", "Small", Command::TagBtnClick, "<SMALL>", "</SMALL>", "Small"},
    {38, "SuperBtn", "Superscript", Command::TagBtnClick, "<SUP>", "</SUP>", "Superscript"},
    {39, "SubBtn", "Subscript", Command::TagBtnClick, "<SUB>", "</SUB>", "Subscript"},
    {40, "BlinkBtn", "Blink", Command::TagBtnClick, "<BLINK>", "</BLINK>", "Blink"},
    {41, "TTBtn", "Teletype Text", Command::TagBtnClick, "<TT>", "</TT>", "Teletype"},
    {42, "Head1Btn", "Heading 1", Command::TagBtnClick, "<H1>", "</H1>", "Headings"},
    {43, "Head2Btn", "Heading 2", Command::TagBtnClick, "<H2>", "</H2>", "Headings"},
    {44, "Head3Btn", "Heading 3", Command::TagBtnClick, "<H3>", "</H3>", "Headings"},
    {45, "H4Btn", "Heading 4", Command::TagBtnClick, "<H4>", "</H4>", "Headings"},
    {46, "H5Btn", "Heading 5", Command::TagBtnClick, "<H5>", "</H5>", "Headings"},
    {47, "H6Btn", "Heading 6", Command::TagBtnClick, "<H6>", "</H6>", "Headings"},
    {48, "LFLBtn", "Large First Letter", Command::LFLBtnClick, "", "", "LargeFirstCharacter"},
    {49, "ParaBtn", "Paragraph", Command::TagBtnClick, "<P>", "</P>", "Paragraph"},
    {50, "BreakBtn", "Break", Command::TagBtnClick, "<BR>", "", "Break"},
    {51, "NoBreakBtn", "No Break", Command::TagBtnClick, "<NOBR>", "", "NoBreak"},
    {52, "WordBreakBtn", "Word Break", Command::TagBtnClick, "<WBR>", "", "WordBreak"},
    {53, "CenterBtn", "Center", Command::TagBtnClick, "<CENTER>\r\n", "\r\n</CENTER>", "Center"},
    {54, "BlockBtn", "Block Quote", Command::TagBtnClick, "<BLOCKQUOTE>\r\n", "\r\n</BLOCKQUOTE>", "Blockquote"},
    {55, "PreBtn", "PreFormatting", Command::TagBtnClick, "<PRE>\r\n", "\r\n</PRE>", "Preformatted"},
    {56, "LitBtn", "Literal", Command::TagBtnClick, "<LIT>\r\n", "\r\n</LIT>", "Literal"},
    {57, "FontBtn", "Font", Command::TagBtnClick, "<FONT>", "</FONT>", "Font"},
    {58, "CommentBtn", "Comment", Command::TagBtnClick, "<!--- ", " --->", "Comment"},
    {59, "AddBtn", "Address", Command::TagBtnClick, "<ADDRESS>\r\n", "\r\n</ADDRESS>", "Address"},
    {60, "BylineBtn", "Byline", Command::TagBtnClick, "<BYLINE>", "</BYLINE>", "Byline"},
    {61, "HRBtn", "Horizontal Rule", Command::TagBtnClick, "<HR>", "", "HorizontalRule"},
    {62, "LinkBtn", "Insert Link", Command::LinkBtnClick, "", "", "Links"},
    {63, "NameBtn", "Anchor", Command::NameBtnClick, "", "", "Links"},
    {64, "SpotBtn", "Spot", Command::SpotBtnClick, "", "", "Links"},
    {65, "ListBtn", "Unordered List", Command::ListBtnClick, "", "", "Lists"},
    {66, "NumListBtn", "Number List", Command::NumListBtnClick, "", "", "Lists"},
    {67, "DirBtn", "Directory List", Command::DirBtnClick, "", "", "Lists"},
    {68, "MenuBtn", "Menu List", Command::MenuBtnClick, "", "", "Lists"},
    {69, "LIBtn", "List Item", Command::LIBtnClick, "", "", "Lists"},
    {70, "DLBtn", "Descriptive List", Command::DLBtnClick, "", "", "Lists"},
    {71, "DTBtn", "Descript Title", Command::DTBtnClick, "", "", "Lists"},
    {72, "DDBtn", "Description", Command::DDBtnClick, "", "", "Lists"},
    {73, "GIFBtn", "Insert Graphic", Command::GIFBtnClick, "", "", "InLineImages"},
    {74, "MapBtn", "Map Tag", Command::MapBtnClick, "", "", "ImageMaps"},
    {75, "AreaBtn", "Map Area", Command::AreaBtnClick, "", "", "ImageMaps"},
    {76, "HexColorBtn", "Hex Color", Command::HexColorBtnClick, "", "", "LinkColors"},
    {77, "TableBtn", "Table", Command::TagBtnClick, "<TABLE>", "</TABLE>", "Tables"},
    {78, "RecordBtn", "Record", Command::TagBtnClick, "<TR>", "</TR>", "Tables"},
    {79, "TableHeaderBtn", "Table Header", Command::TagBtnClick, "<TH>", "</TH>", "Tables"},
    {80, "DataBtn", "Data", Command::TagBtnClick, "<TD>", "</TD>", "Tables"},
    {81, "CaptionBtn", "Caption", Command::TagBtnClick, "<CAPTION>", "</CAPTION>", "Tables"},
    {82, "FormBtn", "Form", Command::FormBtnClick, "", "", "FillOutForms"},
    {83, "InputBtn", "Input", Command::InputBtnClick, "", "", "FillOutForms"},
    {84, "PasswordBtn", "Password", Command::PasswordBtnClick, "", "", "FillOutForms"},
    {85, "CheckBtn", "Check Box", Command::CheckBtnClick, "", "", "FillOutForms"},
    {86, "RadioBtn", "Radio Button Group", Command::RadioBtnClick, "", "", "FillOutForms"},
    {87, "SelectBtn", "Select", Command::SelectBtnClick, "", "", "FillOutForms"},
    {88, "SelectOptBtn", "Select Option", Command::SelectOptBtnClick, "", "", "FillOutForms"},
    {89, "TextAreaBtn", "Text Area", Command::TextAreaBtnClick, "", "", "FillOutForms"},
    {90, "SubmitBtn", "Submit Button", Command::SubmitBtnClick, "", "", "FillOutForms"},
    {91, "ResetBtn", "Reset Button", Command::ResetBtnClick, "", "", "FillOutForms"},
    {92, "FramesetBtn", "Frameset", Command::TagBtnClick, "<FRAMESET>\r\n", "\r\n</FRAMESET>", "NetscapeFrames"},
    {93, "NoframesBtn", "NoFrames", Command::TagBtnClick, "<NOFRAMES>\r\n", "\r\n</NOFRAMES>", "NetscapeFrames"},
    {94, "FrameBtn", "Frame", Command::FrameBtnClick, "", "", "NetscapeFrames"},
    {95, "DateBtn", "Date", Command::DateBtnClick, "", "", "Date"},
    {96, "TimeBtn", "Time", Command::TimeBtnClick, "", "", "Time"},
    {97, "MarqueeBtn", "Marquee", Command::TagBtnClick, "<MARQUEE LOOP=INFINITE>", "</MARQUEE>", "Marquee"},
    {98, "BGSoundBtn", "Background Sound", Command::BGSoundBtnClick, "", "", "BackgroundSound"},
    {99, "SC1Btn", "Less Than", Command::TagBtnClick, "&LT;", "", "LessThan"},
    {100, "SC2Btn", "Greater Than", Command::TagBtnClick, "&GT;", "", "GreaterThan"},
    {101, "SC3Btn", "Ampersand", Command::TagBtnClick, "&AMP;", "", "Ampersand"},
    {102, "SC4Btn", "Double Quote", Command::TagBtnClick, "&QUOTE;", "", "DoubleQuote"},
    {104, "CopyrightBtn", "Copyright", Command::TagBtnClick, "&COPY;", "", "Copyright"},
    {105, "RegBtn", "", Command::TagBtnClick, "&REG;", "", "Registered"},
    {106, "TrademarkBtn", "Trademark", Command::TagBtnClick, "&TRADE;", "", "Trademark"},
    {107, "SectionBtn", "Section", Command::TagBtnClick, "<SECTION>\r\n", "\r\n</SECTION>", "HTML5Sections"},
    {108, "ArticleBtn", "Article", Command::TagBtnClick, "<ARTICLE>\r\n", "\r\n</ARTICLE>", "HTML5Sections"},
    {109, "AsideBtn", "Aside", Command::TagBtnClick, "<ASIDE>\r\n", "\r\n</ASIDE>", "HTML5Sections"},
    {110, "HeaderBtn", "Header", Command::TagBtnClick, "<HEADER>\r\n", "\r\n</HEADER>", "HTML5Sections"},
    {111, "FooterBtn", "Footer", Command::TagBtnClick, "<FOOTER>\r\n", "\r\n</FOOTER>", "HTML5Sections"},
    {112, "NavBtn", "Navigation", Command::TagBtnClick, "<NAV>\r\n", "\r\n</NAV>", "HTML5Sections"},
    {113, "MainBtn", "Main Content", Command::TagBtnClick, "<MAIN>\r\n", "\r\n</MAIN>", "HTML5Sections"},
    {114, "FigureBtn", "Figure", Command::TagBtnClick, "<FIGURE>\r\n", "\r\n</FIGURE>", "Figure"},
    {115, "FigCaptionBtn", "Figure Caption", Command::TagBtnClick, "<FIGCAPTION>", "</FIGCAPTION>", "Figure"},
    {116, "MarkBtn", "Mark", Command::TagBtnClick, "<MARK>", "</MARK>", "Mark"},
    {117, "TimeTagBtn", "Machine-Readable Time", Command::TagBtnClick, "<TIME>", "</TIME>", "TimeElement"},
    {118, "DetailsBtn", "Details", Command::TagBtnClick, "<DETAILS>\r\n", "\r\n</DETAILS>", "Details"},
    {119, "SummaryBtn", "Summary", Command::TagBtnClick, "<SUMMARY>", "</SUMMARY>", "Details"},
    {120, "DoctypeBtn", "HTML5 Document Type", Command::TagBtnClick, "<!DOCTYPE html>", "", "HTML5Head"},
    {121, "CharsetBtn", "Character Set UTF-8", Command::TagBtnClick, "<meta charset=\"utf-8\">", "", "HTML5Head"},
    {122, "ViewportBtn", "Viewport", Command::TagBtnClick, "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">", "", "HTML5Head"},
    {123, "VideoBtn", "Video", Command::VideoBtnClick, "", "", "Media"},
    {124, "AudioBtn", "Audio", Command::AudioBtnClick, "", "", "Media"},
};

constexpr ToolBarPage Pages[] = {
    {"D&ocument",    "Document",    1,   20,  'D'},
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
