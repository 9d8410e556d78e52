#!/bin/sh
# Attests the built DLL's PE image without Wine: a second reader next to the one in
# host_test.exe, which inspects the image as the Windows loader mapped it. A release runs it on
# the DLL it ships; the test command runs it on every Windows build.
#
# Header fields, sections, the TLS directory and the export addresses are read from the file's
# own bytes (od), so no tool's interpretation stands between the check and the image; imports
# and export names come from objdump, and TLS callbacks are named with nm.
#
# Usage: check_dll_pe.sh OBJDUMP DLL
# ORV_REQUIRE_CFG=1 also fails an image without Control Flow Guard (for a toolchain that can
# produce it; see the README).
set -u
objdump=$1
dll=$2
nm=${objdump%objdump}nm
failures=0
fail() { echo "FAIL $*"; failures=$((failures + 1)); }
ok() { echo "ok   $*"; }
hex() { printf '0x%x' "$1"; }

# The unsigned little-endian integer of $1 bytes (1, 2, 4 or 8) at file offset $2.
u() { od -An -v -t "u$1" -j "$2" -N "$1" "$dll" | tr -d ' \n'; }

[ "$(u 2 0)" = 23117 ] || { echo "FAIL $dll: no MZ header"; exit 1; }
pe=$(u 4 60)
[ "$(u 4 "$pe")" = 17744 ] || { echo "FAIL $dll: no PE signature"; exit 1; }
[ "$(u 2 $((pe + 4)))" = 34404 ] || fail "machine is not x64 (0x8664)"
sections=$(u 2 $((pe + 6)))
optional=$((pe + 24))
[ "$(u 2 "$optional")" = 523 ] || fail "optional header is not PE32+ (0x20b)"
section_table=$((optional + $(u 2 $((pe + 20)))))
image_base=$(u 8 $((optional + 24)))
characteristics=$(u 2 $((optional + 70)))
directory_rva() { u 4 $((optional + 112 + 8 * $1)); }
directory_size() { u 4 $((optional + 116 + 8 * $1)); }

# --- Address space layout and DEP ------------------------------------------------------------
for bit in 0x20:HIGH_ENTROPY_VA 0x40:DYNAMIC_BASE 0x100:NX_COMPAT; do
  [ $((characteristics & ${bit%%:*})) -ne 0 ] || fail "DllCharacteristics lacks ${bit#*:}"
done
# ASLR moves only an image that keeps its relocations.
[ "$(directory_size 5)" -gt 0 ] || fail "no base relocations: the image cannot be moved"
# A preferred base above 4 GB keeps the image's addresses out of reach of 32-bit truncation,
# and is where a high-entropy image belongs.
[ "$image_base" -gt 4294967295 ] || fail "image base $(hex "$image_base") is below 4 GB"

# --- Sections --------------------------------------------------------------------------------
# Name, RVA, size in memory, raw size, raw offset and flags of section $1.
section_field() { u 4 $((section_table + 40 * $1 + $2)); }
section_name() { dd if="$dll" bs=1 skip=$((section_table + 40 * $1)) count=8 2>/dev/null | tr -d '\000'; }
executable_rvas=""
i=0
while [ "$i" -lt "$sections" ]; do
  flags=$(section_field "$i" 36)
  name=$(section_name "$i")
  writable=$((flags & 0x80000000))
  if [ $((flags & 0x20000000)) -ne 0 ]; then
    [ "$writable" -eq 0 ] || fail "section $name is both writable and executable"
    executable_rvas="$executable_rvas $(section_field "$i" 12):$(section_field "$i" 8)"
  fi
  # A writable section shared between processes lets one process change another's data.
  [ "$writable" -eq 0 ] || [ $((flags & 0x10000000)) -eq 0 ] || fail "section $name is writable and shared"
  i=$((i + 1))
done

# File offset of an RVA, or nothing when no section holds it.
file_offset() {
  i=0
  while [ "$i" -lt "$sections" ]; do
    va=$(section_field "$i" 12)
    raw=$(section_field "$i" 16)
    if [ "$1" -ge "$va" ] && [ "$1" -lt $((va + raw)) ]; then
      echo $(($(section_field "$i" 20) + $1 - va))
      return
    fi
    i=$((i + 1))
  done
}
in_executable_section() {
  for range in $executable_rvas; do
    start=${range%%:*}
    [ "$1" -ge "$start" ] && [ "$1" -lt $((start + ${range#*:})) ] && return 0
  done
  return 1
}

# --- TLS callbacks ----------------------------------------------------------------------------
# The MinGW runtime registers its own (thread-local constructors, thread-exit cleanup of the C++
# runtime and of winpthreads); a callback of ours would run code on every thread the host starts.
runtime_callbacks=" __dyn_tls_init __dyn_tls_dtor __mingw_TLScallback __dyn_tls_pthread "
if [ "$(directory_size 9)" -gt 0 ]; then
  tls=$(file_offset "$(directory_rva 9)")
  callbacks_va=$(u 8 $((tls + 24)))
  names=""
  if [ "$callbacks_va" -ne 0 ]; then
    at=$(file_offset $((callbacks_va - image_base)))
    # A shipped DLL is stripped: its symbols are in the debug file beside it, at the same addresses.
    symbol_file=$dll
    [ -f "$dll.debug" ] && symbol_file=$dll.debug
    symbols=$("$nm" --defined-only "$symbol_file" 2>/dev/null)
    [ -n "$symbols" ] || fail "no symbols in $symbol_file: TLS callbacks cannot be named"
    n=0
    while [ "$n" -lt 64 ]; do
      callback=$(u 8 $((at + 8 * n)))
      [ "$callback" -ne 0 ] || break
      address=$(printf '%016x' "$callback")
      name=$(printf '%s\n' "$symbols" | awk -v a="$address" '$1 == a && ($2 == "T" || $2 == "t") && $3 !~ /^\./ { print $3; exit }')
      case "$runtime_callbacks" in
        *" ${name:-?} "*) names="$names $name" ;;
        *) fail "TLS callback at 0x$address (${name:-no symbol}) is not the runtime's" ;;
      esac
      n=$((n + 1))
    done
  fi
  echo "note TLS callbacks: ${names:- none}"
fi

# --- Control Flow Guard ----------------------------------------------------------------------
if [ $((characteristics & 0x4000)) -ne 0 ]; then
  config=$(file_offset "$(directory_rva 10)")
  if [ "$(directory_size 10)" -lt 148 ] || [ -z "$config" ]; then
    fail "GUARD_CF set without a load configuration that holds the guard tables"
  else
    guard_flags=$(u 4 $((config + 144)))
    [ $((guard_flags & 0x100)) -ne 0 ] && [ "$(u 8 $((config + 128)))" -ne 0 ] ||
      fail "GUARD_CF set but the load configuration has no instrumented function table"
  fi
  echo "note Control Flow Guard: on"
elif [ "${ORV_REQUIRE_CFG:-0}" = 1 ]; then
  fail "no Control Flow Guard"
else
  echo "note Control Flow Guard: off (the Debian 12 toolchains cannot produce it)"
fi

# --- Imports ----------------------------------------------------------------------------------
headers=$("$objdump" -p "$dll") || { echo "FAIL $objdump -p $dll"; exit 1; }
# Only Windows KnownDLLs: the loader maps those from the system folder whatever the host's
# search order, so a copy planted beside the host or in its current folder never loads. Other
# system DLLs (iphlpapi) are loaded at run time from the system folder by full path.
known=" advapi32.dll kernel32.dll msvcrt.dll ole32.dll oleaut32.dll user32.dll ws2_32.dll "
imports=$(printf '%s\n' "$headers" | awk '$1 == "DLL" && $2 == "Name:" { print tolower($3) }')
[ -n "$imports" ] || fail "no imported DLL found"
for name in $imports; do
  case "$known" in *" $name "*) ;; *) fail "imports $name, which the host's search order would resolve" ;; esac
done
[ "$(directory_size 13)" -eq 0 ] || fail "delay-load imports present"
[ "$(directory_size 11)" -eq 0 ] || fail "bound imports present"

# --- Exports ----------------------------------------------------------------------------------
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
# Every entry of the address table is code of ours: not a forwarder to another DLL, not data.
exports=$(file_offset "$(directory_rva 0)")
functions=$(u 4 $((exports + 20)))
[ "$functions" -eq 12 ] || fail "export address table holds $functions entries, not 12"
table=$(file_offset "$(u 4 $((exports + 28)))")
n=0
while [ "$n" -lt "$functions" ]; do
  rva=$(u 4 $((table + 4 * n)))
  in_executable_section "$rva" || fail "export ordinal $((n + ${base:-0})) at $(hex "$rva") is not in code"
  n=$((n + 1))
done

[ "$failures" -eq 0 ] && ok "$dll: image base $(hex "$image_base"), ASLR, NX, sections, TLS, imports, exports"
exit "$failures"
