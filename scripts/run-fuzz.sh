#!/usr/bin/env bash
# Long fuzz runs: the fuzz targets of the test command, all at once, each for longer and on as
# many processes as asked, keeping the grown corpus in build/fuzz/corpus between runs. Prints the
# executions of every target and their total; a failing input is kept in build/fuzz/fuzz-artifacts.
# Usage: scripts/run-fuzz.sh [SECONDS] [PROCESSES_PER_TARGET]   (default: 600 2)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
processes=${2:-2}

scripts/bootstrap.sh native
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc 2>/dev/null || echo 2)"

export ORV_FUZZ_SECONDS=$seconds ORV_FUZZ_PROCESSES=$processes ORV_FUZZ_CORPUS=$PWD/build/fuzz/corpus
log=$(mktemp)
trap 'rm -f "$log"' EXIT
status=0
ctest --preset fuzz -j 16 --timeout $((seconds + 600)) -V >"$log" 2>&1 || status=1
grep -E '^[0-9]+: fuzz ' "$log" | sed 's/^[0-9]*: //'
awk '/^[0-9]+: fuzz / { total += $4 } END { printf "total: %d executions\n", total }' "$log"
if [ "$status" -ne 0 ]; then
  grep -E 'Failed|--- process|ERROR|SUMMARY' "$log" || true
  echo "a fuzz target failed; its input is in build/fuzz/fuzz-artifacts" >&2
fi
exit "$status"
