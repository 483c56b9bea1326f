#!/usr/bin/env bash
# Sets everything up and runs Zelvar: the window when there is a display, else the console.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh release
exe=build/release/app/zelvar
if [ $# -gt 0 ]; then exec "$exe" "$@"; fi
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then exec "$exe"; fi
exec "$exe" --help
