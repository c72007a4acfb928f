#!/usr/bin/env python3
"""Prints every text the app may draw, one a line, for the font subsets: the
strings of the screens (every string in their JSON, and a picture name's text
after its kind, "glyph:A" giving "A"), the string literals of the C++ sources
that draw or name things (their escapes read as the compiler reads them), and
each printable ASCII character.

    font_text.py SCREENS_DIR SOURCE_DIR...
"""
import json
import pathlib
import re
import sys


def strings(value):
    if isinstance(value, str):
        yield value
    elif isinstance(value, dict):
        for k, v in value.items():
            yield k
            yield from strings(v)
    elif isinstance(value, list):
        for v in value:
            yield from strings(v)


ESCAPE = re.compile(r'\\(u[0-9a-fA-F]{4}|U[0-9a-fA-F]{8}|x[0-9a-fA-F]{1,2}|[0-7]{1,3}|.)')
SIMPLE = {"n": "\n", "t": "\t", "r": "\r", "0": "\0", "a": "\a", "b": "\b", "f": "\f", "v": "\v"}


def unescape(literal):
    def one(m):
        e = m.group(1)
        if e[0] in "uU":
            return chr(int(e[1:], 16))
        if e[0] == "x":
            # A byte of a character spelt in bytes: only ASCII stands alone.
            return chr(int(e[1:], 16)) if int(e[1:], 16) < 0x80 else ""
        if e[0] in "01234567" and len(e) > 1:
            return chr(int(e, 8))
        return SIMPLE.get(e, e)
    return ESCAPE.sub(one, literal)


def main(argv):
    if len(argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    texts = [chr(c) for c in range(0x21, 0x7F)]
    for f in sorted(pathlib.Path(argv[1]).glob("*.json")):
        for s in strings(json.loads(f.read_text(encoding="utf-8"))):
            texts.append(s)
            if ":" in s:
                texts.append(s.split(":", 1)[1])
    literal = re.compile(r'u8?"((?:[^"\\\n]|\\.)*)"|"((?:[^"\\\n]|\\.)*)"')
    for folder in argv[2:]:
        for f in sorted(pathlib.Path(folder).rglob("*.[ch]pp")) + sorted(pathlib.Path(folder).rglob("*.h")):
            for m in literal.finditer(f.read_text(encoding="utf-8", errors="replace")):
                texts.append(unescape(m.group(1) or m.group(2) or ""))
    seen = set()
    for t in texts:
        for line in t.split("\n"):
            line = "".join(c for c in line if c.isprintable() or c in "\u200c\u200d")
            if line.strip() and line not in seen:
                seen.add(line)
                sys.stdout.write(line + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
