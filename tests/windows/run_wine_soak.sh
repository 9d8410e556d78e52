#!/bin/bash
# Long run under Wine: ROUNDS calls of every export in one host_test.exe process; every round must
# give the first round's results (a round that does not is printed export by export), and
# handles, heap and private memory must stand where they stood after the warm-up. In a Wine
# prefix and a network namespace of its own (nothing can leave the machine). Every half minute it
# prints how many rounds are done.
# Usage: run_wine_soak.sh SCRIPTS_DIR DLL HOST_TEST_EXE ROUNDS
set -uo pipefail

if [ "${ORV_WINE_NAMESPACED:-}" != 1 ]; then
  exec env ORV_WINE_NAMESPACED=1 unshare --net "$0" "$@"
fi

scripts=$1
dll=$2
host_test=$3
rounds=$4
. "$scripts/wine-env.sh"
work=$(mktemp -d)
trap 'wineserver -k 2>/dev/null || true; wineserver -w 2>/dev/null || true; rm -rf "$work"' EXIT
unset DISPLAY WAYLAND_DISPLAY
orv_wine_prefix "$work/prefix"

dll_win=$(printf 'Z:%s' "$dll" | tr / '\\')
# The progress lines go to the test command's own output too when it hands this script one
# (ORV_PROGRESS_FD): ctest shows what a test printed only once the test has ended.
show_progress() {
  local line
  while IFS= read -r line; do
    printf '%s\n' "$line"
    case $line in
      "soak: "*" rounds done "*)
        if [ -n "${ORV_PROGRESS_FD:-}" ]; then { printf '%s\n' "$line" >&"$ORV_PROGRESS_FD"; } 2>/dev/null || true; fi ;;
    esac
  done
}
USER=orvtest LANG=C.UTF-8 "$ORV_WINE" "$host_test" "$dll_win" "soak=$rounds" | grep --line-buffered -v '^ok ' | show_progress
