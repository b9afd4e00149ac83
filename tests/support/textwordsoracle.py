#!/usr/bin/env python3
"""The words of a page's text as Python's html.parser reads it, one a line.

    textwordsoracle.py < page (UTF-8)  >  words
    textwordsoracle.py --unescape < lines  >  the lines with references read

Text is what html.parser hands to handle_data outside SCRIPT and STYLE, with
its character references read as characters. A word is a run of word
characters with single apostrophes inside; words holding a digit or an
underscore, and words with capitals and no small letters, are left out.
"""

import html
import re
import sys
from html.parser import HTMLParser

WORD = re.compile(r"\w+(?:['\u2019]\w+)*")


class Text(HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.raw = 0
        self.chunks = []

    def handle_starttag(self, tag, attrs):
        if tag in ("script", "style"):
            self.raw += 1

    def handle_endtag(self, tag):
        if tag in ("script", "style") and self.raw:
            self.raw -= 1

    def handle_data(self, data):
        if not self.raw:
            self.chunks.append(data)


def checked(word):
    if any(c.isdigit() or c.isnumeric() or c == "_" for c in word):
        return False
    return not (any(c.isupper() for c in word) and not any(c.islower() for c in word))


if sys.argv[1:] == ["--unescape"]:
    for line in sys.stdin.buffer.read().decode("utf-8").splitlines():
        print(html.unescape(line))
    sys.exit(0)

parser = Text()
parser.feed(sys.stdin.buffer.read().decode("utf-8"))
parser.close()
for chunk in parser.chunks:
    for word in WORD.findall(chunk):
        if checked(word):
            print(word)
