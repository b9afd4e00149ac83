#!/usr/bin/env python3
"""What Check Links should find in a folder of pages, worked out with
html.parser (through linksoracle.py), urllib.parse and os.listdir.

    linkcheckoracle.py < {"root": folder, "pages": [[path, codec], ...]}
                       > [[page, line, column, raw, kind], ...]

kind is "broken", "not checked" or "web" (an http/https address, which the
check leaves to the web check). Names are compared case-sensitively; a
folder needs index.html or index.htm; "#top" always leads somewhere.
"""

import json
import os
import re
import sys
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from linksoracle import Scanner  # noqa: E402

SCHEME = re.compile(r"([A-Za-z][A-Za-z0-9+.-]*):")
UNCHECKED = {"mailto", "tel", "javascript", "data"}


def read(path, codec):
    with open(path, "rb") as f:
        data = f.read()
    return data.decode(codec)


def scan(text):
    scanner = Scanner(text)
    scanner.feed(text)
    scanner.close()
    return scanner


def exists_exactly(path):
    """Whether every name of the path is in its folder with this case."""
    parts = [p for p in path.split("/") if p]
    current = "/"
    for name in parts:
        try:
            if name not in os.listdir(current):
                return False
        except OSError:
            return False
        current = os.path.join(current, name)
    return True


def main():
    ask = json.load(sys.stdin)
    root = ask["root"]
    codecs = {path: codec for path, codec in ask["pages"]}
    scans = {path: scan(read(path, codec)) for path, codec in ask["pages"]}

    def anchors(path):
        if path not in scans:
            scans[path] = scan(read(path, "utf-8"))
        return {a[2] for a in scans[path].anchors}

    findings = []
    for path in codecs:
        page = scans[path]
        page_url = "file://" + urllib.parse.quote(path)
        base = urllib.parse.urljoin(page_url, page.base or "")
        for element, attribute, url, raw, line, column in page.links:
            def report(kind):
                findings.append([path, line, column, raw, kind])

            m = SCHEME.match(url)
            scheme = m.group(1).lower() if m else ""
            if scheme in ("http", "https") or url.startswith("//"):
                report("web")
                continue
            if scheme == "file":
                report("broken")
                continue
            if scheme:
                report("not checked")
                continue
            if "\\" in url:
                report("broken")
                continue
            if (url == "" or url.startswith("#")) and page.base is None:
                fragment = urllib.parse.unquote(url[1:])
                if fragment and fragment.lower() != "top" and fragment not in anchors(path):
                    report("broken")
                continue
            if url.startswith("/"):
                report("not checked")
                continue
            target = urllib.parse.urlsplit(urllib.parse.urljoin(base, url))
            file = os.path.normpath(urllib.parse.unquote(target.path))
            fragment = urllib.parse.unquote(target.fragment)
            if not (file == root or file.startswith(root + "/")):
                report("broken")
                continue
            if not exists_exactly(file):
                report("broken")
                continue
            if os.path.isdir(file):
                names = os.listdir(file)
                index = next((n for n in ("index.html", "index.htm") if n in names), None)
                if index is None:
                    report("broken")
                    continue
                file = os.path.join(file, index)
            if fragment and fragment.lower() != "top" and \
                    os.path.splitext(file)[1].lower() in (".html", ".htm", ".xhtml", ".shtml") \
                    and fragment not in anchors(file):
                report("broken")
    json.dump(findings, sys.stdout)


main()
