#!/usr/bin/env python3
"""Writes the screens of FROM into TO without the layout's spaces, for the
browser bundle: the same JSON values in half the bytes.
   usage: pack_screens.py FROM TO"""
import json
import pathlib
import shutil
import sys

source, target = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
shutil.rmtree(target, ignore_errors=True)
target.mkdir(parents=True)
for f in sorted(source.glob("*.json")):
    doc = json.loads(f.read_text(encoding="utf-8"))
    (target / f.name).write_text(json.dumps(doc, ensure_ascii=False, separators=(",", ":")), encoding="utf-8")
