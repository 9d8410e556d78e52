#!/usr/bin/env bash
# The oldest Windows a shipped image (the DLL, the probe) loads on is the newest of the Windows
# versions its imports need. Every imported function must be in LIST with the oldest Windows
# Microsoft documents it for, and none may need a Windows newer than NEWEST (an NT version, 6.1
# for Windows 7 and Server 2008 R2, which the README promises). A function missing from LIST
# fails too: its minimum was never looked up.
# Usage: check_dll_minimum_windows.sh OBJDUMP IMAGE LIST [NEWEST]
set -uo pipefail
objdump=$1
dll=$2
list=$3
newest=${4:-6.1}

headers=$("$objdump" -p "$dll") || { echo "FAIL $objdump -p $dll"; exit 1; }
# objdump -p prints each import table as "DLL Name: X" followed by one "hint name" line per
# function; ordinal-only imports have no name and would show as a bare number.
imports=$(awk '/DLL Name:/ { dll = $3; next }
               /^[^ \t]/ { dll = "" }
               dll != "" && /^\t[0-9a-f]+\t/ { print dll, ($3 == "" ? "#" $2 : $3) }' <<<"$headers")
[ -n "$imports" ] || { echo "FAIL $dll: no imported function found"; exit 1; }

awk -v newest="$newest" -v dll="$dll" '
  FILENAME == ARGV[1] {  # not FNR == NR, which an empty list would make true for the imports too
    if ($0 !~ /^#/ && NF >= 3) oldest[tolower($1) " " $2] = $3
    next
  }
  {
    key = tolower($1) " " $2
    if (!(key in oldest)) { print "FAIL " $1 "!" $2 ": not in the list of documented minimums; look it up and add it"; failures++; next }
    v = oldest[key]
    if (v == "x64") next
    if (v + 0 > newest + 0) { print "FAIL " $1 "!" $2 ": needs Windows NT " v ", newer than " newest; failures++ }
    if (v + 0 > top + 0) { top = v; topname = $1 "!" $2 }
  }
  END {
    if (failures) exit 1
    printf "ok   %s: every import is documented for Windows NT %s or older; the newest is %s (%s)\n", dll, newest, topname, top
  }' "$list" - <<<"$imports"
