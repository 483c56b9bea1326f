#!/usr/bin/env python3
"""The file-system road check, on a tree with one planted line at a time: std::filesystem
and the file streams in a portable layer fail it; platform/, comments and strings pass."""
import sys
import unittest
from pathlib import Path

from planted_tree import run_on_planted

ROOT = Path(sys.argv.pop(1)) if len(sys.argv) > 1 else Path(__file__).resolve().parents[2]
CHECK = ROOT / "tools" / "check_file_road.py"


class PlantedLines(unittest.TestCase):
    def run_check(self, file, text):
        return run_on_planted(CHECK, file, text + "\n")

    def test_the_file_system_outside_platform_fails(self):
        cases = [
            ("cleanup/Planted.cpp", "#include <filesystem>"),
            ("console/Planted.h", "#  include <fstream>"),
            ("client/Planted.cpp", "namespace fs = std::filesystem;"),
            ("scanner/Planted.cpp", "bool b = std::filesystem::exists(name);"),
            ("net/winhttp/Planted.cpp", "std::ofstream out(name);"),
            ("settings/Planted.cpp", "std::ifstream in(name, std::ios::binary);"),
            ("frontend/Planted.cpp", "std :: filesystem::path p;"),
            ("client/Planted.h", '#include "platform/FsPath.h"'),
            ("diagnostics/Planted.cpp", 'std::FILE* f = std::fopen(name.c_str(), "rb");'),
            ("cleanup/Planted.cpp", "auto folder = Utf8Path(FsPath(archive).parent_path());"),
        ]
        for file, text in cases:
            with self.subTest(file=file, text=text):
                code, out = self.run_check(file, text)
                self.assertEqual(code, 1, out)
                self.assertIn(file + ":1:", out)

    def test_platform_comments_and_strings_pass(self):
        cases = [
            ("platform/Planted.cpp", "#include <filesystem>\nstd::filesystem::path p;"),
            ("platform/win32/Planted.cpp", "std::ifstream in(name);"),
            ("cleanup/Planted.cpp", "// never std::filesystem on a narrow string"),
            ("cleanup/Planted.cpp", "/* std::ifstream\n   obeys MAX_PATH */ int x;"),
            ("console/Planted.cpp", 'const char* t = "std::filesystem";'),
            ("tools/Planted.cpp", "#include <fstream>"),
            ("tests/cleanup/Planted.cpp", 'auto p = FsPath("x");'),
            ("cleanup/Planted.cpp", "#include \"platform/FileSystem.h\"\nstd::string filesystem;"),
            ("scanner/Planted.cpp", "names.erase(std::remove(names.begin(), names.end(), x), names.end());"),
        ]
        for file, text in cases:
            with self.subTest(file=file, text=text):
                code, out = self.run_check(file, text)
                self.assertEqual(code, 0, out)


if __name__ == "__main__":
    unittest.main()
