#!/usr/bin/env bash
# Sets everything up and runs Zelvar: the window when there is a display; otherwise a
# console scan of a generated demo client (build/demo), so there is something to see.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh >&2
scripts/build.sh release >&2
exe=build/release/app/zelvar
if [ $# -gt 0 ]; then exec "$exe" "$@"; fi
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then exec "$exe"; fi
demo=build/demo
if [ ! -d "$demo" ]; then build/release/tools/demo_client/zelvar-demo-client "$demo" >&2; fi
echo "No display: scanning the demo client in $demo (nothing is deleted without --del-... options)." >&2
exec "$exe" --wot-path="$demo/drive_c/Games/World_of_Tanks" --not-connect-server --not-download-extendedlist --not-send-stats
