#!/usr/bin/env bash
# Under Wine: orvprobe --record then --replay of that snapshot gives exactly the live results for
# every export (the recording holds every section, so none may replay as not recorded), on a few
# machines whose facts we set (user name, host name, ProductId, Windows version); the live --store
# gives the same stored text as the recording and the machine matches it.
# With code-pages, the same for a machine in each Windows ANSI code page instead: Wine takes the
# code page from LC_ALL, and its WMI reads the firmware strings through that code page, so bytes
# outside ASCII arrive as characters of it, double-byte ones among them in 932, 936, 949 and 950;
# each recording also explains and diffs.
# Usage: probe_record_replay.sh ORVPROBE_EXE OrvNativeSupportX64.dll SCRIPTS_DIR [code-pages]
set -euo pipefail
probe=$1
dll=$2
scripts=$3
mode=${4:-machines}
. "$scripts/wine-env.sh"
. "$scripts/require.sh"
orv_require od:coreutils unshare:util-linux
orv_require_wine_test_machine
firmware=$(cd "$(dirname "$0")" && pwd)/fake_firmware.sh

orv_wine_scratch
orv_wine_prefix "$work/prefix"
cp "$probe" "$dll" "$work/"
nt='HKLM\Software\Microsoft\Windows NT\CurrentVersion'
failures=0

# Runs one machine in its own UTS namespace so that the host name is ours to set; Wine reads the
# computer name when its server starts, so each machine gets a fresh server.
# orv_locale_env, when set, runs the machine in a locale of orv_wine_locale's: Wine's ANSI code page.
orv_locale_env=()
machine() {  # machine NAME HOSTNAME USER BOARD_VENDOR BOARD_NAME BOARD_SERIAL BOARD_VERSION BIOS_VENDOR
  local name=$1 host=$2 user=$3
  shift 3
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
  # The firmware strings live in a mount namespace of their own (fake_firmware.sh).
  # A probe run that fails ends the machine's steps; it is named with its status, since under
  # Wine a run can end with a status and nothing said (a C runtime abort without a console).
  # Each run has a time limit (status 124 then): Wine 8 can hang as a session starts.
  env USER="$user" LANG=C.UTF-8 "${orv_locale_env[@]}" unshare --uts --mount --propagation private bash -c '
    set -e
    trap '\''echo "FAIL step \"$BASH_COMMAND\" ended with status $?" >&2'\'' ERR
    . "$5"
    trap orv_firmware_folder_cleanup EXIT
    orv_firmware_folder
    orv_set_firmware "${@:6}"
    echo "$1" >/proc/sys/kernel/hostname
    cd "$2"
    timeout 120 "$3" orvprobe.exe --json >live.json
    timeout 120 "$3" orvprobe.exe --record recorded.json 2>record-err.txt
    timeout 120 "$3" orvprobe.exe --replay recorded.json --json >replayed.json
    timeout 120 "$3" orvprobe.exe --store >stored.txt
    timeout 120 "$3" orvprobe.exe --match stored.txt >matched.txt && echo 0 >match-status || echo $? >match-status
    timeout 120 "$3" orvprobe.exe --replay recorded.json --store >replayed-stored.txt
    "$4" -w || true
  ' _ "$host" "$work" "$ORV_WINE" "$ORV_WINESERVER" "$firmware" "$@"
  # The live run must show the facts we set, or the comparison proves nothing.
  local hostHex
  hostHex=$(printf '%s' "${host%%.*}" | tr '[:lower:]' '[:upper:]' | head -c 15 | od -An -tx1 | tr -d ' \n')
  # One member a line: the replayed members that were recorded, and the live ones of those names.
  grep '^  "' "$work/replayed.json" | grep -v notRecorded | sed 's/,$//' >"$work/replayed-recorded" || true
  cut -d: -f1 "$work/replayed-recorded" | grep -F -f - "$work/live.json" | sed 's/,$//' >"$work/live-recorded" || true
  # The processor and display values must be among them and real: a recording that left the
  # leaves or the device out would not replay them, and a DLL that gathered nothing gives null.
  # Every section is recorded, so nothing may replay as not recorded.
  # --record says what it wrote (the file and every section); the live stored text is exact bytes
  # (LF only), the recording's is the same, and the machine matches it.
  local outputs_ok=0
  local sections='ansiCodePage, os, userName, computerName, registry, sockets, adapters, display, cpuid, wmi, drives'
  if grep -qF "orvprobe: wrote recorded.json (" "$work/record-err.txt" && grep -qF "bytes), sections: $sections" "$work/record-err.txt" &&
    cmp -s "$work/stored.txt" "$work/replayed-stored.txt" && ! grep -q $'\r' "$work/stored.txt" &&
    [ "$(head -n 1 "$work/stored.txt")" = "orv-binding-values 1" ] && [ "$(cat "$work/match-status")" = 0 ] &&
    [ "$(tr -d '\r' <"$work/matched.txt" | grep -cE '^GetBinding[A-Za-z]+ (equal|none)$')" = 8 ]; then
    outputs_ok=1
  fi
  if [ -s "$work/replayed-recorded" ] && ! grep -q notRecorded "$work/replayed.json" && [ $outputs_ok = 1 ] &&
    cmp -s "$work/live-recorded" "$work/replayed-recorded" && grep -q "\"GetDisplayComputerName\": \"$hostHex\"" "$work/live.json" &&
    grep -q '"GetBindingProcessor": "[0-9a-f]\{64\}"' "$work/replayed-recorded" &&
    grep -q '"GetBindingVideo": "[0-9a-f]\{64\}"' "$work/replayed-recorded" &&
    grep -q '"GetBindingMotherBoard": "[0-9a-f]\{64\}"' "$work/replayed-recorded" &&
    grep -q '"GetBindingBios": "[0-9a-f]\{64\}"' "$work/replayed-recorded"; then
    echo "ok   $name"
  else
    echo "FAIL $name"; diff "$work/live-recorded" "$work/replayed-recorded" || true; cat "$work/recorded.json"
    echo "stored (live, replayed), matched:"; od -c "$work/stored.txt" | head -3; diff "$work/stored.txt" "$work/replayed-stored.txt" || true
    cat "$work/matched.txt" "$work/record-err.txt"
    failures=$((failures + 1))
  fi
}

# One machine in each code page, with a user name in its script and firmware bytes that are
# double-byte characters in one code page or another, a lone lead byte and bytes no code page
# assigns; the recording must hold the code page, and the live values must show the texts
# outside ASCII, or the comparison proves little.
code_page_machines() {
  local entry cp loc user
  for entry in 874:th_TH:สมชาย 932:ja_JP:山田太郎 936:zh_CN:张伟 949:ko_KR:김민준 950:zh_TW:陳大文 \
    1250:pl_PL:Łukasz 1251:ru_RU:Иван 1252:fr_FR:Frédéric€ 1253:el_GR:Γιώργος 1254:tr_TR:Şükrü 1255:he_IL:דוד \
    1256:ar_SA:محمد 1257:lt_LT:Žydrūnas 1258:vi_VN:Đức; do
    IFS=: read -r cp loc user <<<"$entry"
    orv_wine_locale "$work/locales" "$loc.UTF-8"
    machine "code-page-$cp" "cp$cp-pc" "$user" \
      $'\x93\xfa\x96\x7b\xd6\xd0\xb0\xa1\xa4\x40 K.K.' 'Größe Ω' $'SN\xa0\xfd\x82' 'v1.0' $'\xb1\xb2 BIOS \xe9'
    if python3 - "$work/recorded.json" "$work/live.json" "$cp" <<'PY'; then echo "ok   code-page-$cp-texts"; else echo "FAIL code-page-$cp-texts"; failures=$((failures + 1)); fi
import json, sys
recorded, live, cp = json.load(open(sys.argv[1])), json.load(open(sys.argv[2])), int(sys.argv[3])
board = recorded["wmi"]["classes"]["Win32_BaseBoard"]["objects"][0]["Manufacturer"]
user = bytes.fromhex(live["GetDisplayUserName"] or "")
ok = recorded["ansiCodePage"] == cp and any(ord(c) > 0x7F for c in board) and any(b > 0x7F for b in user)
# 15 bytes: in a double-byte code page some pairs are one character, so the text is shorter.
ok = ok and (len(board) < 15 if cp in (932, 936, 949, 950) else len(board) == 15)
if not ok:
    print(cp, recorded["ansiCodePage"], ascii(board), user.hex())
sys.exit(0 if ok else 1)
PY
    explain_and_diff "$cp"
  done
}

# The recording explains (the conversion of the board texts among the calls) and diffs: against
# itself every value is equal, against the same machine in another code page (1252, or 1251 for
# 1252) the board value differs.
explain_and_diff() {  # explain_and_diff CODE_PAGE
  local status=0 other=1252
  [ "$1" != 1252 ] || other=1251
  python3 -c 'import json, sys; d = json.load(open(sys.argv[1])); d["ansiCodePage"] = int(sys.argv[3]); json.dump(d, open(sys.argv[2], "w"))' \
    "$work/recorded.json" "$work/recorded-other.json" "$other"
  (cd "$work" && "$ORV_WINE" orvprobe.exe --replay recorded.json --explain >explained.txt &&
    "$ORV_WINE" orvprobe.exe --diff recorded.json recorded.json >same.txt) || status=1
  (cd "$work" && "$ORV_WINE" orvprobe.exe --diff recorded.json recorded-other.json >other.txt) && status=1 || [ $? = 3 ] || status=1
  if [ $status = 0 ] && grep -q 'WideCharToMultiByte CP_ACP into' "$work/explained.txt" && grep -q 'GetBindingMotherBoard' "$work/other.txt" &&
    grep -q 'ansiCodePage' "$work/other.txt"; then
    echo "ok   code-page-$1-explain-diff"
  else
    echo "FAIL code-page-$1-explain-diff"; head -20 "$work/other.txt"; failures=$((failures + 1))
  fi
}
if [ "$mode" = code-pages ]; then
  code_page_machines
  [ $failures -eq 0 ]
  exit
fi

machine default-prefix orvtest1 alice 'Orv Boards Ltd.' OB-42 SN-0001 1.2 'Orv Firmware'

# The drive requests really reach Wine through CreateFileA and DeviceIoControl: PhysicalDrive0
# opens and answers the storage query with its 40-byte descriptor, serial offset 0 (wine-notes.md),
# whose reported byte count the recording keeps; its SMART requests fail; no Scsi port opens.
if python3 - "$work/recorded.json" <<'PY'; then echo "ok   drive-recording"; else echo "FAIL drive-recording"; failures=$((failures + 1)); fi
import json, sys
drives = json.load(open(sys.argv[1]))["drives"]
physical, scsi = drives["physical"], drives["scsi"]
ok = len(physical) == 1 and physical[0]["number"] == 0 and scsi == []
d = physical[0] if physical else {}
descriptor = bytes.fromhex(d.get("storageDescriptor") or "")
ok = ok and len(descriptor) == 40 and descriptor[24:28] == bytes(4)
ok = ok and d.get("smartVersion") is None and d.get("identify") == {}
if not ok:
    print(json.dumps(drives, indent=2))
sys.exit(0 if ok else 1)
PY
"$ORV_WINE" reg add "$nt" /v ProductId /t REG_SZ /d 00330-80000-00000-AA123 /f /reg:64 >/dev/null
machine changed-product-id build-box.example.org "J$(printf '\xc3\xa9')r$(printf '\xc3\xb4')me" \
  $'Soci\xe9t\xe9 G\xe9n\xe9rale' 'X570 AORUS ELITE' 'M80-C4A12345678' 'x.x' $'\xa9 Orv BIOS Corp.'
"$ORV_WINE" reg delete "$nt" /v ProductId /f /reg:64 >/dev/null
"$ORV_WINE" reg add 'HKCU\Software\Wine' /v Version /t REG_SZ /d win2k /f >/dev/null
machine windows2000-no-nt-product-id w2k a-user-name-of-more-than-32-characters \
  'To Be Filled By O.E.M.' 'Default string' 'Default string' 'Default string' 'American Megatrends Inc.'

# The processor leaves are read pinned to the lowest processor the process may run on. Leaf 1
# ebx bits 31-24 hold the initial APIC id of the processor that executed it, so with the process
# confined to processors k..n-1 every recording must show processor k's APIC id, however the
# scheduler placed the thread.
pinned_recordings() {
  local count first apicid
  count=$(nproc --all)
  first=$((count / 2))
  apicid=$(awk -v want="$first" '/^processor/ {p = $3} /^apicid/ && p == want {print $3; exit}' /proc/cpuinfo)
  if [ "$count" -lt 2 ] || [ -z "$apicid" ] || ! taskset -c "$first-$((count - 1))" true 2>/dev/null; then
    echo "skip pinned-recordings (needs two processors we may run on, with APIC ids in /proc/cpuinfo)"
    return
  fi
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
  local run ebx seen=""
  for run in 1 2 3 4 5; do
    (cd "$work" && taskset -c "$first-$((count - 1))" "$ORV_WINE" orvprobe.exe --record pinned.json)
    ebx=$(python3 -c 'import json, sys; print(json.load(open(sys.argv[1]))["cpuid"]["00000001"][1])' "$work/pinned.json")
    seen="$seen $((0x$ebx >> 24))"
  done
  if [ "$seen" = "$(printf ' %s' $((apicid % 256)) $((apicid % 256)) $((apicid % 256)) $((apicid % 256)) $((apicid % 256)))" ]; then
    echo "ok   pinned-recordings (processor $first, APIC id $apicid)"
  else
    echo "FAIL pinned-recordings: expected APIC id $apicid of processor $first each time, saw$seen"
    failures=$((failures + 1))
  fi
}
pinned_recordings

[ $failures -eq 0 ]
