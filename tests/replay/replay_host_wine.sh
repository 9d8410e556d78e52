#!/usr/bin/env bash
# The replay DLL under Wine, loaded with LoadLibrary by the Windows build of the C host: the same
# checks as on Linux (replay_host_check.py), in a Wine prefix of our own.
# Usage: replay_host_wine.sh SCRIPTS_DIR HOST_EXE REPLAY_DLL REFERENCE_CASES TESTS_DIR
set -euo pipefail
scripts=$1 host=$2 dll=$3 cases=$4 tests=$5
. "$scripts/wine-env.sh"
orv_wine_scratch
orv_wine_prefix "$work/prefix"
orv_wine_keep_server
python3 "$(dirname "$0")/replay_host_check.py" "$host" "$dll" "$cases" "$tests" "$ORV_WINE"
