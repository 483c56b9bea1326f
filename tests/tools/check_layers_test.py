#!/usr/bin/env python3
"""The layer check, on a copy of the project's build rules with one include planted at a
time: every include across a rule fails, the allowed ones pass."""
import shutil
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

ROOT = Path(sys.argv.pop(1)) if len(sys.argv) > 1 else Path(__file__).resolve().parents[2]
CHECK = ROOT / "tools" / "check_layers.py"


class PlantedIncludes(unittest.TestCase):
    def run_check(self, file, include):
        with tempfile.TemporaryDirectory() as tree:
            tree = Path(tree)
            shutil.copy(ROOT / "CMakeLists.txt", tree / "CMakeLists.txt")
            for rules in ROOT.glob("*/CMakeLists.txt"):
                (tree / rules.parent.name).mkdir()
                shutil.copy(rules, tree / rules.parent.name / "CMakeLists.txt")
            planted = tree / file
            planted.parent.mkdir(parents=True, exist_ok=True)
            planted.write_text(f"#include {include}\n", encoding="utf-8")
            done = subprocess.run([sys.executable, str(CHECK), str(tree)], capture_output=True, text=True)
            return done.returncode, done.stdout

    def test_includes_across_the_rules_fail(self):
        cases = [
            ("scanner/Planted.cpp", '"console/ConsoleRun.h"'),
            ("scanner/Planted.cpp", '"platform/win32/WideText.h"'),
            ("scanner/Planted.cpp", '"ui/MainWindow.h"'),
            ("scanner/Planted.cpp", "<windows.h>"),
            ("scanner/Planted.cpp", "<QString>"),
            ("platform/Planted.cpp", '"scanner/ScanResult.h"'),
            ("platform/posix/Planted.cpp", '"cleanup/BackupArchive.h"'),
            ("core/Planted.cpp", '"platform/Paths.h"'),
            ("cleanup/Planted.cpp", '"console/ConsoleRun.h"'),
            ("frontend/Planted.cpp", '"ui/MainWindow.h"'),
            ("ui/Planted.cpp", "<windows.h>"),
            ("ui/Planted.cpp", '"scanner/ScanTree.h"'),
            ("ui/Planted.cpp", '"settings/Globals.h"'),
            ("ui/Planted.cpp", '"core/Language.h"'),
            ("ui/Planted.cpp", '"BuildConfig.h"'),
            ("winui/Planted.cpp", '"cleanup/CleanupOperation.h"'),
            ("winui/Planted.cpp", '"core/Language.h"'),
            ("winui/Planted.cpp", "<QWidget>"),
            ("platform/win32/Planted.cpp", "<commctrl.h>"),
            ("frontend/Planted.cpp", "<shobjidl.h>"),
        ]
        for file, include in cases:
            with self.subTest(file=file, include=include):
                code, out = self.run_check(file, include)
                self.assertEqual(code, 1, out)
                self.assertIn(file, out)

    def test_includes_the_rules_allow_pass(self):
        cases = [
            ("scanner/Planted.cpp", '"client/WOTInfo.h"'),
            ("scanner/Planted.cpp", '"platform/Paths.h"'),
            ("scanner/Planted.cpp", "<nlohmann/json.hpp>"),
            ("cleanup/Planted.cpp", '"scanner/ScanResult.h"'),
            ("platform/posix/Planted.cpp", "<sys/stat.h>"),
            ("platform/win32/Planted.cpp", '"platform/win32/WideText.h"'),
            ("net/winhttp/Planted.cpp", "<winhttp.h>"),
            ("ui/Planted.cpp", "<QWidget>"),
            ("ui/Planted.cpp", '"frontend/WindowLogic.h"'),
            ("ui/Planted.cpp", '"core/Texts.h"'),
            ("frontend/Planted.cpp", '"BuildConfig.h"'),
            ("winui/Planted.cpp", "<commctrl.h>"),
            ("winui/Planted.cpp", '"frontend/WindowLogic.h"'),
            ("winui/Planted.cpp", '"core/Utf8.h"'),
        ]
        for file, include in cases:
            with self.subTest(file=file, include=include):
                code, out = self.run_check(file, include)
                self.assertEqual(code, 0, out)


if __name__ == "__main__":
    unittest.main()
