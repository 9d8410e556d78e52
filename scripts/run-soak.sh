#!/usr/bin/env bash
# Soak: ROUNDS calls of every export in one Wine process, each round compared with the first
# (any round that differs fails the run and is printed export by export), then the handles,
# heap and private memory compared with where they stood after a warm-up. Prints the rounds done
# every half minute. The test command runs 100000 rounds; this is the same for longer.
# Usage: scripts/run-soak.sh [ROUNDS]   (default 10000000)
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-10000000}

scripts/bootstrap.sh windows
cmake --preset windows >/dev/null
cmake --build --preset windows -j "$(nproc 2>/dev/null || echo 2)"
bin=$PWD/build/windows/bin
exec tests/windows/run_wine_soak.sh "$PWD/scripts" "$bin/OrvNativeSupportX64.dll" "$bin/host_test.exe" "$rounds"
