#!/usr/bin/env bash
# The published reference values from the shipped Windows probe, under Wine: the MinGW build of
# the gathering code must give the same bytes as the native one.
# Usage: check_reference_wine.sh ORVPROBE_EXE SOURCE_DIR
set -euo pipefail
probe=$1
source=$2
. "$source/scripts/wine-env.sh"
orv_wine_scratch
orv_wine_prefix "$work/prefix"
orv_wine_keep_server
python3 "$source/reference/check.py" "$probe" "$ORV_WINE"
