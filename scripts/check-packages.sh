#!/usr/bin/env bash
# Tries the built packages as a user would get them: the .deb unpacked into a scratch
# root, its zelvar asked for its version and run on a demo client; the zip unpacked into a
# folder with a Russian name, its console program zelvar.com asked for its version and for
# a client that is not there (exit code 4) under Wine, and its window program zelvar.exe
# started there until its window shows on the display (a virtual one when there is none).
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -z "${DISPLAY:-}" ]; then exec xvfb-run -a -s "-screen 0 1600x1200x24" "$0" "$@"; fi
version=$(sed -n 's/^project(Zelvar VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
deb=dist/zelvar_${version}_amd64.deb
zip=dist/zelvar-${version}-windows-x64.zip
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT

dpkg -x "$deb" "$root/deb"
[ "$("$root/deb/usr/bin/zelvar" --version)" = "zelvar $version" ] || { echo "$deb: wrong --version" >&2; exit 1; }
for f in usr/bin/zelvar-window usr/share/zelvar/ExtendedList.json usr/share/applications/zelvar.desktop \
         usr/share/doc/zelvar/README.md usr/share/doc/zelvar/copyright usr/share/doc/zelvar/changelog.gz; do
  [ -e "$root/deb/$f" ] || { echo "$deb: $f missing" >&2; exit 1; }
done
dpkg-deb -f "$deb" Depends | grep -q p7zip-full || { echo "$deb: does not depend on p7zip-full" >&2; exit 1; }
# Debian's own package checks: no errors (warnings are shown).
lintian --allow-root --fail-on error "$deb" || { echo "$deb: lintian found errors" >&2; exit 1; }
desktop-file-validate "$root/deb/usr/share/applications/zelvar.desktop" || { echo "$deb: bad menu entry" >&2; exit 1; }
build/debug/tools/demo_client/zelvar-demo-client "$root/demo" >/dev/null
"$root/deb/usr/bin/zelvar" --wot-path="$root/demo/drive_c/Games/World_of_Tanks" --not-connect-server \
  --not-download-extendedlist --not-send-stats --no-progress --report="$root/scan.json" >/dev/null
python3 -c 'import json, sys; r = json.load(open(sys.argv[1])); sys.exit(0 if r["ModsFolder"]["Found"] and r["ModsFolder"]["Size"] > 0 else 1)' \
  "$root/scan.json" || { echo "$deb: the demo client's mods were not found" >&2; exit 1; }

downloads="$root/Загрузки"
mkdir -p "$downloads"
unzip -q "$zip" -d "$downloads"
folder=$downloads/zelvar-${version}-windows-x64
for f in zelvar.exe zelvar.com 7z.dll ExtendedList.json README.md LICENSE.txt 7-Zip-License.txt; do
  [ -e "$folder/$f" ] || { echo "$zip: $f missing" >&2; exit 1; }
done
prefix=$PWD/build/windows/wineprefix
# A wine server that outlived the tests keeps the display it started on: a fresh one takes ours.
WINEPREFIX="$prefix" wineserver -k 2>/dev/null || true
out=$(scripts/wine-run.sh "$prefix" "$folder/zelvar.com" --version) ||
  { echo "$zip: zelvar.com --version ended with $?" >&2; exit 1; }
[ "$out" = "zelvar $version" ] || { echo "$zip: wrong --version: $out" >&2; exit 1; }
code=0
scripts/wine-run.sh "$prefix" "$folder/zelvar.com" --wot-path='C:\no-such-client' >/dev/null 2>&1 || code=$?
[ "$code" = 4 ] || { echo "$zip: zelvar.com gave exit code $code for a missing client, not 4" >&2; exit 1; }
# The window program's top-level window, in the display's window list by its title and program.
scripts/wine-run.sh "$prefix" "$folder/zelvar.exe" >/dev/null 2>&1 &
window_run=$!
shown=false
for _ in $(seq 120); do
  if xwininfo -root -tree | grep -q '"[^"]*Zelvar[^"]*": ("zelvar.exe"'; then shown=true; break; fi
  kill -0 "$window_run" 2>/dev/null || break
  sleep 0.5
done
scripts/wine-run.sh "$prefix" taskkill /IM zelvar.exe >/dev/null 2>&1 || true
wait "$window_run" || true
$shown || { echo "$zip: zelvar.exe showed no window titled Zelvar" >&2; exit 1; }
echo "packages checked: $deb $zip"
