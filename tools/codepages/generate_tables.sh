#!/usr/bin/env bash
# Makes the emulated platform's code page tables again, one header per code page, and the
# generated rows of the hosts' decoding table (reference/decoding/display-texts.json), by running
# code_page_tables.exe (the windows preset builds it) under Wine for each code page.
# Usage: tools/codepages/generate_tables.sh build/windows/bin/code_page_tables.exe
set -euo pipefail
generator=$(realpath "$1")
root=$(cd "$(dirname "$0")/../.." && pwd)
. "$root/scripts/wine-env.sh"
. "$root/tools/codepages/code_pages.sh"
orv_wine_scratch
orv_wine_prefix "$work/prefix"
out=$root/NativeSupport/platform/emulated/code_pages
mkdir -p "$out"
rows=()
for cp in "${orv_code_pages[@]}"; do
  "$ORV_WINE" "$generator" "$cp" "Z:$(printf '%s' "$work/code_page_${cp}_table.h" | tr / '\\')"
  mv "$work/code_page_${cp}_table.h" "$out/"
  echo "code page $cp: $(wc -c <"$out/code_page_${cp}_table.h") bytes"
  "$ORV_WINE" "$generator" --rows "$cp" "Z:$(printf '%s' "$work/rows_$cp.json" | tr / '\\')"
  rows+=("$work/rows_$cp.json")
done
python3 "$root/tools/codepages/merge_decoding_rows.py" "$root/reference/decoding/display-texts.json" "${rows[@]}"
