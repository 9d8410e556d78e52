#!/bin/bash
# Runs the Windows test programs under Wine 8 with machine facts this script sets itself, and
# hands them expectations computed here with sha256sum from those facts, never by the library.
#
# Usage: run_wine_tests.sh WINE64 WINESERVER DLL HOST_TEST_EXE OOM_TEST_EXE FAKE_FIRMWARE_SH
#
# Wine behaviours relied on (measured, see wine-notes.md):
#  - GetComputerNameA is the host name's first label, upper-cased, cut to 15 characters, each
#    non-ASCII byte as _, and is fixed when the wineserver starts: each host name gets a server
#    of its own, after `wineserver -w` has let the previous one finish (and save the registry).
#  - GetUserNameA reports $USER of the process; with LANG=C.UTF-8 a non-ASCII name arrives in
#    code page 1252.
#  - A new 64-bit prefix holds ProductId 12345-oem-0000001-54321 under both CurrentVersion keys;
#    `reg add/delete ... /reg:64` changes them for the next process.
#  - HKCU\Software\Wine Version picks what GetVersionExA answers (win2k 5.0, win10 6.2 for an
#    executable without a compatibility manifest, winxp 5.1); it is read when a process starts.
#  - Without an X server, display device 0 is "Wine Adapter" with the DeviceID below.
#  - Only \\.\PhysicalDrive0 opens; its SMART requests fail and its storage descriptor's serial
#    offset is 0, and no Scsi port opens: the hard-drive binding writes nothing.
#  - RegQueryValueExA with a one-byte buffer reports the size of a REG_SZ value in ANSI bytes,
#    its terminating zero counted.
#  - Win32_BaseBoard and Win32_BIOS answer from /sys/class/dmi/id, see fake_firmware.sh.
# The whole run is in its own UTS namespace (host names), network namespace (nothing can
# leave the machine; the programs need no network) and mount namespace (firmware strings).
set -uo pipefail

if [ "${ORV_WINE_NAMESPACED:-}" != 1 ]; then
  . "$(dirname "$0")/../../scripts/require.sh"
  orv_require od:coreutils sha256sum:coreutils unshare:util-linux ip:iproute2
  orv_require_wine_test_machine
  exec env ORV_WINE_NAMESPACED=1 unshare --uts --net --mount --propagation private "$0" "$@"
fi

wine=$1
wineserver=$2
dll=$3
host_test=$4
oom_test=$5
. "$6"

export WINEPREFIX
WINEPREFIX=$(mktemp -d /tmp/orv-wine-prefix.XXXXXX) || exit 1
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="  # no Mono or Gecko installer dialogs
unset DISPLAY WAYLAND_DISPLAY
cleanup() {
  "$wineserver" -k 2>/dev/null
  "$wineserver" -w 2>/dev/null
  rm -rf "$WINEPREFIX"
  orv_firmware_folder_cleanup
}
trap cleanup EXIT

failures=0
step() { echo; echo "=== $*"; }
fail() { echo "FAIL $*"; failures=$((failures + 1)); }

# Windows path of a file, through Wine's Z: drive for the root.
winpath() { printf 'Z:%s' "$1" | tr / '\\'; }
dll_win=$(winpath "$dll")

# Hex of a text's bytes, the bytes of a hex text (no zero among them), and the SHA-256 of the
# bytes that a hex string stands for.
text_hex() { printf '%s' "$1" | od -An -v -tx1 | tr -d ' \n'; }
bytes_of_hex() { printf "$(printf '%s' "$1" | sed 's/../\\x&/g')"; }
sha256_of_hex() {
  local hex=$1
  # The library's digest differs from SHA-256 for lengths of 55 mod 64: those need other
  # expectations, so such a fact is a mistake in this script.
  if [ $(((${#hex} / 2) % 64)) -eq 55 ]; then
    echo "fact of $((${#hex} / 2)) bytes: 55 mod 64, sha256sum is no reference for it" >&2
    exit 1
  fi
  case $hex in *[!0-9a-fA-F]*) echo "not hex: $hex" >&2; exit 1 ;; esac
  # printf turns each \xHH into its byte, zero bytes included.
  printf "$(printf '%s' "$hex" | sed 's/../\\x&/g')" | sha256sum | cut -d' ' -f1
}

set_host_name() {
  "$wineserver" -w
  printf '%s' "$1" >/proc/sys/kernel/hostname || { fail "cannot set host name $1"; exit 1; }
}

reg() { "$wine" reg "$@" /reg:64 >/dev/null 2>&1 || fail "reg $*"; }
nt_key='HKLM\Software\Microsoft\Windows NT\CurrentVersion'
legacy_key='HKLM\Software\Microsoft\Windows\CurrentVersion'
set_version() { reg add 'HKCU\Software\Wine' /v Version /t REG_SZ /d "$1" /f; }

# The hypervisor flag as Linux read it from CPUID leaf 1 ecx bit 31.
if grep -qw hypervisor /proc/cpuinfo; then hypervisor=1; else hypervisor=0; fi

wine_display_id='PCI\VEN_0000&DEV_0000&SUBSYS_00000000&REV_00'
video_args=("video_id=$(text_hex "$wine_display_id")" "video_digest=$(sha256_of_hex "$(text_hex "$wine_display_id")")")

# host_test.exe with one user name; the user name expectations follow from its bytes, which
# are its UTF-8 bytes and the zero unless USER_HEX says otherwise.
# The board and firmware strings Wine's WMI reports, and the digests the bindings must give.
wmi_args=()
set_firmware() {
  orv_set_firmware "$@" || { fail "cannot write the firmware strings"; exit 1; }
  wmi_args=("board_digest=$(sha256_of_hex "$(orv_board_hex "$@")")" "bios_digest=$(sha256_of_hex "$(orv_bios_hex "$@")")")
}
orv_firmware_folder || { fail "cannot set up /sys/class/dmi/id"; exit 1; }
set_firmware 'Orv Boards Ltd.' OB-42 SN-0001 1.2 'Orv Firmware'

# The same in another ANSI code page, for firmware strings given in its bytes: Wine's WMI decodes
# them through the code page, so a double-byte character becomes one code unit, and the library's
# area of one byte per code unit leaves out as many bytes at the end of the joined text as the
# text has double-byte characters (the ends here are ASCII, so the cut is on a whole character).
set_firmware_cut() {  # set_firmware_cut BOARD_CUT BIOS_CUT BOARD_VENDOR BOARD_NAME BOARD_SERIAL BOARD_VERSION BIOS_VENDOR
  local board_cut=$1 bios_cut=$2 board bios
  shift 2
  orv_set_firmware "$@" || { fail "cannot write the firmware strings"; exit 1; }
  board=$(orv_board_hex "$@")
  bios=$(orv_bios_hex "$@")
  wmi_args=("board_digest=$(sha256_of_hex "${board:0:$((${#board} - 2 * board_cut))}")"
            "bios_digest=$(sha256_of_hex "${bios:0:$((${#bios} - 2 * bios_cut))}")")
}

# orv_locale_env, when set, runs it in a locale of orv_wine_locale's: Wine's ANSI code page.
orv_locale_env=()
run_host() {
  local user=$1
  shift
  local user_hex=${USER_HEX:-$(text_hex "$user")00}
  env USER="$user" LANG=C.UTF-8 "${orv_locale_env[@]}" "$wine" "$host_test" "$dll_win" \
    "user=$user_hex" "user_digest=$(sha256_of_hex "$user_hex")" "hypervisor=$hypervisor" "${video_args[@]}" "${wmi_args[@]}" "$@" ||
    fail "host_test.exe $user $*"
}

# The digest of a REG_SZ ProductId: its characters, its stored zero and the one extra zero.
product_digest() { sha256_of_hex "$(text_hex "$1")0000"; }
default_id=12345-oem-0000001-54321
deleted_digest=6e340b9cffb37a989ca544e6bb780a2c78901d3fb33738768511a30617afa01d  # SHA-256 of 00

# One Ethernet adapter pair with an IPv4 address in this namespace, so that the adapter binding
# and the IPv4 text have something to gather in every step (the out-of-memory one included).
# Wine lists both ends in interface index order; its own host name resolves to the address.
ip link add orv-a index 20 address 00:1a:2b:3c:4d:5e type veth peer name orv-b index 21 address 02:00:4c:4f:4f:50 &&
  ip link set orv-a up && ip link set orv-b up && ip addr add 10.20.30.40/24 dev orv-a ||
  { fail "cannot set up the network namespace"; exit 1; }
network_facts=("mac_digest=$(sha256_of_hex 5e4d3c2b504f4f4c)" ipv4=10.20.30.40)

step "session 1: host name orv-pc1, a new prefix"
printf '%s' orv-pc1 >/proc/sys/kernel/hostname
"$wine" wineboot -i >/dev/null 2>&1 || fail "wineboot -i"

step "defaults of a new prefix, threads and handles"
set_version win10
run_host orvtest computer=ORV-PC1 version=6.2 "windows_digest=$(product_digest "$default_id")" hard_drive=untouched "${network_facts[@]}" stress footprint=1000

step "the WMI bindings in a process where no thread has initialised COM"
"$wine" "$host_test" "$dll_win" nocom || fail "host_test.exe nocom"

step "other firmware strings, with Latin-1 bytes"
set_firmware $'Soci\xe9t\xe9 G\xe9n\xe9rale' 'X570 AORUS ELITE' 'M80-C4A12345678' 'x.x' $'\xa9 Orv BIOS Corp.'
run_host orvtest
set_firmware 'Orv Boards Ltd.' OB-42 SN-0001 1.2 'Orv Firmware'

step "out of memory in every buffer export"
"$wine" "$oom_test" || fail "oom_test.exe"

step "a changed ProductId; the legacy key keeps its own"
changed_id=ORV-55041-013-1234567
legacy_id=LEGACY-7
reg add "$nt_key" /v ProductId /t REG_SZ /d "$changed_id" /f
reg add "$legacy_key" /v ProductId /t REG_SZ /d "$legacy_id" /f
run_host orvtest version=6.2 "windows_digest=$(product_digest "$changed_id")"

step "Windows XP (5.1) reads the NT key"
set_version winxp
run_host orvtest version=5.1 "windows_digest=$(product_digest "$changed_id")"

step "Windows 2000 (5.0) reads the legacy key"
set_version win2k
run_host orvtest version=5.0 "windows_digest=$(product_digest "$legacy_id")"

step "Windows 2000 without a legacy ProductId"
reg delete "$legacy_key" /v ProductId /f
run_host orvtest version=5.0 "windows_digest=$deleted_digest"

step "Windows 10 without a ProductId"
set_version win10
reg delete "$nt_key" /v ProductId /f
run_host orvtest version=6.2 "windows_digest=$deleted_digest"

step "a 31-character user name fills all 32 display bytes"
run_host abcdefghijklmnopqrstuvwxyz01234

step "a 32-character user name is not displayed, but bound"
run_host abcdefghijklmnopqrstuvwxyz012345

step "a 40-character user name"
run_host abcdefghijklmnopqrstuvwxyz0123456789ABCD

step "a non-ASCII user name arrives in code page 1252"
# ü is FC and the euro sign 80 in code page 1252 (CP1252.TXT); Latin-1 has no euro sign.
USER_HEX=4afc7267656e8000 run_host 'Jürgen€'

step "the ANSI code pages of Japan, China, Korea, Taiwan and Russia"
# Wine's GetUserNameA writes the whole name in the code page but reports its size in characters
# and puts the zero there: a double-byte name arrives cut to as many bytes as it has characters,
# the last one perhaps a lead byte alone. The library hands on what it is given.
. "$(dirname "$0")/../../scripts/wine-env.sh"
for entry in 932:ja_JP:93fa967b:山田太郎:8e52936300 936:zh_CN:d6d0cec4:张伟:d5c500 949:ko_KR:c7d1b1b9:김민준:b1e8b900 \
  950:zh_TW:a578c657:陳大文:b3afa400 1251:ru_RU:c8e2e0ed:Иван:c8e2e0ed00; do
  IFS=: read -r cp loc native user user_hex <<<"$entry"
  orv_wine_locale "$WINEPREFIX/locales" "$loc.UTF-8"
  # Two characters: in the double-byte code pages two pairs of bytes, so two bytes are cut.
  cut=2
  [ "$cp" != 1251 ] || cut=0
  set_firmware_cut "$cut" "$cut" "$(bytes_of_hex "$native") Boards" OB-42 SN-0001 1.2 "$(bytes_of_hex "$native") BIOS"
  USER_HEX=$user_hex run_host "$user"
done
orv_locale_env=()
set_firmware 'Orv Boards Ltd.' OB-42 SN-0001 1.2 'Orv Firmware'

step "session 2: a long host name"
set_host_name orv-test-machine-long.example.org
run_host orvtest computer=ORV-TEST-MACHIN

step "session 3: a one-letter host name"
set_host_name q
run_host orvtest computer=Q

step "session 4: a non-ASCII host name"
# Wine puts _ for each byte of the UTF-8 name that is not ASCII: ô and ü are two bytes each.
set_host_name 'hôte-ü.lan'
run_host orvtest computer=H__TE-__

if [ "$failures" -eq 0 ]; then echo; echo "all Wine steps passed"; fi
exit "$failures"
