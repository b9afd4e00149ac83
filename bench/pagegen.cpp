/*
 * Builds HTML test pages of a limited size from a seeded generator, so equal arguments give equal
 * bytes. A PageWriter owns both the generator and the growing page, and its methods draw numbers
 * as they append, so one draw more or less changes the random choices after it. Two of the
 * functions at the end write a head, add blocks until one leaves no room for the tail, drop that
 * block and close the page. The third rewrites a finished page.
 */
#include "pagegen.h"

#include <array>

namespace orvex::bench {

namespace {

// A small linear congruential generator: the same pages on every machine.
class Random
{
public:
    explicit Random(quint32 seed) : m_state(seed) {}
    quint32 next()
    {
        // Unsigned arithmetic wraps at 32 bits, which is the generator's modulus. The lowest bits
        // of such a generator repeat after short periods, so eight are dropped. From seed 1 the
        // state becomes 1015568748 and the result 3967065; below(12) makes 9 of it, so the default
        // page opens with a paragraph.
        m_state = m_state * 1664525u + 1013904223u;
        return m_state >> 8;
    }
    // Gives 0 to n - 1; n must be above zero, as it is the divisor.
    int below(int n) { return int(next() % quint32(n)); }

private:
    quint32 m_state;
};

constexpr std::array<const char *, 48> Words = {
    "the",     "page",   "editor",  "source",   "markup",   "table",     "button",  "window",
    "text",    "line",   "file",    "project",  "template", "entity",    "heading", "paragraph",
    "link",    "image",  "list",    "form",     "frame",    "colour",    "font",    "border",
    "browser", "server", "network", "document", "section",  "chapter",   "manual",  "example",
    "value",   "name",   "number",  "option",   "setting",  "character", "search",  "replace",
    "print",   "save",   "open",    "close",    "quick",    "simple",    "strong",  "light",
};

// Accented letters as the page writes them, with the plain letter they
// stand in for.
struct Accent
{
    char letter;
    const char *entity;
};
// Two accented forms of each letter that has one.
constexpr std::array<Accent, 14> Accents = {{
    {'a', "&agrave;"},
    {'a', "&auml;"},
    {'c', "&ccedil;"},
    {'c', "&Ccedil;"},
    {'e', "&eacute;"},
    {'e', "&egrave;"},
    {'i', "&iuml;"},
    {'i', "&icirc;"},
    {'n', "&ntilde;"},
    {'n', "&Ntilde;"},
    {'o', "&ouml;"},
    {'o', "&ocirc;"},
    {'u', "&uuml;"},
    {'u', "&ugrave;"},
}};

// The first of the two forms of the letter, or nothing.
const Accent *accentOf(char letter)
{
    // Steps over pairs, so the result points at the first form and the second lies right behind
    // it, where word() reaches it by adding 0 or 1. A new letter therefore needs two neighbouring
    // entries.
    for (size_t i = 0; i < Accents.size(); i += 2) {
        if (Accents[i].letter == letter)
            return &Accents[i];
    }
    return nullptr;
}

class PageWriter
{
public:
    // The reserve only saves reallocations; a block that runs past it makes the array grow.
    PageWriter(qsizetype bytes, quint32 seed) : m_random(seed) { m_page.reserve(bytes + 256); }

    void put(const char *text) { m_page += text; }
    void put(const QByteArray &text) { m_page += text; }

    // A word, about one letter in sixteen accented: of the letters that
    // have an accented form (nearly half of them), one in seven.
    void word(const char *text)
    {
        for (const char *p = text; *p; ++p) {
            const Accent *accent = accentOf(*p);
            // Only letters with an accented form cost a draw: "text" takes one for its e, and a
            // second to pick the form if that e is replaced.
            if (accent && m_random.below(7) == 0)
                m_page += accent[m_random.below(2)].entity;
            else
                m_page += *p;
        }
    }

    void sentence()
    {
        // Five to ten words; special is below length, so exactly one place gets SentenceWord.
        const int length = 5 + m_random.below(6);
        const int special = m_random.below(length);
        for (int i = 0; i < length; ++i) {
            if (i > 0)
                m_page += ' ';
            if (i == special) {
                // Appended directly and not through word(), which could turn its o or e into an
                // entity and hide it from a search for the plain word.
                m_page += SentenceWord;
                continue;
            }
            const char *w = Words[m_random.below(int(Words.size()))];
            switch (m_random.below(24)) {
            case 0:
                put("<A HREF=\"");
                // The address takes the plain word, while the link text may carry entities.
                put(w);
                put(".htm\">");
                word(w);
                put("</A>");
                break;
            case 1:
                put("<B>");
                word(w);
                put("</B>");
                break;
            case 2:
                put("<I>");
                word(w);
                put("</I>");
                break;
            default:
                word(w);
            }
        }
        m_page += ". ";
    }

    void paragraph()
    {
        put("<P>");
        // The count is drawn once, before the first sentence: one to four.
        for (int i = 1 + m_random.below(4); i > 0; --i)
            sentence();
        put("</P>\r\n");
    }

    void list()
    {
        put("<UL>\r\n");
        for (int i = 2 + m_random.below(4); i > 0; --i) {
            put("<LI>");
            sentence();
            put("\r\n");
        }
        put("</UL>\r\n");
    }

    void table()
    {
        put("<TABLE BORDER=1 CELLPADDING=2>\r\n");
        for (int row = 2 + m_random.below(3); row > 0; --row) {
            put("<TR>");
            for (int cell = 0; cell < 3; ++cell) {
                put("<TD>");
                word(Words[m_random.below(int(Words.size()))]);
                put("</TD>");
            }
            put("</TR>\r\n");
        }
        put("</TABLE>\r\n");
    }

    void block()
    {
        // Heading, list and table get one value in twelve each, and the remaining nine give a
        // paragraph.
        const int kind = m_random.below(12);
        if (kind == 0) {
            put("<H2>");
            word(Words[m_random.below(int(Words.size()))]);
            put("</H2>\r\n");
        } else if (kind == 1) {
            list();
        } else if (kind == 2) {
            table();
        } else {
            paragraph();
        }
    }

    // A paragraph whose element has a style and an event attribute.
    void scriptedParagraph()
    {
        put("<P STYLE=\"color: #336699; margin: 0.5em 1em\" ONCLICK=\"show('");
        put(Words[m_random.below(int(Words.size()))]);
        put("', 2); return false\">");
        sentence();
        put("</P>\r\n");
    }

    void styleSheet()
    {
        put("<STYLE>\r\n/* the ");
        put(Words[m_random.below(int(Words.size()))]);
        put(" rules */\r\n");
        for (int i = 2 + m_random.below(4); i > 0; --i) {
            const char *w = Words[m_random.below(int(Words.size()))];
            put("div.");
            put(w);
            put(" > p, a:hover {\r\n  color: #");
            // Numbers below 4096 need at most three hexadecimal digits and are padded to three: 10
            // becomes 00a, a valid short colour.
            put(QByteArray::number(m_random.below(0x1000), 16).rightJustified(3, '0'));
            put(";\r\n  margin: ");
            put(QByteArray::number(m_random.below(20)));
            put("px 1.5em !important;\r\n  font-family: \"");
            put(w);
            put(" sans\", serif;\r\n}\r\n");
        }
        put("@media screen and (max-width: 600px) {\r\n  h2 { font-size: 120%; }\r\n}\r\n"
            "</STYLE>\r\n");
    }

    void script()
    {
        // One script in eight is JSON and returns early, so the JavaScript below draws nothing for
        // it.
        if (m_random.below(8) == 0) {
            put("<SCRIPT TYPE=\"application/ld+json\">\r\n{\"@type\": \"WebPage\", \"name\": \"");
            put(Words[m_random.below(int(Words.size()))]);
            put("\", \"size\": [1, 2.5, true, null]}\r\n</SCRIPT>\r\n");
            return;
        }
        put("<SCRIPT>\r\n");
        for (int i = 1 + m_random.below(3); i > 0; --i) {
            const char *w = Words[m_random.below(int(Words.size()))];
            put("// ");
            put(w);
            put(" of the page\r\nfunction ");
            // Function names take the plain word, because the & and ; of an entity would break the
            // identifier. Inside the template literal further down an entity is just text, so
            // word() is used there.
            put(w);
            put("Of(text, count) {\r\n  /* a block\r\n     comment */\r\n"
                "  const found = /[a-z]+\\d*/gi.exec(text) || 'none';\r\n"
                "  let total = count / 2 + 0x1F;\r\n  const note = `");
            word(w);
            put(" ${found} of\r\n    ${total} items`;\r\n"
                "  if (total > 10 && text !== \"");
            put(w);
            put("\") {\r\n    return note.replace(/\\s+/g, ' ');\r\n  }\r\n"
                "  return null;\r\n}\r\n");
        }
        put("</SCRIPT>\r\n");
    }

    qsizetype size() const { return m_page.size(); }
    void truncate(qsizetype size) { m_page.truncate(size); }
    QByteArray take(qsizetype bytes)
    {
        // Keeps the promise of never more than bytes even for tiny sizes: head and tail alone are
        // 102 bytes, so a request for 50 returns the first 50 bytes of the head. The page is moved
        // out, so this is the writer's last call.
        m_page.truncate(bytes);
        return std::move(m_page);
    }

private:
    Random m_random;
    QByteArray m_page;
};

const char *const Head = "<HTML>\r\n<HEAD>\r\n<TITLE>A generated page</TITLE>\r\n</HEAD>\r\n"
                         "<BODY BGCOLOR=\"#FFFFFF\">\r\n";
const char *const Tail = "</BODY>\r\n</HTML>\r\n";

} // namespace

QByteArray generatePage(qsizetype bytes, quint32 seed)
{
    PageWriter writer(bytes, seed);
    writer.put(Head);
    const qsizetype tail = qsizetype(qstrlen(Tail));
    // Whole blocks while they fit, then the tail.
    for (;;) {
        // Remembers where the block starts, so that one that does not fit is removed whole and no
        // element is left half written before the tail.
        const qsizetype before = writer.size();
        writer.block();
        if (writer.size() + tail > bytes) {
            writer.truncate(before);
            break;
        }
    }
    writer.put(Tail);
    return writer.take(bytes);
}

QByteArray generateCodePage(qsizetype bytes, quint32 seed)
{
    PageWriter writer(bytes, seed);
    writer.put(Head);
    const qsizetype tail = qsizetype(qstrlen(Tail));
    // Bytes of the code blocks kept so far; the text of ordinary blocks is left out.
    qsizetype code = 0;
    for (int block = 0;; ++block) {
        const qsizetype before = writer.size();
        // Code while it is less than a third of the page.
        const bool ofCode = code * 3 < before;
        // The first block is code, since 0 is less than the 84 bytes of the head, and number 0
        // selects the scripted paragraph. That is longer than 42 bytes, so three times its length
        // exceeds the page so far and an ordinary block follows. The counter also advances on
        // ordinary blocks, so the kinds of code do not simply take turns.
        if (!ofCode)
            writer.block();
        else if (block % 4 == 0)
            writer.scriptedParagraph();
        else if (block % 2)
            writer.script();
        else
            writer.styleSheet();
        if (writer.size() + tail > bytes) {
            writer.truncate(before);
            break;
        }
        if (ofCode)
            code += writer.size() - before;
    }
    writer.put(Tail);
    return writer.take(bytes);
}

QByteArray generateOneLinePage(qsizetype bytes, quint32 seed)
{
    // Both strings are two bytes long, so the size stays the same. generatePage writes no scripts,
    // so there is no line comment that could swallow the joined text.
    return generatePage(bytes, seed).replace("\r\n", "  ");
}

} // namespace orvex::bench
