#include "tags/catalogue.h"

#include <algorithm>

namespace orvex {

namespace {

// clang-format off
constexpr CatalogueRow Rows[] = {
    {1, "HTMLBtn", "HTML", Command::WrapInTag, "<HTML>\r\n", "\r\n</HTML>", "HTMLTag"},
    {2, "HeadBtn", "Head", Command::WrapInTag, "<HEAD>\r\n<TITLE>_TITLE_GOES_HERE_</TITLE>\r\n", "</HEAD>", "HEADTag"},
    {3, "TitleBtn", "Title", Command::SetTitle, "", "", "TitleTag"},
    {4, "BodyBtn", "Body", Command::WrapInTag, "<BODY>\r\n", "\r\n</BODY>", "BODYTag"},
    {5, "BGGraphBtn", "Background Graphic", Command::SetBackgroundGraphic, "", "", "BackgroundGraphic"},
    {6, "WatermarkBtn", "Watermark", Command::SetWatermark, "", "", "Watermark"},
    {7, "BGColorBtn", "Background Color", Command::SetBackgroundColor, "", "", "BackgroundColor"},
    {8, "TextColorBtn", "Global Text Color", Command::SetTextColor, "", "", "TextColor"},
    {9, "LinkColorBtn", "Link Color", Command::SetLinkColor, "", "", "LinkColors"},
    {10, "ActiveLinkColorBtn", "Active Link Color", Command::SetActiveLinkColor, "", "", "LinkColors"},
    {11, "VisitedLinkColorBtn", "Visited Link Color", Command::SetVisitedLinkColor, "", "", "LinkColors"},
    {12, "BannerBtn", "Banner", Command::WrapInTag, "<BANNER>", "</BANNER>", "Banner"},
    {13, "BaseBtn", "Base", Command::InsertBase, "", "", "Base"},
    {14, "DivBtn", "Division", Command::WrapInTag, "<DIV>", "</DIV>", "Division"},
    {15, "IndexBtn", "Is Index", Command::InsertIsIndex, "", "", "IsIndex"},
    {16, "MetaBtn", "Meta", Command::InsertMeta, "", "", "Meta"},
    {17, "NextIDBtn", "Next ID", Command::InsertNextId, "", "", "NextID"},
    {18, "RangeBtn", "Range", Command::InsertRange, "", "", "Range"},
    {19, "StyleBtn", "Style", Command::InsertStyle, "", "", "Style"},
    {20, "BaseFontBtn", "Base Font", Command::InsertBaseFont, "", "", "Basefont"},
    {21, "EmphasizedBtn", "Emphasized", Command::WrapInTag, "<EM>", "</EM>", "Emphasized"},
    {22, "CitationBtn", "Citation", Command::WrapInTag, "<CITE>", "</CITE>", "Citation"},
    {23, "VariableBtn", "Variable", Command::WrapInTag, "<VAR>", "</VAR>", "Variable"},
    {24, "StrongBtn", "Stronger Emphasized", Command::WrapInTag, "<STRONG>", "</STRONG>", "Strong"},
    {25, "SourceCodeBtn", "Source Code", Command::WrapInTag, "<CODE>", "</CODE>", "SourceCode"},
    {26, "SampleBtn", "Sample", Command::WrapInTag, "<SAMP>", "</SAMP>", "Sample"},
    {27, "KeyboardBtn", "Keyboard", Command::WrapInTag, "<KBD>", "</KBD>", "Keyboard"},
    {28, "DefiningBtn", "Defining Instance", Command::WrapInTag, "<DFN>", "</DFN>", "DefiningInstance"},
    {29, "AbbrevBtn", "Abbreviation", Command::WrapInTag, "<ABBREV>", "</ABBREV>", "Abbreviation"},
    {30, "AcronymBtn", "Acronym", Command::WrapInTag, "<ACRONYM>", "</ACRONYM>", "Acronym"},
    {31, "PersonBtn", "Person", Command::WrapInTag, "<PERSON>", "</PERSON>", "Person"},
    {32, "BoldBtn", "Bold", Command::WrapInTag, "<B>", "</B>", "Bold"},
    {33, "ItalBtn", "Italic", Command::WrapInTag, "<I>", "</I>", "Italic"},
    {34, "UnderlineBtn", "Underline", Command::WrapInTag, "<U>", "</U>", "Underline"},
    {35, "StrikethroughBtn", "Strikethrough", Command::WrapInTag, "<S>", "</S>", "Strikethrough"},
    {36, "BigBtn", "Big", Command::WrapInTag, "<BIG>", "</BIG>", "Big"},
    {37, "SmallBtn", "Small", Command::WrapInTag, "<SMALL>", "</SMALL>", "Small"},
    {38, "SuperBtn", "Superscript", Command::WrapInTag, "<SUP>", "</SUP>", "Superscript"},
    {39, "SubBtn", "Subscript", Command::WrapInTag, "<SUB>", "</SUB>", "Subscript"},
    {40, "BlinkBtn", "Blink", Command::WrapInTag, "<BLINK>", "</BLINK>", "Blink"},
    {41, "TTBtn", "Teletype Text", Command::WrapInTag, "<TT>", "</TT>", "Teletype"},
    {42, "Head1Btn", "Heading 1", Command::WrapInTag, "<H1>", "</H1>", "Headings"},
    {43, "Head2Btn", "Heading 2", Command::WrapInTag, "<H2>", "</H2>", "Headings"},
    {44, "Head3Btn", "Heading 3", Command::WrapInTag, "<H3>", "</H3>", "Headings"},
    {45, "H4Btn", "Heading 4", Command::WrapInTag, "<H4>", "</H4>", "Headings"},
    {46, "H5Btn", "Heading 5", Command::WrapInTag, "<H5>", "</H5>", "Headings"},
    {47, "H6Btn", "Heading 6", Command::WrapInTag, "<H6>", "</H6>", "Headings"},
    {48, "LFLBtn", "Large First Letter", Command::EnlargeFirstLetter, "", "", "LargeFirstCharacter"},
    {49, "ParaBtn", "Paragraph", Command::WrapInTag, "<P>", "</P>", "Paragraph"},
    {50, "BreakBtn", "Break", Command::WrapInTag, "<BR>", "", "Break"},
    {51, "NoBreakBtn", "No Break", Command::WrapInTag, "<NOBR>", "", "NoBreak"},
    {52, "WordBreakBtn", "Word Break", Command::WrapInTag, "<WBR>", "", "WordBreak"},
    {53, "CenterBtn", "Center", Command::WrapInTag, "<CENTER>\r\n", "\r\n</CENTER>", "Center"},
    {54, "BlockBtn", "Block Quote", Command::WrapInTag, "<BLOCKQUOTE>\r\n", "\r\n</BLOCKQUOTE>", "Blockquote"},
    {55, "PreBtn", "PreFormatting", Command::WrapInTag, "<PRE>\r\n", "\r\n</PRE>", "Preformatted"},
    {56, "LitBtn", "Literal", Command::WrapInTag, "<LIT>\r\n", "\r\n</LIT>", "Literal"},
    {57, "FontBtn", "Font", Command::WrapInTag, "<FONT>", "</FONT>", "Font"},
    {58, "CommentBtn", "Comment", Command::WrapInTag, "<!--- ", " --->", "Comment"},
    {59, "AddBtn", "Address", Command::WrapInTag, "<ADDRESS>\r\n", "\r\n</ADDRESS>", "Address"},
    {60, "BylineBtn", "Byline", Command::WrapInTag, "<BYLINE>", "</BYLINE>", "Byline"},
    {61, "HRBtn", "Horizontal Rule", Command::WrapInTag, "<HR>", "", "HorizontalRule"},
    {62, "LinkBtn", "Insert Link", Command::InsertLink, "", "", "Links"},
    {63, "NameBtn", "Anchor", Command::InsertAnchor, "", "", "Links"},
    {64, "SpotBtn", "Spot", Command::InsertSpot, "", "", "Links"},
    {65, "ListBtn", "Unordered List", Command::InsertUnorderedList, "", "", "Lists"},
    {66, "NumListBtn", "Number List", Command::InsertNumberedList, "", "", "Lists"},
    {67, "DirBtn", "Directory List", Command::InsertDirectoryList, "", "", "Lists"},
    {68, "MenuBtn", "Menu List", Command::InsertMenuList, "", "", "Lists"},
    {69, "LIBtn", "List Item", Command::InsertListItem, "", "", "Lists"},
    {70, "DLBtn", "Descriptive List", Command::InsertDescriptiveList, "", "", "Lists"},
    {71, "DTBtn", "Descript Title", Command::InsertDescriptiveTerm, "", "", "Lists"},
    {72, "DDBtn", "Description", Command::InsertDescription, "", "", "Lists"},
    {73, "GIFBtn", "Insert Graphic", Command::InsertGraphic, "", "", "InLineImages"},
    {74, "MapBtn", "Map Tag", Command::InsertMap, "", "", "ImageMaps"},
    {75, "AreaBtn", "Map Area", Command::InsertMapArea, "", "", "ImageMaps"},
    {76, "HexColorBtn", "Hex Color", Command::InsertHexColor, "", "", "LinkColors"},
    {77, "TableBtn", "Table", Command::WrapInTag, "<TABLE>", "</TABLE>", "Tables"},
    {78, "RecordBtn", "Record", Command::WrapInTag, "<TR>", "</TR>", "Tables"},
    {79, "TableHeaderBtn", "Table Header", Command::WrapInTag, "<TH>", "</TH>", "Tables"},
    {80, "DataBtn", "Data", Command::WrapInTag, "<TD>", "</TD>", "Tables"},
    {81, "CaptionBtn", "Caption", Command::WrapInTag, "<CAPTION>", "</CAPTION>", "Tables"},
    {82, "FormBtn", "Form", Command::InsertForm, "", "", "FillOutForms"},
    {83, "InputBtn", "Input", Command::InsertInput, "", "", "FillOutForms"},
    {84, "PasswordBtn", "Password", Command::InsertPassword, "", "", "FillOutForms"},
    {85, "CheckBtn", "Check Box", Command::InsertCheckBox, "", "", "FillOutForms"},
    {86, "RadioBtn", "Radio Button Group", Command::InsertRadioButtons, "", "", "FillOutForms"},
    {87, "SelectBtn", "Select", Command::InsertSelect, "", "", "FillOutForms"},
    {88, "SelectOptBtn", "Select Option", Command::InsertSelectOption, "", "", "FillOutForms"},
    {89, "TextAreaBtn", "Text Area", Command::InsertTextArea, "", "", "FillOutForms"},
    {90, "SubmitBtn", "Submit Button", Command::InsertSubmitButton, "", "", "FillOutForms"},
    {91, "ResetBtn", "Reset Button", Command::InsertResetButton, "", "", "FillOutForms"},
    {92, "FramesetBtn", "Frameset", Command::WrapInTag, "<FRAMESET>\r\n", "\r\n</FRAMESET>", "NetscapeFrames"},
    {93, "NoframesBtn", "NoFrames", Command::WrapInTag, "<NOFRAMES>\r\n", "\r\n</NOFRAMES>", "NetscapeFrames"},
    {94, "FrameBtn", "Frame", Command::InsertFrame, "", "", "NetscapeFrames"},
    {95, "DateBtn", "Date", Command::InsertDate, "", "", "Date"},
    {96, "TimeBtn", "Time", Command::InsertTime, "", "", "Time"},
    {97, "MarqueeBtn", "Marquee", Command::WrapInTag, "<MARQUEE LOOP=INFINITE>", "</MARQUEE>", "Marquee"},
    {98, "BGSoundBtn", "Background Sound", Command::InsertBackgroundSound, "", "", "BackgroundSound"},
    {99, "SC1Btn", "Less Than", Command::WrapInTag, "&LT;", "", "LessThan"},
    {100, "SC2Btn", "Greater Than", Command::WrapInTag, "&GT;", "", "GreaterThan"},
    {101, "SC3Btn", "Ampersand", Command::WrapInTag, "&AMP;", "", "Ampersand"},
    {102, "SC4Btn", "Double Quote", Command::WrapInTag, "&QUOTE;", "", "DoubleQuote"},
    {104, "CopyrightBtn", "Copyright", Command::WrapInTag, "&COPY;", "", "Copyright"},
    {105, "RegBtn", "", Command::WrapInTag, "&REG;", "", "Registered"},
    {106, "TrademarkBtn", "Trademark", Command::WrapInTag, "&TRADE;", "", "Trademark"},
    {107, "SectionBtn", "Section", Command::WrapInTag, "<SECTION>\r\n", "\r\n</SECTION>", "HTML5Sections"},
    {108, "ArticleBtn", "Article", Command::WrapInTag, "<ARTICLE>\r\n", "\r\n</ARTICLE>", "HTML5Sections"},
    {109, "AsideBtn", "Aside", Command::WrapInTag, "<ASIDE>\r\n", "\r\n</ASIDE>", "HTML5Sections"},
    {110, "HeaderBtn", "Header", Command::WrapInTag, "<HEADER>\r\n", "\r\n</HEADER>", "HTML5Sections"},
    {111, "FooterBtn", "Footer", Command::WrapInTag, "<FOOTER>\r\n", "\r\n</FOOTER>", "HTML5Sections"},
    {112, "NavBtn", "Navigation", Command::WrapInTag, "<NAV>\r\n", "\r\n</NAV>", "HTML5Sections"},
    {113, "MainBtn", "Main Content", Command::WrapInTag, "<MAIN>\r\n", "\r\n</MAIN>", "HTML5Sections"},
    {114, "FigureBtn", "Figure", Command::WrapInTag, "<FIGURE>\r\n", "\r\n</FIGURE>", "Figure"},
    {115, "FigCaptionBtn", "Figure Caption", Command::WrapInTag, "<FIGCAPTION>", "</FIGCAPTION>", "Figure"},
    {116, "MarkBtn", "Mark", Command::WrapInTag, "<MARK>", "</MARK>", "Mark"},
    {117, "TimeTagBtn", "Machine-Readable Time", Command::WrapInTag, "<TIME>", "</TIME>", "TimeElement"},
    {118, "DetailsBtn", "Details", Command::WrapInTag, "<DETAILS>\r\n", "\r\n</DETAILS>", "Details"},
    {119, "SummaryBtn", "Summary", Command::WrapInTag, "<SUMMARY>", "</SUMMARY>", "Details"},
    {120, "DoctypeBtn", "HTML5 Document Type", Command::WrapInTag, "<!DOCTYPE html>", "", "HTML5Head"},
    {121, "CharsetBtn", "Character Set UTF-8", Command::WrapInTag, "<meta charset=\"utf-8\">", "", "HTML5Head"},
    {122, "ViewportBtn", "Viewport", Command::WrapInTag, "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">", "", "HTML5Head"},
    {123, "VideoBtn", "Video", Command::InsertVideo, "", "", "Media"},
    {124, "AudioBtn", "Audio", Command::InsertAudio, "", "", "Media"},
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
