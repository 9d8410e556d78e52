#!/usr/bin/env bash
# orvprobe under Wine with every path it takes in a folder named outside the ANSI code page
# (Wine's is 1252 here): --record, --replay, --store, --match, --diff and --dll find their files,
# and a message names such a file as it is, in UTF-8. A probe that read its command line or
# opened its files through the code page would get '?' for those characters.
# Usage: probe_paths_wine.sh ORVPROBE_EXE OrvNativeSupportX64.dll SCRIPTS_DIR
set -euo pipefail
probe=$1 dll=$2 scripts=$3
. "$scripts/wine-env.sh"
# Wine turns the command line and the environment into UTF-16 by the locale's character set.
export LANG=C.UTF-8
orv_wine_scratch
orv_wine_prefix "$work/prefix"
orv_wine_keep_server
failures=0
ok() { echo "ok   $*"; }
fail() { echo "FAIL $*"; failures=$((failures + 1)); }

folder='日本/ソース'
mkdir -p "$work/$folder"
cp "$probe" "$work/"
cp "$dll" "$work/$folder/"
cd "$work"
run() { "$ORV_WINE" ./orvprobe.exe "$@"; }

# Output to files, not pipes: the Wine server keeps inherited pipes open after the probe ends.
if run --record "$folder/machine.json" 2>record-err.txt && [ -s "$folder/machine.json" ] &&
  grep -qF "orvprobe: wrote $folder/machine.json (" record-err.txt; then
  ok "--record writes the file it is named"
else
  fail "--record: $(cat record-err.txt)"
fi
cp "$folder/machine.json" ascii.json 2>/dev/null || true
run --replay ascii.json --json >replayed-ascii.json 2>&1 || true
if run --replay "$folder/machine.json" --json >replayed.json 2>replay-err.txt && cmp -s replayed.json replayed-ascii.json; then
  ok "--replay reads it"
else
  fail "--replay: $(cat replay-err.txt)"
fi
if run --replay "$folder/machine.json" --store >"$folder/stored.txt" 2>store-err.txt &&
  run --match "$folder/stored.txt" --dll "$folder/OrvNativeSupportX64.dll" >matched.txt 2>match-err.txt; then
  ok "--match reads the stored text and --dll loads the library"
else
  fail "--store then --match with --dll: $(cat store-err.txt match-err.txt)"
fi
if run --diff "$folder/machine.json" "$folder/machine.json" >diff.txt 2>diff-err.txt; then
  ok "--diff reads both"
else
  fail "--diff: $(cat diff-err.txt)"
fi
# The message names the file in UTF-8, as given.
status=0
run --replay "$folder/missing.json" 2>missing-err.txt || status=$?
if [ $status = 1 ] && [ "$(tr -d '\r' <missing-err.txt)" = "orvprobe: $folder/missing.json: cannot open the file" ]; then
  ok "a message names the file as it was given"
else
  fail "missing file: status $status, $(cat missing-err.txt)"
fi

[ $failures -eq 0 ]
