#!/usr/bin/env bash
# Formats every C++ file of the repository with clang-format and .clang-format:
#   scripts/format.sh          rewrites the files in place
#   scripts/format.sh --check  changes nothing, lists the files that are not formatted and fails then
set -euo pipefail
cd "$(dirname "$0")/.."
command -v clang-format >/dev/null || { echo "needs clang-format (apt-get install clang-format)" >&2; exit 2; }
mapfile -t files < <(git ls-files '*.cpp' '*.h' '*.h.in')
if [ "${1:-}" = --check ]; then
  unformatted=0
  for file in "${files[@]}"; do
    if ! clang-format --style=file "$file" | cmp -s - "$file"; then
      echo "$file"
      unformatted=1
    fi
  done
  exit $unformatted
fi
clang-format --style=file -i "${files[@]}"
