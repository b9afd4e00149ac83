#!/usr/bin/env python3
"""The bytes of a page file after Replace in Files, worked out with Python's
codecs and re: the text decoded whole, every match replaced, and encoded
again in the same codec with the same byte-order mark.

    replaceoracle.py < {"hex", "codec", "bom", "find", "replace"}  >  hex

"find" is a regular expression without line breaks; "replace" is the text
written, already in the form a save writes (entities for 161 to 255).
"""

import codecs
import json
import re
import sys

MARKS = {"utf-8": codecs.BOM_UTF8, "utf-16-le": codecs.BOM_UTF16_LE,
         "utf-16-be": codecs.BOM_UTF16_BE}

ask = json.load(sys.stdin)
data = bytes.fromhex(ask["hex"])
mark = MARKS.get(ask["codec"], b"") if ask["bom"] else b""
assert data.startswith(mark)
text = data[len(mark):].decode(ask["codec"])
text = re.sub(ask["find"], lambda m: ask["replace"], text)
sys.stdout.write((mark + text.encode(ask["codec"])).hex())
