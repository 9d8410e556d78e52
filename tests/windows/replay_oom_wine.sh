#!/usr/bin/env bash
# replay_oom_test.exe under Wine, in a prefix of our own.
# Usage: replay_oom_wine.sh SCRIPTS_DIR REPLAY_OOM_TEST_EXE SNAPSHOT
set -euo pipefail
scripts=$1 program=$2 snapshot=$3
. "$scripts/wine-env.sh"
orv_wine_scratch
orv_wine_prefix "$work/prefix"
orv_wine_keep_server
"$ORV_WINE" "$program" "$snapshot" >"$work/out.txt" 2>&1 && status=0 || status=$?
cat "$work/out.txt"
exit "$status"
