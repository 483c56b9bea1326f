#!/usr/bin/env python3
"""The process-state check, on a tree with one planted header at a time: state that a
logic layer's header hands out fails it; constants, members, functions of their arguments,
core/ and a file's own state pass."""
import sys
import unittest
from pathlib import Path

from planted_tree import run_on_planted

ROOT = Path(sys.argv.pop(1)) if len(sys.argv) > 1 else Path(__file__).resolve().parents[2]
CHECK = ROOT / "tools" / "check_process_state.py"


class PlantedHeaders(unittest.TestCase):
    def run_check(self, file, text):
        return run_on_planted(CHECK, file, "#pragma once\nnamespace zelvar {\n" + text + "\n}  // namespace zelvar\n")

    def test_state_a_header_hands_out_fails(self):
        cases = [
            ("scanner/Planted.h", "inline std::atomic<bool> gStopRequest{false};"),
            ("console/Planted.h", "RSettingsGlobals& Settings();"),
            ("frontend/Planted.h", "inline RWOTInfo& CurrentClient() {\n  static RWOTInfo c;\n  return c;\n}"),
            ("cleanup/Planted.h", "extern std::string SevenZipDllPath;"),
            ("client/Planted.h", 'inline const char* kName = "x";'),
            ("integrity/Planted.h", "namespace {\nstd::map<std::string, int> gAnswers;\n}"),
            ("settings/Planted.h", "template <class T>\nstd::vector<T>& Cache(void);"),
            ("net/Planted.h", "struct RQueue {\n  int Size = 0;\n} gQueue;"),
        ]
        for file, text in cases:
            with self.subTest(file=file, text=text):
                code, out = self.run_check(file, text)
                self.assertEqual(code, 1, out)
                self.assertIn(file + ":", out)

    def test_constants_members_and_what_stays_in_a_file_pass(self):
        cases = [
            ("scanner/Planted.h", "inline constexpr std::size_t kFileListCap = 1000000;"),
            ("net/Planted.h", "extern const char* const kBrowserUserAgent;"),
            ("frontend/Planted.h", "class TLogic {\n public:\n  RRunContext& Context() { return context_; }\n"
                                   " private:\n  RRunContext context_;\n};"),
            ("scanner/Planted.h", "RList& ListOf(RMods& mods, Category id);"),
            ("cleanup/Planted.h", "const std::string& LibraryName();"),
            ("console/Planted.h", "int Run(const std::vector<std::string>& args = {}, RRunContext context = {});"),
            ("client/Planted.h", "std::ostream& operator<<(std::ostream& out, const RWOTInfo& info);"),
            ("integrity/Planted.h", "enum class EStep : int { Lists, Torrent };\nusing TSteps = std::vector<EStep>;"),
            ("settings/Planted.h", "inline const auto kRule = [](int x) { return x; };"),
            ("diagnostics/Planted.h", "// RSettingsGlobals& Settings();\n#define STATE(x) \\\n  int x;"),
            ("core/Planted.h", "IUserInterface& UI();"),
            ("scanner/Planted.cpp", "std::atomic<unsigned> gWalkThreads{0};"),
            ("app/Planted.h", "inline std::string gLibrary;"),
        ]
        for file, text in cases:
            with self.subTest(file=file, text=text):
                code, out = self.run_check(file, text)
                self.assertEqual(code, 0, out)


if __name__ == "__main__":
    unittest.main()
