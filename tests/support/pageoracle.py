#!/usr/bin/env python3
"""The bytes a page file holds when the editor writes a text, worked out with
Python's own codecs, HTML entity table and HTML parser.

    pageoracle.py CODEC BOM [lf] [as-written] < text (UTF-8)  >  file bytes

Every line is ended by CR LF (LF with "lf"); outside SCRIPT and STYLE, whose
contents html.parser reads as raw text, the characters 161 to 255 become
their named entities (unless "as-written"); NUL and every character the
codec cannot hold (so that it reads back as itself) become "&#N;";
everything else is itself. BOM is 1 to start the file with the codec's
byte-order mark.
"""

import codecs
import html.entities
import html.parser
import re
import sys

MARKS = {"utf-8": codecs.BOM_UTF8, "utf-16-le": codecs.BOM_UTF16_LE,
         "utf-16-be": codecs.BOM_UTF16_BE}


class RawText(html.parser.HTMLParser):
    """The stretches of the text inside SCRIPT and STYLE, as offsets."""

    def __init__(self, text):
        super().__init__(convert_charrefs=False)
        self.lines = [0]
        for match in re.finditer("\n", text):
            self.lines.append(match.end())
        self.spans = []
        self.begin = None
        self.feed(text)
        self.close()
        if self.begin is not None:  # never closed: runs to the end
            self.spans.append((self.begin, len(text)))

    def here(self):
        line, column = self.getpos()
        return self.lines[line - 1] + column

    def handle_starttag(self, tag, attrs):
        if tag in ("script", "style") and self.begin is None:
            self.begin = self.here() + len(self.get_starttag_text())

    def handle_endtag(self, tag):
        if tag in ("script", "style") and self.begin is not None:
            self.spans.append((self.begin, self.here()))
            self.begin = None

    def holds(self, position):
        return any(begin <= position < end for begin, end in self.spans)


def holds(ch, codec):
    try:
        return ch.encode(codec).decode(codec) == ch
    except UnicodeError:
        return False


def saved(text, codec, line_end, to_entities):
    text = re.sub("\r\n|\r|\n", "\n", text)
    if text and not text.endswith("\n"):
        text += "\n"
    raw = RawText(text)
    out = []
    for position, ch in enumerate(text):
        code = ord(ch)
        if ch == "\n":
            out.append(line_end)
        elif 161 <= code <= 255 and to_entities and not raw.holds(position):
            out.append("&%s;" % html.entities.codepoint2name[code])
        elif code == 0 or not holds(ch, codec):
            out.append("&#%d;" % code)
        else:
            out.append(ch)
    return "".join(out).encode(codec)


def main():
    codec, bom = sys.argv[1], sys.argv[2] == "1"
    line_end = "\n" if "lf" in sys.argv[3:] else "\r\n"
    to_entities = "as-written" not in sys.argv[3:]
    text = sys.stdin.buffer.read().decode("utf-8")
    data = (MARKS[codec] if bom else b"") + saved(text, codec, line_end, to_entities)
    sys.stdout.buffer.write(data)


main()
