#!/usr/bin/env bash
# Under Wine: orvprobe --record then --replay of that snapshot gives exactly the live results for
# every export whose facts the recording holds (the others replay as not recorded), on a few
# machines whose facts we set (user name, host name, ProductId, Windows version).
# Usage: probe_record_replay.sh ORVPROBE_EXE OrvNativeSupportX64.dll SCRIPTS_DIR
set -euo pipefail
probe=$1
dll=$2
scripts=$3
. "$scripts/wine-env.sh"

work=$(mktemp -d)
cleanup() { wineserver -k 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT
orv_wine_prefix "$work/prefix"
cp "$probe" "$dll" "$work/"
nt='HKLM\Software\Microsoft\Windows NT\CurrentVersion'
failures=0

# Runs one machine in its own UTS namespace so that the host name is ours to set; Wine reads the
# computer name when its server starts, so each machine gets a fresh server.
machine() {  # machine NAME HOSTNAME USER
  local name=$1 host=$2 user=$3
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
  USER=$user LANG=C.UTF-8 unshare --uts bash -c '
    set -e
    echo "$1" >/proc/sys/kernel/hostname
    cd "$2"
    "$3" orvprobe.exe --json >live.json
    "$3" orvprobe.exe --record recorded.json
    "$3" orvprobe.exe --replay recorded.json --json >replayed.json
    "$4" -w || true
  ' _ "$host" "$work" "$ORV_WINE" "$ORV_WINESERVER"
  # The live run must show the facts we set, or the comparison proves nothing.
  local hostHex
  hostHex=$(printf '%s' "${host%%.*}" | tr '[:lower:]' '[:upper:]' | head -c 15 | od -An -tx1 | tr -d ' \n')
  # One member a line: the replayed members that were recorded, and the live ones of those names.
  grep '^  "' "$work/replayed.json" | grep -v notRecorded | sed 's/,$//' >"$work/replayed-recorded" || true
  cut -d: -f1 "$work/replayed-recorded" | grep -F -f - "$work/live.json" | sed 's/,$//' >"$work/live-recorded" || true
  # The processor and display values must be among them and real: a recording that left the
  # leaves or the device out would not replay them, and a DLL that gathered nothing gives null.
  if [ -s "$work/replayed-recorded" ] && cmp -s "$work/live-recorded" "$work/replayed-recorded" && grep -q "\"GetDisplayComputerName\": \"$hostHex\"" "$work/live.json" &&
    grep -q '"GetBindingProcessor": "[0-9a-f]\{64\}"' "$work/replayed-recorded" &&
    grep -q '"GetBindingVideo": "[0-9a-f]\{64\}"' "$work/replayed-recorded"; then
    echo "ok   $name"
  else
    echo "FAIL $name"; diff "$work/live-recorded" "$work/replayed-recorded" || true; cat "$work/recorded.json"
    failures=$((failures + 1))
  fi
}

machine default-prefix orvtest1 alice
"$ORV_WINE" reg add "$nt" /v ProductId /t REG_SZ /d 00330-80000-00000-AA123 /f /reg:64 >/dev/null
machine changed-product-id build-box.example.org "J$(printf '\xc3\xa9')r$(printf '\xc3\xb4')me"
"$ORV_WINE" reg delete "$nt" /v ProductId /f /reg:64 >/dev/null
"$ORV_WINE" reg add 'HKCU\Software\Wine' /v Version /t REG_SZ /d win2k /f >/dev/null
machine windows2000-no-nt-product-id w2k a-user-name-of-more-than-32-characters

[ $failures -eq 0 ]
