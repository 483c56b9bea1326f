#!/usr/bin/env bash
# Tries the built packages as a user would get them: the .deb unpacked into a scratch
# root, its zelvar asked for its version and run on a demo client; the zip unpacked and
# its zelvar.exe asked for its version under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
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

unzip -q "$zip" -d "$root/zip"
folder=$root/zip/zelvar-${version}-windows-x64
for f in zelvar.exe 7z.dll ExtendedList.json README.md LICENSE.txt 7-Zip-License.txt; do
  [ -e "$folder/$f" ] || { echo "$zip: $f missing" >&2; exit 1; }
done
out=$(scripts/wine-run.sh "$PWD/build/windows/wineprefix" "$folder/zelvar.exe" --version)
[ "$out" = "zelvar $version" ] || { echo "$zip: wrong --version: $out" >&2; exit 1; }
echo "packages checked: $deb $zip"
