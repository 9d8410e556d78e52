#!/usr/bin/env bash
# The Windows probe under Wine over the shared comparison table and the reference cases, as the
# native one is checked: the stored text's bytes (no CR from the C runtime), --match's states and
# its messages for rejected texts.
# Usage: stored_values_wine.sh ORVPROBE_EXE REFERENCE_DIR CHECK_SCRIPT SCRIPTS_DIR
set -euo pipefail
probe=$1
reference=$2
check=$3
scripts=$4
. "$scripts/wine-env.sh"
orv_wine_scratch
orv_wine_prefix "$work/prefix"
orv_wine_keep_server
/usr/bin/python3 "$check" "$probe" "$reference" "$ORV_WINE"
