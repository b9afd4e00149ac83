/*
 * Appends whole blocks, picked by a generator with a fixed seed, until the text reaches the
 * requested length. The same size therefore gives the same text on each run, and a longer page
 * starts with the same blocks as a shorter one. Length is counted in QString's UTF-16 units, and
 * the result is never shorter than asked.
 */
#pragma once

#include <QString>

// A deterministic HTML page of about `bytes` characters for the colouring
// benchmark: paragraphs with attributes and entities, tables, comments
// across lines, SCRIPT and STYLE blocks; lines end in CR LF.
inline QString highlightBenchPage(qsizetype bytes)
{
    QString page;
    // The last block can overshoot and the closing tags come on top, so the slack spares a late
    // reallocation.
    page.reserve(bytes + 4096);
    page += QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2//EN\">\r\n<HTML>\r\n"
                           "<HEAD><TITLE>Benchmark page</TITLE>\r\n<STYLE>\r\n"
                           "P { margin: 0 }\r\nTD.n { text-align: right }\r\n</STYLE>\r\n"
                           "</HEAD>\r\n<BODY BGCOLOR=\"#FFFFFF\" TEXT=#000000>\r\n");
    quint32 seed = 12345;
    auto next = [&seed] {
        // Unsigned arithmetic wraps modulo 2^32. The draw skips the low bits, which repeat quickly
        // in such a generator. The first draw is 21468, and 21468 % 6 is 0, so block 1 is a
        // paragraph.
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7FFF;
    };
    int n = 0;
    while (page.size() < bytes) {
        ++n;
        switch (next() % 6) {
        case 0:
            page += QStringLiteral("<P CLASS=\"p%1\" ALIGN=left>Caf&eacute; &amp; "
                                   "r&#233;sum&#xE9; number %1, a line of ordinary text "
                                   "with <B>bold</B> and <I>italic</I> words.</P>\r\n")
                        .arg(n);
            break;
        case 1:
            page += QStringLiteral("<TABLE BORDER=1 CELLPADDING=2>\r\n<TR><TD CLASS=n>%1</TD>"
                                   "<TD><A HREF=\"page%1.htm#top\" TARGET=_blank>link %1</A>"
                                   "</TD></TR>\r\n</TABLE>\r\n")
                        .arg(n);
            break;
        case 2:
            page += QStringLiteral("<!-- note %1: a comment that runs\r\nover two lines -->\r\n")
                        .arg(n);
            break;
        case 3:
            // The bare "<" and the quoted "<P>" are script text here, not markup.
            page += QStringLiteral("<SCRIPT LANGUAGE=\"JavaScript\">\r\nif (a < %1) "
                                   "{ b = \"<P>\"; }\r\n</SCRIPT>\r\n")
                        .arg(n);
            break;
        case 4:
            page += QStringLiteral("<IMG SRC=\"images/pic%1.gif\" ALT='picture %1'\r\n"
                                   "     WIDTH=32 HEIGHT=32 BORDER=0>\r\n")
                        .arg(n);
            break;
        default:
            page += QStringLiteral("<UL>\r\n<LI>item %1 &lt;one&gt;\r\n<LI>item two\r\n</UL>\r\n")
                        .arg(n);
            break;
        }
    }
    page += QStringLiteral("</BODY>\r\n</HTML>\r\n");
    return page;
}
