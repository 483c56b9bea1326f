#!/usr/bin/env bash
# Runs a GoogleTest program under Wine on a pseudo-terminal and judges it by its XML
# report, since the terminal's text is the console's, not the test's:
#   on_a_terminal.sh SCRIPT WINE-RUN PREFIX PROGRAM FILTER
# Fails when a test failed or was skipped (on a terminal none may skip).
set -euo pipefail
script=$1 run=$2 prefix=$3 program=$4 filter=$5
report=$(mktemp -d)/report.xml
trap 'rm -rf "$(dirname "$report")"' EXIT
"$script" -qec "'$run' '$prefix' '$program' --gtest_filter='$filter' --gtest_output=xml:Z:$report" /dev/null \
  </dev/null >/dev/null 2>&1 || true
[ -f "$report" ] || { echo "no report from $program" >&2; exit 1; }
grep -E '<testcase' "$report"
if grep -qE '<failure|result="skipped"' "$report"; then
  grep -E -A3 '<failure|<skipped' "$report" >&2
  exit 1
fi
grep -q '<testcase' "$report"
