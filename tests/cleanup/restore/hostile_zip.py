#!/usr/bin/env python3
"""Writes a ZIP archive with exactly the entries given, names as they stand.

usage: hostile_zip.py OUT NAME=CONTENT... NAME@LINKTARGET... NAME#MODE=CONTENT...
(MODE in octal, the permission bits of a file.)
"""
import sys
import zipfile

with zipfile.ZipFile(sys.argv[1], "w") as archive:
    for spec in sys.argv[2:]:
        if "@" in spec and ("=" not in spec or spec.index("@") < spec.index("=")):
            name, target = spec.split("@", 1)
            info = zipfile.ZipInfo(name)
            info.create_system = 3
            info.external_attr = 0o120777 << 16
            archive.writestr(info, target)
        else:
            name, content = spec.split("=", 1)
            name, _, mode = name.partition("#")
            info = zipfile.ZipInfo(name)
            info.create_system = 3
            info.external_attr = (0o100000 | int(mode or "644", 8)) << 16
            archive.writestr(info, content)
