#!/usr/bin/env python3
"""Writes the help pages (pages/*.html) and their resource list (help.qrc).

The pages are committed; run this only after changing the tables below:
    python3 help/generate_help.py
"""

import html
import os

HERE = os.path.dirname(os.path.abspath(__file__))

# Tool-bar pages: (title shown in the help, first tag number, last tag number)
TOOLBAR_PAGES = [
    ("Document", 1, 20),
    ("Logical", 21, 31),
    ("Physical", 32, 48),
    ("Block", 49, 61),
    ("Links/Lists", 62, 72),
    ("Images", 73, 76),
    ("Tables", 77, 81),
    ("Forms", 82, 91),
    ("Frames", 92, 94),
    ("Misc", 95, 106),
    ("HTML5", 107, 124),
]

NL = "\n"  # a line break in an inserted text

# The tool-bar buttons: (tag number, hint, help topic, what the button does).
# The last field is either ("wrap", opening text, closing text) for the
# buttons that wrap the selection, or a sentence describing its own command.
BUTTONS = [
    (1, "HTML", "HTMLTag", ("wrap", "<HTML>" + NL, NL + "</HTML>")),
    (2, "Head", "HEADTag",
     ("wrap", "<HEAD>" + NL + "<TITLE>_TITLE_GOES_HERE_</TITLE>" + NL, "</HEAD>")),
    (3, "Title", "TitleTag",
     "Asks for the title (\"Document Title\", \"Enter Title\") and puts it between the "
     "document's first <TITLE> and the </TITLE> after it, replacing the old title. "
     "Also on the Document menu as Title."),
    (4, "Body", "BODYTag", ("wrap", "<BODY>" + NL, NL + "</BODY>")),
    (5, "Background Graphic", "BackgroundGraphic",
     "Asks for an image file and sets BACKGROUND=\"file\" in the BODY tag, replacing an "
     "earlier background graphic. Also on the Document menu as Background Graphic."),
    (6, "Watermark", "Watermark",
     "Switches the watermark on or off: adds BGPROPERTIES=FIXED to the BODY tag, or "
     "removes it. Also on the Document menu as Watermark (with a check mark)."),
    (7, "Background Color", "BackgroundColor",
     "Asks for a colour and sets BGCOLOR in the BODY tag. Also on the Document menu."),
    (8, "Global Text Color", "TextColor",
     "Asks for a colour and sets TEXT in the BODY tag. Also on the Document menu as "
     "Text Color."),
    (9, "Link Color", "LinkColors",
     "Asks for a colour and sets LINK in the BODY tag. Also on the Document menu."),
    (10, "Active Link Color", "LinkColors",
     "Asks for a colour and sets ALINK in the BODY tag. Also on the Document menu."),
    (11, "Visited Link Color", "LinkColors",
     "Asks for a colour and sets VLINK in the BODY tag. Also on the Document menu."),
    (12, "Banner", "Banner", ("wrap", "<BANNER>", "</BANNER>")),
    (13, "Base", "Base",
     "Inserts <BASE> and a line break, with the caret inside the tag, ready for HREF=."),
    (14, "Division", "Division", ("wrap", "<DIV>", "</DIV>")),
    (15, "Is Index", "IsIndex", "Inserts <ISINDEX> with the caret before the closing bracket."),
    (16, "Meta", "Meta", "Inserts <META> with the caret before the closing bracket."),
    (17, "Next ID", "NextID", "Inserts <NEXTID N=> with the caret right after N=."),
    (18, "Range", "Range",
     "Inserts <RANGE FROM= UNTIL=> with the caret right after UNTIL=."),
    (19, "Style", "Style",
     "Asks for a style name (\"Style Name:\") and wraps the selection in "
     "<STYLE NOTATION=name> and </STYLE>."),
    (20, "Base Font", "Basefont", "Inserts <BASEFONT SIZE=3> at the caret."),
    (21, "Emphasized", "Emphasized", ("wrap", "<EM>", "</EM>")),
    (22, "Citation", "Citation", ("wrap", "<CITE>", "</CITE>")),
    (23, "Variable", "Variable", ("wrap", "<VAR>", "</VAR>")),
    (24, "Stronger Emphasized", "Strong", ("wrap", "<STRONG>", "</STRONG>")),
    (25, "Source Code", "SourceCode", ("wrap", "<CODE>", "</CODE>")),
    (26, "Sample", "Sample", ("wrap", "<SAMP>", "</SAMP>")),
    (27, "Keyboard", "Keyboard", ("wrap", "<KBD>", "</KBD>")),
    (28, "Defining Instance", "DefiningInstance", ("wrap", "<DFN>", "</DFN>")),
    (29, "Abbreviation", "Abbreviation", ("wrap", "<ABBREV>", "</ABBREV>")),
    (30, "Acronym", "Acronym", ("wrap", "<ACRONYM>", "</ACRONYM>")),
    (31, "Person", "Person", ("wrap", "<PERSON>", "</PERSON>")),
    (32, "Bold", "Bold", ("wrap", "<B>", "</B>")),
    (33, "Italic", "Italic", ("wrap", "<I>", "</I>")),
    (34, "Underline", "Underline", ("wrap", "<U>", "</U>")),
    (35, "Strikethrough", "Strikethrough", ("wrap", "<S>", "</S>")),
    (36, "Big", "Big", ("wrap", "<BIG>", "</BIG>")),
    (37, "Small", "Small", ("wrap", "<SMALL>", "</SMALL>")),
    (38, "Superscript", "Superscript", ("wrap", "<SUP>", "</SUP>")),
    (39, "Subscript", "Subscript", ("wrap", "<SUB>", "</SUB>")),
    (40, "Blink", "Blink", ("wrap", "<BLINK>", "</BLINK>")),
    (41, "Teletype Text", "Teletype", ("wrap", "<TT>", "</TT>")),
    (42, "Heading 1", "Headings", ("wrap", "<H1>", "</H1>")),
    (43, "Heading 2", "Headings", ("wrap", "<H2>", "</H2>")),
    (44, "Heading 3", "Headings", ("wrap", "<H3>", "</H3>")),
    (45, "Heading 4", "Headings", ("wrap", "<H4>", "</H4>")),
    (46, "Heading 5", "Headings", ("wrap", "<H5>", "</H5>")),
    (47, "Heading 6", "Headings", ("wrap", "<H6>", "</H6>")),
    (48, "Large First Letter", "LargeFirstCharacter",
     "Encloses the one character after the caret in <FONT SIZE=+2> and </FONT>, "
     "whatever is selected."),
    (49, "Paragraph", "Paragraph", ("wrap", "<P>", "</P>")),
    (50, "Break", "Break", ("wrap", "<BR>", "")),
    (51, "No Break", "NoBreak", ("wrap", "<NOBR>", "")),
    (52, "Word Break", "WordBreak", ("wrap", "<WBR>", "")),
    (53, "Center", "Center", ("wrap", "<CENTER>" + NL, NL + "</CENTER>")),
    (54, "Block Quote", "Blockquote", ("wrap", "<BLOCKQUOTE>" + NL, NL + "</BLOCKQUOTE>")),
    (55, "PreFormatting", "Preformatted", ("wrap", "<PRE>" + NL, NL + "</PRE>")),
    (56, "Literal", "Literal", ("wrap", "<LIT>" + NL, NL + "</LIT>")),
    (57, "Font", "Font", ("wrap", "<FONT>", "</FONT>")),
    (58, "Comment", "Comment", ("wrap", "<!--- ", " --->")),
    (59, "Address", "Address", ("wrap", "<ADDRESS>" + NL, NL + "</ADDRESS>")),
    (60, "Byline", "Byline", ("wrap", "<BYLINE>", "</BYLINE>")),
    (61, "Horizontal Rule", "HorizontalRule", ("wrap", "<HR>", "")),
    (62, "Insert Link", "Links",
     "Opens the Reference dialog (protocol, remote address, local file) and wraps the "
     "selection in <A HREF=\"address\"> and </A>."),
    (63, "Anchor", "Links",
     "Asks for a name (\"Enter Name:\") and inserts <A NAME=\"name\"></A> and a line "
     "break at the caret."),
    (64, "Spot", "Links", "Asks for an ID (\"Enter ID:\") and inserts <SPOT ID=id> at the caret."),
    (65, "Unordered List", "Lists", ("wrap", "<UL>" + NL, NL + "</UL>")),
    (66, "Number List", "Lists", ("wrap", "<OL>" + NL, NL + "</OL>")),
    (67, "Directory List", "Lists", ("wrap", "<DIR>" + NL, NL + "</DIR>")),
    (68, "Menu List", "Lists", ("wrap", "<MENU>" + NL, NL + "</MENU>")),
    (69, "List Item", "Lists", "Inserts <LI> at the caret."),
    (70, "Descriptive List", "Lists", ("wrap", "<DL>" + NL, NL + "</DL>")),
    (71, "Descript Title", "Lists", "Inserts <DT> at the caret."),
    (72, "Description", "Lists", "Inserts <DD> at the caret."),
    (73, "Insert Graphic", "InLineImages",
     "Asks for an image file and inserts <IMG SRC=\"file\" ALT=\"[IMAGE]\"> at the caret."),
    (74, "Map Tag", "ImageMaps",
     "Asks for the map name (\"Enter map name\") and wraps the selection in "
     "<MAP NAME=\"name\"> and </MAP>, each on its own line."),
    (75, "Map Area", "ImageMaps",
     "Opens the Map Area Coordinates dialog (Left, Top, Right, Bottom, Link To) and inserts "
     "one <AREA SHAPE=RECT ...> line at the caret."),
    (76, "Hex Color", "LinkColors",
     "Asks for a colour and inserts its six hexadecimal digits (RRGGBB) at the caret."),
    (77, "Table", "Tables", ("wrap", "<TABLE>", "</TABLE>")),
    (78, "Record", "Tables", ("wrap", "<TR>", "</TR>")),
    (79, "Table Header", "Tables", ("wrap", "<TH>", "</TH>")),
    (80, "Data", "Tables", ("wrap", "<TD>", "</TD>")),
    (81, "Caption", "Tables", ("wrap", "<CAPTION>", "</CAPTION>")),
    (82, "Form", "FillOutForms",
     "Asks for the action (\"Enter Action:\") and wraps the selection in "
     "<HR><FORM METHOD=POST ACTION=\"action\"> and </FORM><HR>."),
    (83, "Input", "FillOutForms",
     "Asks for a variable name and inserts a text field: "
     "<INPUT TYPE=\"edit\" NAME=\"name\" WIDTH=30 MAXLENGTH=30>."),
    (84, "Password", "FillOutForms",
     "Asks for a variable name and inserts a password field (TYPE=\"password\")."),
    (85, "Check Box", "FillOutForms",
     "Asks for a variable name and inserts <INPUT TYPE=\"checkbox\" NAME=\"name\">."),
    (86, "Radio Button Group", "FillOutForms",
     "Asks for a variable name and a number of buttons, and inserts that many radio "
     "buttons with the values 1, 2, 3 and so on, one a line."),
    (87, "Select", "FillOutForms",
     "Asks for a variable name and wraps the selection in <SELECT NAME=\"name\"> and "
     "</SELECT>."),
    (88, "Select Option", "FillOutForms",
     "Asks for an option and inserts <OPTION VALUE=\"option\">option and a line break."),
    (89, "Text Area", "FillOutForms",
     "Asks for a variable name and inserts "
     "<TEXTAREA NAME=\"name\" ROWS=4 COLUMNS=40></TEXTAREA>."),
    (90, "Submit Button", "FillOutForms",
     "Asks for the caption and inserts <INPUT TYPE=submit VALUE=\"caption\">."),
    (91, "Reset Button", "FillOutForms",
     "Asks for the caption and inserts <INPUT TYPE=reset VALUE=\"caption\">."),
    (92, "Frameset", "NetscapeFrames", ("wrap", "<FRAMESET>" + NL, NL + "</FRAMESET>")),
    (93, "NoFrames", "NetscapeFrames", ("wrap", "<NOFRAMES>" + NL, NL + "</NOFRAMES>")),
    (94, "Frame", "NetscapeFrames",
     "Asks for the frame's source (\"Enter Frame Source:\") and inserts "
     "<FRAME SRC=\"source\"> and a line break."),
    (95, "Date", "Date", "Inserts today's date, in the system's short date format, and a blank."),
    (96, "Time", "Time", "Inserts the current time, in the system's long time format, and a blank."),
    (97, "Marquee", "Marquee", ("wrap", "<MARQUEE LOOP=INFINITE>", "</MARQUEE>")),
    (98, "Background Sound", "BackgroundSound",
     "Asks for a sound file and inserts <BGSOUND SRC=\"file\" LOOP=INFINITE> on a line "
     "of its own."),
    (99, "Less Than", "LessThan", ("wrap", "&LT;", "")),
    (100, "Greater Than", "GreaterThan", ("wrap", "&GT;", "")),
    (101, "Ampersand", "Ampersand", ("wrap", "&AMP;", "")),
    (102, "Double Quote", "DoubleQuote", ("wrap", "&QUOTE;", "")),
    (104, "Copyright", "Copyright", ("wrap", "&COPY;", "")),
    (105, "\u00ae (Registered)", "Registered", ("wrap", "&REG;", "")),
    (106, "Trademark", "Trademark", ("wrap", "&TRADE;", "")),
    (107, "Section", "HTML5Sections", ("wrap", "<SECTION>" + NL, NL + "</SECTION>")),
    (108, "Article", "HTML5Sections", ("wrap", "<ARTICLE>" + NL, NL + "</ARTICLE>")),
    (109, "Aside", "HTML5Sections", ("wrap", "<ASIDE>" + NL, NL + "</ASIDE>")),
    (110, "Header", "HTML5Sections", ("wrap", "<HEADER>" + NL, NL + "</HEADER>")),
    (111, "Footer", "HTML5Sections", ("wrap", "<FOOTER>" + NL, NL + "</FOOTER>")),
    (112, "Navigation", "HTML5Sections", ("wrap", "<NAV>" + NL, NL + "</NAV>")),
    (113, "Main Content", "HTML5Sections", ("wrap", "<MAIN>" + NL, NL + "</MAIN>")),
    (114, "Figure", "Figure", ("wrap", "<FIGURE>" + NL, NL + "</FIGURE>")),
    (115, "Figure Caption", "Figure", ("wrap", "<FIGCAPTION>", "</FIGCAPTION>")),
    (116, "Mark", "Mark", ("wrap", "<MARK>", "</MARK>")),
    (117, "Machine-Readable Time", "TimeElement", ("wrap", "<TIME>", "</TIME>")),
    (118, "Details", "Details", ("wrap", "<DETAILS>" + NL, NL + "</DETAILS>")),
    (119, "Summary", "Details", ("wrap", "<SUMMARY>", "</SUMMARY>")),
    (120, "HTML5 Document Type", "HTML5Head", ("wrap", "<!DOCTYPE html>", "")),
    (121, "Character Set UTF-8", "HTML5Head", ("wrap", "<meta charset=\"utf-8\">", "")),
    (122, "Viewport", "HTML5Head",
     ("wrap", "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">", "")),
    (123, "Video", "Media",
     "Asks for a video file (\"Choose Video\") and inserts <VIDEO SRC=\"file\" CONTROLS></VIDEO> "
     "at the caret; the file is named as pages refer to it, its name only, in lower case."),
    (124, "Audio", "Media",
     "Asks for a sound file (\"Choose Audio\") and inserts <AUDIO SRC=\"file\" CONTROLS></AUDIO> "
     "at the caret; the file is named as pages refer to it, its name only, in lower case."),
]

# What each attribute of the editor's keyword menu (right-click in a document) means.
ATTRIBUTES = {
    "ACTION": "the address of the program that receives the form's values",
    "ALIGN": "alignment: left, right, center; for images also top, middle, bottom, "
             "texttop, absmiddle, absbottom, baseline",
    "BORDER": "width of the border in pixels (0 for none)",
    "CELLPADDING": "space between a cell's border and its contents, in pixels",
    "CELLSPACING": "space between neighbouring cells, in pixels",
    "CLASS": "the class of the element, for style sheets and structure",
    "CLEAR": "start below floating images: left, right or all",
    "COLS": "number of columns; in a FRAMESET the widths of the columns",
    "COLSPEC": "column widths and alignments of a table",
    "CONTENT": "the value of a META entry",
    "COORDS": "coordinates of a map area, as left,top,right,bottom",
    "ENCTYPE": "how the form's values are encoded when sent",
    "FROM": "the start of a range (an ID in the document)",
    "HEIGHT": "height in pixels",
    "HREF": "the address a link or area leads to",
    "HSPACE": "blank space left and right, in pixels",
    "HTTP-EQUIV": "the HTTP header field that a META entry stands for",
    "ID": "a name unique in the document, a target for links",
    "IMAGEMAP": "the address of a server-side map for the image",
    "INDENT": "indentation, in units of the line height",
    "ISMAP": "the image is a server-side image map",
    "MARGINHEIGHT": "space above and below a frame's contents, in pixels",
    "MARGINWIDTH": "space left and right of a frame's contents, in pixels",
    "MAXLENGTH": "the largest number of characters a field accepts",
    "METHOD": "how the form is sent: GET or POST",
    "NAME": "the name of a field, anchor, map or frame",
    "NOHREF": "the map area leads nowhere",
    "NORESIZE": "the user cannot resize the frame",
    "NOSHADE": "draw the rule as a solid bar",
    "NOWRAP": "do not break lines inside the element",
    "PROMPT": "the text shown before the search field",
    "REV": "the relation from the linked document back to this one",
    "ROWS": "number of rows; in a FRAMESET the heights of the rows",
    "SHAPE": "the shape of a map area: rect, circle or poly",
    "SIZE": "size: of a font (1 to 7, or +n/-n), of a rule's thickness, of a field's width",
    "SRC": "the address of the image, frame or sound",
    "TARGET": "the frame or window a link opens in: a frame name, _blank, _parent, "
              "_self or _top",
    "TITLE": "a title shown for the element or its link",
    "TYPE": "the kind of field or list numbering",
    "UNITS": "the unit of width and height values: pixels or en",
    "UNTIL": "the end of a range (an ID in the document)",
    "USEMAP": "the client-side map of the image, as #mapname",
    "VALIGN": "vertical alignment: top, middle, bottom or baseline",
    "VALUE": "the value sent for a field, or a list item's number",
    "VERSION": "the version of HTML the document follows",
    "VSPACE": "blank space above and below, in pixels",
    "WIDTH": "width in pixels or percent; for PRE the line length in characters",
}

PHRASE = ["CLASS", "ID"]
BLOCK = ["ALIGN", "CLASS", "ID", "CLEAR", "NOWRAP"]

# The topics: name -> (title, paragraphs, keyword-menu attributes, example, see also).
# Paragraphs are plain text; they are escaped on output.
TOPICS = {
    "HTMLTag": ("The HTML element",
        ["HTML encloses the whole document: everything else, the HEAD and the BODY, stands "
         "between <HTML> and </HTML>.",
         "Select the whole text (Edit, Select All) and press the button to enclose it; in an "
         "empty document the button gives the frame to fill in."],
        ["VERSION"],
        "<HTML>\n<HEAD>\n<TITLE>My page</TITLE>\n</HEAD>\n<BODY>\nHello.\n</BODY>\n</HTML>",
        ["HEADTag", "BODYTag"]),
    "HEADTag": ("The HEAD element",
        ["HEAD holds what describes the document rather than what it shows: the title, and "
         "BASE, META, ISINDEX, NEXTID, STYLE and RANGE elements.",
         "The button inserts the HEAD with a TITLE element already in it; replace "
         "_TITLE_GOES_HERE_ with the title, or use the Title button."],
        [],
        "<HEAD>\n<TITLE>_TITLE_GOES_HERE_</TITLE>\n</HEAD>",
        ["TitleTag", "Base", "Meta"]),
    "TitleTag": ("The TITLE element",
        ["TITLE names the document. Browsers show it in the window caption, in bookmarks "
         "and in history lists. Every document should have exactly one, inside the HEAD.",
         "The Title button and Document, Title ask for the text and replace whatever stands "
         "between the first <TITLE> and the </TITLE> that follows it. The document must "
         "already hold a TITLE element (the Head button gives one)."],
        [],
        "<TITLE>Our price list</TITLE>",
        ["HEADTag"]),
    "BODYTag": ("The BODY element",
        ["BODY holds the visible content of the document: text, headings, lists, images, "
         "tables and forms.",
         "The BODY tag also carries the colours and background of the whole page. The "
         "Document menu and the first buttons of the Document page set them: BACKGROUND, "
         "BGPROPERTIES, BGCOLOR, TEXT, LINK, ALINK and VLINK. They are written right after "
         "\"<BODY\", so the tag must be written in capitals."],
        PHRASE,
        "<BODY BGCOLOR=FFFFFF TEXT=000000 LINK=0000FF>\n<H1>Welcome</H1>\n</BODY>",
        ["BackgroundColor", "TextColor", "LinkColors", "BackgroundGraphic", "Watermark"]),
    "BackgroundGraphic": ("Background graphic",
        ["A picture tiled behind the text of the whole page, set with the BACKGROUND "
         "attribute of the BODY tag.",
         "The command asks for an image file and writes its bare file name, in lower case, "
         "in quotes. An earlier BACKGROUND attribute is replaced; otherwise the attribute "
         "goes right after \"<BODY\". Without a BODY tag nothing changes. Keep the picture "
         "in the folder of the page, or edit the address afterwards."],
        [],
        "<BODY BACKGROUND=\"paper.gif\">",
        ["BODYTag", "Watermark", "BackgroundColor"]),
    "Watermark": ("Watermark (fixed background)",
        ["BGPROPERTIES=FIXED in the BODY tag keeps the background graphic still while the "
         "text scrolls over it, like a watermark.",
         "The command works as a switch, shown by the check mark of Document, Watermark: "
         "switched on it adds BGPROPERTIES=FIXED after \"<BODY\" (once), switched off it "
         "removes the attribute."],
        [],
        "<BODY BACKGROUND=\"logo.gif\" BGPROPERTIES=FIXED>",
        ["BackgroundGraphic", "BODYTag"]),
    "BackgroundColor": ("Background colour",
        ["BGCOLOR in the BODY tag sets the colour of the whole page behind the text.",
         "Pick a colour in the colour dialog; the command writes it as six hexadecimal "
         "digits, red, green and blue (RRGGBB). An existing BGCOLOR value is replaced, "
         "otherwise the attribute goes right after \"<BODY\"."],
        [],
        "<BODY BGCOLOR=FFFFCC>",
        ["TextColor", "LinkColors", "BODYTag"]),
    "TextColor": ("Text colour",
        ["TEXT in the BODY tag sets the colour of the ordinary text of the page.",
         "Pick a colour; it is written as RRGGBB and replaces an existing TEXT value, or "
         "goes right after \"<BODY\"."],
        [],
        "<BODY TEXT=000080>",
        ["BackgroundColor", "LinkColors", "Font"]),
    "LinkColors": ("Link colours and colour values",
        ["Three attributes of the BODY tag colour the links of the page: LINK for links not "
         "yet visited, ALINK for the link being clicked and VLINK for links already visited.",
         "Each command asks for a colour and writes it as six hexadecimal digits RRGGBB, "
         "replacing the attribute's old value or adding it right after \"<BODY\".",
         "The Hex Color button of the Images page inserts such a colour value at the caret, "
         "for any attribute that takes a colour."],
        [],
        "<BODY LINK=0000FF ALINK=FF0000 VLINK=800080>",
        ["BackgroundColor", "TextColor", "Links"]),
    "Banner": ("The BANNER element",
        ["BANNER holds text that stays in place while the rest of the page scrolls, such as "
         "a corporate logo, a disclaimer or navigation links (an HTML 3 element)."],
        PHRASE,
        "<BANNER><A HREF=\"index.htm\">Home</A></BANNER>",
        ["Division"]),
    "Base": ("The BASE element",
        ["BASE, in the HEAD, gives the address against which the relative addresses of the "
         "document are resolved, and the default frame for its links.",
         "The button inserts <BASE> and a line break and leaves the caret inside the tag: "
         "add HREF= and the address from the keyword menu."],
        ["HREF", "TARGET"],
        "<BASE HREF=\"http://www.example.com/docs/\">",
        ["HEADTag", "Links"]),
    "Division": ("The DIV element",
        ["DIV groups a part of the document, such as a chapter or a section, so that it can "
         "be aligned or styled as one. In HTML 3 its CLASS names the kind of part: "
         "abstract, appendix, chapter or section, all on the keyword menu."],
        BLOCK,
        "<DIV CLASS=chapter ALIGN=left>\n<H2>Chapter 1</H2>\n...\n</DIV>",
        ["Center", "Paragraph"]),
    "IsIndex": ("The ISINDEX element",
        ["ISINDEX, in the HEAD, tells the browser that the document can be searched: the "
         "browser shows a search field and sends the words typed to the document's "
         "address.",
         "The button inserts <ISINDEX> with the caret before the closing bracket, for "
         "PROMPT= or HREF=."],
        ["PROMPT", "HREF"],
        "<ISINDEX PROMPT=\"Search the catalogue:\">",
        ["HEADTag", "FillOutForms"]),
    "Meta": ("The META element",
        ["META, in the HEAD, carries facts about the document that have no element of their "
         "own: keywords, author, expiry date, or an HTTP header such as Refresh.",
         "The button inserts <META> with the caret before the closing bracket; add NAME= or "
         "HTTP-EQUIV= and CONTENT= from the keyword menu."],
        ["NAME", "HTTP-EQUIV", "CONTENT"],
        "<META NAME=\"keywords\" CONTENT=\"html, editor\">\n"
        "<META HTTP-EQUIV=\"Refresh\" CONTENT=\"5; URL=next.htm\">",
        ["HEADTag"]),
    "NextID": ("The NEXTID element",
        ["NEXTID, in the HEAD, was used by editing tools to record the next free anchor "
         "number of a document. Browsers ignore it.",
         "The button inserts <NEXTID N=> with the caret after N=, where the number goes."],
        [],
        "<NEXTID N=27>",
        ["HEADTag", "Links"]),
    "Range": ("The RANGE element",
        ["RANGE marks a part of the document between two IDs, for example to highlight "
         "search hits (an HTML 3 element).",
         "The button inserts <RANGE FROM= UNTIL=> with the caret after UNTIL=; fill in the "
         "IDs of the start and end points, which SPOT elements can provide."],
        ["FROM", "UNTIL", "CLASS", "ID"],
        "<RANGE CLASS=hit FROM=s1 UNTIL=s2>",
        ["Links", "HEADTag"]),
    "Style": ("The STYLE element",
        ["STYLE, in the HEAD, holds style rules that set how the elements of the document "
         "look.",
         "The button asks for the style notation (\"Style Name:\") and wraps the selection in "
         "<STYLE NOTATION=name> and </STYLE>. Newer browsers expect TYPE=\"text/css\" in "
         "place of NOTATION."],
        ["TYPE", "TITLE"],
        "<STYLE NOTATION=css>\nH1 { color: navy }\n</STYLE>",
        ["HEADTag", "Division"]),
    "Basefont": ("The BASEFONT element",
        ["BASEFONT sets the font size of the text that follows it, from 1 (smallest) to 7; "
         "3 is the normal size. FONT sizes such as +1 are counted from it.",
         "The button inserts <BASEFONT SIZE=3> at the caret; change the number as needed."],
        ["SIZE"],
        "<BASEFONT SIZE=4>\nThis text is a little larger.",
        ["Font", "Big", "Small"]),
}

def phrase(title, what, example, see):
    return (title, [what, "Select the text and press the button: the selection ends up "
                    "between the opening and the closing tag, with the caret before the "
                    "closing tag. With nothing selected the two tags go in at the caret."],
            PHRASE, example, see)

LOGICAL = ["Emphasized", "Citation", "Variable", "Strong", "SourceCode", "Sample", "Keyboard",
           "DefiningInstance", "Abbreviation", "Acronym", "Person"]
PHYSICAL = ["Bold", "Italic", "Underline", "Strikethrough", "Big", "Small", "Superscript",
            "Subscript", "Blink", "Teletype"]

TOPICS.update({
    "Emphasized": phrase("The EM element (emphasis)",
        "EM marks text that is stressed. Most browsers show it in italics.",
        "Do <EM>not</EM> feed the animals.", ["Strong", "Italic"]),
    "Citation": phrase("The CITE element (citation)",
        "CITE marks the title of a book, article or other work that is referred to. Most "
        "browsers show it in italics.",
        "As <CITE>The Art of Computer Programming</CITE> explains ...", ["Blockquote"]),
    "Variable": phrase("The VAR element (variable)",
        "VAR marks a variable or a placeholder the reader replaces, as in a command line.",
        "copy <VAR>source</VAR> <VAR>target</VAR>", ["SourceCode", "Keyboard"]),
    "Strong": phrase("The STRONG element (strong emphasis)",
        "STRONG marks text stressed more strongly than with EM. Most browsers show it in bold.",
        "<STRONG>Warning:</STRONG> the oven is hot.", ["Emphasized", "Bold"]),
    "SourceCode": phrase("The CODE element (source code)",
        "CODE marks a piece of program text. Browsers show it in a fixed-width font. For "
        "longer listings use Preformatted.",
        "Call <CODE>printf()</CODE> to write the result.", ["Preformatted", "Sample"]),
    "Sample": phrase("The SAMP element (sample output)",
        "SAMP marks sample output of a program or a system, shown in a fixed-width font.",
        "The program answers <SAMP>File not found</SAMP>.", ["SourceCode", "Keyboard"]),
    "Keyboard": phrase("The KBD element (keyboard input)",
        "KBD marks text the reader is to type on the keyboard.",
        "Type <KBD>setup</KBD> and press Enter.", ["Sample", "Variable"]),
    "DefiningInstance": phrase("The DFN element (defining instance)",
        "DFN marks the place where a term is defined.",
        "A <DFN>byte</DFN> is a group of eight bits.", ["Lists", "Abbreviation"]),
    "Abbreviation": phrase("The ABBREV element (abbreviation)",
        "ABBREV marks an abbreviation (an HTML 3 element; later HTML calls it ABBR). Use "
        "TITLE= for the full form.",
        "<ABBREV TITLE=\"for example\">e.g.</ABBREV>", ["Acronym"]),
    "Acronym": phrase("The ACRONYM element",
        "ACRONYM marks an acronym, a word formed from initial letters. Use TITLE= for the "
        "full form.",
        "<ACRONYM TITLE=\"World Wide Web\">WWW</ACRONYM>", ["Abbreviation"]),
    "Person": phrase("The PERSON element",
        "PERSON marks the name of a person, so that indexing tools can find names (an HTML 3 "
        "element; browsers show it as plain text).",
        "Written by <PERSON>Ada Lovelace</PERSON>.", ["Byline", "Address"]),
    "Bold": phrase("The B element (bold)",
        "B shows text in a bold font. Where the text is important rather than just bold, "
        "Strong says so.",
        "This is <B>bold</B> text.", ["Strong", "Italic"]),
    "Italic": phrase("The I element (italic)",
        "I shows text in an italic font.",
        "The ship <I>Beagle</I> sailed in 1831.", ["Emphasized", "Bold"]),
    "Underline": phrase("The U element (underline)",
        "U underlines text. Readers may take underlined text for a link, so use it sparingly.",
        "<U>Note</U>: prices include tax.", ["Bold", "Strikethrough"]),
    "Strikethrough": phrase("The S element (strikethrough)",
        "S draws a line through text, for example for text that no longer applies.",
        "Price: <S>20.00</S> 15.00", ["Underline"]),
    "Big": phrase("The BIG element",
        "BIG shows text one size larger than the text around it.",
        "<BIG>Sale</BIG> this week only", ["Small", "Font"]),
    "Small": phrase("The SMALL element",
        "SMALL shows text one size smaller than the text around it.",
        "<SMALL>Terms and conditions apply.</SMALL>", ["Big", "Font"]),
    "Superscript": phrase("The SUP element (superscript)",
        "SUP raises text above the line and shows it smaller, for exponents and footnote marks.",
        "E = mc<SUP>2</SUP>", ["Subscript"]),
    "Subscript": phrase("The SUB element (subscript)",
        "SUB lowers text below the line and shows it smaller, as in chemical formulas.",
        "H<SUB>2</SUB>O", ["Superscript"]),
    "Blink": phrase("The BLINK element",
        "BLINK makes text blink on and off (a Netscape extension). It distracts; use it "
        "rarely, if at all.",
        "<BLINK>New!</BLINK>", ["Marquee"]),
    "Teletype": phrase("The TT element (teletype text)",
        "TT shows text in a fixed-width font, like the output of a typewriter or teletype.",
        "Set the switch to <TT>ON</TT>.", ["SourceCode", "Preformatted"]),
    "Headings": ("Headings H1 to H6",
        ["Six levels of headings: H1 is the most important and shown largest, H6 the least. "
         "Use them in order, H1 for the page's main heading, H2 for its sections and so on.",
         "The six buttons wrap the selection in the heading's opening and closing tags."],
        BLOCK,
        "<H1>Annual report</H1>\n<H2 ALIGN=center>Sales</H2>",
        ["Paragraph", "Center"]),
    "LargeFirstCharacter": ("Large first character",
        ["Shows the first letter of a paragraph larger than the rest, as in old books, with "
         "a FONT element of size +2 around the one letter.",
         "Put the caret before the letter and press the button: exactly one character, the "
         "first after the caret, is enclosed in <FONT SIZE=+2> and </FONT>."],
        ["SIZE"],
        "<P><FONT SIZE=+2>O</FONT>nce upon a time ...</P>",
        ["Font", "Basefont"]),
    "Paragraph": ("The P element (paragraph)",
        ["P marks a paragraph. Browsers leave a blank line before it. The closing tag </P> "
         "may be left out, but writing it keeps the document clear."],
        BLOCK,
        "<P ALIGN=right>A paragraph set to the right.</P>",
        ["Break", "Headings"]),
    "Break": ("The BR element (line break)",
        ["BR ends the line: the text after it starts on a new line, without the blank line "
         "of a new paragraph. It has no closing tag.",
         "The button inserts <BR> before the selection. CLEAR= makes the next line start "
         "below a floating image."],
        ["CLEAR"],
        "Orvex Software<BR>\n12 Main Street<BR>\nSpringfield",
        ["NoBreak", "WordBreak", "Paragraph"]),
    "NoBreak": ("The NOBR element (no break)",
        ["NOBR keeps the text that follows on one line: the browser does not break it "
         "(a Netscape extension). Close it with </NOBR> after the text; the button inserts "
         "only <NOBR>."],
        [],
        "<NOBR>This line is never broken, however narrow the window.</NOBR>",
        ["WordBreak", "Break"]),
    "WordBreak": ("The WBR element (word break)",
        ["WBR marks a place inside NOBR text where the browser may break the line if it must. "
         "It has no closing tag."],
        [],
        "<NOBR>averylongword<WBR>thatmaybebroken</NOBR>",
        ["NoBreak", "Break"]),
    "Center": ("The CENTER element",
        ["CENTER centres everything inside it: text, images and tables (a Netscape "
         "extension; <DIV ALIGN=center> does the same).",
         "The button puts the opening and closing tags on lines of their own around the "
         "selection."],
        [],
        "<CENTER>\n<IMG SRC=\"logo.gif\" ALT=\"[IMAGE]\">\n</CENTER>",
        ["Division", "Paragraph"]),
    "Blockquote": ("The BLOCKQUOTE element",
        ["BLOCKQUOTE sets off a longer quotation from another source. Browsers indent it "
         "from both margins."],
        ["CLASS", "ID", "CLEAR"],
        "<BLOCKQUOTE>\nTo be, or not to be: that is the question.\n</BLOCKQUOTE>",
        ["Citation", "Preformatted"]),
    "Preformatted": ("The PRE element (preformatted text)",
        ["PRE shows text exactly as it is written, in a fixed-width font, keeping blanks "
         "and line breaks: for program listings, tables of figures and ASCII drawings.",
         "Inside PRE the characters <, > and & still have to be written as entities."],
        ["WIDTH"],
        "<PRE>\nName      Price\nApples     1.20\n</PRE>",
        ["SourceCode", "Literal", "LessThan"]),
    "Literal": ("The LIT element (literal text)",
        ["LIT was proposed for text shown exactly as typed, like PRE but in the document's "
         "normal font. Few browsers know it; PRE is the safe choice."],
        [],
        "<LIT>\nLine one\n    indented line two\n</LIT>",
        ["Preformatted"]),
    "Font": ("The FONT element",
        ["FONT changes the size of the text inside it: SIZE=1 to 7, or a change such as "
         "+1 or -2 from the base font. Browsers of the time also take COLOR=RRGGBB (the "
         "Hex Color button writes such a value) and FACE=\"font name\"."],
        ["SIZE"],
        "<FONT SIZE=+1 COLOR=FF0000>Special offer</FONT>",
        ["Basefont", "LargeFirstCharacter", "LinkColors"]),
    "Comment": ("Comments",
        ["A comment holds text for the author that browsers do not show: notes, dates of "
         "change, parts switched off.",
         "The button writes \"<!--- \" before the selection and \" --->\" after it. The "
         "comment must not hold two hyphens in a row inside it."],
        [],
        "<!--- Updated every Monday --->",
        ["HTMLTag"]),
    "Address": ("The ADDRESS element",
        ["ADDRESS holds the author's or owner's contact details, usually at the end of the "
         "page. Browsers show it in italics."],
        ["CLASS", "ID", "CLEAR"],
        "<ADDRESS>\nWebmaster, <A HREF=\"mailto:web@example.com\">web@example.com</A>\n</ADDRESS>",
        ["Byline", "Links"]),
    "Byline": ("The BYLINE element",
        ["BYLINE names the author of the document or of a part of it (an HTML 3 proposal; "
         "most browsers show it as plain text)."],
        PHRASE,
        "<BYLINE>By <PERSON>J. Smith</PERSON></BYLINE>",
        ["Person", "Address"]),
    "HorizontalRule": ("The HR element (horizontal rule)",
        ["HR draws a line across the page to separate its parts. It has no closing tag.",
         "The button inserts <HR> before the selection. SIZE sets the thickness, WIDTH the "
         "length (in pixels or percent), NOSHADE draws a solid bar."],
        ["ALIGN", "NOSHADE", "SIZE", "WIDTH", "SRC", "CLASS", "ID", "CLEAR"],
        "<HR SIZE=4 WIDTH=50% ALIGN=center NOSHADE>",
        ["Paragraph"]),
    "Links": ("Links, anchors and spots",
        ["A link (A with HREF) turns its text into a hypertext reference to another document, "
         "to a place in a document, to a mail address or to a file.",
         "Insert Link opens the Reference dialog: choose a protocol (#, ftp://, gopher://, "
         "http://, https://, mailto:, news:, wais:// or none), type the remote address and, if "
         "needed, a local file (the ... button picks one). The three parts are joined "
         "without separators into the address, and the selection becomes the link's text.",
         "Anchor asks for a name and inserts a named anchor (A with NAME) that links can "
         "reach as #name. Spot asks for an ID and inserts a SPOT element, a bare marker for "
         "RANGE and links (an HTML 3 element)."],
        ["HREF", "NAME", "TITLE", "REV", "TARGET", "ID"],
        "<A HREF=\"http://www.example.com/index.htm\">Home</A>\n"
        "<A NAME=\"top\"></A>\n<A HREF=\"#top\">Back to the top</A>\n<SPOT ID=s1>",
        ["LinkColors", "Base", "ImageMaps", "NetscapeFrames"]),
    "Lists": ("Lists",
        ["Four kinds of lists hold items each starting with LI: UL (unordered, with bullets), "
         "OL (numbered), DIR (a directory of short items) and MENU (a menu of short "
         "choices). A descriptive list, DL, pairs terms (DT) with their descriptions (DD).",
         "The list buttons put the opening and closing tags on lines of their own around "
         "the selection, with the caret on the empty line between them when nothing is "
         "selected. List Item, Descript Title and Description insert <LI>, <DT> and <DD> "
         "at the caret."],
        ["TYPE", "VALUE", "CLEAR", "CLASS", "ID"],
        "<UL>\n<LI>Apples\n<LI>Pears\n</UL>\n<OL TYPE=A>\n<LI>First\n<LI>Second\n</OL>\n"
        "<DL>\n<DT>HTML<DD>HyperText Markup Language\n</DL>",
        ["Paragraph", "DefiningInstance"]),
    "InLineImages": ("Inline images (IMG)",
        ["IMG shows a picture in the text. SRC gives its file, ALT a text shown where the "
         "picture cannot be.",
         "Insert Graphic asks for an image file (GIF or JPEG; PNG, SVG and WebP under Web "
         "Images) and inserts <IMG SRC=\"file\" "
         "ALT=\"[IMAGE]\"> at the caret, with the bare file name in lower case. Replace "
         "[IMAGE] with a short description, and add ALIGN, WIDTH and HEIGHT from the "
         "keyword menu.",
         "With \"Width and height from the file\" ticked in the chooser, WIDTH and HEIGHT "
         "come from the picture itself. Document, Update Image Sizes sets them for every "
         "image of the page; see Image sizes."],
        ["SRC", "ALIGN", "BORDER", "HEIGHT", "WIDTH", "HSPACE", "VSPACE", "ISMAP", "USEMAP",
         "UNITS"],
        "<IMG SRC=\"logo.gif\" ALT=\"Orvex logo\" ALIGN=left WIDTH=120 HEIGHT=60 BORDER=0>",
        ["ImageMaps", "BackgroundGraphic", "ImageSizes"]),
    "ImageMaps": ("Image maps (MAP and AREA)",
        ["A client-side image map makes parts of a picture into links. The MAP element, "
         "named with NAME, holds one AREA per part; the IMG element refers to it with "
         "USEMAP=\"#name\".",
         "Map Tag asks for the map's name and puts <MAP NAME=\"name\"> and </MAP> on lines "
         "of their own around the selection. Map Area asks for the rectangle (Left, Top, "
         "Right, Bottom, in pixels from the picture's top left corner) and the link target, "
         "and inserts one AREA line; the dialog keeps its values for the next area."],
        ["NAME", "SHAPE", "COORDS", "HREF", "NOHREF", "TARGET", "USEMAP"],
        "<IMG SRC=\"plan.gif\" ALT=\"[IMAGE]\" USEMAP=\"#plan\">\n<MAP NAME=\"plan\">\n"
        "<AREA SHAPE=RECT COORDS=\"10,20,110,80\" HREF=page2.htm>\n</MAP>",
        ["InLineImages", "Links"]),
    "Tables": ("Tables",
        ["A TABLE is made of rows (TR); each row holds header cells (TH) and data cells "
         "(TD). A CAPTION, inside the table, gives its title.",
         "Each button wraps the selection in its element's tags. Build the table from the "
         "outside in: the table, then the rows, then the cells."],
        ["BORDER", "CELLPADDING", "CELLSPACING", "WIDTH", "ALIGN", "VALIGN", "COLS",
         "COLSPEC", "NOWRAP", "UNITS", "CLEAR"],
        "<TABLE BORDER=1 CELLPADDING=4>\n<CAPTION>Prices</CAPTION>\n"
        "<TR><TH>Item</TH><TH>Price</TH></TR>\n"
        "<TR><TD>Apples</TD><TD ALIGN=right>1.20</TD></TR>\n</TABLE>",
        ["Lists"]),
    "FillOutForms": ("Fill-out forms",
        ["A FORM collects values from the reader and sends them to the program named by "
         "ACTION. Inside it stand the fields: text and password fields, check boxes, radio "
         "buttons, selection lists with their options, text areas, and the Submit and Reset "
         "buttons.",
         "Form asks for the action and encloses the selection in a form set off by "
         "horizontal rules (METHOD=POST). Input, Password, Check Box, Select and Text Area "
         "ask for the field's variable name; Radio Button Group also asks how many buttons "
         "to make (a whole number; 0 or less makes none); Select Option asks for the option; "
         "Submit Button and Reset Button ask for the caption."],
        ["ACTION", "METHOD", "ENCTYPE", "NAME", "TYPE", "VALUE", "SIZE", "MAXLENGTH", "ROWS",
         "COLS", "SRC", "ALIGN"],
        "<HR><FORM METHOD=POST ACTION=\"/cgi-bin/order\">\n"
        "<INPUT TYPE=\"edit\" NAME=\"customer\" WIDTH=30 MAXLENGTH=30>\n"
        "<INPUT TYPE=\"radio\" NAME=\"size\" VALUE=1>\n"
        "<INPUT TYPE=\"radio\" NAME=\"size\" VALUE=2>\n"
        "<SELECT NAME=\"colour\">\n<OPTION VALUE=\"red\">red\n</SELECT>\n"
        "<INPUT TYPE=submit VALUE=\"Order\">\n</FORM><HR>",
        ["IsIndex"]),
    "NetscapeFrames": ("Frames",
        ["Frames divide the browser window into several panes, each showing a document of "
         "its own. A FRAMESET takes the place of the BODY; its ROWS or COLS list the sizes "
         "of the panes (pixels, percent or *), and it holds one FRAME per pane, or further "
         "framesets. NOFRAMES holds the content for browsers without frames.",
         "Frameset and NoFrames put their tags on lines of their own around the selection. "
         "Frame asks for the frame's source and inserts <FRAME SRC=\"source\">. Give each "
         "frame a NAME so that links can open in it with TARGET. A frame's SCROLLING "
         "attribute takes yes, no or auto, all on the keyword menu."],
        ["ROWS", "COLS", "SRC", "NAME", "MARGINWIDTH", "MARGINHEIGHT", "NORESIZE", "TARGET"],
        "<FRAMESET COLS=\"25%,*\">\n<FRAME SRC=\"menu.htm\" NAME=\"menu\" NORESIZE>\n"
        "<FRAME SRC=\"main.htm\" NAME=\"main\">\n<NOFRAMES>\n"
        "<A HREF=\"main.htm\">No frames version</A>\n</NOFRAMES>\n</FRAMESET>",
        ["Links", "Base"]),
    "Date": ("Inserting the date",
        ["The button inserts today's date at the caret, in the short date format of the "
         "system's regional settings, followed by one blank. A selection stays in place "
         "after it. The date is fixed text: it does not change later."],
        [],
        "<P>Last updated: 24/05/1996 </P>",
        ["Time"]),
    "Time": ("Inserting the time",
        ["The button inserts the current time at the caret, in the long time format of the "
         "system's regional settings, followed by one blank. A selection stays in place "
         "after it."],
        [],
        "<P>Page made at 14:35:02 </P>",
        ["Date"]),
    "Marquee": ("The MARQUEE element",
        ["MARQUEE scrolls its text across the page like a ticker (an extension of Microsoft "
         "Internet Explorer). The button writes LOOP=INFINITE, so the text scrolls "
         "for as long as the page is shown; BEHAVIOR, DIRECTION and BGCOLOR change how it "
         "moves and looks."],
        ["ALIGN", "HEIGHT", "WIDTH", "HSPACE", "VSPACE"],
        "<MARQUEE LOOP=INFINITE>Welcome to our new shop!</MARQUEE>",
        ["Blink"]),
    "BackgroundSound": ("Background sound (BGSOUND)",
        ["BGSOUND plays a sound while the page is shown (an extension of Microsoft Internet "
         "Explorer).",
         "The button asks for a WAV or MIDI file and inserts the element on a line of its "
         "own, with the bare file name in lower case and LOOP=INFINITE. Put it in the HEAD "
         "or at the start of the BODY."],
        ["SRC"],
        "<BGSOUND SRC=\"theme.mid\" LOOP=INFINITE>",
        ["HEADTag"]),
})

def entity(title, what, example):
    return (title,
            [what,
             "The button inserts the entity text at the caret, before any selection. "
             "Characters from 161 to 255 of the Latin-1 set, such as \u00e9, need no button: "
             "type them, or take them from View, Special Characters (F12); saving writes them "
             "as entities."],
            [], example, ["LessThan", "GreaterThan", "Ampersand", "DoubleQuote", "Copyright",
                          "Registered", "Trademark"])

TOPICS.update({
    "LessThan": entity("Less-than sign (&LT;)",
        "A < in the text would start a tag. To show the character itself, write the entity "
        "&LT; (also written &lt;).",
        "If a &LT; b then ..."),
    "GreaterThan": entity("Greater-than sign (&GT;)",
        "To show a > sign safely, write the entity &GT; (also written &gt;).",
        "The arrow --&GT; points right."),
    "Ampersand": entity("Ampersand (&AMP;)",
        "An & in the text starts an entity. To show the character itself, write &AMP; "
        "(also written &amp;), also inside link addresses.",
        "Smith &AMP; Sons"),
    "DoubleQuote": entity("Double quote (&QUOTE;)",
        "Inside an attribute value in quotes, a double quote must be written as an entity. "
        "The button writes &QUOTE;; the entity that browsers know is &quot; (or &QUOT;), so "
        "change the text to that where a browser shows &QUOTE; literally.",
        "<IMG SRC=\"x.gif\" ALT=\"The &quot;best&quot; view\">"),
    "Copyright": entity("Copyright sign (&COPY;)",
        "&COPY; (also written &copy;) shows the copyright sign \u00a9.",
        "&COPY; 1996 Orvex Software"),
    "Registered": entity("Registered sign (&REG;)",
        "&REG; (also written &reg;) shows the registered trade mark sign \u00ae.",
        "Orvex&REG; HTML Editor"),
    "Trademark": entity("Trade mark sign (&TRADE;)",
        "&TRADE; (also written &trade;) shows the trade mark sign \u2122.",
        "Orvex&TRADE;"),
})

# Topics reached by context number: (topic, context, title, sections)
# where sections are (heading, [paragraphs]) and a paragraph that is a list is
# written as a definition list of (term, text) pairs.
CONTEXT_TOPICS = [
    ("FileCommands", 10, "File commands", [
        ("", ["The second group of the File menu works on single documents. Each open "
              "document has a tab above the editor; the commands act on the document whose "
              "tab is selected."]),
        ("Commands", [[
            ("New File (Ctrl+N)", "Opens the template chooser. The new document gets the "
             "text of the chosen template and the name doc1, doc2 and so on; its first save "
             "asks for a file name. See Choosing a template."),
            ("Open File... (Ctrl+O)", "Opens an HTML file in a new tab. Entities such as "
             "&eacute; become the characters they stand for while you edit. A file that is "
             "already open is selected instead, with the message \"This file is already "
             "open\"."),
            ("Save File (Ctrl+S)", "Writes the document to its file. A document that has "
             "never been saved asks for a file name first. Characters 161 to 255 are written "
             "as entities and every line ends with CR LF; the editor keeps showing the "
             "characters. A beep confirms the save."),
            ("Save File As...", "Always asks for a file name, then saves under it. The tab "
             "shows the new name in lower case."),
            ("Close File (Ctrl+F4)", "Closes the document. When it holds unsaved changes you "
             "are asked \"Save changes to\" the document: Yes saves and closes, No closes "
             "without saving, Cancel keeps it open."),
            ("Print (Ctrl+P)", "Prints the text of the document at once on the default "
             "printer."),
            ("Close All (Ctrl+A)", "Closes the project, then every document, each with its "
             "own question when it has changes. Cancel in one of the questions stops there: "
             "that document, shown, and the ones after it stay open."),
            ("Exit", "Closes the project and all documents in the same way, then stores the "
             "settings and ends the program. Cancel in one of the questions, here or when "
             "you close the window, stops the exit and Orvex goes on."),
        ]]),
        ("Recent files", ["The last items of the File menu list the four files or projects "
                          "closed most recently, newest first. Choosing one opens it again "
                          "(a project file, with the extension oxp, opens as a project) and "
                          "takes it off the list until it is closed once more. The list is "
                          "kept between runs."]),
        ("Reopening the last session", ["With \"Reopen the documents of the last "
                                        "session\" ticked in Document, Options, the next "
                                        "start opens the documents that were open at exit "
                                        "again. See Options and start-up."]),
    ], ["ProjectCommands", "ChooseTemplate"]),
    ("ProjectCommands", 20, "Project commands", [
        ("", ["A project is a list of HTML files that are opened, saved and closed together. "
              "Its file, with the extension oxp, holds one file path a line. Files join and "
              "leave the project only in the Project Manager window (View, Project Manager, "
              "F11)."]),
        ("Commands", [[
            ("Open Project...", "Closes the current project, then opens every file of the "
             "chosen project as a document (the texts are loaded as they are, entities "
             "included) and shows the Project Manager."),
            ("Save Project", "Writes the project file, asking for a name (Project1 is "
             "proposed) when the project has none, then saves every open document of the "
             "project."),
            ("Save Project As...", "Writes the project file under a new name. The documents "
             "are not saved."),
            ("Close Project", "Asks \"Save changes to\" the project when its list has "
             "changed (Yes, No or Cancel), then closes the project's open documents, each "
             "with its own question, and empties the project. The project file goes to the "
             "top of the recent files. Documents outside the project stay open."),
        ]]),
        ("The Project Manager", [[
            ("Add File", "Adds an HTML file to the project and opens it. A file already in "
             "the project is refused with \"This file is already part of this project.\""),
            ("Remove File", "Takes the selected file out of the project and closes its "
             "document."),
            ("View File", "Brings the selected file's document to the front; a double-click "
             "on a row does the same, or opens the file when it is not open."),
            ("Save All Files", "Writes the project file (when it has one) and saves every "
             "open document of the project."),
            ("Rename... (F2), Move to...", "On the list's own menu (right click, or the Menu "
             "key): renames or moves the selected page, and every link to it follows. See "
             "Renaming and moving pages."),
        ]]),
    ], ["FileCommands", "RenamingPages"]),
    ("ChooseTemplate", 30, "Choosing a template", [
        ("", ["Every new document (File, New File, or the New button) starts from a template. "
              "The Choose Template window lists the templates; \"Blank Document\" gives an "
              "empty document and is always there after a start."]),
        ("Using the chooser", [[
            ("OK, or a double-click", "Creates a new document named doc1, doc2 and so on, "
             "holding the text of the chosen template's file exactly as written. OK is "
             "available once a row is selected. From the keyboard, the chooser opens on its "
             "first row: Return takes the row the keyboard is on, and the arrow keys move "
             "to another."),
            ("Add", "Asks for an HTML file and then for a description (\"Enter description of "
             "template:\"); the description is what the list shows."),
            ("Remove", "Takes the selected template off the list. The file itself is not "
             "deleted."),
            ("Cancel", "Closes the chooser without a new document. Templates added or "
             "removed stay added or removed."),
        ]]),
        ("Good to know", ["The list is stored as soon as it changes. Two templates with the "
                          "same description are kept as one after a restart, and removing "
                          "\"Blank Document\" lasts only until the next start. A new "
                          "document is saved like any other: its first save asks for a "
                          "file name."]),
    ], ["FileCommands"]),
    ("Encoding", 40, "Encodings", [
        ("", ["Every document has an encoding: the way its characters are written as bytes in "
              "its file. The status line shows the current document's encoding at its right, "
              "beside the position; \"with mark\" means the file starts with a byte-order "
              "mark, which saving keeps."]),
        ("How a file's encoding is found", [[
            ("Byte-order mark", "A file that starts with the mark of UTF-8, UTF-16LE or "
             "UTF-16BE is read in that encoding."),
            ("Declaration", "Otherwise the head of the page, up to its <BODY> tag or its "
             "first 64 KiB, is searched for <meta charset=\"...\">, <meta "
             "http-equiv=\"Content-Type\" content=\"...; charset=...\"> or <?xml ... "
             "encoding=\"...\"?>, as browsers search it: comments are skipped, and a "
             "declaration naming an encoding the editor does not know is passed over. The "
             "name is read as browsers read it: iso-8859-1, latin1 and us-ascii mean "
             "Windows-1252, utf8 means UTF-8, a declared UTF-16 means UTF-8 and "
             "x-user-defined Windows-1252."),
            ("UTF-8", "Otherwise a file whose bytes are valid UTF-8 and hold a byte above 127 "
             "is read as UTF-8."),
            ("Windows-1252", "Everything else is read as Windows-1252."),
        ]]),
        ("When the bytes do not fit", [
            "No byte is ever lost or replaced. A file whose bytes are not valid in the "
            "encoding its declaration names but are valid UTF-8 is opened as UTF-8. Any "
            "other file whose bytes are not valid in the encoding its mark or declaration "
            "names is opened as Windows-1252, where every byte is a character. The status "
            "line says which encoding was tried and why. "
            "Saving it writes those characters (the accented ones as entities), not the "
            "bytes as they were: close it without saving to leave the file untouched, and "
            "correct the file's declaration or bytes with the tool that made it."]),
        ("The Encoding menu", [
            "Document, Encoding lists the encodings the editor reads and writes. Choosing "
            "one changes the encoding the next save writes and marks the document changed. "
            "Characters 161 to 255 are still written as named entities such as &eacute;, "
            "and a character the new encoding cannot hold is written as a numeric reference "
            "such as &#20013;; both are shown as characters again when the file is opened.",
            "Inside SCRIPT and STYLE the characters are written as themselves and entities "
            "stay as they are written, since browsers read no entities there; a character "
            "there that the encoding cannot hold is still written as a numeric reference, "
            "and the status line says so after the save.",
            "When you insert or edit the page's declaration so that it names another "
            "encoding, for example with the HTML5 page's button or by typing <meta "
            "charset=\"utf-8\">, the next save writes the page in that encoding, as if you "
            "had chosen it in this menu, and the status line says so.",
            "The page's own declaration is not changed for you. When it names another "
            "encoding than the one the document is saved in, the status line says so: edit "
            "the declaration to name the new encoding, for example change "
            "<meta charset=\"windows-1252\"> to <meta charset=\"utf-8\"> after choosing "
            "Unicode (UTF-8), or remove it. A browser that reads the page believes the "
            "declaration, so a wrong one shows the wrong characters."]),
        ("New documents", ["A new document takes the encoding of its template when the "
                           "template has a byte-order mark or a declaration; otherwise it "
                           "is Windows-1252."]),
    ], ["FileCommands"]),
    ("Saving", 100, "Saving page files", [
        ("", ["A save writes the text as the editor shows it: opened again, the file gives "
              "back the same text. Two choices on the Saving page of Document, Options say "
              "how much of the file a save rewrites."]),
        ("Options, Saving", [[
            ("Keep each file's line ends", "Off (the first setting), every save ends lines "
             "with CR LF. Ticked, a file whose lines all end with LF alone is saved with LF "
             "again; files with CR LF or mixed line ends, and new documents, are saved with "
             "CR LF. The choice also reaches the pages already open: ticked, each goes back "
             "to its file's own line ends, cleared, to CR LF, except a page whose line ends "
             "were chosen in Document, Line Ends. The status line shows the line ends the "
             "next save writes; its tip says where they come from."),
            ("Convert characters to and from entities", "Ticked (the first setting), the "
             "characters 161 to 255 are shown as characters and written as named entities "
             "such as &eacute;, and such entities are shown as characters when a file is "
             "opened. Cleared, the file's text is shown and written as it is: entities stay "
             "entities and characters stay characters. A character the encoding cannot hold "
             "is always written as a numeric reference such as &#20013;, so nothing is "
             "lost."),
        ],
            "With both choices changed, a page that is opened, edited and saved differs "
            "from the file it was only where you edited it, and by a final line break: a "
            "save ends the last line with a line break when the file had none, as many "
            "editors do."]),
        ("Document, Line Ends", [
            "The submenu's two items, CR LF and LF, show the line ends the next save of the "
            "current document writes and change them; changing them marks the document "
            "changed. The status line shows them beside the encoding. The editor counts "
            "positions the same way whatever the file has."]),
    ], ["Encoding", "FileCommands"]),
    ("EditingAids", 50, "Editing aids", [
        ("", ["Besides the tool bar, the editor helps you find your way through the source "
              "text of a page. None of these aids changes the text, the undo steps or the "
              "document's changed state."]),
        ("Colouring", [
            "Tags and their names, attribute names and values, entities and character "
            "references, comments, the document type and the contents of SCRIPT and STYLE "
            "are shown in colours of their own, also where a tag or a comment runs over "
            "several lines. The colours follow the editor's background colour, so they stay "
            "readable on a dark background as on a light one.",
            "Inside SCRIPT and STYLE, and in style and event attributes such as "
            "style=\"...\" and onclick=\"...\", the CSS and JavaScript are coloured by what "
            "they are: comments, strings, template literals, numbers, keywords, regular "
            "expressions, at-rules, selectors, properties, values and !important. A script "
            "of type application/ld+json is shown as JSON, one of another type that is not "
            "JavaScript in one colour. As a browser does, </SCRIPT> and </STYLE> end them "
            "wherever they stand, even inside a string or a comment.",
            "To edit in plain black and white, clear \"Colour the HTML source\" in "
            "Document, Options. Printing always prints the plain text."]),
        ("Commands and the status line", [[
            ("View, Line Numbers", "Shows or hides the line numbers at the left of every "
             "document. The choice is kept between runs."),
            ("Line and column", "The status line shows where the caret is, as \"Ln 12, "
             "Col 5\", counted from 1, beside the encoding."),
            ("Search, Go to Line... (Ctrl+G)", "Asks for a line number and puts the caret at "
             "the start of that line, in the middle of the window. A number past the last "
             "line goes to the last line; an answer that is no number beeps."),
            ("Matching tags", "When the caret stands in a tag, that tag and the tag that "
             "opens or closes it are highlighted, for example <UL> and its </UL>."),
            ("Search, Matching Tag (Ctrl+])", "Moves the caret to the start of the matching "
             "tag; pressed again, it goes back. Without a matching tag it beeps."),
        ]]),
        ("Close tags as I type", [
            "With \"Close tags as I type\" ticked in Document, Options (Editor page; off at "
            "first), typing </ completes the end tag of the innermost element still open "
            "before the caret: after <UL><LI>one, typing </ gives </LI>. Elements that "
            "never have an end tag, such as BR, IMG and HR, are passed over, and so are "
            "comments and the contents of SCRIPT and STYLE. The end tag is spelt as its "
            "start tag is. Undo takes the completion away and leaves the </ you typed; "
            "where no element is open, nothing is added. If you go on typing the end tag "
            "yourself, as in </li>, your keys go over the completion (in either letter "
            "case) instead of adding to it, until you type something else or move the "
            "caret."]),
        ("The keyboard in the main window", [[
            ("F6", "Moves the keyboard from the editor to the tool bar (the first button of "
             "the page on view), then to the file tabs, then back to the editor. Shift+F6 "
             "goes the other way."),
            ("Left, Right, Home, End", "In the tool bar, move between the buttons of the "
             "page."),
            ("Ctrl+Page Up, Ctrl+Page Down", "In the tool bar, show the page before or "
             "after and go to its first button."),
            ("Return or Space", "Runs the button on the editor's selection, as a click "
             "does, and puts the keyboard back in the editor."),
            ("Esc", "Leaves the tool bar or the file tabs for the editor. In the help "
             "window, Esc closes it."),
            ("Left and Right on the file tabs", "Show the document before or after; the "
             "keyboard stays on the tabs until F6, Return or Esc."),
        ]]),
        ("The keyword menu from the keyboard", [[
            ("Menu key or Shift+F10", "Opens the keyword menu of attribute names and values "
             "at the caret, as a right click does at the mouse."),
            ("Arrow keys", "Up and Down move within a column, Left and Right move across the "
             "three columns."),
            ("Return", "Inserts the highlighted keyword at the caret."),
            ("Esc", "Closes the menu without inserting anything."),
        ]]),
    ], ["PreviewAndCheck", "FileCommands", "Completion"]),
    ("Completion", 120, "Completion and lower-case tags", [
        ("", ["The editor can offer the names that fit where the caret stands: elements, "
              "their attributes, the values of attributes that take one of a set, and "
              "entities. The names come from the HTML standard's indexes of elements and "
              "attributes, with the older elements of the tool bar (CENTER, FONT, MARQUEE "
              "...) after the current ones."]),
        ("Opening and taking a name", [[
            ("Ctrl+Space", "Opens the list at the caret. Where nothing fits, in plain text, "
             "in a comment, a SCRIPT or STYLE, or at the very start of a page, no list "
             "opens."),
            ("Typing", "The list keeps the names that begin with what you type, in either "
             "letter case; it closes when none is left."),
            ("Up, Down, Page Up, Page Down", "Move in the list."),
            ("Return, Enter or Tab", "Takes the highlighted name in place of what you typed "
             "of it. Undo takes it back in one step."),
            ("Esc", "Closes the list; Return breaks the line again."),
        ]]),
        ("What the list holds", [[
            ("After <", "The element names."),
            ("Inside a start tag", "The element's own attributes, then the global ones "
             "(class, id, lang, style, title ...), then the event handlers (onclick ...); "
             "those the tag already has are left out. Taking one writes name=\"\" with "
             "the caret between the quotes."),
            ("Inside a value", "The values of attributes that take one of a set: type of "
             "INPUT and BUTTON, method, target, rel, dir, autocomplete, loading, "
             "crossorigin and others. A value typed after = gets its quotes."),
            ("After &", "The entity names, such as eacute; taking one adds the ;."),
            ("After </", "The innermost element still open, as its start tag spells it, "
             "with the >."),
        ]]),
        ("Suggest as I type", [
            "With \"Suggest as I type\" ticked on the Markup page of Document, Options (off "
            "at first), typing <, </, &, a blank or = inside a tag, or a quote opens the "
            "list by itself, and taking an attribute opens its values. While the list is "
            "open, Return takes a name instead of breaking the line, which is why it is off "
            "unless you choose it."]),
        ("Letter case", [
            "With \"Insert tags in lower case\" ticked on the Markup page of Document, "
            "Options (off at first), every tag and attribute name that the tool bar, the "
            "prompts, the templates, close-tags and the completion write is in lower case: "
            "<b>, <a href=\"...\">, <body bgcolor=\"...\">. Values and texts stay as they "
            "are written. It suits XHTML and HTML5 pages.",
            "Without it the tool bar writes its names as ever, in capitals, and the "
            "completion writes a name in the letter case of the tag you are typing in "
            "(ALT inside <IMG, alt inside <img), or of the page's first tag."]),
    ], ["EditingAids", "OptionsAndStartUp"]),
    ("PreviewAndCheck", 60, "Preview and page check", [
        ("", ["Orvex shows the source of a page, never the page itself. Two commands show "
              "how the page will look and whether its markup is sound."]),
        ("View, Preview in Browser (F9)", [
            "Opens the current document in your web browser. A document saved without "
            "changes since opens as its own file.",
            "The browser is the one set as the desktop's default web browser (as "
            "xdg-settings reports it), or else the program the desktop opens https "
            "addresses with, never merely the program that opens HTML files, which is "
            "often an editor. To choose another, type a \"Browser command\" on the "
            "Previewers page of Document, Options: the program and its arguments, written "
            "as in a launcher's Exec line (double quotes around an argument with blanks); "
            "%f stands for the page's file and %u for its address (inside double quotes "
            "they stay as written), and without either the address comes last. No shell "
            "reads the command.",
            "A browser that cannot be started, or that ends with an error at once, is "
            "reported with its reason and what it said.",
            "A new document, or one with unsaved changes, opens as a temporary copy of the "
            "text as it is now, written in the document's encoding, the bytes a save would "
            "write. The copy gets a <BASE HREF> naming the document's folder, so that "
            "relative links and images resolve as they will from the saved page (a new "
            "document, having no folder yet, has none). The document, its file and its "
            "changed state stay untouched. The copies are deleted when the program ends.",
            "Without a document the command beeps."]),
        ("Document, Check Page", [
            "Checks the markup of the current document with HTML Tidy and lists its errors "
            "and warnings in the Page Check panel: line, column and message, from the top "
            "of the page down. The panel's title says how many there are. The check runs "
            "beside the editor, so you can go on typing, and it never changes the text.",
            "Double-click a finding, or select it with the arrow keys and press Return, to "
            "put the caret at its line and column in the document.",
            "The findings belong to the document that was checked: another tab shows that "
            "document's own findings, or none if it has not been checked.",
            "The elements and attributes of the tool bar's older pages that Tidy does not "
            "know or approve of, such as SPOT, RANGE, NEXTID, BANNER, BGSOUND, MARQUEE and "
            "BGPROPERTIES=FIXED, are taken as they are and not reported.",
            "The panel can be moved, docked at another side of the window or closed; Check "
            "Page shows it again."]),
    ], ["EditingAids", "Encoding"]),
    ("FindAndReplace", 110, "Find and replace", [
        ("", ["Search, Find... (Ctrl+F) and Search, Replace... (Ctrl+R) open the Find/Replace "
              "window for the current document; Search, Find in Files... (Ctrl+Shift+F) "
              "searches many pages at once."]),
        ("The Find/Replace window", [[
            ("Find", "Selects the first match in the document, or says \"Not found\" in the "
             "window's status line."),
            ("Find Again", "Selects the next match after the caret. When there is none, "
             "\"Not found\" shows in the window and on the main window's status line."),
            ("Replace", "Replaces the first match in the document."),
            ("Replace All", "Replaces every match in one step, which one Undo takes back, "
             "and says how many it replaced, for example \"3 replaced\"."),
            ("Match case", "Ticked, upper and lower case must match exactly (the way the "
             "window has always searched). Cleared, BODY also finds body and Body."),
            ("Whole words", "Finds the text only where no letter, digit or underscore "
             "stands right before or after it: td then finds <td> but not tdx or \u00e9td."),
            ("Regular expression", "Reads the find text as a pattern: . any character, \\d "
             "a digit, \\w a word character, [abc] one of a, b, c, * + ? repeats, ^ and $ the "
             "start and end of a line, \\n a line break, ( ) a group. In the replacement "
             "\\0 inserts the whole match, \\1 to \\9 the groups and \\\\ a backslash: "
             "<(/?)b> replaced with <\\1strong> turns <b>...</b> into <strong>...</strong>."),
            ("Spaces match no-break spaces", "Ticked, a space in the find text also finds a "
             "no-break space (the character U+00A0, which &nbsp; stands for). Off at first: "
             "when a find text with a space finds nothing but would with this ticked, "
             "\"Not found\" says so."),
        ],
            "The four choices are kept between runs; Find in Files uses the same ones. A "
            "pattern that cannot be read shows the reason in the window, for example "
            "\"Invalid pattern: missing closing parenthesis at character 4\", and nothing is "
            "searched or changed. A pattern that would need too much backtracking stops "
            "with a message instead of holding up the editor."]),
        ("Find in Files", [[
            ("Look in", "The open documents, the files of the project, or a folder with "
             "all its subfolders and a file-name filter such as *.htm;*.html;*.xhtml "
             "(names are matched case-sensitively)."),
            ("Find", "Searches on worker threads: the progress bar moves and you can go on "
             "editing. Cancel, or Esc, stops the search."),
            ("The Find in Files panel", "Lists every match with its file (its path from the "
             "folder searched; point at it for the whole path), line, column and the line's "
             "text, the match in bold. After Replace in Files the rows read \"Replaced:\" "
             "and show the lines as they now are. Double-click a row, or select it and press "
             "Return, to show the file (its tab, or the file opened) with the match selected. "
             "Files that were not searched are listed with the reason: a binary file, a "
             "folder or device that is no file, a link that leads nowhere, a link that "
             "leads out of the searched folder or to a file the file names do not take, a "
             "file that changed while it was read. A file reached by two names is searched "
             "once."),
            ("Replace in Files", "Searches first, then asks how many occurrences in how "
             "many files to replace. An open document is changed in its editor, in one "
             "step that Undo takes back, and stays unsaved. Any other file is written as a "
             "save writes it, keeping its owner, group, permissions and other hard links, in "
             "its own encoding, with its byte-order mark and line ends: only the matched text "
             "changes, every other byte stays as it was. A file that is read-only, cannot "
             "be written or changed since the search is listed and left as it was."),
        ],
            "Files that are not open are searched as they are stored: an accented letter "
            "saved as an entity is found by searching the entity, for example &eacute;, "
            "and a replacement is written as a save writes it."]),
    ], ["EditingAids", "FileCommands"]),
    ("CheckLinks", 130, "Check Links", [
        ("", ["Check Links looks at every link of your pages and lists those that lead "
              "nowhere: a page renamed or moved, a name whose case differs from the file's "
              "(which works on Windows and breaks on a Linux web server), a fragment whose "
              "id was edited away. It never changes a page."]),
        ("Starting a check", [[
            ("File, Check Links", "Checks every page of the project. Links that climb "
             "above the folder that holds the project's pages (and its project file) are "
             "reported."),
            ("Search, Check Links...", "Opens the Check Links window: the current document "
             "(its text as it is in the editor, saved or not), or the pages in a folder "
             "and its subfolders whose names the file names take, as in Find in Files "
             "(*.htm;*.html;*.xhtml at first). Site root names the folder that links "
             "starting with / lead into; without one they are listed as not checked."),
        ],
            "The pages are read as Find in Files reads them, each in its own encoding, on "
            "worker threads: the progress bar moves and you can go on editing. Cancel stops "
            "the check. An open page is checked in its editor's text."]),
        ("What is checked", [[
            ("Links", "The addresses in href, src, each candidate of srcset, action, "
             "poster, data (of OBJECT), cite, background, usemap, longdesc and formaction, "
             "url(...) in style attributes and STYLE elements, and the address of a "
             "<meta http-equiv=\"refresh\">. Links inside comments and scripts are not "
             "links. The page's <base href> is followed; entities and %20-style escapes "
             "are decoded; a query (?...) is ignored for files."),
            ("Files", "The file must exist with exactly the case of the link. A file "
             "that exists only in another case is reported as such, for example "
             "\"Images/Logo.GIF: the file is images/logo.gif\". A link to a folder needs "
             "an index.html or index.htm in it. A Windows \\ separator and a file: "
             "address are reported, as they lead nowhere on a web server."),
            ("Fragments", "#name must be the id of an element, or the name of an A (or "
             "of a MAP, for usemap), in the page it leads to; #top always leads to the "
             "top of the page."),
            ("Not checked", "mailto:, tel:, javascript: and data: links are listed but "
             "not followed, as are other schemes."),
            ("Check links on the web", "Off at first, as it goes on the network: links "
             "to http and https addresses are then asked of their servers (HEAD, or GET "
             "when the server does not take HEAD; at most 8 at once and 2 to one server, "
             "each address once, 10 seconds for an answer). Redirects are followed and "
             "listed with where they end; a redirect loop, an error status or no answer "
             "is a broken link. Left off, the counts say how many links on the web were "
             "not checked."),
        ]]),
        ("The Check Links panel", [
            "Lists each problem with its file, line, column, the link as written and what "
            "is wrong; the line above counts them, for example \"12 broken links in 5 of "
            "240 pages\". Double-click a row, or select it and press Return, to show the "
            "page (its tab, or the file opened) with the link selected."]),
    ], ["FindAndReplace", "ProjectCommands"]),
    ("RecoveringWork", 70, "Recovering work", [
        ("", ["Orvex keeps your unsaved changes safe from a crash or a power cut, tells you "
              "when another program changes a file you are editing, and runs as one "
              "program for all its windows."]),
        ("Recovery files", [
            "While a document has unsaved changes, its text, file name, encoding and caret "
            "position are written to a recovery file a few seconds after the last change, "
            "and at least every 30 seconds while you keep typing. The files live in your "
            "own state folder: $XDG_STATE_HOME/orvex, or ~/.local/share/orvex when "
            "XDG_STATE_HOME is not set. No other user can read them.",
            "Saving or closing the document, or answering No when closing asks to save, "
            "deletes its recovery file; a normal exit leaves none behind.",
            "When the recovery files cannot be written, for example on a full disk, a bar "
            "above the editor says so once, without stopping your typing: until it goes "
            "away by itself, save your work to keep it safe.",
            "A file with other hard links, an owner or group of its own, or in a folder "
            "that takes no new file, is saved over itself, and its old text is kept in a "
            "recovery file meanwhile. When no recovery file can be written, Save asks "
            "before it overwrites the file without one; Replace in Files lists the file "
            "as not replaced."]),
        ("After a crash", [[
            ("Recover Documents", "At the next start, after the about window and the files "
             "named on the command line, a window lists the documents that had unsaved "
             "changes: file name, path, the time of the last change, and the first lines of "
             "the selected one."),
            ("Recover", "Opens each as a changed document with its own file name and "
             "encoding. The file on disk stays as it was until you save; Save then writes "
             "the original file."),
            ("Discard", "Deletes the recovery files."),
            ("Closing the window", "Keeps the files, to be offered again at the next start."),
            ("Help or F1", "Opens this page."),
        ],
            "A recovery file that cannot be read is named in a message and kept, for you to "
            "look at. The files of another Orvex that is still running are never offered."]),
        ("Files changed by another program", [[
            ("Changed on disk", "When another program (a second editor, a version control "
             "checkout) changes or replaces the file of an open document, a bar above the "
             "editor says \"... was changed by another program.\" You can go on typing."),
            ("Reload", "Reads the file again. With unsaved changes you are asked first "
             "whether to discard them."),
            ("Keep Mine", "Keeps the text in the editor and closes the bar."),
            ("Deleted", "When the file is deleted, the bar says \"... was deleted.\" and the "
             "document is marked as changed, so that closing it asks to save."),
            ("Saving", "Saving onto a file that was changed since it was opened or last "
             "saved asks \"... was changed by another program. Overwrite it?\" first."),
            ("Made a link", "When the file's name has become a link to another file since "
             "it was opened or last saved, Save writes nothing through it: it says where the "
             "link leads and offers to save under another name."),
        ]]),
        ("One program for every window", [
            "Opening a page from the file manager or a terminal while Orvex is running hands "
            "the page to the running program, which opens it in a tab and comes to the "
            "front. Several files on the command line open in tabs of their own.",
            "orvex --new-window starts a separate program all the same. Whenever either "
            "writes the settings file, it reads the file again first: the recent files and "
            "templates of both programs are merged, and an option the other program changed "
            "is left as it set it, so neither loses the other's."]),
    ], ["FileCommands"]),
    ("Spelling", 90, "Spelling", [
        ("", ["Orvex checks the spelling of a page's text: the words a reader of the page "
              "sees. Tag names, attributes and their values, comments, the document type and "
              "the contents of SCRIPT and STYLE are never checked, nor the names of entities. "
              "An entity inside a word counts as its character, so caf&eacute; is checked as "
              "caf\u00e9. Words with a digit in them (HTML5, 2nd) and words in capitals only "
              "(HTML, NASA) are passed over."]),
        ("Check spelling as I type", [
            "Misspelled words in the lines on the screen get a wavy red underline, a moment "
            "after you type or scroll. Only the lines shown are checked, so a large page "
            "opens and scrolls as fast as without it.",
            "To switch the underline off, clear \"Check spelling as I type\" on the Spelling "
            "page of Document, Options."]),
        ("The language", [
            "A page is checked with the dictionary of its own language, from the lang "
            "attribute of its <HTML> tag (<HTML LANG=\"fr\">), when that dictionary is "
            "installed. Otherwise the language chosen on the Spelling page of Document, "
            "Options is used, and without a choice the language of your locale.",
            "Every Hunspell dictionary installed on the system (in /usr/share/hunspell) is "
            "offered; Debian's packages such as hunspell-en-us, hunspell-fr or hunspell-de-de "
            "add more. When no dictionary fits, the Spelling window says so and nothing is "
            "underlined."]),
        ("Search, Spelling... (F7)", [
            "Opens the Spelling window beside the editor and steps through the misspelled "
            "words from the caret to the end of the page, then from its start back to the "
            "caret. Each word is selected in the editor and shown in its line, with "
            "Hunspell's suggestions; the first suggestion is put in \"Change to\". You can go "
            "on editing the page while the window is open.", [
                ("Change", "Replaces this word with the text in \"Change to\" (Return does "
                 "the same, as does double-clicking a suggestion)."),
                ("Change All", "Replaces this word everywhere in the page's text, as one step "
                 "that Undo takes back at once. Attributes and comments that hold the word "
                 "are left alone."),
                ("Ignore", "Leaves this word as it is and goes on to the next."),
                ("Ignore All", "Leaves this word alone everywhere until the program ends."),
                ("Add to Dictionary", "Adds the word to your personal word list, so it is "
                 "never reported again, in any language."),
                ("Close or Esc", "Closes the window."),
                ("Help or F1", "Opens this page."),
            ]]),
        ("The personal word list", [
            "Your own words live in a plain text file, one word a line, in UTF-8: "
            "$XDG_DATA_HOME/orvex/words.txt, or ~/.local/share/orvex/words.txt. It is read "
            "when the program starts and written, whole or not at all, when you add a word. "
            "You can edit it with any text editor; lines that are not a word, or not valid "
            "UTF-8, are passed over and kept as they are."]),
    ], ["EditingAids"]),
    ("OptionsAndStartUp", 80, "Options and start-up", [
        ("", ["Document, Options... sets how the editor looks and what happens at start. "
              "OK keeps the choices, Cancel (or Esc) puts the colour and the font back."]),
        ("Editor", [[
            ("Background", "Chooses the editor's background colour."),
            ("Font", "Chooses the editor's font, its size, style and colour. The sample "
             "shows both at once; the current document takes them on OK, the others when "
             "you next select them."),
            ("Colour the HTML source", "Shows tags, attributes, entities and comments in "
             "colours of their own. See Editing aids."),
        ]]),
        ("Markup", [[
            ("Insert tags in lower case", "Off at first. The tag and attribute names that "
             "the tool bar, the prompts, close-tags and the completion write are in lower "
             "case. See Completion and lower-case tags."),
            ("Suggest as I type", "Off at first. The completion list opens as you type, "
             "not only with Ctrl+Space."),
        ]]),
        ("Start-up", [[
            ("Reopen the documents of the last session", "Off at first. When ticked, "
             "each start opens the documents that were open when Orvex last ended, in "
             "their order, each with the caret where it was, and selects the one that was "
             "current; files named on the command line open after them. Documents that "
             "were never saved are not kept. Files that no longer exist are named together "
             "in one message; a file that cannot be opened, such as a folder or a file "
             "grown too large, is named in a message of its own, and the others open."),
            ("Show the about window at start", "Ticked at first. Clear it to start "
             "without the about window; Help, About still shows it."),
        ]]),
        ("Where the settings are kept", [
            "The settings live in orvex16.ini in your configuration folder "
            "($XDG_CONFIG_HOME, or ~/.config). They are written as soon as they change: "
            "the options, Line Numbers, a template added or removed, a file or project "
            "going on the recent list. A crash or a power cut loses none of them. The "
            "file is replaced only by a whole new one, so it is never left half written.",
            "When the file cannot be written, for example on a full disk or in a folder "
            "you may not write to, a message says \"Unable to write to\" and the file's "
            "name, once; your settings stay as you set them, and the next write that "
            "works stores them all. At exit a failed write is told again."]),
    ], ["FileCommands", "EditingAids"]),
    ("ImageSizes", 150, "Image sizes", [
        ("", ["A browser lays a page out before its pictures arrive when each IMG names its "
              "WIDTH and HEIGHT. Orvex reads them from the picture files' headers, without "
              "loading the pictures."]),
        ("Commands", [[
            ("Width and height from the file", "A box in the chooser of Insert Graphic, off "
             "at first. Ticked, the inserted element is <IMG SRC=\"file\" ALT=\"[IMAGE]\" "
             "WIDTH=\"w\" HEIGHT=\"h\">; a file whose size cannot be read is inserted "
             "without them, and a message says so. The box keeps its state between runs."),
            ("Document, Update Image Sizes", "Sets WIDTH and HEIGHT of every IMG of the "
             "current page whose picture can be read, found from the page's folder (and its "
             "BASE HREF). A value is replaced within its own quotes; a missing attribute is "
             "added after the last one, in the letter case of the tag's SRC and with its "
             "quotes. All of it is one step for Undo. The images that could not be read "
             "(missing, not a picture, on the web) are listed in a message afterwards. IMG "
             "tags in comments, scripts and styles are left alone. A page never saved has "
             "no folder yet: save it first."),
        ]]),
    ], ["InLineImages"]),
    ("RenamingPages", 140, "Renaming and moving pages", [
        ("", ["A page of a project can be renamed or moved from the Project Manager "
              "(View, Project Manager, F11): select its row and choose Rename... (F2) or "
              "Move to... on the list's own menu (right click, the Menu key or Shift+F10). "
              "Rename asks for the new name in the same folder; Move to asks for the new "
              "place with a file dialog."]),
        ("What changes", [[
            ("Links to the page", "Every link of the project's pages that leads to the page "
             "(href, src, srcset, url(...) in styles, a refresh address and the others) is "
             "rewritten to lead to its new place, relative to the linking page's folder or "
             "its BASE HREF; the query and the fragment (#part) stay as they were written."),
            ("The page's own links", "When the page moves to another folder, its relative "
             "links are rewritten so that they still lead to the same files. A relative "
             "BASE HREF of its own is rewritten to lead to the same folder instead."),
            ("Left alone", "Links in comments and scripts, links to other sites, mailto: "
             "and the like, absolute paths from a site's root (/...), file: addresses and "
             "links written with Windows \\ separators."),
        ]]),
        ("Before anything is written", [
            "A list shows each change: the file, the line, the old link and the new one. "
            "Rename (or Move) carries them out, Cancel changes nothing.",
            "Nothing is changed at all when the new name is taken, when a folder cannot be "
            "written, when the page would leave the project's folder, when the new name is "
            "the old one, or when a page changed on disk or in its editor while the list was "
            "shown; a message says which."]),
        ("How files change", [
            "Open documents change in their editors, each as one step for Undo, and stay "
            "modified until you save them. Files that are not open are written as Replace "
            "in Files writes them: only the bytes of the links change, in the file's own "
            "encoding and line ends, and the file keeps its owner, permissions and hard "
            "links. The project's entry follows the page; save the project to keep it."]),
    ], ["ProjectCommands", "FindAndReplace"]),
]

STYLE = ("body { font-family: sans-serif; }\n"
         "h1 { color: #800000; }\n"
         "h2 { color: #008080; }\n"
         "pre { background-color: #f4f4f4; }\n"
         "td.code { font-family: monospace; }\n")


def esc(text):
    return html.escape(text, quote=True)


def link(topic, text=None):
    return '<a href="%s.html">%s</a>' % (topic, esc(text or title_of(topic)))


def title_of(topic):
    if topic in TOPICS:
        return TOPICS[topic][0]
    for name, _, title, _, _ in CONTEXT_TOPICS:
        if name == topic:
            return title
    if topic == "Contents":
        return "Contents"
    raise KeyError(topic)


def page_of(number):
    for title, first, last in TOOLBAR_PAGES:
        if first <= number <= last:
            return title
    raise KeyError(number)


def shown(text):
    """An inserted text as the user sees it, line breaks spelled out."""
    return "".join("[line break]" if c == NL else c for c in text)


def button_action(action):
    if isinstance(action, str):
        return esc(action)
    _, opening, closing = action
    if not closing:
        return 'Inserts <code>%s</code> before the selection.' % esc(shown(opening))
    return 'Wraps the selection in <code>%s</code> and <code>%s</code>.' % (
        esc(shown(opening)), esc(shown(closing)))


def document(title, body, back_to_contents=True):
    top = '<p><a href="Contents.html">Contents</a></p>\n' if back_to_contents else ""
    bottom = ('<hr>\n<p><a href="Contents.html">Back to Contents</a></p>\n'
              if back_to_contents else "")
    return ('<!DOCTYPE html>\n<html>\n<head>\n<meta charset="utf-8">\n'
            '<title>%s</title>\n<style>\n%s</style>\n</head>\n<body>\n'
            '%s<h1>%s</h1>\n%s%s</body>\n</html>\n'
            % (esc(title), STYLE, top, esc(title), body, bottom))


def see_also(topics):
    return "<h2>See also</h2>\n<p>%s</p>\n" % " | ".join(link(t) for t in topics)


def topic_page(name):
    title, paragraphs, attributes, example, related = TOPICS[name]
    body = "".join("<p>%s</p>\n" % esc(p) for p in paragraphs)
    buttons = [b for b in BUTTONS if b[2] == name]
    body += "<h2>On the tool bar</h2>\n<table border=\"1\" cellpadding=\"4\" cellspacing=\"0\">\n"
    body += "<tr><th>Button</th><th>Page</th><th>What it does</th></tr>\n"
    for number, hint, _, action in buttons:
        body += "<tr><td>%s</td><td>%s</td><td>%s</td></tr>\n" % (
            esc(hint), esc(page_of(number)), button_action(action))
    body += "</table>\n<p>A right click on any of these buttons opens this page.</p>\n"
    body += "<h2>Attributes</h2>\n"
    if attributes:
        body += ("<p>Right-click in the document to insert these attribute names from the "
                 "keyword menu; type the value after the equals sign.</p>\n"
                 "<table border=\"1\" cellpadding=\"4\" cellspacing=\"0\">\n")
        for attribute in attributes:
            body += '<tr><td class="code">%s</td><td>%s</td></tr>\n' % (
                esc(attribute), esc(ATTRIBUTES[attribute]))
        body += "</table>\n"
    else:
        body += "<p>No attribute of the keyword menu applies here.</p>\n"
    body += "<h2>Example</h2>\n<pre>%s</pre>\n" % esc(example)
    body += see_also(related)
    return document(title, body)


def context_page(entry):
    name, context, title, sections, related = entry
    body = ""
    for heading, parts in sections:
        if heading:
            body += "<h2>%s</h2>\n" % esc(heading)
        for part in parts:
            if isinstance(part, list):
                body += "<dl>\n" + "".join("<dt><b>%s</b></dt>\n<dd>%s</dd>\n" % (
                    esc(term), esc(text)) for term, text in part) + "</dl>\n"
            else:
                body += "<p>%s</p>\n" % esc(part)
    body += see_also(related)
    return document(title, body)


def contents_page():
    body = ("<p>Orvex edits the source text of HTML pages. The tool bar holds a button for "
            "each HTML element; a right click on a button opens its page of this help, and "
            "a right click in a document opens the keyword menu of attribute names and "
            "values. F1 opens these contents.</p>\n<h2>Tool-bar pages</h2>\n")
    for page, first, last in TOOLBAR_PAGES:
        body += "<h3>%s</h3>\n<ul>\n" % esc(page)
        listed = []
        for number, _, topic, _ in BUTTONS:
            if first <= number <= last and topic not in listed:
                listed.append(topic)
        for topic in listed:
            hints = [b[1] for b in BUTTONS
                     if b[2] == topic and first <= b[0] <= last]
            body += "<li>%s (%s)</li>\n" % (link(topic), esc(", ".join(hints)))
        body += "</ul>\n"
    body += "<h2>Menu commands</h2>\n<ul>\n"
    for name, _, title, _, _ in CONTEXT_TOPICS:
        body += "<li>%s</li>\n" % link(name)
    body += "</ul>\n"
    return document("Contents", body, back_to_contents=False)


def write(path, text):
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)


TOPICS.update({
    "HTML5Sections": ("HTML5 sections: SECTION, ARTICLE, ASIDE, HEADER, FOOTER, NAV, MAIN",
        ["These elements of HTML5 say what a part of the page is, where earlier pages used a "
         "DIV for everything. SECTION is a thematic group with a heading of its own; ARTICLE "
         "a piece that stands on its own, such as a post or a story; ASIDE a side note or a "
         "sidebar; HEADER and FOOTER the top and the bottom of the page or of a section; NAV "
         "a block of navigation links; MAIN the page's main content, once per page.",
         "Select the part and press the button: the selection ends up between the opening "
         "and the closing tag, each on a line of its own. With nothing selected the two tags "
         "go in at the caret."],
        PHRASE,
        "<HEADER>\n<H1>My site</H1>\n<NAV><A HREF=\"index.htm\">Home</A></NAV>\n</HEADER>\n"
        "<MAIN>\n<ARTICLE>\n<H2>News</H2>\n<P>Text</P>\n</ARTICLE>\n</MAIN>\n"
        "<FOOTER>\n<P>Contact</P>\n</FOOTER>",
        ["Division", "HTML5Head"]),
    "Figure": ("The FIGURE and FIGCAPTION elements",
        ["FIGURE holds a picture, a diagram or a listing that the text refers to, together "
         "with its caption; FIGCAPTION, inside the FIGURE, is that caption.",
         "Select the picture and press Figure to enclose it; then place the caret before "
         "</FIGURE>, type the caption, select it and press Figure Caption."],
        PHRASE,
        "<FIGURE>\n<IMG SRC=\"chart.png\" ALT=\"Sales\">\n"
        "<FIGCAPTION>Sales by month</FIGCAPTION>\n</FIGURE>",
        ["InLineImages", "HTML5Sections"]),
    "Mark": phrase("The MARK element (highlight)",
        "MARK highlights text for the reader, as a marker pen would, for example the words "
        "a search found. Browsers show it on a yellow background.",
        "Found: the <MARK>quick</MARK> brown fox", ["Strong", "Emphasized"]),
    "TimeElement": phrase("The TIME element",
        "TIME marks a date or a time; DATETIME= gives it in a form programs can read, such "
        "as 2026-12-24 or 14:30, while the text shows it as people write it. (The Time "
        "button of the Misc page inserts the current time instead.)",
        "The shop opens on <TIME DATETIME=\"2026-12-24\">Christmas Eve</TIME>.",
        ["Time", "Date"]),
    "Details": ("The DETAILS and SUMMARY elements",
        ["DETAILS holds content that the reader opens and closes with a click; SUMMARY, "
         "its first child, is the line shown while it is closed. Add OPEN to the DETAILS "
         "tag to show it open.",
         "Select the content and press Details; then select the first line and press "
         "Summary to make it the summary line."],
        PHRASE,
        "<DETAILS>\n<SUMMARY>Opening hours</SUMMARY>\n<P>Monday to Friday, 9 to 5.</P>\n"
        "</DETAILS>",
        ["HTML5Sections"]),
    "HTML5Head": ("The document type and the HTML5 head entries",
        ["An HTML5 page starts with the document type <!DOCTYPE html>, before the <HTML> "
         "tag; it tells the browser to follow the current standard rather than the quirks "
         "of old pages.",
         "In the HEAD, <meta charset=\"utf-8\"> names the page's character encoding, and "
         "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"> lets "
         "phones show the page at their own width instead of shrinking a desktop layout.",
         "Each button inserts its text at the caret, replacing a selection."],
        [],
        "<!DOCTYPE html>\n<HTML>\n<HEAD>\n<meta charset=\"utf-8\">\n"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
        "<TITLE>My page</TITLE>\n</HEAD>",
        ["HEADTag", "Meta"]),
    "Media": ("The VIDEO and AUDIO elements",
        ["VIDEO and AUDIO play a film or a sound in the page with the browser's own "
         "controls (CONTROLS): play, pause, volume and position. Browsers play MP4, WebM "
         "and Ogg video, MP3, Ogg and WAV sound.",
         "The button asks for the file, as Insert Graphic does for pictures, and inserts the "
         "element at the caret; the file is written as pages refer to it, its name only, in "
         "lower case, so keep it in the page's folder."],
        ["SRC", "WIDTH", "HEIGHT"],
        "<VIDEO SRC=\"holiday.mp4\" CONTROLS></VIDEO>\n<AUDIO SRC=\"song.mp3\" CONTROLS></AUDIO>",
        ["InLineImages", "BackgroundSound"]),
})


def main():
    pages = os.path.join(HERE, "pages")
    os.makedirs(pages, exist_ok=True)
    for stale in os.listdir(pages):
        if stale.endswith(".html"):
            os.remove(os.path.join(pages, stale))
    catalogue_topics = sorted({b[2] for b in BUTTONS})
    missing = set(catalogue_topics) ^ set(TOPICS)
    if missing:
        raise SystemExit("topics without a page or button: %s" % sorted(missing))
    names = ["Contents"] + catalogue_topics + [c[0] for c in CONTEXT_TOPICS]
    write(os.path.join(pages, "Contents.html"), contents_page())
    for name in catalogue_topics:
        write(os.path.join(pages, name + ".html"), topic_page(name))
    for entry in CONTEXT_TOPICS:
        write(os.path.join(pages, entry[0] + ".html"), context_page(entry))
    qrc = '<!DOCTYPE RCC>\n<RCC version="1.0">\n<qresource prefix="/help">\n'
    qrc += "".join('    <file alias="%s.html">pages/%s.html</file>\n' % (n, n) for n in names)
    qrc += "</qresource>\n</RCC>\n"
    write(os.path.join(HERE, "help.qrc"), qrc)
    print("%d pages written" % len(names))


if __name__ == "__main__":
    main()
