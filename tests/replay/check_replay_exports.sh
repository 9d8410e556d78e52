#!/usr/bin/env bash
# The replay library's dynamic symbol table names exactly the twelve exports of the real library
# and the replay library's own two, and nothing of the code linked into it.
# usage: check_replay_exports.sh NM LIBRARY
set -euo pipefail
nm=$1 library=$2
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
actual=$("$nm" -D --defined-only "$library" | awk '{print $3}' | LC_ALL=C sort)
if [ "$actual" != "$expected" ]; then
  echo "FAIL $library exports:"
  diff <(echo "$expected") <(echo "$actual") || true
  exit 1
fi
echo "ok   $library exports the fourteen names and nothing else"
