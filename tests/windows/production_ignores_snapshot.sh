#!/usr/bin/env bash
# The production DLL never answers from a snapshot: it holds neither the variable's name nor the
# snapshot loader, and under Wine, with ORV_SNAPSHOT naming a snapshot whose values differ from
# this machine's, the probe gets the same live values from it as without the variable.
# Usage: production_ignores_snapshot.sh ORVPROBE_EXE OrvNativeSupportX64.dll SNAPSHOT SCRIPTS_DIR
set -euo pipefail
probe=$1 dll=$2 snapshot=$3 scripts=$4
. "$scripts/wine-env.sh"
orv_wine_scratch
failures=0
ok() { echo "ok   $*"; }
fail() { echo "FAIL $*"; failures=$((failures + 1)); }

# The name in ASCII or in UTF-16, and texts only the snapshot loader holds.
python3 - "$dll" <<'PY' && ok "the DLL holds no ORV_SNAPSHOT and no snapshot loader" || fail "the DLL holds what only the replay library may"
import sys
image = open(sys.argv[1], "rb").read()
found = [t for t in ("ORV_SNAPSHOT", "cannot open the file", "larger than 4 MiB, not a snapshot")
         if t.encode() in image or t.encode("utf-16-le") in image]
if found:
    print("found:", found)
sys.exit(1 if found else 0)
PY

orv_wine_prefix "$work/prefix"
orv_wine_keep_server
cp "$probe" "$dll" "$work/"
cd "$work"
# Output to files, not pipes: the Wine server keeps inherited pipes open after the probe ends.
env -u ORV_SNAPSHOT "$ORV_WINE" ./orvprobe.exe --json >live.json
ORV_SNAPSHOT=$snapshot "$ORV_WINE" ./orvprobe.exe --json >with-variable.json
"$ORV_WINE" ./orvprobe.exe --replay "$snapshot" --json >snapshot.json
python3 - <<'PY' && ok "ORV_SNAPSHOT set: the DLL still gives the live values" || fail "ORV_SNAPSHOT changed what the DLL gives"
import json, sys
live, with_variable, snapshot = (json.load(open(n)) for n in ("live.json", "with-variable.json", "snapshot.json"))
differing = [name for name in live if live[name] != snapshot[name]]
print("exports whose snapshot value differs from the live one:", ", ".join(differing))
# The check means something only if the snapshot would have shown.
sys.exit(0 if with_variable == live and "GetBindingUserName" in differing and "GetBindingWindows" in differing else 1)
PY
[ "$failures" -eq 0 ]
