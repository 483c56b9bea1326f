#!/usr/bin/env bash
# zelvar.exe, the window program, named outright with options at a command prompt: what it
# writes, output and errors, reaches that prompt's console. Wine gives a console text only
# on a terminal: script's pseudo-terminal here. (Wine hands a window program its parent's
# console by itself; Windows does not, and there the program attaches to it.)
#   into_the_console.sh SCRIPT WINE-RUN PREFIX APP-FOLDER VERSION
set -euo pipefail
script=$1 run=$2 prefix=$3 app=$4 version=$5
folder=$(WINEPREFIX="$prefix" winepath -w "$app" 2>/dev/null)
line="cd /d $folder & zelvar.exe --version & zelvar.exe --wot-path=C:\\no-such-client"
out=$("$script" -qec "'$run' '$prefix' cmd.exe /c \"$line\"" /dev/null </dev/null 2>/dev/null) || true
grep -aq "zelvar $version" <<<"$out" || { echo "no version line on the console: $out" >&2; exit 1; }
grep -aq "WorldOfTanks.exe" <<<"$out" || { echo "no error line on the console: $out" >&2; exit 1; }
