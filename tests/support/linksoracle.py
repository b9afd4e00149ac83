#!/usr/bin/env python3
"""The links and anchors of a page worked out with Python's html.parser and
urllib.parse, as an oracle for the link scanner.

    linksoracle.py < {"text": page text, "page": the page's file: URL}
                   > {"links": [[element, attribute, url, raw, line, column,
                                 resolved path], ...],
                      "anchors": [[element, attribute, name, line, column], ...],
                      "base": base href or null}

A link's raw text is found again in the start tag's own text; lines and
columns count from 1, each line end (CR LF, LF or CR) one break. The
resolved path is the percent-decoded path the link leads to (urljoin from
the page through the base), or null for a link with a scheme of its own.
"""

import html
import json
import re
import sys
import urllib.parse
from html.parser import HTMLParser

LINK_ATTRIBUTES = {"href", "src", "action", "poster", "cite", "background",
                   "usemap", "longdesc", "formaction"}
SPACE = " \t\n\f\r"
ATTRIBUTE = re.compile(
    r"""([^\s/>=][^\s/>=]*|=[^\s/>=]*)(?:\s*=\s*("[^"]*"|'[^']*'|[^\s>]*))?""")
# A comment, a url(...) or a string, whichever comes first.
CSS_TOKEN = re.compile(r"""/\*.*?(?:\*/|$)"""
                       r"""|(?<![\w-])url\(\s*(?:"([^"]*)"|'([^']*)'|([^)"'\s]*))\s*\)"""
                       r"""|"[^"]*"|'[^']*'""", re.I | re.S)
REFRESH = re.compile(r"""\s*[\d.]*\s*[;,]\s*(?:url\s*=\s*)?(['"]?)(.*?)\1?\s*$""",
                     re.I | re.S)


def line_starts(text):
    starts = [0]
    i = 0
    while i < len(text):
        c = text[i]
        if c == "\r" and i + 1 < len(text) and text[i + 1] == "\n":
            i += 1
        if c in "\r\n":
            starts.append(i + 1)
        i += 1
    return starts


def place(starts, offset):
    lo, hi = 0, len(starts) - 1
    while lo < hi:
        mid = (lo + hi + 1) // 2
        if starts[mid] <= offset:
            lo = mid
        else:
            hi = mid - 1
    return lo + 1, offset - starts[lo] + 1


def css_urls(css):
    """(offset, raw) of each url(...) outside comments and strings."""
    for m in CSS_TOKEN.finditer(css):
        group = next((g for g in (1, 2, 3) if m.group(g) is not None), None)
        if group is not None:
            yield m.start(group), m.group(group)


def srcset_entries(value):
    """(offset, address) of each candidate: the first word of each part
    between commas."""
    at = 0
    for part in value.split(","):
        words = re.search(r"[^\s]+", part)
        if words:
            yield at + words.start(), words.group(0)
        at += len(part) + 1


class Scanner(HTMLParser):
    def __init__(self, text):
        super().__init__(convert_charrefs=True)
        self.text = text
        self.starts = line_starts(text)
        # html.parser counts lines by LF alone.
        self.lf_starts = [0] + [m.end() for m in re.finditer("\n", text)]
        self.links = []
        self.anchors = []
        self.base = None
        self.in_style = False

    def tag_offset(self):
        line, column = self.getpos()
        return self.lf_starts[line - 1] + column

    def add(self, element, attribute, offset, raw, url):
        line, column = place(self.starts, offset)
        self.links.append([element, attribute, url, raw, line, column])

    def handle_starttag(self, tag, attrs):
        at = self.tag_offset()
        tag_text = self.get_starttag_text()
        values = {}
        seen = set()
        for m in ATTRIBUTE.finditer(tag_text, 1 + len(tag)):
            name = m.group(1).lower()
            if name in seen:
                continue
            seen.add(name)
            if m.group(2) is None:
                values[name] = (at + m.end(1), "")
                continue
            raw = m.group(2)
            start = at + m.start(2)
            if raw[:1] in "\"'":
                raw, start = raw[1:-1], start + 1
            values[name] = (start, raw)
        self.in_style = tag == "style"
        refresh = tag == "meta" and html.unescape(
            values.get("http-equiv", (0, ""))[1]).strip(SPACE).lower() == "refresh"
        for name, (start, raw) in values.items():
            url = html.unescape(raw).strip(SPACE)
            if name == "id" or (name == "name" and tag in ("a", "map")):
                line, column = place(self.starts, start)
                self.anchors.append([tag, name, html.unescape(raw), line, column])
            elif name == "srcset":
                for offset, entry in srcset_entries(raw):
                    self.add(tag, name, start + offset, entry, html.unescape(entry))
            elif name == "style":
                for offset, entry in css_urls(raw):
                    self.add(tag, name, start + offset, entry, html.unescape(entry))
            elif refresh and name == "content":
                m = REFRESH.match(raw)
                if m and m.group(2):
                    self.add(tag, name, start + m.start(2), m.group(2),
                             html.unescape(m.group(2)))
            elif tag == "base" and name == "href":
                if self.base is None:
                    self.base = url
            elif name in LINK_ATTRIBUTES or (name == "data" and tag == "object"):
                self.add(tag, name, start, raw, url)

    def handle_startendtag(self, tag, attrs):
        self.handle_starttag(tag, attrs)
        self.in_style = False

    def handle_data(self, data):
        if self.in_style:
            at = self.tag_offset()
            for offset, entry in css_urls(data):
                self.add("style", "", at + offset, entry, entry)

    def handle_endtag(self, tag):
        self.in_style = False


def resolved(page, base, url):
    if re.match(r"[A-Za-z][A-Za-z0-9+.-]*:", url) or url.startswith("//"):
        return None
    target = urllib.parse.urljoin(urllib.parse.urljoin(page, base or ""), url)
    parts = urllib.parse.urlsplit(target)
    if parts.scheme != "file":
        return None
    return urllib.parse.unquote(parts.path)


def main():
    ask = json.load(sys.stdin)
    scanner = Scanner(ask["text"])
    scanner.feed(ask["text"])
    scanner.close()
    for link in scanner.links:
        link.append(resolved(ask["page"], scanner.base, link[2]))
    json.dump({"links": scanner.links, "anchors": scanner.anchors, "base": scanner.base},
              sys.stdout)


if __name__ == "__main__":
    main()
