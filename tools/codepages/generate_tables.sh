#!/usr/bin/env bash
# Makes the emulated platform's code page tables again, one header per code page, by running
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
for cp in "${orv_code_pages[@]}"; do
  "$ORV_WINE" "$generator" "$cp" "Z:$(printf '%s' "$work/code_page_${cp}_table.h" | tr / '\\')"
  mv "$work/code_page_${cp}_table.h" "$out/"
  echo "code page $cp: $(wc -c <"$out/code_page_${cp}_table.h") bytes"
done
