#!/usr/bin/env python3
"""Checks "Insert tags in lower case" with Python's html.parser.

Reads a JSON list of {"button", "page", "off", "on"}: a page, and the page
after a tool-bar button with the option off and with it on. Prints one line
for each fault: a tag or attribute name that the button wrote with capitals
while the option is on (the page's own names are left out), or a value,
text, comment or declaration that differs between the two pages. Prints
nothing when all is well.
"""
import collections
import html.parser
import json
import re
import sys

END_TAG_NAME = re.compile(r"</\s*([^\s/>]*)")
START_TAG_NAME = re.compile(r"<([^\s/>]*)")


class Tokens(html.parser.HTMLParser):
    def __init__(self, text):
        super().__init__(convert_charrefs=False)
        self.text = text
        self.line_starts = [0]
        for match in re.finditer(r"\n", text):
            self.line_starts.append(match.end())
        self.events = []
        self.raw_names = []
        self.feed(text)
        self.close()

    def here(self):
        line, column = self.getpos()
        return self.line_starts[line - 1] + column

    def handle_starttag(self, tag, attrs):
        raw = self.get_starttag_text()
        self.raw_names.append(START_TAG_NAME.match(raw).group(1))
        inside = raw[len(START_TAG_NAME.match(raw).group(0)):]
        for match in html.parser.attrfind_tolerant.finditer(inside):
            if match.group(1):
                self.raw_names.append(match.group(1))
        self.events.append(("start", tag, attrs))

    def handle_startendtag(self, tag, attrs):
        self.handle_starttag(tag, attrs)

    def handle_endtag(self, tag):
        self.raw_names.append(END_TAG_NAME.match(self.text, self.here()).group(1))
        self.events.append(("end", tag))

    def handle_data(self, data):
        self.events.append(("data", data))

    def handle_comment(self, data):
        self.events.append(("comment", data))

    def handle_decl(self, decl):
        self.events.append(("decl", decl))

    def handle_entityref(self, name):
        self.events.append(("entity", name))

    def handle_charref(self, name):
        self.events.append(("charref", name))


def main():
    for case in json.load(sys.stdin):
        off, on = Tokens(case["off"]), Tokens(case["on"])
        written = collections.Counter(on.raw_names)
        written.subtract(Tokens(case["page"]).raw_names)
        for name in written.elements():
            if name != name.lower():
                print(f"{case['button']}: {name} has capitals")
        if off.events != on.events:
            print(f"{case['button']}: {off.events} became {on.events}")


if __name__ == "__main__":
    main()
