#!/usr/bin/env python3
"""Checks the layer rules: portable layers include only the standard library, the
project's portable headers and the few libraries each layer may use."""
import re
import sys
from pathlib import Path

STD = set("""algorithm any array atomic barrier bit bitset cassert cctype cerrno cfenv cfloat charconv
chrono cinttypes climits clocale cmath codecvt compare complex concepts condition_variable coroutine
csetjmp csignal cstdarg cstddef cstdint cstdio cstdlib cstring ctime cuchar cwchar cwctype deque
exception execution filesystem format forward_list fstream functional future initializer_list iomanip
ios iosfwd iostream istream iterator latch limits list locale map memory memory_resource mutex new
numbers numeric optional ostream queue random ranges ratio regex scoped_allocator semaphore set
shared_mutex source_location span sstream stack stdexcept stop_token streambuf string string_view
syncstream system_error thread tuple type_traits typeindex typeinfo unordered_map unordered_set
utility valarray variant vector version""".split())

PORTABLE = ["core", "client", "scanner", "integrity", "cleanup", "settings", "console", "net", "diagnostics",
            "frontend"]
# Libraries a layer may include besides the standard library.
EXTRA = {
    "settings": {"nlohmann/json.hpp"},
    "scanner": {"nlohmann/json.hpp"},
    "console": {"nlohmann/json.hpp"},
    "client": {"nlohmann/json.hpp"},
    "integrity": {"nlohmann/json.hpp"},
    "cleanup": {"nlohmann/json.hpp"},
    "diagnostics": {"nlohmann/json.hpp"},
    "net": {"curl/curl.h", "nlohmann/json.hpp"},
}
# Subfolders that are one system's engine of a portable layer, chosen by the build.
ENGINE = {
    "net/winhttp": {"windows.h", "winhttp.h"},
}
# Project folders a layer may not reach into.
FORBIDDEN_PROJECT = ("ui/", "app/", "platform/posix/", "platform/windows/", "tests/", "bench/", "tools/")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def main(root: Path) -> int:
    problems = []
    for layer in PORTABLE:
        for path in sorted((root / layer).rglob("*")):
            if path.suffix not in (".h", ".hpp", ".cpp") or "tests" in path.parts[len(root.parts):]:
                continue
            for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
                m = INCLUDE.match(line)
                if not m:
                    continue
                kind, name = m.groups()
                where = f"{path.relative_to(root)}:{number}: {name}"
                if kind == '"':
                    if name.startswith(FORBIDDEN_PROJECT):
                        problems.append(f"{where} (a portable layer reaches into a non-portable folder)")
                    elif name.startswith("frontend/") and layer != "frontend":
                        problems.append(f"{where} (only the windows build on the window's logic)")
                    elif layer == "core" and not name.startswith("core/"):
                        problems.append(f"{where} (core uses the standard library only)")
                elif name not in STD and name not in EXTRA.get(layer, set()) and not any(
                        path.is_relative_to(root / folder) and name in allowed for folder, allowed in ENGINE.items()):
                    problems.append(f"{where} (not a standard header)")
    for p in problems:
        print(p)
    print(f"{len(problems)} layer problems" if problems else "layers are clean")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(Path(sys.argv[1] if len(sys.argv) > 1 else ".")))
