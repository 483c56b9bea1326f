#!/usr/bin/env bash
# Builds one configuration: release (build/release), debug with the sanitizers (build/debug),
# tsan: ThreadSanitizer, only the test suites that start threads (build/tsan), or windows:
# the Windows console program cross-built with mingw-w64 (build/windows, tests under Wine).
set -euo pipefail
cd "$(dirname "$0")/.."
kind="${1:-release}"
targets=()
case "$kind" in
  release) dir=build/release; flags=(-DCMAKE_BUILD_TYPE=Release) ;;
  debug) dir=build/debug; flags=(-DCMAKE_BUILD_TYPE=Debug -DZELVAR_SANITIZE=ON) ;;
  tsan) dir=build/tsan; flags=(-DCMAKE_BUILD_TYPE=Debug -DZELVAR_TSAN=ON -DZELVAR_BENCH=OFF); targets=(--target zelvar_threaded_tests) ;;
  windows) dir=build/windows; flags=(-DCMAKE_BUILD_TYPE=Release -DZELVAR_BENCH=OFF
    -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake") ;;
  *) echo "usage: $0 [release|debug|tsan|windows]" >&2; exit 2 ;;
esac
# A compiler cache, when the machine has one, makes rebuilds of other checkouts cheap.
if command -v ccache >/dev/null; then
  flags+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(dirname "$PWD")}" CCACHE_NOHASHDIR=true
fi
cmake -S . -B "$dir" -G Ninja "${flags[@]}" >/dev/null
cmake --build "$dir" ${ZELVAR_JOBS:+-j "$ZELVAR_JOBS"} "${targets[@]}"
