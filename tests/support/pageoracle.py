#!/usr/bin/env python3
"""The bytes a page file holds when the editor writes a text, worked out with
Python's own codecs and HTML entity table.

    pageoracle.py CODEC BOM < text (UTF-8)  >  file bytes

Every line is ended by CR LF; the characters 161 to 255 become their named
entities; NUL and every character the codec cannot hold (so that it reads
back as itself) become "&#N;"; everything else is itself. BOM is 1 to start
the file with the codec's byte-order mark.
"""

import codecs
import html.entities
import re
import sys

MARKS = {"utf-8": codecs.BOM_UTF8, "utf-16-le": codecs.BOM_UTF16_LE,
         "utf-16-be": codecs.BOM_UTF16_BE}


def holds(ch, codec):
    try:
        return ch.encode(codec).decode(codec) == ch
    except UnicodeError:
        return False


def saved(text, codec):
    text = re.sub("\r\n|\r|\n", "\r\n", text)
    if text and not text.endswith("\r\n"):
        text += "\r\n"
    out = []
    for ch in text:
        code = ord(ch)
        if 161 <= code <= 255:
            out.append("&%s;" % html.entities.codepoint2name[code])
        elif code == 0 or not holds(ch, codec):
            out.append("&#%d;" % code)
        else:
            out.append(ch)
    return "".join(out).encode(codec)


def main():
    codec, bom = sys.argv[1], sys.argv[2] == "1"
    text = sys.stdin.buffer.read().decode("utf-8")
    data = (MARKS[codec] if bom else b"") + saved(text, codec)
    sys.stdout.buffer.write(data)


main()
