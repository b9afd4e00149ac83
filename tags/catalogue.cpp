/*
 * Holds the fixed table of HTML tag buttons and the toolbar pages they are grouped on, and fills
 * the tag catalogue from that table. A row's number ties these together: a page names a range of
 * numbers, catalogueRow() finds a row by its number, and CreateTags() uses it as the index into
 * m_tags. Both tables are constants and can be read at any time, while at() and count() answer
 * from what has been put in m_tags. A row's action is either a TagCommand or a CommandId, and the
 * WrapInTag rows alone have an opening text.
 */
#include "tags/catalogue.h"

#include <algorithm>

namespace orvex {

namespace {

// clang-format off
constexpr CatalogueRow Rows[] = {
    {1, "HTMLBtn", "HTML", TagCommand::WrapInTag, "<HTML>\r\n", "\r\n</HTML>", "HTMLTag"},
    {2, "HeadBtn", "Head", TagCommand::WrapInTag, "<HEAD>\r\n<TITLE>_TITLE_GOES_HERE_</TITLE>\r\n", "</HEAD>", "HEADTag"},
    {3, "TitleBtn", "Title", CommandId{"Title1Click"}, "", "", "TitleTag"},
    {4, "BodyBtn", "Body", TagCommand::WrapInTag, "<BODY>\r\n", "\r\n</BODY>", "BODYTag"},
    {5, "BGGraphBtn", "Background Graphic", CommandId{"BackgroundGif1Click"}, "", "", "BackgroundGraphic"},
    {6, "WatermarkBtn", "Watermark", CommandId{"Watermark1Click"}, "", "", "Watermark"},
    {7, "BGColorBtn", "Background Color", CommandId{"Background1Click"}, "", "", "BackgroundColor"},
    {8, "TextColorBtn", "Global Text Color", CommandId{"TextColor1Click"}, "", "", "TextColor"},
    {9, "LinkColorBtn", "Link Color", CommandId{"LinkColor1Click"}, "", "", "LinkColors"},
    {10, "ActiveLinkColorBtn", "Active Link Color", CommandId{"ALinkColor1Click"}, "", "", "LinkColors"},
    {11, "VisitedLinkColorBtn", "Visited Link Color", CommandId{"VLinkColor1Click"}, "", "", "LinkColors"},
    {12, "BannerBtn", "Banner", TagCommand::WrapInTag, "<BANNER>", "</BANNER>", "Banner"},
    {13, "BaseBtn", "Base", TagCommand::InsertBase, "", "", "Base"},
    {14, "DivBtn", "Division", TagCommand::WrapInTag, "<DIV>", "</DIV>", "Division"},
    {15, "IndexBtn", "Is Index", TagCommand::InsertIsIndex, "", "", "IsIndex"},
    {16, "MetaBtn", "Meta", TagCommand::InsertMeta, "", "", "Meta"},
    {17, "NextIDBtn", "Next ID", TagCommand::InsertNextId, "", "", "NextID"},
    {18, "RangeBtn", "Range", TagCommand::InsertRange, "", "", "Range"},
    {19, "StyleBtn", "Style", CommandId{"StyleBtnClick"}, "", "", "Style"},
    {20, "BaseFontBtn", "Base Font", TagCommand::InsertBaseFont, "", "", "Basefont"},
    {21, "EmphasizedBtn", "Emphasized", TagCommand::WrapInTag, "<EM>", "</EM>", "Emphasized"},
    {22, "CitationBtn", "Citation", TagCommand::WrapInTag, "<CITE>", "</CITE>", "Citation"},
    {23, "VariableBtn", "Variable", TagCommand::WrapInTag, "<VAR>", "</VAR>", "Variable"},
    {24, "StrongBtn", "Stronger Emphasized", TagCommand::WrapInTag, "<STRONG>", "</STRONG>", "Strong"},
    {25, "SourceCodeBtn", "Source Code", TagCommand::WrapInTag, "<CODE>", "</CODE>", "SourceCode"},
    {26, "SampleBtn", "Sample", TagCommand::WrapInTag, "<SAMP>", "</SAMP>", "Sample"},
    {27, "KeyboardBtn", "Keyboard", TagCommand::WrapInTag, "<KBD>", "</KBD>", "Keyboard"},
    {28, "DefiningBtn", "Defining Instance", TagCommand::WrapInTag, "<DFN>", "</DFN>", "DefiningInstance"},
    {29, "AbbrevBtn", "Abbreviation", TagCommand::WrapInTag, "<ABBREV>", "</ABBREV>", "Abbreviation"},
    {30, "AcronymBtn", "Acronym", TagCommand::WrapInTag, "<ACRONYM>", "</ACRONYM>", "Acronym"},
    {31, "PersonBtn", "Person", TagCommand::WrapInTag, "<PERSON>", "</PERSON>", "Person"},
    {32, "BoldBtn", "Bold", TagCommand::WrapInTag, "<B>", "</B>", "Bold"},
    {33, "ItalBtn", "Italic", TagCommand::WrapInTag, "<I>", "</I>", "Italic"},
    {34, "UnderlineBtn", "Underline", TagCommand::WrapInTag, "<U>", "</U>", "Underline"},
    {35, "StrikethroughBtn", "Strikethrough", TagCommand::WrapInTag, "<S>", "</S>", "Strikethrough"},
    {36, "BigBtn", "Big", TagCommand::WrapInTag, "<BIG>", "</BIG>", "Big"},
    {37, "SmallBtn", "Small", TagCommand::WrapInTag, "<SMALL>", "</SMALL>", "Small"},
    {38, "SuperBtn", "Superscript", TagCommand::WrapInTag, "<SUP>", "</SUP>", "Superscript"},
    {39, "SubBtn", "Subscript", TagCommand::WrapInTag, "<SUB>", "</SUB>", "Subscript"},
    {40, "BlinkBtn", "Blink", TagCommand::WrapInTag, "<BLINK>", "</BLINK>", "Blink"},
    {41, "TTBtn", "Teletype Text", TagCommand::WrapInTag, "<TT>", "</TT>", "Teletype"},
    {42, "Head1Btn", "Heading 1", TagCommand::WrapInTag, "<H1>", "</H1>", "Headings"},
    {43, "Head2Btn", "Heading 2", TagCommand::WrapInTag, "<H2>", "</H2>", "Headings"},
    {44, "Head3Btn", "Heading 3", TagCommand::WrapInTag, "<H3>", "</H3>", "Headings"},
    {45, "H4Btn", "Heading 4", TagCommand::WrapInTag, "<H4>", "</H4>", "Headings"},
    {46, "H5Btn", "Heading 5", TagCommand::WrapInTag, "<H5>", "</H5>", "Headings"},
    {47, "H6Btn", "Heading 6", TagCommand::WrapInTag, "<H6>", "</H6>", "Headings"},
    {48, "LFLBtn", "Large First Letter", TagCommand::EnlargeFirstLetter, "", "", "LargeFirstCharacter"},
    {49, "ParaBtn", "Paragraph", TagCommand::WrapInTag, "<P>", "</P>", "Paragraph"},
    {50, "BreakBtn", "Break", TagCommand::WrapInTag, "<BR>", "", "Break"},
    {51, "NoBreakBtn", "No Break", TagCommand::WrapInTag, "<NOBR>", "", "NoBreak"},
    {52, "WordBreakBtn", "Word Break", TagCommand::WrapInTag, "<WBR>", "", "WordBreak"},
    {53, "CenterBtn", "Center", TagCommand::WrapInTag, "<CENTER>\r\n", "\r\n</CENTER>", "Center"},
    {54, "BlockBtn", "Block Quote", TagCommand::WrapInTag, "<BLOCKQUOTE>\r\n", "\r\n</BLOCKQUOTE>", "Blockquote"},
    {55, "PreBtn", "PreFormatting", TagCommand::WrapInTag, "<PRE>\r\n", "\r\n</PRE>", "Preformatted"},
    {56, "LitBtn", "Literal", TagCommand::WrapInTag, "<LIT>\r\n", "\r\n</LIT>", "Literal"},
    {57, "FontBtn", "Font", TagCommand::WrapInTag, "<FONT>", "</FONT>", "Font"},
    {58, "CommentBtn", "Comment", TagCommand::WrapInTag, "<!--- ", " --->", "Comment"},
    {59, "AddBtn", "Address", TagCommand::WrapInTag, "<ADDRESS>\r\n", "\r\n</ADDRESS>", "Address"},
    {60, "BylineBtn", "Byline", TagCommand::WrapInTag, "<BYLINE>", "</BYLINE>", "Byline"},
    {61, "HRBtn", "Horizontal Rule", TagCommand::WrapInTag, "<HR>", "", "HorizontalRule"},
    {62, "LinkBtn", "Insert Link", CommandId{"LinkBtnClick"}, "", "", "Links"},
    {63, "NameBtn", "Anchor", CommandId{"NameBtnClick"}, "", "", "Links"},
    {64, "SpotBtn", "Spot", CommandId{"SpotBtnClick"}, "", "", "Links"},
    {65, "ListBtn", "Unordered List", TagCommand::InsertUnorderedList, "", "", "Lists"},
    {66, "NumListBtn", "Number List", TagCommand::InsertNumberedList, "", "", "Lists"},
    {67, "DirBtn", "Directory List", TagCommand::InsertDirectoryList, "", "", "Lists"},
    {68, "MenuBtn", "Menu List", TagCommand::InsertMenuList, "", "", "Lists"},
    {69, "LIBtn", "List Item", TagCommand::InsertListItem, "", "", "Lists"},
    {70, "DLBtn", "Descriptive List", TagCommand::InsertDescriptiveList, "", "", "Lists"},
    {71, "DTBtn", "Descript Title", TagCommand::InsertDescriptiveTerm, "", "", "Lists"},
    {72, "DDBtn", "Description", TagCommand::InsertDescription, "", "", "Lists"},
    {73, "GIFBtn", "Insert Graphic", CommandId{"GIFBtnClick"}, "", "", "InLineImages"},
    {74, "MapBtn", "Map Tag", CommandId{"MapBtnClick"}, "", "", "ImageMaps"},
    {75, "AreaBtn", "Map Area", CommandId{"AreaBtnClick"}, "", "", "ImageMaps"},
    {76, "HexColorBtn", "Hex Color", CommandId{"HexColorBtnClick"}, "", "", "LinkColors"},
    {77, "TableBtn", "Table", TagCommand::WrapInTag, "<TABLE>", "</TABLE>", "Tables"},
    {78, "RecordBtn", "Record", TagCommand::WrapInTag, "<TR>", "</TR>", "Tables"},
    {79, "TableHeaderBtn", "Table Header", TagCommand::WrapInTag, "<TH>", "</TH>", "Tables"},
    {80, "DataBtn", "Data", TagCommand::WrapInTag, "<TD>", "</TD>", "Tables"},
    {81, "CaptionBtn", "Caption", TagCommand::WrapInTag, "<CAPTION>", "</CAPTION>", "Tables"},
    {82, "FormBtn", "Form", CommandId{"FormBtnClick"}, "", "", "FillOutForms"},
    {83, "InputBtn", "Input", CommandId{"InputBtnClick"}, "", "", "FillOutForms"},
    {84, "PasswordBtn", "Password", CommandId{"PasswordBtnClick"}, "", "", "FillOutForms"},
    {85, "CheckBtn", "Check Box", CommandId{"CheckBtnClick"}, "", "", "FillOutForms"},
    {86, "RadioBtn", "Radio Button Group", CommandId{"RadioBtnClick"}, "", "", "FillOutForms"},
    {87, "SelectBtn", "Select", CommandId{"SelectBtnClick"}, "", "", "FillOutForms"},
    {88, "SelectOptBtn", "Select Option", CommandId{"SelectOptBtnClick"}, "", "", "FillOutForms"},
    {89, "TextAreaBtn", "Text Area", CommandId{"TextAreaBtnClick"}, "", "", "FillOutForms"},
    {90, "SubmitBtn", "Submit Button", CommandId{"SubmitBtnClick"}, "", "", "FillOutForms"},
    {91, "ResetBtn", "Reset Button", CommandId{"ResetBtnClick"}, "", "", "FillOutForms"},
    {92, "FramesetBtn", "Frameset", TagCommand::WrapInTag, "<FRAMESET>\r\n", "\r\n</FRAMESET>", "NetscapeFrames"},
    {93, "NoframesBtn", "NoFrames", TagCommand::WrapInTag, "<NOFRAMES>\r\n", "\r\n</NOFRAMES>", "NetscapeFrames"},
    {94, "FrameBtn", "Frame", CommandId{"FrameBtnClick"}, "", "", "NetscapeFrames"},
    {95, "DateBtn", "Date", TagCommand::InsertDate, "", "", "Date"},
    {96, "TimeBtn", "Time", TagCommand::InsertTime, "", "", "Time"},
    {97, "MarqueeBtn", "Marquee", TagCommand::WrapInTag, "<MARQUEE LOOP=INFINITE>", "</MARQUEE>", "Marquee"},
    {98, "BGSoundBtn", "Background Sound", CommandId{"BGSoundBtnClick"}, "", "", "BackgroundSound"},
    {99, "SC1Btn", "Less Than", TagCommand::WrapInTag, "&LT;", "", "LessThan"},
    {100, "SC2Btn", "Greater Than", TagCommand::WrapInTag, "&GT;", "", "GreaterThan"},
    {101, "SC3Btn", "Ampersand", TagCommand::WrapInTag, "&AMP;", "", "Ampersand"},
    {102, "SC4Btn", "Double Quote", TagCommand::WrapInTag, "&QUOTE;", "", "DoubleQuote"},
    {104, "CopyrightBtn", "Copyright", TagCommand::WrapInTag, "&COPY;", "", "Copyright"},
    {105, "RegBtn", "", TagCommand::WrapInTag, "&REG;", "", "Registered"},
    {106, "TrademarkBtn", "Trademark", TagCommand::WrapInTag, "&TRADE;", "", "Trademark"},
    {107, "SectionBtn", "Section", TagCommand::WrapInTag, "<SECTION>\r\n", "\r\n</SECTION>", "HTML5Sections"},
    {108, "ArticleBtn", "Article", TagCommand::WrapInTag, "<ARTICLE>\r\n", "\r\n</ARTICLE>", "HTML5Sections"},
    {109, "AsideBtn", "Aside", TagCommand::WrapInTag, "<ASIDE>\r\n", "\r\n</ASIDE>", "HTML5Sections"},
    {110, "HeaderBtn", "Header", TagCommand::WrapInTag, "<HEADER>\r\n", "\r\n</HEADER>", "HTML5Sections"},
    {111, "FooterBtn", "Footer", TagCommand::WrapInTag, "<FOOTER>\r\n", "\r\n</FOOTER>", "HTML5Sections"},
    {112, "NavBtn", "Navigation", TagCommand::WrapInTag, "<NAV>\r\n", "\r\n</NAV>", "HTML5Sections"},
    {113, "MainBtn", "Main Content", TagCommand::WrapInTag, "<MAIN>\r\n", "\r\n</MAIN>", "HTML5Sections"},
    {114, "FigureBtn", "Figure", TagCommand::WrapInTag, "<FIGURE>\r\n", "\r\n</FIGURE>", "Figure"},
    {115, "FigCaptionBtn", "Figure Caption", TagCommand::WrapInTag, "<FIGCAPTION>", "</FIGCAPTION>", "Figure"},
    {116, "MarkBtn", "Mark", TagCommand::WrapInTag, "<MARK>", "</MARK>", "Mark"},
    {117, "TimeTagBtn", "Machine-Readable Time", TagCommand::WrapInTag, "<TIME>", "</TIME>", "TimeElement"},
    {118, "DetailsBtn", "Details", TagCommand::WrapInTag, "<DETAILS>\r\n", "\r\n</DETAILS>", "Details"},
    {119, "SummaryBtn", "Summary", TagCommand::WrapInTag, "<SUMMARY>", "</SUMMARY>", "Details"},
    {120, "DoctypeBtn", "HTML5 Document Type", TagCommand::WrapInTag, "<!DOCTYPE html>", "", "HTML5Head"},
    {121, "CharsetBtn", "Character Set UTF-8", TagCommand::WrapInTag, "<meta charset=\"utf-8\">", "", "HTML5Head"},
    {122, "ViewportBtn", "Viewport", TagCommand::WrapInTag, "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">", "", "HTML5Head"},
    {123, "VideoBtn", "Video", CommandId{"VideoBtnClick"}, "", "", "Media"},
    {124, "AudioBtn", "Audio", CommandId{"AudioBtnClick"}, "", "", "Media"},
};

// The two numbers are the first and last row of a page, both included, and each page begins right
// after the one before it: 1 to 20, 21 to 31, and so on to 124. When rows are added or renumbered,
// these bounds have to move with them. The range 95 to 106 spans twelve numbers but eleven rows,
// as no row has 103, so code that walks a page by number must expect a gap. The second text cannot
// be derived from the first: "&Misc" goes with "Other". The last field is 0 where the marked
// character is not a letter, as in "Forms&+" and "HTML&5".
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

// The span looks straight at the table, which lasts as long as the program, so a caller may keep
// it, or pointers into it, without owning anything. The 123 rows stand in rising order of their
// numbers. A position in the span is not a number: position 0 holds number 1, and after the gap at
// 103, position 102 holds number 104.
std::span<const CatalogueRow> catalogueRows()
{
    return Rows;
}

// Goes through the table from the front until a number matches. Taking number - 1 as the position
// would do for 1 to 102 but not beyond the gap: for 104 it gives position 103, where number 105
// stands. The result is null for a number that no row has, such as 0, 103 or 125, so callers must
// test it before use.
const CatalogueRow *catalogueRow(int number)
{
    // Numbers must stay unique. If two rows shared one, this search would stop at the first of
    // them while CreateTags() would end with the texts of the last, and the button and its tag
    // would no longer agree.
    const auto it =
        std::find_if(std::begin(Rows), std::end(Rows),
                     [number](const CatalogueRow &row) { return row.number == number; });
    // The end of the table is no row and must not be dereferenced, so it is turned into null
    // first. Otherwise the pointer leads to the table's own row, not to a copy, and stays good for
    // the whole run.
    return it == std::end(Rows) ? nullptr : &*it;
}

// The eleven pages in the order of the table, which is also the order of their number ranges. Like
// the rows, they are constants that the caller only looks at. To get the rows of a page, go from
// its first number to its last and ask catalogueRow() for each, passing over a null.
std::span<const ToolBarPage> toolBarPages()
{
    return Pages;
}

// Gives each row's number a tag made of the row's opening text, closing text and help topic. It
// has to run before at() can find the tags of the table. Slots whose number is not in the table
// are left as they were, so this does not empty m_tags first. Rows that run a command get a tag
// too, with empty opening and closing texts but a help topic, so a tag being present does not mean
// there is text to insert.
void TagCatalogue::CreateTags()
{
    for (const CatalogueRow &row : Rows) {
        // The number is used as an index without a test, so m_tags must have a slot 124, one more
        // than a count from 0 would suggest for the last tag. A new row with a higher number needs
        // room there, and LastTagNumber must cover it or at() will refuse it. On a second run,
        // emplace destroys the tag in the slot and builds a new one, so pointers taken from at()
        // should not be kept across it. The texts are plain ASCII, which Latin-1 reads unchanged.
        m_tags[row.number].emplace(QString::fromLatin1(row.openText),
                                   QString::fromLatin1(row.closeText),
                                   QString::fromLatin1(row.helpTopic));
    }
}

// The tag of a number, or null when the number is out of range or its slot is empty; 103 is in the
// middle of the range, yet the table gives it no tag. The pointer leads into the catalogue's own
// storage, so the caller does not delete it and must not use it after the catalogue is gone.
const TTag *TagCatalogue::at(int number) const
{
    // The order matters: the two range tests come first, so that m_tags is not indexed with a
    // number outside it, and the slot is looked at last.
    if (number < FirstTagNumber || number > LastTagNumber || !m_tags[number])
        return nullptr;
    // The star takes the tag out of its optional, which is allowed because the line above has
    // turned empty slots away.
    return &*m_tags[number];
}

// Counts the slots that hold a tag, not the size of m_tags. CreateTags() fills 123 of them, one
// for each row, although the highest number is 124. The count is therefore no upper bound for a
// loop over numbers: one that ended at 123 would miss the last tag.
int TagCatalogue::count() const
{
    // Walks all the slots at each call, so the result follows m_tags without a counter to keep in
    // step. The cast is there because count_if returns a wider signed type.
    return int(
        std::count_if(m_tags.begin(), m_tags.end(), [](const auto &t) { return t.has_value(); }));
}

} // namespace orvex
