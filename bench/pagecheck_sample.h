#pragma once

#include <QString>

// A page of about the given size, the same on every run: the head of the
// tool bar's pages, then blocks of headings, paragraphs with text-level
// markup, lists, tables and forms, every fiftieth block with a mistake in it.
inline QString makeCheckSamplePage(qsizetype size)
{
    QString page = QStringLiteral(
        "<HTML>\r\n<HEAD>\r\n<TITLE>Sample</TITLE>\r\n<META NAME=\"generator\" "
        "CONTENT=\"Orvex\">\r\n</HEAD>\r\n<BODY BGCOLOR=\"#FFFFFF\" TEXT=\"#000000\">\r\n");
    for (int block = 0; page.size() < size; ++block) {
        const QString n = QString::number(block);
        page += QStringLiteral("<H2><A NAME=\"s%1\">Section %1</A></H2>\r\n").arg(n);
        page += QStringLiteral("<P>Some <B>bold</B>, <I>italic</I> and <EM>stressed</EM> text, a "
                               "<A HREF=\"page%1.htm\">link</A> and caf\u00e9 &amp; more.</P>\r\n")
                    .arg(n);
        page += QStringLiteral("<UL>\r\n<LI>one\r\n<LI>two\r\n<LI>three\r\n</UL>\r\n");
        page += QStringLiteral("<TABLE BORDER=1>\r\n<TR><TH>Name</TH><TH>Value</TH></TR>\r\n"
                               "<TR><TD>a%1</TD><TD>%1</TD></TR>\r\n</TABLE>\r\n")
                    .arg(n);
        page += QStringLiteral("<FORM METHOD=POST ACTION=\"/cgi-bin/f%1\">\r\n<INPUT TYPE=\"text\" "
                               "NAME=\"q%1\"><INPUT TYPE=submit VALUE=\"Go\">\r\n</FORM>\r\n")
                    .arg(n);
        if (block % 50 == 49)
            page += QStringLiteral("<P>A <FOO>mistake</FOO> and a stray</DIV>\r\n");
    }
    page += QStringLiteral("</BODY>\r\n</HTML>\r\n");
    return page;
}
