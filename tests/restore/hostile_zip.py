#!/usr/bin/env python3
"""Writes a ZIP archive with exactly the entries given, names as they stand.

usage: hostile_zip.py OUT NAME=CONTENT... NAME@LINKTARGET...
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
            info = zipfile.ZipInfo(name)
            info.create_system = 3
            info.external_attr = 0o100644 << 16
            archive.writestr(info, content)
