#!/usr/bin/env bash
# Runs every libFuzzer target for SECONDS each (default 60): scripts/fuzz.sh [SECONDS] [TARGET...]
# Builds build/fuzz with clang and the sanitizers. Each target's corpus grows in
# build/fuzz/corpus/NAME from tools/fuzz_NAME/seeds; an input that fails is kept in
# tools/fuzz_NAME/crashes/, which the ordinary test build replays from then on (commit it
# with the fix).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
shift || true
command -v clang++ >/dev/null || { echo "fuzzing needs clang (apt-get install clang)" >&2; exit 2; }
dir=build/fuzz
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for folder in tools/fuzz_*/; do
    name=$(basename "$folder"); name=${name#fuzz_}
    [ "$name" = replay ] || targets+=("$name")
  done
fi
# -Wno-varargs: clang's warning on va_start after an enum parameter (libcurl's own
# curl_easy_setopt signature, which net reproduces) is not ours to change.
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -Wno-varargs"
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DZELVAR_FUZZ=ON \
  -DZELVAR_TESTS=OFF -DZELVAR_BENCH=OFF -DZELVAR_WITH_UI=OFF -DCMAKE_CXX_FLAGS="$flags" >/dev/null
cmake --build "$dir" ${ZELVAR_JOBS:+-j "$ZELVAR_JOBS"} --target "${targets[@]/#/fuzz_}"
export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
failed=0
for name in "${targets[@]}"; do
  tool=tools/fuzz_$name
  corpus=$dir/corpus/$name
  mkdir -p "$corpus" "$tool/crashes"
  options=(-max_total_time="$seconds" -print_final_stats=1 -timeout=10 -rss_limit_mb=2048
           -artifact_prefix="$tool/crashes/")
  [ -f "$tool/$name.dict" ] && options+=(-dict="$tool/$name.dict")
  echo "== fuzz_$name for ${seconds}s"
  status=0
  "$dir/tools/fuzz_$name/fuzz_$name" "${options[@]}" "$corpus" "$tool/seeds" >"$dir/$name.log" 2>&1 || status=$?
  grep -E "stat::number_of_executed_units|stat::average_exec_per_sec|stat::peak_rss_mb|ERROR|SUMMARY" "$dir/$name.log" || true
  { grep -E "^#[0-9]+[[:space:]]+(INITED|DONE)" "$dir/$name.log" || true; } |
    sed -n 's/.*cov: \([0-9]*\) ft: \([0-9]*\) corp: \([0-9]*\).*/  coverage \1, features \2, corpus \3 inputs/p' | tail -1
  [ "$status" -eq 0 ] || { echo "fuzz_$name found a failing input: see $tool/crashes/ and $dir/$name.log" >&2; failed=1; }
  rmdir "$tool/crashes" 2>/dev/null || true  # left only when it holds an input
done
exit $failed
