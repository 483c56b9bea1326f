#!/usr/bin/env python3
"""Changes one byte in the middle of the data of an archive's largest file entry (not its
description), headers kept.

usage: damage_entry.py IN OUT
"""
import struct
import sys
import zipfile

with zipfile.ZipFile(sys.argv[1]) as archive:
    files = [info for info in archive.infolist() if info.filename != "zelvar-backup.json"]
    entry = max(files, key=lambda info: info.compress_size)
data = bytearray(open(sys.argv[1], "rb").read())
name_length, extra_length = struct.unpack_from("<HH", data, entry.header_offset + 26)
start = entry.header_offset + 30 + name_length + extra_length
data[start + entry.compress_size // 2] ^= 0x5A
open(sys.argv[2], "wb").write(data)
