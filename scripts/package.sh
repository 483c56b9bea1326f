#!/usr/bin/env bash
# Builds the installable packages into dist/: zelvar_<version>_amd64.deb (the Linux
# program installed under /usr) and zelvar-<version>-windows-x64.zip (the Windows program
# as a portable folder).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
jobs=(${ZELVAR_JOBS:+-j "$ZELVAR_JOBS"})
flags=()
if command -v ccache >/dev/null; then
  flags+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(dirname "$PWD")}" CCACHE_NOHASHDIR=true
fi
# The Debian package's own build: installed under /usr, where it finds its data.
cmake -S . -B build/package -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DZELVAR_TESTS=OFF -DZELVAR_BENCH=OFF "${flags[@]}" >/dev/null
cmake --build build/package "${jobs[@]}"
scripts/build.sh windows
mkdir -p dist
for build in build/package build/windows; do
  (cd "$build" && cpack -B "$PWD/cpack" >/dev/null)
  find "$build/cpack" -maxdepth 1 \( -name '*.deb' -o -name '*.zip' \) -exec mv -f {} dist/ \;
done
ls dist
