#!/usr/bin/env bash
# The replay library's exports are exactly the twelve of the real library and the replay
# library's own two, and nothing of the code linked into it: the dynamic symbol table of the
# Linux library (TOOL is nm), the export table of the DLL (TOOL is the MinGW objdump).
# usage: check_replay_exports.sh TOOL LIBRARY
set -euo pipefail
tool=$1 library=$2
expected="GetBindingBios
GetBindingHardDrive
GetBindingMacAddress
GetBindingMotherBoard
GetBindingProcessor
GetBindingUserName
GetBindingVideo
GetBindingWindows
GetDisplayComputerName
GetDisplayLocalIpV4
GetDisplayUserName
IsVirtualMachine
OrvReplayAnsiCodePage
OrvReplayLoadSnapshot"
case $library in
  *.dll) actual=$("$tool" -p "$library" | sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' |
                  sed -n 's/^\s*\[ *[0-9]*\] //p' | LC_ALL=C sort) ;;
  *) actual=$("$tool" -D --defined-only "$library" | awk '{print $3}' | LC_ALL=C sort) ;;
esac
if [ "$actual" != "$expected" ]; then
  echo "FAIL $library exports:"
  diff <(echo "$expected") <(echo "$actual") || true
  exit 1
fi
echo "ok   $library exports the fourteen names and nothing else"
