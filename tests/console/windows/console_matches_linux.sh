#!/usr/bin/env bash
# The Windows program under Wine and the Linux program, each on its own copy of one demo
# client: the scan finds the same categories, files and sizes; --backup-all --del-all
# writes archives with the same entries (7z t accepts the Windows one), leaves the same
# files and repairs paths.xml to the same text. What paths.xml names outside the client
# and its cache folder (the demo's C:/Games/WoT_ExternalMods) is taken on both: from the
# prefix's drive on Linux, from a local fixed drive on Windows. The Windows program runs
# alone in a folder with a Russian name, on the copy of 7-Zip's library it carries, which
# is gone from the temporary folder afterwards.
set -euo pipefail
src=$1 win=$2 host=$3
demo=$host/tools/demo_client/zelvar-demo-client linux=$host/app/zelvar exe=$win/app/zelvar.com
[ -f "$exe" ] || { echo "missing $exe" >&2; exit 1; }
# Run alone, the Windows suite has no Linux program to compare with: the comparison is
# skipped (ctest shows it as such), not failed; scripts/test.sh builds the Linux tree first,
# so in CI a missing one fails.
for f in "$demo" "$linux"; do
  if [ ! -x "$f" ]; then
    echo "no Linux build to compare with: $f is missing (scripts/build.sh debug makes it)" >&2
    [ -n "${CI:-}" ] && exit 1
    exit 77
  fi
done
work=$(mktemp -d)
cleanup() { WINEPREFIX=$work/win wineserver -k >/dev/null 2>&1 || true; rm -rf "$work"; }
trap cleanup EXIT
"$demo" "$work/linux" >/dev/null
"$demo" "$work/win" >/dev/null
# Wine makes the demo's prefix its own (its user's profile among it); the game's cache
# folder then goes where the Windows program's user keeps it.
"$src/scripts/wine-run.sh" "$work/win" cmd.exe /c exit </dev/null >/dev/null 2>&1
user=$(ls "$work/win/drive_c/users" | grep -vx -e Public -e demo | head -1)
cp -a "$work/win/drive_c/users/demo/AppData/Roaming/Wargaming.net" "$work/win/drive_c/users/$user/AppData/Roaming/"
rm -rf "$work/win/drive_c/users/demo"
mv "$work/linux/drive_c/users/demo" "$work/linux/drive_c/users/$user"
sed -i "s/users\\\\\\\\demo/users\\\\\\\\$user/g" "$work/linux/user.reg"
mkdir -p "$work/Зелвар"
cp "$exe" "$work/Зелвар/zelvar.com"
exe=$work/Зелвар/zelvar.com

options=(--not-connect-server --not-download-extendedlist --not-send-stats --no-progress)
wot=drive_c/Games/World_of_Tanks
run_linux() { "$linux" --wot-path="$work/linux/$wot" "${options[@]}" "$@"; }
run_win() { "$src/scripts/wine-run.sh" "$work/win" "$exe" --wot-path="C:/Games/World_of_Tanks" "${options[@]}" "$@"; }

run_linux --report="$work/linux-scan.json" >/dev/null
run_win --report="C:/scan.json" >/dev/null
mkdir -p "$work/linux-backup" "$work/win/drive_c/backup"
set +e
run_linux --backup-all --del-all --backup-path="$work/linux-backup" --report="$work/linux-del.json" >/dev/null
linux_code=$?
run_win --backup-all --del-all --backup-path="C:/backup" --report="C:/del.json" >/dev/null
win_code=$?
set -e
[ "$linux_code" = "$win_code" ] || { echo "exit codes differ: Linux $linux_code, Windows $win_code" >&2; exit 1; }

# The archive could only be written through the copy: the folder holds no 7z.dll.
left=$(find "$work/win/drive_c/users" -ipath '*/{*}/7z.dll')
[ -z "$left" ] || { echo "the copy of 7-Zip's library outlived the run: $left" >&2; exit 1; }
win_archive=$(ls "$work/win/drive_c/backup/"*.zip)
linux_archive=$(ls "$work/linux-backup/"*.zip)
7z t "$win_archive" >/dev/null || { echo "7z t refuses the Windows archive" >&2; exit 1; }

python3 - "$work" "$wot" "$linux_archive" "$win_archive" <<'PY'
import json, os, subprocess, sys
work, wot, linux_zip, win_zip = sys.argv[1:]
linux_root = os.path.join(work, "linux", "drive_c") + "/"
def relative(path, windows):
    path = path.replace("\\", "/")
    if windows:
        assert path[1:3] == ":/", path
        return path[3:].lower()
    assert path.startswith(linux_root), path
    return path[len(linux_root):].lower()
def categories(report, windows):
    found = {}
    for name, value in report.items():
        if isinstance(value, dict) and "Files" in value:
            found[name] = (value["Found"], value.get("Size"), sorted(relative(f, windows) for f in value["Files"]))
    return found
def tree_files(root):
    return {os.path.relpath(os.path.join(d, f), root).lower(): os.path.join(d, f) for d, _, files in os.walk(root) for f in files}
failures = []
for step in ("scan", "del"):
    linux = categories(json.load(open(f"{work}/linux-{step}.json")), False)
    win = categories(json.load(open(f"{work}/win/drive_c/{step}.json")), True)
    for name in sorted(set(linux) | set(win)):
        if linux.get(name) != win.get(name):
            failures.append(f"{step} {name}: Linux {linux.get(name)} Windows {win.get(name)}")
def entries(archive):
    out = subprocess.run(["7z", "l", "-slt", archive], capture_output=True, text=True, check=True).stdout
    return sorted(line[7:].replace("\\", "/").lower() for line in out.splitlines() if line.startswith("Path = "))[1:]
if entries(linux_zip) != entries(win_zip):
    failures.append(f"archives differ: Linux {entries(linux_zip)} Windows {entries(win_zip)}")
if sorted(tree_files(f"{work}/linux/{wot}")) != sorted(tree_files(f"{work}/win/{wot}")):
    failures.append("the clients left differ")
external = "drive_c/Games/WoT_ExternalMods"
if sorted(tree_files(f"{work}/linux/{external}")) != sorted(tree_files(f"{work}/win/{external}")):
    failures.append("the external mods left differ")
if open(f"{work}/linux/{wot}/paths.xml", "rb").read() != open(f"{work}/win/{wot}/paths.xml", "rb").read():
    failures.append("paths.xml repaired differently")
for f in failures:
    print(f, file=sys.stderr)
sys.exit(1 if failures else 0)
PY
echo "the Windows console matches the Linux one"
