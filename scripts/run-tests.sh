#!/usr/bin/env bash
# Every test: the portable code with g++, with clang, and under AddressSanitizer and
# UndefinedBehaviorSanitizer; then the Windows build, whose tests run under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/bootstrap.sh all
jobs=$(nproc 2>/dev/null || echo 2)

for preset in native native-clang native-sanitize windows; do
  echo "=== $preset"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
done
echo "=== all tests passed"
