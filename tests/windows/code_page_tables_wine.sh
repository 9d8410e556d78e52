#!/usr/bin/env bash
# The emulated platform's code page tables against Wine's conversions: every table, every code
# unit and every sequence of one and two bytes, in one Wine process.
# Usage: code_page_tables_wine.sh SCRIPTS_DIR CODE_PAGE_TEST_EXE
set -euo pipefail
. "$1/wine-env.sh"
orv_wine_scratch
orv_wine_prefix "$work/prefix"
orv_wine_keep_server
"$ORV_WINE" "$2"
