#!/usr/bin/env bash
# The main job: builds the DLL and orvprobe for 64-bit Windows and runs the probe on this machine
# (under Wine on Linux). Arguments go to the probe, e.g. --json, or --record FILE.
set -euo pipefail
cd "$(dirname "$0")/.."

# Build output goes to standard error, so that standard output is only what the probe prints.
scripts/bootstrap.sh windows >&2
cmake --preset windows >&2
cmake --build --preset windows --target OrvNativeSupportX64 orvprobe >&2

if [ "$(uname -s)" != Linux ]; then
  exec build/windows/bin/orvprobe.exe "$@"
fi
. scripts/wine-env.sh
orv_wine_prefix "$PWD/build/windows/wine-prefix"
status=0
"$ORV_WINE" build/windows/bin/orvprobe.exe "$@" || status=$?
wineserver -w 2>/dev/null || true
exit $status
