#!/usr/bin/env python3
"""Checks the layer rules against the build rules: every include of a layer names the
standard library, its own folder, a layer its build rule links (directly or through the
layers it links), or a library that rule brings in. Only platform/ knows the operating
system; its posix/ and win32/ backends and the network engines are the only places that
include system headers, and no layer but platform/ reaches into those backends. A window
(ui/, winui/) includes only its toolkit, frontend/ and core/'s texts: it draws frontend/'s
state and sends it commands."""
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

# Layers whose code must build on every system without Qt or system headers.
PORTABLE = {"core", "context", "client", "scanner", "integrity", "cleanup", "settings", "console", "net", "diagnostics",
            "frontend"}
# Where system headers may be included: the platform layer, and the folders of a portable
# layer that are one system's engine of it.
ENGINES = ("platform/", "net/winhttp/", "net/curl_at_first_use/")
# The window layers: their own toolkit's headers besides the standard library.
WINDOWS = {"ui": re.compile(r"^Q[A-Za-z]*(/|$)|^Qt"), "winui": re.compile(r"^[a-z0-9_]+\.h$")}
# What a window may include of the project besides its own folder and frontend/: the text
# table and its formatting, and the job control and the question interface it answers.
WINDOW_CORE = {"core/Texts.h", "core/Format.h", "core/JobText.h", "core/JobControl.h", "core/UserInterface.h",
               "core/Utf8.h"}
# Headers of windows and their controls: the native window's alone.
WIN32_WINDOW_HEADERS = {"commctrl.h", "commdlg.h", "shobjidl.h", "uxtheme.h", "vssym32.h", "windowsx.h",
                        "shellscalingapi.h", "dwmapi.h"}
# Headers that a linked library target brings in.
LIBRARY_HEADERS = {
    "nlohmann_json::nlohmann_json": ("nlohmann/",),
    "CURL::libcurl": ("curl/",),
}
GENERATED_RULE = re.compile(r"configure_file\(\s*\S+\s+\$\{PROJECT_BINARY_DIR\}/generated/([\w.]+)")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
LINK_RULE = re.compile(r"zelvar_layer\(\s*(\w+)([^)]*)\)|target_link_libraries\(\s*zelvar_(\w+)([^)]*)\)", re.S)


def build_rules(root: Path):
    """Each layer's direct dependencies (layers and library targets), from its CMakeLists.txt."""
    deps = {}
    for rules in sorted(root.glob("*/CMakeLists.txt")):
        text = re.sub(r"#[^\n]*", "", rules.read_text(encoding="utf-8"))
        for m in LINK_RULE.finditer(text):
            name, args = (m.group(1), m.group(2)) if m.group(1) else (m.group(3), m.group(4))
            words = re.findall(r"[\w:]+", args)
            if "DEPS" in words:
                words = words[words.index("DEPS") + 1:]
            stop = {"SOURCES", "EXCLUDE"}
            taken = []
            for w in words:
                if w in stop:
                    break
                taken.append(w)
            deps.setdefault(name, set()).update(w for w in taken if w not in ("PUBLIC", "PRIVATE", "INTERFACE"))
    return deps


def closure(layer, deps):
    seen, todo = set(), [layer]
    while todo:
        for d in deps.get(todo.pop(), ()):
            if d.startswith("zelvar_"):
                d = d[len("zelvar_"):]
                if d not in seen:
                    seen.add(d)
                    todo.append(d)
            elif d not in seen:
                seen.add(d)
    return seen


def generated_headers(root: Path):
    """The headers the build writes into its generated folder: everyone's to include."""
    names = set()
    for rules in [root / "CMakeLists.txt", *root.glob("*/CMakeLists.txt")]:
        if rules.exists():
            names.update(GENERATED_RULE.findall(rules.read_text(encoding="utf-8")))
    return names


def check_file(root: Path, path: Path, layer: str, reach: set, folders: set, generated: set):
    relative = path.relative_to(root).as_posix()
    engine = relative.startswith(ENGINES)
    libraries = tuple(h for target in reach for h in LIBRARY_HEADERS.get(target, ()))
    problems = []
    for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        m = INCLUDE.match(line)
        if not m:
            continue
        kind, name = m.groups()
        where = f"{relative}:{number}: {name}"
        top = name.split("/", 1)[0]
        window = layer in WINDOWS
        if window and (kind == '"' and top in folders or name in generated):
            if top not in (layer, "frontend") and name not in WINDOW_CORE:
                problems.append(f"{where} (a window includes only frontend/, core/'s texts and its toolkit)")
                continue
        if kind == '"' and top in folders:
            if name.startswith(("platform/posix/", "platform/win32/")) and layer != "platform":
                problems.append(f"{where} (only platform/ knows its backends)")
            elif top != layer and top not in reach:
                problems.append(f"{where} ({layer}/ does not link {top}/ in its build rule)")
            continue
        if name in WIN32_WINDOW_HEADERS and layer != "winui":
            problems.append(f"{where} (window headers are winui/'s alone)")
            continue
        if name in generated or name in STD or name.startswith(libraries) or engine:
            continue
        if layer in WINDOWS and WINDOWS[layer].match(name):
            continue
        if layer in PORTABLE or layer in WINDOWS:
            problems.append(f"{where} (not a header {layer}/ may include)")
    return problems


def main(root: Path) -> int:
    deps = build_rules(root)
    folders = {p.parent.name for p in root.glob("*/CMakeLists.txt")}
    problems = []
    generated = generated_headers(root)
    for layer in sorted(PORTABLE | set(WINDOWS) | {"platform"}):
        if not (root / layer).is_dir():
            continue
        reach = closure(layer, deps)
        for path in sorted((root / layer).rglob("*")):
            if path.suffix in (".h", ".hpp", ".cpp"):
                problems += check_file(root, path, layer, reach, folders, generated)
    for p in problems:
        print(p)
    print(f"{len(problems)} layer problems" if problems else "layers are clean")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(Path(sys.argv[1] if len(sys.argv) > 1 else ".")))
