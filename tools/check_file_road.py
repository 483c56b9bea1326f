#!/usr/bin/env python3
"""Checks that the portable layers reach the file system only through platform/: no
std::filesystem (nor the conversion to it, platform/FsPath.h), no standard file
streams and no C file functions there. On Windows both take a narrow string
in the system's code page and obey MAX_PATH, trailing-dot and device-name rules, so a
Cyrillic or long name reaches another file than the one the scan and the removal see."""
import re
import sys
from pathlib import Path

from source_checks import blanked, run

PORTABLE = ("core", "context", "client", "scanner", "integrity", "cleanup", "settings", "console", "net", "diagnostics",
            "frontend")
FORBIDDEN = [
    (re.compile(r"#\s*include\s*<(filesystem|fstream)>"), "includes <{0}>"),
    (re.compile(r"\bstd\s*::\s*(filesystem)\b"), "uses std::{0}"),
    (re.compile(r"\bstd\s*::\s*(w?[io]?fstream|w?filebuf)\b"), "uses std::{0}"),
    (re.compile(r"\b(fopen|freopen|_wfopen|tmpfile|tmpnam)\s*\("), "calls {0}"),
    # The conversion to std::filesystem is for tests and tools, not for these layers.
    (re.compile(r'#\s*include\s*"(platform/FsPath\.h)"'), "includes {0}"),
    (re.compile(r"\b(FsPath|Utf8Path)\s*\("), "calls {0}"),
]
# Comments and string literals may name what they like.
QUIET = re.compile(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"', re.S)



def check(root: Path):
    problems = []
    for layer in PORTABLE:
        for path in sorted((root / layer).rglob("*")):
            if path.suffix not in (".h", ".hpp", ".cpp"):
                continue
            original = path.read_text(encoding="utf-8").splitlines()
            for number, line in enumerate(blanked("\n".join(original), QUIET).splitlines(), 1):
                # An include's file name is a string to the blanking; judge it on the line itself.
                source = original[number - 1] if line.lstrip().startswith("#") else line
                for pattern, what in FORBIDDEN:
                    for m in pattern.finditer(source):
                        problems.append(f"{path.relative_to(root).as_posix()}:{number}: {what.format(m.group(1))} "
                                        "(the file system is reached through platform/FileSystem.h)")
    return problems


if __name__ == "__main__":
    sys.exit(run(check, "{} file-system calls outside platform/", "one road for paths"))
