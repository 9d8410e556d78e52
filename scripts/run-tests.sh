#!/usr/bin/env bash
# Every test: the portable code with g++, with clang, under AddressSanitizer and
# UndefinedBehaviorSanitizer and under ThreadSanitizer; a bounded run of each fuzz target; then
# the Windows build, whose tests run under Wine. A failing preset does not stop the others; the
# log ends with every failing test and the cases in it that failed, then the totals.
set -euo pipefail
cd "$(dirname "$0")/.."
started=$SECONDS

# The .NET SDK is not a Debian package, so bootstrap.sh cannot install it: without it nothing is built.
if ! command -v dotnet >/dev/null 2>&1 || ! dotnet --list-sdks 2>/dev/null | grep -qE '^([89]|[1-9][0-9]+)\.'; then
  echo "run-tests.sh: missing the .NET SDK 8 or later (dotnet on PATH; see the README's .NET hosts)" >&2
  exit 1
fi
scripts/bootstrap.sh all
. scripts/require.sh
orv_require cmake:cmake ninja:ninja-build gcc:gcc g++:g++ clang:clang clang++:clang nm:binutils x86_64-w64-mingw32-g++-posix:g++-mingw-w64-x86-64-posix \
  x86_64-w64-mingw32-objdump:binutils-mingw-w64-x86-64 od:coreutils sha256sum:coreutils unshare:util-linux \
  ip:iproute2 xxd:xxd python3:python3 openssl:openssl osslsigncode:osslsigncode \
  mcs:mono-mcs mono:mono-runtime xbuild:mono-devel nuget:nuget mypy:mypy unzip:unzip localedef:libc-bin
# The Wine tests of the ANSI code pages compile their locales from these sources.
[ -d /usr/share/i18n/locales ] ||
  { echo "$(basename "$0"): missing /usr/share/i18n/locales (Debian package locales); scripts/bootstrap.sh installs it" >&2; exit 1; }
orv_require_wine_test_machine
jobs=$(nproc 2>/dev/null || echo 2)
# Long tests print their progress to this copy of standard output while they run; ctest itself
# shows a test's output only when it ends.
exec {progress_fd}>&1
export ORV_PROGRESS_FD=$progress_fd

presets=(native native-clang native-sanitize native-tsan fuzz windows)
for preset in "${presets[@]}"; do
  echo "=== $preset"
  preset_started=$SECONDS
  build=build/$preset
  # A preset that does not build has no tests to run, and the ones after it would only repeat
  # its errors: the run ends here, with the preset named on the last line.
  if ! cmake --preset "$preset" >/dev/null || ! cmake --build --preset "$preset" -j "$jobs"; then
    echo "summary: the $preset preset did not build (its errors are above); nothing after it ran"
    exit 1
  fi
  # The results of each test with its whole output, for the summary; ctest's own lines go to the
  # log as they come.
  rm -f "$build/ctest-results.xml"
  ctest --preset "$preset" -j "$jobs" --output-junit "$PWD/$build/ctest-results.xml" \
    --test-output-size-failed 4000000 2>&1 | tee "$build/ctest.log" || true
  echo "=== $preset: $((SECONDS - preset_started)) s"
done

# The totals close the log, where a reader (and CI) looks for them.
echo "=== $((SECONDS - started)) s in all"
exec python3 scripts/test-summary.py "${presets[@]/#/build/}"
