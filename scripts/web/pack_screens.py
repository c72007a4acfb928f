#!/usr/bin/env python3
"""Writes the screens of FROM for the browser bundle without the layout's
spaces (the same JSON values in half the bytes), in two parts: the menus into
TO, packed with the page and read before the first frame, and the glyph
screens (a name ending in _NUMBER) and the letter forms into LATER, one file
the page fetches once the first frame is up. TO keeps an empty file for each
glyph screen, so the app knows every screen from the start; the page writes
the screens over them before the app takes its second step.

LATER holds a little-endian 32-bit length, a JSON list of [path, size] and
then the files' bytes in that order.
   usage: pack_screens.py FROM TO LATER [LETTER_FORMS]"""
import json
import pathlib
import re
import shutil
import struct
import sys

if len(sys.argv) not in (4, 5):
    sys.exit(__doc__)
source, target, later = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2]), pathlib.Path(sys.argv[3])
forms = pathlib.Path(sys.argv[4]) if len(sys.argv) == 5 else None
shutil.rmtree(target, ignore_errors=True)
target.mkdir(parents=True)
index, parts = [], []
for f in sorted(source.glob("*.json")):
    doc = json.loads(f.read_text(encoding="utf-8"))
    packed = json.dumps(doc, ensure_ascii=False, separators=(",", ":")).encode("utf-8")
    if re.search(r"_[0-9]+$", f.stem):
        (target / f.name).write_bytes(b"")
        index.append(["/content/screens/" + f.name, len(packed)])
        parts.append(packed)
    else:
        (target / f.name).write_bytes(packed)
if forms is not None:
    data = forms.read_bytes()
    index.append(["/content/writing/" + forms.name, len(data)])
    parts.append(data)
head = json.dumps(index, separators=(",", ":")).encode("utf-8")
later.write_bytes(struct.pack("<I", len(head)) + head + b"".join(parts))
