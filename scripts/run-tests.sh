#!/usr/bin/env bash
# Every test: the portable code with g++, with clang, under AddressSanitizer and
# UndefinedBehaviorSanitizer and under ThreadSanitizer; a bounded run of each fuzz target; then
# the Windows build, whose tests run under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/bootstrap.sh all
. scripts/require.sh
orv_require cmake:cmake ninja:ninja-build g++:g++ clang++:clang x86_64-w64-mingw32-g++-posix:g++-mingw-w64-x86-64-posix \
  x86_64-w64-mingw32-objdump:binutils-mingw-w64-x86-64 od:coreutils sha256sum:coreutils unshare:util-linux \
  ip:iproute2 xxd:xxd python3:python3 openssl:openssl osslsigncode:osslsigncode
orv_require_namespaces
jobs=$(nproc 2>/dev/null || echo 2)

for preset in native native-clang native-sanitize native-tsan fuzz windows; do
  echo "=== $preset"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
done
echo "=== all tests passed"
