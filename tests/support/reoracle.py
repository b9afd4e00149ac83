#!/usr/bin/env python3
"""Matches and replacements of a find text worked out with Python's re.

    reoracle.py < {"text", "find", "matchCase", "wholeWords", "regex", "replace"}
               > {"spans": [[start, end], ...], "replaced": text}

The find text is a regular expression or, without "regex", a literal text;
"^" and "$" match at every line; "Whole words" means no word character
right before or after the match. In the replacement of a regular expression
\\0 to \\9 stand for the match and its groups and \\\\ for a backslash.
"""

import json
import re
import sys


def template(replace):
    out = []
    i = 0
    while i < len(replace):
        c = replace[i]
        nxt = replace[i + 1] if i + 1 < len(replace) else ""
        if c == "\\" and nxt.isdigit():
            out.append("\\g<%s>" % nxt)
            i += 2
        elif c == "\\" and nxt == "\\":
            out.append("\\\\")
            i += 2
        elif c == "\\":
            out.append("\\\\")
            i += 1
        else:
            out.append(c)
            i += 1
    return "".join(out)


def main():
    ask = json.load(sys.stdin)
    pattern = ask["find"] if ask["regex"] else re.escape(ask["find"])
    if ask["wholeWords"]:
        pattern = r"(?<!\w)(?:%s)(?!\w)" % pattern
    flags = re.M | (0 if ask["matchCase"] else re.I)
    compiled = re.compile(pattern, flags)
    spans = [[m.start(), m.end()] for m in compiled.finditer(ask["text"])]
    if ask["regex"]:
        replaced = compiled.sub(template(ask["replace"]), ask["text"])
    else:
        replaced = compiled.sub(lambda m: ask["replace"], ask["text"])
    json.dump({"spans": spans, "replaced": replaced}, sys.stdout)


main()
