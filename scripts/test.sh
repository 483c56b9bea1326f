#!/usr/bin/env bash
# Sets everything up; checks that every C++ file has the house format; builds with the
# sanitizers and runs every test through ctest; checks the portable layers for new
# clang-tidy findings; then builds the suites that start threads with ThreadSanitizer and
# runs them again there; then cross-builds the Windows program and runs its tests under
# Wine; then builds both packages and tries them.
set -euo pipefail
cd "$(dirname "$0")/.."
[ -n "${ZELVAR_SET_UP:-}" ] || scripts/setup.sh
# The Windows build's window tests open real windows under Wine, which shows them only on a
# display: without one (a bare terminal, ssh) the whole run goes on a virtual one.
if [ -z "${DISPLAY:-}" ]; then
  ZELVAR_SET_UP=1 exec xvfb-run -a -s "-screen 0 1600x1200x24 -nolisten tcp" "$0" "$@"
fi
scripts/format.sh --check || { echo "these files are not formatted: run scripts/format.sh" >&2; exit 1; }
scripts/build.sh debug
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir build/debug --output-on-failure -j "$(nproc)" "$@"
ZELVAR_JOBS="${ZELVAR_JOBS:-$(nproc)}" scripts/tidy.sh
scripts/build.sh tsan
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$PWD/tests/tsan.supp" \
  ctest --test-dir build/tsan --output-on-failure -j "$(nproc)" "$@"

scripts/build.sh windows
# Under heavy load a Wine start now and then ends at once, before the test runs (no output,
# a few hundredths of a second): such a test gets two more tries; a real failure still fails.
ctest --test-dir build/windows --output-on-failure -j "$(nproc)" --repeat until-pass:3 "$@"

scripts/package.sh
scripts/check-packages.sh
