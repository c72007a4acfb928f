#!/usr/bin/env python3
"""Prints every character the app may draw, for the font subsets: the text of
the screens (every string in their JSON), the string literals of the C++
sources that draw or name things, and printable ASCII.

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


def main(argv):
    if len(argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    chars = {chr(c) for c in range(0x20, 0x7F)}
    for f in sorted(pathlib.Path(argv[1]).glob("*.json")):
        for s in strings(json.loads(f.read_text(encoding="utf-8"))):
            chars.update(s)
    literal = re.compile(r'u8?"((?:[^"\\\n]|\\.)*)"|"((?:[^"\\\n]|\\.)*)"')
    for folder in argv[2:]:
        for f in sorted(pathlib.Path(folder).rglob("*.[ch]pp")) + sorted(pathlib.Path(folder).rglob("*.h")):
            for m in literal.finditer(f.read_text(encoding="utf-8", errors="replace")):
                chars.update(m.group(1) or m.group(2) or "")
    chars = {c for c in chars if c.isprintable() or c in "\u200c\u200d"}
    sys.stdout.write("".join(sorted(chars)) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
