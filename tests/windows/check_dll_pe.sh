#!/bin/sh
# Reads the built DLL's PE headers with binutils, without Wine: a second reader next to the one
# in host_test.exe, which inspects the image as the Windows loader mapped it.
# Usage: check_dll_pe.sh OBJDUMP DLL
set -u
objdump=$1
dll=$2
failures=0
fail() { echo "FAIL $*"; failures=$((failures + 1)); }

headers=$("$objdump" -p "$dll") || { echo "FAIL $objdump -p $dll"; exit 1; }

# ASLR (0x40), high-entropy addresses (0x20) and DEP (0x100).
flags=$(printf '%s\n' "$headers" | awk '$1 == "DllCharacteristics" { print $2 }')
[ -n "$flags" ] || fail "no DllCharacteristics line"
flags=$((0x${flags:-0}))
for bit in 0x20:HIGH_ENTROPY_VA 0x40:DYNAMIC_BASE 0x100:NX_COMPAT; do
  [ $((flags & ${bit%%:*})) -ne 0 ] || fail "DllCharacteristics lacks ${bit#*:}"
done

# Only Windows system DLLs; a MinGW runtime DLL would be looked up beside the host.
allowed=" advapi32.dll iphlpapi.dll kernel32.dll msvcrt.dll ole32.dll oleaut32.dll user32.dll ws2_32.dll "
imports=$(printf '%s\n' "$headers" | awk '$1 == "DLL" && $2 == "Name:" { print tolower($3) }')
[ -n "$imports" ] || fail "no imported DLL found"
for name in $imports; do
  case "$allowed" in *" $name "*) ;; *) fail "imports $name" ;; esac
done
delay=$(printf '%s\n' "$headers" | awk '/Delay Import Directory/ { print $4 }')
[ "$delay" = "00000000" ] || fail "delay-load imports present (size $delay)"

# Names with their ordinals, in objdump's name-pointer order: "[ i] Name" means ordinal base + i.
base=$(printf '%s\n' "$headers" | awk '/^Ordinal Base/ { print $3 }')
found=$(printf '%s\n' "$headers" | sed -n '/^\[Ordinal\/Name Pointer\] Table/,/^$/p' |
  sed -n 's/^[[:space:]]*\[ *\([0-9]*\)\] \(.*\)$/\1 \2/p' |
  while read -r index name; do echo "$((index + ${base:-0})) $name"; done)
expected="1 GetBindingBios
2 GetBindingHardDrive
3 GetBindingMacAddress
4 GetBindingMotherBoard
5 GetBindingProcessor
6 GetBindingUserName
7 GetBindingVideo
8 GetBindingWindows
9 GetDisplayComputerName
10 GetDisplayLocalIpV4
11 GetDisplayUserName
12 IsVirtualMachine"
if [ "$found" != "$expected" ]; then
  fail "exports differ from the twelve names with ordinals 1 to 12:"
  printf '%s\n' "$found"
fi
functions=$(printf '%s\n' "$headers" | awk '$1 == "Export" && $2 == "Address" && $3 == "Table" && NF == 4 { print $4; exit }')
[ "$((0x${functions:-0}))" -eq 12 ] || fail "export address table holds 0x$functions entries, not 12"

[ "$failures" -eq 0 ] && echo "ok   $dll: flags, imports and exports"
exit "$failures"
