#!/usr/bin/env bash
# Runs a Windows program of the cross build under Wine: wine-run.sh PREFIX PROGRAM ARGS...
# The prefix belongs to the build folder, so no user's own Wine setup is touched. The
# wine server and Wine's own background programs are started here, with their output
# going nowhere: started by the program itself they would hold the caller's pipe open
# (ctest and the build wait for its end) and cost a second for every start.
set -euo pipefail
export WINEPREFIX="$1" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEARCH=win64
shift
wine64=$(command -v wine64 || echo /usr/lib/wine/wine64)
mkdir -p "$(dirname "$WINEPREFIX")"
# A prefix is ready once wineboot has made it whole: its registry files show only when
# the wine server that holds the registry ends, so they cannot tell.
ready="$WINEPREFIX/.zelvar-ready"
(
  flock 9
  # Stays up 30 s after its last program, so a run of many tests pays for one start.
  started=false
  wineserver -p30 </dev/null >/dev/null 2>&1 9>&- && started=true
  if [ ! -f "$ready" ]; then
    wineboot -i </dev/null >/dev/null 2>&1 9>&-
    touch "$ready"
  elif $started; then
    "$wine64" cmd.exe /c exit </dev/null >/dev/null 2>&1 9>&- || true
  fi
) 9>"$WINEPREFIX.lock"
exec "$wine64" "$@"
