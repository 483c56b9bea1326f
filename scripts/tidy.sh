#!/usr/bin/env bash
# clang-tidy (.clang-tidy) over the portable layers, against the sanitizer build's
# compile commands (scripts/build.sh debug first):
#   scripts/tidy.sh                    fails on a finding that scripts/tidy-baseline.txt does not hold
#   scripts/tidy.sh --update-baseline  writes the present findings there
# Findings are compared by file, check and message, without line numbers, so that an edit
# elsewhere in a file does not make an old finding new.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v clang-tidy >/dev/null || { echo "needs clang-tidy (apt-get install clang-tidy)" >&2; exit 2; }
build=build/debug
[ -f "$build/compile_commands.json" ] || { echo "no $build/compile_commands.json: run scripts/build.sh debug" >&2; exit 2; }
baseline=scripts/tidy-baseline.txt
layers=(core context client scanner integrity cleanup settings console net diagnostics frontend)
system_layers=(platform ui app)
found=$(mktemp)
trap 'rm -f "$found"' EXIT
# Only what this build compiles: another system's engine (net/winhttp) has no commands here.
compiled=$(python3 -c 'import json, os, sys; print("\n".join(sorted({os.path.relpath(e["file"]) for e in json.load(open(sys.argv[1]))})))' "$build/compile_commands.json")
git ls-files "${layers[@]/%//*.cpp}" | grep -Fx -f <(echo "$compiled") |
  xargs -P "${ZELVAR_JOBS:-3}" -n 4 clang-tidy -p "$build" --quiet --extra-arg=-Wno-unknown-warning-option 2>/dev/null |
  sed -n "s|^$PWD/||; s|^\([^:]*\):[0-9]*:[0-9]*: warning: \(.*\) \[\([^]]*\)\]$|\1: [\3] \2|p" >"$found" || true
# The layers next to the system (the OS, Qt, the program's start) get the naming rule only:
# one member style everywhere the build compiles.
git ls-files "${system_layers[@]/%//*.cpp}" | grep -Fx -f <(echo "$compiled") |
  xargs -P "${ZELVAR_JOBS:-3}" -n 4 clang-tidy -p "$build" --quiet --checks='-*,readability-identifier-naming' \
    --extra-arg=-Wno-unknown-warning-option 2>/dev/null |
  sed -n "s|^$PWD/||; s|^\([^:]*\):[0-9]*:[0-9]*: warning: \(.*\) \[\([^]]*\)\]$|\1: [\3] \2|p" >>"$found" || true
sort -u -o "$found" "$found"
if [ "${1:-}" = --update-baseline ]; then
  cp "$found" "$baseline"
  echo "$(wc -l <"$baseline") findings in $baseline"
  exit 0
fi
new=$(comm -13 <(sort -u "$baseline" 2>/dev/null || true) "$found")
if [ -n "$new" ]; then
  echo "clang-tidy findings not in $baseline:" >&2
  echo "$new" >&2
  exit 1
fi
echo "clang-tidy: no new findings ($(wc -l <"$found") known)"
