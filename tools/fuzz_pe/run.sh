#!/usr/bin/env bash
# Runs the PE version fuzzer: run.sh BUILD_DIR SEED_DIR [SECONDS]
# The seeds are the test executables (BUILD_DIR of a test build: tests/pe/pe/*.exe).
set -euo pipefail
build=$1 seeds=$2 seconds=${3:-300}
here=$(cd "$(dirname "$0")" && pwd)
corpus=$build/fuzz_pe_corpus
mkdir -p "$corpus"
cp "$seeds"/*.exe "$corpus"/
exec "$build/tools/fuzz_pe/fuzz_pe" -dict="$here/pe.dict" -max_len=16384 -max_total_time="$seconds" \
  -print_final_stats=1 "$corpus"
